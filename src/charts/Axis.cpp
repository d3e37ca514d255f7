/*
 * Lays out and draws one chart axis: it picks tick positions and label texts, measures the room
 * the labels need, and paints the line, marks and labels on a render target. SetSide, SetLength,
 * SetTextAngle, SetDataFormat and SetLabels re-run UpdateTicks at once. SetType, SetStart and
 * SetStep only store their value, so they must come before a call that does. UpdateTicks copies
 * Start and End into Min and Max, asks MaxLabelCount how many labels fit, and through
 * GenerateTicks fills Labels with positions as fractions 0 … 1 of the range plus a major flag.
 * UpdateLabelAlignment and Measure then derive alignment, thickness and overhangs; nothing is
 * computed without a Target.
 */
#include "charts/Axis.h"

#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "render/RTAGG.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double HalfPi = 1.5707963267948966;
constexpr double OneDegree = HalfPi / 90;

// Floating steps accumulate rounding; a tick this close beyond the end still belongs to the range.
constexpr double EndTolerance = 1e-9;
// No axis is longer than the largest canvas, so more ticks than this cannot be told apart; every loop over
// ticks stops here whatever the step and range it was given.
constexpr int MaxTickCount = 10000;

double RoundHalfUp(double value) {
    return std::floor(value + 0.5);
}

struct TTimeStep {
    double UnitsPerDay;
    double StepUnits;
};

// Pairs of units per day and step in those units, ordered from coarse to fine (one day down to one
// second); TimeTicks relies on this order.
constexpr TTimeStep TimeSteps[] = {
    {24, 24},   {24, 12},   {24, 8},    {24, 6},     {24, 4},     {24, 3},     {24, 2},
    {24, 1},    {1440, 30}, {1440, 20}, {1440, 15},  {1440, 10},  {1440, 5},   {1440, 4},
    {1440, 3},  {1440, 2},  {1440, 1},  {86400, 30}, {86400, 20}, {86400, 15}, {86400, 10},
    {86400, 5}, {86400, 4}, {86400, 3}, {86400, 2},  {86400, 1},
};
constexpr int TimeStepCount = sizeof TimeSteps / sizeof TimeSteps[0];

// `date` moved by `months` calendar months, its day of month becoming min(day, days in that month).
double AddMonths(double date, int months, int day) {
    const TDateTimeParts parts = DecodeDateTime(std::floor(date));
    // Counts months from year 0, e.g. November 2023 plus 3 months: 2023 × 12 + 10 + 3 = 24289,
    // giving year 2024 and month 2. A day of 31 then becomes 29.
    int month = parts.Year * 12 + (parts.Month - 1) + months;
    const int year = month / 12;
    month = month % 12 + 1;
    return EncodeDate(year, month, std::min(day, DaysInMonth(year, month)));
}

double FirstOfMonthOnOrAfter(double date) {
    const TDateTimeParts parts = DecodeDateTime(std::floor(date));
    const double first = EncodeDate(parts.Year, parts.Month, 1);
    // A date that is itself the first of a month at midnight returns unchanged; otherwise the next
    // month's first is returned.
    return first >= date ? first : AddMonths(first, 1, 1);
}

double FirstOfJanuary(double date) {
    return EncodeDate(DecodeDateTime(std::floor(date)).Year, 1, 1);
}

} // namespace

double TickCount(double step, double hi, double lo) {
    // Note the argument order (step, hi, lo). For example, step 0.5, lo 1.2 and hi 3.1 give
    // ceil(6.2) − floor(2.4) = 7 − 2 = 5.
    return std::ceil(hi / step) - std::floor(lo / step);
}

TAxis::TAxis(int side) : Side(side) {}

bool TAxis::OnRaster() const {
    // A null Target yields false.
    return dynamic_cast<const TRTAGG*>(Target) != nullptr;
}

void TAxis::SetSide(int side) {
    Side = side;
    UpdateLabelAlignment();
    UpdateTicks();
}

