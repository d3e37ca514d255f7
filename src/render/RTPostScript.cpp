/*
 * Builds an EPS document as text in Stream. InitSized writes the header and a prolog that defines
 * short operator names, clips to the output box and flips y; each drawing call then appends
 * commands, and the destructor hands the text to the save dialog. Every number goes through
 * AppendNumber in one short fixed-point form. The fill colour is written at once into the graphics
 * state, while the stroke colour is kept in StrokeColor and written inside gs/gr only where a
 * stroke needs it, so strokes never change the fill colour. SetTitle and DrawPixels edit the
 * header in place after drawing has begun.
 */
#include "render/RTPostScript.h"

#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/Bitmap.h"
#include "render/PostScriptImage.h"
#include "render/SaveThroughDialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace {

constexpr int CoordinateDecimals = 2;
constexpr int AngleDecimals = 3;
constexpr int ColorDecimals = 3;
constexpr int ScaleDecimals = 5;
const char* const LanguageLevel2 = "%%LanguageLevel: 2";

// Writes value rounded to decimals places (0 to 5, the range of Powers) as plain digits. Example:
// -3.14159 with 2 gives scaled 314, digits "314", integer part "-3" and fraction "14", so "-3.14".
// 0.05 with 3 gives digits "50", trimmed to "5" and padded to "0.05". 2.0 with 2 gives "200",
// whose fraction "00" trims away entirely, so just "2".
void AppendNumber(std::string& out, double value, int decimals) {
    static constexpr double Powers[] = {1, 10, 100, 1000, 10000, 100000};
    // NaN or infinity would make the document unreadable; such a value stands for nothing drawable.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    const bool negative = value < 0;
    const double scaled = std::fabs(value) * Powers[decimals];
    // The default rounding mode rounds ties to even.
    const double rounded = std::nearbyint(scaled);
    // A value that rounds to zero returns before any sign is written, so -0.001 with 2 decimals
    // gives "0", never "-0".
    if (scaled < 0.5 || rounded == 0) {
        out += '0';
        return;
    }
    char digits[320];
    char* end = nullptr;
    // Below 1e18 the conversion to an integer is exact. Larger values are printed as fixed
    // doubles, and digits is big enough for the largest finite double.
    if (rounded < 1e18) {
        end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(rounded)).ptr;
    } else {
        end = std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 0).ptr;
    }
    const int count = static_cast<int>(end - digits);
    if (negative) {
        out += '-';
    }
    char* fraction = digits;
    // Digits before the last decimals places form the integer part; with no more digits than
    // decimals, every digit belongs to the fraction.
    if (count > decimals) {
        out.append(digits, count - decimals);
        fraction = end - decimals;
    }
    while (end > fraction && end[-1] == '0') {
        --end;
    }
    if (end == fraction) {
        return;
    }
    if (count > decimals) {
        out += '.';
    } else {
        out += "0.";
        out.append(decimals - count, '0');
    }
    out.append(fraction, end);
}

// Appends one grey value when the components (nearly) agree, else "r g b"; returns whether it was grey.
bool AppendColor(std::string& out, double r, double g, double b) {
    // Example: (0.5, 0.505, 0.5) lies within 0.01, so it is written as the mean, 0.502.
    if (std::fabs(r - g) < 0.01 && std::fabs(r - b) < 0.01) {
        AppendNumber(out, (r + g + b) * 0.33333333333, ColorDecimals);
        return true;
    }
    AppendNumber(out, r, ColorDecimals);
    out += ' ';
    AppendNumber(out, g, ColorDecimals);
    out += ' ';
    AppendNumber(out, b, ColorDecimals);
    return false;
}

// A platform colour is grey only when its three bytes are equal.
bool AppendColor(std::string& out, std::uint32_t color) {
    const std::uint8_t r = ColorRed(color);
    const std::uint8_t g = ColorGreen(color);
    const std::uint8_t b = ColorBlue(color);
    if (r == g && r == b) {
        AppendNumber(out, r / 255.0, ColorDecimals);
        return true;
    }
    AppendNumber(out, r / 255.0, ColorDecimals);
    out += ' ';
    AppendNumber(out, g / 255.0, ColorDecimals);
    out += ' ';
    AppendNumber(out, b / 255.0, ColorDecimals);
    return false;
}

