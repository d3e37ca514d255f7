#pragma once
// The workspace a command of lumeroc-cli opens, adds charts to and saves, as the window's workspace.

#include "charts/ChartImage.h"
#include "workspace/Workspace.h"

#include <memory>
#include <string>
#include <vector>

// The workspace of one command. Its charts get offscreen pictures, as the window's get panels.
class TCommandWorkspace {
public:
    // False after the reader's message on standard error.
    bool Open(const std::string& path);
    // A chart that has its settings joins, as a new chart joins in the window.
    void AddChart(std::unique_ptr<TActivityChart> chart);
    TWorkspace& Workspace() { return Document; }

private:
    void AttachImage(TActivityChart& chart);

    // Before the document, so that the charts go before their pictures.
    std::vector<std::unique_ptr<TOffscreenImage>> Images;
    TWorkspace Document;
};