void TAxis::SetLength(int pixels) {
    Length = pixels;
    UpdateLabelAlignment();
    UpdateTicks();
}

void TAxis::SetTextAngle(double radians) {
    // Whole turns first, so that the loops below run at most twice for any angle.
    radians = std::fmod(radians, 4 * HalfPi);
    while (radians > HalfPi + 1e-4) {
        radians -= 2 * HalfPi;
    }
    while (radians < -HalfPi - 1e-4) {
        radians += 2 * HalfPi;
    }
    TextAngle = radians;
    UpdateLabelAlignment();
    UpdateTicks();
}

void TAxis::SetDataFormat(const std::string& format) {
    DataFormat = format;
    // Decimals starts again from 0; RealTicks sets it again for automatic steps.
    Decimals = 0;
    UpdateTicks();
}

void TAxis::SetType(int type) {
    AxisType = type;
    // Minor marks are half the mark length when Continuous, otherwise full length.
    MinorFactor = Continuous ? 0.5 : 1;
}

void TAxis::SetLabels(const std::vector<std::string>& texts) {
    if (Continuous) {
        return;
    }
    Labels.clear();
    const double n = static_cast<double>(texts.size());
    const bool centred = AxisType == 4 || AxisType == 5;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Types 4 and 5 put label i at the centre of its slot, e.g. n = 4 gives 0.125, 0.375 ….
        // Other types spread labels from end to end, e.g. n = 3 gives 0, 0.5, 1, and a single
        // label sits at 0.
        const double position = centred ? (i + 0.5) / n : (n > 1 ? i / (n - 1) : 0);
        Labels.push_back({texts[i], position, true});
    }
    UpdateTicks();
}

void TAxis::SetStart(double value) {
    Start = value;
    // Origin follows Start only while no step is set, so a custom step keeps the phase of the
    // Start in force when it was set.
    if (StepText.empty()) {
        Origin = value;
    }
}

void TAxis::SetStep(const std::string& text) {
    if (text.empty()) {
        StepText.clear();
        return;
    }
    // A leading minus is dropped. Real axes take a bare number; the other types need a number
    // followed by a unit letter. Input that is not valid leaves the previous StepText in place.
    std::string step = text[0] == '-' ? text.substr(1) : text;
    if (AxisType == AxisReal) {
        if (IsNumber(step, false)) {
            StepText = step;
        }
        return;
    }
    if (step.empty()) {
        return;
    }
    // The unit is lowercased, so "2H" is accepted; 'm' is valid for time axes (minutes) and date
    // axes (months).
    step.back() = static_cast<char>(std::tolower(static_cast<unsigned char>(step.back())));
    if (!IsNumber(step.substr(0, step.size() - 1), false)) {
        return;
    }
    const char unit = step.back();
    const bool timeUnit = unit == 'h' || unit == 'm' || unit == 's';
    const bool dateUnit = unit == 'd' || unit == 'm' || unit == 'y';
    if (((AxisType == AxisTimeOrDate || AxisType == AxisTimeOfDay) && timeUnit) ||
        (AxisType == AxisDate && dateUnit)) {
        StepText = step;
    }
}

void TAxis::SetMarkLength(double value) {
    MarkLength = value;
    Measure();
}

void TAxis::SetLabelDistance(double value) {
    LabelDistance = value;
    Measure();
}

std::string TAxis::FormatLabel(double fraction) const {
    if (Continuous) {
        return FormatPattern(DataFormat, Decimals, Min + (Max - Min) * fraction);
    }
    if (Labels.empty()) {
        return "";
    }
    // The fraction is capped at 0.99 so that 1 maps to the last label. For example, n = 3 and f =
    // 0.6 give floor(1.2) = 1; on types 4 and 5, n = 4 and f = 0.6 give floor(2.4) = 2.
    const double f = std::min(fraction, 0.99);
    const int n = static_cast<int>(Labels.size());
    const bool centred = AxisType == 4 || AxisType == 5;
    const int index = std::clamp(CheckedInteger(std::floor(f * (centred ? n : n - 1))), 0, n - 1);
    return Labels[index].Text;
}

