#include "platform/object2d.h"

#include "platform/gui_context.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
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

// A stroke this many canvas diagonals wide covers every pixel of the canvas that any wider one
// covers, for outlines on the canvas whose corners turn by up to 120 degrees.
constexpr double widestCoveringStroke = 4;

QColor qcolor(Color c, int alpha)
{
    return QColor(c.Red(), c.Green(), c.Blue(), alpha);
}

struct TextLayout;

} // namespace

struct Object2D::PaintCache
{
    bool penMade = false;
    uint32_t penRgb = 0;
    int penAlpha = 0;
    double penWidth = 0;
    QPen pen;
    bool brushMade = false;
    uint32_t brushRgb = 0;
    int brushAlpha = 0;
    QBrush brush;
    // A text shape's layout and the properties it was made from.
    std::shared_ptr<const TextLayout> text;
    struct
    {
        std::string Text, TextFont;
        bool Bold = false, Italic = false, Underline = false;
    } textKey;
};

// The private parts of the shapes that painting reads.
struct PaintCacheAccess
{
    static int32_t controls(const CurveShape &c)
    {
        return static_cast<int32_t>(c.controls_.size());
    }
    static Object2D::PaintCache &of(const Object2D &o)
    {
        if (!o.paintCache_)
            o.paintCache_ = std::make_shared<Object2D::PaintCache>();
        return *o.paintCache_;
    }
};

