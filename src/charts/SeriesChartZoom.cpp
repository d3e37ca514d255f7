// The series chart under the pointer: the read-out of the axes' values and the rubber band that zooms
// into a run of date categories, with the history that "Zoom out" and "Reset zoom" step back through.

#include "charts/ChrSeriesChart.h"

#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole 32-bit pixel values written straight into Bitmap for the zoom frame.
constexpr std::uint32_t BandBlack = 0xFF000000;
constexpr std::uint32_t BandWhite = 0xFFFFFFFF;

// Floors rather than truncating, so −1 second gives day −1 and 172800 gives "2".
std::string DayText(std::int64_t seconds) {
    return std::to_string(
        CheckedInteger<long long>(std::floor(static_cast<double>(seconds) / SecondsPerDay)));
}

} // namespace

// Maps a pixel column to the category under it, held to the first and last category; with Left 40
// and width 50, x = 170 gives floor(2.6) = 2.
int TSeriesChart::CategoryAt(int x) const {
    if (Categories.empty() || CategoryWidth <= 0) {
        return 0;
    }
    const int category = CheckedInteger(std::floor((x - DataArea.Left) / CategoryWidth));
    return std::clamp(category, 0, CategoryCount() - 1);
}

void TSeriesChart::MouseMove(const TShiftState&, int x, int y) {
    if (PointInRect(x, y, DataArea) && Image) {
        std::string hint =
            "X: " + Axes[AxisBottom].FormatLabel(static_cast<double>(x - DataArea.Left) / DataArea.Width());
        const double fromBottom = static_cast<double>(DataArea.Bottom - y) / DataArea.Height();
        if (VisibleAxes[AxisLeft]) {
            hint += "\nY1: " + Axes[AxisLeft].FormatLabel(fromBottom);
        }
        if (VisibleAxes[AxisRight]) {
            hint += "\nY2: " + Axes[AxisRight].FormatLabel(fromBottom);
        }
        Image->SetHint(hint + "|", true);
    }
    // The old frame is erased from the backup before the new one is drawn, and only when the
    // pointer has crossed into another category.
    if (Zooming && CategoryAt(x) != ZoomCurrentCategory) {
        RestoreZoomBand();
        ZoomCurrentCategory = CategoryAt(x);
        DrawZoomBand();
    }
}

// Zooming starts only on a single left click inside the data area of a chart grouped by date with
// a drawn picture. The data area, clipped to the bitmap, is copied to ZoomBackup so
// RestoreZoomBand can erase the frame.
void TSeriesChart::MouseDown(TMouseButton button, const TShiftState& shift, int x, int y) {
    if (button != TMouseButton::Left || shift.DoubleClick || Grouping.Kind != GroupingDate ||
        !PointInRect(x, y, DataArea) || Categories.empty() || Bitmap.IsEmpty()) {
        return;
    }
    Zooming = true;
    ZoomStartX = x;
    ZoomFirstCategory = ZoomCurrentCategory = CategoryAt(x);
    const TRect plot{std::max(DataArea.Left, 0), std::max(DataArea.Top, 0),
                     std::min(DataArea.Right, Bitmap.GetWidth()),
                     std::min(DataArea.Bottom, Bitmap.GetHeight())};
    ZoomBackup.SetSize(plot.Width(), plot.Height());
    for (int row = 0; row < ZoomBackup.GetHeight(); ++row) {
        std::copy_n(Bitmap.Data() + static_cast<std::size_t>(plot.Top + row) * Bitmap.GetWidth() + plot.Left,
                    ZoomBackup.GetWidth(),
                    ZoomBackup.Data() + static_cast<std::size_t>(row) * ZoomBackup.GetWidth());
    }
    DrawZoomBand();
}

