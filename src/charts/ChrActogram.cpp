/*
 * Draws an actogram: one row per day of the selected period, each spanning DaysPerLine days of one
 * channel's samples as cells coloured through the palette between two thresholds, with a palette
 * legend on the right. LoadSettings folds dataset, gap, time-zone and period changes into one
 * period selection. SetDataset, SelectRange and SetDateRange each then run Recompute, which
 * extracts Samples, narrows StartDate and EndDate to them and fills Stats. Draw narrows the
 * picture stage by stage, as far as StopAt allows, and records the data area for the mouse hooks,
 * whose vertical drags zoom to the selected days and feed ZoomHistory.
 */
#include "charts/ChrActogram.h"

#include "charts/CellBatch.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/RTAGG.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Every setting the actogram reads, as one JSON object the constructor merges. Thresholds default
// to the 0..255 range that the legend and the colour table span. Channel, RangeIndex and the data
// dates start at -1, so CanDraw refuses to draw until a channel is chosen, and LoadSettings
// selects the period by its dates.
std::string ActogramDefaults() {
    return TSettingsFragment()
        .String(Keys::Axes::Left::Label, "Date")
        .String(Keys::Axes::Bottom::Label, "Time")
        .Number(Keys::AxisBottom::TextAngle, 0)
        .Number(Keys::AxisLeft::TextAngle, 0)
        .Number(Keys::AxisTop::TextAngle, 0)
        .Number(Keys::AxisRight::TextAngle, 0)
        .Boolean(Keys::AxisBottom::Visible, true)
        .Boolean(Keys::AxisLeft::Visible, true)
        .Boolean(Keys::AxisTop::Visible, true)
        .Boolean(Keys::AxisRight::Visible, true)
        .String(Keys::AxisBottom::DataFormat, "HH:mm")
        .String(Keys::AxisTop::DataFormat, "HH:mm")
        .String(Keys::AxisLeft::DataFormat, "DD.MM.YY")
        .String(Keys::AxisRight::DataFormat, "DD.MM.YY")
        .Boolean(Keys::Axes::CustomDates, false)
        .Number(Keys::Axes::StartDate, 0)
        .Number(Keys::Axes::EndDate, 0)
        .Number(Keys::Data::LowerThreshold, 0)
        .Number(Keys::Data::UpperThreshold, 255)
        .Number(Keys::Data::DaysPerLine, 1)
        .Number(Keys::Data::UTCDelta, 0)
        .Null(Keys::Data::Latitude)
        .Null(Keys::Data::Longitude)
        .Number(Keys::Data::FillGaps, 0)
        .Number(Keys::Data::Dataset, 0)
        .Number(Keys::Data::Channel, -1)
        .Number(Keys::Data::RangeIndex, -1)
        .Number(Keys::Data::StartDate, -1)
        .Number(Keys::Data::EndDate, -1)
        .Boolean(Keys::Overlay::DayGridVisible, false)
        .Number(Keys::Overlay::DayGridColor, 0)
        .Number(Keys::Overlay::DayGridOpacity, 30)
        .String(Keys::Overlay::DayGridData, "M")
        .Boolean(Keys::Overlay::HourGridVisible, false)
        .Number(Keys::Overlay::HourGridColor, 0)
        .Number(Keys::Overlay::HourGridOpacity, 30)
        .String(Keys::Overlay::HourGridData, "R3")
        .Boolean(Keys::Overlay::SunLinesVisible, false)
        .Number(Keys::Overlay::SunLinesColor, 0)
        .Number(Keys::Overlay::SunLinesOpacity, 50)
        .String(Keys::Overlay::SunLinesData, "R;S")
        .Boolean(Keys::Legend::Visible, true)
        .String(Keys::Legend::Width, "60")
        .Object();
}

const std::string LegendFormat = "f";
// Opaque pixels written straight into Bitmap for the selection frame.
constexpr std::uint32_t FrameBlack = 0xFF000000;
constexpr std::uint32_t FrameWhite = 0xFFFFFFFF;

// Day numbers for settings fragments, written with '.' as the decimal separator, as JSON numbers
// need.
std::string DayNumberText(double value) {
    return FormatGeneralNumber(value, '.');
}

// Vector cells in documents where they are coarse enough to see; finer or more numerous ones become one
// image of about this resolution.
constexpr double ImagePixelsPerPoint = 300.0 / 72;
constexpr double FinestVectorCell = 0.25; // points
constexpr long long MostVectorCells = 200000;
constexpr double MostImagePixels = 25e6;

