/*
 * Turns downloaded image bytes into a sprite and places it on a UI image. The checks run from
 * cheap to costly: byte count, decoding, then pixel dimensions, and only after them is a texture
 * made. A failure at any of these yields null, and the image keeps the sprite it had.
 */
#include "crosspromotion/data/CPModuleBackendDataController.h"

#include "crosspromotion/data/CPDataManager.h"
#include "engine/io/ImageDecode.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISprite.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

std::shared_ptr<engine::UISprite> CPModuleBackendDataController::ConvertBytesToSprite(const ImageBytes& bytes) {
    // Empty bytes are normal for an image that has not loaded or has failed, so no error is
    // logged.
    if (bytes.empty())
        return nullptr;
    if (bytes.size() > CPDataManager::MaxImageBytes) {
        TovLogger::LogError("CPModuleBackendDataController", "Image of " + std::to_string(bytes.size()) +
                                                                 " bytes is too large; not shown");
        return nullptr;
    }
    engine::DecodedImage decoded;
    std::string error;
    if (!engine::ImageDecode::Decode(bytes, decoded, &error)) {
        TovLogger::LogError("CPModuleBackendDataController", "Image could not be decoded: " + error);
        return nullptr;
    }
    // Each side is limited separately. At the largest size, 2048 x 2048, the RGBA pixels take 2048
    // * 2048 * 4 = 16777216 bytes.
    if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > MaxImageDimension ||
        decoded.height > MaxImageDimension) {
        TovLogger::LogError("CPModuleBackendDataController", "Image of " + std::to_string(decoded.width) + "x" +
                                                                 std::to_string(decoded.height) +
                                                                 " pixels is too large; not shown");
        return nullptr;
    }
    auto texture = engine::Texture2D::Create(decoded.width, decoded.height, engine::TextureFormat::RGBA32, false);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    // Widened to size_t before multiplying, so the product is not computed in int.
    std::vector<engine::Color32> px(static_cast<size_t>(decoded.width) * decoded.height);
    // Four bytes make one pixel, in the order red, green, blue, alpha: pixel 1 is read from bytes
    // 4 to 7.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = engine::Color32{decoded.rgba[i * 4], decoded.rgba[i * 4 + 1], decoded.rgba[i * 4 + 2],
                                decoded.rgba[i * 4 + 3]};
    texture->SetPixels32(px);
    texture->Apply(false, true);
    return engine::UISprite::Create(texture, {}, {0.5f, 0.5f});
}

bool CPModuleBackendDataController::UpdateSpriteBasedOnBackendData(engine::Image* image, const ImageBytes& bytes) {
    if (!image || bytes.empty())
        return false;
    // The sprite is built completely before the image is touched, so false means that the old
    // picture is still on show.
    auto sprite = ConvertBytesToSprite(bytes);
    if (!sprite)
        return false;
    image->sprite = sprite;
    return true;
}

}  // namespace Tov::CrossPromotion
