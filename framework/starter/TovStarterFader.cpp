/*
 * Fades an image's alpha and reports the end through a separate timed coroutine, not through the
 * image.
 */
#include "framework/starter/TovStarterFader.h"

#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

void TovStarterFader::Show() {
    if (image)
        image->SetEnabled(true);
}

void TovStarterFader::Hide() {
    if (image)
        image->SetEnabled(false);
}

void TovStarterFader::Fade(bool isFadeIn, float time, std::function<void()> callback) {
    if (image) {
        // The cross-fade runs from the current alpha, so the start value is set first: 0 for a
        // fade-in, 1 for a fade-out.
        image->canvasRenderer().SetAlpha(isFadeIn ? 0.0f : 1.0f);
        image->CrossFadeAlpha(isFadeIn ? 1.0f : 0.0f, time, false);
    } else {
        TovStarterLogHelper::LogError(gameObject()->name() + " has no image to fade.");
    }
    // Started even without an image, so a caller waiting for the callback still moves on.
    StartCoroutine(CallAfter(time, std::move(callback)));
}

engine::Routine TovStarterFader::CallAfter(float time, std::function<void()> callback) {
    co_await engine::Seconds{time};
    if (callback)
        callback();
}

}  // namespace Tov::Starter2