// The grid a document's cells are summed on as one image, or none where they stay rectangles.
std::unique_ptr<TCellBatch> DocumentImageGrid(const TRenderTarget& target, const TRect& area,
                                              double cellWidth, double rowHeight, long long cells) {
    // The output scales turn data-area units into the points that FinestVectorCell is measured in.
    const double scaleX = target.OutputScaleX();
    const double scaleY = target.OutputScaleY();
    // Few enough cells, each at least a quarter point wide and high, stay rectangles and get no
    // grid.
    if (cells <= MostVectorCells && std::min(cellWidth * scaleX, rowHeight * scaleY) >= FinestVectorCell) {
        return nullptr;
    }
    // Cells no finer than half an image pixel get a whole number of pixels each: the image then shows the
    // cells exactly, with no blends of neighbours, and compresses far better.
    const auto pixelsPerUnit = [](double scale, double cell) {
        // A 2-unit cell at scale 1 gets round(2 × 4.17) = 8 pixels, which is 4 per unit. A
        // 0.1-unit cell rounds to 0 and falls back to the plain rate of 4.17 per unit, where
        // neighbouring cells blend.
        const double pixelsPerCell = std::round(cell * scale * ImagePixelsPerPoint);
        return pixelsPerCell >= 1 ? pixelsPerCell / cell : scale * ImagePixelsPerPoint;
    };
    double pixelsX = pixelsPerUnit(scaleX, cellWidth);
    double pixelsY = pixelsPerUnit(scaleY, rowHeight);
    // Posters: the image keeps to a size that fits in memory.
    const double pixels = area.Width() * pixelsX * area.Height() * pixelsY;
    // Both directions shrink by the same factor, keeping the aspect, so the image holds
    // MostImagePixels. For example, 2000 × 1600 units at 4 pixels each would be 51.2 million
    // pixels; the factor sqrt(25 / 51.2) ≈ 0.70 brings this to about 2.8 pixels per unit.
    if (pixels > MostImagePixels) {
        const double shrink = std::sqrt(MostImagePixels / pixels);
        pixelsX *= shrink;
        pixelsY *= shrink;
    }
    return std::make_unique<TCellBatch>(area.Width(), area.Height(), pixelsX, pixelsY);
}

// The cell colour of every sample value from `lower` to `upper`: the palette entry at the centre of the
// value's share of the range. Samples hold 16-bit values, so the table covers no more than those.
std::vector<TCellColour> ValueColours(const TPalette& palette, long long lower, long long upper,
                                      TColor background) {
    // The span counts both thresholds, so 0..255 has 256 values.
    const long long span = upper - lower + 1;
    const long long entries = palette.Count();
    std::vector<TCellColour> colours;
    for (long long v = std::max<long long>(lower, INT16_MIN); v <= std::min<long long>(upper, INT16_MAX);
         ++v) {
        // The index is the floor of entries × (v − lower + ½) / span. With 256 entries over
        // 0..255, each value gets its own entry; with 8 entries, value 0 gets entry 0 and 255 gets
        // floor(8 × 511 / 512) = 7. Colours lose their alpha byte, and an empty palette paints
        // every value as the background. Entry 0 of the result stands for max(lower, INT16_MIN);
        // when upper is below lower, the table is empty.
        colours.emplace_back(
            entries > 0
                ? palette.GetColor(static_cast<int>(entries * (2 * (v - lower) + 1) / (2 * span))) & 0xFFFFFF
                : background);
    }
    return colours;
}

} // namespace

// The first palette of the shared palette list. When the list is empty, this first adds a
// 256-entry RGB palette from 0x000000 to 0xFFFFFF, so later calls return that same text.
std::string DefaultPaletteText() {
    TPaletteList& list = PaletteList();
    if (list.Count() > 0) {
        return list.Text(0);
    }
    const std::string text = TPalette(256, TPaletteFillMode::RGB, 0x000000, 0xFFFFFF).ToText();
    list.Add(text);
    return text;
}

// All four axes show, and the single plot rectangle is what Draw fills and the mouse hooks read.
// The palette starts as the shared default, kept both in Palette and in the settings as quoted
// text. The menu captions are the ones GetMenuAction answers.
TActogram::TActogram() {
    SetChartKind(ChartActogram);
    VisibleAxes = {true, true, true, true};
    PlotRects.resize(1);
    SettingsHandle.Merge(ActogramDefaults());
    const std::string palette = DefaultPaletteText();
    SettingsHandle.Set(Keys::Palette, QuoteJSON(palette));
    Palette.FromText(palette);
    MenuItems = {"Zoom out", "Reset zoom"};
}

TActogram::~TActogram() = default;

// The period operations call the base first, which selects the period, then Recompute, so after
// each of them Samples, Stats and the axis dates follow the new period.
void TActogram::SetDataset(TActivityData* dataset) {
    TActivityChart::SetDataset(dataset);
    Recompute();
}

void TActogram::SelectRange(int index) {
    TActivityChart::SelectRange(index);
    Recompute();
}

void TActogram::SetDateRange(double endDate, double startDate) {
    TActivityChart::SetDateRange(endDate, startDate);
    Recompute();
}

// Parses the palette for drawing and registers it in the shared list. In LoadSettings the Palette
// key stays in the fragment, so the base merge stores its text too.
void TActogram::SetPaletteText(const std::string& text) {
    Palette.FromText(text);
    PaletteList().Add(text);
}

