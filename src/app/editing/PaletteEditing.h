#pragma once
// What the palette editor decides without widgets: the entries under the pixels of its images, the
// selection frame, the fill mode that best describes a palette, reversal, the grey of the preview and
// the palette sizes it accepts.

#include "charts/Palette.h"

#include <optional>
#include <string>
#include <utility>

// Fewer entries leave nothing to fill between two colours; more only slow the editor down.
inline constexpr int MinPaletteSize = 2;
inline constexpr int MaxPaletteSize = 1024;

// The palette size typed, or nothing when it is no whole number from 2 to 1024.
std::optional<int> ParsePaletteSize(const std::string& text);

// The entry under pixel x of an image `width` pixels wide that shows `count` entries.
int EntryAtPixel(int x, int width, int count);
// The pixels entry `index` occupies: from first up to (not including) second.
std::pair<int, int> EntryPixels(int index, int width, int count);
// The left and right edge of the frame around the entries first … last (in either order).
std::pair<int, int> SelectionFrame(int first, int last, int width, int count);

// The fill mode whose gradient from the first to the last entry comes closest to the palette; on equal
// distance the earlier mode.
TPaletteFillMode ClosestFillMode(const TPalette& palette);
// Entry i and entry n - 1 - i change places.
void ReverseEntries(TPalette& palette);
// The grey of the same luminance (red, green and blue equal).
TColor GreyOf(TColor colour);
