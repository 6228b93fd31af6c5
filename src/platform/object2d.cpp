// The shapes of the framework and how each paints itself through Qt; the guards against hostile
// drawings and the repeated-block skip live beside it, in paint_guards and repeat_skip.

#include "platform/object2d.h"

#include "platform/gui_context.h"
#include "platform/paint_guards.h"
#include "platform/repeat_skip.h"
#include "platform/text_layout.h"
#include "platform/work_limits.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Opacity 0..100 to an alpha of 0..255; NaN counts as 0.
int alphaOf(double opacity)
{
    if (!(opacity > 0))
        return 0;
    if (opacity >= 100)
        return 255;
    return static_cast<int>(std::lround(opacity * 2.55));
}

QColor qcolor(Color c, int alpha)
{
    return QColor(c.Red(), c.Green(), c.Blue(), alpha);
}

// Pens and brushes made of the same values are one object, found in a small table by their
// values: shapes hold none of their own, and a run of shapes alike in colour hands the painter
// the pen it already has.
template<class Key, class Made> struct RecentlyMade
{
    struct Entry
    {
        bool made = false;
        Key key;
        Made value;
    };
    std::array<Entry, 64> entries;

    // Made once a thread, apart from the look-ups.
    [[gnu::noinline, gnu::cold]] RecentlyMade() { }

    // The one made of `key`, whose hash is `hash`; made by `make` when it is not in the table.
    const Made &get(const Key &key, uint64_t hash, Made (*make)(const Key &))
    {
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9ull;
        Entry &e = entries[(hash >> 58) & 63];
        if (!e.made || !(e.key == key)) [[unlikely]]
            remake(e, key, make);
        return e.value;
    }

    // Apart, so that finding one made before stays a few instructions.
    [[gnu::noinline, gnu::cold]] static void remake(Entry &e, const Key &key,
                                                    Made (*make)(const Key &))
    {
        e.value = make(key);
        e.key = key;
        e.made = true;
    }
};

struct PenKey
{
    uint32_t rgb = 0;
    int alpha = 0;
    double width = 0;
    bool operator==(const PenKey &) const = default;
};

struct BrushKey
{
    uint32_t rgb = 0;
    int alpha = 0;
    bool operator==(const BrushKey &) const = default;
};

const QPen &pen(Color colour, int alpha, double width)
{
    thread_local RecentlyMade<PenKey, QPen> pens;
    uint64_t bits = 0;
    std::memcpy(&bits, &width, sizeof bits);
    return pens.get({colour.rgb, alpha, width},
                    (uint64_t(colour.rgb) << 8 | uint64_t(alpha)) ^ bits * 0x9E3779B97F4A7C15ull,
                    [](const PenKey &k) { return QPen(qcolor(Color {k.rgb}, k.alpha), k.width); });
}

const QBrush &brush(Color colour, int alpha)
{
    thread_local RecentlyMade<BrushKey, QBrush> brushes;
    return brushes.get({colour.rgb, alpha}, uint64_t(colour.rgb) << 8 | uint64_t(alpha),
                       [](const BrushKey &k) { return QBrush(qcolor(Color {k.rgb}, k.alpha)); });
}

// Set instead of a style, so that no pen or brush is made for each shape that shows none.
const QPen &noPen()
{
    static const QPen none(Qt::NoPen);
    return none;
}

const QBrush &noBrush()
{
    static const QBrush none(Qt::NoBrush);
    return none;
}

// The outline pen, or none: a width of 0 must not become Qt's one-pixel cosmetic pen. Returns the
// width of the pen set, 0 for none. Within each shape's paint, as a group paints thousands.
[[gnu::always_inline]] inline double applyPen(QPainter &painter, const Object2D &o,
                                              const CanvasState *canvas)
{
    const int alpha = alphaOf(o.Border);
    if (alpha == 0 || !(o.BorderWidth > 0) || !std::isfinite(o.BorderWidth)) {
        painter.setPen(noPen());
        return 0;
    }
    const double width = strokeWidth(canvas, o.BorderWidth);
    painter.setPen(pen(o.BorderColor, alpha, width));
    return width;
}

