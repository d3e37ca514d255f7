/*
 * Implements the shared helpers declared beside it as free functions; nothing is shared between
 * them but the per-thread random engine of RandomID and the function-static tables. Number text
 * goes two ways. FormatFixed writes a double without the locale: it rounds the value to a whole
 * number of units of the last decimal, then places the point into that number's digits. IsNumber
 * and StrToFloatTolerant first check a text's shape with HasNumberForm and then read it with
 * ParseValidNumber. HSLToColor builds each channel with HueChannel, and SeriesColor feeds it
 * spread-out hues; the folder helpers read environment variables and the process's own link under
 * /proc.
 */
#include "data/Tools.h"

#include "platform/UserDialogs.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "0";
    }
    // More decimals than a double holds add nothing; beyond the range of a double they would overflow.
    decimals = std::clamp(decimals, 0, 30);
    // Powers up to 10^22 are exact doubles; a table spares the logs of long analyses a pow call per cell.
    static constexpr double ExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double power = decimals < static_cast<int>(std::size(ExactPowers)) ? ExactPowers[decimals]
                                                                             : std::pow(10.0, decimals);
    // Rounding happens once, on the scaled value, so the digits and the point placed into them
    // always agree; for example 2.5 with 2 decimals becomes 250.
    double scaled = std::nearbyint(std::fabs(value) * power); // ties to even
    if (!std::isfinite(scaled)) {
        // A value too large to scale, such as 1e300 with 30 decimals, is written whole, without
        // decimals.
        decimals = 0;
        scaled = std::nearbyint(std::fabs(value));
    }
    // A negative value that rounds to zero also ends here, so "-0" is never written.
    if (scaled == 0.0) {
        return "0";
    }
    // The digits of a whole number, as "%.0f" gives them but without the cost of printf's big numbers.
    char buffer[400];
    // The largest finite double has 309 integer digits, so 400 bytes hold any value that reaches
    // this point.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, 0);
    const std::string digits(buffer, written.ptr);
    const int length = static_cast<int>(digits.size());
    // The zeros that end the digits are decimals to drop; scaled is not zero here, so
    // find_last_not_of finds a digit.
    const int trailingZeros = static_cast<int>(digits.size() - 1 - digits.find_last_not_of('0'));

    std::string result = value < 0 ? "-" : "";
    // For 2.5 with 2 decimals the digits are "250", length 3, one trailing zero, giving "2", "."
    // and "5". For 1234 with 2 decimals the digits are "123400"; its two trailing zeros cover all
    // the decimals, so no point is written.
    if (decimals < length) {
        result += digits.substr(0, length - decimals);
        if (trailingZeros < decimals) {
            result += '.';
            result += digits.substr(length - decimals, decimals - trailingZeros);
        }
    } else {
        // Values below 1: 0.05 with 3 decimals gives digits "50", so "0.", one padding zero, then
        // "5".
        result += "0.";
        result.append(decimals - length, '0');
        result += digits.substr(0, length - trailingZeros);
    }
    return result;
}

namespace {

// The value of a text IsNumber accepted without bounds: its one separator, whichever, is the decimal point.
double ParseValidNumber(const std::string& text) {
    // from_chars accepts no leading plus, so it is dropped. The text is never empty here, since
    // HasNumberForm required a digit.
    std::string plain = text[0] == '+' ? text.substr(1) : text;
    const std::size_t separator = plain.find_first_of(".,");
    if (separator != std::string::npos) {
        plain[separator] = '.';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: overflow when the integer part is not zero, else underflow.
        const std::size_t firstNonZero = plain.find_first_not_of("-0");
        // For example, "-0,000…01" with too many digits finds the '.' first and reads as zero.
        // Four hundred nines read as infinity, and a leading minus gives negative infinity.
        const bool overflow = firstNonZero != std::string::npos && plain[firstNonZero] != '.';
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        return plain[0] == '-' ? -value : value;
    }
    return value;
}

// Checks the shape only, never the value. After an optional sign the first character must be a
// digit, so ".5" is refused while "5." and "5," are accepted.
bool HasNumberForm(const std::string& text, bool integerOnly) {
    const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start >= text.size() || text[start] < '0' || text[start] > '9') {
        return false;
    }
    int separators = 0;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            ++separators;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return integerOnly ? separators == 0 : separators <= 1;
}

} // namespace

