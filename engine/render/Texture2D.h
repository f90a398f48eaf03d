#pragma once
// A 2D texture readable and writable per pixel. Textures are assets, not world
// objects: they are owned through std::shared_ptr and outlive scenes and worlds.
//
// Storage is always 8-bit r, g, b, a per pixel, row 0 at the bottom, each row left
// to right. Writes take effect on the readable copy at once; the GPU sees them after
// Apply, which bumps uploadCount() so that a backend uploads the bytes again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The pixel layouts a texture is created with. Storage is RGBA32 for all of them;
// RGB24 forces alpha to 1 on every write, Alpha8 forces the colour channels to 1.
enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    // Larger sizes are refused (an error line, and the texture stays or becomes 0 x 0).
    static constexpr int kMaxSize = 8192;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmap = true);
    // Copies pixels and settings; the copy gets its own id and is readable.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D();

    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             bool mipmap = true);

    // Process-unique, never reused.
    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // "name (Texture2D)", as the engine prints objects.
    std::string ToString() const;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmap() const { return mipmap_; }
    int mipmapCount() const;
    bool isReadable() const { return readable_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;

    // Textures are never freed by scene loads; the mark only records that the owner
    // asked for it, for code that releases its scene's textures itself.
    void DontDestroyOnLoad() { keepAcrossLoads_ = true; }
    bool keepAcrossLoads() const { return keepAcrossLoads_; }

    // Coordinates outside the texture wrap or clamp by wrapMode. An unreadable texture
    // logs an error and returns transparent black.
    Color GetPixel(int x, int y) const;
    // Bilinear sample at normalised coordinates (texel centres at (i + 0.5) / size).
    Color GetPixelBilinear(float u, float v) const;
    // Whole texture, or a block that must lie inside it (else an error and nothing).
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;

    // Floats are clamped to 0..1 and stored as bytes by truncating x * 255.
    // Out-of-range pixels are ignored; a wrong pixel count logs an error and writes nothing.
    void SetPixel(int x, int y, const Color& color);
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors);

    // New size (and format / mipmap flag); the pixels become transparent black.
    // Returns false (and an error line) for sizes outside 0..kMaxSize.
    bool Resize(int width, int height);
    bool Resize(int width, int height, TextureFormat format, bool mipmap);

    // Marks the pixels for upload. makeNoLongerReadable drops the readable copy: later
    // reads and writes log an error. Applying an unreadable texture logs an error and
    // returns false.
    bool Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Decodes PNG or JPEG bytes into this texture (new size; RGBA32 for PNG, RGB24 for
    // JPEG), then applies. Bad or oversized data returns false and leaves the texture as it was.
    bool LoadImage(const std::vector<uint8_t>& bytes, bool markNonReadable = false);
    bool LoadImage(const uint8_t* bytes, size_t size, bool markNonReadable = false);
    // PNG of the readable copy (empty and an error line when unreadable or empty).
    std::vector<uint8_t> EncodeToPNG() const;

    // --- For render backends ---
    // Bumped by every successful Apply and LoadImage; upload again when it changes.
    uint64_t uploadCount() const { return uploadCount_; }
    bool updateMipmapsOnUpload() const { return updateMipmapsOnUpload_; }
    // The bytes to upload (width * height * 4, row 0 at the bottom). They stay
    // available to the backend after the readable copy was dropped.
    const std::vector<uint8_t>& pixelData() const { return data_; }
    // The readable copy's bytes for in-place drawing (same layout), or null when the
    // texture is not readable. Writes skip the format's forced channels; Apply as usual.
    uint8_t* MutablePixelData() { return readable_ && !data_.empty() ? data_.data() : nullptr; }
    // Opaque per-backend state (the GL texture name...), released with the texture.
    std::shared_ptr<void> backendData;
    // Graphics id as the native drawing bridge would use it; set by a backend.
    uint32_t nativeTextureId = 0;

private:
    bool CheckReadable(const char* what) const;
    bool CheckSize(int width, int height, const char* what) const;
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }
    void Store(size_t index, const Color32& c);
    int WrapX(int x) const;
    int WrapY(int y) const;

    uint64_t id_ = 0;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmap_ = true;
    bool readable_ = true;
    bool keepAcrossLoads_ = false;
    bool updateMipmapsOnUpload_ = true;
    uint64_t uploadCount_ = 1;  // a new texture is uploaded once as it is
    std::vector<uint8_t> data_;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace engine
