// The layers over the actogram's cells: day grid, hour grid and sun lines. Opacity is expressed as
// thickness: a line at p percent is p/100 units thick, faint on an anti-aliased raster, a hairline in EPS.

#include "analysis/SunTimes.h"
#include "charts/ChrActogram.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/RTAGG.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Empty items are skipped, so "a;;b;" gives two items.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ';')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

bool IsRaster(const TRenderTarget& target) {
    // Raster targets get lines snapped to whole pixels; other targets get exact positions.
    return dynamic_cast<const TRTAGG*>(&target) != nullptr;
}

// NaN marks a day without a time for a line; IsTime rejects it through isfinite.
constexpr double NoTime = std::numeric_limits<double>::quiet_NaN();

bool IsTime(double value) {
    // Sun markers from SunPositionTime are finite but are not times of day either.
    return std::isfinite(value) && !IsSunMarker(value);
}

} // namespace

void TActogram::DrawDayGrid(TRenderTarget& target, const TRect& dataArea) {
    const double width = dataArea.Width();
    const double height = dataArea.Height();
    const double startDay = Number(Keys::Axes::StartDate);
    const double endDay = Number(Keys::Axes::EndDate);
    // The actogram has days + 1 rows, so the boundary line for c lies at c / (days + 1) of the
    // height.
    const int days = static_cast<int>(endDay - startDay);
    target.SetFillColor(static_cast<TColor>(Integer(Keys::Overlay::DayGridColor)));
    const double thickness = Number(Keys::Overlay::DayGridOpacity, 30) / 100;

    std::vector<double> rows;
    const std::string data = Text(Keys::Overlay::DayGridData);
    // "D" draws one line per day boundary, only while each row gets at least three pixels, e.g. 10
    // days need a height above 30.
    if (data == "D") {
        // Only with at least three pixels per row.
        if (3 * days < height && days > 0) {
            for (int c = 1; c <= days; ++c) {
                rows.push_back(c);
            }
        }
    } else if (data == "M") {
        // "M" walks the first of each month from the start's month. Months strictly after the
        // start and before the end are kept, as days relative to startDay. Adding SettingsDayBase
        // moves the settings' day numbers onto the scale used by DecodeDateTime and EncodeDate,
        // and subtracting it moves them back.
        const TDateTimeParts first = DecodeDateTime(startDay + SettingsDayBase);
        for (double month = EncodeDate(first.Year, first.Month, 1); month < endDay + SettingsDayBase;) {
            if (month > startDay + SettingsDayBase) {
                rows.push_back(month - SettingsDayBase - startDay);
            }
            const TDateTimeParts parts = DecodeDateTime(month);
            // December rolls over into January of the next year.
            month = parts.Month == 12 ? EncodeDate(parts.Year + 1, 1, 1)
                                      : EncodeDate(parts.Year, parts.Month + 1, 1);
        }
    } else {
        for (const std::string& item : SplitList(data)) {
            // Any other text is a ';' list of dates on the settings' day scale.
            rows.push_back(StrToFloatTolerant(item) - startDay - SettingsDayBase);
        }
    }
    const bool raster = IsRaster(target);
    for (const double c : rows) {
        if (raster) {
            // Uses height − 1 so that the last boundary lands on the last pixel row; adding 0.5001
            // rounds halves up. For example, height 101 and 4 days (5 rows) put c = 1 at
            // floor(20.5001) = 20.
            target.Rectangle(DrawFill, 0, std::floor(c * (height - 1) / (days + 1) + 0.5001), width,
                             thickness);
        } else {
            // On vector targets the line is centred on the exact boundary.
            target.Rectangle(DrawFill, 0, c * height / (days + 1) - thickness / 2, width, thickness);
        }
    }
}

void TActogram::DrawHourGrid(TRenderTarget& target, const TRect& dataArea) {
    const std::string data = Text(Keys::Overlay::HourGridData);
    if (data.empty()) {
        return;
    }
    target.SetFillColor(static_cast<TColor>(Integer(Keys::Overlay::HourGridColor)));
    const double thickness = Number(Keys::Overlay::HourGridOpacity, 30) / 100;
    std::vector<double> positions;
    double period = SecondsPerDay;
    // "R<hours>" repeats a line every whole number of hours, starting one period in, e.g. "R6"
    // gives 6 h, 12 h, 18 h …; a fraction is truncated. Any other text lists offsets in seconds,
    // repeated every day.
    if (data[0] == 'R') {
        if (data.size() > 1) {
            period = std::trunc(StrToFloatTolerant(data.substr(1))) * 3600;
            positions.push_back(period);
        }
    } else {
        for (const std::string& item : SplitList(data)) {
            positions.push_back(StrToFloatTolerant(item));
        }
    }
    // This covers "R" without a number and a period of zero or less, which would otherwise step
    // the endless loop below by nothing.
    if (positions.empty() || period <= 0) {
        return;
    }
    const double width = dataArea.Width();
    const double height = dataArea.Height();
    const double span = Number(Keys::Data::DaysPerLine, 1) * SecondsPerDay;
    const bool raster = IsRaster(target);
    const double scale = raster ? (width - 1) / span : width / span;
    // Drawing stops before 99% of the width, so no line sits on the right edge; the first position
    // that reaches it ends both loops.
    const double limit = 0.99 * (raster ? width - 1 : width);
    for (double base = 0;; base += period) {
        for (const double position : positions) {
            // Positions are rounded to whole seconds before they are scaled to pixels.
            const double x = std::round(position + base) * scale;
            if (limit <= x) {
                return;
            }
            if (raster) {
                target.Rectangle(DrawFill, std::floor(x + 0.5001), 0, thickness, height);
            } else {
                target.Rectangle(DrawFill, x - thickness / 2, 0, thickness, height);
            }
        }
    }
}