double TAxis::AxisAngle() const {
    return Side == AxisLeft || Side == AxisRight ? -HalfPi : 0;
}

double TAxis::Tilt() const {
    // The angle between text and axis, e.g. horizontal text on a left axis gives π/2.
    return std::abs(std::abs(TextAngle) - std::abs(AxisAngle()));
}

double TAxis::UsableLength() const {
    if (OnRaster()) {
        // On raster targets each part is rounded and one pixel more is removed, so the last tick
        // falls inside the length.
        return Length - std::round(NeighbourLow) - std::round(NeighbourHigh) -
               std::floor(Length * LowMargin + 0.5001) - std::round(Length * HighMargin) - 1;
    }
    return Length - NeighbourLow - NeighbourHigh - Length * LowMargin - Length * HighMargin;
}

double TAxis::LabelPixelPos(int index) const {
    if (index < 0 || index >= LabelCount()) {
        return -1;
    }
    const double u = UsableLength();
    const bool categories = AxisType == 4 || AxisType == 5;
    // Types 4 and 5 split the usable length into equal slots, with the label at its slot's start.
    const double x = categories ? index * u / LabelCount() : Labels[index].LabelPos * u;
    return OnRaster() ? std::floor(x + 0.5001) : x;
}

double TAxis::ValueToPixel(double value) const {
    // Returns −1 for types 4 and 5, for an empty range, and for values outside Min … Max.
    if (AxisType == 4 || AxisType == 5 || Max - Min < 1e-12 || value < Min || value > Max) {
        return -1;
    }
    const double x = (value - Min) * UsableLength() / (Max - Min);
    return OnRaster() ? std::floor(x + 0.5001) : x;
}

double TAxis::MaxLabelCount(double labelWidth) const {
    if (labelWidth < 1 || std::abs(DistanceH) < 0.01 || std::abs(DistanceV) < 0.01) {
        return 0;
    }
    const double room = Length - std::round(2 * LineWidth) - std::round(MarkWidth) -
                        std::round(Length * LowMargin) - std::round(Length * HighMargin);
    if (room <= 0) {
        return 0;
    }
    const double tilt = Tilt();
    // For example, room 400, label width 40 and DistanceH 2 allow 5 labels with straight text.
    // Between 1° and 89° of tilt, the larger of the cosine and sine projections is used.
    const double along = room / labelWidth / DistanceH;
    const double across = room / Font.Size / DistanceV;
    if (tilt < OneDegree) {
        return along;
    }
    if (tilt <= 89 * OneDegree) {
        return std::max(std::cos(tilt) * along, std::sin(tilt) * across);
    }
    return across;
}

double TAxis::NiceStep(double range) const {
    // The result is 1, 2 or 5 times a power of ten. For example, range 37 and MaxLabels 5 give a =
    // 7.4; c falls to 0.1 (a × c = 0.74), so the step is 1 / 0.1 = 10.
    const double a = range / MaxLabels;
    double c = 10;
    while (a * c > 5) {
        c /= 10;
    }
    while (a * c < 0.5) {
        c *= 10;
    }
    return a * c > 2 ? 5 / c : a * c > 1 ? 2 / c : 1 / c;
}

