/*
 * Checks how a pallet moves its boxes: zeroBoxes shifts the whole load so its lowest x, y and z
 * become 0, and setLengthWidthFromBorders does the same in x and y only and returns the load's
 * length and width as text. flipBoxes mirrors the boxes within the load's length and width and
 * saves each placement to oldCoords; once oldCoords holds placements, a further flipBoxes puts
 * them back instead of mirroring again. How many boxes are moved is bounded by both boxperpallet
 * and the size of caixa.
 */
#include "pallet_test_support.h"

#include <gtest/gtest.h>

using pallet_records::makeBox;
using pallet_records::workedExample;

TEST(PalletMoves, WorkedExampleToTheOrigin)
{
    Ref<Pallet> p = workedExample(0);
    // Both boxes start at z 14, as the plan case below shows; zeroBoxes takes 14 off each z
    // extent, so 14..44 becomes 0..30.
    p->zeroBoxes();
    EXPECT_EQ(p->caixa[0]->border, (std::vector<double> {0, 0, 0, 60, 40, 30}));
    EXPECT_EQ(p->caixa[1]->border, (std::vector<double> {60, 0, 0, 100, 60, 30}));

    // In the plan nothing moves, and z is not touched.
    Ref<Pallet> q = workedExample(0);
    // The answer is the length, a blank, then the width: box 1's x end 100 and its y end 60,
    // measured from 0.
    EXPECT_EQ(q->setLengthWidthFromBorders(), "100 60");
    EXPECT_EQ(q->caixa[0]->border, (std::vector<double> {0, 0, 14, 60, 40, 44}));
    EXPECT_EQ(q->caixa[1]->border, (std::vector<double> {60, 0, 14, 100, 60, 44}));
}

TEST(PalletMoves, EveryLoadEndsAtTheOrigin)
{
    struct Case
    {
        const char *name;
        double x, y, z; // where the box stands when measured
        double staleX; // its x afterwards, before the move, with the border left behind
        double palletSize; // pallet and load sizes, all the same
    };
    const Case cases[] = {
        // No start value caps the offset: a box beyond twice the pallet size still reaches 0.
        {"beyond the sizes", 300.3, 200.2, 100.1, 300.3, 120},
        // A stale border does not decide the offset.
        {"stale border", 100.5, 0, 0, 50.5, 120},
        // Pallet and load sizes 0 do not hold a load above 0 where it is.
        {"zero sizes", 5.5, 7.25, 9.125, 5.5, 0},
        {"negative", -500.5, -300.25, -80, -500.5, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool plan : {false, true}) {
            Ref<Pallet> p = makeRef<Pallet>();
            p->palletlength = p->palletwidth = p->palletheight = c.palletSize;
            p->loadlength = p->loadwidth = p->loadheight = c.palletSize;
            Ref<Box> b = makeBox(400.4, 100.1, 50.5, 0, c.x, c.y, c.z);
            b->refreshBorders();
            // Moving x after refreshBorders leaves border[0] at c.x, so the offset has to come
            // from x itself, not from the border.
            b->x = c.staleX;
            Ref<Box> second = makeBox(10, 10, 10, 1, c.staleX + 1000, c.y + 20, c.z + 30);
            p->caixa = {b, second};
            if (plan) {
                // Length runs from b at staleX to second's far end at staleX + 1010, so 1010;
                // width is b's 100.1, since second's y span c.y + 20 to c.y + 30 lies inside it.
                EXPECT_EQ(p->setLengthWidthFromBorders(),
                          Str((c.staleX + 1000 + 10) - c.staleX) + " " + Str((c.y + 100.1) - c.y));
                EXPECT_EQ(b->z, c.z);
            } else {
                p->zeroBoxes();
                EXPECT_EQ(b->z, 0);
                EXPECT_DOUBLE_EQ(second->z, 30);
            }
            EXPECT_EQ(b->x, 0);
            EXPECT_EQ(b->y, 0);
            EXPECT_DOUBLE_EQ(second->x, 1000);
            EXPECT_DOUBLE_EQ(second->y, 20);
            // After the move each border is rebuilt from the new placement: b's x end is 0 +
            // 400.4, second's y end 20 + 10.
            EXPECT_EQ(b->border.at(3), 400.4);
            EXPECT_DOUBLE_EQ(second->border.at(4), 30);
        }
    }
}

TEST(PalletMoves, LoadAtNegativeXReportsItsOwnLength)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->caixa.push_back(makeBox(400, 100, 50, 0, -500, -300, 0));
    // Both offsets are negative here, so the box is moved forward by 500 and 300, and its own
    // extent is the whole load.
    EXPECT_EQ(p->setLengthWidthFromBorders(), "400 100");
    EXPECT_EQ(p->caixa[0]->x, 0);
    EXPECT_EQ(p->caixa[0]->y, 0);
}

