// Editing charts through their settings dialogs: a new chart joins the workspace once it can draw.
#include "app/MainForm.h"

void TMainForm::InitNewChart(std::unique_ptr<TActivityChart> chart, const TShowDialog& showDialog) {
    NewChart = std::move(chart);
    Edited = NewChart.get();
    Document.Adopt(*Edited);
    try {
        showDialog(*Edited);
    } catch (...) {
        NewChart.reset();
        Edited = nullptr;
        throw;
    }
    // A cancelled dialog reports later; a chart that can draw waits for that report to join.
    if (NewChart && !NewChart->CanDraw()) {
        NewChart.reset();
        Edited = nullptr;
    }
}

bool TMainForm::EditChart(int index, const TShowDialog& showDialog) {
    if (Edited || index < 0 || index >= Document.Charts().Count()) {
        return false;
    }
    Edited = &Document.Charts()[index];
    try {
        showDialog(*Edited);
    } catch (...) {
        Edited = nullptr;
        throw;
    }
    return true;
}

void TMainForm::UpdateChart(const std::string& text) {
    if (!Edited) {
        return;
    }
    if (NewChart && NewChart.get() == Edited && NewChart->CanDraw()) {
        AddChart(std::move(NewChart));
    } else if (Edited->HasImage) {
        if (View) {
            View->ChartListChanged();
        }
        LayoutPanels();
    }
    // A new chart that cannot draw is freed by InitNewChart once its dialog is gone, never here: the
    // dialog still uses it while it reports.
    if (text.find("Finished") != std::string::npos) {
        Edited = nullptr;
    }
}