void TAxis::GridTicks(double unitsPerDay, double stepUnits) {
    // The step is at least MinStep. The first tick is the first multiple of the step at or after
    // Start; SnapMin takes the one at or before instead and moves Min onto it, and SnapMax rounds
    // Max up to a multiple.
    const double step = std::max(stepUnits / unitsPerDay, MinStep);
    double first = stepUnits * std::ceil(unitsPerDay * Start / stepUnits) / unitsPerDay;
    if (SnapMin) {
        first = stepUnits * std::floor(unitsPerDay * Start / stepUnits) / unitsPerDay;
        Min = first;
    }
    if (SnapMax) {
        Max = stepUnits * std::ceil(unitsPerDay * End / stepUnits) / unitsPerDay;
    }
    Labels.clear();
    const double range = Max - Min;
    for (int k = 0; k < MaxTickCount; ++k) {
        const double t = first + k * step;
        if (t > Max + EndTolerance * step) {
            break;
        }
        const double position = (t - Min) / range;
        const std::string text = FormatLabel(position);
        // A tick whose text repeats the previous tick's becomes minor, e.g. hour ticks under a
        // format that shows only the date.
        const bool major = Labels.empty() || text != Labels.back().Text;
        Labels.push_back({text, position, major});
    }
}

// A label of a custom step: major when it lies at least 1 / MaxLabels beyond the last major label.
void TAxis::AddSpacedLabel(double value, double& lastMajor) {
    const double position = (value - Min) / (Max - Min);
    // lastMajor starts at −1, so the first label is major; with MaxLabels 4, the next major needs
    // 0.25 more.
    const bool major = position >= lastMajor + 1 / MaxLabels;
    if (major) {
        lastMajor = position;
    }
    Labels.push_back({FormatLabel(position), position, major});
}

void TAxis::RealTicks() {
    if (!StepText.empty() && !std::isnan(Origin)) {
        const double step = StrToFloatTolerant(StepText);
        if (step > 0) {
            Labels.clear();
            double lastMajor = -1;
            // The first tick is the first Origin + k × step at or after Start, e.g. Origin 0.3,
            // step 1 and Start 2 give 2.3.
            const double first = Origin + step * std::ceil((Start - Origin) / step);
            for (int k = 0; k < MaxTickCount && first + k * step <= Max + EndTolerance * step; ++k) {
                AddSpacedLabel(first + k * step, lastMajor);
            }
            return;
        }
    }
    // Scales the range per label into [0.5, 5] by powers of ten, tracking the power in Decimals,
    // then picks 1, 2 or 5; the step is n / q. For example, 0 … 7 with MaxLabels 5 gives p = 1.4,
    // q = 1 and n = 2, so ticks every 2 with 0 decimals.
    const double p = (End - Start) / MaxLabels;
    double q = 1;
    Decimals = 0;
    while (p * q > 5) {
        q /= 10;
        --Decimals;
    }
    while (p * q < 0.5) {
        q *= 10;
        ++Decimals;
    }
    const double n = p * q > 2 ? 5 : p * q > 1 ? 2 : 1;
    GridTicks(q, n);
}

void TAxis::TimeTicks() {
    if (!StepText.empty() && !std::isnan(Origin)) {
        const char unit = StepText.back();
        const double number = StrToFloatTolerant(StepText.substr(0, StepText.size() - 1));
        // Converts the step to days, e.g. "30m" gives 30 / 1440.
        const double step = number / (unit == 'h' ? 24 : unit == 'm' ? 1440 : 86400);
        if (step > 0 && (unit == 'h' || unit == 'm' || unit == 's')) {
            // Starts at Min's day plus Origin's time of day, steps back to at or below Min, then
            // forward to the first tick at or after Min, keeping Origin's phase.
            double t = std::floor(Min) + (Origin - std::floor(Origin));
            for (int k = 0; k < MaxTickCount && t > Min; ++k) {
                t -= step;
            }
            for (int k = 0; k < MaxTickCount && t < Min; ++k) {
                t += step;
            }
            Labels.clear();
            double lastMajor = -1;
            for (int k = 0; k < MaxTickCount && t + k * step <= Max + EndTolerance * step; ++k) {
                AddSpacedLabel(t + k * step, lastMajor);
            }
            return;
        }
    }
    Labels.clear();
    // If even half-day ticks are too many, the axis gets no labels here.
    if (TickCount(0.5, End, Start) > MaxLabels) {
        return;
    }
    // The coarsest step whose ticks fit while the next finer one would not; the finest when all fit.
    int chosen = TimeStepCount - 1;
    for (int i = 0; i < TimeStepCount - 1; ++i) {
        const auto count = [this](const TTimeStep& s) {
            return TickCount(s.StepUnits, End * s.UnitsPerDay, Start * s.UnitsPerDay);
        };
        if (count(TimeSteps[i]) <= MaxLabels && count(TimeSteps[i + 1]) > MaxLabels) {
            chosen = i;
            break;
        }
    }
    GridTicks(TimeSteps[chosen].UnitsPerDay, TimeSteps[chosen].StepUnits);
}

