// The packages of a turned box in the turned frame, in back-to-front painting order.

#include "drawing/drafting.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "records/rect_object.h"
#include "render/order/blocking.h"
#include "render/order/painting_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// What entry j of a rectangular package's box-frame extent takes, by package orientation code
// 1 to 6: entries 0 to 2 the position, entries 3 to 5 the minimum plus one of the sizes.
enum Size { L, W, H };
constexpr std::array<std::array<Size, 3>, 6> rectangularSizes = {{
    {W, H, L}, // 1
    {H, W, L}, // 2
    {L, W, H}, // 3
    {W, L, H}, // 4
    {H, L, W}, // 5
    {L, H, W}, // 6
}};

// Which box-frame axis lies along x, y and z of the box turned to orientation code 0 to 5; the
// maximum corner follows the same permutation.
constexpr std::array<std::array<int, 3>, 6> axisPermutations = {{
    {0, 1, 2},
    {1, 0, 2},
    {0, 2, 1},
    {2, 0, 1},
    {1, 2, 0},
    {2, 1, 0},
}};

bool isRectangular(const Package &p)
{
    return p.type == 0 || p.type == 3;
}

// The package's extent in the box's own frame. A code without an extent of its own takes the
// upright (code 3) extent, never another package's.
std::array<double, 6> boxFrameExtent(const Package &p)
{
    double sx, sy, sz;
    if (isRectangular(p)) {
        const int32_t code = p.orientation >= 1 && p.orientation <= 6 ? p.orientation : 3;
        const double sizes[3] = {p.length, p.width, p.height};
        const auto &s = rectangularSizes[code - 1];
        sx = sizes[s[0]], sy = sizes[s[1]], sz = sizes[s[2]];
    } else if (p.orientation == 5) {
        sx = p.height, sy = p.diameter, sz = p.diameter;
    } else if (p.orientation == 6) {
        sx = p.diameter, sy = p.height, sz = p.diameter;
    } else {
        sx = p.diameter, sy = p.diameter, sz = p.height;
    }
    return {p.x, p.y, p.z, p.x + sx, p.y + sy, p.z + sz};
}

// The pose of a package in the turned box is its code after the turn: a can that the turn lays
// down is ordered as lying, not as it stood in the box's own frame.

// A standing round package: the screen extent is one diameter wide and has no depth.
bool standsRound(const Package &p, int32_t pose)
{
    return !isRectangular(p) && pose < 5;
}

// A box of nothing but these takes the sort path.
bool uprightRound(const Package &p, int32_t pose)
{
    return p.type != 0 && (pose == 1 || pose == 4);
}

// A copy of the package in the frame of the box turned to orientation code o, with its projected
// extents for its pose there. Its extent in the box's own frame follows its own code. With a
// floor depth (nil for none), its place along x is mirrored within that depth: x becomes
// depth - x - its extent along x.
Ref<Package> turnedClone(Package &p, int32_t o, int32_t pose, const double *floorDepth)
{
    p.border.resize(6, 0.0);
    Ref<Package> t = p.clone();
    const std::array<double, 6> e = boxFrameExtent(p);
    // An unknown box orientation code turns nothing.
    const auto &perm = axisPermutations[o >= 0 && o <= 5 ? o : 0];
    t->border.assign(6, 0.0);
    for (int j = 0; j < 3; ++j) {
        t->border[j] = e[perm[j]];
        t->border[j + 3] = e[perm[j] + 3];
    }
    if (floorDepth) {
        const double from = t->border[0], to = t->border[3];
        t->border[0] = *floorDepth - to;
        t->border[3] = *floorDepth - from;
    }
    const auto &b = t->border;
    t->x = b[0];
    t->y = b[1];
    t->z = b[2];

    const double c = Drafting::isoCos;
    if (standsRound(*t, pose)) {
        t->x1 = toSingle((b[0] + b[1]) * c + (t->diameter * 0.5) * (Sqrt(3.0) - 1));
        t->x2 = t->x1 + t->diameter;
        t->y1 = toSingle((b[1] - b[0]) / 2);
        t->y2 = t->y1;
    } else {
        t->x1 = toSingle((b[0] + b[1]) * c);
        t->y1 = toSingle((b[1] - b[0]) / 2);
        t->x2 = toSingle((b[3] + b[4]) * c);
        t->y2 = toSingle((b[4] - b[3]) / 2);
    }
    return t;
}

// Sort path: 1/x ascending (to six decimals, a package at x = 0 after every other), then y (to
// a whole number), then z, then the index.
std::vector<size_t> orderBySortKey(const std::vector<Ref<Package>> &turned)
{
    struct Key
    {
        bool atLeftFace;
        double inverseX;
        double y;
        double z;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(turned.size());
    for (size_t i = 0; i < turned.size(); ++i) {
        const Package &p = *turned[i];
        const bool atLeftFace = p.x == 0;
        const double inverseX = atLeftFace ? 0 : Val(Format(1 / p.x, "000000.000000"));
        keys.push_back({atLeftFace, inverseX, Val(Format(p.y, "00000000")), p.z, i});
        Yield();
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.atLeftFace != b.atLeftFace)
            return b.atLeftFace;
        if (a.inverseX != b.inverseX)
            return a.inverseX < b.inverseX;
        if (a.y != b.y)
            return a.y < b.y;
        if (a.z != b.z)
            return a.z < b.z;
        return a.index < b.index;
    });
    std::vector<size_t> order;
    for (const Key &k : keys)
        order.push_back(k.index);
    return order;
}

