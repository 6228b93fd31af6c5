#include "render/pallet/lender_index.h"

#include "platform/host.h"
#include "records/box.h"
#include "records/package.h"
#include "records/units.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

// FNV-1a over the values fed to it.
class Hasher
{
public:
    void bytes(const void *data, size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001B3ull;
        }
    }
    void value(int64_t v) { bytes(&v, sizeof v); }
    // Texts compare with ASCII letter case ignored, so they are hashed in lower case; the length
    // keeps "ab" + "c" apart from "a" + "bc".
    void text(const std::string &s)
    {
        value(static_cast<int64_t>(s.size()));
        for (char c : s) {
            const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            bytes(&lower, 1);
        }
    }
    uint64_t result() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// The cell of a value on a grid `width` wide, so that two values less than half a width apart
// lie in the same or neighbouring cells. Below 2^50 cells the quotient is rounded by less than an
// eighth of a cell. Beyond, so that huge values neither overflow nor share one cell, a cell is a
// run of 8 consecutive doubles of the quotient: two such values are at most 4 doubles apart, and
// the runs carry on from the cells below without a gap.
constexpr double farCells = 0x1p50;

int64_t cellOf(double value, double width)
{
    const double q = value / width;
    if (q > -farCells && q < farCells)
        return static_cast<int64_t>(std::floor(q));
    const auto runs = static_cast<int64_t>(
        (std::bit_cast<uint64_t>(std::fabs(q)) - std::bit_cast<uint64_t>(farCells)) >> 3);
    const auto edge = static_cast<int64_t>(farCells);
    return q > 0 ? edge + runs : -edge - 1 - runs;
}

// A measure that a box lacks (it has fewer packages) lies in a cell of its own.
constexpr int64_t noCell = std::numeric_limits<int64_t>::min() + 1;

// The grid's measures: at most this many, built once a bucket holds this many boxes and again
// whenever it has doubled.
constexpr size_t gridDims = 3;
constexpr size_t firstGrid = 16;

bool hasNilPackage(const Box &b)
{
    return std::any_of(b.PP.begin(), b.PP.end(), [](const Ref<Package> &p) { return !p; });
}

} // namespace

LenderIndex::DrawnFrom LenderIndex::drawnFrom(const Box &b)
{
    DrawnFrom from;
    from.trayHeight = std::bit_cast<uint64_t>(b.trayHeight);
    if (b.drawsPlacedPackages()) {
        for (const Ref<Package> &p : b.PP) {
            // A box with a Nil package never compares equal; nothing of it is read.
            if (!p)
                continue;
            for (double v : {p->x, p->y, p->z})
                from.packagePoses.push_back(std::bit_cast<uint64_t>(v));
            from.packagePoses.push_back(static_cast<uint64_t>(int64_t {p->orientation}));
        }
    }
    return from;
}

bool LenderIndex::measuresOf(const Box &b, Measures &m)
{
    m.values.clear();
    m.accuracies.clear();
    const double boxAccuracy = Globals::getAccuracyFromUnit(b.unit);
    for (double v :
         {b.board,          b.boardHeight,   b.boardLength,   b.boardWeight,      b.boardWidth,
          b.compression,    b.extheight,     b.extlength,     b.extwidth,         b.heightSlack,
          b.lengthSlack,    b.maxCompHeight, b.maxCompLength, b.maxCompWidth,     b.maxSlackHeight,
          b.maxSlackLength, b.maxSlackWidth, b.safetyFactor,  b.shippingCost,     b.thick_,
          b.volEfficiency,  b.volume,        b.weight,        b.weightconstraint, b.widthSlack}) {
        m.values.push_back(v);
        m.accuracies.push_back(boxAccuracy);
    }
    for (const Ref<Package> &p : b.PP) {
        const double accuracy = Globals::getAccuracyFromUnit(p->unit);
        for (double v : {p->body, p->cap, p->cap_diam, p->diameter, p->height, p->length,
                         p->shippingCost, p->volume, p->weight, p->width}) {
            m.values.push_back(v);
            m.accuracies.push_back(accuracy);
        }
    }
    // Nothing is within a distance of 0, and nothing is near a value that is not finite.
    for (size_t i = 0; i < m.values.size(); ++i)
        if (!std::isfinite(m.values[i]) || !(m.accuracies[i] > 0))
            return false;
    return true;
}

