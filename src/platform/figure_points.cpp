/*
 * Keeps a figure's segments in a counted block that copies share, each copy noting the steps it
 * still owes the points (a rounding, a move along x, a move along y, a rounding) and applying them
 * as it reads. A copy or assignment shares the block and raises its holder count. own() writes the
 * owed steps into a block held by this figure alone before any change in place. settle() keeps the
 * rounded result in the source block's Derived map, so copies moved alike share it. take() and
 * retake() keep the polygon bookkeeping for the first keptLimit segments, and ends() and
 * polygonCarefully() read it out.
 */
#include "platform/figure_points.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Compares bit patterns rather than values, so 0.0 and -0.0 differ and a NaN equals the same NaN;
// keys, moves and rounding checks all depend on this.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The largest magnitude of the segment's coordinates; infinite when one is not a number.
double reachOf(const Segment &s)
{
    double r = 0;
    for (double v : {s.x1, s.y1, s.x2, s.y2, s.cx, s.cy}) {
        const double m = std::fabs(v);
        // A NaN fails m > r, so it is caught by isnan and gives infinity; once r is infinite no
        // later m exceeds it, so it stays infinite.
        r = m > r ? m : std::isnan(m) ? std::numeric_limits<double>::infinity() : r;
    }
    return r;
}

// Calls g.operator()<steps>() with the steps as a constant.
template<class G> void withSteps(uint32_t steps, G &&g)
{
    // steps_ has four bits, so all sixteen combinations reach a case; each instantiates endsAs
    // with the steps fixed at compile time, so the stages it lacks compile away.
    switch (steps & 15) {
    case 0:
        return g.template operator()<0>();
    case 1:
        return g.template operator()<1>();
    case 2:
        return g.template operator()<2>();
    case 3:
        return g.template operator()<3>();
    case 4:
        return g.template operator()<4>();
    case 5:
        return g.template operator()<5>();
    case 6:
        return g.template operator()<6>();
    case 7:
        return g.template operator()<7>();
    case 8:
        return g.template operator()<8>();
    case 9:
        return g.template operator()<9>();
    case 10:
        return g.template operator()<10>();
    case 11:
        return g.template operator()<11>();
    case 12:
        return g.template operator()<12>();
    case 13:
        return g.template operator()<13>();
    case 14:
        return g.template operator()<14>();
    default:
        return g.template operator()<15>();
    }
}

template<bool Checked> double single(double v)
{
    // The checked form falls back to toSingle for values a float cannot hold; the plain conversion
    // is used only where the caller has found every value within modest.
    if constexpr (Checked)
        return figure_points::rounded(v);
    else
        return figure_points::single(v);
}

} // namespace

// The rounded blocks worked out from one block, by the steps and moves that were worked out.
struct FigurePoints::Derived
{
    // Identifies a worked-out block by its steps and the moves along moved axes; settle stores 0
    // for an axis not moved, so that axis never tells two keys apart.
    struct Key
    {
        uint32_t steps;
        double x, y;
        bool operator==(const Key &k) const
        {
            return steps == k.steps && sameBits(x, k.x) && sameBits(y, k.y);
        }
    };
    struct Hash
    {
        size_t operator()(const Key &k) const
        {
            uint64_t x = 0, y = 0;
            std::memcpy(&x, &k.x, sizeof x);
            std::memcpy(&y, &k.y, sizeof y);
            // Mixes the bit patterns of x and y with steps; keys equal under operator== have the
            // same bits and so hash alike.
            uint64_t h = (x ^ (y * 0x9E3779B97F4A7C15ull)) + k.steps;
            h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
            return size_t(h ^ (h >> 31));
        }
    };
    // Each mapped block carries one hold for the map itself, taken when it is allocated.
    std::unordered_map<Key, Block *, Hash> blocks;

    ~Derived()
    {
        // Dropping the map's hold frees a block only when no figure still reads it.
        for (auto &entry : blocks)
            release(entry.second);
    }
};