bool IsNumber(const std::string& text, bool integerOnly, double min, double max) {
    if (!HasNumberForm(text, integerOnly)) {
        return false;
    }
    const double value = ParseValidNumber(text);
    // Written with negations because every comparison with NaN is false, so a NaN bound sets no
    // limit.
    return !(value < min) && !(value > max);
}

// Swapping the other separator for the user's and reading with the user's separator comes down to
// reading the one separator there can be as the decimal point, which needs neither the locale nor strtod.
double StrToFloatTolerant(const std::string& text) {
    return HasNumberForm(text, false) ? ParseValidNumber(text) : 0.0;
}

bool IsQuarterHour(double hours) {
    // For example, 5.75 × 4 = 23 is whole and passes, while 5.3 × 4 = 21.2 does not; infinity and
    // NaN fail the isfinite test first.
    return std::isfinite(hours) && hours * 4 == std::nearbyint(hours * 4);
}

double NearestQuarterHour(double hours) {
    return std::nearbyint(hours * 4) / 4;
}

// When both are NaN, a (NaN) is returned; MaxOfValid below behaves the same.
double MinOfValid(double a, double b) {
    return !std::isnan(b) && (std::isnan(a) || b < a) ? b : a;
}

double MaxOfValid(double a, double b) {
    return !std::isnan(b) && (std::isnan(a) || b > a) ? b : a;
}

double PositiveMod(double modulus, double value) {
    if (!(modulus > 0.0) || !std::isfinite(value)) {
        return value;
    }
    // One step instead of repeated subtraction, which would take forever for values far out of range.
    const double result = value - modulus * std::floor(value / modulus);
    // Rounding can land exactly on the modulus. Value −1e-20 with modulus 24 gives floor −1 and
    // −1e-20 + 24, which is 24 as a double, so 0 is returned instead.
    return result >= modulus || result < 0.0 ? 0.0 : result;
}

std::string ReplaceText(const std::string& text, const std::string& oldPart, const std::string& newPart,
                        bool all) {
    // An empty oldPart would match at every position without advancing the loop below, so the text
    // comes back unchanged.
    if (oldPart.empty()) {
        return text;
    }
    std::string result;
    std::size_t from = 0;
    std::size_t found;
    while ((found = text.find(oldPart, from)) != std::string::npos) {
        result.append(text, from, found - from);
        result += newPart;
        // Scanning resumes after the replaced occurrence, so matches never overlap and newPart is
        // never searched again.
        from = found + oldPart.size();
        if (!all) {
            break;
        }
    }
    result.append(text, from, std::string::npos);
    return result;
}

int CountText(const std::string& text, const std::string& part) {
    // An empty part would be found again at the same place forever, so it counts nothing.
    if (part.empty()) {
        return 0;
    }
    int count = 0;
    for (std::size_t found = text.find(part); found != std::string::npos;
         found = text.find(part, found + part.size())) {
        ++count;
    }
    return count;
}

std::string LowerCase(std::string text) {
    // Each byte goes to tolower as an unsigned char, since passing it a negative value other than
    // EOF is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> SplitListText(const std::string& text) {
    // Every byte up to the space counts as blank, control characters included.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i])) {
            ++i;
        }
    };
    skipBlanks();
    while (i < n) {
        std::string item;
        // A quoted item runs to its closing quote and may hold blanks and commas; without a
        // closing quote it takes the rest of the text.
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            // An unquoted item ends at a blank or a comma, so "a b" gives two items.
            while (i < n && !isBlank(text[i]) && text[i] != ',') {
                item += text[i++];
            }
        }
        items.push_back(item);
        skipBlanks();
        // Only one comma is consumed after each item. In "a,,b" the second comma then begins an
        // item that ends at once, giving "a", "" and "b".
        if (i < n && text[i] == ',') {
            ++i;
            // A comma at the very end would otherwise end the loop without the empty item after
            // it.
            if (i == n) {
                items.emplace_back();
            }
            skipBlanks();
        }
    }
    return items;
}

