#pragma once

// The points of a figure. A case placed on the pallet thousands of times puts each of its figures
// into the pallet's design and again into the group the window paints: each of those copies is the
// same points moved to the case's place and rounded to single precision. So a copy holds the block
// of points it was made from, with the moves and roundings made since, and works each coordinate
// out as it is read, to the bit what storing the moved and rounded points gives; the rounded
// points that copies moved on from are worked out once and kept with the block they come from. A
// block is changed in place only while one figure holds it; any other change gives the figure a
// block of its own. Like the shapes, not for use from two threads at once.

#include <QPointF>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

double toSingle(double x);

// One segment of a figure: straight (order 0) or quadratic with one control point.
struct Segment
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t order = 0;
    double cx = 0, cy = 0;
};

class FigurePoints
{
public:
    // For outlines of up to `keptLimit` segments the points of the polygon and its extreme ends are
    // worked out as the points change, so that a paint only copies them.
    static constexpr size_t keptLimit = 16;

    FigurePoints() = default;
    FigurePoints(const FigurePoints &other);
    FigurePoints &operator=(const FigurePoints &other);
    ~FigurePoints();

    size_t size() const;
    bool empty() const { return size() == 0; }
    // Segment i (below size) as it stands now.
    Segment segment(size_t i) const;
    // Calls f(const Segment &) with every segment as it stands now, in order.
    template<class F> void forEach(F &&f) const;
    // Writes x1, y1, x2, y2 of every segment as they stand now, in order, four numbers each.
    void ends(double *xy) const;
    // For a figure of up to keptLimit segments: the points of its polygon as they stand now (the
    // kept ends, in order, without the last when it closes) into `points` (room for two a
    // segment), and how many. While finite(), `bounds` gets the left, top, right and bottom of
    // every end, kept or not.
    int polygon(QPointF *points, double bounds[4]) const;
    // The segments themselves when nothing is worked out on reading them; nil otherwise.
    const Segment *plain() const;
    // Where the block lies: copies that read the same points read the same block.
    const void *address() const { return block_; }
    // Asks for the points to be fetched from memory ahead of a paint.
    void warm() const;

    // Appends a segment as given.
    void append(const Segment &s);
    // Every point (start, end and control point) moved by d along x, or along y.
    void moveX(double d);
    void moveY(double d);
    // These become the points of `from` each rounded to single precision, as AddLine and AddQuad
    // store them (a straight segment keeps no control point); read from `from`'s block.
    void roundedCopyOf(const FigurePoints &from);
    // True when both read the same block moved and rounded alike: every segment is then equal.
    bool sameAs(const FigurePoints &other) const;

    // Bit 2i: the start of segment i is a point of the polygon; bit 2i + 1: its end (a point equal
    // to the point kept before it is dropped). Within the first keptLimit segments.
    uint32_t kept() const { return kept_; }
    // Whether the last point kept is the first one again (and drops as well).
    bool closes() const { return closes_; }
    // Whether any segment is curved.
    bool curved() const { return curved_; }
    // Whether every end within the first keptLimit segments is finite; while it is, the ends
    // (numbered as the bits of kept) lying farthest left, up, right and down.
    bool finite() const { return finite_; }
    int left() const { return int(left_); }
    int top() const { return int(top_); }
    int right() const { return int(right_); }
    int bottom() const { return int(bottom_); }

private:
    struct Block;
    struct Derived;
    // What this holder does to the block's points as it reads them, in this order: a rounding to
    // single precision, a move along x, a move along y, a rounding.
    enum : uint32_t {
        round0 = 1,
        movedX = 2,
        movedY = 4,
        round1 = 8,
    };
    static Segment worked(const Segment &s, uint32_t steps, const double *moves);
    template<uint32_t Steps, bool Checked> void endsAs(double *xy) const;
    // polygon() where a coordinate or a move is beyond what the plain conversions round alike.
    int polygonCarefully(QPointF *points, double bounds[4]) const;
#if defined(__SSE2__)
    template<bool Round0, bool Round1> int polygonAs(QPointF *points, double bounds[4]) const;
#endif
    static bool isRounded(const Segment &s);
    static Block *allocate(size_t capacity);
    static void release(Block *b);
    // Drops what was worked out from the block, before it changes in place.
    static void forget(Block *b);
    bool alone() const;
    // The block worked out into one held by this figure alone, with room for `room` more segments.
    void own(size_t room);
    // A rounded copy about to move again: it reads instead the rounded points, worked out once for
    // every copy that reads the same block moved alike and kept with that block.
    void settle();
    void move(double d, int axis);
    // The polygon bookkeeping for segment i of `segments` (the first i + 1 as they stand).
    void take(const Segment *segments, size_t i);
    void retake();