// Keys that change the samples (FillGaps, UTCDelta, Dataset) are stored here and set changed. A
// period in the fragment re-selects through the overrides, which recompute; otherwise the stored
// period is selected again, so the new gaps, offset or dataset take effect. An empty fragment goes
// straight to the base merge.
void TActogram::LoadSettings(TSettingsHandle& fragment) {
    if (fragment.Count() > 0) {
        bool changed = false;
        if (fragment.Exists(Keys::Palette)) {
            SetPaletteText(fragment.Get(Keys::Palette).AsString());
        }
        // Stored in integer form and removed from the fragment, so the base merge cannot write the
        // fragment's own form over it.
        if (fragment.Exists(Keys::Data::FillGaps)) {
            SettingsHandle.Set(Keys::Data::FillGaps,
                               std::to_string(fragment.Get(Keys::Data::FillGaps).AsInteger()));
            fragment.Delete(Keys::Data::FillGaps);
            changed = true;
        }
        // Time zones differ from UTC by quarter hours; a whole hour is stored as before, without decimals.
        if (fragment.Exists(Keys::Data::UTCDelta)) {
            SettingsHandle.Set(
                Keys::Data::UTCDelta,
                FormatFixed(NearestQuarterHour(fragment.Get(Keys::Data::UTCDelta).AsDouble()), 2));
            fragment.Delete(Keys::Data::UTCDelta);
            changed = true;
        }
        if (fragment.Exists(Keys::Data::Dataset)) {
            // The base operation only: the period selected below extracts the samples. The whole recording
            // it stores reaches to the day after the last sample; selecting it clamps it to the data as any
            // period is clamped, so that the picture does not depend on whether the chart had the dataset.
            TActivityChart::SetDataset(DatasetOfIdentity(fragment.Get(Keys::Data::Dataset).AsInteger()));
            changed = true;
        }
        // The period operations store the period they selected (clamped to the dataset); the fragment's
        // own numbers must not overwrite it afterwards.
        const bool hasRange =
            fragment.Exists(Keys::Data::RangeIndex) && fragment.Get(Keys::Data::RangeIndex).AsInteger() != -1;
        if (hasRange) {
            SelectRange(fragment.Get(Keys::Data::RangeIndex).AsInteger());
            // The override already recomputed, so no second selection runs below.
            changed = false;
        } else if (fragment.Exists(Keys::Data::StartDate) || fragment.Exists(Keys::Data::EndDate)) {
            // A date missing from the fragment keeps the chart's current one. Adding
            // SettingsDayBase turns settings days into date-time values; SetDateRange takes the
            // end date first.
            const auto value = [&](const TNumberKey& key) {
                return (fragment.Exists(key) ? fragment.Get(key).AsDouble() : Number(key)) + SettingsDayBase;
            };
            SetDateRange(value(Keys::Data::EndDate), value(Keys::Data::StartDate));
            changed = false;
        }
        // Only a change of gaps, offset or dataset that brings no period of its own re-selects the
        // stored period: by index when one is set, else by its dates.
        if (changed) {
            if (Integer(Keys::Data::RangeIndex) == -1) {
                SetDateRange(Number(Keys::Data::EndDate) + SettingsDayBase,
                             Number(Keys::Data::StartDate) + SettingsDayBase);
            } else {
                SelectRange(Integer(Keys::Data::RangeIndex));
            }
        }
        // With a dataset linked, the period operations have just stored these keys, so they are
        // dropped and the merge cannot overwrite them. Without a dataset, the fragment's values
        // are merged as they stand.
        for (const TNumberKey& key :
             {Keys::Data::RangeIndex, Keys::Data::StartDate, Keys::Data::EndDate, Keys::Data::Dataset}) {
            if (Dataset && fragment.Exists(key)) {
                fragment.Delete(key);
            }
        }
        // Axes without custom dates show the period just selected. Axis dates in the fragment, saved before
        // the period was clamped to the data, must not overwrite it: whether they were trimmed as equal to
        // the chart's would otherwise decide the picture.
        const bool customDates = fragment.TypeOf(Keys::Axes::CustomDates) == SettingsBoolean
                                     ? fragment.Get(Keys::Axes::CustomDates).AsBoolean()
                                     : Boolean(Keys::Axes::CustomDates);
        if (!customDates &&
            (fragment.Exists(Keys::Axes::CustomDates) || fragment.Exists(Keys::Axes::StartDate) ||
             fragment.Exists(Keys::Axes::EndDate))) {
            fragment.Set(Keys::Axes::StartDate, ValueText(SettingsHandle, Keys::Data::StartDate));
            fragment.Set(Keys::Axes::EndDate, ValueText(SettingsHandle, Keys::Data::EndDate));
        }
    }
    // The base merge runs after the trimming above. Channel is read only afterwards, so a channel
    // in the fragment has already landed; -1 means no channel is chosen.
    TActivityChart::LoadSettings(fragment);
    Channel = Integer(Keys::Data::Channel, -1);
}

// Without custom dates, the axis dates first mirror the data period as settings days.
// ExtractSamples reads the StartDate and EndDate members, with gap filling clamped to 0..255 and
// the quarter-hour offset, which is also left on the dataset as LastUTCOffset.
void TActogram::Recompute() {
    if (!Boolean(Keys::Axes::CustomDates)) {
        SettingsHandle.Set(Keys::Axes::StartDate, ValueText(SettingsHandle, Keys::Data::StartDate));
        SettingsHandle.Set(Keys::Axes::EndDate, ValueText(SettingsHandle, Keys::Data::EndDate));
    }
    Samples.clear();
    if (Dataset) {
        const double offset = NearestQuarterHour(Number(Keys::Data::UTCDelta));
        Dataset->ExtractSamples(Samples, std::clamp(Integer(Keys::Data::FillGaps), 0, 255), StartDate,
                                EndDate, offset);
        Dataset->LastUTCOffset = offset;
        if (!Samples.empty()) {
            // The members are then narrowed to the samples. Taking one second off the first time
            // puts a sample stamped exactly at midnight into the day before. This matches
            // DrawData, where a sample colours the cell it ends. The last sample's time, less its
            // interval, plus one second, lies inside the day its cell starts in: with interval 60
            // and a last sample 60 s after a midnight, EndDate is that midnight's day.
            StartDate = DateOf2000 + (Samples.front().Time - 1) / SecondsPerDay;
            EndDate = DateOf2000 + (Samples.back().Time - Dataset->Interval + 1) / SecondsPerDay;
        }
    }
    // Min starts at 255 and Max at 0, so a period without samples leaves Min above Max. A value
    // outside every bin (BinOf below 0) still counts toward Min and Max.
    Stats = Dataset ? Dataset->EmptyStats() : TActivityStats();
    for (int c = 0; c < ChannelCount; ++c) {
        Stats.Min[c] = 255;
        Stats.Max[c] = 0;
    }
    for (const TActivitySample& sample : Samples) {
        for (int c = 0; c < ChannelCount; ++c) {
            const std::int16_t value = sample.Value(c);
            if (const int bin = Stats.BinOf(c, value); bin >= 0) {
                ++Stats.Histogram[c][bin];
            }
            Stats.Min[c] = std::min(Stats.Min[c], value);
            Stats.Max[c] = std::max(Stats.Max[c], value);
        }
    }
}

