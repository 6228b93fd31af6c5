/*
 * Unit tests for Box records: defaults, border extents per orientation code, the getBorder and
 * borderFromSB lookups, zero, compareBox tolerances and contents, unit conversion, clone and
 * placedCopy. The helpers sizedBox and pack build boxes and packages with only their extents set,
 * and each test adjusts fields from there. Every test sets fields directly, calls one method and
 * asserts on the resulting fields. A change to any Box rule therefore shows up as a failed entry
 * in one of the case tables.
 */
#include "drawing/graphic_design.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Returns a shared box whose outer extents are L, W and H along length, width and height. Every
// other field is as a default-constructed Box leaves it.
Ref<Box> sizedBox(double L, double W, double H)
{
    auto b = makeRef<Box>();
    b->extlength = L;
    b->extwidth = W;
    b->extheight = H;
    return b;
}

// A package 20 wide and 10 high with the given length. Orientation defaults to 3, the value the
// clone test checks the source still holds after the copy's package is changed.
Ref<Package> pack(double length, int32_t orientation = 3)
{
    auto p = makeRef<Package>();
    p->length = length;
    p->width = 20;
    p->height = 10;
    p->orientation = orientation;
    return p;
}

} // namespace

// A fresh box holds six Nil slots in both drawing arrays, a three-zero rotation, no contents, and
// -1 as origin and tag. The clone failure tests recognise a default box by exactly these values,
// for example disenho.size() of 6.
TEST(Box, NewBoxDefaults)
{
    Box b;
    ASSERT_EQ(b.disenho.size(), 6u);
    ASSERT_EQ(b.closedRSCdwg.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(b.disenho[i].isNil());
        EXPECT_TRUE(b.closedRSCdwg[i].isNil());
    }
    EXPECT_EQ(b.rot, (std::vector<double> {0.0, 0.0, 0.0}));
    EXPECT_TRUE(b.border.empty());
    EXPECT_TRUE(b.PP.empty());
    EXPECT_TRUE(b.slimPacks.empty());
    EXPECT_TRUE(b.cajas.empty());
    EXPECT_TRUE(b.cintas.empty());
    EXPECT_EQ(b.origin, -1);
    EXPECT_EQ(b.tag, -1);
    EXPECT_EQ(b.colour, Color {});
    EXPECT_EQ(b.tape_col, Color {});
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.layer, 0);
    EXPECT_EQ(b.unit, 0);
}

// A box at (100, 200, 0), 400 long, 300 wide, 250 high, in every orientation code.
TEST(Box, RefreshBordersByOrientationCode)
{
    struct Case
    {
        int32_t code;
        std::array<double, 3> far;
    };
    // Each far corner is the near corner (100, 200, 0) plus the extents permuted by the code. Code
    // 0 puts length, width and height along x, y and z, giving (500, 500, 250). Code 1 swaps
    // length and width, giving (400, 600, 250). Code 2 gives (500, 450, 300), with height along y.
    // Code 3 lays out height, length, width; code 4 width, height, length; code 5 height, width,
    // length.
    const Case cases[] = {
        {0, {500, 500, 250}}, {1, {400, 600, 250}}, {2, {500, 450, 300}},
        {3, {350, 600, 300}}, {4, {400, 450, 400}}, {5, {350, 500, 400}},
    };
    for (const auto &c : cases) {
        auto b = sizedBox(400, 300, 250);
        b->x = 100;
        b->y = 200;
        b->orientation = c.code;
        // refreshBorders rewrites border as the near corner followed by the far corner, six
        // entries in all.
        b->refreshBorders();
        EXPECT_EQ(b->border, (std::vector<double> {100, 200, 0, c.far[0], c.far[1], c.far[2]}))
            << "code " << c.code;
    }
}

