#pragma once
// The steering hint: one object per steering mode, only the matching one stays. 2 s after
// the lever first rises above its threshold in this run it shows and plays its clip a
// few times, then removes itself; a pull-in or the inside view removes it earlier.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class BusInsideCamera;
class NewGearShifter;
class StopSituation;

class TutorialAnimation : public engine::Behaviour {
public:
    bool isTiltTutorial = false;
    int numLoops = 2;
    engine::Vector3 origScale{1};
    // Once armed in a run, no later driving scene shows its hint.
    static inline bool alreadyShown = false;
    static inline engine::Ref<TutorialAnimation> instance;

    // Handler of the lever's onThrottleButtonToggle.
    void Show(bool on);
    void PlayAnimation();
    // Both do nothing while the clip already plays.
    void PlayAndDestroyAfterLoops(int loop);
    void PlayAndDestroyAfterSeconds(float seconds);
    void OnInsideCameraToggle(bool on);
    void OnBusDrivingIntoStopSituation(StopSituation* situation);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<TutorialAnimation>& b);
    static void ResetClassState() {
        alreadyShown = false;
        instance = nullptr;
    }

private:
    // Starts the looping clip; false when it already plays.
    bool StartLooping();
    float ClipLength() const;
    engine::Routine CountLoops(int loop);
    engine::Routine DestroyAfter(float seconds);

    engine::Ref<NewGearShifter> lever_;
    engine::Ref<BusInsideCamera> insideCamera_;
};
