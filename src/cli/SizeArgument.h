#pragma once
// Output sizes given on the command line as WIDTHxHEIGHT.

#include <optional>
#include <string>

struct TSizeArgument {
    int Width = 0;
    int Height = 0;
    // In pixels rather than points (PNG always, SVG by default).
    bool Pixels = false;
};

// "800x600": each side 1 to 99999. Empty for anything else.
std::optional<TSizeArgument> ParseSizeArgument(const std::string& text);

enum class TOutputFormat;

// An output size with an optional unit: "1200x1000" or "1200x1000px" for PNG; "600x400pt", "8x10in",
// "10x10cm", "210x297mm" (or no unit, points) for EPS and PDF; SVG takes both (no unit: pixels). Cut to
// whole pixels or points as the graphic export does; empty when malformed, in a unit the format does not
// take, or below 1.
std::optional<TSizeArgument> ParseOutputSize(const std::string& text, TOutputFormat format);
