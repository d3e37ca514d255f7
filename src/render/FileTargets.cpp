/*
 * Picks the render target that writes a file, going by the file name's extension.
 */
#include "render/FileTargets.h"

#include "data/Tools.h"
#include "render/RTCairoDocument.h"
#include "render/RTPNGWriter.h"
#include "render/RTPostScript.h"

#include <algorithm>
#include <filesystem>

std::unique_ptr<TRenderTarget> CreateFileTarget(const std::string& fileName) {
    // Lower-cased so "Plot.PDF" also gets the PDF target; a missing or unknown extension gives
    // null.
    const std::string extension = LowerCase(std::filesystem::path(fileName).extension().string());
    if (extension == ".png") {
        return std::make_unique<TRTPNGWriter>();
    }
    if (extension == ".eps") {
        return std::make_unique<TRTPostScript>();
    }
    if (extension == ".pdf") {
        return std::make_unique<TRTCairoDocument>(TDocumentFormat::PDF);
    }
    if (extension == ".svg") {
        return std::make_unique<TRTCairoDocument>(TDocumentFormat::SVG);
    }
    return nullptr;
}
