// Package orientation codes of a box shown turned.

#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"

#include <array>

namespace {

// New package orientation code by box orientation code (rows 1 to 5) and old code (1 to 6).
constexpr std::array<std::array<int32_t, 6>, 5> rectangularRemap = {{
    {2, 1, 4, 3, 6, 5},
    {4, 5, 6, 1, 2, 3},
    {3, 6, 5, 2, 1, 4},
    {5, 4, 1, 6, 3, 2},
    {6, 3, 2, 5, 4, 1},
}};

// A round package's axis: upright codes 1, 3 and 4, along x 5, along y 6; 2 never changes.
constexpr std::array<std::array<int32_t, 6>, 5> cylinderRemap = {{
    {1, 2, 3, 4, 6, 5},
    {6, 2, 6, 6, 5, 3},
    {5, 2, 5, 5, 6, 3},
    {6, 2, 6, 6, 3, 5},
    {5, 2, 5, 5, 3, 6},
}};

// The code after the turn of box orientation code o (1 to 5); codes outside 1 to 6 and package
// types without a table keep theirs. A rectangular bottle turns like a rectangular pack and a
// round bottle like a cylinder: lying, each is drawn as the plain pack or cylinder of its pose.
int32_t remapped(int32_t o, int32_t type, int32_t code)
{
    if (o < 1 || o > 5 || code < 1 || code > 6)
        return code;
    if (type == 0 || type == 3)
        return rectangularRemap[o - 1][code - 1];
    if (type == 1 || type == 2)
        return cylinderRemap[o - 1][code - 1];
    return code;
}

} // namespace

void Box::flipPP()
{
    try {
        if (int64_t {lastIndex(PP)} < int64_t {count} - 1)
            return;
        reorderBox3D();
        for (const auto &p : PP) {
            p->orientation = remapped(orientation, p->type, p->orientation);
            Yield();
        }
    } catch (...) {
        WorkLimits::passStop();
        // Codes already rewritten stay; the view shows what could be turned.
    }
}

int32_t Box::flipOnePP(int32_t type, int32_t code) const
{
    return remapped(orientation, type, code);
}