void TAxis::DateTicks() {
    Labels.clear();
    if (!StepText.empty() && !std::isnan(Origin)) {
        const char unit = StepText.back();
        const double number = StrToFloatTolerant(StepText.substr(0, StepText.size() - 1));
        double lastMajor = -1;
        if (unit == 'd' && number > 0) {
            // Same phase rule as RealTicks, with whole days as the step.
            const double first = Origin + number * std::ceil((Start - Origin) / number);
            for (int k = 0; k < MaxTickCount && first + k * number <= Max + EndTolerance; ++k) {
                AddSpacedLabel(first + k * number, lastMajor);
            }
            return;
        }
        // Years count as 12 months, and the number is rounded to a whole.
        const int months = CheckedInteger(std::round(number)) * (unit == 'y' ? 12 : 1);
        if ((unit == 'm' || unit == 'y') && months > 0) {
            // Every tick is computed from Origin with its own offset, so a start on the 31st goes
            // back to the 31st after a shorter month instead of staying at 28.
            const int day = DecodeDateTime(Origin).Day;
            double t = Origin;
            int offset = 0;
            for (int k = 0; k < MaxTickCount && t > Min; ++k) {
                offset -= months;
                t = AddMonths(Origin, offset, day);
            }
            for (int k = 0; k < MaxTickCount && t < Min; ++k) {
                offset += months;
                t = AddMonths(Origin, offset, day);
            }
            for (int k = 0; k < MaxTickCount && t <= Max + EndTolerance;
                 ++k, offset += months, t = AddMonths(Origin, offset, day)) {
                AddSpacedLabel(t, lastMajor);
            }
            return;
        }
    }

    // The smallest day step, up to 30, whose ticks fit.
    int dayStep = 1;
    while (dayStep < 30 && TickCount(dayStep, End, Start) > MaxLabels) {
        ++dayStep;
    }
    // Falls back to months when even a 30-day step gives too many ticks, or when a day has under 3
    // pixels.
    if (TickCount(dayStep, End, Start) > MaxLabels || Length / (End - Start) < 3) {
        static constexpr int monthSteps[] = {1, 2, 3, 4, 6};
        int monthStep = 1;
        for (const int j : monthSteps) {
            monthStep = j;
            // 30.4375 is the mean month length (365.25 / 12) used to estimate counts.
            if (TickCount(j * 30.4375, End, Start) <= MaxLabels) {
                break;
            }
        }
        if (TickCount(monthStep * 30.4375, End, Start) > MaxLabels) {
            // Years step by a nice number of at least 1.
            const int years = std::max(1, CheckedInteger(std::round(NiceStep((End - Start) / 365.24))));
            double t = Start;
            // Jumps 400 days until the year's January 1 is not before Start. When that passes End,
            // the January 1 of Start's own year is used instead.
            while (FirstOfJanuary(t) < Start) {
                t += 400;
            }
            if (t > End) {
                t = Start;
            }
            t = FirstOfJanuary(t);
            for (int k = 0; k < MaxTickCount && t <= End; ++k) {
                const double position = (t - Min) / (Max - Min);
                Labels.push_back({FormatLabel(position), position, true});
                t = AddMonths(t, 12 * years, 1);
            }
            return;
        }
        int index = 0;
        // Every month gets a tick; every monthStep-th one, counting from the first, is major.
        for (double t = FirstOfMonthOnOrAfter(Start); index < MaxTickCount && t < End;
             t = AddMonths(t, 1, 1), ++index) {
            const double position = (t - Min) / (Max - Min);
            Labels.push_back({FormatLabel(position), position, index % monthStep == 0});
        }
        return;
    }
    // sinceMajor starts at dayStep, so the first day is major. After that, a day is major every
    // dayStep days, and only when its text differs from the last major label.
    int sinceMajor = dayStep;
    std::string majorText;
    for (int k = 0; k < MaxTickCount && Start + k <= End; ++k) {
        const double position = (Start + k - Min) / (Max - Min);
        const std::string text = FormatLabel(position);
        const bool major = sinceMajor >= dayStep && text != majorText;
        if (major) {
            sinceMajor = 0;
            majorText = text;
        }
        ++sinceMajor;
        Labels.push_back({text, position, major});
    }
}

