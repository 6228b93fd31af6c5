// The shapes of the framework and how each paints itself through Qt; the guards against hostile
// drawings and the repeated-block skip live beside it, in paint_guards and repeat_skip.

#include "platform/object2d.h"

#include "platform/gui_context.h"
#include "platform/paint_guards.h"
#include "platform/repeat_skip.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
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
    static Object2D::PaintCache &of(const Object2D &o)
    {
        if (!o.paintCache_)
            o.paintCache_ = std::make_shared<Object2D::PaintCache>();
        return *o.paintCache_;
    }
};

namespace {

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
    auto drawRange = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (const Object2D *o = items_[k].get())
                o->draw(painter);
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
