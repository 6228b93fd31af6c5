#pragma once

// The guards that keep a hostile drawing as cheap to paint as an ordinary one without changing a
// pixel of it: the pen-width cap and the cut of outlines that reach far off the canvas, both read
// from the painter's state, which a group works out once for all its items.

#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

class QPainter;

// What the outline guards read of the painter: the device's size and the transform with its
// stretches. The same inputs always give the same values.
struct CanvasState
{
    const QPainter *painter = nullptr;
    int width = 0;
    int height = 0;
    QTransform transform;
    bool affineAndInvertible = false;
    bool scaledAndMoved = false; // affine and invertible, neither turned nor sheared
    double diagonal = 0;
    double stretch = 0; // the root of the sum of the squared entries: at least the widest stretch
    double widest = 0;
    double narrowest = 0;
};

// The state of the CanvasScope innermost on this thread; nil outside every scope.
extern thread_local constinit const CanvasState *scopedCanvas;

// The state of a painter that no scope holds; nil without a device.
const CanvasState *unscopedCanvasState(const QPainter &painter);

// The state of the painter now; nil without a device. Inside a CanvasScope of the same painter
// it is the scope's, worked out once.
inline const CanvasState *canvasState(const QPainter &painter)
{
    const CanvasState *s = scopedCanvas;
    return s && s->painter == &painter ? s : unscopedCanvasState(painter);
}

// While it lives, the painter's canvas state is worked out once: a group paints thousands of
// outlines under one state. Its items leave the painter's transform as they found it.
class CanvasScope
{
public:
    explicit CanvasScope(const QPainter &painter);
    ~CanvasScope();
    CanvasScope(const CanvasScope &) = delete;
    CanvasScope &operator=(const CanvasScope &) = delete;

private:
    CanvasState state_;
    bool made_ = false;
    const CanvasState *outer_;
};

// A stroke this many canvas diagonals wide covers every pixel of the canvas that any wider one
// covers, for outlines on the canvas whose corners turn by up to 120 degrees.
constexpr double widestCoveringStroke = 4;

// The width to stroke an outline of `width` drawing units with under `canvas` (nil: no device):
// held at a few canvas diagonals. Qt's cost of a stroke grows with its width in pixels, and a
// drawing fitted to a canvas at a huge scale (a pallet a few atoms long) makes every outline a pen
// of 1e37 pixels. A stroke several times the canvas's diagonal wide already covers every pixel of
// the canvas that a wider one covers, so the width is held there: no outline that is narrower
// than that changes.
inline double strokeWidth(const CanvasState *s, double width)
{
    if (!s)
        return width;
    if (!(s->widest > 0) || !std::isfinite(s->widest))
        return width;
    // A pen this far across in every direction.
    const double narrowest = s->narrowest;
    const double limit = widestCoveringStroke * s->diagonal;
    if (!(width * narrowest > limit) || !(narrowest > 0))
        return width;
    return limit / narrowest;
}

// Bounds around an outline's points, found as they are gathered so that the canvas check need not
// look at every point again; not `finite` when any coordinate is NaN or infinite (the bounds then
// skip it).
struct OutlineBounds
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool finite = true;
};

// How far off the canvas, in pixels, the points of an outline with a stroke `pen` wide may lie
// before it is cut: the stroke reaches at most its width out (half of it, and as much again for
// a join), in the widest stretch of the transform.
inline double farMargin(const CanvasState &s, double pen)
{
    return s.diagonal + 2 * pen * s.stretch + 2;
}

// Whether the bounds, mapped by `t` that only scales and moves (m12 = m21 = 0), lie inside
// lo..hi by more than any rounding of the mapping: each axis then maps on its own and keeps its
// order, so the bounds of the points map to bounds of the mapped points, and a margin of
// rounding that holds for the bounds holds for every point between them. The sums are the ones
// Qt makes for an affine transform.
inline bool scaledBoundsInside(const QTransform &t, const OutlineBounds &bounds, const double lo[2],
                               const double hi[2])
{
    constexpr double rounding = 1e-12;
    const double m11 = t.m11(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
    const double x0 = bounds.left, x1 = bounds.right, y0 = bounds.top, y1 = bounds.bottom;
    const double ax = m11 * x0, bx = m11 * x1, ay = m22 * y0, by = m22 * y1;
    const double ex = rounding * (std::max(std::abs(ax), std::abs(bx)) + std::abs(dx) + 1);
    const double ey = rounding * (std::max(std::abs(ay), std::abs(by)) + std::abs(dy) + 1);
    const double left = std::min(ax, bx) + dx, right = std::max(ax, bx) + dx;
    const double top = std::min(ay, by) + dy, bottom = std::max(ay, by) + dy;
    return left - ex > lo[0] && right + ex < hi[0] && top - ey > lo[1] && bottom + ey < hi[1];
}

// The closed outline through `points`, cut to a rectangle far around the canvas when it reaches
// farther out than its stroke (`pen` wide, 0 for none) can reach back in; false when nothing
// needs cutting. `bounds` hold every point. The points of `cut` are the
// figure's own.
bool cutFarOutline(const CanvasState *canvas, double pen, const OutlineBounds &bounds,
                   const QPointF *points, int n, std::vector<QPointF> &cut);

// True when cutFarOutline surely leaves the outline uncut: on a canvas that is only scaled and
// moved, its bounds lie well within the margin. Settles nearly every outline without a call.
inline bool surelyUncut(const CanvasState *s, double pen, const OutlineBounds &bounds)
{
    if (!s || !s->scaledAndMoved || !bounds.finite)
        return false;
    const double margin = farMargin(*s, pen);
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {s->width + margin, s->height + margin};
    return std::isfinite(margin) && scaledBoundsInside(s->transform, bounds, lo, hi);
}
