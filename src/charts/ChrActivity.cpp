/*
 * Holds the state and behaviour that every chart kind shares. A JSON settings tree starts from
 * common defaults, and fragments are applied to it: trimmed to what changes, range-checked,
 * loaded, and then used to resize and redraw the attached image. Charts link to a dataset and keep
 * a date range in both days and settings keys. Axes and axis titles are laid out before a derived
 * chart draws its data area. Settings text is saved with dataset IDs and restored by turning those
 * IDs back into numeric identities. A one-second timer finishes a drawing that was stopped
 * part-way.
 */
#include "charts/ChrActivity.h"

#include "data/ActivityData.h"
#include "data/Tools.h"
#include "render/RTAGG.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

// Indexed by chart kind; SetChartKind takes KindName from it and ChartKindOfName matches names
// against it.
const std::array<const char*, 6> ChartKindNames{"Generic", "Actogram",   "Statistical",
                                                "Cosinor", "Timebudget", "Periodogram"};
// One key set per axis in the order bottom, left, top, right; DrawAxes and DrawAxisTitles index
// this table and Axes by the same axis number, so the order must match AxisBottom, AxisLeft,
// AxisTop and AxisRight.
const std::array<TAxisKeys, 4> AxisSettingsKeys{{
    {Keys::AxisBottom::Visible, Keys::AxisBottom::TextAngle, Keys::AxisBottom::DataFormat,
     Keys::AxisBottom::DistanceH, Keys::AxisBottom::DistanceV, Keys::AxisBottom::Start,
     Keys::AxisBottom::Step, Keys::Axes::Bottom::Label},
    {Keys::AxisLeft::Visible, Keys::AxisLeft::TextAngle, Keys::AxisLeft::DataFormat,
     Keys::AxisLeft::DistanceH, Keys::AxisLeft::DistanceV, Keys::AxisLeft::Start, Keys::AxisLeft::Step,
     Keys::Axes::Left::Label},
    {Keys::AxisTop::Visible, Keys::AxisTop::TextAngle, Keys::AxisTop::DataFormat, Keys::AxisTop::DistanceH,
     Keys::AxisTop::DistanceV, Keys::AxisTop::Start, Keys::AxisTop::Step, Keys::Axes::Top::Label},
    {Keys::AxisRight::Visible, Keys::AxisRight::TextAngle, Keys::AxisRight::DataFormat,
     Keys::AxisRight::DistanceH, Keys::AxisRight::DistanceV, Keys::AxisRight::Start, Keys::AxisRight::Step,
     Keys::Axes::Right::Label},
}};

namespace {

// Defaults every chart starts from; derived charts can merge their own over these.
std::string BaseDefaults() {
    return TSettingsFragment()
        .String(Keys::AxisLabel::FontName, "Arial")
        .Number(Keys::AxisLabel::FontSize, 16)
        .String(Keys::AxisLabel::FontStyle, "Bold")
        .Number(Keys::AxisLabel::FontColor, 0)
        .Number(Keys::Axes::LineWidth, 1)
        .Number(Keys::Axes::LineColor, 0)
        .Number(Keys::Axes::MarkWidth, 1)
        .Number(Keys::Axes::FrameWidth, 1)
        .Number(Keys::Axes::FrameColor, 0)
        .String(Keys::Axes::FontName, "Arial")
        .Number(Keys::Axes::FontSize, 12)
        .Number(Keys::Axes::FontColor, 0)
        .String(Keys::Axes::FontStyle, "Regular")
        .Number(Keys::Axes::LowMarginX, 0)
        .Number(Keys::Axes::HighMarginX, 0)
        .Number(Keys::Axes::LowMarginY, 0)
        .Number(Keys::Axes::HighMarginY, 0)
        .Number(Keys::Axes::BackgroundColor, 16777215)
        .Number(Keys::AxisLeft::DistanceH, 1.4)
        .Number(Keys::AxisTop::DistanceH, 1.4)
        .Number(Keys::AxisRight::DistanceH, 1.4)
        .Number(Keys::AxisBottom::DistanceH, 1.4)
        .Number(Keys::AxisLeft::DistanceV, 1.5)
        .Number(Keys::AxisTop::DistanceV, 1.5)
        .Number(Keys::AxisRight::DistanceV, 1.5)
        .Number(Keys::AxisBottom::DistanceV, 1.5)
        .Number(Keys::Canvas::Width, 600)
        .Number(Keys::Canvas::Height, 500)
        .String(Keys::StopAt, "None")
        .Object();
}

// Nearest integer, converted through CheckedInteger.
int Round(double value) {
    return CheckedInteger(std::lround(value));
}

} // namespace

