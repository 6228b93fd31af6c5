/*
 * Checks the Package record: its defaults, where each orientation code puts the far corner of its
 * border, and the two mappings between orientation codes and package codes. It also covers
 * tolerant comparison, building an object from a package, moving a package in y past neighbours it
 * overlaps, drawing setup, and deep cloning. Each test builds packages with the local sized
 * helper, sets only the fields a method reads, calls the method and checks the fields it writes.
 * Several tests are tables: each row pairs a type and a code with the expected result, so one loop
 * covers every case.
 */
#include "drawing/graphic_design.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/rect_object.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Builds a package of the given type with length, width and height. The diameter defaults to 0, so
// rectangular types can leave it out. Position and orientation keep the Package defaults.
Ref<Package> sized(int32_t type, double L, double W, double H, double D = 0)
{
    auto p = makeRef<Package>();
    p->type = type;
    p->length = L;
    p->width = W;
    p->height = H;
    p->diameter = D;
    return p;
}

} // namespace

TEST(Package, NewPackageDefaults)
{
    Package p;
    // A new package has a six-entry border of zeros (near corner, then far corner), no designs and
    // no box.
    EXPECT_EQ(p.border, std::vector<double>(6, 0.0));
    EXPECT_TRUE(p.disenho.empty());
    EXPECT_TRUE(p.boxPack.isNil());
    EXPECT_EQ(p.orientation, 0);
    EXPECT_EQ(p.type, 0);
    EXPECT_EQ(p.c1, Color {});
    EXPECT_EQ(p.cap_diam, 0);
}

TEST(Package, RefreshBordersTable)
{
    struct Case
    {
        int32_t type, code;
        // The far corner expected in border entries 3 to 5. The near corner is always expected to
        // be the position (10, 20, 30).
        std::array<double, 3> far;
    };
    // A pack 300 x 200 x 100 at (10, 20, 30); a round package d 80, h 200 at the same place.
    const Case cases[] = {
        {0, 1, {210, 120, 330}}, {0, 2, {110, 220, 330}}, {0, 3, {310, 220, 130}},
        {0, 4, {210, 320, 130}}, {0, 5, {110, 320, 230}}, {0, 6, {310, 120, 230}},
        {0, 0, {7, 8, 9}},       {0, 7, {7, 8, 9}},       {1, 3, {90, 100, 230}},
        {1, 4, {90, 100, 230}},  {1, 5, {210, 100, 110}}, {1, 6, {90, 220, 110}},
        {1, 1, {7, 8, 9}},       {1, 0, {7, 8, 9}},       {1, 2, {7, 8, 9}},
        {3, 3, {90, 100, 230}}, // a rectangular bottle is measured by its diameter
        {2, 5, {210, 100, 110}},
    };
    // Rectangular rows put length, width and height along the axes the code names. For code 3 that
    // gives (10 + 300, 20 + 200, 30 + 100) = (310, 220, 130). Round rows use the diameter on both
    // cross axes and the height on one axis: code 5 gives (210, 100, 110). Codes without a
    // placement (0 and 7 for type 0; 0, 1 and 2 for round types) keep the old far corner 7, 8, 9
    // but still write the near corner.
    for (const auto &c : cases) {
        // Round types get height 200 and diameter 80. Their length 300 and width 200 stay set,
        // which is how the type 3 row shows that only the diameter counts.
        auto p = c.type == 0 ? sized(0, 300, 200, 100) : sized(c.type, 300, 200, 200, 80);
        p->x = 10;
        p->y = 20;
        p->z = 30;
        p->orientation = c.code;
        // Seeding the far corner with 7, 8, 9 shows which codes leave it untouched.
        p->border = {0, 0, 0, 7, 8, 9};
        p->refreshBorders();
        EXPECT_EQ(p->border, (std::vector<double> {10, 20, 30, c.far[0], c.far[1], c.far[2]}))
            << "type " << c.type << " code " << c.code;
    }
}

TEST(Package, AltOrientationTable)
{
    // Orientation code o = index; the package orientation code for each group of types.
    const int32_t rect[6] = {3, 4, 6, 5, 1, 2};
    // For round types both upright indexes 0 and 1 give 3, indexes 2 and 4 give 6, and 3 and 5
    // give 5. Six orientations thus fold onto three package codes.
    const int32_t round[6] = {3, 3, 6, 5, 6, 5};
    for (int32_t type : {0, 1, 2, 3, 4, 5}) {
        // Types 0, 3 and 4 take the rectangular table; types 1, 2 and 5 take the round one.
        const bool rectangular = type == 0 || type == 3 || type == 4;
        for (int32_t o = 0; o < 6; ++o) {
            auto p = sized(type, 1, 1, 1);
            p->altOrientation(o);
            EXPECT_EQ(p->orientation, rectangular ? rect[o] : round[o])
                << "type " << type << " o " << o;
        }
        auto p = sized(type, 1, 1, 1);
        p->orientation = 2;
        // An index outside 0 to 5, above or below, leaves the code at 2.
        p->altOrientation(6);
        p->altOrientation(-1);
        EXPECT_EQ(p->orientation, 2);
    }
}