// Needs a linked dataset, a Dataset setting other than -1 and a chosen channel. The default
// Channel of -1 keeps a fresh actogram from drawing.
bool TActogram::CanDraw() const {
    return Dataset && Integer(Keys::Data::Dataset) != -1 && Integer(Keys::Data::Channel, -1) != -1;
}

// Keeps the current title when no dataset is linked or its identity is 0 or below. The dates shown
// are the axis dates, so custom dates appear in the title.
void TActogram::UpdateTitle() {
    if (Integer(Keys::Data::Dataset) <= 0 || !Dataset) {
        return;
    }
    Title = Dataset->Title() + ", " +
            FormatPattern("DD.MM.YYYY", 0, Number(Keys::Axes::StartDate) + SettingsDayBase) + " \u2013 " +
            FormatPattern("DD.MM.YYYY", 0, Number(Keys::Axes::EndDate) + SettingsDayBase);
}

// A channel outside 0..ChannelCount-1, a missing dataset or a dataset mode out of range gives the
// placeholder text.
void TActogram::UpdateDescription() {
    const int channel = Integer(Keys::Data::Channel, -1);
    if (channel < 0 || channel >= ChannelCount || !Dataset || Dataset->Mode < 0 ||
        Dataset->Mode >= ActivityModeCount) {
        Description = "(no description)";
        return;
    }
    Description = Dataset->ChannelLongName(channel);
}

void TActogram::Draw(TRenderTarget& target) {
    // With custom dates on, an axis date of 0, the default, takes the data period's date before
    // anything reads it.
    if (Boolean(Keys::Axes::CustomDates)) {
        if (Number(Keys::Axes::StartDate) == 0) {
            SettingsHandle.Set(Keys::Axes::StartDate, ValueText(SettingsHandle, Keys::Data::StartDate));
        }
        if (Number(Keys::Axes::EndDate) == 0) {
            SettingsHandle.Set(Keys::Axes::EndDate, ValueText(SettingsHandle, Keys::Data::EndDate));
        }
    }
    // StopAt names the last stage to draw: "Legend" stops after the legend, "Labels" after the
    // axis titles and "Axes" after the axes. Any other value, such as "None", draws the data too.
    // Each stage narrows area for the next.
    const std::string stopAt = Text(Keys::StopAt);
    target.Clear(1, 1, 1, 1);
    TRect area{0, 0, PictureWidth(), PictureHeight()};
    // Passing area as both bounds and rest works because DrawLegend copies the bounds before it
    // changes rest.
    DrawLegend(target, area, area);
    if (stopAt != "Legend") {
        DrawAxisTitles(target, area, area);
        if (stopAt != "Labels") {
            TRect dataArea;
            DrawAxes(target, area, dataArea);
            // The mouse hooks and RowAt hit-test against this rectangle, which is set whenever the
            // axes are drawn, even when StopAt is "Axes".
            PlotRects[0] = dataArea;
            if (stopAt != "Axes") {
                DrawData(target, dataArea);
            }
        }
    }
    if (Image) {
        Image->Repaint();
    }
}