TEST(Box, RefreshBordersUnknownCodeAndLongBorder)
{
    auto b = sizedBox(400, 300, 250);
    b->x = 1;
    b->y = 2;
    b->z = 3;
    // 7 is outside 0 to 5, so no far corner is computed. Starting from an empty border, the three
    // far entries come out as zeros.
    b->orientation = 7;
    b->refreshBorders();
    EXPECT_EQ(b->border, (std::vector<double> {1, 2, 3, 0, 0, 0}));

    // An unknown code keeps the far corner it had; a longer border shrinks to six.
    b->border = {9, 9, 9, 7, 8, 9, 10, 11, 12};
    b->refreshBorders();
    EXPECT_EQ(b->border, (std::vector<double> {1, 2, 3, 7, 8, 9}));
}

TEST(Box, GetBorderTable)
{
    auto b = sizedBox(400, 300, 250);
    b->x = 100;
    b->y = 200;
    struct Case
    {
        int32_t code, k;
        bool relative;
        double expected;
    };
    // Traced with near corner (100, 200, 0): relative k below 3 gives near minus far, and k from 3
    // to 5 gives far minus near. Code 2's y pair 200 and 450 thus yields -250 for k 1 and 250 for
    // k 4. Unknown code 9 has a zero far corner, so k 3 gives 0 - 100 = -100 and k 0 gives 100.
    // Relative lookups outside 0 to 5 give 0.
    const Case cases[] = {
        {2, 4, false, 450}, {2, 1, true, -250}, {2, 4, true, 250}, {2, 6, true, 0},
        {2, -1, true, 0},   {9, 3, true, -100}, {9, 0, true, 100}, {0, 3, false, 500},
        {5, 5, false, 400}, {9, 5, false, 0},
    };
    // getBorder works from position, extents and the code it is passed, not from the stored
    // border, which is why border stays empty afterwards.
    for (const auto &c : cases)
        EXPECT_EQ(b->getBorder(c.code, c.k, c.relative), c.expected)
            << "code " << c.code << " k " << c.k << " relative " << c.relative;

    // A bad index in absolute mode throws instead of giving 0; this is the only difference between
    // the modes for such an index.
    EXPECT_THROW(b->getBorder(2, 6, false), std::out_of_range);
    EXPECT_THROW(b->getBorder(2, -1, false), std::out_of_range);
    EXPECT_TRUE(b->border.empty()); // never touched
}

TEST(Box, BorderFromPlacementRoundsPositionToSingle)
{
    XmlDocument doc;
    // The placement's own x, y, z and o attributes drive borderFromSB; the box's position plays no
    // part.
    doc.LoadXml(R"(<slimBoxes id="3" l="2" o="0" x="12.3" y="4" z="5"/>)");
    XmlNode node = doc.FirstChild();
    auto b = sizedBox(400, 300, 250);
    b->border = {1, 2, 3, 4, 5, 6};

    // 12.3 has no exact single-precision form, so the rounded value differs from the double and
    // shows that the attribute is rounded to single.
    const double x = toSingle(12.3);
    EXPECT_NE(x, 12.3);
    // With code 0, k 3 adds the length 400 along x, and relative k 5 gives just the extent along
    // z, 250. The stored border stays as it was set.
    EXPECT_EQ(b->borderFromSB(node, 0, false), x);
    EXPECT_EQ(b->borderFromSB(node, 3, false), x + 400);
    EXPECT_EQ(b->borderFromSB(node, 5, true), 250);
    EXPECT_EQ(b->border, (std::vector<double> {1, 2, 3, 4, 5, 6}));
    // A Nil node throws NilObjectException rather than yielding a zero border.
    EXPECT_THROW(b->borderFromSB(XmlNode(), 0, false), NilObjectException);

    // Every entry, from the placement's own code 3 (height, length, width along x, y, z), not
    // the box's orientation, and each coordinate from its own attribute.
    doc.LoadXml(R"(<slimBoxes id="3" l="2" o="3" x="12.3" y="4.6" z="5.2"/>)");
    node = doc.FirstChild();
    b->orientation = 1;
    const double px = toSingle(12.3), py = toSingle(4.6), pz = toSingle(5.2);
    // For code 3, x takes the height 250, y the length 400 and z the width 300. The box's own
    // orientation 1 would have put the width along x instead.
    const double expected[6] = {px, py, pz, px + 250, py + 400, pz + 300};
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(b->borderFromSB(node, k, false), expected[k]) << k;
}