TEST(Package, ObjectOrientationTable)
{
    // Package orientation codes 0 to 7 to orientation codes.
    const int32_t rect[8] = {0, 4, 5, 0, 1, 3, 2, 0};
    // For round types 1 to 3 only codes 5 and 6 map back, to 3 and 4; every other code reads as 0.
    // Type 3 takes this table here even though altOrientation uses the rectangular table for it.
    const int32_t round[8] = {0, 0, 0, 0, 0, 3, 4, 0};
    for (int32_t code = 0; code < 8; ++code) {
        auto p = sized(0, 1, 1, 1);
        p->orientation = code;
        EXPECT_EQ(p->objectOrientation(), rect[code]) << code;
        for (int32_t type : {1, 2, 3}) {
            p->type = type;
            EXPECT_EQ(p->objectOrientation(), round[code]) << code;
        }
    }
    // For type 0 the two mappings undo each other: index 2 becomes code 6, and code 6 reads back
    // as 2.
    for (int32_t o = 0; o < 6; ++o) {
        auto p = sized(0, 1, 1, 1);
        p->altOrientation(o);
        EXPECT_EQ(p->objectOrientation(), o);
    }
}

TEST(Package, ComparePack)
{
    auto a = sized(0, 300, 200, 100);
    a->weight = 2;
    a->code = "ABC";
    auto b = a->clone();
    b->x = 50;
    b->orientation = 6;
    b->amount = 9;
    b->border[3] = 1;
    b->code = "abc";
    // Position, orientation, amount, border and the letter case of the code are all left out of
    // the comparison, so the changed clone still matches.
    EXPECT_TRUE(a->comparePack(b));

    // In unit 0 a weight 0.5 apart still matches, while one 1 apart does not.
    b->weight = 2.5;
    b->body = 0.9; // fractions are held to the length tolerance too
    EXPECT_TRUE(a->comparePack(b));
    b->weight = 3;
    EXPECT_FALSE(a->comparePack(b));

    auto c = a->clone();
    // Colour c3 and the width flag must match exactly.
    c->c3 = RGB(1, 0, 0);
    EXPECT_FALSE(a->comparePack(c));
    auto d = a->clone();
    d->widthAllowed = true;
    EXPECT_FALSE(a->comparePack(d));

    // With unit 5 the package does not match even itself.
    a->unit = 5;
    EXPECT_FALSE(a->comparePack(a));
    // A Nil argument throws NilObjectException rather than returning false.
    EXPECT_THROW(a->comparePack(Ref<Package>()), NilObjectException);
}

TEST(Package, CreateObject)
{
    auto cyl = sized(1, 0, 0, 10, 10);
    cyl->volume = 250; // as a reader stores it
    cyl->orientation = 5;
    cyl->lengthAllowed = true;
    cyl->heightAllowed = true;
    cyl->x1 = 1.5;
    cyl->border = {1, 2, 3, 4, 5, 6};
    cyl->amount = 4;
    cyl->unit = 2;
    // The object's volume is recomputed from the dimensions as d * d * 0.7853981634 * h =
    // 785.398..., stored through toSingle. The 250 set above is not used.
    auto r = cyl->createObject();
    EXPECT_EQ(r->volume, toSingle(10 * 10 * 0.78539816339745 * 10));
    EXPECT_EQ(r->orientation, 5);
    // This round package gives the object diamallowed along with the length and height flags,
    // while lengthlength stays false.
    EXPECT_TRUE(r->diamallowed);
    EXPECT_TRUE(r->lengthAllowed);
    EXPECT_TRUE(r->heightallowed);
    EXPECT_FALSE(r->lengthlength);
    EXPECT_EQ(r->border, (std::vector<double> {1, 2, 3, 4, 5, 6})); // copied, not refreshed
    EXPECT_EQ(r->x1, 1.5);
    EXPECT_EQ(r->ID, "Pack 0 0 0");
    EXPECT_EQ(r->ID2, (std::vector<std::string> {"Pack 0 0 0"}));
    EXPECT_EQ(r->amount, 4);
    EXPECT_EQ(r->unit, 2);
    EXPECT_EQ(r->type, 1);
    // The border is copied: writing the object's border leaves the package's at 1.
    r->border[0] = 99;
    EXPECT_EQ(cyl->border[0], 1);

    auto block = sized(0, 0.1, 0.2, 0.3);
    block->orientation = 3;
    block->border.resize(2); // too short: recomputed first
    auto rb = block->createObject();
    // A rectangular block's volume is (L * W) * H in double, with no single-precision rounding.
    EXPECT_EQ(rb->volume, (0.1 * 0.2) * 0.3);
    EXPECT_FALSE(rb->diamallowed);
    // With orientation 3 the recomputed border runs from the origin to (0.1, 0.2, 0.3).
    EXPECT_EQ(rb->border, (std::vector<double> {0, 0, 0, 0.1, 0.2, 0.3}));
}