// Blocking path: every package after the packages that block it, in layers.
std::vector<size_t> orderByBlocking(const std::vector<Ref<Package>> &turned)
{
    const size_t n = turned.size();
    std::vector<Ref<RectObject>> objects;
    objects.reserve(n);
    for (const auto &t : turned)
        objects.push_back(t->createObject());

    // Both tests for every pair, upright round packages included: a pack standing behind an
    // upright can must be painted before the can.
    std::vector<std::vector<uint32_t>> blockers(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < n; ++k) {
            if (k == i)
                continue;
            if (Globals::blockedAlong(*objects[k], *objects[i], Globals::BlockingMode::Z)
                || Globals::blockedAlong(*objects[k], *objects[i], Globals::BlockingMode::Iso))
                blockers[i].push_back(static_cast<uint32_t>(k));
        }
        Yield();
    }
    return PaintingOrder::inLayers(blockers);
}

} // namespace

void Box::reorderBox3D()
{
    if (int64_t {lastIndex(PP)} < int64_t {count} - 1)
        return;
    // The turn completes the packages' extents in place.
    ownPackages();

    // A tray turned onto its end (codes 3 and 5) has its floor in the far plane x = extheight and
    // opens towards the viewer, while the turn lays the packages' bottoms at x = 0: mirrored along
    // x, the load rests on the floor.
    const double *floorDepth =
        type == 1 && (orientation == 3 || orientation == 5) ? &extheight : nullptr;

    std::vector<Ref<Package>> turned;
    turned.reserve(PP.size());
    bool allUpright = true;
    for (auto &p : PP) {
        Package &package = *p;
        const int32_t pose = flipOnePP(package.type, package.orientation);
        turned.push_back(turnedClone(package, orientation, pose, floorDepth));
        allUpright = allUpright && uprightRound(package, pose);
    }
    const std::vector<size_t> order = allUpright ? orderBySortKey(turned) : orderByBlocking(turned);

    // The placed packages in painting order, then any that could not be placed, by index: every
    // package is shown in the turned frame.
    std::vector<bool> inOrder(turned.size(), false);
    std::vector<Ref<Package>> painted;
    painted.reserve(turned.size());
    for (size_t i : order) {
        painted.push_back(turned[i]);
        inOrder[i] = true;
    }
    for (size_t i = 0; i < turned.size(); ++i) {
        if (!inOrder[i])
            painted.push_back(turned[i]);
    }
    // The packages before the turn go a few hundred at a time: thousands take a while to free.
    std::swap(PP, painted);
    WorkLimits::releaseInSteps(painted);
}

std::vector<size_t> PaintingOrder::inLayers(const std::vector<std::vector<uint32_t>> &blockers)
{
    // A package's layer is one past the latest of its blockers' layers (0 with none): the pass
    // after the one that placed its last blocker. The layers are found by a walk through the
    // blockers that reads each list once, with no list of whom each package blocks: for a stack
    // of thousands that block each other, such lists were tens of millions of entries, a second
    // or two to fill without a step. A package that reaches itself through its blockers is in a
    // cycle, and it and all that wait on it are never placed.
    const size_t n = blockers.size();
    constexpr uint32_t unseen = UINT32_MAX, onPath = UINT32_MAX - 1, never = UINT32_MAX - 2;
    std::vector<uint32_t> layer(n, unseen);
    struct Walk
    {
        uint32_t package;
        uint32_t next; // its next blocker to read
        uint32_t layer; // so far, from the blockers read
    };
    std::vector<Walk> path;
    // A step every so many blockers read or packages done, however the lists are shaped.
    constexpr uint32_t stepEvery = 4096;
    uint32_t sinceStep = 0;
    auto work = [&sinceStep] {
        if (++sinceStep == stepEvery) {
            sinceStep = 0;
            Yield();
        }
    };
    uint32_t layers = 0;
    for (size_t root = 0; root < n; ++root) {
        if (layer[root] != unseen)
            continue;
        layer[root] = onPath;
        path.push_back({uint32_t(root), 0, 0});
        while (!path.empty()) {
            Walk &w = path.back();
            const std::vector<uint32_t> &list = blockers[w.package];
            uint32_t deeper = unseen;
            while (w.next < list.size()) {
                work();
                const uint32_t k = list[w.next];
                const uint32_t l = layer[k];
                if (l == unseen) {
                    deeper = k;
                    break;
                }
                if (l == onPath || l == never) {
                    w.layer = never;
                    w.next = uint32_t(list.size());
                    break;
                }
                w.layer = std::max(w.layer, l + 1);
                ++w.next;
            }
            if (deeper != unseen) {
                layer[deeper] = onPath;
                path.push_back({deeper, 0, 0});
                continue;
            }
            // Every blocker read: the package's layer is known.
            work();
            const uint32_t done = w.layer;
            layer[w.package] = done;
            path.pop_back();
            if (done != never)
                layers = std::max(layers, done + 1);
            if (!path.empty()) {
                Walk &parent = path.back();
                parent.layer = done == never ? never : std::max(parent.layer, done + 1);
                ++parent.next;
                if (done == never)
                    parent.next = uint32_t(blockers[parent.package].size());
            }
        }
    }

    // By layer, each layer by ascending index.
    std::vector<size_t> starts(size_t(layers) + 1, 0);
    for (size_t i = 0; i < n; ++i)
        if (layer[i] != never)
            ++starts[layer[i] + 1];
    for (size_t l = 1; l < starts.size(); ++l)
        starts[l] += starts[l - 1];
    std::vector<size_t> order(starts.back());
    for (size_t i = 0; i < n; ++i) {
        if (layer[i] != never)
            order[starts[layer[i]]++] = i;
        work();
    }
    return order;
}