// rest is the area less the legend's strip. A hidden legend, or a width that comes out at 0 or
// below, leaves rest whole.
void TActogram::DrawLegend(TRenderTarget& target, const TRect& area, TRect& rest) {
    rest = area;
    if (!Boolean(Keys::Legend::Visible)) {
        return;
    }
    const int pictureWidth = PictureWidth();
    const int pictureHeight = PictureHeight();
    std::string widthText = Text(Keys::Legend::Width);
    int width = 0;
    // "N%" takes N per cent of the picture width, rounded; any other text is truncated to whole
    // pixels. The default "60" gives 60, and "10%" of an 800-pixel picture gives 80.
    if (!widthText.empty() && widthText.back() == '%') {
        widthText.pop_back();
        width = CheckedInteger(std::lround(StrToFloatTolerant(widthText) * pictureWidth / 100));
    } else {
        width = CheckedInteger(std::trunc(StrToFloatTolerant(widthText)));
    }
    // A legend wider than the picture would start left of it, which no target can draw.
    width = std::min(width, pictureWidth);
    if (width <= 0) {
        return;
    }
    // The strip is measured from the picture's right edge, whatever area's own right edge is.
    rest.Right = pictureWidth - width;
    target.BeginViewport(pictureWidth - width, 0, width, pictureHeight);
    // The bar runs from 20% of the strip width to its right edge, and from 20% to 80% of the
    // picture height. Width 60 and height 500 give left 12, top 100 and bottom 400: a bar 300
    // high.
    const TRect bar{CheckedInteger(std::lround(0.2 * width)),
                    CheckedInteger(std::lround(0.2 * pictureHeight)), width,
                    CheckedInteger(std::lround(0.8 * pictureHeight))};
    const int height = bar.Height();

    // An axis built only for the legend labels the bar from the lower to the upper threshold, the
    // range ValueColours spreads the palette over.
    TAxis scale(AxisRight);
    scale.SetTarget(&target);
    scale.Visible = true;
    scale.Start = Number(Keys::Data::LowerThreshold);
    scale.End = Number(Keys::Data::UpperThreshold, 255);
    scale.Font = TAxisFont();
    scale.DataFormat = LegendFormat;
    scale.SetType(AxisReal);
    scale.MarkLength = 5;
    scale.DistanceV = 3;
    scale.EndLabel = true;
    scale.SetLength(height);
    // The scale's thickness comes off the bar's width, leaving at least 3 pixels for the colours.
    const int barWidth = std::max(bar.Width() - scale.Thickness, 3);

    // Drawn under the entries, which are inset by one pixel, this rectangle shows as a one-pixel
    // frame.
    target.SetFillColorRGBA(0, 0, 0, 1);
    target.Rectangle(DrawFill, bar.Left, bar.Top, barWidth, height);
    const int entries = Palette.Count();
    for (int j = 0; j < entries; ++j) {
        // Entry j covers rows round(j × (height − 2) / entries) to round((j + 1) × (height − 2) /
        // entries), counted up from the bar's inner bottom, so entry 0 is lowest. For example, 256
        // entries on a 300-pixel bar share 298 rows, about 1.16 each.
        const double low = std::round(static_cast<double>(j) * (height - 2) / entries);
        const double high = std::round(static_cast<double>(j + 1) * (height - 2) / entries);
        target.SetFillColor(Palette.GetColor(j));
        target.Rectangle(DrawFill, bar.Left + 1, bar.Bottom - 1 - low, barWidth - 2, low - high);
    }
    // The scale runs up the bar's right edge, as long as the bar is high.
    scale.Draw(bar.Left + barWidth, bar.Bottom, 0, height, 1, 1);
    target.EndViewport();
}

// Top and bottom axes measure position within a line, from 0 to DaysPerLine days. A step key that
// is missing or null passes an empty step, and each axis's Start key sets its origin.
void TActogram::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    const auto stepOf = [this](const TTextKey& key) {
        return SettingsHandle.Exists(key) && !SettingsHandle.IsNull(key) ? Text(key) : std::string();
    };
    for (const int side : {AxisTop, AxisBottom}) {
        TAxis& axis = Axes[side];
        axis.Continuous = true;
        axis.SetType(AxisTimeOrDate);
        axis.Reversed = false;
        axis.Start = 0;
        axis.End = Number(Keys::Data::DaysPerLine, 1);
        axis.SetStep(stepOf(AxisSettingsKeys[side].Step));
        axis.SetOrigin(Number(AxisSettingsKeys[side].Start, 0));
    }
    // Left and right are date axes, reversed so the first day is at the top. One day is added to
    // EndDate because the last day's row has its own height, matching the days + 1 rows of
    // DrawData.
    for (const int side : {AxisLeft, AxisRight}) {
        TAxis& axis = Axes[side];
        axis.Continuous = true;
        axis.SetType(AxisDate);
        axis.Start = Number(Keys::Axes::StartDate) + SettingsDayBase;
        axis.End = Number(Keys::Axes::EndDate) + SettingsDayBase + 1;
        axis.Reversed = true;
        axis.SetStep(stepOf(AxisSettingsKeys[side].Step));
        axis.SetOrigin(Number(AxisSettingsKeys[side].Start, 0) + SettingsDayBase);
    }
    TActivityChart::DrawAxes(target, area, dataArea);
}

