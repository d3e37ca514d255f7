#include "render/PngFile.h"

#include "platform/Bitmap.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

bool IsOpaque(const TBitmap& bitmap) {
    const std::uint32_t* pixels = bitmap.Data();
    const std::size_t count = static_cast<std::size_t>(bitmap.GetWidth()) * bitmap.GetHeight();
    return std::all_of(pixels, pixels + count, [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; });
}

png_byte Straight(unsigned premultiplied, unsigned alpha) {
    if (alpha == 255) {
        return static_cast<png_byte>(premultiplied);
    }
    return alpha == 0 ? 0 : static_cast<png_byte>(std::min(255u, (premultiplied * 255 + alpha / 2) / alpha));
}

// The pixels with straight alpha (RGBA), or without alpha (RGB) when the bitmap is opaque everywhere.
std::vector<png_byte> StraightPixels(const TBitmap& bitmap, bool opaque) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const int channels = opaque ? 3 : 4;
    std::vector<png_byte> bytes(static_cast<std::size_t>(width) * height * channels);
    png_byte* out = bytes.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += channels) {
            const std::uint32_t pixel = bitmap.Pixel(x, y);
            const unsigned alpha = pixel >> 24;
            for (int channel = 0; channel < 3; ++channel) {
                out[channel] = Straight((pixel >> (16 - 8 * channel)) & 0xFF, alpha);
            }
            if (!opaque) {
                out[3] = static_cast<png_byte>(alpha);
            }
        }
    }
    return bytes;
}

} // namespace

std::string EncodePng(const TBitmap& bitmap) {
    const bool opaque = IsOpaque(bitmap);
    const std::vector<png_byte> pixels = StraightPixels(bitmap, opaque);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.GetWidth());
    image.height = static_cast<png_uint_32>(bitmap.GetHeight());
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // Light compression takes a third of the time of the default; leaving out the alpha of opaque pictures
    // keeps their files as small as with the default.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Compressed once, into room for the largest possible result.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(image.message);
    }
    bytes.resize(size);
    return bytes;
}