TEST(Box, ZeroKeepsEverythingButPositionAndBorder)
{
    auto b = sizedBox(400, 300, 250);
    b->x = 5;
    b->y = 6;
    b->z = 7;
    b->orientation = 3;
    b->layer = 2;
    b->refreshBorders();
    // zero clears position and border but keeps orientation, layer and extents, so border reads
    // empty until refreshBorders runs again.
    b->zero();
    EXPECT_EQ(b->x, 0.0);
    EXPECT_EQ(b->y, 0.0);
    EXPECT_EQ(b->z, 0.0);
    EXPECT_TRUE(b->border.empty());
    EXPECT_EQ(b->orientation, 3);
    EXPECT_EQ(b->layer, 2);
    EXPECT_EQ(b->extlength, 400);
}

// --- compareBox ---

TEST(Box, CompareBoxToleranceIsStrict)
{
    struct Case
    {
        int32_t unit;
        double a, b;
        bool equal;
    };
    // The accuracy per unit is a strict bound. Unit 0 accepts a 0.9 difference but not 1. Unit 1
    // accepts 0.0625 but not 0.1 or 0.125. Unit 2 accepts 0.03125 but not 0.04. Each case gives
    // the same answer in both modes, since only the length differs.
    const Case cases[] = {
        {0, 40, 40.9, true},
        {0, 40, 41, false}, // a difference equal to the accuracy is a
                            // difference
        {0, 41, 40, false},
        {1, 0, 0.1, false},
        {2, 0, 0.03937007874015748, false},
        {1, 4, 4.0625, true},
        {1, 4, 4.125, false},
        {2, 10, 10.04, false},
        {2, 10, 10.03125, true},
        {7, 40, 40, false}, // no accuracy: no two values are equal
    };
    for (const auto &c : cases) {
        auto a = sizedBox(c.a, 300, 250);
        auto b = sizedBox(c.b, 300, 250);
        a->unit = b->unit = c.unit;
        EXPECT_EQ(a->compareBox(b, true), c.equal) << c.unit << " " << c.a << " " << c.b;
        EXPECT_EQ(a->compareBox(b, false), c.equal) << c.unit << " " << c.a << " " << c.b;
    }
    // Unit 3 has no accuracy either, so a box is not even equal to itself.
    auto self = sizedBox(1, 1, 1);
    self->unit = 3;
    EXPECT_FALSE(self->compareBox(self, false));
}

TEST(Box, CompareBoxIgnoresPlacement)
{
    auto a = sizedBox(400, 300, 250);
    // The copy differs only in position, orientation, layer, border and tape width, and compareBox
    // still counts it equal in both modes, so none of these take part.
    auto b = a->clone();
    b->x = 10;
    b->y = 20;
    b->z = 30;
    b->orientation = 4;
    b->layer = 3;
    b->refreshBorders();
    b->tape_w = 9;
    EXPECT_TRUE(a->compareBox(b, true));
    EXPECT_TRUE(a->compareBox(b, false));
}

