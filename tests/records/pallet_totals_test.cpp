#include "pallet_test_support.h"
#include "records/rect_object.h"

#include <gtest/gtest.h>

using pallet_records::makeBox;

TEST(PalletTotals, LoadVolumeByUnit)
{
    struct Case
    {
        int32_t unit;
        double boxVolume;
    };
    for (const Case c : {Case {0, 1e9}, Case {1, 1e6}, Case {7, 1e6}, Case {2, 1728}}) {
        SCOPED_TRACE(c.unit);
        Ref<Pallet> p = makeRef<Pallet>();
        p->unit = c.unit;
        p->caixa = {makeBox(1, 1, 1, 0, 0, 0, 0), makeBox(1, 1, 1, 0, 0, 0, 0)};
        p->caixa[0]->volume = c.boxVolume;
        p->caixa[1]->volume = c.boxVolume * 0.5;
        p->makeVolumes();
        EXPECT_DOUBLE_EQ(p->loadvolume, 1.5);
    }
    Ref<Pallet> empty = makeRef<Pallet>();
    empty->loadvolume = 3;
    empty->makeVolumes();
    EXPECT_EQ(empty->loadvolume, 0);
}

TEST(PalletTotals, CentreOfGravity)
{
    // Only a base: its centre under the load's footprint, half its height below the deck.
    Ref<Pallet> p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 150;
    p->palletweight = 20;
    p->loadlength = 1000.5;
    p->loadwidth = 700;
    p->markGravity();
    EXPECT_EQ(p->gravity_xyz, Str(1000.5 / 2) + " 350 -75");

    // A box at the centre of its extent together with the base.
    Ref<Box> b = makeBox(400, 300, 200, 0, 0, 0, 0, 30);
    b->refreshBorders();
    p->caixa = {b};
    p->markGravity();
    EXPECT_EQ(p->gravity_xyz,
              Str((30 * 200 + 500.25 * 20) / 50.0) + " " + Str((30 * 150 + 350 * 20) / 50.0) + " "
                  + Str((30 * 100 - 75 * 20) / 50.0));

    // A base without height is left out.
    p->palletheight = 0;
    p->markGravity();
    EXPECT_EQ(p->gravity_xyz, "200 150 100");
}

TEST(PalletTotals, CentreOfGravityLeftAlone)
{
    // No weight anywhere: an empty text stays empty.
    Ref<Pallet> p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 150;
    p->caixa = {makeBox(400, 300, 200, 0, 0, 0, 0, 0)};
    p->caixa[0]->refreshBorders();
    p->markGravity();
    EXPECT_EQ(p->gravity_xyz, "");

    // A box without an extent: the earlier text stays and nothing escapes.
    p->gravity_xyz = "1 2 3";
    p->palletweight = 20;
    p->caixa.push_back(makeBox(400, 300, 200, 0, 0, 0, 0, 10));
    EXPECT_NO_THROW(p->markGravity());
    EXPECT_EQ(p->gravity_xyz, "1 2 3");
}

TEST(PalletTotals, NewLoadWeight)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->loadweight = 200;
    p->caixa = {makeBox(1, 1, 1, 0, 0, 0, 0, 50), makeBox(1, 1, 1, 0, 0, 0, 0, 150)};
    p->updateBoxWeights(100);
    EXPECT_EQ(p->caixa[0]->weight, 25);
    EXPECT_EQ(p->caixa[1]->weight, 75);
    EXPECT_EQ(p->loadweight, 200);

    // Without a load weight the new one is shared out evenly.
    Ref<Pallet> q = makeRef<Pallet>();
    for (int i = 0; i < 4; ++i)
        q->caixa.push_back(makeBox(1, 1, 1, 0, 0, 0, 0, i * 10.0));
    q->updateBoxWeights(100.5);
    for (const auto &b : q->caixa)
        EXPECT_EQ(b->weight, 100.5 / 4);

    Ref<Pallet> empty = makeRef<Pallet>();
    empty->loadweight = 10;
    empty->updateBoxWeights(5);
    EXPECT_EQ(empty->loadweight, 10);
}

TEST(PalletTotals, LoadObject)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->amount = 3;
    p->dontStack = true;
    p->palletcolor = RGB(128, 84, 57);
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 144.5;
    p->palletweight = 25.5;
    p->loadlength = 1300.25; // longer than the pallet
    p->loadwidth = 780;
    p->loadheight = 1000.25;
    p->loadweight = 500.125;
    p->widthlength = false;
    p->x = 10.5;
    p->y = 20;
    p->z = 0.5;
    p->orientation = 1;
    p->unit = 1;
    p->caixa = {makeBox(400, 300, 200, 0, 0, 0, 0, 1)};
    p->caixa[0]->colour = RGB(1, 2, 3);

    Ref<RectObject> r = p->createObject(1, 2, -3);
    EXPECT_EQ(r->ID, "Pallet 1 2 -3");
    EXPECT_EQ(r->amount, 3);
    EXPECT_TRUE(r->cantStack);
    EXPECT_EQ(r->colour, RGB(1, 2, 3));
    EXPECT_EQ(r->length, 1300.25);
    EXPECT_EQ(r->width, 800);
    EXPECT_EQ(r->height, 144.5 + 1000.25);
    EXPECT_EQ(r->volume, (144.5 + 1000.25) * (1300.25 * 800));
    EXPECT_EQ(r->weight, 25.5 + 500.125);
    EXPECT_TRUE(r->heightallowed);
    EXPECT_FALSE(r->lengthAllowed);
    EXPECT_FALSE(r->widthAllowed);
    EXPECT_TRUE(r->lengthlength);
    EXPECT_FALSE(r->widthlength);
    EXPECT_EQ(r->orientation, 1);
    EXPECT_EQ(r->unit, 1);
    EXPECT_EQ(r->type, 0);
    // Orientation code 1 lays the width along x.
    EXPECT_EQ(r->border, (std::vector<double> {10.5, 20, 0.5, 810.5, 1320.25, 1145.25}));
    EXPECT_EQ(r->props, r->dumpProperties());
    EXPECT_NE(r->props.find(" unit:1 "), std::string::npos);
    EXPECT_NE(r->props.find(" id:Pallet 1 2 -3 "), std::string::npos);

    // With no box or two boxes, the pallet's colour.
    p->caixa.push_back(makeBox(400, 300, 200, 0, 400, 0, 0, 1));
    EXPECT_EQ(p->createObject(0, 0, 0)->colour, RGB(128, 84, 57));
    p->caixa.clear();
    EXPECT_EQ(p->createObject(0, 0, 0)->colour, RGB(128, 84, 57));
    // A load shorter than the pallet: the pallet's length.
    p->loadlength = 1100;
    EXPECT_EQ(p->createObject(0, 0, 0)->length, 1200);
}
