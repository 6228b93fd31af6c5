// The cut of outlines far off the canvas and the pen-width cap, apart from the shapes they guard.

#include "platform/paint_guards.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

bool sameTransform(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

void workOut(CanvasState &s, const QPainter &painter, const QTransform &t, int w, int h)
{
    s.painter = &painter;
    s.width = w;
    s.height = h;
    s.transform = t;
    s.affineAndInvertible = t.isAffine() && t.isInvertible();
    s.scaledAndMoved = s.affineAndInvertible && t.m12() == 0 && t.m21() == 0;
    s.diagonal = std::hypot(w, h);
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = std::abs(a * d - b * c);
    s.stretch = std::sqrt(sum);
    // The widest and the narrowest stretch of the transform.
    s.widest = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    s.narrowest = det / s.widest;
}

} // namespace

thread_local constinit const CanvasState *scopedCanvas = nullptr;

const CanvasState *unscopedCanvasState(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return nullptr;
    // Outlines painted alone keep the last state while the painter's stays the same.
    thread_local CanvasState last;
    thread_local bool made = false;
    const QTransform t = painter.combinedTransform();
    const int w = device->width(), h = device->height();
    if (!(made && &painter == last.painter && w == last.width && h == last.height
          && sameTransform(t, last.transform))) {
        workOut(last, painter, t, w, h);
        made = true;
    }
    return &last;
}

CanvasScope::CanvasScope(const QPainter &painter)
    : outer_(scopedCanvas)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return;
    workOut(state_, painter, painter.combinedTransform(), device->width(), device->height());
    made_ = true;
    scopedCanvas = &state_;
}

CanvasScope::~CanvasScope()
{
    if (made_)
        scopedCanvas = outer_;
}

namespace {

// True when every point, mapped, lies inside the rectangle by more than any rounding of the
// mapping: then Qt's own mapping finds none outside either. The sums are the ones Qt makes for an
// affine transform.
bool surelyInside(const QTransform &t, const OutlineBounds &bounds, const QPointF *points, int n,
                  const double lo[2], const double hi[2])
{
    constexpr double rounding = 1e-12;
    const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(),
                 dy = t.dy();
    if (m12 == 0 && m21 == 0)
        return bounds.finite && scaledBoundsInside(t, bounds, lo, hi);
    for (int i = 0; i < n; ++i) {
        const double x = points[i].x(), y = points[i].y();
        const double ax = m11 * x, bx = m21 * y, ay = m12 * x, by = m22 * y;
        const double mx = ax + bx + dx, my = ay + by + dy;
        const double ex = rounding * (std::abs(ax) + std::abs(bx) + std::abs(dx) + 1);
        const double ey = rounding * (std::abs(ay) + std::abs(by) + std::abs(dy) + 1);
        if (!(mx - ex > lo[0] && mx + ex < hi[0] && my - ey > lo[1] && my + ey < hi[1]))
            return false;
    }
    return true;
}

} // namespace

// Qt strokes an outline over its whole length, also where it runs off the canvas, at a cost that
// grows with its length times its width in pixels: a load a few hundredths of a millimetre wide
// holding cases of a metre is fitted at such a scale that each outline is millions of pixels long,
// seconds each. A closed outline reaching farther out than its stroke can reach back in is cut to
// a rectangle that far around the canvas: inside it the figure and its outline are the same, and
// the edges of the cut lie too far out for their stroke to reach the canvas.
bool cutFarOutline(const CanvasState *s, double pen, const OutlineBounds &bounds,
                   const QPointF *points, int n, std::vector<QPointF> &cut)
{
    if (!s || n < 2 || !s->affineAndInvertible)
        return false;
    const QTransform &t = s->transform;
    const double margin = farMargin(*s, pen);
    if (!std::isfinite(margin))
        return false;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {s->width + margin, s->height + margin};

    // Nearly every figure lies near the canvas: find out before anything is copied.
    if (surelyInside(t, bounds, points, n, lo, hi))
        return false;
    bool far = false;
    for (int i = 0; i < n; ++i) {
        const QPointF q = t.map(points[i]);
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return false;
        far = far || q.x() < lo[0] || q.x() > hi[0] || q.y() < lo[1] || q.y() > hi[1];
    }
    if (!far)
        return false;

    struct Vertex
    {
        QPointF local, onCanvas;
    };
    std::vector<Vertex> poly;
    poly.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        poly.push_back({points[i], t.map(points[i])});

    // Each side of the rectangle in turn: the vertices inside it stay, an edge that crosses it gets
    // its crossing point.
    std::vector<Vertex> next;
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        const int axis = side % 2;
        const bool low = side < 2;
        const double limit = low ? lo[axis] : hi[axis];
        auto value = [axis](const Vertex &v) {
            return axis == 0 ? v.onCanvas.x() : v.onCanvas.y();
        };
        auto inside = [&](const Vertex &v) { return low ? value(v) >= limit : value(v) <= limit; };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vertex &from = poly[(i + poly.size() - 1) % poly.size()];
            const Vertex &to = poly[i];
            if (inside(to) != inside(from)) {
                const double f = (limit - value(from)) / (value(to) - value(from));
                next.push_back({from.local + (to.local - from.local) * f,
                                from.onCanvas + (to.onCanvas - from.onCanvas) * f});
            }
            if (inside(to))
                next.push_back(to);
        }
        poly.swap(next);
    }
    cut.clear();
    for (const Vertex &v : poly)
        cut.push_back(v.local);
    return true;
}