TEST(Box, CompareBoxAmountAndPackages)
{
    auto a = sizedBox(400, 300, 250);
    a->count = 2;
    a->PP = {pack(100), pack(100)};
    auto b = a->clone();

    // The second argument decides whether amount is compared: with true a differing amount fails,
    // with false it is ignored.
    b->amount = 5;
    EXPECT_FALSE(a->compareBox(b, true));
    EXPECT_TRUE(a->compareBox(b, false));

    // Packages count in both modes: a box never borrows the view of a box with other contents.
    b->amount = a->amount;
    b->PP[1]->length = 150;
    EXPECT_FALSE(a->compareBox(b, false));
    EXPECT_FALSE(a->compareBox(b, true));

    // Fewer or more packages, on either side, in either mode.
    b->PP[1]->length = 100;
    b->PP.pop_back();
    for (bool amount : {true, false}) {
        EXPECT_FALSE(a->compareBox(b, amount));
        EXPECT_FALSE(b->compareBox(a, amount));
    }

    // A Nil package is the caller's failure.
    b->PP = {pack(100), Ref<Package>()};
    // A Nil package on the other side, or a Nil other box, throws rather than counting as a
    // mismatch.
    EXPECT_THROW(a->compareBox(b, true), NilObjectException);
    EXPECT_THROW(a->compareBox(Ref<Box>(), true), NilObjectException);
}

TEST(Box, CompareBoxSlimPacksInOrder)
{
    auto a = sizedBox(400, 300, 250);
    a->count = 2;
    a->slimPacks = {"0 0 0 0 3", "0 100 0 0 3"};
    auto b = a->clone();
    EXPECT_TRUE(a->compareBox(b, true));
    // slimPacks are compared as an ordered list of strings, so the same two entries swapped count
    // as different.
    b->slimPacks = {"0 100 0 0 3", "0 0 0 0 3"};
    EXPECT_FALSE(a->compareBox(b, true));
    // A receiver with fewer entries, or more, is no match either.
    b->slimPacks = {"0 0 0 0 3"};
    for (bool amount : {true, false}) {
        EXPECT_FALSE(a->compareBox(b, amount));
        EXPECT_FALSE(b->compareBox(a, amount));
    }
}

TEST(Box, ConvertWithFactor)
{
    auto b = sizedBox(400, 300, 250);
    b->weight = 12;
    b->volume = 0.03;
    b->board = 0.7;
    b->tape_w = 50.8;
    b->x = 100;
    b->border = {100, 0, 0, 500, 300, 250};
    // Equal arguments leave the box unchanged, unit included. Arguments 0 and 1 multiply extents,
    // positions and border by 0.1 and set unit to 1, while weight, volume, board and tape_w stay
    // as they are.
    b->ConvertWithFactor(1, 1);
    EXPECT_EQ(b->extlength, 400);
    EXPECT_EQ(b->unit, 0);

    b->ConvertWithFactor(0, 1);
    EXPECT_EQ(b->unit, 1);
    EXPECT_EQ(b->extlength, 400 * 0.1);
    EXPECT_EQ(b->x, 100 * 0.1);
    EXPECT_EQ(b->border[3], 500 * 0.1);
    EXPECT_EQ(b->weight, 12);
    EXPECT_EQ(b->volume, 0.03);
    EXPECT_EQ(b->board, 0.7);
    EXPECT_EQ(b->tape_w, 50.8);
}

// --- clone ---

