/*
 * Gives every chart of the command's workspace its own offscreen image, both the charts read from
 * a file and the charts added later.
 */
#include "cli/CommandWorkspace.h"

bool TCommandWorkspace::Open(const std::string& path) {
    return Document.Open(path, [this](TActivityChart& chart) { AttachImage(chart); });
}

void TCommandWorkspace::AddChart(std::unique_ptr<TActivityChart> chart) {
    // The reference is taken before the pointer moves into the chart list; the image is attached
    // before Redraw so that the drawing has a target.
    TActivityChart& added = *chart;
    Document.Adopt(added);
    Document.Charts().Append(std::move(chart));
    added.UpdateTitle();
    added.UpdateDescription();
    AttachImage(added);
    added.Redraw();
}

void TCommandWorkspace::AttachImage(TActivityChart& chart) {
    Images.push_back(std::make_unique<TOffscreenImage>());
    chart.AttachImage(Images.back().get());
}