void TAxis::ChooseTimeOrDate() {
    // Date ticks take over once the range holds at least MaxLabels half days.
    if (TickCount(0.5, End, Start) >= MaxLabels) {
        DateTicks();
    } else {
        TimeTicks();
    }
}

void TAxis::GenerateTicks() {
    switch (AxisType) {
    case AxisTimeOrDate:
        ChooseTimeOrDate();
        break;
    case AxisTimeOfDay:
        TimeTicks();
        break;
    case AxisDate:
        DateTicks();
        break;
    default:
        RealTicks();
    }
}

int TAxis::WidestLabel() const {
    int widest = 0;
    for (const TAxisLabel& label : Labels) {
        // Widths are measured in the font that ApplyFont set beforehand.
        widest = std::max(widest, CheckedInteger(std::ceil(Target->TextWidth(label.Text))));
    }
    return widest;
}

void TAxis::ApplyFont() const {
    try {
        Target->SetFont(Font.Name, Font.Bold, Font.Italic, Font.Size);
    } catch (const std::exception&) {
        // A failure in SetFont is rethrown as TAxisFontError naming every font parameter.
        char size[32];
        std::snprintf(size, sizeof size, "%g", Font.Size);
        throw TAxisFontError("SetFont crashed with following parameters:\r\nName: \"" + Font.Name +
                             "\",\r\nSize: " + size +
                             ",\r\nBold: " + (Font.Bold ? "True\r\nItalic: " : "False\r\nItalic: ") +
                             (Font.Italic ? "True" : "False"));
    }
}

void TAxis::UpdateTicks() {
    // MaxLabelCount divides by both distances, so nothing is computed while they are near zero,
    // nor without a length or a target.
    if (Length < 1 || std::abs(DistanceH) < 0.01 || std::abs(DistanceV) < 0.01 || !Target) {
        return;
    }
    ApplyFont();
    Min = Start;
    Max = End;
    if (Max - Min < 1e-10) {
        // A range of zero width gets one label in the middle.
        Labels = {{FormatPattern(DataFormat, Decimals, Min), 0.5, true}};
    } else if (Continuous) {
        int width = CheckedInteger(std::ceil(Target->TextWidth(FormatLabel(0))));
        // Widen the assumed label width until the labels it allows are no wider.
        for (int round = 0; round < 50; ++round) {
            MaxLabels = MaxLabelCount(width);
            Labels.clear();
            if (MaxLabels > 0) {
                GenerateTicks();
                if (!Labels.empty()) {
                    // Labels at 0 and 1 are added when the first or last tick is more than one
                    // label slot from that end.
                    if (Labels.front().LabelPos > 1 / MaxLabels) {
                        Labels.insert(Labels.begin(), {FormatLabel(0), 0, true});
                    }
                    if (Labels.back().LabelPos < 1 - 1 / MaxLabels) {
                        Labels.push_back({FormatLabel(1), 1, true});
                    }
                }
            }
            const int widest = WidestLabel();
            if (widest <= width) {
                break;
            }
            width = widest;
        }
        LabelWidth = width;
        MaxLabels = MaxLabelCount(width);
        // Runs only if the last round produced labels. A label inserted at 0 is minor, and a first
        // tick with the same text is made minor too; a label at 1 is added only with EndLabel, a
        // different text and enough room.
        if (!Labels.empty() && MaxLabels > 0) {
            GenerateTicks();
            if (!Labels.empty() && Labels.front().LabelPos > 1 / MaxLabels) {
                const std::string text = FormatLabel(0);
                if (Labels.front().Text == text) {
                    Labels.front().Major = false;
                }
                Labels.insert(Labels.begin(), {text, 0, false});
            }
            if (EndLabel && !Labels.empty() && FormatLabel(1) != Labels.back().Text &&
                Labels.back().LabelPos <= 1 - 1 / MaxLabels) {
                Labels.push_back({FormatLabel(1), 1, true});
            }
        }
        // Reversed axes mirror the positions, and only on continuous axes.
        if (Reversed) {
            for (TAxisLabel& label : Labels) {
                label.LabelPos = 1 - label.LabelPos;
            }
        }
    } else {
        LabelWidth = WidestLabel();
        MaxLabels = MaxLabelCount(LabelWidth);
        const int n = LabelCount();
        int every = 1;
        // Shows every every-th label; integer division decides. For example, 20 labels with
        // MaxLabels 6: 20 / 3 = 6 is not above 6, so labels 0, 3, 6 … 18 are major.
        while (every < n - 1 && n / every > MaxLabels) {
            ++every;
        }
        for (int i = 0; i < n; ++i) {
            Labels[i].Major = i % every == 0;
        }
    }
    UpdateLabelAlignment();
    Measure();
}

