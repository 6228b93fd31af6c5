// The blocking test between two load items, the tolerance comparison, the word test of the
// placement passes, and the load item a package gives them.

#include "records/package.h"
#include "records/rect_object.h"
#include "render/order/blocking.h"

#include <array>
#include <gtest/gtest.h>

using Globals::blockedObject;
using Globals::checkstring;
using Globals::eqValue;

namespace {

Ref<RectObject> block(std::array<double, 6> border, int32_t unit = 0, int32_t type = 0,
                      std::array<double, 4> screen = {0, 0, 0, 0})
{
    auto r = makeRef<RectObject>();
    r->border.assign(border.begin(), border.end());
    r->unit = unit;
    r->type = type;
    r->x1 = screen[0];
    r->y1 = screen[1];
    r->x2 = screen[2];
    r->y2 = screen[3];
    return r;
}

// Screen extents that overlap for every pair below unless a case says otherwise.
constexpr std::array<double, 4> wide = {0, 0, 100, 0};

} // namespace

TEST(OrderBlocking, ModesOnBlocks)
{
    const auto lower = block({0, 0, 0, 100, 100, 100});
    const auto upper = block({0, 0, 100, 100, 100, 200});
    const auto p = block({0, 0, 0, 100, 100, 100});
    const auto q = block({0, 0, 50, 100, 100, 80});
    const auto left = block({0, 0, 0, 100, 100, 100});
    const auto right = block({100, 0, 0, 200, 100, 100});
    const auto rightApart = block({100, 200, 0, 200, 300, 100});
    const auto front = block({0, 100, 0, 100, 200, 100});

    struct Case
    {
        const char *name;
        Ref<RectObject> a, b;
        const char *mode;
        bool want;
    } cases[] = {
        {"same border, x", p, p, "x", false},
        {"same border, y", p, p, "y", false},
        {"same border, z", p, p, "z", false},
        {"stacked, lower first", lower, upper, "z", true},
        {"stacked, upper first", upper, lower, "z", false},
        {"P starts lower than Q", p, q, "z", true},
        {"Q ends lower than P", q, p, "z", true},
        {"side by side along x, z", left, right, "z", false},
        {"side by side, smaller x first", left, right, "x", true},
        {"side by side, larger x first", right, left, "x", false},
        {"along x, y ranges apart", left, rightApart, "x", false},
        {"side by side along y", left, front, "y", true},
        {"side by side along y, reversed", front, left, "y", false},
        {"letter case of the mode", lower, upper, "Z", true},
        {"empty mode", lower, upper, "", false},
        {"unknown mode", lower, upper, "up", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blockedObject(c.a, c.b, c.mode), c.want) << c.name;
}

// A lies on B's far x face or reaches into it by less than the unit accuracy of A.
TEST(OrderBlocking, IsoBlockRuleTolerance)
{
    struct Case
    {
        double aXmin;
        int32_t unit;
        bool want;
    } cases[] = {
        {100, 0, true},   {100, 1, true},    {100, 2, true},   {100, 7, false},
        {99.5, 0, true},  {98.5, 0, false},  {99.95, 1, true}, {99.85, 1, false},
        {99.97, 2, true}, {99.95, 2, false}, {100.1, 7, true},
    };
    const auto b = block({0, 0, 0, 100, 100, 100}, 0, 0, wide);
    for (const auto &c : cases) {
        const auto a = block({c.aXmin, 0, 0, c.aXmin + 100, 100, 100}, c.unit, 0, wide);
        EXPECT_EQ(blockedObject(a, b, "iso"), c.want) << c.aXmin << " unit " << c.unit;
    }
    // The y alternative: A ends before B begins along y, within A's tolerance.
    const auto behindY = block({0, -100, 0, 100, 0.5, 100}, 0, 0, wide);
    EXPECT_TRUE(blockedObject(behindY, b, "iso"));
    const auto intoY = block({0, -100, 0, 100, 1.5, 100}, 0, 0, wide);
    EXPECT_FALSE(blockedObject(intoY, b, "iso"));
}

TEST(OrderBlocking, IsoNeedsOverlappingScreenAndHeight)
{
    const auto b = block({0, 0, 0, 100, 100, 100}, 0, 0, {10, 0, 50, 0});
    // Screen extents that only touch.
    EXPECT_FALSE(blockedObject(block({100, 0, 0, 200, 100, 100}, 0, 0, {50, 0, 90, 0}), b, "iso"));
    EXPECT_TRUE(blockedObject(block({100, 0, 0, 200, 100, 100}, 0, 0, {49, 0, 90, 0}), b, "iso"));
    // Height ranges that only touch: "z" decides such pairs.
    EXPECT_FALSE(blockedObject(block({100, 0, 100, 200, 100, 200}, 0, 0, wide), b, "iso"));
    EXPECT_FALSE(blockedObject(block({100, 0, -100, 200, 100, 0}, 0, 0, wide), b, "iso"));
}

// A cylinder B: A must lie farther back in both screen Y values.
TEST(OrderBlocking, IsoCylinderRule)
{
    const auto b = block({0, 0, 0, 100, 100, 100}, 0, 1, {0, 10, 100, 20});
    EXPECT_TRUE(blockedObject(block({0, 0, 0, 100, 100, 100}, 0, 0, {0, 9, 100, 19}), b, "iso"));
    EXPECT_FALSE(blockedObject(block({0, 0, 0, 100, 100, 100}, 0, 0, {0, 9, 100, 20}), b, "iso"));
    EXPECT_FALSE(blockedObject(block({0, 0, 0, 100, 100, 100}, 0, 0, {0, 10, 100, 19}), b, "iso"));
    // The block rule would say True for this pair; the cylinder rule does not look at borders.
    // Every B of a type other than 0 takes the cylinder rule: a round bottle, a rectangular
    // bottle, any other type.
    const auto far = block({100, 0, 0, 200, 100, 100}, 0, 0, {0, 30, 100, 40});
    for (int32_t type : {1, 2, 3, 4, -1}) {
        const auto other = block({0, 0, 0, 100, 100, 100}, 0, type, {0, 10, 100, 20});
        EXPECT_FALSE(blockedObject(far, other, "iso")) << type;
    }
    EXPECT_TRUE(blockedObject(far, block({0, 0, 0, 100, 100, 100}, 0, 0, wide), "iso"));
}

TEST(OrderBlocking, FailuresReachTheCaller)
{
    const auto ok = block({0, 0, 0, 1, 1, 1});
    // A's unit is read before the mode: a Nil A fails even for an unknown mode.
    EXPECT_THROW(blockedObject(nullptr, ok, "none"), NilObjectException);
    EXPECT_THROW(blockedObject(ok, nullptr, "z"), NilObjectException);
    auto shortBorder = block({0, 0, 0, 1, 1, 1});
    shortBorder->border.resize(5);
    EXPECT_THROW(blockedObject(shortBorder, ok, "z"), std::out_of_range);
}

TEST(OrderBlocking, EqValue)
{
    struct Case
    {
        double a, b, tol;
        const char *op;
        bool want;
    } cases[] = {
        {2, 2.5, 1, "=", true},
        {2, 3, 1, "=", false},
        {3, 2.5, 1, "<=", true},
        {3.5, 2.5, 1, "<=", false},
        {2, 2.9, 1, ">=", true},
        {2, 3, 1, ">=", false},
        {2, 2, 1, "<", false},
        {2, 2, 1, "", false},
        {2, 2, 0, "=", false},
        {2, 3, 0, "<=", true},
        {3, 3, 0, "<=", false},
        {3, 2, 0, ">=", true},
        // The sum is a Double of its own: 0.1 + 0.2 lies just above 0.3.
        {0.1, 0.3, 0.2, "=", true},
        {0.1, 0.31, 0.2, "=", false},
        {0.3, 0.1, 0.2, "=", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eqValue(c.a, c.b, c.tol, c.op), c.want)
            << c.a << " " << c.op << " " << c.b << " within " << c.tol;
}

TEST(OrderBlocking, Checkstring)
{
    struct Case
    {
        const char *a;
        int32_t na;
        const char *b;
        int32_t nb;
        bool want;
    } cases[] = {
        {"0 3 ", 2, "-1 3 ", 1, true},
        {"0 3 ", 2, "-1 4 ", 1, false},
        {"0 3 ", 2, "-1 4 ", 0, true},
        {"", 0, "-1 3 ", 1, false},
        {"3 ", 1, "-1 3 3 ", 2, true},
        {"03 ", 1, "-1 3 ", 1, false},
        {"", 1, "", 1, true},
        {"0 3 ", 1, "-1 3 ", 1, false},
        {"0 1 2 ", 3, "-1 2 0 ", 2, true},
        {"5 ", 1, "-1 5 ", -4, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkstring(c.a, c.na, c.b, c.nb), c.want)
            << '"' << c.a << "\" " << c.na << " \"" << c.b << "\" " << c.nb;
}

// The blocking test reads everything it needs through the load item a package gives.
TEST(OrderBlocking, LoadItemCarriesThePackage)
{
    Package p;
    p.type = 3;
    p.unit = 2;
    p.orientation = 6;
    p.amount = 4;
    p.length = 10.1;
    p.width = 20.2;
    p.height = 30.3;
    p.diameter = 40.4;
    p.weight = 5.5;
    p.x = 1.1;
    p.y = 2.2;
    p.z = 3.3;
    p.x1 = 0.1;
    p.x2 = 0.2;
    p.y1 = 0.3;
    p.y2 = 0.4;
    p.border = {0.5, 0.6, 0.7, 0.8, 0.9, 1.1};
    p.lengthAllowed = true;
    p.heightAllowed = true;

    const Ref<RectObject> r = p.createObject();
    EXPECT_EQ(r->type, 3);
    EXPECT_EQ(r->unit, 2);
    EXPECT_EQ(r->orientation, 6); // untranslated
    EXPECT_EQ(r->amount, 4);
    EXPECT_EQ(r->length, 10.1);
    EXPECT_EQ(r->width, 20.2);
    EXPECT_EQ(r->height, 30.3);
    EXPECT_EQ(r->diameter, 40.4);
    EXPECT_EQ(r->weight, 5.5);
    EXPECT_EQ(r->x, 1.1);
    EXPECT_EQ(r->y, 2.2);
    EXPECT_EQ(r->z, 3.3);
    EXPECT_EQ(r->x1, 0.1);
    EXPECT_EQ(r->x2, 0.2);
    EXPECT_EQ(r->y1, 0.3);
    EXPECT_EQ(r->y2, 0.4);
    EXPECT_EQ(r->border, p.border); // six entries are copied without a refresh
    EXPECT_TRUE(r->diamallowed);
    EXPECT_TRUE(r->lengthAllowed);
    EXPECT_FALSE(r->widthAllowed);
    EXPECT_TRUE(r->heightallowed);
    EXPECT_EQ(r->volume, toSingle(40.4 * 40.4 * 0.78539816339745 * 30.3));

    // Each permission flag on its own, and a short border rebuilt from position and size.
    Package q;
    q.widthAllowed = true;
    q.length = 3;
    q.width = 2;
    q.height = 1;
    q.orientation = 3;
    q.x = 0.5;
    q.border.resize(2);
    const Ref<RectObject> s = q.createObject();
    EXPECT_TRUE(s->diamallowed);
    EXPECT_FALSE(s->lengthAllowed);
    EXPECT_TRUE(s->widthAllowed);
    EXPECT_FALSE(s->heightallowed);
    EXPECT_EQ(s->volume, 6);
    EXPECT_EQ(s->border, (std::vector<double> {0.5, 0, 0, 3.5, 2, 1}));
    Package none;
    EXPECT_FALSE(none.createObject()->diamallowed);
}
