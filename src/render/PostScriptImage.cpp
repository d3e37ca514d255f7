/*
 * Writes a block of RGB pixels into PostScript text as an image. The colours are indexed when
 * there are at most 256 of them and are otherwise kept as RGB. The sample bytes are
 * zlib-compressed, then ASCII85-encoded inline after the image operator. The colour space is set
 * first, then the image dictionary reads its data from the current file through the two decode
 * filters.
 */
#include "render/PostScriptImage.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

// Lines of encoded data are broken after this many characters.
constexpr int LineLength = 75;
constexpr std::size_t MostIndexedColours = 256;

class TASCII85Writer {
public:
    explicit TASCII85Writer(std::string& out) : Out(out) {}

    void Write(const std::uint8_t* bytes, std::size_t size) {
        std::size_t k = 0;
        // Whole groups of four bytes come first, then one shorter group for whatever is left.
        for (; k + 4 <= size; k += 4) {
            WriteGroup(bytes + k, 4);
        }
        if (k < size) {
            WriteGroup(bytes + k, size - k);
        }
        Out += "~>\r\n";
    }

private:
    void WriteGroup(const std::uint8_t* bytes, std::size_t count) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            value = value << 8 | (k < count ? bytes[k] : 0);
        }
        // Only a full all-zero group may become "z"; a short group must keep its digits.
        if (value == 0 && count == 4) {
            Put('z');
            return;
        }
        char digits[5];
        // Base-85 digits from the most significant down, each offset from "!".
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        // A group of n bytes writes n + 1 digits, so 2 bytes give 3.
        for (std::size_t k = 0; k <= count; ++k) {
            Put(digits[k]);
        }
    }
    // No line starts with "%", which document readers would take for a comment.
    void Put(char c) {
        if (Column >= LineLength && c != '%') {
            Out += "\r\n";
            Column = 0;
        }
        Out += c;
        ++Column;
    }

    std::string& Out;
    int Column = 0;
};

void AppendCompressed(std::string& out, const std::vector<std::uint8_t>& data) {
    // compressBound gives room for the worst case; size then holds the real compressed length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("The image could not be compressed.");
    }
    // ASCII85 makes 5 characters from every 4 bytes, plus two for each line break and a little for
    // the end marker.
    out.reserve(out.size() + size * 5 / 4 + size / LineLength * 2 + 16);
    TASCII85Writer(out).Write(compressed.data(), size);
}

// The colours of the block in order of appearance and each pixel's index among them; false when there
// are more than 256.
bool IndexColours(const TPixelBlock& pixels, std::vector<std::uint32_t>& colours,
                  std::vector<std::uint8_t>& indices) {
    // Open addressing on a table of four times the most colours; neighbouring pixels mostly repeat.
    constexpr std::size_t TableSize = 4 * MostIndexedColours;
    std::array<std::uint32_t, TableSize> keys;
    // Colours use only 24 bits, so UINT32_MAX can mark an empty slot.
    keys.fill(UINT32_MAX);
    std::array<std::uint8_t, TableSize> slots{};
    const std::size_t count = static_cast<std::size_t>(pixels.Width) * pixels.Height;
    indices.resize(count);
    std::uint32_t last = UINT32_MAX;
    std::uint8_t lastIndex = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* p = &pixels.RGB[3 * k];
        const std::uint32_t colour = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        // A run of one colour skips the table lookup.
        if (colour != last) {
            std::size_t slot = (colour * 2654435761u >> 8) % TableSize;
            // Linear probing; with at most 256 keys in 1024 slots, either the colour or an empty
            // slot is always found.
            while (keys[slot] != colour && keys[slot] != UINT32_MAX) {
                slot = (slot + 1) % TableSize;
            }
            if (keys[slot] == UINT32_MAX) {
                // A 257th distinct colour ends indexing.
                if (colours.size() == MostIndexedColours) {
                    return false;
                }
                keys[slot] = colour;
                slots[slot] = static_cast<std::uint8_t>(colours.size());
                colours.push_back(colour);
            }
            last = colour;
            lastIndex = slots[slot];
        }
        indices[k] = lastIndex;
    }
    return true;
}

void AppendHexByte(std::string& out, std::uint32_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += Digits[(value >> 4) & 0xF];
    out += Digits[value & 0xF];
}

} // namespace

void AppendImage(std::string& out, const TPixelBlock& pixels) {
    const std::string width = std::to_string(pixels.Width);
    const std::string height = std::to_string(pixels.Height);
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indices;
    const bool indexed = IndexColours(pixels, colours, indices);
    if (indexed) {
        // The highest index follows the base space, then the palette as hex, 24 colours to a line.
        out += "[/Indexed /DeviceRGB " + std::to_string(colours.size() - 1) + " <";
        for (std::size_t k = 0; k < colours.size(); ++k) {
            if (k % 24 == 0) {
                out += "\r\n";
            }
            AppendHexByte(out, colours[k] >> 16);
            AppendHexByte(out, colours[k] >> 8);
            AppendHexByte(out, colours[k]);
        }
        out += ">] setcolorspace\r\n";
    } else {
        out += "/DeviceRGB setcolorspace\r\n";
    }
    // Decode [0 255] passes the indices through unchanged. The image matrix maps the image onto
    // the unit square of the current user space.
    out += "<< /ImageType 1 /Width " + width + " /Height " + height + " /BitsPerComponent 8 /Decode " +
           (indexed ? "[0 255]" : "[0 1 0 1 0 1]") + " /ImageMatrix [" + width + " 0 0 " + height +
           " 0 0]\r\n/Interpolate true /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> "
           "image\r\n";
    // Indexed images send one byte per pixel instead of three.
    AppendCompressed(out, indexed ? indices : pixels.RGB);
}
