#pragma once
// Base of the pages' data fillers: puts downloaded image bytes on screen. The bytes come
// from the network or a cache file that may have been changed, so they are decoded with
// size and dimension limits and refused whole when they break them.
#include <memory>

#include "crosspromotion/data/CPData.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class UISprite;
}

namespace Tov::CrossPromotion {

class CPModuleBackendDataController : public engine::Behaviour {
public:
    static constexpr int MaxImageDimension = 2048;

    virtual void FillUIWithCPData() {}
    // With decodable bytes, replaces the image's sprite; otherwise leaves it unchanged.
    static bool UpdateSpriteBasedOnBackendData(engine::Image* image, const ImageBytes& bytes);
    // Null (with an error line) when the bytes are not a PNG or JPEG within the limits.
    static std::shared_ptr<engine::UISprite> ConvertBytesToSprite(const ImageBytes& bytes);
};

}  // namespace Tov::CrossPromotion