// Identity 0 when the chart belongs to no dataset collection.
int TActivityChart::DatasetIdentity(const TActivityData* dataset) const {
    return Datasets ? Datasets->IdentityOf(dataset) : 0;
}

TActivityData* TActivityChart::DatasetOfIdentity(int identity) const {
    return Datasets ? Datasets->DatasetOfIdentity(identity) : nullptr;
}

// The timer only fires after PrepareFragment starts it for a StopAt other than "None".
TActivityChart::TActivityChart() : CompletionTimer(CreateTimer()) {
    SettingsHandle.Merge(BaseDefaults());
    CompletionTimer->SetInterval(1000);
    CompletionTimer->OnTimeout = [this] { CompletionTimerFired(); };
}

TActivityChart::~TActivityChart() {
    UnlinkIfLinked(Dataset);
}

// The dataset is touched only while the collection still holds it and it still lists this chart,
// so a dataset removed earlier, or already unlinked, is left alone.
void TActivityChart::UnlinkIfLinked(TActivityData* dataset) {
    if (dataset && Datasets && Datasets->Holds(dataset) &&
        std::find(dataset->Charts.begin(), dataset->Charts.end(), this) != dataset->Charts.end()) {
        dataset->UnlinkChart(this);
    }
}

// Stopping first keeps the timer from firing again while the complete drawing is made.
void TActivityChart::CompletionTimerFired() {
    CompletionTimer->Stop();
    ApplySettings(TSettingsFragment().String(Keys::StopAt, "None").Object());
}

// The StopAt check comes before trimming so the timer is stopped or started even when StopAt
// equals the stored value and is then removed. A fragment without StopAt gets "None", so any other
// change ends a partial drawing.
void TActivityChart::PrepareFragment(TSettingsHandle& fragment) {
    if (fragment.Exists(Keys::StopAt)) {
        // Only a partial drawing needs completing; restarting for "None" too (the timer's own fragment)
        // would keep the timer firing once a second for ever.
        CompletionTimer->Stop();
        if (fragment.Get(Keys::StopAt).AsString() != "None") {
            CompletionTimer->Start();
        }
    } else {
        // The value is JSON text, so the string needs its quotes.
        fragment.Set(Keys::StopAt, R"("None")");
    }
    // Leaves only the keys whose values differ from the chart's current settings.
    fragment.RemoveEqual(SettingsHandle);
}

void TActivityChart::ApplySettings(const std::string& json) {
    // Merging into an empty tree turns dotted names into nested objects, so trimming compares like with like.
    TSettingsHandle fragment(json);
    PrepareFragment(fragment);
    // Nothing changed: no check, no reload and no redraw.
    if (fragment.Count() == 0) {
        return;
    }
    // The chart's own settings were checked when they came in, so checking what changes is enough.
    if (const std::optional<std::string> error = SettingsRangeError(fragment)) {
        throw TChartSettingsRefused(*error);
    }
    // The log is cleared so it shows only messages from this load and drawing.
    Log.Clear();
    LoadSettings(fragment);
    // Without an attached image, or while the chart cannot draw, the settings are stored but
    // nothing is resized or drawn.
    if (HasImage && CanDraw()) {
        const bool width = fragment.Exists(Keys::Canvas::Width);
        const bool height = fragment.Exists(Keys::Canvas::Height);
        if (width || height) {
            // A missing dimension keeps the bitmap's current one; image and bitmap are resized
            // together so they stay the same size.
            const int w = width ? fragment.Get(Keys::Canvas::Width).AsInteger() : Bitmap.GetWidth();
            const int h = height ? fragment.Get(Keys::Canvas::Height).AsInteger() : Bitmap.GetHeight();
            Image->SetSize(w, h);
            Bitmap.SetSize(w, h);
        }
        Redraw();
        // Some titles name what drawing found (the dates of a zoomed range, the first and last window).
        if (AutoTitle) {
            UpdateTitle();
        }
    }
}

