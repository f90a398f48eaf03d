/*
 * Tints a speech bubble's sign and slides the bubble into place in time with its sound. Awake
 * finds the audio source that Show later plays and measures; SetColor works on its own.
 */
#include "minigames/refuelling/Bubble.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "toolkit/TweenParams.h"

void Bubble::Awake() {
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void Bubble::SetColor(ColorID colorID) {
    engine::Transform* sign = transform()->Find("Color");
    auto* r = sign ? sign->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!r || !r->material())
        return;
    // These ids are not GasButton's: 0 is green here but red there, so convert by name, not by
    // cast. Id none falls to white.
    switch (colorID) {
        case ColorID::green: r->material()->SetColor(engine::Color(0.2f, 0.8f, 0.3f)); break;
        case ColorID::red: r->material()->SetColor(engine::Color(0.9f, 0.2f, 0.2f)); break;
        case ColorID::yellow: r->material()->SetColor(engine::Color(1, 0.85f, 0.1f)); break;
        default: r->material()->SetColor(engine::Color(1, 1, 1)); break;
    }
}

void Bubble::Show(const engine::Vector3& position) {
    float length = 0;
    if (sound) {
        sound->Play();
        if (sound->clip())
            length = sound->clip()->length();
    }
    TweenParams p;
    p.position = position;
    p.isLocal = true;
    // Without a sound or a clip the length stays 0, so the tween gets no travel time.
    p.time = length;
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}
