/*
 * Converts between PNG or JPEG bytes in memory and bottom-first RGBA8 pixels, using libpng and
 * libjpeg. Decode picks the codec from the leading signature bytes; the codec function reads the
 * header, requests four-channel output, sizes the pixel buffer and has the library write rows
 * straight into it. Both libraries report fatal errors by longjmp, so each codec function arms
 * setjmp before its main library calls. The recovery branch frees the library state, empties the
 * result and passes on the message that an error callback stored.
 */
#include "engine/io/ImageDecode.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

// --- PNG -------------------------------------------------------------------------------------
// libpng reports errors by longjmp to png_jmpbuf; nothing with a destructor may live in the
// frames it jumps over, so the decoding state sits in plain structs owned by the caller.

struct PngSource {
    const std::uint8_t* data;
    size_t size;
    // Offset of the next unread byte. It never exceeds size, which keeps the subtraction in
    // PngRead from wrapping.
    size_t pos;
};

// libpng may format a message in a local buffer of a frame that the jump abandons, so the text is
// copied here, cut to 255 characters.
struct PngErrorSink {
    char message[256];
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding length to pos, so a huge length cannot
    // overflow. With size 100 and pos 90, a request for 10 bytes succeeds and one for 11 fails.
    // png_error does not return.
    if (length > src->size - src->pos)
        png_error(png, "truncated PNG data");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// libpng requires that its error callback never returns. The jump lands in the setjmp branch of
// DecodePNG or EncodePNG, which reads the text from the sink.
void PngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    if (sink)
        std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

// A warning does not stop the work, so its text is dropped and the sink stays reserved for fatal
// errors.
void PngWarning(png_structp, png_const_charp) {}

struct PngWriteSink {
    std::vector<std::uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngWriteSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}

// The vector needs no flushing. An empty function is still registered, because a null one makes
// libpng use its default flush, which treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// --- JPEG ------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: the callbacks receive only a pointer to mgr and cast it back to
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set by JpegEmit, which returns normally, so DecodeJPEG has to test it itself.
    bool truncated;
};

// The default libjpeg handler ends the process; this one keeps the formatted text and jumps back
// to DecodeJPEG, which does the cleanup.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegEmit(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // A premature end is only a warning to libjpeg (it pads with grey); for us the image is
    // incomplete and the decode fails. An end marker met inside the entropy data (a file
    // cut short and closed again) is the same case.
    const int code = cinfo->err->msg_code;
    // Negative levels are warnings, the rest is trace output. Warnings with other codes are
    // ignored and the decode goes on.
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC))
        err->truncated = true;
}

void JpegOutput(j_common_ptr) {}

void SetError(std::string* error, const char* message) {
    if (error)
        *error = message;
}

}  // namespace

