/*
 * Draws into cairo's PDF or SVG surface, whose output streams into an in-memory string through
 * AppendToDocument; when the target is destroyed, that string goes to a save dialog. The target
 * keeps its own transform copy, singular flag and colours beside one cairo context. SaveState
 * pairs each saved copy with cairo_save, so a viewport is simply a saved state plus a clip. Text
 * goes out as real glyphs through cairo faces that a process-wide FreeType cache builds once per
 * font file and synthetic style, and falls back to outlines when no face can be made. InitSized
 * creates the surface once; until it succeeds, drawing calls do nothing.
 */
#include "render/RTCairoDocument.h"

#include "platform/Bitmap.h"
#include "render/SaveThroughDialog.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

// Font faces are shared by every document and live as long as the program: cairo keeps faces in caches
// of its own beyond any one surface, so their FreeType faces and library must outlive those caches.
struct TSharedFonts {
    std::mutex Lock;
    FT_Library Library = nullptr;
    std::map<std::string, cairo_font_face_t*> Faces;
};

TSharedFonts& SharedFonts() {
    // Allocated once and never freed, so no destructor runs at exit while cairo's caches may still
    // hold faces.
    static TSharedFonts* fonts = new TSharedFonts;
    return *fonts;
}

const cairo_user_data_key_t FreeTypeFaceKey{};

// cairo calls this when the face is destroyed, which ties the FreeType face's lifetime to the
// cairo face.
void DoneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

int CeilFontSize(double size) {
    if (!(size > 0)) {
        return 0;
    }
    return static_cast<int>(std::ceil(std::min(size, 1e6)));
}

