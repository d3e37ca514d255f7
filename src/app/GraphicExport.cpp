/*
 * Chooses an export format and size, and writes a chart to a PNG, EPS, PDF or SVG file.
 * TOutputDimensions keeps width and height in points in Stored and their shown texts in Texts.
 * SetText, Released, Leave and Escape act on one field, SelectFormat and SelectUnit on the
 * choices, and Accept commits both fields as whole points. ExportChart checks the size against
 * each format's limits, creates the matching render target, draws the whole chart into it and lets
 * the target write the file when released.
 */
#include "app/GraphicExport.h"

#include "charts/ChrActivity.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/RTCairoDocument.h"
#include "render/RTPNGWriter.h"
#include "render/RTPostScript.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>

namespace {

// Units offered for every format, in list order; raster output adds "pixels" in front.
const std::vector<std::string> EpsUnits{"millimeters", "centimeters", "points", "inches"};

} // namespace

// Compared in lower case, so ".PDF" and ".pdf" give the same format; an unknown extension gives
// none.
std::optional<TOutputFormat> OutputFormatOfExtension(std::string extension) {
    extension = LowerCase(extension);
    const std::pair<const char*, TOutputFormat> formats[] = {{".png", TOutputFormat::PNG},
                                                             {".eps", TOutputFormat::EPS},
                                                             {".pdf", TOutputFormat::PDF},
                                                             {".svg", TOutputFormat::SVG}};
    for (const auto& [name, format] : formats) {
        if (extension == name) {
            return format;
        }
    }
    return std::nullopt;
}

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives
// 2, 3.5 gives 4.
int RoundHalfEven(double value) {
    return CheckedInteger(std::nearbyint(value));
}