TEST(Package, CheckPacked)
{
    auto p = sized(0, 100, 50, 10);
    p->orientation = 3;
    p->x = 40;
    p->y = 999;
    // With no neighbours the package drops to y = 0, whatever its old y.
    p->checkPacked({});
    EXPECT_EQ(p->y, 0);

    auto overlapping = sized(0, 100, 50, 10);
    overlapping->border = {0, 0, 0, 50, 33.3, 10};
    auto touching = sized(0, 100, 50, 10);
    touching->border = {140, 0, 0, 200, 500, 10}; // starts where p ends: no overlap
    p->y = 5;
    // With code 3, p spans x 40 to 140. The first neighbour overlaps it and ends at y 33.3, so p
    // moves there, stored through toSingle. The second neighbour starts at x 140 and is ignored.
    p->checkPacked({overlapping, touching});
    EXPECT_EQ(p->y, toSingle(33.3));
    EXPECT_EQ(p->border[1], 5); // the border describes the old position
}

TEST(Package, InitDrawingsKeepsTheCylinderCode)
{
    struct Case
    {
        int32_t type, arrived, kept;
    };
    // Only a type 1 package that arrives with code 0 changes, to 3. Every other pair keeps its
    // code, type -1 included.
    const Case cases[] = {
        {1, 0, 3}, {1, 1, 1}, {1, 3, 3}, {1, 4, 4}, {1, 5, 5},  {1, 6, 6},
        {1, 2, 2}, {0, 4, 4}, {3, 2, 2}, {4, 5, 5}, {-1, 6, 6},
    };
    for (const auto &c : cases) {
        auto p = sized(c.type, 10, 10, 10, 10);
        p->orientation = c.arrived;
        p->initDrawings();
        EXPECT_EQ(p->orientation, c.kept) << "type " << c.type << " code " << c.arrived;
    }

    // A type that nothing draws keeps its designs.
    auto other = sized(4, 1, 1, 1);
    auto d = makeRef<GraphicDesign>();
    other->disenho = {d};
    other->initDrawings();
    ASSERT_EQ(other->disenho.size(), 1u);
    EXPECT_EQ(other->disenho[0], d);
}

TEST(Package, CloneCopiesEverythingButParent)
{
    auto p = sized(2, 1.5, 2.5, 3.5, 4.5);
    p->amount = 3;
    p->body = 0.6;
    p->c1 = RGB(1, 2, 3);
    p->c2 = RGB(4, 5, 6);
    p->c3 = RGB(7, 8, 9);
    p->c4 = RGB(10, 11, 12);
    p->cap = 0.2;
    p->cap_diam = 0.45;
    p->code = "c";
    p->currency = "EUR";
    p->description = "d";
    p->heightAllowed = true;
    p->lengthAllowed = true;
    p->widthAllowed = true;
    p->orientation = 6;
    p->parent = "owner";
    p->shippingCost = 1.25;
    p->unit = 1;
    p->volume = 7;
    p->weight = 8;
    p->x = 1;
    p->x1 = 2;
    p->x2 = 3;
    p->y = 4;
    p->y1 = 5;
    p->y2 = 6;
    p->z = 7;
    // Seven border entries, one more than refreshBorders writes, check that the whole border is
    // copied.
    p->border = {1, 2, 3, 4, 5, 6, 7};

    auto c = p->clone();
    EXPECT_NE(c.get(), p.get());
    // The clone drops the parent and still matches the source through comparePack.
    EXPECT_TRUE(c->parent.empty());
    EXPECT_TRUE(c->comparePack(p));
    EXPECT_EQ(c->amount, 3);
    EXPECT_EQ(c->orientation, 6);
    EXPECT_EQ(c->border, p->border);
    for (auto [a, b] : {std::pair {c->x, 1.0},
                        {c->x1, 2.0},
                        {c->x2, 3.0},
                        {c->y, 4.0},
                        {c->y1, 5.0},
                        {c->y2, 6.0},
                        {c->z, 7.0}})
        EXPECT_EQ(a, b);
    // A Nil box stays Nil in the clone.
    EXPECT_TRUE(c->boxPack.isNil());

    // The border is copied, not shared.
    c->border[0] = 99;
    EXPECT_EQ(p->border[0], 1);
}

TEST(Package, CloneDesignsAndBoxPack)
{
    auto p = sized(1, 1, 1, 1, 1);
    auto d0 = makeRef<GraphicDesign>();
    d0->ID = "upright";
    auto d2 = makeRef<GraphicDesign>();
    d2->ID = "along y";
    // A Nil middle slot between two designs.
    p->disenho = {d0, Ref<GraphicDesign>(), d2};
    p->boxPack = makeRef<Box>();
    p->boxPack->extlength = 12;

    auto c = p->clone();
    // Empty design slots are left out; the designs present are copies, in order.
    ASSERT_EQ(c->disenho.size(), 2u);
    EXPECT_NE(c->disenho[0].get(), d0.get());
    EXPECT_EQ(c->disenho[0]->ID, "upright");
    EXPECT_EQ(c->disenho[1]->ID, "along y");
    ASSERT_FALSE(c->boxPack.isNil());
    // The box is copied into a new object with the same extlength.
    EXPECT_NE(c->boxPack.get(), p->boxPack.get());
    EXPECT_EQ(c->boxPack->extlength, 12);
}
