#pragma once
// A full-screen or logo image whose alpha is faded in or out.
#include <functional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Tov::Starter2 {

class TovStarterFader : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;

    void Show();
    void Hide();
    // Starts the image's alpha cross-fade over `time` seconds of scaled time and calls
    // `callback` after a wait of its own of the same length.
    void Fade(bool isFadeIn, float time, std::function<void()> callback);
    void FadeIn(float time, std::function<void()> callback) { Fade(true, time, std::move(callback)); }
    void FadeOut(float time, std::function<void()> callback) { Fade(false, time, std::move(callback)); }

    static void describe(engine::ClassBuilder<TovStarterFader>&) {}

private:
    engine::Routine CallAfter(float time, std::function<void()> callback);
};

}  // namespace Tov::Starter2