    Block *block_ = nullptr;
    // Along an axis not moved -0.0, which adding changes nothing.
    double moves_[2] = {-0.0, -0.0};
    uint32_t kept_ = 0;
    uint32_t left_ : 5 = 0;
    uint32_t top_ : 5 = 0;
    uint32_t right_ : 5 = 0;
    uint32_t bottom_ : 5 = 0;
    uint32_t closes_ : 1 = 0;
    uint32_t curved_ : 1 = 0;
    uint32_t finite_ : 1 = 1;
    uint32_t steps_ : 4 = 0;
};

// A block of segments with the count of its holders, allocated with its segments.
struct FigurePoints::Block
{
    uint32_t holders = 1;
    uint32_t size = 0;
    uint32_t capacity = 0;
    // Every segment as AddLine or AddQuad stores it: a rounding to single precision changes none.
    bool rounded = true;
    // Rounded blocks worked out from this one; dropped when this one changes.
    Derived *derived = nullptr;
    // At least the largest magnitude of any coordinate; infinite when one is not a number.
    double reach = 0;

    Segment *segments() { return reinterpret_cast<Segment *>(this + 1); }
    const Segment *segments() const { return reinterpret_cast<const Segment *>(this + 1); }
};

inline size_t FigurePoints::size() const
{
    return block_ ? block_->size : 0;
}

inline const Segment *FigurePoints::plain() const
{
    return block_ && steps_ == 0 ? block_->segments() : nullptr;
}

namespace figure_points {

// Where every coordinate and move is at most this, no sum leaves the range of a float and each
// rounding is the plain conversion.
constexpr double modest = std::numeric_limits<float>::max() / 4;

// Whether a float holds the value, so that the plain conversion rounds it as toSingle does.
inline bool held(double v)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return v <= largest && v >= -largest;
}

// A value a float holds, rounded to single precision and back. The float passes through an empty
// asm statement: GCC 12 at -O2 can drop the rounding of such conversions it vectorizes in pairs (a
// copy read some coordinates unrounded), and the statement keeps each conversion whole.
inline double single(double v)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    float f = float(v);
    __asm__("" : "+x"(f));
    return double(f);
#else
    return toSingle(v);
#endif
}

// toSingle, the plain conversion wherever a float holds the value.
inline double rounded(double v)
{
    return held(v) ? single(v) : toSingle(v);
}

// The point that bit `b` of a figure's kept points stands for: the start of segment b / 2 for an
// even b, its end for an odd one.
inline QPointF endOf(const Segment *segments, int b)
{
    const Segment &s = segments[b / 2];
    return b % 2 == 0 ? QPointF(s.x1, s.y1) : QPointF(s.x2, s.y2);
}

// A segment's coordinates rounded to single precision as toSingle rounds them; a straight segment
// keeps no control point.
inline void round(Segment &s)
{
    s.x1 = rounded(s.x1);
    s.y1 = rounded(s.y1);
    s.x2 = rounded(s.x2);
    s.y2 = rounded(s.y2);
    if (s.order > 0) {
        s.order = 1;
        s.cx = rounded(s.cx);
        s.cy = rounded(s.cy);
    } else {
        s.order = 0;
        s.cx = 0;
        s.cy = 0;
    }
}

} // namespace figure_points