// False when the fill does not show.
[[gnu::always_inline]] inline bool applyBrush(QPainter &painter, const Object2D &o)
{
    const int alpha = alphaOf(o.Fill);
    if (alpha == 0) {
        painter.setBrush(noBrush());
        return false;
    }
    painter.setBrush(brush(o.FillColor, alpha));
    return true;
}

} // namespace

// --- FigureShape ---

Segment SegmentList::at(size_t i) const
{
    if (i >= size())
        throw std::out_of_range("figure segment index");
    return points_->segment(i);
}

void FigureShape::AddLine(double x1, double y1, double x2, double y2)
{
    Segment s;
    s.x1 = toSingle(x1);
    s.y1 = toSingle(y1);
    s.x2 = toSingle(x2);
    s.y2 = toSingle(y2);
    points_.append(s);
}

void FigureShape::AddQuad(double x1, double y1, double x2, double y2, double cx, double cy)
{
    Segment s;
    s.x1 = toSingle(x1);
    s.y1 = toSingle(y1);
    s.x2 = toSingle(x2);
    s.y2 = toSingle(y2);
    s.order = 1;
    s.cx = toSingle(cx);
    s.cy = toSingle(cy);
    points_.append(s);
}

void FigureShape::roundedSegmentsOf(const FigureShape &from)
{
    points_.roundedCopyOf(from.points_);
}

Ref<CurveShape> FigureShape::Item(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= points_.size())
        throw std::out_of_range("figure segment index");
    const Segment s = points_.segment(static_cast<size_t>(i));
    auto c = makeRef<CurveShape>();
    c->setX(s.x1);
    c->setY(s.y1);
    c->X2 = s.x2;
    c->Y2 = s.y2;
    c->Order = s.order;
    if (s.order > 0)
        c->setControl(0, s.cx, s.cy);
    return c;
}

void FigureShape::setX(double x)
{
    points_.moveX(x - x_);
    x_ = x;
}

void FigureShape::setY(double y)
{
    points_.moveY(y - y_);
    y_ = y;
}

void FigureShape::warm() const
{
    points_.warm();
}

void FigureShape::paint(QPainter &painter) const
{
    if (points_.empty())
        return;
    const CanvasState *canvas = canvasState(painter);
    const double pen = applyPen(painter, *this, canvas);
    if (!applyBrush(painter, *this) && pen == 0)
        return;
    if (points_.curved() || points_.size() > FigurePoints::keptLimit) [[unlikely]] {
        paintLong(painter, canvas, pen);
        return;
    }
    // The common case (faces): a polygon through the segment ends, repeated points dropped.
    alignas(QPointF) unsigned char room[2 * FigurePoints::keptLimit * sizeof(QPointF)];
    QPointF *points = reinterpret_cast<QPointF *>(room);
    OutlineBounds bounds;
    bounds.finite = points_.finite();
    double extent[4];
    const int n = points_.polygon(points, extent);
    bounds.left = extent[0];
    bounds.top = extent[1];
    bounds.right = extent[2];
    bounds.bottom = extent[3];
    paintPolygon(painter, canvas, pen, bounds, points, n);
}

void FigureShape::paintPolygon(QPainter &painter, const CanvasState *canvas, double pen,
                               const OutlineBounds &bounds, const QPointF *points, int n)
{
    if (!surelyUncut(canvas, pen, bounds)) [[unlikely]] {
        std::vector<QPointF> cut;
        if (cutFarOutline(canvas, pen, bounds, points, n, cut)) {
            if (!cut.empty())
                painter.drawPolygon(cut.data(), int(cut.size()), Qt::WindingFill);
            return;
        }
    }
    painter.drawPolygon(points, n, Qt::WindingFill);
}

