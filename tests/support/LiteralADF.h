#pragma once
// ADF images written byte by byte from the file layout rather than by the program's own encoder, so that
// a test comparing the program's files with them catches an encoder that drifted from the layout.

#include <vector>

struct TLiteralADFHeader {
    unsigned char Collar = 0;        // byte 0
    unsigned char ModeCode = 1;      // byte 27
    unsigned char ModeParameter = 0; // byte 28
    bool TemperatureFlag = true;     // byte 29
};

struct TLiteralADFRecord {
    long Index = 0; // the sample's end in intervals since 2000-01-01, 24 bits
    int Channel1 = 0;
    int Channel2 = 0;
    int Temperature = 0; // °C, stored as the byte temperature + 103
};

// The stored temperature byte 3, which marks a record the reader drops.
inline constexpr int LiteralInvalidTemperature = 3 - 103;

inline std::vector<unsigned char> LiteralADFImage(const std::vector<TLiteralADFRecord>& records,
                                                  const TLiteralADFHeader& header = {}) {
    std::vector<unsigned char> image(78, 0);
    image[0] = header.Collar;
    for (int k = 4; k < 8; ++k) {
        image[k] = 0x5A;
    }
    image[24] = 7; // activity data
    image[25] = 3; // collar type
    image[27] = header.ModeCode;
    image[28] = header.ModeParameter;
    image[29] = header.TemperatureFlag ? 1 : 0;
    image.reserve(image.size() + 6 * records.size());
    for (const TLiteralADFRecord& record : records) {
        image.push_back(static_cast<unsigned char>(record.Index >> 16));
        image.push_back(static_cast<unsigned char>(record.Index >> 8));
        image.push_back(static_cast<unsigned char>(record.Index));
        image.push_back(static_cast<unsigned char>(record.Channel1));
        image.push_back(static_cast<unsigned char>(record.Channel2));
        image.push_back(static_cast<unsigned char>(record.Temperature + 103));
    }
    return image;
}
