/*
 * Keeps a texture's pixels in main memory, four bytes each, and reads, writes, samples, resizes,
 * decodes and encodes them. Colour writes end in Store, which applies the format's forced
 * channels, while LoadImage takes over the decoded bytes directly. Nothing here talks to the GPU:
 * Apply and LoadImage raise uploadCount_, which a backend watches to know when to upload.
 * readable_ gates the pixel methods, whereas Resize and LoadImage also accept an unreadable
 * texture. A call that fails its checks leaves the pixels as they were.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/ImageDecode.h"

namespace engine {

namespace {

// Atomic, so textures created on several threads still get distinct ids. Counting starts at 1,
// which leaves 0 unused.
std::atomic<uint64_t> gNextTextureId{1};

// Clamp to 0..1, times 255, truncated; NaN stores 0.
uint8_t ToByte(float v) {
    // Written as a negated test because comparisons with NaN are false; v <= 0 would let NaN
    // through to the cast.
    if (!(v > 0.0f))
        return 0;
    // Also catches infinity and large values, whose conversion to a byte would be undefined.
    if (v >= 1.0f)
        return 255;
    // Truncation, not rounding: 0.5 gives 127.5 and stores 127, which ToFloat reads back as about
    // 0.498.
    return static_cast<uint8_t>(v * 255.0f);
}

float ToFloat(uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}

Color32 ToColor32(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace

// A refused size leaves the texture at 0 x 0 with no data, so the methods below have to cope with
// an empty texture.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmap)
    : id_(gNextTextureId++), format_(format), mipmap_(mipmap) {
    if (!CheckSize(width, height, "Texture2D"))
        return;
    width_ = width;
    height_ = height;
    data_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::Alpha8) {
        // Keep the invariant of these formats (alpha or colour forced to 1) from the start.
        for (size_t i = 0; i < data_.size(); i += 4) Store(i, Color32{0, 0, 0, 0});
    }
}

// The pixels are copied even from an unreadable source, since data_ outlives the readable flag.
// Backend data, native id, upload count and the keep-across-loads mark are not taken over; they
// start at their defaults, so the copy is uploaded on its own.
Texture2D::Texture2D(const Texture2D& other)
    : filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      anisoLevel(other.anisoLevel),
      id_(gNextTextureId++),
      name_(other.name_),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      mipmap_(other.mipmap_),
      readable_(true),
      data_(other.data_) {}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipmap) {
    return std::make_shared<Texture2D>(width, height, format, mipmap);
}

std::string Texture2D::ToString() const {
    return name_ + " (Texture2D)";
}

// Counts halvings of the longer side down to 1: 256 x 64 gives 9 levels, 5 x 3 gives 3 (5, 2, 1).
int Texture2D::mipmapCount() const {
    if (!mipmap_ || width_ == 0 || height_ == 0)
        return 1;
    int count = 1;
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++count;
    return count;
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_)
        return true;
    Debug::LogError(std::string(what) + ": texture '" + name_ + "' is not readable");
    return false;
}

// Zero is a valid size and gives an empty texture.
bool Texture2D::CheckSize(int width, int height, const char* what) const {
    if (width >= 0 && height >= 0 && width <= kMaxSize && height <= kMaxSize)
        return true;
    Debug::LogError(std::string(what) + ": invalid texture size " + std::to_string(width) + "x" +
                    std::to_string(height) + " (at most " + std::to_string(kMaxSize) + " each)");
    return false;
}

// The index is a byte offset as Index returns it, not a pixel number. ARGB32 takes the default
// branch too: the format name does not change the byte order in storage.
void Texture2D::Store(size_t index, const Color32& c) {
    uint8_t* p = &data_[index];
    switch (format_) {
        case TextureFormat::RGB24:
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            break;
        case TextureFormat::Alpha8:
            p[0] = 255, p[1] = 255, p[2] = 255, p[3] = c.a;
            break;
        default:
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            break;
    }
}

// Needs a width above 0, which callers check first. In C++ the remainder takes the sign of x, so
// the width is added back: x = -1 at width 4 gives -1, then 3.
int Texture2D::WrapX(int x) const {
    if (wrapMode == TextureWrapMode::Clamp)
        return std::clamp(x, 0, width_ - 1);
    int m = x % width_;
    return m < 0 ? m + width_ : m;
}

int Texture2D::WrapY(int y) const {
    if (wrapMode == TextureWrapMode::Clamp)
        return std::clamp(y, 0, height_ - 1);
    int m = y % height_;
    return m < 0 ? m + height_ : m;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel") || width_ == 0 || height_ == 0)
        return Color::clear();
    const uint8_t* p = &data_[Index(WrapX(x), WrapY(y))];
    return {ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3])};
}

// Blends the four texels around the sample point, weighted by its distance from their centres.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear") || width_ == 0 || height_ == 0)
        return Color::clear();
    // The half shifts from texel edges to texel centres. At width 4, u = 0.125 gives 0, exactly
    // texel 0, and u = 0.5 gives 1.5, halfway between texels 1 and 2.
    double fx = static_cast<double>(u) * width_ - 0.5;
    double fy = static_cast<double>(v) * height_ - 0.5;
    // NaN or infinite coordinates sample position 0, so that floor and the fractions below stay
    // finite.
    if (!std::isfinite(fx))
        fx = 0;
    if (!std::isfinite(fy))
        fy = 0;
    double flx = std::floor(fx), fly = std::floor(fy);
    int x0 = Mathf::SaturatingToInt(flx), y0 = Mathf::SaturatingToInt(fly);
    float tx = static_cast<float>(fx - flx), ty = static_cast<float>(fy - fly);
    // Wrap before stepping to the neighbour so that int limits never overflow.
    int ax = WrapX(x0), ay = WrapY(y0);
    // ax is already inside the texture, so at the last column the neighbour is column 0 under
    // Repeat and the last column itself under Clamp.
    int bx = WrapX(ax + 1), by = WrapY(ay + 1);
    auto at = [&](int x, int y) {
        const uint8_t* p = &data_[Index(x, y)];
        return Color(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]));
    };
    auto lerp = [](const Color& a, const Color& b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
    };
    // First along x in both rows, then between the rows by ty.
    return lerp(lerp(at(ax, ay), at(bx, ay), tx), lerp(at(ax, by), at(bx, by), tx), ty);
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width_, height_);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!CheckReadable("GetPixels"))
        return {};
    // Comparing with width_ - x instead of adding x + blockWidth avoids integer overflow for huge
    // arguments. At width 8 and x = 6, a block of 3 is refused because 3 > 2.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || blockWidth > width_ - x ||
        blockHeight > height_ - y) {
        Debug::LogError("GetPixels: block outside texture '" + name_ + "'");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) {
            const uint8_t* p = &data_[Index(x + col, y + row)];
            out.emplace_back(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]));
        }
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32"))
        return {};
    std::vector<Color32> out(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {data_[i * 4], data_[i * 4 + 1], data_[i * 4 + 2], data_[i * 4 + 3]};
    return out;
}

// Unlike GetPixel, this does not wrap or clamp: a pixel outside is dropped without a log line.
void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel"))
        return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Store(Index(x, y), ToColor32(color));
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels"))
        return;
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || blockWidth > width_ - x ||
        blockHeight > height_ - y) {
        Debug::LogError("SetPixels: block outside texture '" + name_ + "'");
        return;
    }
    // The loop below reads colors with a running index and no bounds test, so the count must match
    // exactly. The order is row by row from the block's lowest row, left to right.
    if (colors.size() != static_cast<size_t>(blockWidth) * blockHeight) {
        Debug::LogError("SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                        std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + " block of '" +
                        name_ + "'");
        return;
    }
    size_t k = 0;
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) Store(Index(x + col, y + row), ToColor32(colors[k++]));
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    SetPixels32(0, 0, width_, height_, colors);
}

// Bytes are stored without the float conversion, but still through Store, so an RGB24 texture
// ignores the alpha given here.
void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight,
                            const std::vector<Color32>& colors) {
    if (!CheckReadable("SetPixels32"))
        return;
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || blockWidth > width_ - x ||
        blockHeight > height_ - y) {
        Debug::LogError("SetPixels32: block outside texture '" + name_ + "'");
        return;
    }
    if (colors.size() != static_cast<size_t>(blockWidth) * blockHeight) {
        Debug::LogError("SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                        std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + " block of '" +
                        name_ + "'");
        return;
    }
    size_t k = 0;
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) Store(Index(x + col, y + row), colors[k++]);
}

bool Texture2D::Resize(int width, int height) {
    return Resize(width, height, format_, mipmap_);
}

// The old pixels are dropped, not scaled. uploadCount_ stays as it is, so a backend learns of the
// new size through the next Apply.
bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipmap) {
    if (!CheckSize(width, height, "Resize"))
        return false;
    // A resized texture has fresh storage, so it can be read and written again.
    width_ = width;
    height_ = height;
    format_ = format;
    mipmap_ = mipmap;
    readable_ = true;
    data_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::Alpha8)
        for (size_t i = 0; i < data_.size(); i += 4) Store(i, Color32{0, 0, 0, 0});
    return true;
}

// Dropping readability just clears the flag; the bytes remain for the backend. A later Apply then
// fails before it can raise the count.
bool Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!CheckReadable("Apply"))
        return false;
    updateMipmapsOnUpload_ = updateMipmaps;
    ++uploadCount_;
    if (makeNoLongerReadable)
        readable_ = false;
    return true;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, bool markNonReadable) {
    return LoadImage(bytes.data(), bytes.size(), markNonReadable);
}

// Decodes into a local image first, so a failure at any check leaves size, format and pixels
// untouched. The byte count is checked too, because Index relies on width * height * 4 bytes being
// there.
bool Texture2D::LoadImage(const uint8_t* bytes, size_t size, bool markNonReadable) {
    DecodedImage image;
    std::string error;
    if (!bytes || !ImageDecode::Decode(bytes, size, image, &error) || image.width > kMaxSize ||
        image.height > kMaxSize ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Debug::LogError("LoadImage: " + (error.empty() ? std::string("cannot decode image") : error) +
                        (name_.empty() ? "" : " (texture '" + name_ + "')"));
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    // The format set here decides how later writes through Store treat alpha. The mipmap flag
    // keeps its earlier value.
    format_ = ImageDecode::IsJPEG(bytes, size) ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    data_ = std::move(image.rgba);
    readable_ = true;
    updateMipmapsOnUpload_ = true;
    ++uploadCount_;
    if (markNonReadable)
        readable_ = false;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG"))
        return {};
    if (width_ == 0 || height_ == 0) {
        Debug::LogError("EncodeToPNG: texture '" + name_ + "' is empty");
        return {};
    }
    std::string error;
    // An empty result is the sign of failure; the error text is then logged and the empty vector
    // returned.
    std::vector<uint8_t> out = ImageDecode::EncodePNG(data_.data(), width_, height_, &error);
    if (out.empty())
        Debug::LogError("EncodeToPNG: texture '" + name_ + "': " + error);
    return out;
}

}  // namespace engine