TEST(PalletMoves, EmptyLoad)
{
    Pallet p;
    // With no boxes both extents come out 0 and nothing is moved.
    EXPECT_EQ(p.setLengthWidthFromBorders(), "0 0");
    p.zeroBoxes();
    EXPECT_TRUE(p.caixa.empty());
}

namespace {

// A load 1200 long and 1000 wide; box 0 spans 400 along x and 300 along y at (0, 300).
Ref<Pallet> mirrorPallet(int32_t boxes)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->loadlength = 1200;
    p->loadwidth = 1000;
    p->caixa.push_back(makeBox(400, 300, 250, 0, 0, 300, 14));
    for (int32_t i = 1; i < boxes; ++i)
        p->caixa.push_back(makeBox(300.3, 200.2, 100.1, 3, 100.1 * i, 0.7 * i, 250.5 * i));
    p->boxperpallet = boxes;
    return p;
}

struct Placement
{
    double x, y, z;
    int32_t o;
    friend bool operator==(const Placement &, const Placement &) = default;
};

Placement placementOf(const Ref<Box> &b)
{
    return {b->x, b->y, b->z, b->orientation};
}

} // namespace

TEST(PalletMirror, MirrorSavesAndTurns)
{
    Ref<Pallet> p = mirrorPallet(1);
    p->flipBoxes();
    const Ref<Box> &b = p->caixa[0];
    // Mirrored within the load: x = 1200 - (0 + 400) = 800 and y = 1000 - (300 + 300) = 400;
    // orientation 0 becomes 1, so the border then spans 300 along x and 400 along y.
    EXPECT_EQ(placementOf(b), (Placement {800, 400, 14, 1}));
    EXPECT_EQ(b->border, (std::vector<double> {800, 400, 14, 1100, 800, 264}));
    // Saved as x, y, z and orientation, taken before the move.
    EXPECT_EQ(p->oldCoords, (std::vector<std::string> {"0 300 14 0"}));
    // The pallet's own measures stay as they were.
    EXPECT_EQ(p->loadlength, 1200);
    EXPECT_EQ(p->loadwidth, 1000);
}

TEST(PalletMirror, RestoreGivesBackEveryPlacementAgainAndAgain)
{
    Ref<Pallet> p = mirrorPallet(3);
    std::vector<Placement> before;
    for (const auto &b : p->caixa)
        before.push_back(placementOf(b));

    p->flipBoxes();
    ASSERT_EQ(p->oldCoords.size(), 3u);
    EXPECT_EQ(placementOf(p->caixa[2]).o, 2);
    EXPECT_NE(placementOf(p->caixa[2]), before[2]);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // With placements saved, each further call restores them and keeps the list, so repeated
        // calls give the same result.
        p->flipBoxes();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(placementOf(p->caixa[i]), before[i]);
        EXPECT_EQ(p->oldCoords.size(), 3u);
    }
}

TEST(PalletMirror, NeverPastTheBoxesOrTheSavedPlacements)
{
    struct Case
    {
        int32_t boxperpallet;
        size_t moved;
    };
    // A boxperpallet of 0 or below moves nothing; above the box count it is cut to 3.
    for (const Case c : {Case {0, 0}, Case {-2, 0}, Case {2, 2}, Case {3, 3}, Case {7, 3}}) {
        SCOPED_TRACE(c.boxperpallet);
        Ref<Pallet> p = mirrorPallet(3);
        p->boxperpallet = c.boxperpallet;
        const Placement last = placementOf(p->caixa[2]);
        p->flipBoxes();
        EXPECT_EQ(p->oldCoords.size(), c.moved);
        EXPECT_EQ(placementOf(p->caixa[2]) == last, c.moved < 3);
    }

    // A restore with fewer saved placements than boxes puts back only those it has.
    Ref<Pallet> p = mirrorPallet(3);
    // A list set in advance makes the call a restore, which reads only as many boxes as the list
    // has entries.
    p->oldCoords = {"1.5 2.5 3.5 4"};
    const Placement second = placementOf(p->caixa[1]);
    p->flipBoxes();
    EXPECT_EQ(placementOf(p->caixa[0]), (Placement {1.5, 2.5, 3.5, 4}));
    EXPECT_EQ(placementOf(p->caixa[1]), second);
}

TEST(PalletMirror, UnknownCodeIsSavedAndKept)
{
    Ref<Pallet> p = mirrorPallet(1);
    p->caixa[0]->orientation = 7;
    // Orientation 7 has no turned counterpart here, so the mirror keeps it; the restore below
    // brings back the saved 7 over the 2.
    p->flipBoxes();
    EXPECT_EQ(p->caixa[0]->orientation, 7);
    EXPECT_EQ(p->oldCoords.at(0), "0 300 14 7");
    p->caixa[0]->orientation = 2;
    p->flipBoxes();
    EXPECT_EQ(p->caixa[0]->orientation, 7);
}