void TActogram::DrawSunLines(TRenderTarget& target, const TRect& dataArea) {
    if (!IsNumberKey(Keys::Data::Latitude) || !IsNumberKey(Keys::Data::Longitude)) {
        return;
    }
    const double latitude = Number(Keys::Data::Latitude);
    const double longitude = Number(Keys::Data::Longitude);
    const double startDay = Number(Keys::Axes::StartDate);
    const int rows = static_cast<int>(Number(Keys::Axes::EndDate) - startDay) + 1;
    // The UTC offset is rounded to the nearest quarter hour before any sun time is computed.
    const double utcOffset = NearestQuarterHour(Number(Keys::Data::UTCDelta));
    const double daysPerLine = Number(Keys::Data::DaysPerLine, 1);
    const double rowHeight = static_cast<double>(dataArea.Height()) / rows;
    const double scale = dataArea.Width() / (daysPerLine * SecondsPerDay);
    // The location used is stored on the dataset, when there is one.
    if (Dataset) {
        Dataset->LastLongitude = static_cast<float>(longitude);
        Dataset->LastLatitude = static_cast<float>(latitude);
    }
    target.SetStrokeColor(static_cast<TColor>(Integer(Keys::Overlay::SunLinesColor)));
    target.SetLineWidth(Number(Keys::Overlay::SunLinesOpacity, 50) / 100);
    target.SetLineCap(CapButt);

    double shift = 0;
    for (const std::string& code : SplitList(Text(Keys::Overlay::SunLinesData))) {
        // raw[j + 1] is the day of T[j]: T[0] the day before the first row … T[rows + 1] the day after
        // the last; raw[0] and raw[rows + 3] are their neighbours for the polar substitution.
        std::vector<double> raw(rows + 4);
        try {
            for (int j = 0; j < rows + 4; ++j) {
                raw[j] =
                    SunPositionTime(code, utcOffset, latitude, longitude, startDay + SettingsDayBase + j - 2);
            }
        } catch (const TSunCodeError& error) {
            UserDialogs().ShowMessage(error.what(), "Sun lines", TMessageKind::Warning);
            continue;
        }
        std::vector<double> times(rows + 2, NoTime);
        // Times are fractions of a day, so 2 and −1 lie outside every real value. Only the visible
        // rows 1 … rows feed the extremes.
        double minimum = 2, maximum = -1;
        for (int j = 0; j < rows + 2; ++j) {
            const double value = raw[j + 1];
            if (IsTime(value)) {
                times[j] = value;
            } else if (IsTime(raw[j]) || IsTime(raw[j + 2])) {
                // A polar day or night between regular days: the line bends to solar noon or midnight.
                times[j] = SunPositionTimeResolved(code, utcOffset, latitude, longitude,
                                                   startDay + SettingsDayBase + j - 1);
            }
            if (j >= 1 && j <= rows && IsTime(times[j])) {
                minimum = std::min(minimum, times[j]);
                maximum = std::max(maximum, times[j]);
            }
        }
        // Shifts back by whole days until the latest time is at most 1, e.g. a time of 1.2 (after
        // the next midnight) gives shift −1.
        while (maximum + shift > 1) {
            shift -= 1;
        }
        const auto point = [&](int j) {
            // Row j − 1 is centred at (j − 0.5) × rowHeight; j = 0 and j = rows + 1 fall just
            // outside the area, so a line enters and leaves its rows.
            return std::pair<double, double>((times[j] + shift) * SecondsPerDay * scale,
                                             (j - 0.5) * rowHeight);
        };
        const auto inside = [&](int j) { return times[j] + shift >= 0 && times[j] + shift <= daysPerLine; };
        // One pass per day column of the row.
        for (; minimum + shift < daysPerLine; shift += 1) {
            bool open = false;
            for (int j = 1; j <= rows + 1; ++j) {
                const bool valid = IsTime(times[j]);
                if (open) {
                    if (valid) {
                        target.LineTo(point(j).first, point(j).second);
                    }
                    // A segment ends at a missing time, or after its first point outside the
                    // column, so it reaches one point past the edge.
                    if (!valid || !inside(j)) {
                        target.StrokePath();
                        open = false;
                    }
                }
                if (!open && valid && inside(j)) {
                    target.NewPath();
                    // When the previous day has a time (the day before the first row included),
                    // the segment starts there so it comes in from outside.
                    if (!IsTime(times[j - 1])) {
                        target.MoveTo(point(j).first, point(j).second);
                    } else {
                        target.MoveTo(point(j - 1).first, point(j - 1).second);
                        target.LineTo(point(j).first, point(j).second);
                    }
                    open = true;
                }
            }
            if (open) {
                target.StrokePath();
            }
        }
    }
}