void TSeriesChart::MouseUp(TMouseButton button, const TShiftState&, int x, int) {
    if (button != TMouseButton::Left || !Zooming) {
        return;
    }
    RestoreZoomBand();
    Zooming = false;
    if (Image) {
        Image->Repaint();
    }
    // A drag of 15 pixels or less counts as a click: the frame is erased and nothing zooms.
    if (std::abs(x - ZoomStartX) <= 15) {
        return;
    }
    const int low = std::min(ZoomFirstCategory, ZoomCurrentCategory);
    const int high = std::max(ZoomFirstCategory, ZoomCurrentCategory);
    const std::int64_t stride = Grouping.Stride();
    const std::int64_t start = std::int64_t{Integer(Keys::Data::Dates::StartDate)} * 86400;
    const std::int64_t end = std::int64_t{Integer(Keys::Data::Dates::EndDate)} * 86400;
    // The current dates go onto the history before the new ones apply, so ZoomOut can return to
    // them.
    ZoomHistory.push_back(TSettingsFragment()
                              .Json(Keys::Data::Dates::StartDate, DayText(start))
                              .Json(Keys::Data::Dates::EndDate, DayText(end))
                              .Object());
    // The start moves forward by the categories before the band and the end back by those after
    // it: with 30 categories and a band from 5 to 9, start advances 5 strides and end goes back
    // 20.
    ApplySettings(
        TSettingsFragment()
            .Json(Keys::Data::Dates::StartDate, DayText(Grouping.AdvanceGridTime(start, low * stride)))
            .Json(Keys::Data::Dates::EndDate,
                  DayText(Grouping.AdvanceGridTime(end, -(CategoryCount() - high - 1) * stride)))
            .Object());
}

void TSeriesChart::DrawZoomBand() {
    const int low = std::min(ZoomFirstCategory, ZoomCurrentCategory);
    const int high = std::max(ZoomFirstCategory, ZoomCurrentCategory);
    // From the left edge of the first category in the band to the last pixel of the last one.
    const int left = DataArea.Left + CheckedInteger(std::lround(low * CategoryWidth));
    const int right = DataArea.Left + CheckedInteger(std::lround((high + 1) * CategoryWidth)) - 1;
    const int width = Bitmap.GetWidth();
    const int height = Bitmap.GetHeight();
    // A dotted frame, black and white in turn, that shows on any background.
    const auto set = [&](int x, int y, int index) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            Bitmap.Data()[static_cast<std::size_t>(y) * width + x] = index % 2 == 0 ? BandWhite : BandBlack;
        }
    };
    for (int x = left; x <= right; ++x) {
        set(x, DataArea.Top, x);
        set(x, DataArea.Bottom - 1, x);
    }
    for (int y = DataArea.Top; y < DataArea.Bottom; ++y) {
        set(left, y, y);
        set(right, y, y);
    }
    if (Image) {
        Image->Repaint();
    }
}

void TSeriesChart::RestoreZoomBand() {
    const int left = std::max(DataArea.Left, 0);
    const int top = std::max(DataArea.Top, 0);
    // A picture resized since the band was started has been drawn anew.
    if (left + ZoomBackup.GetWidth() > Bitmap.GetWidth() ||
        top + ZoomBackup.GetHeight() > Bitmap.GetHeight()) {
        return;
    }
    for (int row = 0; row < ZoomBackup.GetHeight(); ++row) {
        std::copy_n(ZoomBackup.Data() + static_cast<std::size_t>(row) * ZoomBackup.GetWidth(),
                    ZoomBackup.GetWidth(),
                    Bitmap.Data() + static_cast<std::size_t>(top + row) * Bitmap.GetWidth() + left);
    }
}

// The first entry is never popped, so once only the dates before the first zoom remain, ZoomOut
// keeps applying them.
void TSeriesChart::ZoomOut() {
    if (ZoomHistory.empty()) {
        return;
    }
    const std::string last = ZoomHistory.back();
    if (ZoomHistory.size() > 1) {
        ZoomHistory.pop_back();
    }
    ApplySettings(last);
}

// Drops every entry but the first, the dates before the first zoom, and applies it.
void TSeriesChart::ResetZoom() {
    if (ZoomHistory.empty()) {
        return;
    }
    ZoomHistory.resize(1);
    ApplySettings(ZoomHistory.front());
}

std::function<void()> TSeriesChart::GetMenuAction(const std::string& caption) {
    if (caption == "Zoom out") {
        return [this] { ZoomOut(); };
    }
    if (caption == "Reset zoom") {
        return [this] { ResetZoom(); };
    }
    // An empty function for any other caption.
    return {};
}
