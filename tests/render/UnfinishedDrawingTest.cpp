// A file target writes its picture when it is released; a drawing that ends in an exception must not
// replace the file that was there with a partial picture.

#include "platform/ScriptedDialogs.h"
#include "render/RTCairoDocument.h"
#include "render/RTPNGWriter.h"
#include "render/RTPostScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

TEST(UnfinishedDrawing, FailedDrawingLeavesTheFileAndCompletedOneReplacesIt) {
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TRenderTarget>()> Make;
    };
    // Each case's name is the file that the scripted save dialog hands out, so every target kind
    // writes the same kind of picture file.
    const TCase cases[] = {
        {"picture.png", [] { return std::make_unique<TRTPNGWriter>(); }},
        {"picture.eps", [] { return std::make_unique<TRTPostScript>(); }},
        {"picture.pdf", [] { return std::make_unique<TRTCairoDocument>(TDocumentFormat::PDF); }},
        {"picture.svg", [] { return std::make_unique<TRTCairoDocument>(TDocumentFormat::SVG); }},
    };
    TTempFolder folder;
    TScopedScriptedDialogs dialogs;
    for (const TCase& c : cases) {
        const std::string path = folder.File(c.Name);
        // The three bytes "old" play the earlier picture. After the failed drawing they must still
        // be there byte for byte.
        WriteBinaryFile(path, {'o', 'l', 'd'});
        // This queues the path as the answer to the target's request for a file name.
        dialogs.SaveFileNames.push_back(path);
        try {
            const std::unique_ptr<TRenderTarget> target = c.Make();
            ASSERT_TRUE(target->Init(40, 30));
            target->Clear(1, 1, 1, 1);
            // Throwing while the target is alive destroys it during unwinding. That destruction is
            // the release that must not write.
            throw std::runtime_error("drawing failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(ReadBinaryFile(path), (std::vector<unsigned char>{'o', 'l', 'd'})) << c.Name;
        // The failed drawing must not even have asked for a file name.
        EXPECT_TRUE(dialogs.FileRequests.empty()) << c.Name;

        {
            const std::unique_ptr<TRenderTarget> target = c.Make();
            ASSERT_TRUE(target->Init(40, 30));
            target->Clear(1, 1, 1, 1);
        }
        // More than the three old bytes means the complete picture replaced the file.
        EXPECT_GT(ReadBinaryFile(path).size(), 3u) << c.Name;
        // Clearing both lists keeps a leftover name or request from reaching the next case.
        dialogs.FileRequests.clear();
        dialogs.SaveFileNames.clear();
    }
}

} // namespace
