/*
 * Draws onto a stack of cairo image surfaces: the first wraps the attached bitmap's own pixel
 * memory, and each open viewport pushes an offscreen layer that EndViewport paints back onto the
 * surface beneath it. Every drawing call works on the top surface. That surface holds its own copy
 * of the transform, a singular flag, colours, blend mode and the cached cairo source, while the
 * stack of saved transforms is shared. Text is drawn as outlines from one large-em font scaled to
 * the font height. Pixel blocks are either copied straight into surface memory or composited as
 * scaled images. Until Attach succeeds, drawing calls return without effect.
 */
#include "render/RTAGG.h"

#include "data/Tools.h"
#include "platform/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// Layer sizes beyond cairo's limit would give a surface that silently draws nothing.
constexpr double LargestLayer = 32767;

// Em height of the surfaces' glyph outlines: results are scaled to the font height from it, so any
// height, fractional ones included, is drawn from one cache.
constexpr int RasterFontUnits = 2048;

// Maps a 0..1 component to a byte, rounding to the nearest 1/255 step, so 0.5 gives round(127.5) =
// 128. NaN throws, and so does anything that rounds outside 0..255: 1.002 gives 255.51, which
// rounds to 256.
std::uint8_t ToByte(double component) {
    const double scaled = std::round(component * 255);
    if (!(scaled >= 0 && scaled <= 255)) {
        throw std::range_error("Range check error");
    }
    return static_cast<std::uint8_t>(scaled);
}

// Pixel count of one layer side. NaN, zero and negative sizes give 0, and large sizes are capped
// at LargestLayer; 100.4 at a layer scale of 2 is 200.8, so 201 pixels.
int LayerSize(double size) {
    const double rounded = std::round(size);
    if (!(rounded > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(rounded, LargestLayer));
}

} // namespace

// One cairo context on one image surface. The transform is kept here as well as in cairo, because cairo
// refuses a singular matrix for good; while it is singular everything drawn collapses, so nothing is drawn.
struct TRTAGG::TSurface {
    cairo_surface_t* Surface = nullptr;
    cairo_t* Context = nullptr;
    TRGBA Fill;
    TRGBA Stroke;
    // Composed by Translate, Rotate, Scale and RestoreState; cairo receives it only while it is
    // invertible.
    cairo_matrix_t Transform{};
    bool Singular = false;
    bool Additive = false;
    // The colour cairo's source holds, so that a run of equal colours sets it once.
    TRGBA Source;
    bool SourceValid = false;

    ~TSurface() {
        cairo_destroy(Context);
        cairo_surface_destroy(Surface);
    }
};

TRTAGG::TRTAGG() {
    TRTAGG::SetFont(FontName, FontBold, FontItalic, FontSize);
}

TRTAGG::~TRTAGG() = default;

// The caller pushes the result onto Surfaces. It starts with the identity transform, TRGBA's
// default colours and OVER blending.
std::unique_ptr<TRTAGG::TSurface> TRTAGG::NewSurface(_cairo_surface* surface) const {
    auto result = std::make_unique<TSurface>();
    result->Surface = surface;
    result->Context = cairo_create(surface);
    cairo_matrix_init_identity(&result->Transform);
    // A fresh surface strokes with round caps and joins until a StrokePath applies the stored ones.
    cairo_set_line_cap(result->Context, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(result->Context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(result->Context, 1);
    return result;
}

bool TRTAGG::AttachSurface(TBitmap& bitmap) {
    // cairo can draw into the bitmap's memory in place only when the rows use its own ARGB32
    // stride; any other layout is refused.
    if (bitmap.IsEmpty() ||
        bitmap.Stride() != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap.GetWidth())) {
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap.Data()), CAIRO_FORMAT_ARGB32, bitmap.GetWidth(),
        bitmap.GetHeight(), bitmap.Stride());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // The old surface is dropped only once the new one is known to work, so a failed attach leaves
    // the previous bitmap attached.
    DetachSurface();
    Surfaces.push_back(NewSurface(surface));
    return true;
}

void TRTAGG::DetachSurface() {
    Viewports.clear();
    Surfaces.clear();
    States.clear();
}

bool TRTAGG::Attach(TBitmap& bitmap) {
    if (!AttachSurface(bitmap)) {
        return false;
    }
    // Unlike AttachSurface, Attach also resets the stored line style to square caps and round
    // joins, and both colours to colour 0 at full opacity.
    SetLineCap(CapSquare);
    SetLineJoin(JoinRound);
    SetFillColor(0);
    SetStrokeColor(0);
    return true;
}

