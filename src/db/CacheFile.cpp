/*
 * Turns a download request and the database's rows into an ADF cache image, and converts between
 * the database's time texts and the file's sample indices. The constructor encodes the header from
 * the request's collar and mode, and each AddRow then appends one record whose sample index is the
 * row's seconds since 2000-01-01 divided by the interval and rounded. CheckCacheMode rejects in
 * advance the code and interval pairs that the header cannot describe. Both it and the constructor
 * derive the mode parameter the same way. DayNumberText formats the day numbers the download
 * statement uses.
 */
#include "db/CacheFile.h"

#include "data/ADFFormat.h"
#include "data/ActivityData.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Day number of 2000-01-01, counted the same way as DayOfNumber, so that the timestamps' second
// count starts there.
constexpr long long DayOf2000 = 36526;
constexpr long long SecondsPerDay = 86400;

std::chrono::sys_days DayOfNumber(long long dayNumber) {
    // Day 0 is 1899-12-30, so day 2 is 1900-01-01 and DayOf2000 is 2000-01-01.
    return std::chrono::sys_days(std::chrono::year(1899) / 12 / 30) + std::chrono::days(dayNumber);
}

} // namespace

double TimestampSeconds(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0;
    int consumed = 0;
    // sscanf returns the count of assigned fields and %n is not counted, so 6 means year through
    // seconds were all read; %lf also takes a fraction such as "05.250".
    if (std::sscanf(text.c_str(), "%d-%u-%u %d:%d:%lf%n", &year, &month, &day, &hour, &minute, &second,
                    &consumed) != 6) {
        throw TCacheFileError("Unreadable acquisition time \"" + text + "\".");
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // Rejects dates such as 2023-02-30 that the parse accepted field by field.
    if (!date.ok()) {
        throw TCacheFileError("Unreadable acquisition time \"" + text + "\".");
    }
    // For example "2000-01-02 00:01:00" gives 1 day, hence 86400 + 60 = 86460 seconds; a date
    // before 2000 gives a negative count.
    const long long days = (std::chrono::sys_days(date) - DayOfNumber(DayOf2000)).count();
    return static_cast<double>(days * SecondsPerDay + hour * 3600LL + minute * 60LL) + second;
}

std::optional<std::string> CheckCacheMode(int code, int interval) {
    // Codes 0 to 3 carry themselves as parameter, higher codes carry the interval in units of 8 s:
    // code 5 with 300 s gives 300 / 8 = 37.
    const int parameter = code < 4 ? code : interval / 8;
    // The range checks come before the byte casts below, so a negative code or a parameter above
    // 255 is refused rather than wrapped.
    const bool fits = code >= 0 && code <= 10 && interval > 0 && parameter <= 255;
    if (fits) {
        const TModeAndInterval resolved =
            ResolveMode(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(parameter));
        // Accepted only when resolving the stored parameter gives back exactly the requested
        // interval; for code 5 with 300 s that means ResolveMode(5, 37) must yield 300.
        if (resolved.Mode <= 7 && resolved.Interval == interval) {
            return std::nullopt;
        }
    }
    return "Activity mode " + std::to_string(code) + " with an interval of " + std::to_string(interval) +
           " s can not be processed.";
}

TCacheImage::TCacheImage(const TDownloadRequest& request) : Interval(request.Interval) {
    TADFHeaderFields fields;
    fields.Collar = request.Collar;
    fields.ModeCode = static_cast<std::uint8_t>(request.Code);
    // Same derivation as CheckCacheMode, so a request that passed it gets a header that resolves
    // to its own interval.
    fields.ModeParameter = static_cast<std::uint8_t>(request.Code < 4 ? request.Code : request.Interval / 8);
    // The database's temperatures are not kept: every reader takes 0 for them.
    fields.HasTemperature = false;
    Image = EncodeADFHeader(fields);
}

void TCacheImage::AddRow(const std::string& acquisitionTime, long activity1, long activity2) {
    // Rounds to the nearest sample: at 300 s, "2000-01-01 00:10:00" is 600 s, index 2, and
    // 00:11:00 (660 s, 2.2) is also index 2.
    const double index = std::nearbyint(TimestampSeconds(acquisitionTime) / Interval);
    if (index < 0) {
        throw TCacheFileError("The sample of " + acquisitionTime +
                              " lies before 2000-01-01, the first time a cache file can hold.");
    }
    // Written as a negated comparison so that a NaN index is refused as well.
    if (!(index <= ADFMaxSampleIndex)) {
        throw TCacheFileError("The sample of " + acquisitionTime +
                              " lies outside the times a cache file can hold at this interval.");
    }
    // The temperature byte stays at 0 °C: a stored 3 would mark the record as invalid.
    AppendADFRecord(Image, static_cast<std::uint32_t>(index), static_cast<std::uint8_t>(activity1 & 0xFF),
                    static_cast<std::uint8_t>(activity2 & 0xFF), ADFTemperatureBias);
}

std::string DayNumberText(int dayNumber) {
    // For example 36526 gives "01.01.2000".
    const std::chrono::year_month_day date{DayOfNumber(dayNumber)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}