// Bad components do not throw here, unlike on the raster target: NaN and infinities become 0 and
// other values are clamped, so 1.3 gives 1.
double Component(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// cairo's write callback, which appends to the Document string. An allocation failure becomes a
// cairo status because no exception may cross cairo's C code, and Finish later reports it.
cairo_status_t AppendToDocument(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TRTCairoDocument::TRTCairoDocument(TDocumentFormat format) : Format(format) {
    cairo_matrix_init_identity(&Transform);
    TRTCairoDocument::SetFont(FontName, FontBold, FontItalic, FontSize);
}

TRTCairoDocument::~TRTCairoDocument() {
    // The document is saved only when it was initialised and no exception begun since construction
    // is unwinding, so a drawing cut short by an error is dropped.
    if (Surface && std::uncaught_exceptions() == ExceptionsAtCreation) {
        TFileDialogRequest request;
        if (Format == TDocumentFormat::PDF) {
            request.Filter = "Portable Document Format (*.pdf)|*.pdf";
            request.DefaultExtension = "pdf";
        } else {
            request.Filter = "Scalable Vector Graphics (*.svg)|*.svg";
            request.DefaultExtension = "svg";
        }
        // The dialog is given Finish to produce the bytes. The context and surface are destroyed
        // afterwards either way.
        SaveThroughDialog(request, [this] { return Finish(); });
    }
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
}

std::string TRTCairoDocument::Finish() {
    if (Format == TDocumentFormat::PDF) {
        // Metadata must be set before cairo_surface_finish, which writes out the rest of the
        // stream.
        cairo_pdf_surface_set_metadata(Surface, CAIRO_PDF_METADATA_CREATOR, "Lumeroc");
        if (!Title.empty()) {
            cairo_pdf_surface_set_metadata(Surface, CAIRO_PDF_METADATA_TITLE, Title.c_str());
        }
    }
    cairo_surface_finish(Surface);
    // Any failed write shows here and throws, including AppendToDocument's out-of-memory status.
    if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(cairo_status_to_string(cairo_surface_status(Surface)));
    }
    return std::move(Document);
}

bool TRTCairoDocument::Attach(TBitmap& bitmap) {
    // Only the bitmap's size is used, as both the logical and the output size.
    return Init(bitmap.GetWidth(), bitmap.GetHeight());
}

bool TRTCairoDocument::Init(int width, int height) {
    return InitSized(width, height, width, height);
}

bool TRTCairoDocument::InitForBitmap(const TBitmap& bitmap, int outWidth, int outHeight) {
    return InitSized(bitmap.GetWidth(), bitmap.GetHeight(), outWidth, outHeight);
}

bool TRTCairoDocument::InitSized(int width, int height, int outWidth, int outHeight) {
    // A second initialisation is refused, as are sizes that are zero or negative.
    if (Surface || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return false;
    }
    cairo_surface_t* surface = nullptr;
    if (Format == TDocumentFormat::PDF) {
        surface = cairo_pdf_surface_create_for_stream(AppendToDocument, &Document, outWidth, outHeight);
    } else {
        surface = cairo_svg_surface_create_for_stream(AppendToDocument, &Document, outWidth, outHeight);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_svg_surface_set_document_unit(surface, PixelUnits ? CAIRO_SVG_UNIT_PX : CAIRO_SVG_UNIT_PT);
        }
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        // The stream may already have received bytes; clearing them means a later successful start
        // begins with an empty document.
        Document.clear();
        return false;
    }
    Surface = surface;
    Context = cairo_create(surface);
    // A fresh surface strokes with round caps and joins until a StrokePath applies the stored ones.
    cairo_set_line_cap(Context, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(Context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(Context, 1);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off here and FT_LOAD_NO_HINTING in FontFace, glyph shapes and advances scale
    // linearly with the font size.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(Context, options);
    cairo_font_options_destroy(options);
    // Maps logical units onto output units: an 800-unit chart written 400 points wide gives ScaleX
    // = 0.5. This scale is composed into whatever Transform already holds.
    ScaleX = static_cast<double>(outWidth) / width;
    ScaleY = static_cast<double>(outHeight) / height;
    Scale(ScaleX, ScaleY);
    SetFillColor(0);
    SetStrokeColor(0);
    return true;
}

void TRTCairoDocument::ApplyTransform() {
    cairo_matrix_t inverse = Transform;
    // The flag is computed even without a context, so transforms set before initialisation are
    // composed and reach cairo at the first ApplyTransform after it.
    Singular = cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS;
    if (Context && !Singular) {
        cairo_set_matrix(Context, &Transform);
    }
}

void TRTCairoDocument::Translate(double x, double y) {
    cairo_matrix_translate(&Transform, x, y);
    ApplyTransform();
}

void TRTCairoDocument::Rotate(double degrees) {
    cairo_matrix_rotate(&Transform, DegreesToRadians(degrees));
    ApplyTransform();
}

void TRTCairoDocument::Scale(double sx, double sy) {
    cairo_matrix_scale(&Transform, sx, sy);
    ApplyTransform();
}

void TRTCairoDocument::SaveState() {
    if (!Context) {
        return;
    }
    // cairo_save keeps the clip and line settings with it, so EndViewport's restore also removes
    // the viewport's clip.
    States.push_back({Transform, Singular});
    cairo_save(Context);
}

void TRTCairoDocument::RestoreState() {
    if (!Context || States.empty()) {
        return;
    }
    cairo_restore(Context);
    Transform = States.back().Transform;
    States.pop_back();
    ApplyTransform();
}

void TRTCairoDocument::SetFillColorRGBA(double r, double g, double b, double a) {
    Fill = {Component(r), Component(g), Component(b), Component(a)};
}

void TRTCairoDocument::SetFillColor(std::uint32_t color) {
    Fill = {ColorRed(color) / 255.0, ColorGreen(color) / 255.0, ColorBlue(color) / 255.0, 1};
}

void TRTCairoDocument::SetStrokeColorRGBA(double r, double g, double b, double a) {
    Stroke = {Component(r), Component(g), Component(b), Component(a)};
}

void TRTCairoDocument::SetStrokeColor(std::uint32_t color) {
    Stroke = {ColorRed(color) / 255.0, ColorGreen(color) / 255.0, ColorBlue(color) / 255.0, 1};
}

void TRTCairoDocument::SetFont(const std::string& name, bool bold, bool italic, double size) {
    TRenderTarget::SetFont(name, bold, italic, size);
    Text.SetFont(name, CeilFontSize(size), false, italic, bold);
}

void TRTCairoDocument::UseColor(const TColorRGBA& color) {
    cairo_set_source_rgba(Context, color.R, color.G, color.B, color.A);
}

void TRTCairoDocument::PaintPath(bool fill, bool stroke) {
    if (fill && Fill.A > 0) {
        UseColor(Fill);
        cairo_fill_preserve(Context);
    }
    if (stroke && Stroke.A > 0) {
        UseColor(Stroke);
        cairo_stroke_preserve(Context);
    }
}

void TRTCairoDocument::Clear(double r, double g, double b, double a) {
    // A paint with zero alpha would leave the page unchanged, so it is skipped.
    if (!Context || !(Component(a) > 0)) {
        return;
    }
    cairo_save(Context);
    cairo_identity_matrix(Context);
    cairo_set_source_rgba(Context, Component(r), Component(g), Component(b), Component(a));
    cairo_paint(Context);
    cairo_restore(Context);
}

namespace {

// The cairo face of a font file, loaded once; null when cairo cannot use it.
cairo_font_face_t* FontFace(const std::string& file, bool syntheticBold, bool syntheticItalic) {
    TSharedFonts& fonts = SharedFonts();
    const std::lock_guard<std::mutex> lock(fonts.Lock);
    const std::string key = file + (syntheticBold ? "\nB" : "\n") + (syntheticItalic ? "I" : "");
    if (const auto found = fonts.Faces.find(key); found != fonts.Faces.end()) {
        return found->second;
    }
    cairo_font_face_t* result = nullptr;
    FT_Face face = nullptr;
    // The FreeType library is created on first use and kept. A failed load stores null in the
    // cache below, so the same file is not tried again.
    if ((fonts.Library || FT_Init_FreeType(&fonts.Library) == 0) &&
        FT_New_Face(fonts.Library, file.c_str(), 0, &face) == 0) {
        result = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        if (cairo_font_face_status(result) != CAIRO_STATUS_SUCCESS ||
            cairo_font_face_set_user_data(result, &FreeTypeFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(result);
            FT_Done_Face(face);
            result = nullptr;
        } else {
            unsigned int synthesize = 0;
            // Synthesis is requested only when the font file lacks the style itself, so a face
            // that is already bold is not emboldened again.
            if (syntheticBold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
                synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
            }
            if (syntheticItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
                synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
            }
            cairo_ft_font_face_set_synthesize(result, synthesize);
        }
    }
    fonts.Faces[key] = result;
    return result;
}

} // namespace

void TRTCairoDocument::DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                                double angle) {
    // Text is painted with the fill colour, so a transparent fill skips it.
    if (text.empty() || !Drawing() || Fill.A <= 0) {
        return;
    }
    cairo_font_face_t* face =
        Text.FontFile().empty() ? nullptr : FontFace(Text.FontFile(), FontBold, FontItalic);
    if (!face) {
        // A font cairo cannot embed is drawn as outlines, which every viewer shows alike.
        DrawTextOutline(Text, text, x, y, alignX, alignY, angle);
        return;
    }
    const std::vector<TGlyphPlacement> placements = Text.GlyphPlacements(text);
    const auto ftFace = static_cast<FT_Face>(cairo_font_face_get_user_data(face, &FreeTypeFaceKey));
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(placements.size());
    const TCurvePoint offset =
        TextAnchorOffset(Text.TextWidth(text), Text.Ascent(), Text.Descent(), alignX, alignY);
    for (const TGlyphPlacement& placement : placements) {
        // Characters the face has no glyph for (index 0) are left out rather than drawn as the
        // missing-glyph box.
        const FT_UInt index = FT_Get_Char_Index(ftFace, placement.Character);
        if (index != 0) {
            // Pen positions are y-up like the outlines; the page is y-down.
            glyphs.push_back({index, offset.X + placement.Origin.X, offset.Y - placement.Origin.Y});
        }
    }
    SaveState();
    Translate(x, y);
    Rotate(angle);
    if (Drawing() && !glyphs.empty()) {
        cairo_set_font_face(Context, face);
        cairo_set_font_size(Context, Text.Size());
        UseColor(Fill);
        cairo_new_path(Context);
        cairo_show_glyphs(Context, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    RestoreState();
}

// The screen rounds viewports onto whole pixels; a document keeps them where they are.
void TRTCairoDocument::BeginViewport(double x, double y, double w, double h) {
    if (!Context) {
        return;
    }
    SaveState();
    // Counts open viewports, so an unmatched EndViewport cannot pop a state saved by someone else.
    ++OpenViewports;
    Translate(x, y);
    if (Drawing()) {
        cairo_new_path(Context);
        // A negative size clamps to an empty clip, so nothing drawn inside shows.
        cairo_rectangle(Context, 0, 0, std::max(w, 0.0), std::max(h, 0.0));
        cairo_clip(Context);
    }
}

void TRTCairoDocument::EndViewport() {
    if (OpenViewports == 0) {
        return;
    }
    --OpenViewports;
    RestoreState();
}

double TRTCairoDocument::TextWidth(const std::string& text) {
    return Text.TextWidth(text);
}

void TRTCairoDocument::DrawPixels(double x, double y, double w, double h, const TPixelBlock& pixels) {
    if (!Drawing() || !(w > 0 && h > 0) || pixels.Width <= 0 || pixels.Height <= 0 ||
        pixels.RGB.size() < static_cast<std::size_t>(pixels.Width) * pixels.Height * 3) {
        return;
    }
    cairo_surface_t* image = PixelImage(pixels);
    if (!image) {
        return;
    }
    cairo_save(Context);
    cairo_translate(Context, x, y);
    cairo_scale(Context, w / pixels.Width, h / pixels.Height);
    cairo_set_source_surface(Context, image, 0, 0);
    // NEAREST keeps each block pixel a sharp square, with no blending between neighbours.
    cairo_pattern_set_filter(cairo_get_source(Context), CAIRO_FILTER_NEAREST);
    cairo_new_path(Context);
    cairo_rectangle(Context, 0, 0, pixels.Width, pixels.Height);
    cairo_fill(Context);
    cairo_restore(Context);
    cairo_surface_destroy(image);
}
