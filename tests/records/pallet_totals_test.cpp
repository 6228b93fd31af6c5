#include "pallet_test_support.h"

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
