#pragma once
// What the cairo targets share, the screen's raster (TRTAGG) and the PDF and SVG documents
// (TRTCairoDocument): paths and shapes built on a cairo context, and the line settings the next stroke
// applies. Each target says which context draws, whether its transform collapses everything, and how a
// path is painted in its colours.

#include "render/RenderTargets.h"

struct _cairo;
struct _cairo_surface;

class TCairoTarget : public TRenderTarget {
public:
    void DrawShape(std::uint8_t kind, std::uint8_t mode, const std::vector<double>& values) override;
    void SetLineWidth(double width) override;
    // Cap and join take effect at the next StrokePath.
    void SetLineCap(std::uint8_t cap) override;
    void SetLineJoin(std::uint8_t join) override;
    void FillPath() override;
    void FillPathWith(double r, double g, double b, double a) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void NewPath() override;
    void ClosePath() override;
    void StrokePath() override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Rectangle(std::uint8_t mode, double x, double y, double w, double h) override;
    void Circle(std::uint8_t mode, double x, double y, double r) override;
    void Ellipse(std::uint8_t mode, double x, double y, double rx, double ry, double angle) override;
    void Arc(std::uint8_t mode, double x, double y, double r, double start, double sweep) override;
    void Star(int n, std::uint8_t mode, double x, double y, double r1, double r2, double angle) override;
    void Polygon(int n, std::uint8_t mode, double x, double y, double r, double angle) override;

protected:
    // The context paths are built on; null while the target has none.
    virtual _cairo* PathContext() const = 0;
    // Cairo refuses a singular matrix for good, so the targets keep their transform beside it; while it is
    // singular everything drawn collapses, so nothing is drawn.
    virtual bool SingularTransform() const = 0;
    // Fills and strokes the current path, keeping it; a fully transparent colour stands for "no fill" or
    // "no stroke".
    virtual void PaintPath(bool fill, bool stroke) = 0;

    // A pixel of cairo's ARGB32 and RGB24 formats, opaque, from red, green and blue bytes.
    static std::uint32_t OpaquePixel(const std::uint8_t* rgb) {
        return 0xFF000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    // The block as an image surface of its own size; null when cairo cannot make one.
    static _cairo_surface* PixelImage(const TPixelBlock& pixels);

private:
    // The context when there is one and its transform draws; null otherwise.
    _cairo* DrawingContext() const;

    int PendingCap = 0;  // cairo's numbering
    int PendingJoin = 0; // cairo's numbering
};
