#pragma once
// The PDF and SVG targets: cairo's vector surfaces drawn by the same operations as the screen, in the
// chart's logical units scaled onto the output size in points (or, for SVG, pixels). Text is the font's
// own glyphs, so a PDF is searchable and carries the subsets of its fonts; SVG writes the glyphs as
// outlines. Like the EPS target it is a document, not a raster: charts put fine actogram cells into one
// embedded image and everything else as vectors. Destroying an initialised target asks for a file name
// and saves the document through a temporary file.

#include "render/CairoTarget.h"
#include "render/TextRender.h"

#include <cairo.h>

#include <exception>
#include <string>
#include <vector>

enum class TDocumentFormat { PDF, SVG };

class TRTCairoDocument : public TCairoTarget {
public:
    explicit TRTCairoDocument(TDocumentFormat format);
    ~TRTCairoDocument() override;

    bool Attach(TBitmap& bitmap) override;
    bool Init(int width, int height) override;
    bool InitForBitmap(const TBitmap& bitmap, int outWidth, int outHeight) override;
    // False for a size that is not positive or a surface cairo refuses.
    bool InitSized(int width, int height, int outWidth, int outHeight) override;
    void Translate(double x, double y) override;
    void Rotate(double degrees) override;
    void Scale(double sx, double sy) override;
    // The coordinate transform, clip, line width, cap and join are saved; colours are not.
    void SaveState() override;
    void RestoreState() override;
    void SetFillColorRGBA(double r, double g, double b, double a) override;
    void SetFillColor(std::uint32_t color) override;
    void SetStrokeColorRGBA(double r, double g, double b, double a) override;
    void SetStrokeColor(std::uint32_t color) override;
    void SetFont(const std::string& name, bool bold, bool italic, double size) override;
    // Paints the current viewport (or the page) with the colour; a transparent colour leaves it as it is.
    void Clear(double r, double g, double b, double a) override;
    void DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                  double angle) override;
    void BeginViewport(double x, double y, double w, double h) override;
    void EndViewport() override;
    double TextWidth(const std::string& text) override;
    // One embedded image, its pixels kept (no smoothing between them).
    void DrawPixels(double x, double y, double w, double h, const TPixelBlock& pixels) override;
    // Points (or SVG pixels) per logical unit.
    double OutputScaleX() const override { return ScaleX; }
    double OutputScaleY() const override { return ScaleY; }

    // The PDF's document title; set before the target is destroyed.
    std::string Title;
    // SVG only, set before the initialisation: width and height in pixels rather than points.
    bool PixelUnits = false;

protected:
    _cairo* PathContext() const override { return Context; }
    bool SingularTransform() const override { return Singular; }
    void PaintPath(bool fill, bool stroke) override;

private:
    struct TColorRGBA {
        double R = 0, G = 0, B = 0, A = 1;
    };
    struct TState {
        cairo_matrix_t Transform;
        bool Singular;
    };

    bool Drawing() const { return Context && !Singular; }
    void ApplyTransform();
    void UseColor(const TColorRGBA& color);
    // Writes the finished document; empty when nothing was drawn.
    std::string Finish();

    TDocumentFormat Format;
    // A drawing that ends in an exception is not saved.
    int ExceptionsAtCreation = std::uncaught_exceptions();
    cairo_surface_t* Surface = nullptr;
    cairo_t* Context = nullptr;
    std::string Document;
    double ScaleX = 1;
    double ScaleY = 1;
    // Kept beside cairo's (see SingularTransform).
    cairo_matrix_t Transform{};
    bool Singular = false;
    std::vector<TState> States;
    int OpenViewports = 0;
    TColorRGBA Fill;
    TColorRGBA Stroke;
    // The text's layout in output-independent units, as the PNG writer lays it out.
    TTextRender Text;
};