void TAxis::UpdateLabelAlignment() {
    if (LabelWidth < 0.01) {
        return;
    }
    // t is the angle of the label box's diagonal. Below it, labels centre on their mark; above it,
    // they align at the end facing the axis, on a side chosen by the angle's sign.
    const double t = std::atan(Font.Size / LabelWidth);
    const double tilt = Tilt();
    const bool positive = TextAngle > 0;
    switch (Side) {
    case AxisBottom:
        LabelAlignX = t > tilt ? 0.5 : (positive ? 0 : 1);
        LabelAlignY = t > tilt ? 1 : 0.5;
        break;
    case AxisLeft:
        LabelAlignX = t >= tilt ? 0.5 : 1;
        LabelAlignY = t >= tilt ? (positive ? 1 : 0) : 0.5;
        break;
    case AxisTop:
        LabelAlignX = t > tilt ? 0.5 : (positive ? 1 : 0);
        LabelAlignY = t > tilt ? 0 : 0.5;
        break;
    default:
        LabelAlignX = t >= tilt ? 0.5 : 0;
        LabelAlignY = t >= tilt ? (positive ? 0 : 1) : 0.5;
    }
}

void TAxis::Measure() {
    if (LabelWidth < 0.01 || !Target) {
        return;
    }
    ApplyFont();
    if (!Visible) {
        Thickness = StartOverhang = EndOverhang = 0;
        return;
    }
    const double w = LabelWidth;
    const double f = Font.Size;
    const double tilt = Tilt();
    const double k = MarkLength * LabelDistance;
    // The same split by the diagonal angle as in UpdateLabelAlignment; the thickness includes the
    // mark length scaled by LabelDistance.
    if (std::atan(f / w) > tilt) {
        Thickness = CheckedInteger(std::ceil(f * std::cos(tilt) + w * std::sin(tilt) / 2 + k));
        StartOverhang = CheckedInteger(std::ceil(w * std::cos(tilt) / 2));
        EndOverhang = CheckedInteger(std::ceil(f * std::sin(tilt) + w * std::cos(tilt) / 2));
        return;
    }
    Thickness = CheckedInteger(std::ceil(w * std::sin(tilt) + f * std::cos(tilt) / 2 + k));
    const int longSide = CheckedInteger(std::ceil(w * std::cos(tilt) + f * std::sin(tilt) / 2));
    const int shortSide = CheckedInteger(std::ceil(f * std::sin(tilt) / 2));
    // Which end gets the long overhang depends on the text direction and on whether the axis is at
    // the bottom.
    if ((TextAngle > 0) != (Side == AxisBottom)) {
        StartOverhang = longSide;
        EndOverhang = shortSide;
    } else {
        StartOverhang = shortSide;
        EndOverhang = longSide;
    }
}

