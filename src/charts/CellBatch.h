#pragma once
// The actogram's cells summed on the output's pixel grid. Drawing each run of cells additively leaves in
// every pixel the sum of the runs' colours weighted by the areas they cover; the runs are summed that way
// here and the grid reaches the target as one block of pixels, the same picture at a fraction of the cost.
// Every day row covers whole pixel columns alike, so a row's runs are summed along one line of pixels
// first and the line is then spread over the pixel rows the day row covers.

#include "data/Tools.h"
#include "render/RenderTargets.h"

#include <algorithm>
#include <vector>

class TCellBatch {
public:
    // A grid of width × scaleX by height × scaleY pixels (the logical area at output resolution).
    TCellBatch(double width, double height, double scaleX, double scaleY);

    // A run of the current row from x to x + w in logical units; what lies outside the grid is left out.
    void AddRun(double x, double w, TColor colour) {
        const double left = std::max(x * ScaleX, 0.0);
        const double right = std::min((x + w) * ScaleX, LineEnd);
        if (!(left < right)) {
            return;
        }
        // Most runs of long recordings lie within one pixel.
        const int first = static_cast<int>(left);
        if (right <= first + 1) {
            AddShare(first, static_cast<float>(right - left), colour);
        } else {
            AddSpan(left, right, colour);
        }
    }
    // Spreads the current row's runs over the rows from y to y + h (logical units) and starts a new row.
    void EndRow(double y, double h);
    // The grid drawn at the area's top left corner, one block pixel per grid pixel.
    void Paint(TRenderTarget& target) const;

private:
    void AddShare(int column, float share, TColor colour) {
        float* sums = &Line[3 * static_cast<std::size_t>(column)];
        sums[0] += static_cast<float>(ColorRed(colour)) * share;
        sums[1] += static_cast<float>(ColorGreen(colour)) * share;
        sums[2] += static_cast<float>(ColorBlue(colour)) * share;
    }
    // A run over more than one pixel.
    void AddSpan(double left, double right, TColor colour);

    int GridWidth = 0;
    int GridHeight = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    double LineEnd = 0;
    // The share of the last column and row that lies inside the area (1 when the area ends on a pixel).
    float LastColumnShare = 1;
    float LastRowShare = 1;
    std::vector<float> Line; // red, green, blue per pixel of the current row, 0 … 255 × coverage
    std::vector<float> Sums; // the same per grid pixel
};
