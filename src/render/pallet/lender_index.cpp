#include "render/pallet/lender_index.h"

#include "platform/host.h"
#include "records/box.h"
#include "records/package.h"
#include "records/units.h"

#include <cmath>
#include <limits>
#include <string>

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

// Past this many cells a size is put in the outermost cell of its sign; the quotient is exact
// enough below it for neighbouring sizes to land in neighbouring cells.
constexpr double outermostCell = 1125899906842624.0; // 2^50

bool cellOf(double size, double width, int64_t &cell)
{
    const double q = size / width;
    if (std::isnan(q))
        return false;
    if (q >= outermostCell)
        cell = static_cast<int64_t>(outermostCell);
    else if (q <= -outermostCell)
        cell = -static_cast<int64_t>(outermostCell);
    else
        cell = static_cast<int64_t>(std::floor(q));
    return true;
}

} // namespace

size_t LenderIndex::KeyHash::operator()(const Key &k) const
{
    Hasher h;
    h.value(static_cast<int64_t>(k.exact));
    for (int64_t c : k.cells)
        h.value(c);
    return static_cast<size_t>(h.result());
}

bool LenderIndex::keyOf(const Box &b, Key &key)
{
    // Sizes differ by less than the accuracy when equal; with an accuracy of 0 nothing is equal.
    const double accuracy = Globals::getAccuracyFromUnit(b.unit);
    if (!(accuracy > 0))
        return false;
    const double width = 2 * accuracy;
    if (!cellOf(b.extlength, width, key.cells[0]) || !cellOf(b.extwidth, width, key.cells[1])
        || !cellOf(b.extheight, width, key.cells[2]))
        return false;

    Hasher h;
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
        if (!p) {
            h.value(-1);
            continue;
        }
        for (int64_t v :
             {int64_t {p->c1.rgb}, int64_t {p->c2.rgb}, int64_t {p->c3.rgb}, int64_t {p->c4.rgb},
              int64_t {p->heightAllowed}, int64_t {p->lengthAllowed}, int64_t {p->type},
              int64_t {p->unit}, int64_t {p->widthAllowed}})
            h.value(v);
        h.text(p->code);
        h.text(p->currency);
        h.text(p->description);
    }
    h.value(static_cast<int64_t>(b.slimPacks.size()));
    for (const std::string &entry : b.slimPacks)
        h.text(entry);
    key.exact = h.result();
    return true;
}

Ref<Box> LenderIndex::find(const Box &box) const
{
    Key key;
    if (buckets_.empty() || !keyOf(box, key))
        return nullptr;
    // An equal box lies in this cell or a neighbouring one along each size; the first one added
    // over all of them is the lender.
    size_t best = std::numeric_limits<size_t>::max();
    Ref<Box> lender;
    Key near = key;
    for (int64_t dl = -1; dl <= 1; ++dl) {
        near.cells[0] = key.cells[0] + dl;
        for (int64_t dw = -1; dw <= 1; ++dw) {
            near.cells[1] = key.cells[1] + dw;
            for (int64_t dh = -1; dh <= 1; ++dh) {
                near.cells[2] = key.cells[2] + dh;
                const auto bucket = buckets_.find(near);
                if (bucket == buckets_.end())
                    continue;
                for (const auto &[order, candidate] : bucket->second) {
                    if (order >= best)
                        break;
                    const bool equal = box.compareBox(candidate, true);
                    Yield();
                    if (equal) {
                        best = order;
                        lender = candidate;
                        break;
                    }
                }
            }
        }
    }
    return lender;
}

void LenderIndex::add(const Ref<Box> &box)
{
    Key key;
    // A box that no box can equal is never a lender.
    if (keyOf(*box, key))
        buckets_[key].emplace_back(added_, box);
    ++added_;
}
