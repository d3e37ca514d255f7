/*
 * Renders the chart into a bitmap of its own at the output size and, on destruction, offers that
 * bitmap for saving as a PNG. InitSized makes the bitmap, attaches the drawing surface to it and
 * scales logical units onto it. Text is drawn through TextRender, so SetFont must keep TextRender
 * in step with the stored font fields.
 */
#include "render/RTPNGWriter.h"

#include "platform/Bitmap.h"
#include "render/PngFile.h"
#include "render/SaveThroughDialog.h"

#include <new>

TRTPNGWriter::TRTPNGWriter() {
    // Gives TextRender the font held in the default fields, so text drawn before any SetFont call
    // still has a font.
    TRTPNGWriter::SetFont(FontName, FontBold, FontItalic, FontSize);
}

TRTPNGWriter::~TRTPNGWriter() {
    // Saves only when a bitmap exists and no exception began unwinding after construction.
    if (Output && std::uncaught_exceptions() == ExceptionsAtCreation) {
        Save();
    }
    // The surfaces draw into the output bitmap: they go first.
    DetachSurface();
}

void TRTPNGWriter::Save() {
    TFileDialogRequest request;
    request.Filter = "Portable Network Graphics (*.png)|*.png";
    request.DefaultExtension = "png";
    SaveThroughDialog(request, [this] { return EncodePng(*Output); });
}

bool TRTPNGWriter::Attach(TBitmap& bitmap) {
    // The bitmap's own size is also the output size, so both scales come out as 1.
    return InitForBitmap(bitmap, bitmap.GetWidth(), bitmap.GetHeight());
}

bool TRTPNGWriter::Init(int width, int height) {
    return InitSized(width, height, width, height);
}

bool TRTPNGWriter::InitForBitmap(const TBitmap& bitmap, int outWidth, int outHeight) {
    return InitSized(bitmap.GetWidth(), bitmap.GetHeight(), outWidth, outHeight);
}

bool TRTPNGWriter::InitSized(int width, int height, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return false;
    }
    std::unique_ptr<TBitmap> output;
    try {
        output = std::make_unique<TBitmap>(outWidth, outHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!AttachSurface(*output)) {
        return false;
    }
    // Output is set only after the surface is attached, so a failed call leaves no bitmap for the
    // destructor to save.
    Output = std::move(output);
    // Example: a logical width of 800 drawn at 400 output pixels gives ScaleX 0.5.
    ScaleX = static_cast<double>(outWidth) / width;
    ScaleY = static_cast<double>(outHeight) / height;
    LayerScaleX = ScaleX;
    LayerScaleY = ScaleY;
    Scale(ScaleX, ScaleY);
    SetFillColor(0);
    SetStrokeColor(0);
    return true;
}

// The stored font fields follow the selection, so that callers reading them see the font in use.
void TRTPNGWriter::SetFont(const std::string& name, bool bold, bool italic, double size) {
    TRenderTarget::SetFont(name, bold, italic, size);
    TextRender.SetFont(name, CeilFontSize(size), false, italic, bold);
}

void TRTPNGWriter::DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                            double angle) {
    DrawTextOutline(TextRender, text, x, y, alignX, alignY, angle);
}

double TRTPNGWriter::TextWidth(const std::string& text) {
    return TextRender.TextWidth(text);
}