void TActivityChart::Redraw() {
    // If the target cannot attach to the bitmap, nothing is drawn.
    if (ScreenTarget && ScreenTarget->Attach(Bitmap)) {
        Draw(*ScreenTarget);
    }
}

void TActivityChart::LoadSettings(TSettingsHandle& fragment) {
    SettingsHandle.Merge(fragment.ToText());
    if (AutoTitle) {
        UpdateTitle();
    }
}

void TActivityChart::MergeSettings(const std::string& json) {
    // Takes either object text or a bare member list: "\"a\":1" is merged as "{\"a\":1}", and an
    // empty string as "{}".
    SettingsHandle.Merge(!json.empty() && json[0] == '{' ? json : "{" + json + "}");
}

void TActivityChart::SelectRange(int index) {
    if (!Dataset) {
        return;
    }
    // A negative or too-large index selects the whole recording.
    if (index < 0 || index >= Dataset->SegmentCount()) {
        StartDate = Dataset->FirstTime;
        EndDate = Dataset->LastTime;
    } else {
        StartDate = Dataset->SegmentStart(index);
        EndDate = Dataset->SegmentEnd(index);
    }
    // The stored dates are whole days relative to SettingsDayBase, saved before the UTC shift so
    // the settings keep unshifted dates.
    MergeSettings(TSettingsFragment()
                      .Number(Keys::Data::RangeIndex, index)
                      .Number(Keys::Data::StartDate, std::floor(StartDate) - SettingsDayBase)
                      .Number(Keys::Data::EndDate, std::floor(EndDate) - SettingsDayBase)
                      .Members());
    // UTCDelta is in hours, rounded by NearestQuarterHour and turned into days: a delta of 2 moves
    // both dates by 2/24 ≈ 0.083 day.
    const double offset =
        IsNumberKey(Keys::Data::UTCDelta) ? NearestQuarterHour(Number(Keys::Data::UTCDelta)) / 24.0 : 0;
    StartDate += offset;
    EndDate += offset;
}

// End comes before start. Example: start 10.7, end 12.3 and a dataset from 9.5 to 20 give
// StartDate 10 and an exclusive EndDate 13, while the keys store 10 and 12 less SettingsDayBase.
// Without a dataset the bounds are infinite, and EndDate is never below StartDate.
void TActivityChart::SetDateRange(double endDate, double startDate) {
    const double first = Dataset ? Dataset->FirstTime : -HUGE_VAL;
    const double last = Dataset ? Dataset->LastTime : HUGE_VAL;
    StartDate = std::max(std::trunc(startDate), first);
    EndDate = std::max(StartDate, std::min(std::trunc(endDate) + 1, last));
    MergeSettings(
        TSettingsFragment()
            .Number(Keys::Data::RangeIndex, -1)
            .Number(Keys::Data::StartDate,
                    CheckedInteger<long long>(std::trunc(std::max(startDate, first)) - SettingsDayBase))
            .Number(Keys::Data::EndDate,
                    CheckedInteger<long long>(std::trunc(std::min(endDate, last)) - SettingsDayBase))
            .Members());
}

void TActivityChart::SetChannel(int channel) {
    Channel = channel;
    MergeSettings(TSettingsFragment().Number(Keys::Data::Channel, channel).Members());
}

void TActivityChart::SetChartKind(int index) {
    ChartKind = index;
    // A kind outside the name table gets an empty name, which ExportSettings then writes as the
    // key.
    KindName = index >= 0 && index < static_cast<int>(ChartKindNames.size()) ? ChartKindNames[index] : "";
}