std::string RandomID(int length, int alphabet) {
    static const std::string Alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static const std::string LowerAlphanumeric = "0123456789abcdefghijklmnopqrstuvwxyz";
    static const std::string Printable = [] {
        std::string characters;
        for (char c = '!'; c <= '~'; ++c) {
            characters += c;
        }
        return characters;
    }();
    const std::string& characters = alphabet == 2   ? LowerAlphanumeric
                                    : alphabet == 3 ? Printable
                                                    : Alphanumeric;
    // One engine per thread, so that the download thread may draw identifiers too.
    thread_local std::mt19937 engine(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device()()));
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string result;
    // Each character is drawn independently over the whole chosen alphabet; a length of zero or
    // less gives an empty text.
    for (int i = 0; i < length; ++i) {
        result += characters[pick(engine)];
    }
    return result;
}

namespace {

// t is first reduced into 0..1, so callers may pass h ± 1/3. The channel rises from p to q over
// the first sixth, stays at q up to one half, falls back to p by two thirds, and stays at p after
// that.
int HueChannel(double p, double q, double t) {
    t -= std::floor(t);
    double value = p;
    if (t < 1.0 / 6.0) {
        value = p + (q - p) * 6.0 * t;
    } else if (t < 0.5) {
        value = q;
    } else if (t < 2.0 / 3.0) {
        value = p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    // Lightness or saturation outside 0..1 must not spill into the neighbouring channel.
    return static_cast<int>(std::clamp(std::round(value * 255.0), 0.0, 255.0));
}

} // namespace

TColor HSLToColor(double lightness, double saturation, double hue) {
    const double l = lightness;
    const double s = saturation;
    // For example, lightness 0.5, saturation 1 and hue 0 give q = 1 and p = 0. Red at t = 1/3
    // takes q (255), green at t = 0 gets 0, and blue at t = 2/3 gets p (0), so the result is pure
    // red.
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    const double h = hue / 360.0 - std::floor(hue / 360.0);
    const int red = HueChannel(p, q, h + 1.0 / 3.0);
    const int green = HueChannel(p, q, h);
    const int blue = HueChannel(p, q, h - 1.0 / 3.0);
    // Packed with red in the lowest byte, as ColorRed, ColorGreen and ColorBlue unpack it.
    return static_cast<TColor>(red + 256 * green + 65536 * blue);
}

TColor SeriesColor(int index, double hueOffset, double lightness, double saturation) {
    // Index 0 takes hueOffset itself. Index 1 adds log2 3 × 360 ≈ 570.6, which is 210.6 degrees
    // past it. The step between successive hues shrinks as the index grows.
    return HSLToColor(lightness, saturation, std::log2(2.0 * index + 1.0) * 360.0 + hueOffset);
}

double Luminance(TColor colour) {
    // The three weights add up to 1, so white gives exactly 1.
    return (0.299 * ColorRed(colour) + 0.587 * ColorGreen(colour) + 0.114 * ColorBlue(colour)) / 255.0;
}

void CopyToClipboard(const std::string& text) {
    UserDialogs().SetClipboardText(text);
}

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, the same as one set to empty text.
    return value != nullptr ? value : "";
}

} // namespace

std::string AppDataFolder() {
    std::string base = Variable("XDG_DATA_HOME");
    // HOME is used only when XDG_DATA_HOME is unset or empty.
    if (base.empty() && !Variable("HOME").empty()) {
        base = Variable("HOME") + "/.local/share";
    }
    if (base.empty()) {
        // With neither variable, the folder falls back to the program's own, which is itself empty
        // when /proc/self/exe cannot be read.
        return ProgramFolder();
    }
    return base + "/BRH/Lumeroc";
}

std::string ProgramFolder() {
    std::error_code error;
    // The error_code overload reports failure instead of throwing; on Linux /proc/self/exe links
    // to the running executable.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}