uint64_t LenderIndex::packageTexts(const Ref<Package> &p) const
{
    const auto found = packageTexts_.find(p.get());
    if (found != packageTexts_.end())
        return found->second.hash;
    Hasher h;
    h.text(p->code);
    h.text(p->currency);
    h.text(p->description);
    packageTexts_.emplace(p.get(), HashedTexts {p, h.result()});
    return h.result();
}

uint64_t LenderIndex::exactKey(const Box &b, const DrawnFrom &from) const
{
    Hasher h;
    h.value(static_cast<int64_t>(from.trayHeight));
    h.value(static_cast<int64_t>(from.packagePoses.size()));
    for (uint64_t v : from.packagePoses)
        h.value(static_cast<int64_t>(v));
    for (int64_t v : {int64_t {b.amount},
                      int64_t {b.boardType},
                      int64_t {b.colour.rgb},
                      int64_t {b.count},
                      int64_t {b.drawTapes},
                      int64_t {b.enabled},
                      int64_t {b.group},
                      int64_t {b.heavyBox},
                      int64_t {b.ISOType},
                      int64_t {b.order},
                      int64_t {b.PPinHeight},
                      int64_t {b.PPinLength},
                      int64_t {b.PPinWidth},
                      int64_t {b.standard},
                      int64_t {b.type},
                      int64_t {b.unit},
                      int64_t {b.usage},
                      int64_t {b.verticalBoxHeight},
                      int64_t {b.verticalBoxLength},
                      int64_t {b.verticalBoxWidth},
                      int64_t {b.visible}})
        h.value(v);
    for (const std::string *s : {&b.code, &b.currency, &b.description, &b.divider, &b.ISOClass})
        h.text(*s);
    h.value(static_cast<int64_t>(b.PP.size()));
    for (const Ref<Package> &p : b.PP) {
        for (int64_t v :
             {int64_t {p->c1.rgb}, int64_t {p->c2.rgb}, int64_t {p->c3.rgb}, int64_t {p->c4.rgb},
              int64_t {p->heightAllowed}, int64_t {p->lengthAllowed}, int64_t {p->type},
              int64_t {p->unit}, int64_t {p->widthAllowed}})
            h.value(v);
        h.value(static_cast<int64_t>(packageTexts(p)));
    }
    h.value(static_cast<int64_t>(b.slimPacks.size()));
    for (const std::string &entry : b.slimPacks)
        h.text(entry);
    return h.result();
}

size_t LenderIndex::CellHash::operator()(const Cell &c) const
{
    Hasher h;
    for (int64_t v : c)
        h.value(v);
    return static_cast<size_t>(h.result());
}

LenderIndex::Cell LenderIndex::cellOf(const Bucket &bucket, const Measures &m)
{
    Cell cell {};
    for (size_t k = 0; k < bucket.dims.size(); ++k) {
        const size_t d = bucket.dims[k];
        cell[k] = d < m.values.size() ? ::cellOf(m.values[d], 2 * m.accuracies[d]) : noCell;
    }
    return cell;
}

void LenderIndex::rebuild(Bucket &bucket)
{
    // The measures that spread the boxes over the most cells separate them best.
    size_t dimCount = 0;
    for (const Entry &e : bucket.entries)
        dimCount = std::max(dimCount, e.measures.values.size());
    std::vector<std::pair<size_t, size_t>> spread; // (cells, measure)
    std::unordered_set<int64_t> seen;
    for (size_t d = 0; d < dimCount; ++d) {
        seen.clear();
        for (const Entry &e : bucket.entries) {
            const Measures &m = e.measures;
            seen.insert(d < m.values.size() ? ::cellOf(m.values[d], 2 * m.accuracies[d]) : noCell);
        }
        if (seen.size() > 1)
            spread.emplace_back(seen.size(), d);
    }
    std::stable_sort(spread.begin(), spread.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });

    bucket.dims.clear();
    for (size_t k = 0; k < spread.size() && k < gridDims; ++k)
        bucket.dims.push_back(spread[k].second);
    bucket.cells.clear();
    for (size_t i = 0; i < bucket.entries.size(); ++i)
        bucket.cells[cellOf(bucket, bucket.entries[i].measures)].push_back(i);
    bucket.builtAt = bucket.entries.size();
}

