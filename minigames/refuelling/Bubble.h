#pragma once
// A speech bubble with a colour sign (the colours in the bubble's own order).
#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}

class Bubble : public DispatchingBehaviour {
public:
    enum class ColorID { green = 0, red = 1, yellow = 2, none = 3 };

    engine::Ref<engine::AudioSource> sound;

    // The child "Color" shows the colour named after the id.
    void SetColor(ColorID colorID);
    // Plays its sound and moves there (local) over the sound's length.
    void Show(const engine::Vector3& position);

    void Awake() override;

    static void describe(engine::ClassBuilder<Bubble>&) {}
};