// Only an attached bitmap gives this target a surface, so the three sized initialisations report
// failure and change nothing.
bool TRTAGG::Init(int, int) {
    return false;
}

bool TRTAGG::InitForBitmap(const TBitmap&, int, int) {
    return false;
}

bool TRTAGG::InitSized(int, int, int, int) {
    return false;
}

cairo_t* TRTAGG::PathContext() const {
    const TSurface* surface = Current();
    return surface ? surface->Context : nullptr;
}

bool TRTAGG::SingularTransform() const {
    const TSurface* surface = Current();
    return surface && surface->Singular;
}

void TRTAGG::ApplyTransform() {
    TSurface* surface = Current();
    cairo_matrix_t inverse = surface->Transform;
    // A zero determinant, as after Scale(0, 1), makes the inversion fail. The flag is then raised
    // and cairo keeps the last invertible matrix, while Transform goes on composing, so a later
    // RestoreState can bring drawing back.
    surface->Singular = cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS;
    if (!surface->Singular) {
        cairo_set_matrix(surface->Context, &surface->Transform);
    }
}

void TRTAGG::Translate(double x, double y) {
    if (TSurface* surface = Current()) {
        cairo_matrix_translate(&surface->Transform, x, y);
        ApplyTransform();
    }
}

void TRTAGG::Rotate(double degrees) {
    if (TSurface* surface = Current()) {
        cairo_matrix_rotate(&surface->Transform, DegreesToRadians(degrees));
        ApplyTransform();
    }
}

void TRTAGG::Scale(double sx, double sy) {
    if (TSurface* surface = Current()) {
        cairo_matrix_scale(&surface->Transform, sx, sy);
        ApplyTransform();
    }
}

// Pushes the entries in cairo's xx, yx, xy, yy, x0, y0 order, which is the order cairo_matrix_init
// takes them back in RestoreState.
void TRTAGG::SaveState() {
    if (TSurface* surface = Current()) {
        const cairo_matrix_t& m = surface->Transform;
        States.push_back({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0});
    }
}

