/*
 * Turns the drawing calls into cairo path operations on the context each target supplies, and
 * leaves painting to the target's PaintPath. Each drawing call first asks DrawingContext, so
 * nothing is added or painted while there is no context or the transform is singular. NewPath and
 * Arc clear the path on the bare context instead. Line cap and join are kept in fields and handed
 * to cairo only when StrokePath runs.
 */
#include "render/CairoTarget.h"

#include <cairo.h>

#include <cmath>
#include <iterator>

cairo_t* TCairoTarget::DrawingContext() const {
    cairo_t* context = PathContext();
    return context && !SingularTransform() ? context : nullptr;
}

cairo_surface_t* TCairoTarget::PixelImage(const TPixelBlock& pixels) {
    // A failed creation still returns a surface object, which is destroyed before null is
    // returned.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.Width, pixels.Height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    std::uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < pixels.Height; ++row) {
        // Source rows are packed at three bytes per pixel, while cairo rows are stride bytes
        // apart, which can be more than four times the width.
        const std::uint8_t* rgb = &pixels.RGB[(static_cast<std::size_t>(row) * pixels.Width) * 3];
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = 0; column < pixels.Width; ++column) {
            out[column] = OpaquePixel(rgb + 3 * column);
        }
    }
    // Cairo must be told that the data was written directly before the surface is used as a
    // source.
    cairo_surface_mark_dirty(image);
    return image;
}

void TCairoTarget::SetLineWidth(double width) {
    if (cairo_t* context = PathContext()) {
        // A non-finite or non-positive width becomes 0, so -2 or NaN both give a zero width.
        cairo_set_line_width(context, std::isfinite(width) && width > 0 ? width : 0);
    }
}

void TCairoTarget::SetLineCap(std::uint8_t cap) {
    static constexpr cairo_line_cap_t Caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
    // Values 0 to 2 map to butt, round and square; any other value keeps the earlier cap.
    if (cap <= CapSquare) {
        PendingCap = Caps[cap];
    }
}

void TCairoTarget::SetLineJoin(std::uint8_t join) {
    static constexpr cairo_line_join_t Joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
    if (join <= JoinBevel) {
        PendingJoin = Joins[join];
    }
}

void TCairoTarget::FillPath() {
    if (DrawingContext()) {
        PaintPath(true, false);
    }
}

void TCairoTarget::FillPathWith(double r, double g, double b, double a) {
    SetFillColorRGBA(r, g, b, a);
    FillPath();
}

void TCairoTarget::MoveTo(double x, double y) {
    if (cairo_t* context = DrawingContext()) {
        cairo_move_to(context, x, y);
    }
}

void TCairoTarget::LineTo(double x, double y) {
    if (cairo_t* context = DrawingContext()) {
        cairo_line_to(context, x, y);
    }
}

void TCairoTarget::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (cairo_t* context = DrawingContext()) {
        cairo_curve_to(context, x1, y1, x2, y2, x3, y3);
    }
}

void TCairoTarget::NewPath() {
    // Uses the bare context so the path is emptied even while the transform is singular.
    if (cairo_t* context = PathContext()) {
        cairo_new_path(context);
    }
}

void TCairoTarget::ClosePath() {
    if (cairo_t* context = DrawingContext()) {
        cairo_close_path(context);
    }
}

void TCairoTarget::StrokePath() {
    cairo_t* context = DrawingContext();
    if (!context) {
        return;
    }
    // Applied just before painting, so the most recent SetLineCap and SetLineJoin calls are the
    // ones that count.
    cairo_set_line_cap(context, static_cast<cairo_line_cap_t>(PendingCap));
    cairo_set_line_join(context, static_cast<cairo_line_join_t>(PendingJoin));
    PaintPath(false, true);
}

void TCairoTarget::Line(double x1, double y1, double x2, double y2) {
    cairo_t* context = DrawingContext();
    if (!context) {
        return;
    }
    // Starting a new path keeps any earlier path out of this stroke.
    cairo_new_path(context);
    cairo_move_to(context, x1, y1);
    cairo_line_to(context, x2, y2);
    PaintPath(false, true);
}