void TActivityChart::SetDataset(TActivityData* dataset) {
    // The old dataset is unlinked first; a null dataset leaves the chart unlinked with its dates
    // unchanged.
    if (Dataset) {
        Dataset->UnlinkChart(this);
    }
    Dataset = dataset;
    if (!dataset) {
        return;
    }
    dataset->LinkChart(this);
    StartDate = dataset->FirstTime;
    EndDate = dataset->LastTime;
    // The whole recording is selected, floored at the start and ceiled at the end so the stored
    // days cover every sample.
    MergeSettings(TSettingsFragment()
                      .Number(Keys::Data::Dataset, DatasetIdentity(dataset))
                      .Number(Keys::Data::RangeIndex, -1)
                      .Number(Keys::Data::StartDate, std::floor(dataset->FirstTime) - SettingsDayBase)
                      .Number(Keys::Data::EndDate, std::ceil(dataset->LastTime) - SettingsDayBase)
                      .Members());
}

void TActivityChart::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    const int width = area.Width();
    const int height = area.Height();
    const std::string fontStyle = Text(Keys::Axes::FontStyle);
    // Every axis is set up before any margin is computed, because each side's margin depends on
    // the thickness and overhangs of the other axes.
    for (int i = 0; i < 4; ++i) {
        TAxis& axis = Axes[i];
        axis.SetTarget(&target);
        const TAxisKeys& keys = AxisSettingsKeys[i];
        axis.Visible = Boolean(keys.Visible);
        VisibleAxes[i] = axis.Visible;
        // A hidden axis is still drawn, with the frame's width and colour.
        axis.LineWidth = Number(axis.Visible ? Keys::Axes::LineWidth : Keys::Axes::FrameWidth, 1);
        axis.Color =
            static_cast<TColor>(Integer(axis.Visible ? Keys::Axes::LineColor : Keys::Axes::FrameColor));
        axis.Side = i;
        axis.DistanceH = Number(keys.DistanceH, axis.DistanceH);
        axis.DistanceV = Number(keys.DistanceV, axis.DistanceV);
        axis.Font.Name = Text(Keys::Axes::FontName);
        axis.Font.Size = Integer(Keys::Axes::FontSize, 12);
        axis.Font.Color = static_cast<TColor>(Integer(Keys::Axes::FontColor));
        axis.Font.Bold = fontStyle.find("Bold") != std::string::npos;
        axis.Font.Italic = fontStyle.find("Italic") != std::string::npos;
        axis.TextAngle = 0;
        const double angle = Number(keys.TextAngle) * Pi / 180;
        // Without a DataFormat key the axis keeps whatever format it had.
        if (SettingsHandle.Exists(keys.DataFormat)) {
            axis.DataFormat = Text(keys.DataFormat);
            axis.Decimals = 0;
        }
        const bool vertical = i == AxisLeft || i == AxisRight;
        axis.Length = vertical ? height : width;
        axis.LowMargin = Number(vertical ? Keys::Axes::LowMarginY : Keys::Axes::LowMarginX);
        axis.HighMargin = Number(vertical ? Keys::Axes::HighMarginY : Keys::Axes::HighMarginX);
        // The angle setter brings the angle into range and recomputes ticks and measurements.
        axis.SetTextAngle(angle);
    }

    const TAxis& bottomAxis = Axes[AxisBottom];
    const TAxis& leftAxis = Axes[AxisLeft];
    // Each side keeps at least 10 pixels even when no axis there needs room.
    int left = 10, bottom = 10, top = 10, right = 10;
    if (bottomAxis.Visible) {
        bottom = std::max(bottomAxis.Thickness, 10);
        left = std::max(bottomAxis.StartOverhang, 10);
        right = std::max(bottomAxis.EndOverhang, 10);
    }
    if (leftAxis.Visible) {
        left = std::max(left, leftAxis.Thickness);
        bottom = std::max(bottom, leftAxis.EndOverhang);
        top = std::max(top, leftAxis.StartOverhang);
    }
    if (Axes[AxisTop].Visible) {
        top = std::max(top, Axes[AxisTop].Thickness);
        left = std::max(left, Axes[AxisTop].StartOverhang);
        right = std::max(right, Axes[AxisTop].EndOverhang);
    }
    if (Axes[AxisRight].Visible) {
        right = std::max(right, Axes[AxisRight].Thickness);
        bottom = std::max(bottom, Axes[AxisRight].StartOverhang);
        top = std::max(top, Axes[AxisRight].EndOverhang);
    }

    target.SaveState();
    target.Translate(area.Left, area.Top);
    const double plotWidth = width - left - right;
    const double plotHeight = height - top - bottom;
    // Drawing happens in coordinates local to the area, restored afterwards so later drawing is
    // not shifted.
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i == AxisBottom || i == AxisTop;
        const double low = horizontal ? Axes[AxisRight].LineWidth : Axes[AxisTop].LineWidth;
        const double high = horizontal ? Axes[AxisLeft].LineWidth : Axes[AxisBottom].LineWidth;
        Axes[i].Draw(left, height - bottom, plotWidth, plotHeight, low, high);
    }
    target.RestoreState();

    int b = Round(bottomAxis.LineWidth) + bottom;
    if (bottomAxis.Visible) {
        // Margins are fractions of axis length: length 500 and LowMargin 0.05 add 25 pixels.
        left += Round(bottomAxis.Length * bottomAxis.LowMargin);
        right += Round(bottomAxis.Length * bottomAxis.HighMargin);
    }
    if (leftAxis.Visible) {
        top += Round(leftAxis.Length * leftAxis.HighMargin);
        b += Round(leftAxis.Length * leftAxis.LowMargin);
    }
    top += Round(Axes[AxisTop].LineWidth);
    right += Round(Axes[AxisRight].LineWidth);
    // Each edge is kept within the area's bounds.
    dataArea.Left = std::min(area.Left + left + Round(leftAxis.LineWidth), area.Right);
    dataArea.Top = std::min(area.Top + top, area.Bottom);
    dataArea.Right = std::max(area.Right - right, area.Left);
    dataArea.Bottom = std::max(area.Bottom - b, area.Top);
}

