/*
 * Runs the bus-painting game as a set of message handlers. Awake() looks up the parts among the
 * children and registers this object as their listener, and Start() sets the pots jumping. From
 * then on control arrives by name: an edit of the canvas brings up the end button, a torn poster
 * is reset and slid back in, and the end process shows the picture on the bus and schedules
 * EndGame(), which saves the texture and loads the driving game. The parts are held as Refs and
 * tested before use, so a missing one only skips its step.
 */
#include "minigames/buspainting/Minigame6Main.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/flow/SaveGame.h"
#include "game/flow/TovikBusLoader.h"
#include "game/scenery/BusFace.h"
#include "toolkit/TweenParams.h"

namespace {

// A descendant by name, depth first in child order.
engine::Transform* FindDeep(engine::Transform* t, const std::string& name) {
    // A child is tested before its own subtree, and that subtree before the next sibling; t itself
    // is not tested and must not be null.
    for (engine::Transform* c : t->children()) {
        if (c->gameObject()->name() == name)
            return c;
        if (engine::Transform* found = FindDeep(c, name))
            return found;
    }
    return nullptr;
}

engine::AudioSource* SoundOf(engine::Transform* root, const char* child) {
    engine::Transform* t = FindDeep(root, child);
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

void Play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.Get())
        a->Play();
}

}  // namespace

// The strings are the names senders use, among them Invoke("EndGame") and the tween's onComplete
// below, so renaming a handler means changing its string in both places.
void Minigame6Main::describe(engine::ClassBuilder<Minigame6Main>& b) {
    b.Handler("OnPaintingSelected", &Minigame6Main::OnPaintingSelected);
    b.Handler("OnErasingSelected", &Minigame6Main::OnErasingSelected);
    b.Handler("OnCanvasEdited", &Minigame6Main::OnCanvasEdited);
    b.Handler("OnEndProcessCalled", &Minigame6Main::OnEndProcessCalled);
    b.Handler("OnStartTearPaper", &Minigame6Main::OnStartTearPaper);
    b.Handler("OnTearingPaper", &Minigame6Main::OnTearingPaper);
    b.Handler("OnResetComplete", &Minigame6Main::OnResetComplete);
    b.Handler("EndGame", &Minigame6Main::EndGame);
}

void Minigame6Main::Awake() {
    engine::Transform* root = transform();
    canvas = GetComponentInChildren<PaintingCanvas>(true);
    colorPots.clear();
    for (ColorPot* p : GetComponentsInChildren<ColorPot>(true)) colorPots.emplace_back(p);
    endButton = GetComponentInChildren<EndPaintingButton>(true);
    particles.clear();
    if (engine::Transform* fx = root->Find("FX"))
        for (auto* ps : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            particles.emplace_back(ps);
    applaudSound = SoundOf(root, "SoundApplaud");
    boomSound = SoundOf(root, "SoundBoom");
    busAliveSound = SoundOf(root, "SoundBusAlive");
    potsHandler = GetComponentInChildren<PotsManager>(true);
    animationHandler = GetComponentInChildren<PosterAnimationHandler>(true);
    if (engine::Transform* p = FindDeep(root, "3D_customization_backgroud")) {
        poster = p->gameObject();
        // Taken before anything here moves the poster, since OnTearingPaper() slides it back to
        // this world position.
        canvasInitialPosition = p->position();
    } else {
        engine::Debug::LogError("Minigame6Main: no poster \"3D_customization_backgroud\"");
    }
    if (engine::Transform* r = FindDeep(root, "restart_position"))
        canvasRestartPosition = r->position();

    if (PaintingCanvas* c = canvas.Get())
        c->AddEventListener(gameObject());
    for (auto& p : colorPots)
        if (ColorPot* pot = p.Get())
            pot->AddEventListener(gameObject());
    if (EndPaintingButton* e = endButton.Get())
        e->AddEventListener(gameObject());
    if (PosterAnimationHandler* a = animationHandler.Get())
        a->AddEventListener(gameObject());
}

void Minigame6Main::Start() {
    if (PotsManager* p = potsHandler.Get())
        p->StartAnimation();
}

void Minigame6Main::OnPaintingSelected(const engine::Value& brush) {
    if (PaintingCanvas* c = canvas.Get())
        c->ChangePainting(brush.AsRecord<engine::Texture2D>());
}

void Minigame6Main::OnErasingSelected(const engine::Value& brush) {
    if (PaintingCanvas* c = canvas.Get())
        c->ChangetoEraser(brush.AsRecord<engine::Texture2D>());
}

// The canvas sends this once until its next ResetCanvas(), so after a tear the first new edit
// switches the shake back on.
void Minigame6Main::OnCanvasEdited() {
    if (EndPaintingButton* e = endButton.Get()) {
        e->Show();
        e->Activate();
        e->ActivateShakeOnDraw();
    }
}

void Minigame6Main::OnEndProcessCalled(const engine::Value&) {
    if (EndPaintingButton* e = endButton.Get())
        e->Deactivate();
    // A tear at this point would wipe the picture during the five seconds before EndGame() reads
    // it.
    if (PosterAnimationHandler* a = animationHandler.Get())
        a->DeactivateTearingPaper();
    engine::Vector3 showPoint(0);
    if (engine::Transform* s = FindDeep(transform(), "show_point"))
        showPoint = s->position();
    // Must come before EndGame(): this call stores the finished picture in the canvas, where
    // CustomizedTexture() later finds it. With no show_point the bus goes to the world origin.
    if (PaintingCanvas* c = canvas.Get())
        c->ShowPaintedTextureOn(GetComponentInChildren<BusFace>(true), showPoint);
    for (auto& p : particles)
        if (engine::ParticleSystem* ps = p.Get())
            ps->Play();
    Play(applaudSound);
    Play(boomSound);
    Play(busAliveSound);
    Invoke("EndGame", 5.0f);
}

void Minigame6Main::OnStartTearPaper() {
    if (EndPaintingButton* e = endButton.Get()) {
        e->Deactivate();
        e->DeactivateShakeOnDraw();
    }
}

void Minigame6Main::OnTearingPaper() {
    if (PaintingCanvas* c = canvas.Get())
        c->ResetCanvas();
    engine::GameObject* p = poster.Get();
    if (!p)
        return;
    // Jumps to the restart position, then travels back at constant speed for one second;
    // OnResetComplete() runs at the end and reactivates the button.
    p->transform()->SetPosition(canvasRestartPosition);
    TweenParams params;
    params.position = canvasInitialPosition;
    params.time = 1.0f;
    params.easeType = engine::EaseType::linear;
    params.onComplete = "OnResetComplete";
    params.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(p, params.ToHash());
}

void Minigame6Main::OnResetComplete() {
    if (EndPaintingButton* e = endButton.Get())
        e->Activate();
}

void Minigame6Main::EndGame() {
    PaintingCanvas* c = canvas.Get();
    engine::Texture2DPtr picture = c ? c->CustomizedTexture() : nullptr;
    if (picture) {
        // Keeps the texture alive across the scene change, so it has to precede LoadDrivingGame().
        picture->DontDestroyOnLoad();
        SaveGame::SetBusTexture(picture);
    } else {
        engine::Debug::LogError("Minigame6Main: no painted texture to keep");
    }
    TovikBusLoader::LoadDrivingGame(false);
}