void TAxis::Draw(double x0, double y0, double plotWidth, double plotHeight, double neighbourLow,
                 double neighbourHigh) {
    if (!Target) {
        return;
    }
    NeighbourLow = neighbourLow;
    NeighbourHigh = neighbourHigh;
    TRenderTarget& target = *Target;
    target.SaveState();
    const bool vertical = Side == AxisLeft || Side == AxisRight;
    // Each draw sets the length from the plot size, which re-runs UpdateTicks.
    SetLength(static_cast<int>(vertical ? plotHeight : plotWidth));
    const double originX = Side == AxisRight ? x0 + plotWidth : x0;
    const double originY = Side == AxisTop ? y0 - plotHeight : y0;
    target.Translate(originX, originY);
    // Vertical axes are rotated by −90°, so all the drawing below measures x along the axis.
    target.Rotate(AxisAngle() * 180 / (2 * HalfPi));

    const bool raster = OnRaster();
    const double sign = OutwardSign();
    const double markWidth = raster ? std::round(MarkWidth) : MarkWidth;
    const double usable = UsableLength();
    target.SetFillColor(Color);
    // FullLine spans the whole Length; otherwise the line covers only the usable part plus one
    // mark width.
    if (FullLine) {
        target.Rectangle(0, 0, 0, Length, -sign * LineWidth);
    } else if (raster) {
        const double width = Length - std::round(NeighbourLow) - std::round(NeighbourHigh) -
                             std::round(Length * LowMargin) - std::round(Length * HighMargin);
        target.Rectangle(0, std::floor(NeighbourLow + Length * LowMargin - markWidth / 2) + 1, 0, width,
                         -sign * LineWidth);
    } else {
        target.Rectangle(0, NeighbourLow + Length * LowMargin - markWidth / 2, 0, usable + markWidth,
                         -sign * LineWidth);
    }

    if (Visible) {
        const double firstTick = NeighbourLow + Length * LowMargin - markWidth / 2;
        // Moves the origin to the first tick, so label positions are measured within the usable
        // length.
        target.Translate(raster ? std::floor(firstTick) + 1 : firstTick, 0);
        ApplyFont();
        const bool categories = AxisType == 4 || AxisType == 5;
        const double textAngle = (TextAngle - AxisAngle()) * 180 / (2 * HalfPi);
        for (int i = 0; i < LabelCount(); ++i) {
            const TAxisLabel& label = Labels[i];
            target.SetFillColor(Color);
            double x = categories ? i * usable / LabelCount() : label.LabelPos * usable;
            if (raster) {
                x = std::floor(x + 0.5001);
            }
            if (label.Major) {
                target.Rectangle(0, x, 0, markWidth, sign * MarkLength);
                target.SetFillColor(Font.Color);
                double textX = x;
                double distance = sign * MarkLength * LabelDistance;
                if (raster && !categories) {
                    // Raster text on continuous axes is placed at the rounded exact position,
                    // independent of how the mark was snapped.
                    textX = RoundHalfUp(label.LabelPos * usable);
                    distance = std::round(distance);
                }
                target.DrawText(label.Text, textX + markWidth / 2, distance, LabelAlignX, LabelAlignY,
                                textAngle);
            } else {
                target.Rectangle(0, x, 0, markWidth, sign * MarkLength * MinorFactor);
            }
        }
        if (categories) {
            target.SetFillColor(Color);
            // Closes the last slot on axes of types 4 and 5 with a mark at its end.
            target.Rectangle(0, usable, 0, markWidth, sign * MarkLength);
        }
    }
    target.RestoreState();
}
