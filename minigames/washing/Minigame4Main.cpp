/*
 * Leads the bus through the washing steps in order and ends the scene with applause. Start sends
 * the bus to the first step; its arrival comes back as OnStartStep, which starts the step at
 * currentstep. When that step is done, its OnNextStep event calls EndStep, which advances the
 * index and sends the bus on. The index changes only in EndStep, so a step has to signal its end
 * once.
 */
#include "minigames/washing/Minigame4Main.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "game/flow/TovikBusLoader.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/StepStateDispatcher.h"

void Minigame4Main::describe(engine::ClassBuilder<Minigame4Main>& b) {
    b.Handler("OnStartStep", &Minigame4Main::OnStartStep).Handler("EndScene", &Minigame4Main::EndScene);
}

void Minigame4Main::Awake() {
    bus = GetComponentInChildren<DirtyBus>(true);
    if (!bus)
        engine::Debug::LogError("Minigame4Main: no DirtyBus among the children");
    for (auto& s : steps)
        if (StepStateDispatcher* step = s.Get())
            step->OnNextStep.Add(this, &Minigame4Main::EndStep);
    if (engine::Transform* t = transform()->Find("SoundApplaud"))
        applaudSound = t->gameObject()->GetComponent<engine::AudioSource>();
    // The confetti hangs under the last step; without that child the list stays empty and the
    // ending has applause only.
    if (!steps.empty() && steps.back())
        if (engine::Transform* fx = steps.back()->transform()->Find("FX/Confetti"))
            for (auto* p : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
                confetti.emplace_back(p);
}

// Takes back the subscriptions made in Awake, so that a step outliving this object does not call
// into it.
void Minigame4Main::OnDestroy() {
    for (auto& s : steps)
        if (StepStateDispatcher* step = s.Get())
            step->OnNextStep.Remove(this, &Minigame4Main::EndStep);
}

void Minigame4Main::Start() {
    if (steps.empty() || !bus) {
        engine::Debug::LogError("Minigame4Main: no steps or no bus; nothing to play");
        return;
    }
    bus->MoveTo(steps[currentstep]->transform()->position(), kMoveTime);
    busInitialPosition = bus->transform()->position();
    engine::Shader::WarmupAllShaders();
}

void Minigame4Main::OnStartStep() {
    // An arrival with no valid step at the index is ignored.
    if (currentstep < 0 || currentstep >= static_cast<int>(steps.size()) || !steps[currentstep])
        return;
    engine::Debug::Log("Washing step " + std::to_string(currentstep) + " starts: " +
                       steps[currentstep]->gameObject()->name());
    steps[currentstep]->StartStep();
}

// With four steps, the index becomes 1 and 2 after the first two and the bus drives on. At 3 it is
// put back at its initial position for the last step, and at 4 the ending plays.
void Minigame4Main::EndStep() {
    ++currentstep;
    const int count = static_cast<int>(steps.size());
    if (currentstep >= count) {
        engine::Debug::Log("Washing complete");
        if (applaudSound)
            applaudSound->Play();
        for (auto& p : confetti)
            if (p)
                p->Play();
        Invoke("EndScene", kEndDelay);
    } else if (currentstep == count - 1) {
        if (bus)
            bus->transform()->SetPosition(busInitialPosition);
        // The bus was placed directly, with no tween and so no arrival message, which is why the
        // step is started here.
        OnStartStep();
    } else if (bus && steps[currentstep]) {
        bus->MoveTo(steps[currentstep]->transform()->position(), kMoveTime);
    }
}

void Minigame4Main::EndScene() {
    TovikBusLoader::LoadDrivingGame(false);
}