// Each row starts one day below the one above but spans DaysPerLine days, so with 2 days per line
// each day appears twice: on the right of one row and the left of the next. The cells are the
// dataset's sampling intervals, coloured through ValueColours.
void TActogram::DrawData(TRenderTarget& target, const TRect& dataArea) {
    const double daysPerLine = Number(Keys::Data::DaysPerLine, 1);
    const int days = static_cast<int>(Number(Keys::Axes::EndDate) - Number(Keys::Axes::StartDate));
    // An empty data area, fewer than 0.01 days per line, or an end date before the start date
    // draws nothing.
    if (dataArea.Left >= dataArea.Right || dataArea.Top >= dataArea.Bottom || daysPerLine < 0.01 ||
        days < 0) {
        return;
    }
    TBusyCursor busy;
    target.BeginViewport(dataArea.Left, dataArea.Top, dataArea.Width(), dataArea.Height());
    // Only the raster target has blend modes; its mode is saved here and restored before the
    // overlays.
    TRTAGG* raster = dynamic_cast<TRTAGG*>(&target);
    const TBlendMode blend = raster ? raster->BlendMode() : TBlendMode::Normal;
    if (raster) {
        // Abutting anti-aliased cells add up to full coverage instead of leaving seams.
        raster->SetBlendMode(TBlendMode::Additive);
    }
    // The palette is read again from the settings text, so a palette merged there is what the
    // cells show.
    Palette.FromText(Text(Keys::Palette));
    const TColor background = static_cast<TColor>(Integer(Keys::Axes::BackgroundColor, 0xFFFFFF)) & 0xFFFFFF;

    const double startDay = Number(Keys::Axes::StartDate);
    // For example, 400 pixels for 10 rows give 40-pixel rows, and one day per line across 864
    // pixels gives 0.01 pixels per second, so a 300-second interval is 3 pixels wide.
    RowHeight = static_cast<double>(dataArea.Height()) / (days + 1);
    const double span = daysPerLine * SecondsPerDay;
    const double pixelsPerSecond = dataArea.Width() / span;
    // Offsets are whole seconds: below the span is below its ceiling.
    const long long spanEnd = CheckedInteger<long long>(std::ceil(span));
    // Row starts are whole seconds on the same scale as sample times, counted from the axis start
    // day.
    long long rowStart = static_cast<long long>(startDay * SecondsPerDay);
    const int channel = Integer(Keys::Data::Channel, -1);
    // Channel 0 reads Channel1, channel 1 reads Channel2, and any other channel reads Temperature.
    const std::int16_t TActivitySample::*value = channel == 0   ? &TActivitySample::Channel1
                                                 : channel == 1 ? &TActivitySample::Channel2
                                                                : &TActivitySample::Temperature;
    // With no dataset, or no positive interval, interval is 0 and the row loop draws no cells.
    const long long interval = Dataset && Dataset->Interval > 0 ? Dataset->Interval : 0;
    const long long lower = Integer(Keys::Data::LowerThreshold);
    const TCellColour backgroundColour(background);
    const std::vector<TCellColour> colours =
        ValueColours(Palette, lower, Integer(Keys::Data::UpperThreshold, 255), background);
    // Sample values subtract this to index the colour table, whose first entry stands for this
    // value.
    const long long lowestValue = std::max<long long>(lower, INT16_MIN);
    const std::size_t count = Samples.size();

    const double cellWidth = interval * pixelsPerSecond;
    // Raster targets sum the cells on their output grid; documents too, as an image, when the cells are
    // too fine or too many for rectangles.
    std::unique_ptr<TCellBatch> batch;
    try {
        // BatchRasterCells switches the grid on for raster targets. Documents get a grid only
        // where DocumentImageGrid finds the cells too fine or too many, counted as rows times
        // cells per row.
        if (interval > 0 && raster && BatchRasterCells) {
            batch = std::make_unique<TCellBatch>(dataArea.Width(), dataArea.Height(), target.OutputScaleX(),
                                                 target.OutputScaleY());
        } else if (interval > 0 && !raster) {
            batch = DocumentImageGrid(target, dataArea, cellWidth, RowHeight,
                                      (days + 1LL) * CheckedInteger<long long>(std::ceil(span / interval)));
        }
    } catch (const std::bad_alloc&) {
        // Without room for the grid the runs of cells are filled one by one: slower, the same picture.
        batch.reset();
    }
    // top is shared with fill and set for each row before its cells are filled.
    double top = 0;
    const auto fill = [&](double x, double w, const TCellColour& colour) {
        target.SetFillColor(colour.Colour);
        target.Rectangle(DrawFill, x, top, w, RowHeight);
    };

    const TCellColour black;
    // current is the colour of the run being gathered. The first cell of a row sits at x ≤ 0, so
    // nothing is filled in the colour current held before it.
    const TCellColour* current = &black;
    std::size_t nextRow = 0;
    // rowEnd is one day on, not one line on: it marks where the next row's samples begin.
    for (int row = 0; interval > 0 && row <= days; ++row, rowStart += 86400) {
        top = row * RowHeight;
        const long long rowEnd = rowStart + 86400;
        // Cells align to whole multiples of the interval in absolute time, so the first cell may
        // begin left of the row and be clipped by the viewport. With interval 7 and row start
        // 86400, 86400 mod 7 = 6, so the first cell starts 6 seconds early.
        long long offset = -(rowStart % interval);
        double runStart = 0;
        // The row starts at the index remembered while drawing the previous row, moved past samples at
        // or before the row's start.
        std::size_t i = nextRow;
        // Samples stamped at or before the row start belong to earlier cells and are passed over;
        // the index reached is also remembered for the next row.
        if (i < count && Samples[i].Time < rowStart) {
            while (i < count && Samples[i].Time <= rowStart) {
                ++i;
            }
            nextRow = i;
        }
        // Each pass is one cell, from offset to offset + interval. A row's cells end at the first
        // offset not below spanEnd.
        while (offset < spanEnd) {
            const TCellColour* colour = &backgroundColour;
            // The next unread sample colours the cell when its time falls at or before the cell's
            // end; otherwise the cell shows the background. A value outside the thresholds gives
            // an index past the table, a negative difference wrapping to a large one, and also
            // shows the background.
            if (i < count && Samples[i].Time - rowStart <= offset + interval) {
                const std::size_t entry = static_cast<std::size_t>(Samples[i].*value - lowestValue);
                colour = entry < colours.size() ? &colours[entry] : &backgroundColour;
                // The sample after the last one of the row's first day is the next row's first.
                // Remembering it lets the next row start there, even when this row reads on
                // through more days.
                if (Samples[i].Time <= rowEnd && i + 1 < count && Samples[i + 1].Time > rowEnd) {
                    nextRow = i + 1;
                }
                ++i;
                // After the sample just read, a run of samples sharing the next time is passed
                // down to its last one, so only that one of the run is read.
                while (i + 1 < count && Samples[i].Time == Samples[i + 1].Time) {
                    ++i;
                }
            }
            // Summed on a grid, cells need not be merged into runs.
            if (batch) {
                batch->AddCell(offset * pixelsPerSecond, cellWidth, *colour);
            } else if (colour->Colour != current->Colour) {
                const double x = offset * pixelsPerSecond;
                if (x > runStart) {
                    fill(runStart, x - runStart, *current);
                }
                runStart = x;
                current = colour;
            }
            offset += interval;
        }
        if (batch) {
            batch->EndRow(top, RowHeight);
        } else {
            // The last run reaches the end of the last cell, which may lie past the data area and
            // is clipped.
            fill(runStart, offset * pixelsPerSecond - runStart, *current);
        }
    }
    if (batch) {
        // The grid is painted once, after every row has been added.
        batch->Paint(target);
    }
    // The overlays draw in the saved blend mode, over the cells.
    if (raster) {
        raster->SetBlendMode(blend);
    }
    if (Boolean(Keys::Overlay::DayGridVisible)) {
        DrawDayGrid(target, dataArea);
    }
    if (Boolean(Keys::Overlay::HourGridVisible)) {
        DrawHourGrid(target, dataArea);
    }
    if (Boolean(Keys::Overlay::SunLinesVisible)) {
        DrawSunLines(target, dataArea);
    }
    target.EndViewport();
}

