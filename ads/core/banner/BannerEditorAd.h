#pragma once
// The desktop stand-in for a banner: a coloured strip with "<network> Banner".
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Image;
class Text;
}

namespace Tov::Advertisement::Core::Banner {

class BannerEditorAd : public engine::Component {
public:
    engine::RectTransform* rectTransform = nullptr;
    engine::Image* background = nullptr;
    engine::Text* bannerText = nullptr;

    void ShowBanner(const std::string& sdkName, bool showOnTop);
    void HideBanner();

    static void RegisterTemplate();
};

}  // namespace Tov::Advertisement::Core::Banner