// Without the value array of DrawShape: the actogram fills a million of these.
void TCairoTarget::Rectangle(std::uint8_t mode, double x, double y, double w, double h) {
    cairo_t* context = DrawingContext();
    if (!context) {
        return;
    }
    cairo_new_path(context);
    cairo_rectangle(context, x, y, w, h);
    // DrawOutlineOnly strokes only, DrawFill fills only, and any other mode does both.
    PaintPath(mode != DrawOutlineOnly, mode != DrawFill);
}

void TCairoTarget::DrawShape(std::uint8_t kind, std::uint8_t mode, const std::vector<double>& values) {
    // The number of values each kind needs, indexed by kind. A zero entry marks a kind that
    // DrawShape does not draw, and extra values are ignored.
    static constexpr std::size_t ValueCounts[] = {4, 3, 5, 0, 6, 5};
    cairo_t* context = DrawingContext();
    if (!context || kind >= std::size(ValueCounts) || ValueCounts[kind] == 0 ||
        values.size() < ValueCounts[kind]) {
        return;
    }
    const bool fill = mode != DrawOutlineOnly;
    const bool stroke = mode != DrawFill;
    cairo_new_path(context);
    switch (kind) {
    case ShapeRectangle:
        // The values are two corners: (10, 20, 30, 50) gives a 20 by 30 rectangle at (10, 20).
        cairo_rectangle(context, values[0], values[1], values[2] - values[0], values[3] - values[1]);
        break;
    case ShapeCircle:
        cairo_arc(context, values[0], values[1], std::abs(values[2]), 0, 2 * Pi);
        cairo_close_path(context);
        break;
    case ShapeEllipse:
        // The ellipse is built in a moved and rotated frame and painted inside it before the state
        // is restored. It returns early so the painting below is not repeated.
        SaveState();
        Translate(values[0], values[1]);
        Rotate(values[4]);
        EllipsePath(values[2], values[3]);
        ClosePath();
        // Checked again because the translation and rotation changed the transform.
        if (DrawingContext()) {
            PaintPath(fill, stroke);
        }
        RestoreState();
        return;
    case ShapeStar:
        VerticesPath(
            StarVertices(values[0], values[1], values[2], values[3], values[4], static_cast<int>(values[5])));
        cairo_close_path(context);
        break;
    case ShapePolygon:
        VerticesPath(
            PolygonVertices(values[0], values[1], values[2], values[3], static_cast<int>(values[4])));
        cairo_close_path(context);
        break;
    }
    PaintPath(fill, stroke);
}

void TCairoTarget::Circle(std::uint8_t mode, double x, double y, double r) {
    DrawShape(ShapeCircle, mode, {x, y, r});
}

void TCairoTarget::Ellipse(std::uint8_t mode, double x, double y, double rx, double ry, double angle) {
    DrawShape(ShapeEllipse, mode, {x, y, rx, ry, angle});
}

void TCairoTarget::Arc(std::uint8_t mode, double x, double y, double r, double start, double sweep) {
    cairo_t* context = PathContext();
    if (!context) {
        return;
    }
    cairo_new_path(context);
    // The path is cleared first, so an arc that is not drawn leaves no path behind; in DrawFill
    // mode nothing is drawn.
    if (mode == DrawFill || SingularTransform()) {
        return;
    }
    // A negative sweep runs the other way: start 1 with sweep -0.5 traces from 1 down to 0.5
    // radians.
    if (sweep >= 0) {
        cairo_arc(context, x, y, std::abs(r), start, start + sweep);
    } else {
        cairo_arc_negative(context, x, y, std::abs(r), start, start + sweep);
    }
    PaintPath(false, true);
}

void TCairoTarget::Star(int n, std::uint8_t mode, double x, double y, double r1, double r2, double angle) {
    // The angle is converted from degrees, and the count goes last as a double.
    DrawShape(ShapeStar, mode, {x, y, r1, r2, DegreesToRadians(angle), static_cast<double>(n)});
}

void TCairoTarget::Polygon(int n, std::uint8_t mode, double x, double y, double r, double angle) {
    if (!DrawingContext()) {
        return;
    }
    // Built directly rather than through DrawShape. It fills only for DrawFill or
    // DrawFillAndOutline and strokes for any mode but DrawFill.
    NewPath();
    VerticesPath(PolygonVertices(x, y, r, DegreesToRadians(angle), n));
    ClosePath();
    PaintPath(mode == DrawFill || mode == DrawFillAndOutline, mode != DrawFill);
}
