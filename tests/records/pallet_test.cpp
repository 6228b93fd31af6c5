/*
 * Exercises the pallet record: the state of a newly built Pallet, how refreshBorders derives the
 * load extents, the pallet's border box and three efficiency ratios from its boxes, the
 * orientation-indexed values read by getBorder and getGap, and how newPen scales a line width by
 * unit. Most refresh cases start from workedExample, a 120 x 80 x 14 pallet carrying two 60 x 40 x
 * 30 boxes. Doubles are compared exactly, so the expected expressions keep the order of operations
 * the results come from.
 */
#include "drawing/shapes.h"
#include "pallet_test_support.h"
#include "records/box.h"
#include "records/pallet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using pallet_records::makeBox;
using pallet_records::workedExample;

TEST(PalletRecord, NewPalletHasItsArrayShapesAndDefaults)
{
    const Pallet p;
    EXPECT_EQ(lastIndex(p.caixa), -1);
    EXPECT_EQ(lastIndex(p.border), -1);
    EXPECT_EQ(lastIndex(p.layer), -1);
    EXPECT_EQ(lastIndex(p.oldCoords), -1);
    EXPECT_EQ(lastIndex(p.slimBoxes), -1);
    EXPECT_EQ(lastIndex(p.couldntLoad), -1);
    ASSERT_FALSE(p.subPics.isNil());
    EXPECT_EQ(lastIndex(*p.subPics), -1);
    // lastIndex gives -1 for an empty array, so disenho has four slots and the two pallet drawing
    // arrays two each, all nil on a new pallet.
    ASSERT_EQ(lastIndex(p.disenho), 3);
    for (const auto &d : p.disenho)
        EXPECT_TRUE(d.isNil());
    ASSERT_EQ(lastIndex(p.emptyPalletDWG), 1);
    ASSERT_EQ(lastIndex(p.fullPalletDWG), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(p.emptyPalletDWG[i].isNil());
        EXPECT_TRUE(p.fullPalletDWG[i].isNil());
    }
    // divider is not empty: it holds one entry, false.
    ASSERT_EQ(lastIndex(p.divider), 0);
    EXPECT_FALSE(p.divider[0]);
    EXPECT_TRUE(p.lengthlength);
    EXPECT_TRUE(p.widthlength);
    EXPECT_EQ(p.tag, -1);
    EXPECT_EQ(p.palletcolor, Color());
    EXPECT_TRUE(p.Pic3D.isNil());
    EXPECT_EQ(p.opac_, 0);
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.unit, 0);
    EXPECT_EQ(p.type, "");
    EXPECT_EQ(p.gravity_xyz, "");
}

TEST(PalletRecord, RefreshBordersWorkedExample)
{
    // Code 1 turns the second box so its footprint runs 40 along x and 60 along y, x 60 to 100.
    // The load spans x 0..100, y 0..60 and z 14..44, giving 100 x 60 x 30, and weighs 12.5 + 12.5.
    for (int32_t o : {0, 1}) {
        SCOPED_TRACE(o);
        Ref<Pallet> p = workedExample(o);
        p->refreshBorders();
        EXPECT_EQ(p->caixa[0]->border, (std::vector<double> {0, 0, 14, 60, 40, 44}));
        EXPECT_EQ(p->caixa[1]->border, (std::vector<double> {60, 0, 14, 100, 60, 44}));
        EXPECT_EQ(p->loadlength, 100);
        EXPECT_EQ(p->loadwidth, 60);
        EXPECT_EQ(p->loadheight, 30);
        EXPECT_EQ(p->loadweight, 25);
        // Code 1 swaps the pallet's length and width in its border; the top is 0 + 14 + 30 = 44
        // either way.
        if (o == 0)
            EXPECT_EQ(p->border, (std::vector<double> {0, 0, 0, 120, 80, 44}));
        else
            EXPECT_EQ(p->border, (std::vector<double> {0, 0, 0, 80, 120, 44}));
        // Load footprint over the length and width constraints: 100 * 60 / (120 * 80) = 6000 /
        // 9600 = 5/8.
        EXPECT_EQ(p->areaefficiency, 5.0 / 8.0);
        // Area ratio times load height over the room above the deck, 150 - 14 = 136. This check
        // repeats that order exactly; the next one allows rounding against the reduced 75/544.
        EXPECT_EQ(p->volumeefficiency, (5.0 / 8.0 * 30) / 136);
        EXPECT_DOUBLE_EQ(p->volumeefficiency, 75.0 / 544.0);
        // 50 is the load weight 25 plus the pallet weight 25, over the weight constraint 300.
        EXPECT_EQ(p->weightefficiency, 50.0 / 300.0);

        // A second call on unchanged boxes gives the same results.
        const std::vector<double> first = p->border;
        p->refreshBorders();
        EXPECT_EQ(p->border, first);
        EXPECT_EQ(p->loadlength, 100);
    }
}

