// Packages of a turned box: their extents in the turned frame, the back-to-front painting order
// and the remapped package orientation codes.

#include "../app/work_hooks.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "records/rect_object.h"
#include "render/order/blocking.h"
#include "render/order/painting_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

constexpr double c = 0.866025403;

Ref<Package> pack(const std::string &label, int32_t type, int32_t code, double x, double y,
                  double z, double L = 200, double W = 150, double H = 100, double D = 100)
{
    auto p = makeRef<Package>();
    p->code = label;
    p->type = type;
    p->orientation = code;
    p->x = x;
    p->y = y;
    p->z = z;
    p->length = L;
    p->width = W;
    p->height = H;
    p->diameter = D;
    return p;
}

Ref<Box> boxOf(int32_t orientation, std::vector<Ref<Package>> packages)
{
    auto b = makeRef<Box>();
    b->orientation = orientation;
    b->count = static_cast<int32_t>(packages.size());
    b->PP = std::move(packages);
    return b;
}

std::vector<std::string> labels(const Box &b)
{
    std::vector<std::string> v;
    for (const auto &p : b.PP)
        v.push_back(p->code);
    return v;
}

// An upright can (code 1) of diameter 100.
Ref<Package> can(const std::string &label, double x, double y, double z = 0)
{
    return pack(label, 1, 1, x, y, z, 0, 0, 120, 100);
}

// The package dimensions along the box's x, y, z for a rectangular package orientation code.
const std::array<std::array<char, 3>, 6> rectangularPoses = {{
    {'W', 'H', 'L'},
    {'H', 'W', 'L'},
    {'L', 'W', 'H'},
    {'W', 'L', 'H'},
    {'H', 'L', 'W'},
    {'L', 'H', 'W'},
}};

// Which box axis runs along x, y, z of the box turned to orientation code 0 to 5.
const std::array<std::array<int, 3>, 6> turnedAxes = {{
    {0, 1, 2},
    {1, 0, 2},
    {0, 2, 1},
    {2, 0, 1},
    {1, 2, 0},
    {2, 1, 0},
}};

} // namespace

// Two packs side by side along x, the box turned to orientation code 1.
TEST(OrderReorder, WorkedExampleTurnedAndOrdered)
{
    auto box = boxOf(1, {pack("a", 0, 3, 0, 0, 0), pack("b", 0, 3, 200, 0, 0)});
    const Ref<Package> a = box->PP[0];
    box->reorderBox3D();

    ASSERT_EQ(labels(*box), (std::vector<std::string> {"a", "b"}));
    const Package &t0 = *box->PP[0];
    const Package &t1 = *box->PP[1];
    EXPECT_NE(&t0, a.get()); // a turned copy, the package itself unchanged
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(t0.border, (std::vector<double> {0, 0, 0, 150, 200, 100}));
    EXPECT_EQ(t1.border, (std::vector<double> {0, 200, 0, 150, 400, 100}));
    EXPECT_EQ(t1.x, 0);
    EXPECT_EQ(t1.y, 200);
    EXPECT_EQ(t1.z, 0);
    EXPECT_EQ(t0.x1, 0);
    EXPECT_EQ(t0.y1, 0);
    EXPECT_EQ(t0.x2, 303.10888671875);
    EXPECT_EQ(t0.y2, 25);
    EXPECT_EQ(t1.x1, 173.205078125);
    EXPECT_EQ(t1.y1, 100);
    EXPECT_EQ(t1.x2, 476.31396484375);
    EXPECT_EQ(t1.y2, 125);
    EXPECT_EQ(t0.orientation, 3); // remapped only by flipPP

    // Pack a (now in front) is behind b on the screen: it is painted first.
    const auto o0 = box->PP[0]->createObject();
    const auto o1 = box->PP[1]->createObject();
    EXPECT_FALSE(Globals::blockedObject(o0, o1, "z"));
    EXPECT_FALSE(Globals::blockedObject(o1, o0, "z"));
    EXPECT_TRUE(Globals::blockedObject(o0, o1, "iso"));
    EXPECT_FALSE(Globals::blockedObject(o1, o0, "iso"));

    // Listed the other way round, the same painting order.
    auto swapped = boxOf(1, {pack("b", 0, 3, 200, 0, 0), pack("a", 0, 3, 0, 0, 0)});
    swapped->reorderBox3D();
    EXPECT_EQ(labels(*swapped), (std::vector<std::string> {"a", "b"}));
}