// The terminator selects sg (setgray) for one value and s (setrgbcolor) for three, both defined in
// the prolog.
const char* ColorOperator(bool grey) {
    return grey ? " sg\r\n" : " s\r\n";
}

// A count from a value array; anything that is not a usable count draws nothing.
int CountValue(double value) {
    // NaN, negative values and values above 1e6 give 0; other values are truncated, so 5.9 gives
    // 5.
    return std::isfinite(value) && value >= 0 && value <= 1e6 ? static_cast<int>(value) : 0;
}

double Today() {
    // The creation date is the local calendar day.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

// Gives the same text that the document writes, for callers outside this file.
std::string PostScriptNumber(double value, int decimals) {
    std::string text;
    AppendNumber(text, value, decimals);
    return text;
}

TRTPostScript::~TRTPostScript() {
    // Nothing is offered when InitSized never succeeded, or when an exception began unwinding
    // after construction.
    if (!Initialised || std::uncaught_exceptions() != ExceptionsAtCreation) {
        return;
    }
    TFileDialogRequest request;
    request.Filter = "Encapsulated PostScript (*.eps)|*.eps";
    request.DefaultExtension = "eps";
    SaveThroughDialog(request, [this] { return Stream; });
}

void TRTPostScript::WriteLine(const char* text) {
    Stream += text;
    Stream += "\r\n";
}

void TRTPostScript::WriteNumber(double value, int decimals) {
    AppendNumber(Stream, value, decimals);
    Stream += ' ';
}

void TRTPostScript::WriteStrokeColor() {
    // A grey string is a single number with no blank, so a missing blank selects sg.
    Stream += StrokeColor;
    Stream += ColorOperator(StrokeColor.find(' ') == std::string::npos);
}

void TRTPostScript::DrawShape(std::uint8_t kind, std::uint8_t mode, const std::vector<double>& values) {
    // A circle needs 3 values, an ellipse or polygon 5 and a star 6. Any other kind,
    // ShapeRectangle included, returns without writing anything, as does a values vector that is
    // too short.
    const std::size_t needed = kind == ShapeCircle ? 3 : kind == ShapeEllipse || kind == ShapePolygon ? 5 : 6;
    if ((kind != ShapeCircle && kind != ShapeEllipse && kind != ShapeStar && kind != ShapePolygon) ||
        values.size() < needed) {
        return;
    }
    const bool stroke = mode == DrawOutlineOnly || mode == DrawFillAndOutline;
    const bool fill = mode == DrawFill || mode == DrawFillAndOutline;
    // The ellipse moves and turns the coordinate system, which must not outlive the shape.
    const bool enclose = stroke || kind == ShapeEllipse;
    if (enclose) {
        WriteLine("gs");
    }
    NewPath();
    switch (kind) {
    case ShapeCircle:
        WriteNumber(values[0], CoordinateDecimals);
        WriteNumber(values[1], CoordinateDecimals);
        WriteNumber(values[2], CoordinateDecimals);
        WriteLine("0 360 arc");
        break;
    case ShapeEllipse:
        Translate(values[0], values[1]);
        // values[4] is in degrees, while the star and polygon take their start angle in radians.
        Rotate(values[4]);
        EllipsePath(values[2], values[3]);
        break;
    case ShapeStar:
        VerticesPath(
            StarVertices(values[0], values[1], values[2], values[3], values[4], CountValue(values[5])));
        break;
    case ShapePolygon:
        VerticesPath(PolygonVertices(values[0], values[1], values[2], values[3], CountValue(values[4])));
        break;
    }
    ClosePath();
    if (mode == DrawFillAndOutline) {
        // fill consumes the path, which the outline still needs.
        WriteLine("gs");
    }
    if (fill) {
        WriteLine("fill");
    }
    if (mode == DrawFillAndOutline) {
        WriteLine("gr");
    }
    if (stroke) {
        WriteStrokeColor();
        StrokePath();
    }
    if (enclose) {
        WriteLine("gr");
    }
}

bool TRTPostScript::Attach(TBitmap& bitmap) {
    return Init(bitmap.GetWidth(), bitmap.GetHeight());
}

bool TRTPostScript::Init(int width, int height) {
    return InitSized(width, height, width, height);
}

bool TRTPostScript::InitForBitmap(const TBitmap& bitmap, int outWidth, int outHeight) {
    return InitSized(bitmap.GetWidth(), bitmap.GetHeight(), outWidth, outHeight);
}

bool TRTPostScript::InitSized(int width, int height, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return false;
    }
    try {
        const std::string outW = std::to_string(outWidth);
        const std::string outH = std::to_string(outHeight);
        std::string prolog;
        // The prolog defines the short names the drawing calls use (r, rc, s, sg, t, m, l, c, gs,
        // gr, np, cp). It then clips to the output box, moves the origin to the top left and
        // scales logical units to points with y negated. Example: a width of 800 at an outWidth of
        // 400, with equal heights, writes "0.5 -0.5 scale".
        for (const std::string& line : {
                 std::string("%!PS-Adobe-3.0 EPSF-3.0"),
                 std::string("%%Creator: Lumeroc"),
                 "%%Title: " + Title,
                 "%%CreationDate: (" + FormatShortDate(Today()) + ")",
                 "%%BoundingBox: 0 0 " + outW + " " + outH,
                 std::string(LanguageLevel2),
                 std::string("%%EndComments"),
                 std::string("/r {rectfill} bind def"),
                 std::string("/rc {rectclip} bind def"),
                 std::string("/s {setrgbcolor} bind def"),
                 std::string("/sg {setgray} bind def"),
                 std::string("/t {translate} bind def"),
                 std::string("/m {moveto} bind def"),
                 std::string("/l {lineto} bind def"),
                 std::string("/c {curveto} bind def"),
                 std::string("/gs {gsave} bind def"),
                 std::string("/gr {grestore} bind def"),
                 std::string("/np {newpath} bind def"),
                 std::string("/cp {closepath} bind def"),
                 "0 0 " + outW + " " + outH + " rc",
                 "0 " + outH + " translate",
                 PostScriptNumber(static_cast<double>(outWidth) / width, ScaleDecimals) + " -" +
                     PostScriptNumber(static_cast<double>(outHeight) / height, ScaleDecimals) + " scale",
                 std::string("2 setlinecap"),
                 std::string("1 setlinejoin"),
             }) {
            prolog += line;
            prolog += "\r\n";
        }
        // Stream is replaced only after the whole prolog is built. If an exception is thrown, the
        // call returns false and Initialised stays false, so the destructor saves nothing.
        Stream = std::move(prolog);
    } catch (const std::exception&) {
        return false;
    }
    // Matches the black that a new PostScript graphics state starts with, for both fill and
    // stroke.
    StrokeColor = "0";
    ScaleX = static_cast<double>(outWidth) / width;
    ScaleY = static_cast<double>(outHeight) / height;
    Initialised = true;
    return true;
}

