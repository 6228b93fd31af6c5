// Finding, checking and painting the repeated blocks of a group.

#include "platform/repeat_skip.h"

#include "platform/object2d.h"
#include "platform/work_limits.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace {

// The kinds of item that can repeat, known by their dynamic type.
enum class Kind { Other, Figure, Curve, Text };

// The last type seen is kept, so that a run of items of one type costs a pointer comparison each
// instead of a dynamic_cast.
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

// Figures, lines and texts that paint the same pixels from the same pixels; anything else is never
// alike. `kind` is a's.
bool paintsAlike(const Object2D *a, const Object2D *b, Kind kind)
{
    if (!a || !b || kind == Kind::Other || typeid(*a) != typeid(*b))
        return false;
    if (!(a->X() == b->X() && a->Y() == b->Y() && a->Rotation == b->Rotation && a->Scale == b->Scale
          && a->Fill == b->Fill && a->Border == b->Border && a->FillColor == b->FillColor
          && a->BorderColor == b->BorderColor && a->BorderWidth == b->BorderWidth))
        return false;
    switch (kind) {
    case Kind::Figure: {
        const FigurePoints &p = static_cast<const FigureShape *>(a)->points();
        const FigurePoints &q = static_cast<const FigureShape *>(b)->points();
        // Copies of one figure moved alike read the same points.
        if (p.sameAs(q))
            return true;
        if (p.size() != q.size())
            return false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Segment s = p.segment(i), t = q.segment(i);
            if (!(s.x1 == t.x1 && s.y1 == t.y1 && s.x2 == t.x2 && s.y2 == t.y2 && s.order == t.order
                  && s.cx == t.cx && s.cy == t.cy))
                return false;
        }
        return true;
    }
    case Kind::Curve: {
        const auto *c = static_cast<const CurveShape *>(a);
        const auto *d = static_cast<const CurveShape *>(b);
        if (!(c->X2 == d->X2 && c->Y2 == d->Y2 && c->Order == d->Order))
            return false;
        for (int32_t k = 0; k < 2; ++k) {
            const bool has = c->ControlCount() > k;
            if (has != (d->ControlCount() > k))
                return false;
            if (has && !(c->ControlX(k) == d->ControlX(k) && c->ControlY(k) == d->ControlY(k)))
                return false;
        }
        return true;
    }
    case Kind::Text: {
        const auto *t = static_cast<const StringShape *>(a);
        const auto *u = static_cast<const StringShape *>(b);
        return t->Text == u->Text && t->TextFont == u->TextFont && t->TextSize == u->TextSize
            && t->Bold == u->Bold && t->Italic == u->Italic && t->Underline == u->Underline
            && t->HorizontalAlignment == u->HorizontalAlignment
            && t->VerticalAlignment == u->VerticalAlignment && t->TextUnit == u->TextUnit;
    }
    case Kind::Other:
        break;
    }
    return false;
}