void TRTAGG::RestoreState() {
    TSurface* surface = Current();
    if (!surface || States.empty()) {
        return;
    }
    const std::array<double, 6> saved = States.back();
    States.pop_back();
    cairo_matrix_init(&surface->Transform, saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
    ApplyTransform();
}

TRTAGG::TRGBA TRTAGG::ToRGBA(double r, double g, double b, double a) {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

// The components are checked before the surface, so out-of-range input throws even with no bitmap
// attached.
void TRTAGG::SetFillColorRGBA(double r, double g, double b, double a) {
    const TRGBA color = ToRGBA(r, g, b, a);
    if (TSurface* surface = Current()) {
        surface->Fill = color;
    }
}

void TRTAGG::SetFillColor(std::uint32_t color) {
    if (TSurface* surface = Current()) {
        surface->Fill = {ColorRed(color), ColorGreen(color), ColorBlue(color), 255};
    }
}

void TRTAGG::SetStrokeColorRGBA(double r, double g, double b, double a) {
    const TRGBA color = ToRGBA(r, g, b, a);
    if (TSurface* surface = Current()) {
        surface->Stroke = color;
    }
}

void TRTAGG::SetStrokeColor(std::uint32_t color) {
    if (TSurface* surface = Current()) {
        surface->Stroke = {ColorRed(color), ColorGreen(color), ColorBlue(color), 255};
    }
}

int TRTAGG::CeilFontSize(double size) {
    if (!(size > 0)) {
        return 0;
    }
    return CheckedInteger(std::ceil(std::min(size, 1e6)));
}

void TRTAGG::SetFont(const std::string& name, bool bold, bool italic, double size) {
    TRenderTarget::SetFont(name, bold, italic, size);
    // The outline font is always loaded at the fixed em size. Only RasterFontHeight carries the
    // requested size, and DrawText and TextWidth apply it by scaling.
    RasterFont.SetFont(name, RasterFontUnits, false, italic, bold);
    // A NaN or infinite size becomes 0. That makes DrawText's scale singular, so no text is drawn,
    // and TextWidth returns 0.
    RasterFontHeight = std::isfinite(size) ? size : 0;
    TextRender.SetFont(name, CeilFontSize(size), true, italic, bold);
}

// Skips the cairo call when the source already holds this exact colour. Each surface keeps its own
// cache, so a layer never reuses another surface's source.
void TRTAGG::UseColor(const TRGBA& color) {
    TSurface* surface = Current();
    if (surface->SourceValid && surface->Source.R == color.R && surface->Source.G == color.G &&
        surface->Source.B == color.B && surface->Source.A == color.A) {
        return;
    }
    cairo_set_source_rgba(surface->Context, color.R / 255.0, color.G / 255.0, color.B / 255.0,
                          color.A / 255.0);
    surface->Source = color;
    surface->SourceValid = true;
}

// The preserve variants keep the path, so a stroke after a fill follows the same outline. A fully
// transparent colour skips its pass.
void TRTAGG::PaintPath(bool fill, bool stroke) {
    TSurface* surface = Current();
    if (fill && surface->Fill.A > 0) {
        UseColor(surface->Fill);
        cairo_fill_preserve(surface->Context);
    }
    if (stroke && surface->Stroke.A > 0) {
        UseColor(surface->Stroke);
        cairo_stroke_preserve(surface->Context);
    }
}

void TRTAGG::Clear(double r, double g, double b, double a) {
    const TRGBA color = ToRGBA(r, g, b, a);
    TSurface* surface = Current();
    if (!surface) {
        return;
    }
    cairo_t* context = surface->Context;
    cairo_save(context);
    cairo_identity_matrix(context);
    cairo_reset_clip(context);
    // SOURCE replaces pixels, alpha included, instead of blending. Together with the identity
    // matrix and the reset clip, it covers the whole top surface whatever the blend mode or
    // transform.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(context, color.R / 255.0, color.G / 255.0, color.B / 255.0, color.A / 255.0);
    cairo_paint(context);
    cairo_restore(context);
}

void TRTAGG::DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                      double angle) {
    if (text.empty() || !Current()) {
        return;
    }
    SaveState();
    // Whole units keep the glyphs of screen labels on the same sub-pixel phase.
    Translate(std::floor(x), std::floor(y));
    Rotate(angle);
    const TCurvePoint offset =
        TextAnchorOffset(TextWidth(text), TextRender.Ascent(), TextRender.Descent(), alignX, alignY);
    Translate(std::round(offset.X), std::round(offset.Y));
    if (std::unique_ptr<TGlyphOutline> outline = RasterFont.GetTextOutline(text)) {
        // Scales the em-unit outline to the font height; a 12-unit font gives 12 / 2048 ≈ 0.00586.
        // The negative y factor turns the outline's upward y into the surface's downward rows.
        const double scale = RasterFontHeight / RasterFontUnits;
        Scale(scale, -scale);
        DrawOutline(*outline);
    }
    RestoreState();
}

void TRTAGG::BeginViewport(double x, double y, double w, double h) {
    TSurface* enclosing = Current();
    if (!enclosing) {
        return;
    }
    // The layer is placed on whole units of the enclosing surface. Negative or NaN positions fail
    // the check and throw before any layer is made.
    const double left = std::round(x);
    const double top = std::round(y);
    if (!(left >= 0 && top >= 0 && left <= UINT_MAX && top <= UINT_MAX)) {
        throw std::range_error("Range check error");
    }
    // An empty layer is still a viewport: what is drawn into it is clipped away, not spilled outside.
    std::unique_ptr<TSurface> layer = NewSurface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, LayerSize(w * LayerScaleX), LayerSize(h * LayerScaleY)));
    // The layer inherits only the fill colour. Its transform starts at identity, and the Scale
    // below sets its pixel density.
    layer->Fill = enclosing->Fill;
    Surfaces.push_back(std::move(layer));
    Viewports.push_back({static_cast<unsigned>(left), static_cast<unsigned>(top)});
    Scale(LayerScaleX, LayerScaleY);
}