TEST(Box, CloneCopiesPackagesAndSharesPictures)
{
    auto b = sizedBox(400, 300, 250);
    b->count = 3;
    b->PP = {pack(100), pack(110), pack(120)};
    b->slimPacks = {"0 0 0 0 3"};
    b->heightMB = makeRef<MemoryBlock>(4);
    b->lengthMB = makeRef<MemoryBlock>(4);
    b->widthMB = makeRef<MemoryBlock>(4);
    b->heightPicture = makeRef<Picture>(2, 2);
    b->lengthPicture = makeRef<Picture>(2, 2);
    b->widthPicture = makeRef<Picture>(2, 2);
    b->disenho[2] = makeRef<GraphicDesign>();
    b->Pic3D.push_back(makeRef<Picture>(2, 2));
    b->boxSketch3D.push_back(makeRef<Group2D>());
    b->closedRSCdwg[1] = makeRef<Group2D>();
    b->weightconstraint = 15.0;
    b->emptyTrays = true;
    b->heavyBox = true;
    b->box_id = 9;
    b->border = {1, 2, 3, 4, 5, 6};
    b->rot = {1, 2, 3};

    // clone deep-copies each package: the copies are distinct objects that comparePack calls
    // equal. It shares MemoryBlocks and pictures by reference, except widthMB, which is left Nil
    // in the copy.
    auto c = b->clone();
    ASSERT_EQ(c->PP.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(c->PP[i].get(), b->PP[i].get());
        EXPECT_TRUE(c->PP[i]->comparePack(b->PP[i]));
    }
    c->PP[0]->orientation = 5;
    EXPECT_EQ(b->PP[0]->orientation, 3);
    EXPECT_EQ(c->slimPacks, b->slimPacks);

    EXPECT_EQ(c->heightMB, b->heightMB);
    EXPECT_EQ(c->lengthMB, b->lengthMB);
    EXPECT_EQ(c->heightPicture, b->heightPicture);
    EXPECT_EQ(c->lengthPicture, b->lengthPicture);
    EXPECT_EQ(c->widthPicture, b->widthPicture);
    EXPECT_TRUE(c->widthMB.isNil());

    // The copy drops drawings, 3D pictures and sketches: disenho becomes empty, not six Nil slots.
    // It gets six fresh Nil closedRSCdwg slots and resets weightconstraint, emptyTrays, heavyBox
    // and box_id.
    EXPECT_TRUE(c->disenho.empty());
    ASSERT_EQ(c->closedRSCdwg.size(), 6u);
    for (const auto &g : c->closedRSCdwg)
        EXPECT_TRUE(g.isNil());
    EXPECT_TRUE(c->Pic3D.empty());
    EXPECT_TRUE(c->boxSketch3D.empty());
    EXPECT_EQ(c->weightconstraint, 0.0);
    EXPECT_FALSE(c->emptyTrays);
    EXPECT_FALSE(c->heavyBox);
    EXPECT_EQ(c->box_id, 0);
    EXPECT_EQ(c->rot, b->rot);

    // The copy's border is its own and keeps the source's values when the copy moves.
    c->x = 1000;
    // border is copied as it was, not recomputed from the new x.
    EXPECT_EQ(c->border, (std::vector<double> {1, 2, 3, 4, 5, 6}));
    c->border[0] = 99;
    EXPECT_EQ(b->border[0], 1);
}

TEST(Box, CloneWithoutCountHasNoPackages)
{
    // Packages and slimPacks are copied only when count is positive. With 0 or -1 both lists come
    // out empty, while count itself is kept.
    for (int32_t count : {0, -1}) {
        auto b = sizedBox(1, 1, 1);
        b->count = count;
        b->PP = {pack(1), Ref<Package>()}; // the Nil entry is never visited
        b->slimPacks = {"0 0 0 0 3"};
        auto c = b->clone();
        EXPECT_EQ(c->extlength, 1);
        EXPECT_EQ(c->count, count);
        EXPECT_TRUE(c->PP.empty());
        EXPECT_TRUE(c->slimPacks.empty());
    }
}

TEST(Box, CloneFailuresGiveADefaultBox)
{
    auto nilPackage = sizedBox(400, 300, 250);
    nilPackage->count = 2;
    nilPackage->PP = {pack(1), Ref<Package>()};

    auto longRot = sizedBox(400, 300, 250);
    longRot->rot = {1, 2, 3, 4};

    // A Nil package under a positive count, or a rot longer than three, fails the copy. clone then
    // returns a default-constructed box, not Nil, with length 0 and origin -1.
    for (const auto &b : {nilPackage, longRot}) {
        auto c = b->clone();
        ASSERT_FALSE(c.isNil());
        EXPECT_EQ(c->extlength, 0);
        EXPECT_TRUE(c->PP.empty());
        EXPECT_EQ(c->origin, -1);
        EXPECT_EQ(c->disenho.size(), 6u); // a fresh box, not a copy
    }
}

