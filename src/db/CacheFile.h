#pragma once
// The ADF image a download becomes in the data cache, built row by row from the database's answer.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A row the image cannot hold; the text says which and why.
class TCacheFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the download asked for, with every number range-checked.
struct TDownloadRequest {
    int Animal = 0;
    int Code = 0;
    int Interval = 0; // "dt", seconds
    std::int32_t Collar = 0;
    int StartDate = 0; // day number of the first day
    int EndDate = 0;   // day number of the day after the last
};

// The reason the reader could not resolve the code with this interval (codes 8 to 10, an interval the
// code does not fix, or one the header cannot carry); nothing when it can.
std::optional<std::string> CheckCacheMode(int code, int interval);

class TCacheImage {
public:
    explicit TCacheImage(const TDownloadRequest& request);
    // `acquisitionTime` as the database writes a timestamp in ISO style; throws TCacheFileError for a
    // time it cannot parse or whose sample index does not fit the file's 24 bits.
    void AddRow(const std::string& acquisitionTime, long activity1, long activity2);
    const std::vector<std::uint8_t>& Bytes() const { return Image; }

private:
    int Interval;
    std::vector<std::uint8_t> Image;
};

// Seconds since 2000-01-01 of a timestamp as the session writes it ("YYYY-MM-DD HH:MM:SS[.f]", UTC);
// throws TCacheFileError for other text.
double TimestampSeconds(const std::string& text);

// Day number (days since 1899-12-30) of a date as "dd.MM.yyyy", the form the download statement uses.
std::string DayNumberText(int dayNumber);
