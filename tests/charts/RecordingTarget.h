/*
 * Implements every TRenderTarget call either as a no-op or by appending to public vectors that
 * tests inspect after drawing. Translate, SaveState/RestoreState and BeginViewport/EndViewport
 * keep a running origin, and each recorded text and rectangle stores the origin in force when it
 * was drawn. MoveTo and LineTo build Path, StrokePath copies it into Strokes, and NewPath clears
 * it. The last colour set by either fill call is stamped on each rectangle, and circles, stars and
 * polygons are kept both as centres in Dots and as outlines in Shapes.
 */
#pragma once
// A render target that draws nothing: it records rectangles, texts and filled shapes, and measures text
// as 7 units per character, so that chart layout can be checked without fonts.

#include "render/RenderTargets.h"

#include <string>
#include <vector>

class TRecordingTarget : public TRenderTarget {
public:
    struct TText {
        std::string Text;
        double X, Y, AlignX, AlignY, Angle;
        double OriginX, OriginY; // the translation in force
    };
    // A filled circle (its radius) or a star or polygon (its outline).
    struct TShape {
        // ShapeCircle, ShapeStar or ShapePolygon; Radius is set only for circles and Vertices only
        // for the other two.
        std::uint8_t Kind;
        double X, Y, Radius;
        std::vector<TCurvePoint> Vertices;
    };
    struct TRect {
        double X, Y, W, H;
        // RGB without alpha, taken from the fill colour in force when the rectangle was drawn.
        std::uint32_t Fill;
        double OriginX, OriginY;
    };

    void DrawShape(std::uint8_t, std::uint8_t, const std::vector<double>&) override {}
    // Setup calls report success without allocating anything.
    bool Attach(TBitmap&) override { return true; }
    bool Init(int, int) override { return true; }
    bool InitForBitmap(const TBitmap&, int, int) override { return true; }
    bool InitSized(int, int, int, int) override { return true; }
    // Offsets add up; rotation and scale do not change how they combine.
    void Translate(double x, double y) override {
        OriginX += x;
        OriginY += y;
    }
    // Rotation is tracked only so that SaveState and RestoreState can carry it.
    void Rotate(double degrees) override { Rotation += degrees; }
    void Scale(double, double) override {}
    // Each entry is {OriginX, OriginY, Rotation}.
    void SaveState() override { Saved.push_back({OriginX, OriginY, Rotation}); }
    // A RestoreState with nothing saved is ignored, rather than popping an empty stack.
    void RestoreState() override {
        if (!Saved.empty()) {
            OriginX = Saved.back()[0];
            OriginY = Saved.back()[1];
            Rotation = Saved.back()[2];
            Saved.pop_back();
        }
    }
    // Channels in 0..1 are rounded to 0..255 and alpha is dropped; for example r = 1 gives 255.5,
    // which becomes 255.
    void SetFillColorRGBA(double r, double g, double b, double) override {
        Fill = MakeColor(static_cast<std::uint8_t>(r * 255 + 0.5), static_cast<std::uint8_t>(g * 255 + 0.5),
                         static_cast<std::uint8_t>(b * 255 + 0.5));
    }
    // Masking off the top byte lets recorded fills compare equal to MakeColor values, whatever the
    // alpha.
    void SetFillColor(std::uint32_t color) override { Fill = color & 0xFFFFFF; }
    void SetStrokeColorRGBA(double, double, double, double) override {}
    void SetStrokeColor(std::uint32_t) override {}
    void SetLineWidth(double width) override { LineWidth = width; }
    void SetLineCap(std::uint8_t) override {}
    void SetLineJoin(std::uint8_t) override {}
    void FillPath() override {}
    void FillPathWith(double, double, double, double) override {}
    void Clear(double, double, double, double) override { ++Clears; }
    void DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                  double angle) override {
        Texts.push_back({text, x, y, alignX, alignY, angle, OriginX, OriginY});
    }
    void MoveTo(double x, double y) override {
        // The index is stored before the first point is pushed: MoveTo, LineTo, MoveTo gives
        // starts {0, 2}.
        SubPathStarts.push_back(Path.size());
        Path.push_back({x, y});
    }
    void LineTo(double x, double y) override { Path.push_back({x, y}); }
    void CurveTo(double, double, double, double, double, double) override {}
    void NewPath() override {
        Path.clear();
        SubPathStarts.clear();
    }
    void ClosePath() override {}
    // Copies the current path, so stroking twice without NewPath records the same points twice.
    void StrokePath() override { Strokes.push_back(Path); }
    void Line(double, double, double, double) override {}
    void Rectangle(std::uint8_t, double x, double y, double w, double h) override {
        Rects.push_back({x, y, w, h, Fill, OriginX, OriginY});
    }
    void Circle(std::uint8_t, double x, double y, double r) override {
        Dots.push_back({x, y});
        Shapes.push_back({ShapeCircle, x, y, r, {}});
    }
    void Ellipse(std::uint8_t, double, double, double, double, double) override {}
    void Arc(std::uint8_t, double, double, double, double, double) override {}
    void Star(int n, std::uint8_t, double x, double y, double r1, double r2, double angle) override {
        Dots.push_back({x, y});
        // Star and polygon outlines are computed from the angle converted from degrees to radians,
        // so tests can measure their extent and area.
        Shapes.push_back({ShapeStar, x, y, 0, StarVertices(x, y, r1, r2, DegreesToRadians(angle), n)});
    }
    void Polygon(int n, std::uint8_t, double x, double y, double r, double angle) override {
        Dots.push_back({x, y});
        Shapes.push_back({ShapePolygon, x, y, 0, PolygonVertices(x, y, r, DegreesToRadians(angle), n)});
    }
    // The viewport origin is pushed so that EndViewport undoes exactly its own translation; width
    // and height are ignored.
    void BeginViewport(double x, double y, double, double) override {
        ++ViewportsOpened;
        Viewports.push_back({x, y});
        Translate(x, y);
    }
    void EndViewport() override {
        if (!Viewports.empty()) {
            Translate(-Viewports.back()[0], -Viewports.back()[1]);
            Viewports.pop_back();
        }
    }
    // Counts the bytes of the string, so a multi-byte UTF-8 character is measured as more than 7
    // units.
    double TextWidth(const std::string& text) override { return 7.0 * text.size(); }
    void DrawPixels(double, double, double, double, const TPixelBlock&) override {}

    // The first text drawn with exactly this string, or nullptr if there is none.
    const TText* FindText(const std::string& text) const {
        for (const TText& t : Texts) {
            if (t.Text == text) {
                return &t;
            }
        }
        return nullptr;
    }

    double OriginX = 0, OriginY = 0, Rotation = 0;
    std::uint32_t Fill = 0;
    double LineWidth = 1;
    int Clears = 0;
    int ViewportsOpened = 0;
    // Each entry is {OriginX, OriginY, Rotation}, as pushed by SaveState.
    std::vector<std::vector<double>> Saved;
    // Each entry is the {x, y} of an open viewport, as pushed by BeginViewport.
    std::vector<std::vector<double>> Viewports;
    std::vector<TText> Texts;
    std::vector<TRect> Rects;
    std::vector<std::vector<double>> Path;
    // Indices into Path where MoveTo began a sub-path.
    std::vector<std::size_t> SubPathStarts;
    // Centres of the polygons, circles and stars drawn.
    std::vector<std::vector<double>> Dots;
    std::vector<TShape> Shapes;
    // Each entry is a copy of Path taken at StrokePath.
    std::vector<std::vector<std::vector<double>>> Strokes;
};