FigurePoints::Block *FigurePoints::allocate(size_t capacity)
{
    // Capacity is stored in 32 bits, so a larger request throws rather than wrapping.
    if (capacity > std::numeric_limits<uint32_t>::max())
        throw std::length_error("figure segments");
    void *memory = ::operator new(sizeof(Block) + capacity * sizeof(Segment));
    // The header and its segments share one allocation; segments() reads from just past the
    // header. The new block starts with holders 1, the caller's hold.
    Block *b = new (memory) Block;
    b->capacity = uint32_t(capacity);
    return b;
}

void FigurePoints::release(Block *b)
{
    // A null block is ignored. The last holder frees the derived map (releasing its blocks), then
    // the header, then the memory.
    if (b && --b->holders == 0) {
        delete b->derived;
        b->~Block();
        ::operator delete(b);
    }
}

void FigurePoints::forget(Block *b)
{
    // Blocks worked out from the old points would be stale once the points change in place.
    delete b->derived;
    b->derived = nullptr;
}

FigurePoints::FigurePoints(const FigurePoints &other)
    : block_(other.block_)
    , kept_(other.kept_)
    , left_(other.left_)
    , top_(other.top_)
    , right_(other.right_)
    , bottom_(other.bottom_)
    , closes_(other.closes_)
    , curved_(other.curved_)
    , finite_(other.finite_)
    , steps_(other.steps_)
{
    std::copy(std::begin(other.moves_), std::end(other.moves_), moves_);
    // The copy reads the same block with the same steps and moves, so it reads the same points; it
    // takes a hold of its own.
    if (block_)
        ++block_->holders;
}

FigurePoints &FigurePoints::operator=(const FigurePoints &other)
{
    // The hold is taken before the old one is dropped, so self-assignment of a block with one
    // holder goes 1 to 2 to 1 and nothing is freed.
    if (other.block_)
        ++other.block_->holders;
    release(block_);
    block_ = other.block_;
    std::copy(std::begin(other.moves_), std::end(other.moves_), moves_);
    kept_ = other.kept_;
    left_ = other.left_;
    top_ = other.top_;
    right_ = other.right_;
    bottom_ = other.bottom_;
    closes_ = other.closes_;
    curved_ = other.curved_;
    finite_ = other.finite_;
    steps_ = other.steps_;
    return *this;
}

FigurePoints::~FigurePoints()
{
    release(block_);
}

bool FigurePoints::isRounded(const Segment &s)
{
    // Rounding with round0 must change no bit. Orders other than 0 and 1 also fail, since round()
    // folds every curved order to 1. A coordinate such as 0.1 fails, as its float differs.
    const Segment r = worked(s, round0, nullptr);
    return sameBits(r.x1, s.x1) && sameBits(r.y1, s.y1) && sameBits(r.x2, s.x2)
        && sameBits(r.y2, s.y2) && r.order == s.order && sameBits(r.cx, s.cx)
        && sameBits(r.cy, s.cy);
}

bool FigurePoints::alone() const
{
    return block_ && block_->holders == 1;
}

void FigurePoints::own(size_t room)
{
    const size_t n = size();
    if (alone()) {
        // Changed in place: what was worked out from it no longer holds.
        forget(block_);
        Segment *s = block_->segments();
        // The owed steps are written into the stored segments and cleared, and rounded and reach
        // are worked out anew from the result.
        if (steps_ != 0) {
            bool rounded = true;
            double reach = 0;
            for (size_t i = 0; i < n; ++i) {
                s[i] = worked(s[i], steps_, moves_);
                rounded = rounded && isRounded(s[i]);
                reach = std::max(reach, reachOf(s[i]));
            }
            block_->rounded = rounded;
            block_->reach = reach;
            steps_ = 0;
            moves_[0] = moves_[1] = -0.0;
        }
        if (n + room <= block_->capacity)
            return;
        // Growth at least doubles, keeping repeated appends cheap: n = 5 with room 1 gives
        // capacity 10; an empty block gets 2.
        Block *grown = allocate(std::max<size_t>({n + room, size_t(2) * n, 2}));
        std::memcpy(static_cast<void *>(grown->segments()), s, n * sizeof(Segment));
        grown->size = uint32_t(n);
        grown->rounded = block_->rounded;
        grown->reach = block_->reach;
        // The block was alone, so this frees it; its derived map was already dropped.
        release(block_);
        block_ = grown;
        return;
    }
    // Shared (or none yet): a block of this figure's own, holding the points as they stand.
    Block *mine = allocate(std::max<size_t>(n + room, room > 0 ? 2 : 0));
    bool rounded = true;
    double reach = 0;
    for (size_t i = 0; i < n; ++i) {
        mine->segments()[i] = segment(i);
        rounded = rounded && isRounded(mine->segments()[i]);
        reach = std::max(reach, reachOf(mine->segments()[i]));
    }
    mine->size = uint32_t(n);
    mine->rounded = rounded;
    mine->reach = reach;
    // Only this figure's hold is dropped; other copies keep reading the shared block.
    release(block_);
    block_ = mine;
    steps_ = 0;
    moves_[0] = moves_[1] = -0.0;
}

