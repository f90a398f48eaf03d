#pragma once
// The poster's tear-off animation: shows the first frame while the corner is held,
// plays the tear and reports its start and its end.
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

class PosterTearingArea;

class PosterAnimationHandler : public DispatchingBehaviour {
public:
    engine::Ref<PosterTearingArea> area;
    bool tearing = false;
    bool reseting = false;
    bool teared = false;
    engine::Ref<engine::AudioSource> paperSound;

    void ActivateTearingPaper();
    void DeactivateTearingPaper();

    void OnHoldPaper();
    void OnReleasePaper();
    void TearPaper();
    void NotifyAnimationCompletion();

    void Awake() override;

    static void describe(engine::ClassBuilder<PosterAnimationHandler>& b);
};
