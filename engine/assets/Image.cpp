/*
 * Turns a PNG or JPEG file into rows of RGBA bytes, or only into its size and opacity.
 * Image::inspect and Image::decode both run readImage, which opens the file, picks the decoder by
 * the first byte and passes the Read mode on. Each decoder checks the header's size against the
 * limits before it fills image.info, and allocates pixels only for Read::Pixels. A failure at any
 * step gives an empty optional, so a half-filled Image never leaves readImage.
 */
#include "engine/assets/Image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

enum class Read { Header, Pixels };

// Compares before the sizes are narrowed to int, so the casts that follow a pass lose nothing.
bool isSaneSize(std::size_t width, std::size_t height, const ImageLimits& limits) {
    return width > 0 && height > 0 && width <= static_cast<std::size_t>(limits.width) &&
           height <= static_cast<std::size_t>(limits.height);
}

std::size_t rowBytes(const ImageInfo& info) {
    return info.width * kBytesPerPixel;
}

void allocate(Image& image) {
    image.pixels = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes(image.info) * image.info.height);
}

void premultiply(Image& image) {
    const std::uint8_t* end = image.pixels.get() + rowBytes(image.info) * image.info.height;
    for (std::uint8_t* pixel = image.pixels.get(); pixel != end; pixel += kBytesPerPixel) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        // Adding 127 rounds to the nearest: a channel of 3 at alpha 128 gives (384 + 127) / 255 =
        // 2, where plain division would give 1. At alpha 255 nothing would change, hence the skip
        // above.
        for (int channel = 0; channel < 3; ++channel) pixel[channel] = (pixel[channel] * alpha + 127) / 255;
    }
}

bool readPng(std::FILE* file, Read what, const ImageLimits& limits, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on each way out, including header mode, which never reaches the
    // finishing call.
    const std::unique_ptr<png_image, decltype(&png_image_free)> owner(&png, png_image_free);
    if (!png_image_begin_read_from_stdio(&png, file) || !isSaneSize(png.width, png.height, limits))
        return false;

    image.info = {static_cast<int>(png.width), static_cast<int>(png.height),
                  (png.format & PNG_FORMAT_FLAG_ALPHA) == 0};
    if (what == Read::Header) return true;

    // Set after info is filled, because it overwrites the format that told whether the file has
    // alpha. The row stride of 0 below means rows packed without gaps, as allocate() sized them.
    png.format = PNG_FORMAT_RGBA;
    allocate(image);
    if (!png_image_finish_read(&png, nullptr, image.pixels.get(), 0, nullptr)) return false;
    premultiply(image);
    return true;
}

// libjpeg reports a fault by a call that must not return, so the decoder's state lives outside the function
// that the call jumps back to.
class JpegReader {
public:
    explicit JpegReader(const ImageLimits& limits) : limits_(limits) {
        jpeg_.err = jpeg_std_error(&errors_);
        jpeg_.client_data = this;
        errors_.error_exit = fail;
        // A warning means damaged data, which libjpeg would paint grey.
        errors_.emit_message = [](j_common_ptr jpeg, int level) {
            if (level < 0) fail(jpeg);
        };
        // Called as each scan is read, so a file is stopped at its first scan too many.
        progress_.progress_monitor = [](j_common_ptr jpeg) {
            const auto* reader = static_cast<JpegReader*>(jpeg->client_data);
            if (reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number > reader->limits_.scans)
                fail(jpeg);
        };
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    ~JpegReader() { jpeg_destroy_decompress(&jpeg_); }

    bool read(std::FILE* file, Read what, Image& image) {
        // Gives 0 when set, and 1 when fail() jumps back here from a libjpeg call below. The jump
        // runs no destructors, so no local below may own memory; the pixels belong to the caller's
        // image.
        if (setjmp(onFailure_) != 0) return false;
        jpeg_create_decompress(&jpeg_);
        jpeg_.progress = &progress_;  // after the creation, which clears all but the error handler
        jpeg_stdio_src(&jpeg_, file);
        jpeg_read_header(&jpeg_, TRUE);
        if (!isSaneSize(jpeg_.image_width, jpeg_.image_height, limits_)) return false;

        image.info = {static_cast<int>(jpeg_.image_width), static_cast<int>(jpeg_.image_height), true};
        if (what == Read::Header) return true;

        // Must come after the header is read, which picks a default, and before the start. The
        // alpha bytes are filled with 255, so no premultiplying is needed.
        jpeg_.out_color_space = JCS_EXT_RGBA;
        allocate(image);
        jpeg_start_decompress(&jpeg_);
        while (jpeg_.output_scanline < jpeg_.output_height) {
            JSAMPROW row = image.pixels.get() + jpeg_.output_scanline * rowBytes(image.info);
            jpeg_read_scanlines(&jpeg_, &row, 1);
        }
        return true;
    }

private:
    [[noreturn]] static void fail(j_common_ptr jpeg) {
        std::longjmp(static_cast<JpegReader*>(jpeg->client_data)->onFailure_, 1);
    }

    ImageLimits limits_;
    jpeg_decompress_struct jpeg_{};
    jpeg_error_mgr errors_{};
    jpeg_progress_mgr progress_{};
    std::jmp_buf onFailure_{};
};

std::optional<Image> readImage(const std::string& path, Read what, const ImageLimits& limits) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;

    // The content decides, not the name: a download may be called anything.
    constexpr int kFirstByteOfJpeg = 0xFF;
    // The byte is put back, so the decoder starts at the beginning. An empty file gives EOF, which
    // is not 0xFF, and then fails as a PNG.
    const bool isJpeg = std::ungetc(std::fgetc(file.get()), file.get()) == kFirstByteOfJpeg;
    Image image;
    const bool whole =
        isJpeg ? JpegReader(limits).read(file.get(), what, image) : readPng(file.get(), what, limits, image);
    if (!whole) return std::nullopt;
    return image;
}

}  // namespace

std::optional<ImageInfo> Image::inspect(const std::string& path, const ImageLimits& limits) {
    const auto image = readImage(path, Read::Header, limits);
    return image ? std::optional(image->info) : std::nullopt;
}

std::optional<Image> Image::decode(const std::string& path, const ImageLimits& limits) {
    return readImage(path, Read::Pixels, limits);
}

}  // namespace engine