void FigurePoints::settle()
{
    if (!block_->derived)
        block_->derived = new Derived;
    // settle is reached only with round1 owed, so the key always includes the final rounding.
    const Derived::Key key {steps_, steps_ & movedX ? moves_[0] : 0,
                            steps_ & movedY ? moves_[1] : 0};
    // The first lookup inserts a null entry, filled just below.
    Block *&found = block_->derived->blocks[key];
    if (!found) {
        const size_t n = size();
        found = allocate(n);
        double reach = 0;
        for (size_t i = 0; i < n; ++i) {
            found->segments()[i] = segment(i);
            reach = std::max(reach, reachOf(found->segments()[i]));
        }
        found->size = uint32_t(n);
        found->reach = reach;
        // The last step rounds.
        found->rounded = true;
    }
    // The map keeps the hold from allocate and this figure takes another. Taking it before
    // releasing the old block keeps found alive even if that release frees the map holding it.
    ++found->holders;
    Block *was = block_;
    block_ = found;
    release(was);
    steps_ = 0;
    moves_[0] = moves_[1] = -0.0;
}

void FigurePoints::append(const Segment &s)
{
    // Written in place only when held alone, with nothing owed and room left; otherwise own(1),
    // which also makes the first block of an empty figure.
    if (!alone() || steps_ != 0 || block_->size == block_->capacity)
        own(1);
    else
        forget(block_);
    const size_t i = block_->size;
    block_->segments()[i] = s;
    block_->size = uint32_t(i + 1);
    block_->rounded = block_->rounded && isRounded(s);
    block_->reach = std::max(block_->reach, reachOf(s));
    curved_ = curved_ || s.order > 0;
    // steps_ is 0 here, so take reads the stored segments as they stand.
    if (i < keptLimit)
        take(block_->segments(), i);
}

void FigurePoints::move(double d, int axis)
{
    if (!block_)
        return;
    // The in-place move marks the block as not rounded rather than checking it again, so a later
    // roundedCopyOf records a rounding instead of skipping it.
    if (steps_ == 0 && alone()) {
        // Held by this figure alone: moved in place.
        forget(block_);
        double reach = 0;
        for (Segment &s : std::span(block_->segments(), block_->size)) {
            if (axis == 0) {
                s.x1 += d;
                s.x2 += d;
                s.cx += d;
            } else {
                s.y1 += d;
                s.y2 += d;
                s.cy += d;
            }
            reach = std::max(reach, reachOf(s));
        }
        block_->reach = reach;
        block_->rounded = false;
        retake();
        return;
    }
    // A copy moved again after its rounding reads the rounded points, shared with every copy
    // of the same points moved alike, and moves from there.
    if (steps_ & round1)
        settle();
    const uint32_t bit = axis == 0 ? movedX : movedY;
    // Only one move per axis is kept. moveX(2) then moveX(3) writes x + 2 into an own block, then
    // adds 3 in place; one move of 5 could round differently.
    if (steps_ & bit) {
        // A second move along the axis: the points as they stand become the figure's own.
        own(0);
        move(d, axis);
        return;
    }
    steps_ |= bit;
    moves_[axis] = d;
    retake();
}

void FigurePoints::moveX(double d)
{
    move(d, 0);
}