// Reserves 1.5 × the title font size on each side that has a title; with size 16 that is 24
// pixels. An axis that is not visible gets no title and no room.
void TActivityChart::DrawAxisTitles(TRenderTarget& target, const TRect& area, TRect& inner) {
    const int width = area.Width();
    const int height = area.Height();
    target.SaveState();
    target.Translate(area.Left, area.Top);
    target.SetFillColor(static_cast<TColor>(Integer(Keys::AxisLabel::FontColor)));
    const std::string style = Text(Keys::AxisLabel::FontStyle);
    const double fontSize = Number(Keys::AxisLabel::FontSize, 16);
    target.SetFont(Text(Keys::AxisLabel::FontName), style.find("Bold") != std::string::npos,
                   style.find("Italic") != std::string::npos, fontSize);
    const int space = Round(1.5 * fontSize);
    const auto titleOf = [this](int axis) {
        const TAxisKeys& keys = AxisSettingsKeys[axis];
        return Boolean(keys.Visible) ? Text(keys.Label) : std::string();
    };
    const std::string leftTitle = titleOf(AxisLeft), rightTitle = titleOf(AxisRight),
                      topTitle = titleOf(AxisTop), bottomTitle = titleOf(AxisBottom);
    const int tl = leftTitle.empty() ? 0 : space;
    const int tr = rightTitle.empty() ? 0 : space;
    const int tt = topTitle.empty() ? 0 : space;
    const int tb = bottomTitle.empty() ? 0 : space;
    // Integer division halves the free height before adding 0.5.
    const double middleY = tt + (height - tt - tb) / 2 + 0.5;
    target.DrawText(leftTitle, 0, middleY, 0.5, 1, -90);
    target.DrawText(rightTitle, width, middleY, 0.5, -1, -90);
    target.DrawText(topTitle, tl + (width - tl - tr) / 2 + 0.5, 0, 0.5, 1, 0);
    target.DrawText(bottomTitle, space + (width - space) / 2 + 0.5, height, 0.5, -1, 0);
    // The space left inside the titles is what DrawAxes is given as its area.
    inner.Left = std::min(area.Left + tl, area.Right);
    inner.Right = std::max(area.Right - tr, inner.Left);
    inner.Top = std::min(area.Top + tt, area.Bottom);
    inner.Bottom = std::max(area.Bottom - tb, inner.Top);
    target.RestoreState();
}