// The row under y, with y first clamped into the plot, so a drag above or below it selects the
// first or last row. Before any drawing RowHeight is 0, and the row is 0. For example, plot top
// 20, row height 12.5 and y 60 give floor(40 / 12.5) = 3.
int TActogram::RowAt(int y) const {
    const TRect& plot = PlotRects[0];
    const int clamped = std::clamp(y, plot.Top, std::max(plot.Top, plot.Bottom - 1));
    return RowHeight > 0 ? CheckedInteger(std::floor((clamped - plot.Top) / RowHeight)) : 0;
}

void TActogram::MouseMove(const TShiftState& shift, int x, int y) {
    const TRect& plot = PlotRects[0];
    std::string hint;
    if (PointInRect(x, y, plot)) {
        // The date comes from the left axis, or the right one when the left is hidden; the time
        // comes from the top axis, or else the bottom. Each reads the pointer as a fraction of the
        // plot's height or width. Outside the plot the hint is empty.
        const TAxis& dateAxis = Axes[VisibleAxes[AxisLeft] ? AxisLeft : AxisRight];
        const TAxis& timeAxis = Axes[VisibleAxes[AxisTop] ? AxisTop : AxisBottom];
        hint = dateAxis.FormatLabel(static_cast<double>(y - plot.Top) / plot.Height()) + "\n" +
               timeAxis.FormatLabel(static_cast<double>(x - plot.Left) / plot.Width());
    }
    if (Image) {
        Image->SetHint(hint + "|", true);
    }
    // A double click ends a selection without zooming.
    if (shift.DoubleClick) {
        Selecting = false;
    }
    // The frame is erased before SelectCurrentRow changes, because EraseSelectionFrame finds the
    // frame's pixels from the current rows.
    if (Selecting && RowAt(y) != SelectCurrentRow) {
        EraseSelectionFrame();
        SelectCurrentRow = RowAt(y);
        DrawSelectionFrame();
    }
}

// A selection starts only with a single left click inside the plot on a bitmap that has been
// drawn.
void TActogram::MouseDown(TMouseButton button, const TShiftState& shift, int x, int y) {
    const TRect& plot = PlotRects[0];
    if (button != TMouseButton::Left || shift.DoubleClick || !PointInRect(x, y, plot) || Bitmap.IsEmpty()) {
        return;
    }
    Selecting = true;
    SelectStartY = y;
    SelectFirstRow = SelectCurrentRow = RowAt(y);
    // The plot's pixels, clipped to the bitmap, are copied row by row into PlotBackup.
    // EraseSelectionFrame restores frame pixels from this copy, at the same offset from the
    // clipped plot corner.
    const TRect visible{std::max(plot.Left, 0), std::max(plot.Top, 0),
                        std::min(plot.Right, Bitmap.GetWidth()), std::min(plot.Bottom, Bitmap.GetHeight())};
    PlotBackup.SetSize(visible.Width(), visible.Height());
    for (int row = 0; row < PlotBackup.GetHeight(); ++row) {
        std::copy_n(
            Bitmap.Data() + static_cast<std::size_t>(visible.Top + row) * Bitmap.GetWidth() + visible.Left,
            PlotBackup.GetWidth(), PlotBackup.Data() + static_cast<std::size_t>(row) * PlotBackup.GetWidth());
    }
    DrawSelectionFrame();
}

// Releasing the left button clears the frame and ends the selection; a drag of more than 15 pixels
// up or down also zooms.
void TActogram::MouseUp(TMouseButton button, const TShiftState&, int, int y) {
    if (button != TMouseButton::Left) {
        return;
    }
    if (Selecting) {
        EraseSelectionFrame();
        if (Image) {
            Image->Repaint();
        }
    }
    if (Selecting && std::abs(y - SelectStartY) > 15) {
        // The period before the zoom, as data dates, goes onto ZoomHistory for ZoomOut and
        // ResetZoom.
        ZoomHistory.push_back(
            TSettingsFragment()
                .Json(Keys::Data::StartDate, ValueText(SettingsHandle, Keys::Data::StartDate))
                .Json(Keys::Data::EndDate, ValueText(SettingsHandle, Keys::Data::EndDate))
                .Object());
        // Rows count days from the data period's first day, which the axes show unless custom
        // dates are on. A data start of 7300 with rows 9 and 3 gives days 7303 to 7309, because
        // the rows are ordered first.
        const double first = Number(Keys::Data::StartDate);
        const int low = std::min(SelectFirstRow, SelectCurrentRow);
        const int high = std::max(SelectFirstRow, SelectCurrentRow);
        Selecting = false;
        ApplySettings(TSettingsFragment()
                          .Json(Keys::Data::StartDate, DayNumberText(first + low))
                          .Json(Keys::Data::EndDate, DayNumberText(first + high))
                          .Object());
    }
    Selecting = false;
}

