#pragma once
// Embedded PostScript images: the pixels as colour indices where a block has no more than 256 colours
// (a third of the data), compressed with Flate and written in ASCII85, so that the document stays text.

#include "render/RenderTargets.h"

#include <string>

// Appends the colour space, the image dictionary with the "image" operator and the data that follows it
// (its end mark "~>" included). The image fills the unit square of the current user space, its first
// row at y = 0. Throws std::runtime_error when compression fails.
void AppendImage(std::string& out, const TPixelBlock& pixels);
