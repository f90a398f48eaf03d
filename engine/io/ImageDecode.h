#pragma once
// PNG and JPEG bytes <-> RGBA8 pixels. Pixel buffers are width*height*4 bytes (r, g, b, a)
// with the BOTTOM row first, as textures store them; files hold the top row first, so
// decode and encode flip. Input is untrusted: corrupt or truncated data fails with an error
// text (never a crash, never a partial image), and images wider or taller than kMaxDimension
// are refused before any pixel memory is allocated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first
};

class ImageDecode {
public:
    static constexpr int kMaxDimension = 8192;

    static bool IsPNG(const std::uint8_t* data, size_t size);
    static bool IsJPEG(const std::uint8_t* data, size_t size);

    // By signature: PNG or JPEG. out is left empty on failure.
    static bool Decode(const std::uint8_t* data, size_t size, DecodedImage& out,
                       std::string* error = nullptr);
    static bool DecodePNG(const std::uint8_t* data, size_t size, DecodedImage& out,
                          std::string* error = nullptr);
    static bool DecodeJPEG(const std::uint8_t* data, size_t size, DecodedImage& out,
                           std::string* error = nullptr);

    // An 8-bit RGBA PNG of rgba (bottom row first, width*height*4 bytes). Empty on failure.
    static std::vector<std::uint8_t> EncodePNG(const std::uint8_t* rgba, int width, int height,
                                               std::string* error = nullptr);

    static bool Decode(const std::vector<std::uint8_t>& bytes, DecodedImage& out,
                       std::string* error = nullptr) {
        return Decode(bytes.data(), bytes.size(), out, error);
    }
};

}  // namespace engine