inline Segment FigurePoints::worked(const Segment &from, uint32_t steps, const double *moves)
{
    Segment s = from;
    if (steps & round0)
        figure_points::round(s);
    if (steps & movedX) {
        s.x1 += moves[0];
        s.x2 += moves[0];
        s.cx += moves[0];
    }
    if (steps & movedY) {
        s.y1 += moves[1];
        s.y2 += moves[1];
        s.cy += moves[1];
    }
    if (steps & round1)
        figure_points::round(s);
    return s;
}

inline Segment FigurePoints::segment(size_t i) const
{
    return worked(block_->segments()[i], steps_, moves_);
}

inline void FigurePoints::warm() const
{
    // The block's head and first segments, without waiting for any of it: a figure of a few
    // segments lies within them.
    const char *data = reinterpret_cast<const char *>(block_);
    if (data)
        for (int at = 0; at < 256; at += 64)
            __builtin_prefetch(data + at);
}

inline int FigurePoints::polygon(QPointF *points, double bounds[4]) const
{
#if defined(__SSE2__)
    using figure_points::modest;
    if (steps_ != 0
        && !(block_->reach <= modest && std::fabs(moves_[0]) <= modest
             && std::fabs(moves_[1]) <= modest)) [[unlikely]]
        return polygonCarefully(points, bounds);
    switch (steps_ & (round0 | round1)) {
    case 0:
        return polygonAs<false, false>(points, bounds);
    case round0:
        return polygonAs<true, false>(points, bounds);
    case round1:
        return polygonAs<false, true>(points, bounds);
    default:
        return polygonAs<true, true>(points, bounds);
    }
#else
    return polygonCarefully(points, bounds);
#endif
}

#if defined(__SSE2__)
template<bool Round0, bool Round1>
int FigurePoints::polygonAs(QPointF *points, double bounds[4]) const
{
    static_assert(sizeof(QPointF) == 2 * sizeof(double)
                  && offsetof(Segment, y1) == offsetof(Segment, x1) + sizeof(double)
                  && offsetof(Segment, y2) == offsetof(Segment, x2) + sizeof(double));
    // Each end as one pair (x, y), moved whether the figure was or not (by -0.0 along an axis it
    // was not, which changes nothing). The conversions are the processor's own, which the
    // compiler does not take apart.
    const __m128d move = _mm_loadu_pd(moves_);
    auto work = [move](__m128d p) {
        if constexpr (Round0)
            p = _mm_cvtps_pd(_mm_cvtpd_ps(p));
        p = _mm_add_pd(p, move);
        if constexpr (Round1)
            p = _mm_cvtps_pd(_mm_cvtpd_ps(p));
        return p;
    };
    const Segment *s = block_->segments();
    const size_t count = block_->size;
    double *xy = reinterpret_cast<double *>(points);
    // The bounds are read only while every end is finite.
    __m128d low = _mm_set1_pd(std::numeric_limits<double>::infinity());
    __m128d high = _mm_set1_pd(-std::numeric_limits<double>::infinity());
    uint32_t kept = kept_;
    // Every end is written; the count (of numbers) moves past those kept.
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        const __m128d a = work(_mm_loadu_pd(&s[i].x1)), b = work(_mm_loadu_pd(&s[i].x2));
        low = _mm_min_pd(low, _mm_min_pd(a, b));
        high = _mm_max_pd(high, _mm_max_pd(a, b));
        _mm_storeu_pd(xy + n, a);
        n += 2 * (kept & 1);
        _mm_storeu_pd(xy + n, b);
        n += kept & 2;
        kept >>= 2;
    }
    _mm_storeu_pd(bounds, low);
    _mm_storeu_pd(bounds + 2, high);
    return int(n / 2) - int(closes_);
}
#endif

template<class F> void FigurePoints::forEach(F &&f) const
{
    if (!block_)
        return;
    const Segment *s = block_->segments();
    const size_t n = block_->size;
    if (steps_ == 0) {
        for (size_t i = 0; i < n; ++i)
            f(s[i]);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        f(worked(s[i], steps_, moves_));
}