// The frame's pixel rows in bitmap coordinates, bottom exclusive: from one pixel above the first
// selected row, kept no higher than the plot's top, down to the end of the last row, clamped to
// the plot's height. For example, row height 10, rows 2 to 4 and plot top 30 give 49 to 80.
std::pair<int, int> TActogram::SelectionRows() const {
    const TRect& plot = PlotRects[0];
    const int low = std::min(SelectFirstRow, SelectCurrentRow);
    const int high = std::max(SelectFirstRow, SelectCurrentRow);
    const int top = std::max(CheckedInteger(std::lround(low * RowHeight)) - 1, 0) + plot.Top;
    const int bottom =
        std::min(CheckedInteger(std::lround((high + 1) * RowHeight)), plot.Height()) + plot.Top;
    return {top, bottom};
}

// Writes into Bitmap directly, outside the render target, skipping pixels off the bitmap. The
// parity of a pixel's distance from the plot's left edge, or from the frame's top, picks white or
// black.
void TActogram::DrawSelectionFrame() {
    const TRect& plot = PlotRects[0];
    const auto [top, bottom] = SelectionRows();
    const int width = Bitmap.GetWidth();
    const int height = Bitmap.GetHeight();
    // A black solid outline, then a white dotted one over it.
    const auto set = [&](int x, int y, int index) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            Bitmap.Data()[static_cast<std::size_t>(y) * width + x] = index % 2 == 0 ? FrameWhite : FrameBlack;
        }
    };
    const int right = plot.Right - 1;
    const int lowest = bottom - 1;
    for (int x = plot.Left; x <= right; ++x) {
        set(x, top, x - plot.Left);
        set(x, lowest, x - plot.Left);
    }
    for (int y = top; y <= lowest; ++y) {
        set(plot.Left, y, y - top);
        set(right, y, y - top);
    }
    if (Image) {
        Image->Repaint();
    }
}

// Puts back, from PlotBackup, the pixels that DrawSelectionFrame wrote. It needs the same rows as
// when the frame was drawn; pixels outside the backup stay as they are.
void TActogram::EraseSelectionFrame() {
    const TRect& plot = PlotRects[0];
    const auto [top, bottom] = SelectionRows();
    const int width = Bitmap.GetWidth();
    const auto restore = [&](int x, int y) {
        const int bx = x - std::max(plot.Left, 0);
        const int by = y - std::max(plot.Top, 0);
        if (bx >= 0 && bx < PlotBackup.GetWidth() && by >= 0 && by < PlotBackup.GetHeight()) {
            Bitmap.Data()[static_cast<std::size_t>(y) * width + x] = PlotBackup.Pixel(bx, by);
        }
    };
    for (int x = plot.Left; x < plot.Right; ++x) {
        restore(x, top);
        restore(x, bottom - 1);
    }
    for (int y = top; y < bottom; ++y) {
        restore(plot.Left, y);
        restore(plot.Right - 1, y);
    }
}

// With two or more entries, the latest is removed and applied, returning to the period before the
// last zoom. The first entry stays for ResetZoom, so from one entry or none the period widens
// instead.
void TActogram::ZoomOut() {
    if (ZoomHistory.size() >= 2) {
        const std::string last = ZoomHistory.back();
        ZoomHistory.pop_back();
        ApplySettings(last);
        return;
    }
    if (!Dataset) {
        return;
    }
    const double start = Number(Keys::Data::StartDate);
    const double end = Number(Keys::Data::EndDate);
    // The period widens by its own length on each side, kept within the dataset's first and last
    // days: days 7303 to 7309 (7 days) become 7296 to 7316, unless the data begins or ends sooner.
    const double span = end - start + 1;
    const double firstDay = std::trunc(Dataset->FirstTime - SettingsDayBase);
    const double lastDay = std::trunc(Dataset->LastTime - SettingsDayBase);
    ApplySettings(TSettingsFragment()
                      .Json(Keys::Data::StartDate, DayNumberText(std::max(start - span, firstDay)))
                      .Json(Keys::Data::EndDate, DayNumberText(std::min(end + span, lastDay)))
                      .Object());
}

// Keeps only the first entry, the period before the first zoom, and applies it; with no zoom made,
// nothing happens.
void TActogram::ResetZoom() {
    if (ZoomHistory.empty()) {
        return;
    }
    ZoomHistory.resize(1);
    ApplySettings(ZoomHistory.front());
}

// The captions are the MenuItems the constructor sets. The actions capture this, so they must not
// run after the chart is destroyed.
std::function<void()> TActogram::GetMenuAction(const std::string& caption) {
    if (caption == "Zoom out") {
        return [this] { ZoomOut(); };
    }
    if (caption == "Reset zoom") {
        return [this] { ResetZoom(); };
    }
    return {};
}