// Example: 210 millimeters give 210 × 72 / 25.4 ≈ 595.3, truncated to 595. Sizes under 1 after
// truncation, beyond int, NaN or an unknown unit give none.
std::optional<std::pair<int, int>> OutputSizeInUnit(double width, double height, const std::string& unit) {
    double factor = 0;
    if (unit == "pixels" || unit == "points") {
        factor = 1;
    } else if (unit == "inches") {
        factor = 72;
    } else if (unit == "centimeters") {
        factor = 72 / 2.54;
    } else if (unit == "millimeters") {
        factor = 72 / 25.4;
    } else {
        return std::nullopt;
    }
    const double w = std::trunc(width * factor);
    const double h = std::trunc(height * factor);
    if (!(w >= 1 && h >= 1 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return std::make_pair(CheckedInteger(w), CheckedInteger(h));
}

// Stored holds points, a pixel counting as one; starting with PNG shows them as pixels.
TOutputDimensions::TOutputDimensions(int width, int height) : Stored{double(width), double(height)} {
    SelectFormat(TOutputFormat::PNG);
}

double TOutputDimensions::UnitFactor() const {
    return UnitInPoints(SelectedUnit);
}

double TOutputDimensions::UnitInPoints(const std::string& unit) {
    if (unit == "inches") {
        return 72;
    }
    if (unit == "centimeters") {
        return 72 / 2.54;
    }
    if (unit == "millimeters") {
        return 72 / 25.4;
    }
    return 1;
}

// Decimals shown and accepted: 1 for millimeters, 2 for centimeters and inches, none for pixels
// and points.
int TOutputDimensions::Decimals() const {
    if (SelectedUnit == "millimeters") {
        return 1;
    }
    return SelectedUnit == "centimeters" || SelectedUnit == "inches" ? 2 : 0;
}

bool TOutputDimensions::AcceptsCharacter(char32_t character) const {
    const bool separator = character == U'.' || character == U',';
    // Character 8 (backspace) always passes; a separator passes only where the unit has decimals.
    return (character >= U'0' && character <= U'9') || character == 8 || (separator && Decimals() > 0);
}

std::optional<double> TOutputDimensions::Number(const std::string& text) const {
    // Digits with at most one separator, and no more decimals than the unit shows.
    const std::size_t separator = text.find_first_of(".,");
    const std::string whole = text.substr(0, separator);
    const std::string fraction = separator == std::string::npos ? std::string() : text.substr(separator + 1);
    const auto digits = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    // Example: "12,5" reads 12.5, ".5" reads 0.5 and "12," reads 12; "1.2.3" fails because its
    // fraction holds a separator. At most nine digits per part are accepted.
    if ((whole.empty() && fraction.empty()) || whole.size() > 9 || !digits(whole) || !digits(fraction) ||
        (separator != std::string::npos && (Decimals() == 0 || fraction.size() > 9))) {
        return std::nullopt;
    }
    return std::stod((whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction));
}

std::string TOutputDimensions::FormatNumber(double value) const {
    std::ostringstream text;
    text << std::fixed << std::setprecision(Decimals()) << value;
    return text.str();
}

void TOutputDimensions::ShowStored() {
    for (int dimension = 0; dimension < 2; ++dimension) {
        // Stored points divided by the unit's size in points: 595 points show as 8.26 inches.
        Texts[dimension] = FormatNumber(Stored[dimension] / UnitFactor());
    }
}

void TOutputDimensions::SelectFormat(TOutputFormat format) {
    SelectedFormat = format;
    if (format == TOutputFormat::EPS || format == TOutputFormat::PDF) {
        // Vector formats have no pixels, so their list lacks them and the unit falls back to
        // points.
        UnitList = EpsUnits;
        SelectedUnit = "points";
    } else {
        UnitList = {"pixels"};
        UnitList.insert(UnitList.end(), EpsUnits.begin(), EpsUnits.end());
        SelectedUnit = "pixels";
    }
    ShowStored();
}

void TOutputDimensions::SelectUnit(const std::string& unit) {
    if (!UnitEnabled() || std::find(UnitList.begin(), UnitList.end(), unit) == UnitList.end()) {
        return;
    }
    // The size stays: the numbers are converted into the new unit.
    Leave(0);
    Leave(1);
    SelectedUnit = unit;
    ShowStored();
}

void TOutputDimensions::SetLinked(bool linked) {
    IsLinked = linked;
    if (!linked) {
        return;
    }
    // An unreadable text counts as 1. A zero height keeps the previous ratio, and a ratio under
    // 0.1 in size becomes 1.
    const auto read = [this](int dimension) { return Number(Texts[dimension]).value_or(1.0); };
    if (read(1) == 0) {
        return;
    }
    AspectRatio = read(0) / read(1);
    if (std::fabs(AspectRatio) < 0.1) {
        AspectRatio = 1.0;
    }
}

void TOutputDimensions::SetText(int dimension, const std::string& text) {
    Texts[dimension] = text;
}

void TOutputDimensions::UpdateOther(int dimension, double value) {
    if (!IsLinked) {
        return;
    }
    const int other = 1 - dimension;
    const double exact = dimension == 0 ? value / AspectRatio : value * AspectRatio;
    // Whole units go to the even neighbour, as the fields show no decimals; others keep the shown decimals.
    const double scale = std::pow(10.0, Decimals());
    // Example: a width of 200 pixels with ratio 1.5 gives 133.33, shown and stored as 133. The
    // result is never below one step of the shown decimals.
    const double shown = std::max(1 / scale, std::nearbyint(exact * scale) / scale);
    Stored[other] = shown * UnitFactor();
    Texts[other] = FormatNumber(shown);
}

void TOutputDimensions::Restore(int dimension) {
    Texts[dimension] = FormatNumber(Stored[dimension] / UnitFactor());
}

void TOutputDimensions::Released(int dimension) {
    // The other field follows the typed value at once; this field's stored size changes only when
    // it is left.
    const std::optional<double> value = Number(Texts[dimension]);
    if (IsLinked && value) {
        UpdateOther(dimension, *value);
    }
}

void TOutputDimensions::Leave(int dimension) {
    const std::optional<double> value = Number(Texts[dimension]);
    // An unreadable text or a size below one point brings back the stored value.
    if (!value || *value * UnitFactor() < 1) {
        Restore(dimension);
        return;
    }
    // An untouched field keeps the exact size, not the rounded number it shows.
    if (Texts[dimension] != FormatNumber(Stored[dimension] / UnitFactor())) {
        Stored[dimension] = *value * UnitFactor();
        UpdateOther(dimension, *value);
    }
}

void TOutputDimensions::Escape(int dimension) {
    Restore(dimension);
}

std::pair<int, int> TOutputDimensions::Accept() {
    // Both fields are committed first; an invalid size falls back to 1 × 1.
    Leave(0);
    Leave(1);
    // A small allowance, so that 211.7 mm typed for 600 points gives 600 and not 599.
    return OutputSizeInUnit(Stored[0] + 1e-6, Stored[1] + 1e-6, "points").value_or(std::make_pair(1, 1));
}

bool ExportChart(TActivityChart& chart, TOutputFormat format, int outWidth, int outHeight, bool pixels) {
    // Each refusal tells the user why and returns false before any target is made.
    if (!chart.CanDraw() || !chart.UnresolvedSettings.empty() || chart.Bitmap.IsEmpty()) {
        UserDialogs().ShowMessage("The chart has no data to draw; no file was written.", "Lumeroc",
                                  TMessageKind::Information);
        return false;
    }
    if ((format == TOutputFormat::PDF || format == TOutputFormat::SVG) &&
        std::max(outWidth, outHeight) > LargestDocumentSide) {
        UserDialogs().ShowMessage("A PDF or SVG page may be at most " + std::to_string(LargestDocumentSide) +
                                      " points each way; no file was written.",
                                  "Lumeroc", TMessageKind::Error);
        return false;
    }
    // A PNG's pixels are held in memory whole: a side beyond that of the largest canvas is refused before
    // anything is allocated, and an EPS takes the same bound in points.
    if (std::max(outWidth, outHeight) > MaxCanvasSide) {
        UserDialogs().ShowMessage(
            std::string(format == TOutputFormat::PNG ? "A PNG picture" : "An EPS picture") +
                " may be at most " + FormatGeneralNumber(MaxCanvasSide, '.') +
                (format == TOutputFormat::PNG ? " pixels" : " points") + " each way; no file was written.",
            "Lumeroc", TMessageKind::Error);
        return false;
    }
    // The busy cursor stays for the rest of this call.
    TBusyCursor busy;
    // The target lives inside the try block: when drawing throws, it is released while the exception
    // unwinds and writes nothing, so the file that was there stays.
    try {
        std::unique_ptr<TRenderTarget> target;
        switch (format) {
        case TOutputFormat::PNG:
            target = std::make_unique<TRTPNGWriter>();
            break;
        case TOutputFormat::EPS:
            target = std::make_unique<TRTPostScript>();
            break;
        case TOutputFormat::PDF:
        case TOutputFormat::SVG: {
            auto document = std::make_unique<TRTCairoDocument>(
                format == TOutputFormat::PDF ? TDocumentFormat::PDF : TDocumentFormat::SVG);
            document->PixelUnits = pixels;
            target = std::move(document);
            break;
        }
        }
        // A failed initialisation returns false with no message shown by this function.
        if (!target->InitForBitmap(chart.Bitmap, outWidth, outHeight)) {
            return false;
        }
        // A stored partial stage belongs to a preview; a file always holds the whole chart.
        chart.MergeSettings(TSettingsFragment().String(Keys::StopAt, "None").Object());
        chart.Draw(*target);
        // Drawing may have brought the automatic title up to date.
        if (auto* document = dynamic_cast<TRTCairoDocument*>(target.get())) {
            document->Title = chart.Title;
        } else if (auto* postScript = dynamic_cast<TRTPostScript*>(target.get())) {
            postScript->SetTitle(chart.Title);
        }
        // The target asks for the file name and writes through a temporary file when it is released.
        target.reset();
        return true;
    } catch (const std::bad_alloc&) {
        UserDialogs().ShowMessage("There was not enough memory to draw the chart; no file was written.",
                                  "Lumeroc", TMessageKind::Error);
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(std::string("The chart could not be drawn (") + error.what() +
                                      "); no file was written.",
                                  "Lumeroc", TMessageKind::Error);
    }
    return false;
}
