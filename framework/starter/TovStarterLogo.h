/*
 * Declares a component that is initialised first and then played, reporting its end through an
 * event.
 */
#pragma once
// The static studio logo: faded in, held and faded out (5.2 s in all).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/starter/ITovStarterInitializable.h"
#include "framework/starter/TovStarterFader.h"

namespace Tov::Starter2 {

class TovStarterLogo : public engine::Behaviour, public ITovStarterInitializable {
public:
    static constexpr float FadeDuration = 1.6f;
    // Seconds held between the two fades: 1.6 + 2.0 + 1.6 gives the 5.2 s above.
    static constexpr float StayDuration = 2.0f;

    engine::Event<> OnLogoComplete;
    engine::Ref<TovStarterFader> faderChinese;
    engine::Ref<TovStarterFader> faderEnglish;
    // Set by Initialize to one of the two above; while it is null, Play completes at once.
    engine::Ref<TovStarterFader> fader;

    void Initialize() override;
    void Play();

    static void describe(engine::ClassBuilder<TovStarterLogo>&) {}

private:
    void OnFadedIn();
    void OnFadedOut();
    engine::Routine StayRoutine();
};

}  // namespace Tov::Starter2
