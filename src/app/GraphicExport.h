#pragma once
// "Save graphic as…": the state of the "Output options" dialog (format, unit, width and height with the
// aspect-ratio link) and the export of a chart onto the PNG writer or a document target (EPS, PDF, SVG) at
// the chosen size.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TActivityChart;

enum class TOutputFormat { PNG, EPS, PDF, SVG };

// The format of a file extension (".png", ".EPS", …; compared without regard to case); empty for others.
std::optional<TOutputFormat> OutputFormatOfExtension(std::string extension);
// Document formats are measured in points; above this a viewer or printer may refuse the page.
constexpr int LargestDocumentSide = 10000;

// Halves go to the even neighbour.
int RoundHalfEven(double value);
// The output size for numbers in a unit of the dialog ("pixels", "points", "inches", "centimeters",
// "millimeters"): pixels for PNG (and SVG in pixels), points for the documents, the fraction cut off; empty
// for an unknown unit or a size below 1.
std::optional<std::pair<int, int>> OutputSizeInUnit(double width, double height, const std::string& unit);

// The dialog without widgets. Dimension 0 is the width, 1 the height; each handler acts on one field.
class TOutputDimensions {
public:
    TOutputDimensions(int width, int height);

    // Digits and backspace; a decimal separator ("." or ",") in inches, centimeters and millimeters.
    bool AcceptsCharacter(char32_t character) const;
    void SelectFormat(TOutputFormat format);
    // Another unit converts the numbers, so that the size stays (600 points become 211.7 millimeters).
    void SelectUnit(const std::string& unit);
    // "Keep aspect ratio" checked or unchecked; the ratio is taken when it becomes checked.
    void SetLinked(bool linked);
    // The field's text changed by typing; Released is a key release in the field.
    void SetText(int dimension, const std::string& text);
    void Released(int dimension);
    // Leaving the field or Enter in it commits a number in the unit (a size of at least 1 pixel or
    // point), else restores the field.
    void Leave(int dimension);
    void Escape(int dimension);
    // OK: the fields committed, then the size in pixels (PNG, SVG in pixels) or points.
    std::pair<int, int> Accept();

    const std::string& Text(int dimension) const { return Texts[dimension]; }
    TOutputFormat Format() const { return SelectedFormat; }
    const std::vector<std::string>& Units() const { return UnitList; }
    const std::string& Unit() const { return SelectedUnit; }
    bool UnitEnabled() const { return SelectedFormat != TOutputFormat::PNG; }

private:
    static double UnitInPoints(const std::string& unit);
    double UnitFactor() const;
    // The decimals a number in the selected unit shows and takes: none for pixels and points.
    int Decimals() const;
    std::optional<double> Number(const std::string& text) const;
    std::string FormatNumber(double value) const;
    void ShowStored();
    void UpdateOther(int dimension, double value);
    void Restore(int dimension);

    std::array<std::string, 2> Texts;
    // The size in pixels or points, exactly, whatever the fields show.
    std::array<double, 2> Stored;
    double AspectRatio = 1.0;
    bool IsLinked = false;
    TOutputFormat SelectedFormat = TOutputFormat::PNG;
    std::vector<std::string> UnitList;
    std::string SelectedUnit = "pixels";
};

// Draws the chart completely onto a PNG writer or document target of the output size, which then asks for
// the file name and writes it; a PDF takes the chart's title as its own. `pixels`: an SVG's size is in
// pixels rather than points. A chart without data, a PDF or SVG page above LargestDocumentSide, a PNG or EPS
// picture above MaxCanvasSide, or a drawing that throws writes nothing and says so. False when no file was
// prepared.
bool ExportChart(TActivityChart& chart, TOutputFormat format, int outWidth, int outHeight,
                 bool pixels = false);
