/*
 * Builds and drives a placeholder banner from engine UI parts. Build is registered as a template
 * and fills in the component's pointers; ShowBanner then places, colours and labels the strip, and
 * HideBanner destroys the whole object.
 */
#include "ads/core/banner/BannerEditorAd.h"

#include <cmath>

#include "ads/core/banner/BannerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Tov::Advertisement::Core::Banner {

namespace {

// Expects h from 0 to 1 and splits it into six sectors. For h = 0.5, s = 1, v = 1, i is 3 and f is
// 0, which gives {0, 1, 1}. At h = 1, i is 6 and the remainder wraps it to sector 0, the same red
// as h = 0.
engine::Color FromHSV(float h, float s, float v) {
    float i = std::floor(h * 6.0f);
    float f = h * 6.0f - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

engine::GameObject* Build() {
    engine::GameObject* root = engine::UIBuilder::OverlayCanvas(BannerManager::EditorInterstitialAdObjectName, 1500);
    auto* ad = root->AddComponent<BannerEditorAd>();
    // The y position is -339, half the strip's height of 90 above -384, so with a centred pivot
    // the lower edge lies at -384.
    ad->rectTransform = engine::UIBuilder::Rect("Banner", root->transform(), {0, -384 + 45}, {728, 90});
    ad->background = ad->rectTransform->gameObject()->AddComponent<engine::Image>();
    ad->bannerText = engine::UIBuilder::Label("BannerText", ad->rectTransform->transform(), {0, 0}, {728, 90}, 36,
                                              engine::Color::white());
    return root;
}

}  // namespace

void BannerEditorAd::ShowBanner(const std::string& sdkName, bool showOnTop) {
    // Keeps the strip alive across scene changes, so it has to be removed through HideBanner.
    engine::DontDestroyOnLoad(gameObject());
    if (rectTransform && showOnTop) {
        rectTransform->SetAnchorMin({0.5f, 1.0f});
        rectTransform->SetAnchorMax({0.5f, 1.0f});
        // With a height of 90 the offset is -45, which brings the upper edge of a centred strip to
        // the top anchor. Without showOnTop the position from Build stays.
        rectTransform->SetAnchoredPosition({0, -rectTransform->sizeDelta().y * 0.5f});
    }
    if (background)
        background->SetColor(FromHSV(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                                     engine::Random::Range(0.0f, 1.0f)));
    if (bannerText) bannerText->SetText(sdkName + " Banner");
    engine::Debug::Log("BannerEditorAd: showing " + sdkName + " Banner");
}

void BannerEditorAd::HideBanner() {
    engine::Debug::Log("BannerEditorAd: hidden");
    engine::Destroy(gameObject());
}

// BannerManager instantiates by this same name, so registration has to come before the first
// placeholder is shown.
void BannerEditorAd::RegisterTemplate() { engine::Templates::Register(BannerManager::EditorInterstitialAdObjectName, Build); }

}  // namespace Tov::Advertisement::Core::Banner