// A cheap fingerprint of an item's look, so that repeats are looked for only where one may be.
uint64_t fingerprint(const Object2D *o, Kind kind)
{
    double a = 0, b = 0;
    switch (kind) {
    case Kind::Figure: {
        const auto *f = static_cast<const FigureShape *>(o);
        const FigurePoints &p = f->points();
        if (!p.empty()) {
            a = p.segment(0).x1;
            b = p.segment(p.size() - 1).y2;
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
        f->points().forEach([&add](const Segment &s) {
            add(s.x1, s.y1);
            add(s.x2, s.y2);
            if (s.order > 0)
                add(s.cx, s.cy);
        });
    } else if (const auto *c = dynamic_cast<const CurveShape *>(o)) {
        add(c->X(), c->Y());
        add(c->X2, c->Y2);
        for (int32_t k = 0; k < c->ControlCount(); ++k)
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

// The pixels of the image that `logical` covers, with a margin for antialiasing. Clamped to a
// little around the image before it becomes whole pixels: a drawing placed near the end of the
// integers would otherwise overflow them.
QRect imageArea(const QRectF &logical, const QTransform &toImage, const QImage &image)
{
    const QRectF mapped = toImage.mapRect(logical);
    if (!(std::isfinite(mapped.left()) && std::isfinite(mapped.right())
          && std::isfinite(mapped.top()) && std::isfinite(mapped.bottom()) && mapped.width() < 1e6
          && mapped.height() < 1e6))
        return image.rect();
    constexpr double outside = 8;
    const double w = image.width(), h = image.height();
    const QRectF clamped(QPointF(std::clamp(mapped.left(), -outside, w + outside),
                                 std::clamp(mapped.top(), -outside, h + outside)),
                         QPointF(std::clamp(mapped.right(), -outside, w + outside),
                                 std::clamp(mapped.bottom(), -outside, h + outside)));
    return clamped.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(image.rect());
}

constexpr size_t longestBlock = 64;
// Fewer repetitions than this are simply painted.
constexpr size_t fewestRepeats = 4;

// The rows of `area` in bands of about `bytes` each: a band is copied or compared between two
// steps of the work, so that a stop waits for no more than one band.
std::vector<QRect> bandsOf(const QRect &area, const QImage &image, size_t bytes)
{
    std::vector<QRect> bands;
    const size_t line = std::max<size_t>(1, size_t(area.width()) * size_t(image.depth()) / 8);
    const int rows = int(std::clamp<size_t>(bytes / line, 1, size_t(area.height())));
    for (int top = area.top(); top <= area.bottom(); top += rows)
        bands.push_back(
            QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
    return bands;
}

// The image's pixels in each band, copied.
std::vector<QImage> copyBands(const QImage &image, const std::vector<QRect> &bands)
{
    std::vector<QImage> copies;
    copies.reserve(bands.size());
    for (const QRect &band : bands) {
        WorkLimits::check();
        copies.push_back(image.copy(band));
    }
    return copies;
}

// Whether the image's pixels in `band` are still `before`, as QImage's operator== finds two
// copies of them alike: 32-bit pixels are compared in place, without a second copy, all their
// bits but the undefined alpha of RGB32.
bool bandUnchanged(const QImage &image, const QRect &band, const QImage &before)
{
    const QImage::Format format = image.format();
    if (image.depth() != 32 || before.format() != format || before.size() != band.size())
        return image.copy(band) == before;
    const size_t bytes = size_t(band.width()) * 4;
    for (int y = 0; y < band.height(); ++y) {
        const uchar *now = image.constScanLine(band.top() + y) + size_t(band.left()) * 4;
        const uchar *was = before.constScanLine(y);
        if (format != QImage::Format_RGB32) {
            if (std::memcmp(now, was, bytes) != 0)
                return false;
            continue;
        }
        const auto *p = reinterpret_cast<const uint32_t *>(now);
        const auto *q = reinterpret_cast<const uint32_t *>(was);
        for (int x = 0; x < band.width(); ++x)
            if ((p[x] & 0x00ffffffu) != (q[x] & 0x00ffffffu))
                return false;
    }
    return true;
}

// Whether every band is still as copied, band by band between steps.
bool unchanged(const QImage &image, const std::vector<QRect> &bands,
               const std::vector<QImage> &before)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        WorkLimits::check();
        if (!bandUnchanged(image, bands[i], before[i]))
            return false;
    }
    return true;
}

} // namespace

RepeatPlan planRepeats(const std::vector<Ref<Object2D>> &items)
{
    RepeatPlan plan;
    const size_t n = items.size();
    plan.items = n;
    // Where a fingerprint was seen last, with the fingerprint: items of another fingerprint that
    // share its slot are not compared at all.
    struct Seen
    {
        uint64_t print = 0;
        size_t at = SIZE_MAX;
    };
    std::array<Seen, 256> seen {};
    KindCache kinds;
    KindCache earlier;
    size_t i = 0;
    while (i < n) {
        // A step every few thousand items: a group holds millions.
        if (i % 1024 == 0)
            WorkLimits::check();
        const Object2D *o = items[i].get();
        if (o) {
            const Kind kind = kinds.of(o);
            const uint64_t print = fingerprint(o, kind);
            Seen &last = seen[print % seen.size()];
            const size_t before = last.print == print ? last.at : SIZE_MAX;
            last = {print, i};
            const size_t period = before < i ? i - before : 0;
            if (print != 0 && period > 0 && period <= longestBlock && i + period <= n) {
                // How far the items repeat those a period before them.
                size_t end = i;
                while (end < n) {
                    if (end % 1024 == 0)
                        WorkLimits::check();
                    const Object2D *e = items[end].get();
                    if (!e || !paintsAlike(e, items[end - period].get(), earlier.of(e)))
                        break;
                    ++end;
                }
                const size_t repeats = (end - i) / period;
                if (repeats >= fewestRepeats) {
                    plan.runs.push_back({i, period, repeats});
                    i += period * repeats;
                    continue;
                }
            }
        }
        ++i;
    }
    return plan;
}

bool stillRepeats(const std::vector<Ref<Object2D>> &items, const RepeatRun &run)
{
    if (run.period == 0 || run.end() > items.size() || run.from < run.period)
        return false;
    KindCache kinds;
    for (size_t k = run.from; k < run.end(); ++k) {
        if (k % 1024 == 0)
            WorkLimits::check();
        const Object2D *o = items[k].get();
        if (!o || !paintsAlike(o, items[k - run.period].get(), kinds.of(o)))
            return false;
    }
    return true;
}

void paintRepeats(QPainter &painter, QImage &image, const std::vector<Ref<Object2D>> &items,
                  const RepeatRun &run, size_t bandBytes)
{
    // Every pixel the block can reach, on the image, a window's place in its backing store
    // included.
    QRectF logical;
    for (size_t k = run.from; k < run.from + run.period; ++k)
        logical = logical.united(reach(items[k].get()));
    const QRect area = imageArea(logical, painter.deviceTransform(), image);
    const std::vector<QRect> bands =
        area.isEmpty() ? std::vector<QRect>() : bandsOf(area, image, bandBytes);

    // A step before each item, and before each band copied or compared: a block of large
    // translucent figures takes seconds at a large canvas.
    for (size_t block = run.from; block < run.end(); block += run.period) {
        const std::vector<QImage> before = copyBands(image, bands);
        for (size_t k = block; k < block + run.period; ++k) {
            WorkLimits::check();
            items[k]->draw(painter);
        }
        if (area.isEmpty() || unchanged(image, bands, before))
            return;
    }
}

QImage *paintedImage(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage *>(device);
}