// The value as JSON text for its stored type; lists and objects are already text, and an unknown
// type gives null.
std::string TActivityChart::ValueText(const TSettingsHandle& handle, const std::string& key) const {
    const TVariant value = handle.Get(key);
    switch (handle.TypeOf(key)) {
    case SettingsString:
        return QuoteJSON(value.AsString());
    case SettingsNumber:
        return FormatGeneralNumber(value.AsDouble(), '.');
    case SettingsBoolean:
        return value.AsBoolean() ? "true" : "false";
    case SettingsList:
    case SettingsObject:
        return value.AsString();
    default:
        return "null";
    }
}

// Keys are separated by ';'; empty or unknown keys are skipped. The result is wrapped under the
// kind name, for example {"Cosinor":{…}}.
std::string TActivityChart::ExportSettings(const std::string& keys) const {
    TSettings exported;
    TSettingsHandle handle(exported);
    std::stringstream list(keys);
    std::string key;
    while (std::getline(list, key, ';')) {
        if (!key.empty() && SettingsHandle.Exists(key)) {
            handle.Set(key, ValueText(SettingsHandle, key));
        }
    }
    std::string text = "{";
    text += QuoteJSON(KindName);
    text += ':';
    text += exported.ToText();
    text += '}';
    return text;
}

std::string TActivityChart::SaveSettingsText() const {
    // A chart whose dataset could not be resolved gives back its saved text unchanged, so saving
    // it again loses nothing.
    if (!UnresolvedSettings.empty()) {
        return UnresolvedSettings;
    }
    TSettingsHandle copy(Settings.ToText());
    if (Dataset) {
        // The stored numeric identity is valid only for this session, so the saved text names the
        // dataset by its ID.
        copy.Set(Keys::Data::Dataset, QuoteJSON(Dataset->ID()));
    }
    return copy.ToText();
}

void TActivityChart::ResolveDatasetKey(TSettingsHandle& restored, const std::string& key,
                                       const std::string& json) {
    const std::string id = restored.Get(key).AsString();
    // The ID is looked up first as a dataset ID and then as a file name.
    int index = Datasets ? Datasets->IndexOfID(id) : -1;
    if (index < 0 && Datasets) {
        index = Datasets->IndexOfFile(id);
    }
    // A dataset kept from a workspace whose image was rejected has its ID but no samples.
    if (index < 0 || (*Datasets)[index].State != TDatasetState::Loaded) {
        UnresolvedSettings = json;
        throw TChartSettingsError("The dataset \"" + id +
                                  "\" of a chart is not loaded; the chart cannot be shown.");
    }
    // The ID is replaced by the session's numeric identity, which the settings use.
    restored.Set(key, std::to_string(DatasetIdentity(&(*Datasets)[index])));
}

std::string TActivityChart::ResolveSeriesDatasetKeys(const std::string& json) {
    TSettingsHandle restored(json);
    // The first series that fails throws and leaves UnresolvedSettings set; it is cleared only
    // once every series resolves.
    for (int i = 0; i < restored.CountOf(Keys::Data::Series); ++i) {
        ResolveDatasetKey(restored, ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset), json);
    }
    UnresolvedSettings.clear();
    return restored.ToText();
}