void TRTPostScript::SetTitle(const std::string& title) {
    std::string line = title;
    // A comment ends at the line's end.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (Initialised) {
        const std::string marker = "%%Title: ";
        // Edits the header in place, so a title known only after drawing still lands in the
        // %%Title comment.
        const std::size_t start = Stream.find(marker) + marker.size();
        Stream.replace(start, Stream.find("\r\n", start) - start, line);
    }
    // Kept for a later InitSized, whose prolog writes Title.
    Title = std::move(line);
}

void TRTPostScript::Translate(double x, double y) {
    // Offsets this small would print as "0 0" at two decimals, so the no-op command is left out.
    if (std::fabs(x) <= 1e-7 && std::fabs(y) <= 1e-7) {
        return;
    }
    WriteNumber(x, CoordinateDecimals);
    WriteNumber(y, CoordinateDecimals);
    WriteLine("translate");
}

void TRTPostScript::Rotate(double degrees) {
    // Angles up to 1e-4 would print as 0 at three decimals, so no rotate is written.
    if (std::fabs(degrees) <= 1e-4) {
        return;
    }
    WriteNumber(degrees, AngleDecimals);
    WriteLine("rotate");
}

void TRTPostScript::Scale(double sx, double sy) {
    WriteNumber(sx, CoordinateDecimals);
    WriteNumber(sy, CoordinateDecimals);
    WriteLine("scale");
}

