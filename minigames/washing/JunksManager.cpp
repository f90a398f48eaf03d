/*
 * Fills the scene with random junk and counts the pieces that end in the bin. Start builds the
 * pool and finds the bus and bin, so it must run before InitStep, which draws one template per
 * placeholder and subscribes to each new piece. A piece that reaches the bin reports to
 * OnJunkInTrash, which lets it sink; DestroyTrash then removes it, and the last one ends the step.
 */
#include "minigames/washing/JunksManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/Junk.h"
#include "minigames/washing/Trashbin.h"
#include "toolkit/Mathf2.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/TweenParams.h"

void JunksManager::describe(engine::ClassBuilder<JunksManager>& b) {
    b.Handler("OnJunkInTrash", &JunksManager::OnJunkInTrash).Handler("DestroyTrash", &JunksManager::DestroyTrash);
}

void JunksManager::Start() {
    bus = SceneObjectHelper::FindObjectByType<DirtyBus>();
    trashbin = GetComponentInChildren<Trashbin>(true);
    if (!trashbin)
        engine::Debug::LogError("JunksManager: no Trashbin among the children");
    // Each template goes in twice, so no kind of junk appears more than twice: three templates
    // give a pool of six, enough for six placeholders.
    rdmSelection.clear();
    for (int i = 0; i < 2; ++i)
        rdmSelection.insert(rdmSelection.end(), junkTemplates.begin(), junkTemplates.end());
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void JunksManager::InitStep() {
    if (bus)
        bus->StopCurrentAnimation();
    junks.clear();
    for (auto& placeholder : placeholders) {
        if (rdmSelection.empty()) {
            engine::Debug::LogError("JunksManager: more placeholders than twice the junk templates");
            break;
        }
        const int index = Mathf2::BetterRandomInt(0, static_cast<int>(rdmSelection.size()) - 1);
        engine::GameObject* o = engine::Templates::Instantiate(rdmSelection[index]);
        // Taking the drawn entry out is what limits the repeats. The pool is not refilled here, so
        // it shrinks with every draw.
        rdmSelection.erase(rdmSelection.begin() + index);
        Junk* junk = o ? o->GetComponent<Junk>() : nullptr;
        // A failed draw is left out of junks, so the final count does not wait for a piece that
        // never existed.
        if (!junk) {
            engine::Debug::LogError("JunksManager: the template gives no Junk");
            continue;
        }
        junk->AddEventListener(gameObject());
        if (placeholder)
            o->transform()->SetPosition(placeholder->position());
        junk->SetTarget(trashbin ? trashbin->transform() : nullptr);
        junks.emplace_back(junk);
        if (sound)
            sound->Play();
    }
}

// Starts the second half of the fall: the piece has already moved to the bin and now sinks half a
// unit in half a second. It travels along as the callback parameter, so DestroyTrash knows which
// piece arrived.
void JunksManager::OnJunkInTrash(const engine::Value& value) {
    Junk* junk = value.As<Junk>();
    if (!junk)
        return;
    TweenParams p;
    p.position = junk->transform()->position() + engine::Vector3(0, -0.5f, 0);
    p.time = 0.5f;
    p.onComplete = "DestroyTrash";
    p.onCompleteTarget = gameObject();
    p.onCompleteParams = engine::Value(junk);
    engine::Tween::MoveTo(junk->gameObject(), p.ToHash());
}

void JunksManager::DestroyTrash(const engine::Value& value) {
    Junk* junk = value.As<Junk>();
    if (!junk)
        return;
    // Each piece counts once, however often it reports.
    if (std::find(swallowed_.begin(), swallowed_.end(), junk->id()) != swallowed_.end())
        return;
    // The id is noted before the piece is handed over, and ids rather than pointers are compared,
    // so the check does not touch removed objects.
    swallowed_.push_back(junk->id());
    if (trashbin)
        trashbin->SwallowJunk(junk);
    else
        engine::Destroy(junk->gameObject());
    ++junkCount;
    engine::Debug::Log("Junk in the bin: " + std::to_string(junkCount) + " of " + std::to_string(junks.size()));
    // Entries stay in junks after their pieces are gone, so its size is still the number spawned.
    if (junkCount == static_cast<int>(junks.size()))
        MoveToNextStep();
}
