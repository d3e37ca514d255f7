#pragma once
// The actogram's cells summed on the output's pixel grid. Drawing each cell additively leaves in every
// pixel the sum of the cells' colours weighted by the areas they cover; the cells are summed that way here
// and the grid reaches the target as one block of pixels, the same picture at a fraction of the cost.
// Every day row covers its pixel rows alike, so a row's cells are summed along one line of pixels first
// and the line is then spread over the pixel rows the day row covers.

#include "data/Tools.h"
#include "render/RenderTargets.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A cell colour with its channels as the grid sums them.
struct TCellColour {
    explicit TCellColour(TColor colour = 0)
        : Colour(colour), Red(ColorRed(colour)), Green(ColorGreen(colour)), Blue(ColorBlue(colour)) {}

    TColor Colour;
    float Red, Green, Blue;
};

class TCellBatch {
public:
    // A grid of width × scaleX by height × scaleY pixels (the logical area at output resolution).
    TCellBatch(double width, double height, double scaleX, double scaleY);

    // A cell of the current row from x to x + w in logical units; what lies outside the grid is left out.
    // A cell no wider than a pixel is added to the pixel it starts in and the next without asking where it
    // ends: noisy long recordings would otherwise mispredict that branch at every other cell.
    void AddCell(double x, double w, const TCellColour& colour) {
        const double left = std::max(x * ScaleX, 0.0);
        const double right = std::min((x + w) * ScaleX, LineEnd);
        if (!(left < right && right - left <= 1)) {
            if (left < right) {
                AddSpan(left, right, colour);
            }
            return;
        }
        const int first = static_cast<int>(left);
        // max(over, 0) as (over + |over|) / 2, which compilers do not turn into a branch.
        const double over = right - (first + 1.0);
        const double nextShare = (over + std::abs(over)) * 0.5;
        AddShare(first, static_cast<float>(right - left - nextShare), colour);
        AddShare(first + 1, static_cast<float>(nextShare), colour);
    }
    // Spreads the current row's cells over the rows from y to y + h (logical units) and starts a new row.
    void EndRow(double y, double h);
    // The grid drawn at the area's top left corner, one block pixel per grid pixel.
    void Paint(TRenderTarget& target) const;

private:
    void AddShare(int column, float share, const TCellColour& colour) {
        float* sums = &Line[3 * static_cast<std::size_t>(column)];
        sums[0] += colour.Red * share;
        sums[1] += colour.Green * share;
        sums[2] += colour.Blue * share;
    }
    // A cell wider than a pixel.
    void AddSpan(double left, double right, const TCellColour& colour);

    int GridWidth = 0;
    int GridHeight = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    double LineEnd = 0;
    // The share of the last column and row that lies inside the area (1 when the area ends on a pixel).
    float LastColumnShare = 1;
    float LastRowShare = 1;
    // Red, green, blue per pixel of the current row, 0 … 255 × coverage, and one pixel beyond the grid.
    std::vector<float> Line;
    std::vector<float> Sums; // the same per grid pixel
};