bool ImageDecode::IsPNG(const std::uint8_t* data, size_t size) {
    // png_sig_cmp reads eight bytes and returns 0 on a match, so the size is tested first.
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool ImageDecode::IsJPEG(const std::uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ImageDecode::Decode(const std::uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    if (IsPNG(data, size))
        return DecodePNG(data, size, out, error);
    if (IsJPEG(data, size))
        return DecodeJPEG(data, size, out, error);
    out = DecodedImage{};
    SetError(error, "not a PNG or JPEG image");
    return false;
}

bool ImageDecode::DecodePNG(const std::uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out = DecodedImage{};
    if (!IsPNG(data, size)) {
        SetError(error, "not a PNG image");
        return false;
    }
    PngSource src{data, size, 0};
    PngErrorSink sink{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, &PngError, &PngWarning);
    if (!png) {
        SetError(error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetError(error, "out of memory");
        return false;
    }
    // Rows point into out.rgba, which lives in the caller's frame.
    std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>();
    // A fatal libpng error below resumes here with a nonzero value. png, info and rows were all
    // set before this point, so the cleanup can rely on them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        out = DecodedImage{};
        SetError(error, sink.message[0] ? sink.message : "corrupt PNG data");
        return false;
    }
    png_set_read_fn(png, &src, &PngRead);
    // Has to precede png_read_info, which checks the header against these limits and fails before
    // rgba is sized.
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    // Caps what ancillary chunks (text, ICC profiles) may allocate.
    png_set_chunk_malloc_max(png, 8u * 1024u * 1024u);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // The transforms from here on bring each colour type to 8-bit RGBA. A 2-bit grey image, for
    // instance, is expanded to 8 bits, then to three channels, and finally gets an alpha byte.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds opaque alpha only where the pixels have none; alpha from the file or from tRNS is kept.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transforms to info, so that the row size tested next is that of the converted
    // rows.
    png_read_update_info(png, info);
    // A longer row would run past its slot in rgba. A row of 3 pixels must be exactly 12 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unsupported PNG layout");

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows->resize(height);
    // The row pointers do the flip: at width 3 and height 2, file row 0 goes to offset 12 and row
    // 1 to offset 0. Resizing rgba after this would leave them dangling.
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = out.rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;  // file top row last
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off after its pixel data still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    if (error)
        error->clear();
    return true;
}

bool ImageDecode::DecodeJPEG(const std::uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out = DecodedImage{};
    if (!IsJPEG(data, size)) {
        SetError(error, "not a JPEG image");
        return false;
    }
    // Zeroed so that jpeg_destroy_decompress finds nothing to free if jpeg_create_decompress
    // itself fails.
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    // jpeg_std_error fills in every handler, so the three replacements must follow it. All of them
    // must be in place before the first call that can fail.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = &JpegErrorExit;
    err.mgr.emit_message = &JpegEmit;
    err.mgr.output_message = &JpegOutput;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = DecodedImage{};
        SetError(error, err.message[0] ? err.message : "corrupt JPEG data");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > static_cast<JDIMENSION>(kMaxDimension) ||
        cinfo.image_height > static_cast<JDIMENSION>(kMaxDimension)) {
        std::snprintf(err.message, sizeof err.message, "JPEG image %ux%u exceeds the %dx%d limit",
                      static_cast<unsigned>(cinfo.image_width), static_cast<unsigned>(cinfo.image_height),
                      kMaxDimension, kMaxDimension);
        std::longjmp(err.jump, 1);
    }
    // Must come after jpeg_read_header, which sets a default, and before jpeg_start_decompress.
    // JPEG has no alpha; this libjpeg-turbo format fills it with 0xFF.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    if (cinfo.output_components != 4) {
        std::snprintf(err.message, sizeof err.message, "unsupported JPEG colour layout");
        std::longjmp(err.jump, 1);
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    while (cinfo.output_scanline < height) {
        // output_scanline counts file rows from the top: at height 4, scanline 0 is written to
        // buffer row 3.
        JSAMPROW row = out.rgba.data() + static_cast<size_t>(height - 1 - cinfo.output_scanline) * width * 4;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        if (err.truncated)
            break;
    }
    if (err.truncated || cinfo.output_scanline < height) {
        std::snprintf(err.message, sizeof err.message, "truncated JPEG data");
        std::longjmp(err.jump, 1);
    }
    // Reads up to the end marker and may be the first call to notice that it is missing, hence the
    // second test of the flag.
    jpeg_finish_decompress(&cinfo);
    if (err.truncated) {
        std::snprintf(err.message, sizeof err.message, "truncated JPEG data");
        std::longjmp(err.jump, 1);
    }
    jpeg_destroy_decompress(&cinfo);
    if (error)
        error->clear();
    return true;
}

std::vector<std::uint8_t> ImageDecode::EncodePNG(const std::uint8_t* rgba, int width, int height,
                                                 std::string* error) {
    std::vector<std::uint8_t> encoded;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        SetError(error, "invalid image size");
        return encoded;
    }
    PngErrorSink sink{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &PngError, &PngWarning);
    if (!png) {
        SetError(error, "out of memory");
        return encoded;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "out of memory");
        return encoded;
    }
    PngWriteSink out{&encoded};
    std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>(static_cast<size_t>(height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        delete rows;
        encoded.clear();
        SetError(error, sink.message[0] ? sink.message : "PNG encoding failed");
        return encoded;
    }
    png_set_write_fn(png, &out, &PngWrite, &PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Same flip as in DecodePNG: PNG row 0 is taken from the last row of rgba. The const_cast only
    // satisfies the row array's type.
    for (int y = 0; y < height; ++y)
        (*rows)[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(height - 1 - y) *
                                                                           static_cast<size_t>(width) * 4);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    delete rows;
    if (error)
        error->clear();
    return encoded;
}

}  // namespace engine