void TRTPostScript::SaveState() {
    WriteLine("gs");
}

void TRTPostScript::RestoreState() {
    WriteLine("gr");
}

void TRTPostScript::SetFillColorRGBA(double r, double g, double b, double) {
    // Alpha is not written; the colour takes effect at once, in the current graphics state.
    const bool grey = AppendColor(Stream, r, g, b);
    Stream += ColorOperator(grey);
}

void TRTPostScript::SetFillColor(std::uint32_t color) {
    const bool grey = AppendColor(Stream, color);
    Stream += ColorOperator(grey);
}

void TRTPostScript::SetStrokeColorRGBA(double r, double g, double b, double) {
    StrokeColor.clear();
    AppendColor(StrokeColor, r, g, b);
}

void TRTPostScript::SetStrokeColor(std::uint32_t color) {
    StrokeColor.clear();
    AppendColor(StrokeColor, color);
}

void TRTPostScript::SetLineWidth(double width) {
    WriteNumber(width, CoordinateDecimals);
    WriteLine("setlinewidth");
}

void TRTPostScript::SetLineCap(std::uint8_t cap) {
    static const char* const Lines[] = {"0 setlinecap", "1 setlinecap", "2 setlinecap"};
    // Values above CapSquare write nothing, which keeps the index within the table's three
    // entries.
    if (cap <= CapSquare) {
        WriteLine(Lines[cap]);
    }
}

void TRTPostScript::SetLineJoin(std::uint8_t join) {
    static const char* const Lines[] = {"0 setlinejoin", "1 setlinejoin", "2 setlinejoin"};
    if (join <= JoinBevel) {
        WriteLine(Lines[join]);
    }
}

void TRTPostScript::SetFont(const std::string& name, bool bold, bool italic, double size) {
    TRenderTarget::SetFont(name, bold, italic, size);
    // The outline renderer takes a whole size: std::lround turns 10.6 into 11.
    Text.SetFont(name, CheckedInteger(std::lround(size)), false, italic, bold);
}

void TRTPostScript::FillPath() {
    WriteLine("fill");
}

void TRTPostScript::FillPathWith(double r, double g, double b, double) {
    // Always uses setrgbcolor, even for grey, and no gs, so this colour remains the fill colour
    // afterwards.
    WriteNumber(r, ColorDecimals);
    WriteNumber(g, ColorDecimals);
    WriteNumber(b, ColorDecimals);
    WriteLine("s fill");
}

void TRTPostScript::Clear(double r, double g, double b, double a) {
    // clippath makes the current clip the path, so the fill covers the whole visible area, such as
    // an open viewport.
    WriteLine("clippath");
    FillPathWith(r, g, b, a);
}

void TRTPostScript::DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                             double angle) {
    DrawTextOutline(Text, text, x, y, alignX, alignY, angle);
}

void TRTPostScript::MoveTo(double x, double y) {
    WriteNumber(x, CoordinateDecimals);
    WriteNumber(y, CoordinateDecimals);
    WriteLine("m");
}

void TRTPostScript::LineTo(double x, double y) {
    WriteNumber(x, CoordinateDecimals);
    WriteNumber(y, CoordinateDecimals);
    WriteLine("l");
}

void TRTPostScript::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    for (const double value : {x1, y1, x2, y2, x3, y3}) {
        WriteNumber(value, CoordinateDecimals);
    }
    WriteLine("c");
}

void TRTPostScript::NewPath() {
    WriteLine("np");
}

void TRTPostScript::ClosePath() {
    WriteLine("cp");
}

void TRTPostScript::StrokePath() {
    // Inside gsave: the stroke colour must not become the fill colour, and the path stays for a fill.
    WriteLine("gs");
    WriteStrokeColor();
    WriteLine("stroke");
    WriteLine("gr");
}