TEST(PalletRecord, RefreshBordersOverhangNegativeLoadAndEmptyPallet)
{
    // A load longer than the pallet widens the extent.
    Ref<Pallet> p = workedExample(0);
    // The new box runs x 100 to 130, so the extent is 0..130 and the border end takes the larger
    // of the pallet length 120 and the load length 130.
    p->caixa.push_back(makeBox(30, 40, 30, 0, 100, 0, 14, 1));
    p->refreshBorders();
    EXPECT_EQ(p->loadlength, 130);
    EXPECT_EQ(p->border.at(3), 130);

    // A load lying wholly at negative x is measured by its own extent.
    Ref<Pallet> n = makeRef<Pallet>();
    // The box spans x -500..-100, so the length is the extent's maximum minus its minimum, not a
    // distance from the pallet origin.
    n->caixa.push_back(makeBox(400, 100, 50, 0, -500, -300, -80, 2));
    n->refreshBorders();
    EXPECT_EQ(n->loadlength, 400);
    EXPECT_EQ(n->loadwidth, 100);
    EXPECT_EQ(n->loadheight, 50);

    // No boxes: zero load sizes and six border entries.
    Ref<Pallet> e = makeRef<Pallet>();
    e->x = 5;
    e->palletlength = 120;
    e->palletwidth = 80;
    e->palletheight = 14;
    // The stale 999 shows that the sizes are reset when caixa is empty. The border then ends at x
    // + 120 = 125, and its top is 0 + 14 + 0.
    e->loadlength = 999;
    e->refreshBorders();
    EXPECT_EQ(e->loadlength, 0);
    EXPECT_EQ(e->loadwidth, 0);
    EXPECT_EQ(e->loadheight, 0);
    EXPECT_EQ(e->loadweight, 0);
    EXPECT_EQ(e->border, (std::vector<double> {5, 0, 0, 125, 80, 14}));

    // An orientation other than 0 and 1 lies like 0, still with six entries.
    Ref<Pallet> odd = workedExample(7);
    odd->refreshBorders();
    EXPECT_EQ(odd->border, (std::vector<double> {0, 0, 0, 120, 80, 44}));

    // Tenths show the order of the additions: the top is z + (pallet height + load height).
    Ref<Pallet> t = makeRef<Pallet>();
    t->z = 0.1;
    t->palletheight = 0.2;
    t->caixa.push_back(makeBox(1, 1, 0.3, 0, 0, 0, 0, 0));
    t->refreshBorders();
    EXPECT_EQ(t->loadheight, 0.3);
    EXPECT_EQ(t->border.at(5), 0.1 + (0.2 + 0.3));
    // 0.2 + 0.3 rounds to exactly 0.5, giving 0.6, while 0.1 + 0.2 first rounds to
    // 0.30000000000000004 and gives a different sum.
    EXPECT_NE(t->border.at(5), (0.1 + 0.2) + 0.3);
}