namespace {

// What the outline rules read of the painter: the device's size and the transform with its
// stretches. A group paints thousands of outlines under one state, so they are worked out again
// only when the size or one entry of the transform changes; the same inputs give the same values.
struct CanvasState
{
    bool made = false;
    int width = 0;
    int height = 0;
    QTransform transform;
    bool affineAndInvertible = false;
    double diagonal = 0;
    double stretch = 0; // the root of the sum of the squared entries: at least the widest stretch
    double widest = 0;
    double narrowest = 0;
};

bool sameTransform(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

// Nil without a device.
const CanvasState *canvasState(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return nullptr;
    thread_local CanvasState s;
    const QTransform t = painter.combinedTransform();
    const int w = device->width(), h = device->height();
    if (s.made && w == s.width && h == s.height && sameTransform(t, s.transform))
        return &s;
    s.made = true;
    s.width = w;
    s.height = h;
    s.transform = t;
    s.affineAndInvertible = t.isAffine() && t.isInvertible();
    s.diagonal = std::hypot(w, h);
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = std::abs(a * d - b * c);
    s.stretch = std::sqrt(sum);
    // The widest and the narrowest stretch of the transform.
    s.widest = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    s.narrowest = det / s.widest;
    return &s;
}

// Qt's cost of a stroke grows with its width in pixels, and a drawing fitted to a canvas at a huge
// scale (a pallet a few atoms long) makes every outline a pen of 1e37 pixels. A stroke several
// times the canvas's diagonal wide already covers every pixel of the canvas that a wider one
// covers, so the width is held there: no outline that is narrower than that changes.
double strokeWidth(const QPainter &painter, double width)
{
    const CanvasState *s = canvasState(painter);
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

// Qt strokes an outline over its whole length, also where it runs off the canvas, at a cost that
// grows with its length times its width in pixels: a load a few hundredths of a millimetre wide
// holding cases of a metre is fitted at such a scale that each outline is millions of pixels long,
// seconds each. A closed outline reaching farther out than its stroke can reach back in is cut to
// a rectangle that far around the canvas: inside it the figure and its outline are the same, and
// the edges of the cut lie too far out for their stroke to reach the canvas. The points kept are
// the figure's own; false when nothing needs cutting.
bool cutFarOutline(const QPainter &painter, const QPointF *points, int n, std::vector<QPointF> &cut)
{
    const CanvasState *s = canvasState(painter);
    if (!s || n < 2 || !s->affineAndInvertible)
        return false;
    const QTransform &t = s->transform;
    // The stroke reaches at most its width out (half of it, and as much again for a join), in the
    // widest stretch of the transform.
    const double pen = painter.pen().style() == Qt::NoPen ? 0 : painter.pen().widthF();
    const double margin = s->diagonal + 2 * pen * s->stretch + 2;
    if (!std::isfinite(margin))
        return false;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {s->width + margin, s->height + margin};

    // Nearly every figure lies near the canvas: find out before anything is copied.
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

// The pen last made for the object, made anew when its colour or width changed.
const QPen &cachedPen(const Object2D &o, Color colour, int alpha, double width)
{
    auto &c = PaintCacheAccess::of(o);
    if (!c.penMade || c.penRgb != colour.rgb || c.penAlpha != alpha || c.penWidth != width) {
        c.pen = QPen(qcolor(colour, alpha), width);
        c.penMade = true;
        c.penRgb = colour.rgb;
        c.penAlpha = alpha;
        c.penWidth = width;
    }
    return c.pen;
}

// The outline pen, or none: a width of 0 must not become Qt's one-pixel cosmetic pen.
void applyPen(QPainter &painter, const Object2D &o)
{
    const int alpha = alphaOf(o.Border);
    if (alpha == 0 || !(o.BorderWidth > 0) || !std::isfinite(o.BorderWidth)) {
        painter.setPen(Qt::NoPen);
        return;
    }
    painter.setPen(cachedPen(o, o.BorderColor, alpha, strokeWidth(painter, o.BorderWidth)));
}

void applyBrush(QPainter &painter, const Object2D &o)
{
    const int alpha = alphaOf(o.Fill);
    if (alpha == 0) {
        painter.setBrush(Qt::NoBrush);
        return;
    }
    auto &c = PaintCacheAccess::of(o);
    if (!c.brushMade || c.brushRgb != o.FillColor.rgb || c.brushAlpha != alpha) {
        c.brush = QBrush(qcolor(o.FillColor, alpha));
        c.brushMade = true;
        c.brushRgb = o.FillColor.rgb;
        c.brushAlpha = alpha;
    }
    painter.setBrush(c.brush);
}

// Sets the outline and the fill; false when neither shows.
bool applyPenAndBrush(QPainter &painter, const Object2D &o)
{
    applyPen(painter, o);
    applyBrush(painter, o);
    return painter.pen().style() != Qt::NoPen || painter.brush().style() != Qt::NoBrush;
}

} // namespace

// --- FigureShape ---

void FigureShape::AddLine(double x1, double y1, double x2, double y2)
{
    reserveFirst();
    Segment s;
    s.x1 = toSingle(x1);
    s.y1 = toSingle(y1);
    s.x2 = toSingle(x2);
    s.y2 = toSingle(y2);
    segments_.push_back(s);
}

void FigureShape::AddQuad(double x1, double y1, double x2, double y2, double cx, double cy)
{
    reserveFirst();
    Segment s;
    s.x1 = toSingle(x1);
    s.y1 = toSingle(y1);
    s.x2 = toSingle(x2);
    s.y2 = toSingle(y2);
    s.order = 1;
    s.cx = toSingle(cx);
    s.cy = toSingle(cy);
    segments_.push_back(s);
}

void FigureShape::reserveFirst()
{
    // A closed face takes at least two segments.
    if (segments_.capacity() == 0)
        segments_.reserve(2);
}

Ref<CurveShape> FigureShape::Item(int32_t i) const
{
    const Segment &s = segments_.at(static_cast<size_t>(i < 0 ? segments_.size() : i));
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
    const double d = x - x_;
    for (Segment &s : segments_) {
        s.x1 += d;
        s.x2 += d;
        s.cx += d;
    }
    x_ = x;
}

void FigureShape::setY(double y)
{
    const double d = y - y_;
    for (Segment &s : segments_) {
        s.y1 += d;
        s.y2 += d;
        s.cy += d;
    }
    y_ = y;
}

void FigureShape::paint(QPainter &painter) const
{
    if (segments_.empty())
        return;
    if (!applyPenAndBrush(painter, *this))
        return;

    bool straight = true;
    for (const Segment &s : segments_) {
        if (s.order > 0) {
            straight = false;
            break;
        }
    }

    if (straight) {
        // The common case (faces): a polygon through the segment ends, repeated points dropped.
        constexpr size_t small = 16;
        QPointF local[small];
        std::vector<QPointF> large;
        QPointF *points = local;
        if (segments_.size() * 2 > small) {
            large.resize(segments_.size() * 2);
            points = large.data();
        }
        int n = 0;
        for (const Segment &s : segments_) {
            const QPointF a(s.x1, s.y1);
            if (n == 0 || points[n - 1] != a)
                points[n++] = a;
            const QPointF b(s.x2, s.y2);
            if (points[n - 1] != b)
                points[n++] = b;
        }
        if (n > 1 && points[n - 1] == points[0])
            --n;
        std::vector<QPointF> cut;
        if (cutFarOutline(painter, points, n, cut)) {
            if (!cut.empty())
                painter.drawPolygon(cut.data(), int(cut.size()), Qt::WindingFill);
            return;
        }
        painter.drawPolygon(points, n, Qt::WindingFill);
        return;
    }

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(segments_.front().x1, segments_.front().y1);
    for (const Segment &s : segments_) {
        const QPointF a(s.x1, s.y1);
        if (path.currentPosition() != a)
            path.lineTo(a);
        if (s.order > 0)
            path.quadTo(s.cx, s.cy, s.x2, s.y2);
        else
            path.lineTo(s.x2, s.y2);
    }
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
    applyPen(painter, *this);
    if (painter.pen().style() == Qt::NoPen)
        return;
    painter.setBrush(Qt::NoBrush);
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
    if (applyPenAndBrush(painter, *this))
        painter.drawRect(QRectF(x_ - Width / 2, y_ - Height / 2, Width, Height));
}

void OvalShape::paint(QPainter &painter) const
{
    if (applyPenAndBrush(painter, *this))
        painter.drawEllipse(QRectF(x_ - Width / 2, y_ - Height / 2, Width, Height));
}

// --- StringShape ---

namespace {

// Glyphs come from a font of a fixed pixel size scaled to TextSize, so fractional sizes render at
// their true size.
constexpr double referenceSize = 100;

// A text laid out in its font: what every paint of it needs, made once for all the shapes that
// show the same text in the same font (a label repeats its characters on every box).
struct TextLayout
{
    QFont font;
    QString text;
    double width = 0;
    // A text that is one glyph at the origin is drawn as that glyph, without laying it out again.
    bool oneGlyph = false;
    QGlyphRun glyph;
};

std::shared_ptr<const TextLayout> makeLayout(const StringShape &s)
{
    auto layout = std::make_shared<TextLayout>();
    QFont &font = layout->font;
    if (textEquals(s.TextFont, "Courier New") || textEquals(s.TextFont, "courier")) {
        font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                          QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    } else if (!s.TextFont.empty() && !textEquals(s.TextFont, "System")) {
        font.setFamily(QString::fromStdString(s.TextFont));
    }
    font.setPixelSize(static_cast<int>(referenceSize));
    font.setBold(s.Bold);
    font.setItalic(s.Italic);
    font.setUnderline(s.Underline);

    layout->text = QString::fromStdString(s.Text);
    layout->width = QFontMetricsF(font).horizontalAdvance(layout->text);

    if (!s.Underline) {
        QTextLayout lines(layout->text, font);
        lines.beginLayout();
        const QTextLine line = lines.createLine();
        lines.endLayout();
        const QList<QGlyphRun> runs = lines.glyphRuns();
        if (line.isValid() && runs.size() == 1 && runs[0].glyphIndexes().size() == 1
            && runs[0].positions().at(0) == QPointF(0, line.ascent()) && !runs[0].overline()
            && !runs[0].strikeOut()) {
            layout->glyph = runs[0];
            layout->glyph.setPositions({QPointF(0, 0)});
            layout->oneGlyph = true;
        }
    }
    return layout;
}

// The layouts made so far, by font, style and text; emptied when it grows large, so that a report
// of many different texts cannot fill memory with them.
std::shared_ptr<const TextLayout> layoutOf(const StringShape &s)
{
    static thread_local std::unordered_map<std::string, std::shared_ptr<const TextLayout>> made;
    std::string key = s.TextFont;
    key += '\0';
    key += char('0' + s.Bold * 4 + s.Italic * 2 + s.Underline);
    key += s.Text;
    const auto found = made.find(key);
    if (found != made.end())
        return found->second;
    if (made.size() >= 4096)
        made.clear();
    auto layout = makeLayout(s);
    made.emplace(std::move(key), layout);
    return layout;
}

} // namespace

void StringShape::paint(QPainter &painter) const
{
    const int alpha = alphaOf(Fill);
    if (Text.empty() || alpha == 0 || !(TextSize > 0) || !std::isfinite(TextSize))
        return;
    if (!ensureGuiContext())
        return;

    // The shape keeps its layout while its text and font stay the same.
    auto &c = PaintCacheAccess::of(*this);
    if (!c.text || c.textKey.Text != Text || c.textKey.TextFont != TextFont
        || c.textKey.Bold != Bold || c.textKey.Italic != Italic
        || c.textKey.Underline != Underline) {
        c.text = layoutOf(*this);
        c.textKey.Text = Text;
        c.textKey.TextFont = TextFont;
        c.textKey.Bold = Bold;
        c.textKey.Italic = Italic;
        c.textKey.Underline = Underline;
    }
    const TextLayout &layout = *c.text;
    const double k = TextSize / referenceSize;

    // The same transform that translating and scaling the painter makes, without saving and
    // restoring the rest of its state.
    const QTransform saved = painter.worldTransform();
    QTransform t = saved;
    t.translate(x_, y_);
    t.scale(k, k);
    painter.setWorldTransform(t);
    painter.setPen(cachedPen(*this, FillColor, alpha, 1));
    if (layout.oneGlyph) {
        painter.drawGlyphRun(QPointF(-layout.width / 2, 0), layout.glyph);
    } else {
        painter.setFont(layout.font);
        painter.drawText(QPointF(-layout.width / 2, 0), layout.text);
    }
    painter.setWorldTransform(saved);
}

// --- Group2D ---

namespace {

// One box placed again and again at one place puts the same figures into a group thousands of
// times over. Painting a block of items changes a pixel only through the pixels under it, so once
// painting the block again leaves every pixel it can reach as it was, every further repetition
// leaves them too and can be skipped without changing the picture.

// Figures, lines and texts that paint the same pixels from the same pixels; anything else is never
// alike.
bool paintsAlike(const Object2D *a, const Object2D *b)
{
    if (!a || !b || typeid(*a) != typeid(*b))
        return false;
    if (!(a->X() == b->X() && a->Y() == b->Y() && a->Rotation == b->Rotation && a->Scale == b->Scale
          && a->Fill == b->Fill && a->Border == b->Border && a->FillColor == b->FillColor
          && a->BorderColor == b->BorderColor && a->BorderWidth == b->BorderWidth))
        return false;
    if (const auto *f = dynamic_cast<const FigureShape *>(a)) {
        const auto &p = f->segments();
        const auto &q = static_cast<const FigureShape *>(b)->segments();
        return std::equal(p.begin(), p.end(), q.begin(), q.end(),
                          [](const Segment &s, const Segment &t) {
                              return s.x1 == t.x1 && s.y1 == t.y1 && s.x2 == t.x2 && s.y2 == t.y2
                                  && s.order == t.order && s.cx == t.cx && s.cy == t.cy;
                          });
    }
    if (const auto *c = dynamic_cast<const CurveShape *>(a)) {
        const auto *d = static_cast<const CurveShape *>(b);
        if (!(c->X2 == d->X2 && c->Y2 == d->Y2 && c->Order == d->Order))
            return false;
        for (int32_t k = 0; k < 2; ++k) {
            const bool has = PaintCacheAccess::controls(*c) > k;
            if (has != (PaintCacheAccess::controls(*d) > k))
                return false;
            if (has && !(c->ControlX(k) == d->ControlX(k) && c->ControlY(k) == d->ControlY(k)))
                return false;
        }
        return true;
    }
    if (const auto *t = dynamic_cast<const StringShape *>(a)) {
        const auto *u = static_cast<const StringShape *>(b);
        return t->Text == u->Text && t->TextFont == u->TextFont && t->TextSize == u->TextSize
            && t->Bold == u->Bold && t->Italic == u->Italic && t->Underline == u->Underline
            && t->HorizontalAlignment == u->HorizontalAlignment
            && t->VerticalAlignment == u->VerticalAlignment && t->TextUnit == u->TextUnit;
    }
    return false;
}

// The kinds of item that can repeat, known by their dynamic type; the last type seen is kept, so
// that a run of items of one type costs a pointer comparison each instead of a dynamic_cast.
enum class Kind { Other, Figure, Curve, Text };

struct KindCache
{
    const std::type_info *type = nullptr;
    Kind kind = Kind::Other;

    Kind of(const Object2D *o)
    {
        const std::type_info &t = typeid(*o);
        if (&t != type) {
            type = &t;
            kind = dynamic_cast<const FigureShape *>(o) ? Kind::Figure
                : dynamic_cast<const CurveShape *>(o)   ? Kind::Curve
                : dynamic_cast<const StringShape *>(o)  ? Kind::Text
                                                        : Kind::Other;
        }
        return kind;
    }
};

// A cheap fingerprint of an item's look, so that repeats are looked for only where one may be.
uint64_t fingerprint(const Object2D *o, Kind kind)
{
    double a = 0, b = 0;
    switch (kind) {
    case Kind::Figure: {
        const auto *f = static_cast<const FigureShape *>(o);
        if (!f->segments().empty()) {
            a = f->segments().front().x1;
            b = f->segments().back().y2;
        }
        break;
    }
    case Kind::Curve: {
        const auto *c = static_cast<const CurveShape *>(o);
        a = c->X2;
        b = c->Y2;
        break;
    }
    case Kind::Text: {
        const auto *t = static_cast<const StringShape *>(o);
        a = t->X();
        b = t->Y() + t->TextSize;
        break;
    }
    case Kind::Other:
        return 0;
    }
    uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Mixed so that every bit of the index below depends on all of them.
    uint64_t h = x ^ (y * 0x9E3779B97F4A7C15ull) ^ (uint64_t(o->FillColor.rgb) << 32);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return (h ^ (h >> 31)) | 1;
}

// The pixels of the image that painting the item can reach, in the painter's logical coordinates.
QRectF reach(const Object2D *o)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    auto add = [&](double x, double y) {
        if (first || x < left)
            left = x;
        if (first || x > right)
            right = x;
        if (first || y < top)
            top = y;
        if (first || y > bottom)
            bottom = y;
        first = false;
    };
    if (const auto *f = dynamic_cast<const FigureShape *>(o)) {
        for (const Segment &s : f->segments()) {
            add(s.x1, s.y1);
            add(s.x2, s.y2);
            if (s.order > 0)
                add(s.cx, s.cy);
        }
    } else if (const auto *c = dynamic_cast<const CurveShape *>(o)) {
        add(c->X(), c->Y());
        add(c->X2, c->Y2);
        for (int32_t k = 0; k < PaintCacheAccess::controls(*c); ++k)
            add(c->ControlX(k), c->ControlY(k));
    } else if (const auto *t = dynamic_cast<const StringShape *>(o)) {
        // No glyph reaches further from the text's point than its size times its characters
        // and two more, marks stacked on a letter included. Bytes are counted, not characters:
        // each stray byte of a broken text is drawn as a replacement character of its own.
        const double r = std::abs(t->TextSize) * (static_cast<double>(t->Text.size()) + 2);
        add(t->X() - r, t->Y() - r);
        add(t->X() + r, t->Y() + r);
    }
    // Joins and caps stay within a pen width of the points.
    const double pen = o->BorderWidth > 0 ? o->BorderWidth : 0;
    return QRectF(QPointF(left - pen, top - pen), QPointF(right + pen, bottom + pen));
}

// The image the painter writes into (a picture, or a window's backing store), or Nil.
QImage *paintedImage(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage *>(device);
}

constexpr size_t longestBlock = 64;
// Fewer repetitions than this are simply painted.
constexpr size_t fewestRepeats = 4;

} // namespace

void Group2D::paint(QPainter &painter) const
{
    QImage *image = paintedImage(painter);
    const size_t n = items_.size();
    // Where a fingerprint was seen last, with the fingerprint: items of another fingerprint that
    // share its slot are not compared at all.
    struct Seen
    {
        uint64_t print = 0;
        size_t at = SIZE_MAX;
    };
    std::array<Seen, 256> seen {};
    KindCache kinds;
    size_t i = 0;
    while (i < n) {
        const Object2D *o = items_[i].get();
        if (image && o) {
            const uint64_t print = fingerprint(o, kinds.of(o));
            Seen &last = seen[print % seen.size()];
            const size_t before = last.print == print ? last.at : SIZE_MAX;
            last = {print, i};
            const size_t period = before < i ? i - before : 0;
            if (print != 0 && period > 0 && period <= longestBlock && i + period <= n) {
                // How far the items repeat those a period before them.
                size_t end = i;
                while (end < n && paintsAlike(items_[end].get(), items_[end - period].get()))
                    ++end;
                const size_t repeats = (end - i) / period;
                if (repeats >= fewestRepeats) {
                    i = paintRepeats(painter, *image, i, period, repeats);
                    continue;
                }
            }
        }
        if (o)
            o->draw(painter);
        ++i;
    }
}

size_t Group2D::paintRepeats(QPainter &painter, QImage &image, size_t from, size_t period,
                             size_t repeats) const
{
    // Every pixel the block can reach, on the image, with a margin for antialiasing.
    QRectF logical;
    for (size_t k = from; k < from + period; ++k)
        logical = logical.united(reach(items_[k].get()));
    // Logical coordinates to the pixels of the image, a window's place in its backing store
    // included.
    const QTransform toImage = painter.deviceTransform();
    const QRectF mapped = toImage.mapRect(logical);
    QRect area = image.rect();
    if (std::isfinite(mapped.left()) && std::isfinite(mapped.right()) && std::isfinite(mapped.top())
        && std::isfinite(mapped.bottom()) && mapped.width() < 1e6 && mapped.height() < 1e6)
        area = mapped.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(image.rect());

    const size_t end = from + period * repeats;
    for (size_t block = from; block < end; block += period) {
        const QImage before = area.isEmpty() ? QImage() : image.copy(area);
        for (size_t k = block; k < block + period; ++k)
            items_[k]->draw(painter);
        if (area.isEmpty() || image.copy(area) == before)
            return end;
    }
    return end;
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