void TRTPostScript::Line(double x1, double y1, double x2, double y2) {
    // np would discard the caller's current path; the outer gs/gr restores that path and the
    // colour once the line is drawn.
    WriteLine("gs");
    WriteStrokeColor();
    NewPath();
    MoveTo(x1, y1);
    LineTo(x2, y2);
    StrokePath();
    WriteLine("gr");
}

void TRTPostScript::Rectangle(std::uint8_t mode, double x, double y, double w, double h) {
    // Negative sizes are flipped: x 10 with w -4 becomes x 6 with w 4.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const bool stroke = mode == DrawOutlineOnly || mode == DrawFillAndOutline;
    if (stroke) {
        WriteLine("gs");
    }
    if (mode == DrawFill || mode == DrawFillAndOutline) {
        for (const double value : {x, y, w, h}) {
            WriteNumber(value, CoordinateDecimals);
        }
        // rectfill neither uses nor changes the current path.
        WriteLine("r");
    }
    if (stroke) {
        WriteStrokeColor();
        for (const double value : {x, y, w, h}) {
            WriteNumber(value, CoordinateDecimals);
        }
        // rectstroke runs inside gs, so gr drops the stroke colour set just before it.
        WriteLine("rectstroke");
        WriteLine("gr");
    }
}

void TRTPostScript::Circle(std::uint8_t mode, double x, double y, double r) {
    DrawShape(ShapeCircle, mode, {x, y, r});
}

void TRTPostScript::Ellipse(std::uint8_t mode, double x, double y, double rx, double ry, double angle) {
    DrawShape(ShapeEllipse, mode, {x, y, rx, ry, angle});
}

void TRTPostScript::Star(int n, std::uint8_t mode, double x, double y, double r1, double r2, double angle) {
    DrawShape(ShapeStar, mode, {x, y, r1, r2, DegreesToRadians(angle), static_cast<double>(n)});
}

void TRTPostScript::Polygon(int n, std::uint8_t mode, double x, double y, double r, double angle) {
    DrawShape(ShapePolygon, mode, {x, y, r, DegreesToRadians(angle), static_cast<double>(n)});
}

void TRTPostScript::BeginViewport(double x, double y, double w, double h) {
    // This gs is undone only by EndViewport, which must follow to drop both the translation and
    // the clip.
    WriteLine("gs");
    WriteNumber(x, CoordinateDecimals);
    WriteNumber(y, CoordinateDecimals);
    WriteLine("t");
    Stream += "0 0 ";
    WriteNumber(w, CoordinateDecimals);
    WriteNumber(h, CoordinateDecimals);
    WriteLine("rc");
}

void TRTPostScript::EndViewport() {
    WriteLine("gr");
}

double TRTPostScript::TextWidth(const std::string& text) {
    return Text.TextWidth(text);
}

void TRTPostScript::DrawPixels(double x, double y, double w, double h, const TPixelBlock& pixels) {
    if (pixels.Width <= 0 || pixels.Height <= 0 ||
        pixels.RGB.size() < static_cast<std::size_t>(pixels.Width) * pixels.Height * 3) {
        return;
    }
    // Flate is a level 3 filter; the header was written before anything was drawn.
    const std::size_t level = Stream.find(LanguageLevel2);
    if (level != std::string::npos) {
        // The last character of the level comment is its digit, changed from 2 to 3. After the
        // first image the level-2 text is gone, so later images find nothing to change.
        Stream[level + std::char_traits<char>::length(LanguageLevel2) - 1] = '3';
    }
    WriteLine("gs");
    WriteNumber(x, CoordinateDecimals);
    WriteNumber(y, CoordinateDecimals);
    WriteLine("t");
    // After translating to the corner, scaling by w and h stretches what AppendImage writes over
    // the rectangle. The factors use five decimals, like the prolog's scale.
    WriteNumber(w, ScaleDecimals);
    WriteNumber(h, ScaleDecimals);
    WriteLine("scale");
    AppendImage(Stream, pixels);
    WriteLine("gr");
}