void FigurePoints::moveY(double d)
{
    move(d, 1);
}

void FigurePoints::roundedCopyOf(const FigurePoints &from)
{
    *this = from;
    if (!block_)
        return;
    // A rounding changes nothing twice, nor points stored rounded.
    if (steps_ & (movedX | movedY)) {
        if (steps_ & round1)
            return;
        steps_ |= round1;
    } else {
        if ((steps_ & round0) || block_->rounded)
            return;
        steps_ |= round0;
    }
    retake();
}

bool FigurePoints::sameAs(const FigurePoints &other) const
{
    // Moves are compared only along moved axes, bit for bit, so -0.0 and 0.0 moves count as
    // different.
    return block_ == other.block_ && steps_ == other.steps_
        && (!(steps_ & movedX) || sameBits(moves_[0], other.moves_[0]))
        && (!(steps_ & movedY) || sameBits(moves_[1], other.moves_[1]));
}

template<uint32_t Steps, bool Checked> void FigurePoints::endsAs(double *xy) const
{
    const Segment *s = block_->segments();
    const size_t n = block_->size;
    const double dx = moves_[0], dy = moves_[1];
#if defined(__SSE2__)
    static_assert(offsetof(Segment, y1) == offsetof(Segment, x1) + sizeof(double)
                  && offsetof(Segment, y2) == offsetof(Segment, x2) + sizeof(double));
    // Taken only when every value is within modest. _mm_set_pd puts its second argument in the low
    // lane, so x pairs with x1 and x2 and y with y1 and y2.
    if constexpr (!Checked) {
        // Each end as one pair (x, y): a move of -0.0 changes nothing along an axis not moved, and
        // the conversions are the processor's own, which the compiler does not take apart.
        const __m128d move = _mm_set_pd((Steps & movedY) ? dy : -0.0, (Steps & movedX) ? dx : -0.0);
        auto work = [&move](__m128d p) {
            if constexpr ((Steps & round0) != 0)
                p = _mm_cvtps_pd(_mm_cvtpd_ps(p));
            if constexpr ((Steps & (movedX | movedY)) != 0)
                p = _mm_add_pd(p, move);
            if constexpr ((Steps & round1) != 0)
                p = _mm_cvtps_pd(_mm_cvtpd_ps(p));
            return p;
        };
        for (size_t i = 0; i < n; ++i, xy += 4) {
            _mm_storeu_pd(xy, work(_mm_loadu_pd(&s[i].x1)));
            _mm_storeu_pd(xy + 2, work(_mm_loadu_pd(&s[i].x2)));
        }
        return;
    }
#endif
    // The scalar path: every checked read, and every read when SSE2 is unavailable.
    for (size_t i = 0; i < n; ++i, xy += 4) {
        double x1 = s[i].x1, y1 = s[i].y1, x2 = s[i].x2, y2 = s[i].y2;
        if constexpr ((Steps & round0) != 0) {
            x1 = single<Checked>(x1);
            y1 = single<Checked>(y1);
            x2 = single<Checked>(x2);
            y2 = single<Checked>(y2);
        }
        if constexpr ((Steps & movedX) != 0) {
            x1 += dx;
            x2 += dx;
        }
        if constexpr ((Steps & movedY) != 0) {
            y1 += dy;
            y2 += dy;
        }
        if constexpr ((Steps & round1) != 0) {
            x1 = single<Checked>(x1);
            y1 = single<Checked>(y1);
            x2 = single<Checked>(x2);
            y2 = single<Checked>(y2);
        }
        xy[0] = x1;
        xy[1] = y1;
        xy[2] = x2;
        xy[3] = y2;
    }
}

void FigurePoints::ends(double *xy) const
{
    if (!block_)
        return;
    using figure_points::modest;
    // A NaN move fails <= and an infinite reach exceeds modest, so either one forces the checked
    // conversions.
    const bool checked = !(block_->reach <= modest && std::fabs(moves_[0]) <= modest
                           && std::fabs(moves_[1]) <= modest);
    withSteps(steps_, [&]<uint32_t Steps>() {
        if (checked)
            endsAs<Steps, true>(xy);
        else
            endsAs<Steps, false>(xy);
    });
}