void FigureShape::paintLong(QPainter &painter, const CanvasState *canvas, double pen) const
{
    if (points_.curved())
        return paintPath(painter);
    // A polygon through the ends of more segments than are worked out ahead.
    std::vector<QPointF> points(points_.size() * 2);
    int n = 0;
    // The bounds of every end, kept or not: a dropped end equals one kept.
    OutlineBounds bounds;
    const Segment first = points_.segment(0);
    bounds.left = bounds.right = first.x1;
    bounds.top = bounds.bottom = first.y1;
    // Zero while every coordinate is finite; NaN is skipped by the bounds.
    double nonFinite = 0;
    auto bound = [&](double x, double y) {
        nonFinite += x * 0 + y * 0;
        bounds.left = x < bounds.left ? x : bounds.left;
        bounds.right = x > bounds.right ? x : bounds.right;
        bounds.top = y < bounds.top ? y : bounds.top;
        bounds.bottom = y > bounds.bottom ? y : bounds.bottom;
    };
    points_.forEach([&](const Segment &s) {
        bound(s.x1, s.y1);
        bound(s.x2, s.y2);
        const QPointF a(s.x1, s.y1);
        if (n == 0 || points[n - 1] != a)
            points[n++] = a;
        const QPointF b(s.x2, s.y2);
        if (points[n - 1] != b)
            points[n++] = b;
    });
    if (n > 1 && points[n - 1] == points[0])
        --n;
    bounds.finite = nonFinite == 0;
    paintPolygon(painter, canvas, pen, bounds, points.data(), n);
}

void FigureShape::paintPath(QPainter &painter) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const Segment first = points_.segment(0);
    path.moveTo(first.x1, first.y1);
    points_.forEach([&path](const Segment &s) {
        const QPointF a(s.x1, s.y1);
        if (path.currentPosition() != a)
            path.lineTo(a);
        if (s.order > 0)
            path.quadTo(s.cx, s.cy, s.x2, s.y2);
        else
            path.lineTo(s.x2, s.y2);
    });
    path.closeSubpath();
    painter.drawPath(path);
}

// --- CurveShape ---

void CurveShape::setControl(int32_t i, double x, double y)
{
    if (i < 0)
        throw std::out_of_range("CurveShape control point index");
    if (static_cast<size_t>(i) >= controls_.size())
        controls_.resize(static_cast<size_t>(i) + 1, {0.0, 0.0});
    controls_[static_cast<size_t>(i)] = {x, y};
}

void CurveShape::setX(double x)
{
    const double d = x - x_;
    X2 += d;
    for (auto &c : controls_)
        c.first += d;
    x_ = x;
}

void CurveShape::setY(double y)
{
    const double d = y - y_;
    Y2 += d;
    for (auto &c : controls_)
        c.second += d;
    y_ = y;
}

void CurveShape::paint(QPainter &painter) const
{
    if (applyPen(painter, *this, canvasState(painter)) == 0)
        return;
    painter.setBrush(noBrush());
    if (Order <= 0 || controls_.empty()) {
        painter.drawLine(QPointF(x_, y_), QPointF(X2, Y2));
        return;
    }
    QPainterPath path(QPointF(x_, y_));
    if (Order >= 2 && controls_.size() >= 2)
        path.cubicTo(controls_[0].first, controls_[0].second, controls_[1].first,
                     controls_[1].second, X2, Y2);
    else
        path.quadTo(controls_[0].first, controls_[0].second, X2, Y2);
    painter.drawPath(path);
}

// --- RectShape, OvalShape ---

void RectShape::paint(QPainter &painter) const
{
    const bool outlined = applyPen(painter, *this, canvasState(painter)) > 0;
    if (applyBrush(painter, *this) || outlined)
        painter.drawRect(QRectF(x_ - Width / 2, y_ - Height / 2, Width, Height));
}

