/*
 * Sums cell colours on the output's pixel grid, one day row at a time. AddCell (with AddSpan for
 * cells wider than a pixel) adds each cell's coverage-weighted colour to the single line Line.
 * EndRow then adds that line, weighted by coverage, into the pixel rows of Sums that the day row
 * covers, and clears the line. After the last row, Paint turns Sums into one block of 8-bit
 * pixels. So the calls must go as every cell of a row, then EndRow for it, and Paint last.
 */
#include "charts/CellBatch.h"

#include "data/Tools.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels the area touches, rounded up; the 1e-9 keeps a product such as 450.0000000001 at 450
// rather than 451, and a negative size gives 0.
int GridSize(double size, double scale) {
    return std::max(CheckedInteger(std::ceil(size * scale - 1e-9)), 0);
}

// The share of the last pixel that a size of `pixels` covers.
float LastPixelShare(double pixels) {
    // Example: 10.25 pixels gives ceil 11 and share 0.25; exactly 10 gives ceil 10 and share 1; a
    // share at or below 1e-6 counts as a whole pixel.
    const double share = pixels - std::ceil(pixels - 1e-9) + 1;
    return share > 1e-6 ? static_cast<float>(std::min(share, 1.0)) : 1.0f;
}

} // namespace

// Line holds one pixel more than the grid because AddCell's narrow path always writes to first +
// 1, which is GridWidth for a cell ending on the grid's right edge.
TCellBatch::TCellBatch(double width, double height, double scaleX, double scaleY)
    : GridWidth(GridSize(width, scaleX)), GridHeight(GridSize(height, scaleY)), ScaleX(scaleX),
      ScaleY(scaleY), LineEnd(GridWidth), LastColumnShare(LastPixelShare(width * scaleX)),
      LastRowShare(LastPixelShare(height * scaleY)), Line(static_cast<std::size_t>(GridWidth + 1) * 3, 0.0f),
      Sums(static_cast<std::size_t>(GridWidth) * GridHeight * 3, 0.0f) {}

// Example: left 2.3, right 5.6 gives column 2 a share of 0.7, columns 3 and 4 a share of 1, and
// column 5 a share of 0.6; a right of exactly GridWidth gives the last column a share of 1.
void TCellBatch::AddSpan(double left, double right, const TCellColour& colour) {
    const int first = static_cast<int>(left);
    const int last = std::min(static_cast<int>(right), GridWidth - 1);
    AddShare(first, static_cast<float>(first + 1 - left), colour);
    for (int column = first + 1; column < last; ++column) {
        AddShare(column, 1.0f, colour);
    }
    AddShare(last, static_cast<float>(right - last), colour);
}

// Example: y 2, h 1, ScaleY 1.5 spans pixel rows 3 to 4.5, so row 3 gets the line at share 1 and
// row 4 at 0.5. Only the grid's columns are copied, so the extra pixel beyond the grid is dropped
// here.
void TCellBatch::EndRow(double y, double h) {
    const double top = std::max(y * ScaleY, 0.0);
    const double bottom = std::min((y + h) * ScaleY, static_cast<double>(GridHeight));
    const std::size_t values = static_cast<std::size_t>(GridWidth) * 3;
    for (int row = static_cast<int>(top); row < bottom; ++row) {
        const float share =
            static_cast<float>(std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row)));
        float* sums = &Sums[static_cast<std::size_t>(row) * values];
        for (std::size_t k = 0; k < values; ++k) {
            sums[k] += Line[k] * share;
        }
    }
    // Clearing the whole line, extra pixel included, lets the next row start from zero.
    std::fill(Line.begin(), Line.end(), 0.0f);
}

// An empty grid draws nothing.
void TCellBatch::Paint(TRenderTarget& target) const {
    if (GridWidth == 0 || GridHeight == 0) {
        return;
    }
    TPixelBlock block{GridWidth, GridHeight, std::vector<std::uint8_t>(Sums.size())};
    const std::size_t values = static_cast<std::size_t>(GridWidth) * 3;
    for (int row = 0; row < GridHeight; ++row) {
        const float* sums = &Sums[row * values];
        std::uint8_t* out = &block.RGB[row * values];
        // A pixel the area covers only in part shows the average colour of what covers it.
        const float rowFactor = row == GridHeight - 1 ? 1 / LastRowShare : 1.0f;
        for (std::size_t k = 0; k < values; ++k) {
            // Example: LastColumnShare 0.25 gives factor 4, so a last-column pixel filled by one
            // colour over its covered quarter sums to a quarter of that colour and comes out as
            // the full colour; the + 0.5 rounds to the nearest byte.
            const float factor = k >= values - 3 ? rowFactor / LastColumnShare : rowFactor;
            out[k] = static_cast<std::uint8_t>(std::clamp(sums[k] * factor, 0.0f, 255.0f) + 0.5f);
        }
    }
    // The block's logical size is the grid size divided back by the scales, so it covers the
    // area's rounded-up pixels.
    target.DrawPixels(0, 0, GridWidth / ScaleX, GridHeight / ScaleY, block);
}