int FigurePoints::polygonCarefully(QPointF *points, double bounds[4]) const
{
    // The ends as they stand straight into the points (x, y pairs, as a QPointF holds them), then
    // those not kept dropped in place.
    double *xy = reinterpret_cast<double *>(points);
    // Each segment writes four doubles, the room of two QPointF, so the buffer needs room for two
    // points a segment.
    ends(xy);
    // The extremes were chosen by take, so the bounds come straight from those ends.
    bounds[0] = xy[2 * left_];
    bounds[1] = xy[2 * top_ + 1];
    bounds[2] = xy[2 * right_];
    bounds[3] = xy[2 * bottom_ + 1];
    uint32_t kept = kept_;
    int n = 0;
    for (size_t e = 0; e < 2 * size(); ++e) {
        const double x = xy[2 * e], y = xy[2 * e + 1];
        // n never passes e, so each point is written at or before the end just read; an end not
        // kept is overwritten by the next.
        std::construct_at(points + n, x, y);
        n += int(kept & 1);
        kept >>= 1;
    }
    // When the figure closes, its last kept point repeats the first and is dropped.
    return n - int(closes_);
}

// A point is kept unless it equals the point kept before it, as QPointF compares them.
void FigurePoints::take(const Segment *segments, size_t i)
{
    const Segment &s = segments[i];
    for (int e = int(2 * i); e <= int(2 * i + 1); ++e) {
        const QPointF p = figure_points::endOf(segments, e);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            finite_ = false;
        // Once one end is not finite, extremes stop being tracked for the rest.
        if (!finite_)
            continue;
        // The first end sets every extreme; later ends replace one only when strictly beyond it,
        // so ties keep the earlier end.
        if (e == 0) {
            left_ = top_ = right_ = bottom_ = 0;
            continue;
        }
        if (p.x() < figure_points::endOf(segments, int(left_)).x())
            left_ = uint32_t(e);
        if (p.x() > figure_points::endOf(segments, int(right_)).x())
            right_ = uint32_t(e);
        if (p.y() < figure_points::endOf(segments, int(top_)).y())
            top_ = uint32_t(e);
        if (p.y() > figure_points::endOf(segments, int(bottom_)).y())
            bottom_ = uint32_t(e);
    }
    // The highest set bit is the last end kept: kept_ = 0b101 gives 2.
    const int before = kept_ == 0 ? -1 : 31 - __builtin_clz(kept_);
    const QPointF a(s.x1, s.y1);
    QPointF last = a;
    // The first start is always kept, since nothing is kept before it.
    if (before < 0 || figure_points::endOf(segments, before) != a)
        kept_ |= 1u << (2 * i);
    else
        last = figure_points::endOf(segments, before);
    const QPointF b(s.x2, s.y2);
    if (last != b) {
        kept_ |= 1u << (2 * i + 1);
        last = b;
    }
    closes_ = __builtin_popcount(kept_) > 1 && last == figure_points::endOf(segments, 0);
}

void FigurePoints::retake()
{
    // Everything is worked out again from scratch, after a move or a rounding changed how the
    // points read.
    kept_ = 0;
    left_ = top_ = right_ = bottom_ = 0;
    closes_ = 0;
    curved_ = 0;
    finite_ = 1;
    const size_t n = size();
    if (n == 0)
        return;
    const Segment *base = block_->segments();
    // A rounding keeps a segment curved or straight, and a move does too.
    for (size_t i = 0; i < n; ++i)
        curved_ = curved_ || base[i].order > 0;
    const size_t first = std::min(n, keptLimit);
    if (steps_ == 0) {
        for (size_t i = 0; i < first; ++i)
            take(base, i);
        return;
    }
    // With steps owed, the first segments as they stand go into a local array so take reads worked
    // points; forEach still visits every segment, keeping only the first.
    Segment standing[keptLimit];
    size_t i = 0;
    forEach([&](const Segment &s) {
        if (i < first) {
            standing[i] = s;
            take(standing, i);
        }
        ++i;
    });
}
