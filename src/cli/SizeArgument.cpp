/*
 * Turns WIDTHxHEIGHT text from the command line into a TSizeArgument. ParseSizeArgument takes
 * plain whole-number sizes that must fit MaxCanvasSide. ParseOutputSize also takes a unit suffix,
 * checks it against what the output format accepts, and leaves the conversion to OutputSizeInUnit.
 * Both return an empty optional on every rejection and never throw for malformed text.
 */
#include "cli/SizeArgument.h"

#include "app/GraphicExport.h"
#include "settings/SettingsKeys.h"

#include <regex>

std::optional<TSizeArgument> ParseSizeArgument(const std::string& text) {
    // Each side is 1 to 5 digits with no leading zero, so "0x600" and "012x600" fail; regex_match
    // needs the whole text to match, so "800x600 " fails as well.
    static const std::regex pattern(R"(([1-9]\d{0,4})x([1-9]\d{0,4}))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return std::nullopt;
    }
    // Five digits keep std::stoi inside int range; 99999x10 passes the pattern and is then refused
    // below whenever 99999 exceeds MaxCanvasSide.
    const TSizeArgument size{std::stoi(match[1]), std::stoi(match[2])};
    if (size.Width > MaxCanvasSide || size.Height > MaxCanvasSide) {
        return std::nullopt;
    }
    return size;
}

std::optional<TSizeArgument> ParseOutputSize(const std::string& text, TOutputFormat format) {
    // Unlike the plain size, sides here may carry decimals and leading zeros; group 3 is the unit,
    // empty when absent.
    static const std::regex pattern(R"((\d{1,5}(?:\.\d+)?)x(\d{1,5}(?:\.\d+)?)(px|pt|in|cm|mm)?)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return std::nullopt;
    }
    const std::string unit = match[3];
    const bool png = format == TOutputFormat::PNG;
    const bool takesPixels = png || format == TOutputFormat::SVG;
    std::string unitName;
    // Trace: "8x10in" for PNG is not px and png is true, so it reaches the final else and is
    // refused; for SVG it takes the third branch and becomes "inches"; "600x400px" for PDF also
    // falls to the else.
    if (unit.empty()) {
        unitName = takesPixels ? "pixels" : "points";
    } else if (unit == "px" && takesPixels) {
        unitName = "pixels";
    } else if (!png && unit != "px") {
        unitName = unit == "pt"   ? "points"
                   : unit == "in" ? "inches"
                   : unit == "cm" ? "centimeters"
                                  : "millimeters";
    } else {
        return std::nullopt;
    }
    const double width = std::stod(match[1]);
    const double height = std::stod(match[2]);
    // Pixels and points are whole numbers, as the dialog's fields are.
    if ((unitName == "pixels" || unitName == "points") &&
        (match[1].str().find('.') != std::string::npos || match[2].str().find('.') != std::string::npos)) {
        return std::nullopt;
    }
    // Converting to whole pixels or points is left to OutputSizeInUnit, and its empty result is
    // passed on unchanged.
    const std::optional<std::pair<int, int>> size = OutputSizeInUnit(width, height, unitName);
    if (!size) {
        return std::nullopt;
    }
    // Pixels is set only for the pixel unit, so an SVG size given in pt, in, cm or mm comes back
    // with Pixels false.
    return TSizeArgument{size->first, size->second, unitName == "pixels"};
}