void TRTAGG::EndViewport() {
    if (Viewports.empty()) {
        return;
    }
    const TViewport viewport = Viewports.back();
    Viewports.pop_back();
    const std::unique_ptr<TSurface> layer = std::move(Surfaces.back());
    Surfaces.pop_back();
    // This runs on the enclosing surface, which is on top again, so its blend mode returns to
    // Normal before the layer is painted over it.
    SetBlendMode(TBlendMode::Normal);
    TSurface* surface = Current();
    if (surface->Singular) {
        return;
    }
    cairo_surface_flush(layer->Surface);
    cairo_t* context = surface->Context;
    cairo_save(context);
    cairo_translate(context, viewport.X, viewport.Y);
    // The translate uses the enclosing surface's current matrix, and the inverse scale undoes the
    // layer's density. With LayerScaleX = 2, a 100-unit viewport's 200-pixel layer paints back as
    // 100 units.
    cairo_scale(context, 1 / LayerScaleX, 1 / LayerScaleY);
    cairo_set_source_surface(context, layer->Surface, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
}

double TRTAGG::TextWidth(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    return RasterFont.TextWidth(text) * RasterFontHeight / RasterFontUnits;
}

TBlendMode TRTAGG::BlendMode() const {
    const TSurface* surface = Current();
    return surface && surface->Additive ? TBlendMode::Additive : TBlendMode::Normal;
}

void TRTAGG::SetBlendMode(TBlendMode mode) {
    if (TSurface* surface = Current()) {
        surface->Additive = mode == TBlendMode::Additive;
        cairo_set_operator(surface->Context, surface->Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    }
}

void TRTAGG::DrawPixels(double x, double y, double w, double h, const TPixelBlock& pixels) {
    TSurface* surface = Current();
    if (!surface || surface->Singular || !(w > 0 && h > 0) || pixels.Width <= 0 || pixels.Height <= 0 ||
        pixels.RGB.size() < static_cast<std::size_t>(pixels.Width) * pixels.Height * 3) {
        return;
    }
    if (!WritePixels(x, y, w, h, pixels)) {
        CompositePixels(x, y, w, h, pixels);
    }
}

bool TRTAGG::WritePixels(double x, double y, double w, double h, const TPixelBlock& pixels) {
    TSurface* surface = Current();
    const cairo_matrix_t& m = surface->Transform;
    const double left = m.xx * x + m.x0;
    const double top = m.yy * y + m.y0;
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    // The direct path needs no rotation or shear, an origin on a whole pixel, and exactly one
    // block pixel per device pixel. For example, x = 3 and w = 50 under xx = 2, x0 = 1 give left 7
    // and width 100, which a 100-pixel block passes. Because DrawPixels requires w > 0, xx must
    // also be positive.
    if (m.xy != 0 || m.yx != 0 || !whole(left) || !whole(top) || std::abs(m.xx * w - pixels.Width) > 1e-6 ||
        std::abs(m.yy * h - pixels.Height) > 1e-6) {
        return false;
    }
    cairo_surface_t* target = surface->Surface;
    // cairo needs a flush before its memory is written directly and the dirty mark afterwards, or
    // its own later drawing may not see these writes.
    cairo_surface_flush(target);
    std::uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int x0 = CheckedInteger(std::round(left));
    const int y0 = CheckedInteger(std::round(top));
    // Clips the block to the surface. With x0 = -5, a 100-pixel block on an 80-pixel surface
    // writes block columns 5 to 84 into device columns 0 to 79.
    const int firstColumn = std::max(0, -x0);
    const int lastColumn = std::min(pixels.Width, cairo_image_surface_get_width(target) - x0);
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(pixels.Height, cairo_image_surface_get_height(target) - y0);
    // A block wholly outside the surface still counts as written, so it is not composited a second
    // time.
    if (!data || firstColumn >= lastColumn || firstRow >= lastRow) {
        return true;
    }
    for (int row = firstRow; row < lastRow; ++row) {
        const std::uint8_t* rgb = &pixels.RGB[(static_cast<std::size_t>(row) * pixels.Width) * 3];
        auto* out =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y0 + row) * stride) + x0;
        for (int column = firstColumn; column < lastColumn; ++column) {
            const std::uint32_t pixel = OpaquePixel(rgb + 3 * column);
            const std::uint32_t under = out[column];
            // Over a zero pixel the sum equals the source, so only non-zero pixels take the loop.
            // The four byte lanes include alpha, which saturates at 255.
            if (surface->Additive && under != 0) {
                // Per channel, saturating: what the additive operator gives for an opaque source.
                std::uint32_t sum = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t channel = ((under >> shift) & 0xFF) + ((pixel >> shift) & 0xFF);
                    sum |= std::min(channel, 255u) << shift;
                }
                out[column] = sum;
            } else {
                out[column] = pixel;
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, x0 + firstColumn, y0 + firstRow, lastColumn - firstColumn,
                                       lastRow - firstRow);
    return true;
}

void TRTAGG::CompositePixels(double x, double y, double w, double h, const TPixelBlock& pixels) {
    cairo_surface_t* image = PixelImage(pixels);
    if (!image) {
        return;
    }
    TSurface* surface = Current();
    cairo_t* context = surface->Context;
    cairo_save(context);
    cairo_translate(context, x, y);
    cairo_scale(context, w / pixels.Width, h / pixels.Height);
    cairo_set_source_surface(context, image, 0, 0);
    // PAD repeats the block's edge pixels beyond it, so filtering at the borders does not fade
    // them towards transparency.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_rectangle(context, 0, 0, pixels.Width, pixels.Height);
    cairo_fill(context);
    cairo_restore(context);
    cairo_surface_destroy(image);
    // The image replaced the colour source.
    surface->SourceValid = false;
}