void TActivityChart::RestoreSettingsText(const std::string& json) {
    TSettingsHandle restored(json);
    ResolveDatasetKey(restored, Keys::Data::Dataset.Path(), json);
    // Cleared before applying, so a failure inside ApplySettings sets it anew through
    // ApplyRestoredSettings.
    UnresolvedSettings.clear();
    ApplyRestoredSettings(json, restored.ToText());
    // Redraws even when ApplySettings found nothing to change and so did not draw.
    Redraw();
}

void TActivityChart::ApplyRestoredSettings(const std::string& saved, const std::string& resolved) {
    try {
        ApplySettings(resolved);
    } catch (const TChartSettingsError&) {
        // The saved text, not the resolved one, is kept so that it still holds dataset IDs.
        UnresolvedSettings = saved;
        throw;
    }
}

// Default handlers do nothing, and GetMenuAction returns an empty function; chart kinds with
// interaction override them.
void TActivityChart::MouseMove(const TShiftState&, int, int) {}
void TActivityChart::MouseDown(TMouseButton, const TShiftState&, int, int) {}
void TActivityChart::MouseUp(TMouseButton, const TShiftState&, int, int) {}
std::function<void()> TActivityChart::GetMenuAction(const std::string&) {
    return {};
}

bool TActivityChart::PointInRect(int x, int y, const TRect& rect) {
    // Left and top edges are inside, right and bottom outside.
    return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

// A null image is refused with no change. Otherwise the image and bitmap are sized from the canvas
// settings (600 × 500 by default) and a drawing target is made, after which ApplySettings redraws.
bool TActivityChart::AttachImage(IChartImage* image) {
    if (!image) {
        return false;
    }
    Image = image;
    const int width = Integer(Keys::Canvas::Width, 600);
    const int height = Integer(Keys::Canvas::Height, 500);
    Bitmap.SetSize(width, height);
    image->SetSize(width, height);
    ScreenTarget = std::make_unique<TRTAGG>();
    HasImage = true;
    return true;
}

void TActivityChart::SetVisible(bool value) {
    Visible = value;
    if (Image) {
        Image->SetPanelVisible(value);
    }
}

void TActivityChart::SetTitle(const std::string& text) {
    // "(auto)" switches to a title made by UpdateTitle; any other text turns automatic titles off.
    if (text == "(auto)") {
        AutoTitle = true;
        UpdateTitle();
    } else {
        AutoTitle = false;
        Title = text;
    }
}

std::string TActivityChart::MenuItemCaption(int index) const {
    // An out-of-range index gives an empty caption.
    return index >= 0 && index < MenuItemCount() ? MenuItems[index] : std::string();
}

int TActivityChart::PictureWidth() const {
    // Before the bitmap has a size, the canvas settings give the size.
    return Bitmap.IsEmpty() ? Integer(Keys::Canvas::Width, 600) : Bitmap.GetWidth();
}

int TActivityChart::PictureHeight() const {
    return Bitmap.IsEmpty() ? Integer(Keys::Canvas::Height, 500) : Bitmap.GetHeight();
}

double TActivityChart::Number(const std::string& key, double defaultValue) const {
    // A missing or null key gives the default.
    return SettingsHandle.Exists(key) && !SettingsHandle.IsNull(key) ? SettingsHandle.Get(key).AsDouble()
                                                                     : defaultValue;
}

int TActivityChart::Integer(const std::string& key, int defaultValue) const {
    return SettingsHandle.Exists(key) && !SettingsHandle.IsNull(key) ? SettingsHandle.Get(key).AsInteger()
                                                                     : defaultValue;
}

bool TActivityChart::Boolean(const std::string& key) const {
    // A missing key reads as false.
    return SettingsHandle.Exists(key) && SettingsHandle.Get(key).AsBoolean();
}

std::string TActivityChart::Text(const std::string& key) const {
    // A missing key reads as an empty string.
    return SettingsHandle.Exists(key) ? SettingsHandle.Get(key).AsString() : std::string();
}

bool TActivityChart::IsNumberKey(const std::string& key) const {
    return SettingsHandle.TypeOf(key) == SettingsNumber;
}
