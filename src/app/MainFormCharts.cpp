// The chart list of the main window: adding, deleting, reordering, showing, titling and resizing charts.
#include "app/MainForm.h"

#include <algorithm>

namespace {

// The smallest side ResizeChart allows, in pixels: a request of 150 by 300 becomes 200 by 300.
constexpr int MinimumPictureSize = 200;

// The settings fragment MergeSettings applies. For example, 640, 480, "None" gives
// {"Canvas.Width":640,"Canvas.Height":480,"StopAt":"None"}. stopAt is inserted as it is.
std::string CanvasFragment(int width, int height, const char* stopAt) {
    return "{\"Canvas.Width\":" + std::to_string(width) + ",\"Canvas.Height\":" + std::to_string(height) +
           ",\"StopAt\":\"" + stopAt + "\"}";
}

} // namespace

// The view's panel picture is used when the view makes one. Otherwise the form owns an offscreen
// image, keyed by the chart's address, which must be erased before that chart is freed.
void TMainForm::AttachChartImage(TActivityChart& chart) {
    IChartImage* image = View ? View->CreateChartPanel(chart) : nullptr;
    if (!image) {
        auto offscreen = std::make_unique<TOffscreenImage>();
        image = offscreen.get();
        OffscreenImages[&chart] = std::move(offscreen);
    }
    chart.AttachImage(image);
}

TActivityChart& TMainForm::AddChart(std::unique_ptr<TActivityChart> chart) {
    // The reference is taken before the pointer is moved into the list.
    TActivityChart& added = *chart;
    Document.Adopt(added);
    Document.Charts().Append(std::move(chart));
    added.UpdateTitle();
    added.UpdateDescription();
    // The picture is attached before Redraw, so the first drawing has a target.
    AttachChartImage(added);
    added.Redraw();
    if (View) {
        View->ChartListChanged();
    }
    LayoutPanels();
    return added;
}

void TMainForm::DeleteChart(int index) {
    if (index < 0 || index >= Document.Charts().Count()) {
        return;
    }
    TActivityChart& chart = Document.Charts()[index];
    if (View) {
        // The view hears of the deletion while the chart still exists, and the offscreen image
        // goes before the chart is freed.
        View->ChartDeleting(chart);
    }
    OffscreenImages.erase(&chart);
    Document.Charts().Delete(index);
    if (View) {
        View->ChartListChanged();
    }
    LayoutPanels();
}

void TMainForm::ClearCharts() {
    // Charts are removed from the last one back, each like DeleteChart. No ChartListChanged is
    // sent, and the workspace is not marked modified.
    while (Document.Charts().Count() > 0) {
        TActivityChart& chart = Document.Charts()[Document.Charts().Count() - 1];
        if (View) {
            View->ChartDeleting(chart);
        }
        OffscreenImages.erase(&chart);
        Document.Charts().Delete(Document.Charts().Count() - 1);
    }
}

void TMainForm::MoveChart(int from, int to) {
    // The view is told and the workspace modified only when the list reports that a move happened.
    if (Document.Charts().MoveChart(from, to)) {
        if (View) {
            View->ChartListChanged();
        }
        LayoutPanels();
    }
}

void TMainForm::SetChartVisible(int index, bool visible) {
    if (index < 0 || index >= Document.Charts().Count()) {
        return;
    }
    Document.Charts()[index].SetVisible(visible);
    LayoutPanels();
}

void TMainForm::SetChartTitle(int index, const std::string& text) {
    ChangeChartLabel(index, [&text](TActivityChart& chart) { chart.SetTitle(text); });
}

void TMainForm::SetChartDescription(int index, const std::string& text) {
    ChangeChartLabel(index, [&text](TActivityChart& chart) { chart.SetDescription(text); });
}

void TMainForm::ChangeChartLabel(int index, const std::function<void(TActivityChart&)>& change) {
    if (index < 0 || index >= Document.Charts().Count()) {
        return;
    }
    change(Document.Charts()[index]);
    if (View) {
        View->ChartListChanged();
    }
    LayoutPanels();
}

void TMainForm::ResizeChart(int index, int width, int height, bool final) {
    if (index < 0 || index >= Document.Charts().Count()) {
        return;
    }
    TActivityChart& chart = Document.Charts()[index];
    // A chart without its dataset has nothing to draw at another size; its saved settings stay as read.
    if (!chart.CanDraw() || !chart.UnresolvedSettings.empty()) {
        return;
    }
    width = std::max(width, MinimumPictureSize);
    height = std::max(height, MinimumPictureSize);
    // While dragging, drawing stops at the axes; the final size draws the chart whole.
    chart.MergeSettings(CanvasFragment(width, height, final ? "None" : "Axes"));
    if (chart.Image) {
        chart.Image->SetSize(width, height);
    }
    // The picture and the bitmap take the new size before Redraw, and the picture is repainted
    // afterwards.
    chart.Bitmap.SetSize(width, height);
    chart.Redraw();
    if (chart.Image) {
        chart.Image->Repaint();
    }
    LayoutPanels();
}

void TMainForm::LayoutPanels() {
    if (View) {
        View->PanelsChanged();
    }
    // Every layout change marks the workspace modified, including each resize step while dragging.
    SetModified(true);
}