void OvalShape::paint(QPainter &painter) const
{
    const bool outlined = applyPen(painter, *this, canvasState(painter)) > 0;
    if (applyBrush(painter, *this) || outlined)
        painter.drawEllipse(QRectF(x_ - Width / 2, y_ - Height / 2, Width, Height));
}

// --- StringShape ---

void StringShape::paint(QPainter &painter) const
{
    const int alpha = alphaOf(Fill);
    if (Text.empty() || alpha == 0 || !(TextSize > 0) || !std::isfinite(TextSize))
        return;
    if (!ensureGuiContext())
        return;

    const TextLayout &layout = layoutOf(*this);
    // Laying out a long text and drawing it take a while each: a step between.
    WorkLimits::check();
    const double k = TextSize / textReferenceSize;

    // The same transform that translating and scaling the painter makes, without saving and
    // restoring the rest of its state.
    const QTransform saved = painter.worldTransform();
    QTransform t = saved;
    t.translate(x_, y_);
    t.scale(k, k);
    painter.setWorldTransform(t);
    painter.setPen(pen(FillColor, alpha, 1));
    if (layout.oneGlyph) {
        painter.drawGlyphRun(QPointF(-layout.width / 2, 0), layout.glyph);
    } else {
        painter.setFont(layout.font);
        // Qt takes the point in 1/64 of a pixel, cut toward zero.
        const double left = -layout.width / 2;
        if (layout.parts.empty()
            || !TextParts::draw(painter, layout.parts, layout.shown, int32_t(left * 64)))
            painter.drawText(QPointF(left, 0), layout.shown);
    }
    painter.setWorldTransform(saved);
}

// --- Group2D ---

Group2D::Group2D() = default;
Group2D::~Group2D() = default;

Group2D::Group2D(const Group2D &other)
    : Object2D(other)
    , items_(other.items_)
{ }

Group2D &Group2D::operator=(const Group2D &other)
{
    Object2D::operator=(other);
    items_ = other.items_;
    plan_.reset();
    return *this;
}

void Group2D::Append(Ref<Object2D> item)
{
    items_.push_back(std::move(item));
    plan_.reset();
}

void Group2D::paint(QPainter &painter) const
{
    // The outline guards read the painter's state once for every item.
    const CanvasScope canvas(painter);
    // Qt takes microseconds for an item: enough for the next items' data to arrive from memory
    // meanwhile, the item after next first, then what the next one holds.
    const size_t n = items_.size();
    auto drawRange = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k + 2 < n)
                __builtin_prefetch(items_[k + 2].get());
            if (k + 1 < n && items_[k + 1])
                items_[k + 1]->warm();
            // A drawing under way stops here once it passes a limit or is cancelled.
            WorkLimits::check();
            if (const Object2D *o = items_[k].get())
                o->draw(painter);
        }
    };
    QImage *image = paintedImage(painter);
    if (!image) {
        drawRange(0, items_.size());
        return;
    }
    if (!plan_ || plan_->items != items_.size())
        plan_ = std::make_unique<RepeatPlan>(planRepeats(items_));
    size_t next = 0;
    bool stale = false;
    for (const RepeatRun &run : plan_->runs) {
        drawRange(next, run.from);
        if (stillRepeats(items_, run)) {
            paintRepeats(painter, *image, items_, run);
        } else {
            // Changed since the plan was made: painted in full, and looked at anew next time.
            stale = true;
            drawRange(run.from, run.end());
        }
        next = run.end();
    }
    drawRange(next, items_.size());
    if (stale)
        plan_.reset();
}

void Group2D::draw(QPainter &painter) const
{
    if (!(Scale > 0) || !std::isfinite(Scale))
        return;
    if (Scale == 1) {
        paint(painter);
        return;
    }
    painter.save();
    struct Restore
    {
        QPainter &p;
        ~Restore() { p.restore(); }
    } restore {painter};
    painter.scale(Scale, Scale);
    paint(painter);
}
