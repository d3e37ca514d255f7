// lumeroc-cli testcard: the drawing targets' test card written as a picture file.

#include "cli/Command.h"
#include "cli/SizeArgument.h"
#include "platform/ScriptedDialogs.h"
#include "render/FileTargets.h"
#include "render/TestCard.h"

#include <iostream>

namespace {

struct TTestCardOptions {
    std::string Out;
    std::string Size;
};

int RunTestCard(const TTestCardOptions& options) {
    // The test card's own size is also the output size unless --size is given.
    int width = TestCardWidth;
    int height = TestCardHeight;
    if (!options.Size.empty()) {
        // The plain size form: no unit, and zero sides are refused.
        const std::optional<TSizeArgument> size = ParseSizeArgument(options.Size);
        if (!size) {
            std::cerr << "testcard: \"" << options.Size
                      << "\" is not a size WIDTHxHEIGHT, such as 800x600.\n";
            return ExitUsage;
        }
        width = size->Width;
        height = size->Height;
    }
    // The target asks for its file name when it is destroyed: the answer is the --out name.
    TScopedScriptedDialogs dialogs(&std::cerr);
    // Queued before the target exists, so the name is waiting when the target asks for it.
    dialogs.SaveFileNames.push_back(options.Out);
    {
        std::unique_ptr<TRenderTarget> target = CreateFileTarget(options.Out);
        if (!target) {
            std::cerr << "testcard: \"" << options.Out << "\" is not a .png, .eps, .pdf or .svg file.\n";
            return ExitUsage;
        }
        // The first pair is the card's own size and the second is the size requested for the file.
        if (!target->InitSized(TestCardWidth, TestCardHeight, width, height)) {
            std::cerr << "testcard: the target cannot draw at " << width << "x" << height << ".\n";
            return ExitRejected;
        }
        DrawTestCard(*target);
    }
    // Any message shown through the scripted dialogs while drawing or saving turns the result into
    // ExitRejected.
    return dialogs.Messages.empty() ? ExitSuccess : ExitRejected;
}

const TCommandRegistration Registration("testcard", [](CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TTestCardOptions>();
    auto* command = app.add_subcommand(
        "testcard", "Draw the test card of the drawing targets (shapes, lines, transforms, viewports, text) "
                    "into a PNG, EPS, PDF or SVG file; the extension picks the target.");
    command->add_option("--out", options->Out, "the file to write, FILE.png, .eps, .pdf or .svg")->required();
    command->add_option("--size", options->Size, "output size WIDTHxHEIGHT (default 800x600)");
    command->callback([options, &context] { context.ExitCode = RunTestCard(*options); });
});

} // namespace