bool LenderIndex::near(const Entry &e, const Measures &m)
{
    // A box with another number of packages has another number of measures, and is unequal.
    const std::vector<double> &v = e.measures.values;
    if (v.size() != m.values.size())
        return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!(std::fabs(m.values[i] - v[i]) < m.accuracies[i]))
            return false;
    return true;
}

bool LenderIndex::lends(const Box &box, const DrawnFrom &from, size_t order,
                        const Ref<Box> &lender) const
{
    const bool equal = box.compareBox(lender, true) && drawnFrom_[order] == from;
    Yield();
    return equal;
}

Ref<Box> LenderIndex::find(const Box &box) const
{
    const DrawnFrom from = drawnFrom(box);
    if (hasNilPackage(box)) {
        for (size_t order = 0; order < all_.size(); ++order)
            if (lends(box, from, order, all_[order]))
                return all_[order];
        return nullptr;
    }

    size_t best = std::numeric_limits<size_t>::max();
    Ref<Box> lender;
    auto consider = [&](const Entry &e) {
        const bool equal = lends(box, from, e.order, e.box);
        if (equal) {
            best = e.order;
            lender = e.box;
        }
        return equal;
    };

    Measures m;
    const auto bucketIt = measuresOf(box, m) ? buckets_.find(exactKey(box, from)) : buckets_.end();
    if (bucketIt != buckets_.end()) {
        const Bucket &bucket = bucketIt->second;
        if (bucket.dims.empty()) {
            for (const Entry &e : bucket.entries)
                if (near(e, m) && consider(e))
                    break;
        } else {
            // The cell of the box and its neighbours along each measure of the grid.
            const Cell home = cellOf(bucket, m);
            const size_t dims = bucket.dims.size();
            size_t probes = 1;
            for (size_t k = 0; k < dims; ++k)
                probes *= 3;
            for (size_t n = 0; n < probes; ++n) {
                Cell cell = home;
                for (size_t k = 0, rest = n; k < dims; ++k, rest /= 3)
                    cell[k] += int64_t(rest % 3) - 1;
                const auto found = bucket.cells.find(cell);
                if (found == bucket.cells.end())
                    continue;
                for (size_t i : found->second) {
                    const Entry &e = bucket.entries[i];
                    if (e.order >= best)
                        break;
                    if (near(e, m) && consider(e))
                        break;
                }
            }
        }
    }

    // A box with a Nil package makes compareBox fail once it gets that far, so it is asked in
    // its turn, before the lender found.
    for (const auto &[order, candidate] : withNil_) {
        if (order >= best)
            break;
        if (lends(box, from, order, candidate))
            return candidate;
    }
    return lender;
}

void LenderIndex::add(const Ref<Box> &box, DrawnFrom from)
{
    const size_t order = all_.size();
    all_.push_back(box);
    drawnFrom_.push_back(std::move(from));
    if (hasNilPackage(*box)) {
        withNil_.emplace_back(order, box);
        return;
    }
    Measures m;
    // A box that no box can equal is never a lender.
    if (!measuresOf(*box, m))
        return;
    Bucket &bucket = buckets_[exactKey(*box, drawnFrom_.back())];
    bucket.entries.push_back({order, box, std::move(m)});
    const size_t n = bucket.entries.size();
    if (n >= firstGrid && n >= 2 * bucket.builtAt)
        rebuild(bucket);
    else if (!bucket.dims.empty())
        bucket.cells[cellOf(bucket, bucket.entries.back().measures)].push_back(n - 1);
}