TEST(Box, CloneLeavesOutNilNestedBoxesAndTapes)
{
    auto b = sizedBox(1, 1, 1);
    auto n1 = sizedBox(10, 1, 1);
    auto n2 = sizedBox(20, 1, 1);
    b->cajas = {n1, Ref<Box>(), n2};
    auto t1 = makeRef<GraphicDesign>();
    t1->ID = "a";
    auto t2 = makeRef<GraphicDesign>();
    t2->ID = "b";
    b->cintas = {t1, Ref<GraphicDesign>(), t2};

    // Nil entries in cajas and cintas are skipped rather than failing the copy. The remaining
    // entries are copied into new objects in their original order.
    auto c = b->clone();
    ASSERT_EQ(c->cajas.size(), 2u);
    EXPECT_EQ(c->cajas[0]->extlength, 10);
    EXPECT_EQ(c->cajas[1]->extlength, 20);
    EXPECT_NE(c->cajas[0].get(), n1.get());
    ASSERT_EQ(c->cintas.size(), 2u);
    EXPECT_NE(c->cintas[0].get(), t1.get());
    EXPECT_NE(c->cintas[1].get(), t2.get());
}

TEST(Box, CloneOfSelfContainingBoxGivesDefaultBox)
{
    auto a = sizedBox(400, 300, 250);
    a->cajas.push_back(a);
    // A box that sits in its own cajas is caught, and clone gives a default box with no nested
    // boxes.
    auto c = a->clone();
    EXPECT_EQ(c->extlength, 0);
    EXPECT_TRUE(c->cajas.empty());

    // Deeper down: the outermost copy gives way, not just the nested part.
    auto outer = sizedBox(1, 1, 1);
    auto inner = sizedBox(2, 2, 2);
    outer->cajas.push_back(inner);
    inner->cajas.push_back(outer);
    auto d = outer->clone();
    EXPECT_EQ(d->extlength, 0);
    EXPECT_TRUE(d->cajas.empty());
    auto e = inner->clone();
    EXPECT_EQ(e->extlength, 0);

    a->cajas.clear(); // break the cycles so the test frees them
    inner->cajas.clear();

    // A package that names its own box: the copy ends, the package inside gives way.
    auto holder = sizedBox(7, 7, 7);
    holder->count = 1;
    holder->PP.push_back(pack(100));
    holder->PP[0]->boxPack = holder;
    // Here the cycle runs through a package's boxPack. The outer copy survives with length 7,
    // while the package copy that reaches holder again becomes a default package with a Nil
    // boxPack.
    auto h = holder->clone();
    EXPECT_EQ(h->extlength, 7);
    ASSERT_EQ(h->PP.size(), 1u);
    EXPECT_EQ(h->PP[0]->length, 0);
    EXPECT_TRUE(h->PP[0]->boxPack.isNil());
    // Cloning the package first makes it the outermost copy, so it keeps its boxPack, and the
    // package inside that box becomes the default one.
    auto hp = holder->PP[0]->clone();
    ASSERT_FALSE(hp->boxPack.isNil());
    EXPECT_EQ(hp->boxPack->PP.at(0)->length, 0);
    // Breaks the package-to-box cycle so both objects are freed.
    holder->PP[0]->boxPack = Ref<Box>();

    // The guard holds no state across copies.
    auto plain = sizedBox(5, 5, 5);
    plain->cajas.push_back(sizedBox(6, 6, 6));
    EXPECT_EQ(plain->clone()->cajas.at(0)->extlength, 6);
}

// --- placed copies ---

