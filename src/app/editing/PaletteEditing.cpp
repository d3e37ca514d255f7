/*
 * Helpers for the palette editor: mapping between pixels and palette entries, guessing a fill
 * mode, reversal and grey conversion. EntryAtPixel, EntryPixels and SelectionFrame use the same
 * integer scaling of index × width / count, so a clicked pixel and the drawn cells agree.
 */
#include "app/editing/PaletteEditing.h"

#include "data/Tools.h"

#include <algorithm>
#include <cmath>

std::optional<int> ParsePaletteSize(const std::string& text) {
    if (!IsNumber(text, true, MinPaletteSize, MaxPaletteSize)) {
        return std::nullopt;
    }
    return static_cast<int>(StrToFloatTolerant(text));
}

int EntryAtPixel(int x, int width, int count) {
    if (width <= 0) {
        return 0;
    }
    // x is clamped into the image, and the product is taken in long long so x × count cannot
    // overflow; e.g. width 100, count 4, x 99 → 396 / 100 = 3.
    return static_cast<int>(static_cast<long long>(std::clamp(x, 0, width - 1)) * count / width);
}

std::pair<int, int> EntryPixels(int index, int width, int count) {
    if (count <= 0) {
        return {0, 0};
    }
    // The end of one entry is the start of the next, so the cells tile the width; e.g. width 100,
    // count 3: entry 1 covers 33 to 66.
    return {static_cast<int>(static_cast<long long>(index) * width / count),
            static_cast<int>(static_cast<long long>(index + 1) * width / count)};
}

std::pair<int, int> SelectionFrame(int first, int last, int width, int count) {
    if (last < first) {
        std::swap(first, last);
    }
    // The frame sits one pixel outside the selected cells, but is pinned to 0 and width at the
    // outer entries.
    const int left = first == 0 ? 0 : EntryPixels(first, width, count).first - 1;
    const int right = last == count - 1 ? width : EntryPixels(last, width, count).second + 1;
    return {left, right};
}

TPaletteFillMode ClosestFillMode(const TPalette& palette) {
    const int count = palette.Count();
    const TColor first = palette.GetColor(0);
    const TColor last = palette.GetColor(count - 1);
    TPaletteFillMode best = TPaletteFillMode::Solid;
    // Only a mode whose sum is strictly below the current best replaces it, so on a tie the
    // earlier mode in the list wins.
    float bestSum = static_cast<float>(count) * 196608.0f;
    for (const TPaletteFillMode mode :
         {TPaletteFillMode::Solid, TPaletteFillMode::RGB, TPaletteFillMode::HSLClockwise,
          TPaletteFillMode::HSLCounterClockwise}) {
        const TPalette gradient(count, mode, last, first);
        float sum = 0;
        for (int i = 0; i < count; ++i) {
            const TColor a = gradient.GetColor(i);
            const TColor b = palette.GetColor(i);
            for (const auto channel : {ColorRed, ColorGreen, ColorBlue}) {
                // The distance is the sum of squared red, green and blue differences over all
                // entries.
                const float difference = static_cast<float>(channel(a)) - static_cast<float>(channel(b));
                sum += difference * difference;
            }
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = mode;
        }
    }
    return best;
}

void ReverseEntries(TPalette& palette) {
    const int count = palette.Count();
    // count / 2 swaps; with an odd count the middle entry stays where it is.
    for (int i = 0; i < count / 2; ++i) {
        const TColor swapped = palette.GetColor(i);
        palette.SetColor(i, palette.GetColor(count - 1 - i));
        palette.SetColor(count - 1 - i, swapped);
    }
}

TColor GreyOf(TColor colour) {
    // Luminance is scaled to 0 … 255 and rounded to the nearest integer.
    const int grey = CheckedInteger(std::lround(Luminance(colour) * 255));
    return MakeColor(grey, grey, grey);
}