TEST(PalletRecord, RefreshBordersStoresQuotientsOfZeroDivisors)
{
    Ref<Pallet> p = workedExample(0);
    // A weight constraint of 0 and a height constraint equal to the pallet height leave zero
    // divisors. The ratios hold the IEEE quotients, +infinity for a positive numerator.
    p->weightconstraint = 0;
    p->heightconstraint = 14;
    p->refreshBorders();
    EXPECT_EQ(p->weightefficiency, std::numeric_limits<double>::infinity());
    EXPECT_EQ(p->volumeefficiency, std::numeric_limits<double>::infinity());

    p->lengthconstraint = 0;
    p->caixa.clear();
    p->refreshBorders();
    // With no boxes the load area is 0, and lengthconstraint 0 makes the divisor 0, so 0/0 gives
    // NaN.
    EXPECT_TRUE(std::isnan(p->areaefficiency));
}

TEST(PalletRecord, GetBorderAndGetGapTable)
{
    Pallet p;
    p.x = 10;
    p.y = 20;
    p.z = 30;
    p.palletlength = 120;
    p.loadlength = 100;
    p.palletwidth = 80;
    p.loadwidth = 90;
    p.palletheight = 14;
    p.loadheight = 50;
    // PL = 120, PW = 90.
    struct Row
    {
        int32_t o, index;
        double border, gap;
    };
    // For code 0, indexes 0 to 2 give x, y and z with gaps of coordinate minus extent (10 - 120,
    // 20 - 90, 30 - (14 + 50)). Indexes 3 to 5 add the extent (130, 110, 94), and their gap equals
    // the border. Code 1 swaps the horizontal extents. Code 2 gives 0 for the horizontal entries
    // at 3 and 4 and for the gaps at 0 and 1. Indexes -1 and 6 give 0.
    const Row rows[] = {
        {0, -1, 0, 0},    {0, 0, 10, -110}, {0, 1, 20, -70}, {0, 2, 30, -34}, {0, 3, 130, 130},
        {0, 4, 110, 110}, {0, 5, 94, 94},   {0, 6, 0, 0},    {1, 0, 10, -80}, {1, 1, 20, -100},
        {1, 3, 100, 100}, {1, 4, 140, 140}, {1, 5, 94, 94},  {2, 0, 10, 0},   {2, 1, 20, 0},
        {2, 2, 30, -34},  {2, 3, 0, 0},     {2, 4, 0, 0},    {2, 5, 94, 94},  {2, 6, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "o " << r.o << " index " << r.index);
        EXPECT_EQ(p.getBorder(r.o, r.index), r.border);
        EXPECT_EQ(p.getGap(r.o, r.index), r.gap);
    }

    Pallet g;
    g.palletlength = 120;
    // With load sizes left at 0, the extent is the pallet length: 0 - 120 and 0 + 120.
    EXPECT_EQ(g.getGap(0, 0), -120);
    EXPECT_EQ(g.getGap(0, 3), 120);
}

TEST(PalletRecord, NewPenScalesTheWidthByUnit)
{
    Pallet p;
    // The width 1 stays 1.0 for unit 0, becomes 0.1 for unit 1 and 0 for unit 3. The fill takes
    // the fifth argument.
    const Ref<StraightShape> mm = p.newPen(0, 1, Color(), 100, RGB(1, 2, 3), 100);
    const Ref<StraightShape> cm = p.newPen(1, 1, Color(), 100, RGB(1, 2, 3), 100);
    const Ref<StraightShape> unknown = p.newPen(3, 1, Color(), 100, RGB(1, 2, 3), 100);
    EXPECT_EQ(mm->BorderWidth, 1.0);
    EXPECT_EQ(cm->BorderWidth, 0.1);
    EXPECT_EQ(unknown->BorderWidth, 0.0);
    EXPECT_EQ(mm->FillColor, RGB(1, 2, 3));
    // A new pen holds no points.
    EXPECT_EQ(mm->Count(), 0);
}