TEST(Box, PlacedCopySharesPackagesUntilOneIsOwned)
{
    auto b = sizedBox(400, 300, 250);
    b->count = 2;
    b->PP = {pack(100.5), pack(110.25)};
    for (const auto &p : b->PP)
        p->disenho = {makeRef<GraphicDesign>(), makeRef<GraphicDesign>()};
    b->slimPacks = {"0 0 0 0 3", "1 100 0 0 3"};
    b->code = "[A](B)";

    // placedCopy puts the source's own package objects into the copy and marks both boxes as
    // sharing, so a change through either box reaches the other until ownPackages runs.
    auto c = b->placedCopy();
    EXPECT_TRUE(c->sharesPackages);
    EXPECT_TRUE(b->sharesPackages);
    ASSERT_EQ(c->PP.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(c->PP[i].get(), b->PP[i].get());
    // Everything else as clone gives it.
    EXPECT_TRUE(c->compareBox(b->clone(), true));
    EXPECT_TRUE(c->disenho.empty());
    EXPECT_EQ(c->slimPacks, b->slimPacks);

    // Owned: packages of its own, equal in value, holding the same drawings; the source keeps its
    // packages, and so does a second copy.
    auto d = b->placedCopy();
    const std::vector<Ref<Package>> before = b->PP;
    // ownPackages swaps c's entries for copies that still point to the same GraphicDesign objects
    // and clears the flag. b and the second copy d stay on the original packages.
    c->ownPackages();
    EXPECT_FALSE(c->sharesPackages);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(c->PP[i].get(), b->PP[i].get());
        EXPECT_TRUE(c->PP[i]->comparePack(b->PP[i]));
        EXPECT_EQ(c->PP[i]->disenho, b->PP[i]->disenho);
        EXPECT_EQ(b->PP[i].get(), before[i].get());
        EXPECT_EQ(d->PP[i].get(), before[i].get());
    }
    c->PP[0]->length = 1;
    EXPECT_EQ(b->PP[0]->length, 100.5);
    EXPECT_EQ(d->PP[0]->length, 100.5);

    // A box that shares nothing keeps its packages.
    const Ref<Package> first = c->PP[0];
    c->ownPackages();
    EXPECT_EQ(c->PP[0].get(), first.get());
}

TEST(Box, PlacedCopyReadsAsClone)
{
    // A package with an empty design slot, or wrapped in a box of its own, reads differently once
    // cloned: the copy holds a copy of it, the other package stays shared.
    auto b = sizedBox(400, 300, 250);
    b->count = 3;
    b->PP = {pack(1), pack(2), pack(3)};
    const auto upright = makeRef<GraphicDesign>(), lying = makeRef<GraphicDesign>();
    // Package 0 has a Nil design slot and package 1 has a boxPack, so both are cloned for the
    // copy. The Nil slot is dropped, leaving {upright, lying}, and the boxPack is copied too.
    // Package 2 stays shared, so sharesPackages is still set.
    b->PP[0]->disenho = {upright, Ref<GraphicDesign>(), lying};
    b->PP[1]->boxPack = sizedBox(9, 9, 9);
    auto c = b->placedCopy();
    ASSERT_EQ(c->PP.size(), 3u);
    EXPECT_NE(c->PP[0].get(), b->PP[0].get());
    EXPECT_EQ(c->PP[0]->disenho, (std::vector<Ref<GraphicDesign>> {upright, lying}));
    EXPECT_NE(c->PP[1].get(), b->PP[1].get());
    EXPECT_NE(c->PP[1]->boxPack.get(), b->PP[1]->boxPack.get());
    EXPECT_EQ(c->PP[1]->boxPack->extlength, 9);
    EXPECT_EQ(c->PP[2].get(), b->PP[2].get());
    EXPECT_TRUE(c->sharesPackages);

    // Without count, no packages; a Nil package fails the copy as a whole.
    for (int32_t count : {0, -1}) {
        b->count = count;
        auto none = b->placedCopy();
        EXPECT_TRUE(none->PP.empty());
        EXPECT_TRUE(none->slimPacks.empty());
        EXPECT_FALSE(none->sharesPackages);
        EXPECT_EQ(none->extlength, 400);
    }
    // Count 4 with a Nil fourth package fails the whole copy, which comes back as a default box
    // with six disenho slots.
    b->count = 4;
    b->PP.push_back(Ref<Package>());
    auto failed = b->placedCopy();
    EXPECT_EQ(failed->extlength, 0);
    EXPECT_TRUE(failed->PP.empty());
    EXPECT_EQ(failed->disenho.size(), 6u);
}