TEST(OrderReorder, ExtentsInTheTurnedFrame)
{
    // A standing cylinder lies along y once the box lies on its side: its screen extents are
    // those of its turned extent, like a block's. So for a round bottle.
    for (int32_t type : {1, 2}) {
        auto box = boxOf(2, {pack("cyl", type, 3, 0, 0, 0, 0, 0, 150.3, 100)});
        box->reorderBox3D();
        const Package &t = *box->PP.at(0);
        EXPECT_EQ(t.border, (std::vector<double> {0, 0, 0, 100, 150.3, 100})) << type;
        EXPECT_EQ(t.x1, 0) << type;
        EXPECT_EQ(t.y1, 0) << type;
        EXPECT_EQ(t.x2, toSingle(250.3 * c)) << type;
        EXPECT_EQ(t.y2, toSingle(50.3 / 2)) << type;
        EXPECT_EQ(t.orientation, 3) << type; // remapped only by flipPP
    }
    // A turn that keeps it standing keeps its screen rule: one diameter across, no depth. So for
    // a round package of another type, which no turn lays down.
    for (auto [type, boxCode] : {std::pair {1, 1}, {2, 1}, {4, 2}}) {
        auto other = boxOf(boxCode, {pack("other", type, 3, 0, 0, 0, 0, 0, 150, 100)});
        other->reorderBox3D();
        const Package &o = *other->PP.at(0);
        EXPECT_EQ(o.x1, toSingle(50 * (std::sqrt(3.0) - 1))) << type;
        EXPECT_EQ(o.x2, o.x1 + 100) << type;
        EXPECT_EQ(o.y1, 0) << type;
        EXPECT_EQ(o.y2, o.y1) << type;
    }
    // A can lying along x stands up when the box is turned to code 4: the standing rule.
    auto risen = boxOf(4, {pack("can", 1, 5, 0, 0, 0, 0, 0, 150, 100)});
    risen->reorderBox3D();
    EXPECT_EQ(risen->PP.at(0)->border, (std::vector<double> {0, 0, 0, 100, 100, 150}));
    EXPECT_EQ(risen->PP.at(0)->x1, toSingle(50 * (std::sqrt(3.0) - 1)));
    EXPECT_EQ(risen->PP.at(0)->y2, risen->PP.at(0)->y1);
    // A lying one takes the rectangular screen rule.
    auto lying = boxOf(1, {pack("bottle", 2, 5, 0, 0, 0, 0, 0, 300)});
    lying->reorderBox3D();
    const Package &l = *lying->PP.at(0);
    EXPECT_EQ(l.x1, 0);
    EXPECT_EQ(l.y1, 0);
    EXPECT_EQ(l.x2, toSingle(400 * c));
    EXPECT_EQ(l.y2, 100);

    struct Case
    {
        const char *name;
        Ref<Package> p;
        int32_t boxCode;
        std::vector<double> border;
    } cases[] = {
        {"identity", pack("", 0, 1, 1, 2, 3), 0, {1, 2, 3, 151, 102, 203}},
        {"pack code 5 under 3", pack("", 0, 5, 1, 2, 3), 3, {3, 1, 2, 153, 101, 202}},
        {"pack code 6 under 4", pack("", 0, 6, 1, 2, 3), 4, {2, 3, 1, 102, 153, 201}},
        {"bottle takes the rectangular rule", pack("", 3, 2, 0, 0, 0), 5, {0, 0, 0, 200, 150, 100}},
        {"round bottle code 5 under 1",
         pack("", 2, 5, 0, 0, 0, 0, 0, 300),
         1,
         {0, 0, 0, 100, 300, 100}},
        {"cylinder code 6 under 0",
         pack("", 1, 6, 0, 0, 0, 0, 0, 300),
         0,
         {0, 0, 0, 100, 300, 100}},
        {"round code 0 stands", pack("", 1, 0, 0, 0, 0, 0, 0, 30), 0, {0, 0, 0, 100, 100, 30}},
        {"unknown pack code: upright", pack("", 0, 9, 0, 0, 0), 0, {0, 0, 0, 200, 150, 100}},
        {"unknown box code: not turned", pack("", 0, 3, 0, 0, 0), 7, {0, 0, 0, 200, 150, 100}},
    };
    for (auto &cs : cases) {
        auto b = boxOf(cs.boxCode, {cs.p});
        b->reorderBox3D();
        EXPECT_EQ(b->PP.at(0)->border, cs.border) << cs.name;
    }
    // A package without an extent of its own never takes the previous package's.
    auto two = boxOf(0, {pack("a", 0, 1, 0, 0, 0), pack("b", 0, 0, 0, 0, 500)});
    two->reorderBox3D();
    ASSERT_EQ(labels(*two), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(two->PP[1]->border, (std::vector<double> {0, 0, 500, 200, 150, 600}));
}

// A tray (box type 1) turned onto its end, orientation code 3 or 5, lays its height along x with
// the floor in the far plane x = extheight: each package's place along x is mirrored within the
// box, x becoming extheight - x - its extent along x, and its screen extents follow. Other turns
// and other box types keep the plain turn.
TEST(OrderReorder, TrayOnItsEndMirroredOntoItsFloor)
{
    const double H = 300.3;
    // A pack of 100.5 x 80.2 x 60.1 standing at (10, 20, 60.1): its box-frame extent is
    // (10, 20, 60.1) to (110.5, 100.2, 120.2). A can of diameter 80 standing at the same place.
    auto packAt = [](double z) { return pack("pack", 0, 3, 10, 20, z, 100.5, 80.2, 60.1); };
    auto canAt = [](double z) { return pack("can", 1, 3, 10, 20, z, 0, 0, 60.1, 80); };
    struct Case
    {
        const char *name;
        int32_t boxType, boxCode;
        Ref<Package> p;
        std::array<double, 6> border;
    } cases[] = {
        {"tray, view 3", 1, 3, packAt(60.1), {H - 120.2, 10, 20, H - 60.1, 110.5, 100.2}},
        {"tray, view 5", 1, 5, packAt(60.1), {H - 120.2, 20, 10, H - 60.1, 100.2, 110.5}},
        {"tray, view 5, on the floor", 1, 5, packAt(0), {H - 60.1, 20, 10, H, 100.2, 110.5}},
        {"tray, view 3, a can", 1, 3, canAt(60.1), {H - 120.2, 10, 20, H - 60.1, 90, 100}},
        {"tray, view 5, a can", 1, 5, canAt(0), {H - 60.1, 20, 10, H, 100, 90}},
        {"tray, view 2: floor at y = 0", 1, 2, packAt(60.1), {10, 60.1, 20, 110.5, 120.2, 100.2}},
        {"tray, view 4", 1, 4, packAt(60.1), {20, 60.1, 10, 100.2, 120.2, 110.5}},
        {"tray, view 1", 1, 1, packAt(60.1), {20, 10, 60.1, 100.2, 110.5, 120.2}},
        {"see-through case, view 3", 2, 3, packAt(60.1), {60.1, 10, 20, 120.2, 110.5, 100.2}},
        {"closed case, view 5", 0, 5, packAt(60.1), {60.1, 20, 10, 120.2, 100.2, 110.5}},
    };
    for (auto &cs : cases) {
        SCOPED_TRACE(cs.name);
        auto b = boxOf(cs.boxCode, {cs.p});
        b->type = cs.boxType;
        b->extheight = H;
        b->reorderBox3D();
        const Package &t = *b->PP.at(0);
        ASSERT_EQ(t.border.size(), 6u);
        for (size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(t.border[j], cs.border[j], 1e-9) << "border " << j;
        EXPECT_EQ(t.x, t.border[0]);
        EXPECT_EQ(t.y, t.border[1]);
        EXPECT_EQ(t.z, t.border[2]);
        // Lying in every one of these turns: the screen extents of the corners of its footprint.
        const auto &e = cs.border;
        EXPECT_EQ(t.x1, toSingle((e[0] + e[1]) * c));
        EXPECT_EQ(t.y1, toSingle((e[1] - e[0]) / 2));
        EXPECT_EQ(t.x2, toSingle((e[3] + e[4]) * c));
        EXPECT_EQ(t.y2, toSingle((e[4] - e[3]) / 2));
    }

    // Stacked, whichever is listed first: the one on the floor is the farther, painted first.
    for (int32_t boxCode : {3, 5}) {
        for (bool bottomFirst : {true, false}) {
            std::vector<Ref<Package>> two = {packAt(0), packAt(60.1)};
            two[0]->code = "bottom";
            two[1]->code = "top";
            if (!bottomFirst)
                std::swap(two[0], two[1]);
            auto b = boxOf(boxCode, two);
            b->type = 1;
            b->extheight = H;
            b->reorderBox3D();
            EXPECT_EQ(labels(*b), (std::vector<std::string> {"bottom", "top"}))
                << "view " << boxCode << (bottomFirst ? ", bottom" : ", top") << " listed first";
        }
    }
}

TEST(OrderReorder, SortPathForUprightRoundPackages)
{
    struct Case
    {
        const char *name;
        std::vector<Ref<Package>> packages;
        std::vector<std::string> order;
    } cases[] = {
        {"larger x first", {can("0", 200, 0), can("1", 100, 0)}, {"0", "1"}},
        {"larger x first, swapped", {can("0", 100, 0), can("1", 200, 0)}, {"1", "0"}},
        {"then smaller y", {can("0", 100, 50), can("1", 100, 40)}, {"1", "0"}},
        {"stacked: lower first", {can("0", 100, 0, 120), can("1", 100, 0, 0)}, {"1", "0"}},
        {"at the left face: last",
         {can("0", 0, 0), can("1", 100, 0), can("2", 0, 500)},
         {"1", "0", "2"}},
        {"quotients equal to six decimals", {can("0", 1e6 + 1, 10), can("1", 1e6, 5)}, {"1", "0"}},
        {"y to a whole number",
         {can("0", 100, 5.4), can("1", 100, 4.6), can("2", 100, 4.4)},
         {"2", "0", "1"}},
        {"index as a number",
         {can("0", 100, 0), can("1", 100, 0), can("2", 100, 0), can("3", 100, 0), can("4", 100, 0),
          can("5", 100, 0), can("6", 100, 0), can("7", 100, 0), can("8", 100, 0), can("9", 100, 0),
          can("10", 100, 0)},
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (auto &cs : cases) {
        auto b = boxOf(0, cs.packages);
        b->reorderBox3D();
        EXPECT_EQ(labels(*b), cs.order) << cs.name;
    }
}

TEST(OrderReorder, PathChoice)
{
    // Far apart: nothing blocks, so the blocking path keeps the index order while the sort path
    // puts the larger x first.
    auto make = [](int32_t type, int32_t code) {
        auto first = can("first", 100, 0);
        first->type = type;
        first->orientation = code;
        first->length = 100;
        first->width = 100;
        return boxOf(0, {first, can("second", 200, 1000)});
    };
    struct Case
    {
        int32_t type, code;
        std::vector<std::string> order;
    } cases[] = {
        {1, 1, {"second", "first"}}, {2, 4, {"second", "first"}}, {3, 4, {"second", "first"}},
        {1, 3, {"first", "second"}}, {0, 4, {"first", "second"}},
    };
    for (const auto &cs : cases) {
        auto b = make(cs.type, cs.code);
        b->reorderBox3D();
        EXPECT_EQ(labels(*b), cs.order) << "type " << cs.type << " code " << cs.code;
    }

    // In a turned box the code after the turn decides: a can or bottle that the turn lays down
    // is not upright; a rectangular bottle that the turn gives code 1 counts as upright. Turned
    // frame: "first" at x = 100, "second" at x = 200 and far along y, apart from each other.
    struct Turned
    {
        int32_t boxCode, type, code;
        std::vector<std::string> order;
    } turnedCases[] = {
        {1, 1, 1, {"second", "first"}},
        {2, 1, 1, {"first", "second"}},
        {3, 2, 4, {"first", "second"}},
        {4, 3, 3, {"second", "first"}},
    };
    for (const auto &cs : turnedCases) {
        // The box-frame positions that give those turned ones.
        const std::array<std::array<double, 3>, 2> at = [&]() {
            std::array<std::array<double, 3>, 2> p {};
            const std::array<std::array<double, 3>, 2> turned = {{{100, 0, 0}, {200, 1000, 0}}};
            for (int n = 0; n < 2; ++n)
                for (int j = 0; j < 3; ++j)
                    p[n][turnedAxes[cs.boxCode][j]] = turned[n][j];
            return p;
        }();
        std::vector<Ref<Package>> two;
        for (int n = 0; n < 2; ++n)
            two.push_back(pack(n == 0 ? "first" : "second", cs.type, cs.code, at[n][0], at[n][1],
                               at[n][2], 100, 100, 100, 100));
        auto b = boxOf(cs.boxCode, two);
        b->reorderBox3D();
        EXPECT_EQ(labels(*b), cs.order)
            << "box " << cs.boxCode << " type " << cs.type << " code " << cs.code;
    }
}

// A pack standing behind an upright can, or behind an upright rectangular bottle, is painted
// first; listed first, it stays first. Without the pack the cans take the sort path, which asks
// no blocking test.
TEST(OrderReorder, UprightRoundPackageAfterThePackBehindIt)
{
    auto bottle = [](const std::string &label, double x, double y) {
        return pack(label, 3, 4, x, y, 0, 100, 100, 100);
    };
    struct Case
    {
        const char *name;
        std::vector<Ref<Package>> packages;
        std::vector<std::string> order;
    } cases[] = {
        {"can listed first",
         {can("can", 0, 100), pack("pack", 0, 3, 100, 0, 0, 100, 100, 100)},
         {"pack", "can"}},
        {"pack listed first",
         {pack("pack", 0, 3, 100, 0, 0, 100, 100, 100), can("can", 0, 100)},
         {"pack", "can"}},
        {"upright rectangular bottle",
         {bottle("bottle", 0, 100), pack("pack", 0, 3, 100, 0, 0, 100, 100, 100)},
         {"pack", "bottle"}},
        {"cans alone: by the sort key, though neither blocks the other",
         {can("a", 0, 0), can("b", 100, 100)},
         {"b", "a"}},
    };
    for (auto &cs : cases) {
        auto b = boxOf(0, cs.packages);
        b->reorderBox3D();
        EXPECT_EQ(labels(*b), cs.order) << cs.name;
    }
}

TEST(OrderReorder, BlockingPathInLayers)
{
    // A slab with two packs on it, far apart, and a third pack on the first of them.
    auto box = boxOf(
        0,
        {pack("0", 0, 3, 0, 0, 0, 100, 1000, 100), pack("1", 0, 3, 0, 0, 100, 100, 100, 100),
         pack("2", 0, 3, 0, 0, 200, 100, 100, 100), pack("3", 0, 3, 0, 800, 100, 100, 100, 100)});
    box->reorderBox3D();
    // 2 waits for the pass after the one that placed 1.
    EXPECT_EQ(labels(*box), (std::vector<std::string> {"0", "1", "3", "2"}));
}

namespace {

// The passes written out plainly: the packages without blockers by index, then up to one pass per
// package, each placing by index every unplaced package whose blockers were all placed before
// the pass began.
std::vector<size_t> orderByPasses(const std::vector<std::vector<uint32_t>> &blockers)
{
    const size_t n = blockers.size();
    std::vector<size_t> order;
    std::vector<bool> placed(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (blockers[i].empty()) {
            order.push_back(i);
            placed[i] = true;
        }
    }
    for (size_t pass = 0; order.size() < n && pass < n; ++pass) {
        const std::vector<bool> before = placed;
        for (size_t i = 0; i < n; ++i) {
            bool ready = !placed[i];
            for (uint32_t k : blockers[i])
                ready = ready && before[k];
            if (ready) {
                order.push_back(i);
                placed[i] = true;
            }
        }
    }
    return order;
}

} // namespace

TEST(OrderReorder, LayersMatchThePassesOnRandomBlocking)
{
    std::mt19937 random(20250125);
    int withCycle = 0, complete = 0;
    for (int round = 0; round < 20000; ++round) {
        const size_t n = random() % 13;
        // From sparse (long chains, many layers) to dense (mostly cycles).
        const double density = std::array {0.05, 0.15, 0.3, 0.6}[random() % 4];
        std::bernoulli_distribution blocks(density);
        std::vector<std::vector<uint32_t>> blockers(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < n; ++k)
                if (k != i && blocks(random))
                    blockers[i].push_back(static_cast<uint32_t>(k));
        const std::vector<size_t> want = orderByPasses(blockers);
        ASSERT_EQ(PaintingOrder::inLayers(blockers), want) << "round " << round;
        (want.size() == n ? complete : withCycle)++;
    }
    // Both kinds of case were drawn many times.
    EXPECT_GT(withCycle, 2000);
    EXPECT_GT(complete, 2000);
}

TEST(OrderReorder, LayersOfAChainAndWhatWaitsOnACycle)
{
    // 3 <- 0, 1 <- 3, 2 <- 1 and 0: one package per layer, against index order. 4 and 5 block
    // each other, 6 waits on 5 and is left out with them.
    const std::vector<std::vector<uint32_t>> blockers = {{}, {3}, {0, 1}, {0}, {5}, {4}, {5, 0}};
    EXPECT_EQ(PaintingOrder::inLayers(blockers), (std::vector<size_t> {0, 3, 1, 2}));
    EXPECT_EQ(PaintingOrder::inLayers({}), std::vector<size_t> {});
}

// A stack in which every pack blocks all those above it has n (n - 1) / 2 blockers, millions for a
// few thousand packs: the ordering reads them with a step every few thousand, and a stop at one of
// those steps ends it there.
TEST(OrderReorder, ALargeBlockingStackIsOrderedInSteps)
{
    const size_t n = 3000;
    std::vector<std::vector<uint32_t>> blockers(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < i; ++k)
            blockers[i].push_back(static_cast<uint32_t>(k));
    // A pack and the one below it blocking each other as well: it and all above it wait on that.
    std::vector<std::vector<uint32_t>> cycle = blockers;
    cycle[n / 2].push_back(static_cast<uint32_t>(n / 2 + 1));
    std::vector<size_t> all(n), below(n / 2);
    std::iota(all.begin(), all.end(), 0);
    std::iota(below.begin(), below.end(), 0);

    for (const bool withCycle : {false, true}) {
        SCOPED_TRACE(withCycle ? "with a cycle" : "without a cycle");
        const auto &input = withCycle ? cycle : blockers;
        int steps = 0;
        {
            WorkLimits::Meter meter;
            const StepsIn ordering("inLayers");
            EXPECT_EQ(PaintingOrder::inLayers(input), withCycle ? below : all);
            steps = ordering.steps();
        }
        // Every list below the cycle is read whole, at least.
        const size_t whole = withCycle ? n / 2 : n;
        EXPECT_GE(steps, int(whole * (whole - 1) / 2 / 4096));

        WorkLimits::Meter meter;
        StopAtStep stop(steps / 2, WorkLimits::Limit::Cancel);
        EXPECT_THROW(PaintingOrder::inLayers(input), WorkLimits::Stop);
        EXPECT_TRUE(stop.stopped());
    }
}

// No pass runs again and again over what cannot be placed: a floor of packs apart from each other
// and above them packs that all block each other (none of them can be placed) yields once per
// package while their blockers are found; the layers read each list of blockers once, with a step
// every few thousand blockers, fewer than these.
TEST(OrderReorder, CyclesYieldOncePerPackageAndLayer)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    std::vector<Ref<Package>> packages;
    const int floor = 30;
    for (int i = 0; i < floor; ++i)
        packages.push_back(pack(std::to_string(i), 0, 3, 20.0 * i, 20.0 * i, 0, 10, 10, 10));
    for (int i = 0; i < floor; ++i)
        packages.push_back(pack("top" + std::to_string(i), 0, 3, 0, 0, 10 + i, 20.0 * floor,
                                20.0 * floor, 1000 - 2 * i));
    auto box = boxOf(1, packages);
    box->reorderBox3D();
    // The floor in one layer by index, then the tops unplaced, by index.
    for (int i = 0; i < floor; ++i) {
        EXPECT_EQ(box->PP[i]->code, std::to_string(i));
        EXPECT_EQ(box->PP[floor + i]->code, "top" + std::to_string(i));
    }
    EXPECT_EQ(host.yields, 2 * floor);
}

TEST(OrderReorder, PackagesThatCannotBeOrderedComeLastByIndex)
{
    // Same footprint, one inside the other's height range: each blocks the other.
    auto box =
        boxOf(1,
              {pack("p", 0, 3, 10, 0, 0, 100, 100, 100), pack("q", 0, 3, 10, 0, 50, 100, 100, 30),
               pack("r", 0, 3, 1000, 1000, 0, 100, 100, 100)});
    box->reorderBox3D();
    EXPECT_EQ(labels(*box), (std::vector<std::string> {"r", "p", "q"}));
    // They are turned all the same.
    EXPECT_EQ(box->PP[1]->x, 0);
    EXPECT_EQ(box->PP[1]->y, 10);
}

TEST(OrderReorder, GuardsAndSinglePackage)
{
    // Fewer packages than count: nothing changes.
    auto shortBox = boxOf(1, {pack("a", 0, 3, 10, 0, 0)});
    shortBox->count = 2;
    const Ref<Package> a = shortBox->PP[0];
    shortBox->flipPP();
    EXPECT_EQ(shortBox->PP[0], a);
    EXPECT_EQ(a->orientation, 3);
    EXPECT_EQ(a->x, 10);

    // One package is turned into the frame and remapped.
    auto one = boxOf(1, {pack("b", 0, 3, 200, 0, 0)});
    one->flipPP();
    EXPECT_EQ(one->PP[0]->x, 0);
    EXPECT_EQ(one->PP[0]->y, 200);
    EXPECT_EQ(one->PP[0]->orientation, 4);

    // More packages than count: all are turned.
    auto more = boxOf(2, {pack("a", 0, 3, 0, 0, 0), pack("b", 0, 3, 0, 0, 100)});
    more->count = 1;
    more->flipPP();
    ASSERT_EQ(more->PP.size(), 2u);
    for (const auto &p : more->PP)
        EXPECT_EQ(p->orientation, 6);

    // A Nil package ends quietly.
    auto nil = boxOf(3, {pack("a", 0, 3, 0, 0, 0), nullptr});
    EXPECT_NO_THROW(nil->flipPP());
    EXPECT_THROW(nil->reorderBox3D(), NilObjectException);
}

// Both remap tables agree with their rule: the package dimension (or a round package's axis) that
// lay along a box axis lies along the turned axis that runs along it. Rectangular bottles turn
// like rectangular packs and round bottles like cylinders.
TEST(OrderRemap, TablesFollowTheRule)
{
    for (int32_t o = 1; o <= 5; ++o) {
        const auto &axes = turnedAxes[o];
        Box b;
        b.orientation = o;
        for (int32_t code = 1; code <= 6; ++code) {
            SCOPED_TRACE("box " + std::to_string(o) + " code " + std::to_string(code));
            std::array<char, 3> turned;
            for (int j = 0; j < 3; ++j)
                turned[j] = rectangularPoses[code - 1][axes[j]];
            int32_t rectangular = 0;
            for (int32_t n = 1; n <= 6; ++n)
                if (rectangularPoses[n - 1] == turned)
                    rectangular = n;
            EXPECT_EQ(b.flipOnePP(0, code), rectangular);
            EXPECT_EQ(b.flipOnePP(3, code), rectangular);

            int32_t cylinder = code;
            if (code != 2) {
                const int axis = code == 5 ? 0 : code == 6 ? 1 : 2;
                int j = 0;
                while (axes[j] != axis)
                    ++j;
                if (j == 0)
                    cylinder = 5;
                else if (j == 1)
                    cylinder = 6;
                else if (code == 5 || code == 6)
                    cylinder = 3;
            }
            EXPECT_EQ(b.flipOnePP(1, code), cylinder);
            EXPECT_EQ(b.flipOnePP(2, code), cylinder);
        }
    }
}

TEST(OrderRemap, FlipPPAndFlipOnePP)
{
    Box b;
    for (int32_t o : {0, 6, -1}) {
        b.orientation = o;
        for (int32_t type : {0, 1, 3})
            EXPECT_EQ(b.flipOnePP(type, 3), 3) << o;
    }
    b.orientation = 3;
    for (int32_t code : {0, 7, -2})
        EXPECT_EQ(b.flipOnePP(0, code), code);
    EXPECT_EQ(b.flipOnePP(4, 3), 3);

    // flipPP: code 0 of the box turns nothing; others remap each package once.
    struct Case
    {
        int32_t boxCode, type, code, want;
    } cases[] = {
        {0, 0, 3, 3}, {0, 1, 5, 5}, {0, 2, 6, 6}, {0, 3, 5, 5}, {6, 0, 3, 3}, {-1, 1, 5, 5},
        {3, 1, 5, 6}, {3, 1, 1, 5}, {2, 1, 5, 5}, {5, 1, 6, 6}, {1, 3, 3, 4}, {2, 3, 3, 6},
        {4, 3, 4, 6}, {4, 2, 5, 3}, {2, 0, 0, 0}, {2, 1, 2, 2}, {2, 0, 3, 6},
    };
    for (const auto &cs : cases) {
        auto box =
            boxOf(cs.boxCode,
                  {pack("", cs.type, cs.code, 0, 0, 0), pack("", cs.type, cs.code, 0, 0, 500)});
        box->flipPP();
        for (const auto &p : box->PP)
            EXPECT_EQ(p->orientation, cs.want)
                << "box " << cs.boxCode << " type " << cs.type << " code " << cs.code;
    }

    // A second call turns again.
    auto twice = boxOf(3, {pack("", 0, 3, 0, 0, 0)});
    twice->flipPP();
    EXPECT_EQ(twice->PP[0]->orientation, 5);
    twice->flipPP();
    EXPECT_EQ(twice->PP[0]->orientation, 1);
}
