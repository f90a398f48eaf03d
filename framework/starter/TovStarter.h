#pragma once
// The first scene's controller: the only starter, the expansion-file step, the studio
// intro, then the next scene of the build loaded additively; it waits there until the
// framework bridge releases it, fades its background out and unloads its own scene.
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "framework/starter/TovStarterBuildPlatformSteps.h"
#include "framework/starter/TovStarterFader.h"
#include "framework/starter/TovStarterPlayer.h"

namespace Tov::Starter2 {

class TovStarter : public engine::Behaviour {
public:
    enum class TovStarterState { Idle = 0, Busy = 1, Releasing = 2 };

    static constexpr const char* SceneName = "TovStarter";
    static constexpr float BackgroundFadeDuration = 1.6f;

    // Class-wide; a handler is held at most once. Raised once, after the starter scene
    // has been unloaded, and cleared right after.
    class ReleaseCompleteEvent {
    public:
        template <class T>
        void Add(T* owner, void (T::*method)()) {
            event_.Remove(owner, method);
            event_.Add(owner, method);
        }
        template <class T>
        void Remove(T* owner, void (T::*method)()) {
            event_.Remove(owner, method);
        }
        void Add(void (*fn)()) {
            event_.Remove(fn);
            event_.Add(fn);
        }
        void Remove(void (*fn)()) { event_.Remove(fn); }
        bool Empty() const { return event_.Empty(); }
        void Raise() { event_.Raise(); }
        void Clear() { event_.Clear(); }

    private:
        engine::Event<> event_;
    };

    engine::Event<> OnReleaseStart;
    static ReleaseCompleteEvent& OnReleaseComplete();

    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::AudioListener> audioListener;
    engine::Ref<TovStarterPlayer> player;
    engine::Ref<TovStarterFader> backgroundFader;
    engine::Ref<TovStarterBuildPlatformSteps> buildPlatformSteps;
    TovStarterState state = TovStarterState::Idle;
    bool isReleasePending = false;

    static bool IsPresent();
    static TovStarter* Instance();
    bool IsReleasePending() const { return isReleasePending; }
    void Release();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<TovStarter>& b);
    static void ResetClassState();

private:
    void OnPostSteps();
    void OnPlayerComplete();
    void OnBackgroundFadedOut();
    engine::Routine LoadRoutine();
    engine::Routine ReleaseRoutine();
    engine::Routine UnloadRoutine();
    static void OnSceneUnloaded(engine::Scene scene);

    static engine::Ref<TovStarter>& instance();
    bool duplicate_ = false;
    std::shared_ptr<engine::AsyncOperation> loadOperation_;
};

}  // namespace Tov::Starter2
