// Rectangular covers and the quiet endings of the box view builders.

#include "box_test_support.h"

#include <gtest/gtest.h>
#include <set>

using namespace boxtest;

namespace {

void giveSixViews(Box &box)
{
    box.disenho.clear();
    for (int k = 0; k < 6; ++k)
        box.disenho.push_back(makeRef<GraphicDesign>());
}

} // namespace

TEST(BoxCovers, UnshadedFacesAreSeparateCopiesOfThePen)
{
    auto box = makeBox(4, 400, 300, 200, RGB(1, 2, 3), "", 2);
    giveSixViews(*box);
    auto pen = Drafting::newPen(1, 3, RGB(9, 8, 7), 60, RGB(5, 6, 7), 40);
    pen->Rotation = 0.5;
    pen->Scale = 2;
    box->addRectangularCovers(pen, true, false);

    EXPECT_TRUE(pen->segments().empty());
    std::set<const StraightShape *> seen;
    for (const auto &view : box->disenho) {
        ASSERT_EQ(view->FSclosed.size(), 3u);
        for (const auto &face : view->FSclosed) {
            EXPECT_TRUE(seen.insert(face.get()).second);
            EXPECT_NE(face.get(), pen.get());
            EXPECT_EQ(face->BorderWidth, pen->BorderWidth);
            EXPECT_EQ(face->BorderColor, RGB(9, 8, 7));
            EXPECT_EQ(face->Border, 60);
            EXPECT_EQ(face->FillColor, RGB(5, 6, 7));
            EXPECT_EQ(face->Fill, 40);
            EXPECT_EQ(face->Rotation, 0.5);
            EXPECT_EQ(face->Scale, 2);
        }
    }
}

TEST(BoxCovers, NilPenAndMissingViews)
{
    auto box = makeBox(3, 400, 300, 200, RGB(240, 120, 60), "[AB]");
    giveSixViews(*box);
    // Shaded covers never read the pen.
    box->addRectangularCovers(nullptr, true, true);
    EXPECT_EQ(box->disenho[5]->FSclosed.size(), 3u);
    EXPECT_EQ(box->disenho[3]->FSclosed[0]->FillColor, RGB(255, 132, 66));
    EXPECT_EQ(box->disenho[3]->FSclosed[1]->FillColor, RGB(216, 108, 54));
    EXPECT_EQ(box->disenho[3]->FSclosed[2]->FillColor, RGB(240, 120, 60));

    // Unshaded with a Nil pen: nothing drawn, no failure escapes.
    auto plain = makeBox(4, 400, 300, 200, RGB(1, 2, 3), "[AB]");
    giveSixViews(*plain);
    plain->addRectangularCovers(nullptr, true, false);
    for (const auto &view : plain->disenho)
        EXPECT_TRUE(view->elements.empty());

    auto pen = Drafting::newPen(0, 1, Color {0}, 100, RGB(1, 2, 3), 100);
    // No views: nothing happens.
    plain->disenho.clear();
    plain->addRectangularCovers(pen, true, false);
    EXPECT_TRUE(plain->disenho.empty());

    // A Nil view stops the covers there: earlier views keep theirs, later ones get nothing.
    giveSixViews(*plain);
    plain->disenho[2] = nullptr;
    plain->addRectangularCovers(pen, true, false);
    EXPECT_EQ(plain->disenho[0]->elements,
              (std::vector<std::string> {"shape 0", "shape 1", "shape 2", "text 0", "text 1"}));
    EXPECT_EQ(plain->disenho[1]->FSclosed.size(), 3u);
    EXPECT_TRUE(plain->disenho[3]->FSclosed.empty());

    // The box's own view only, and none past the last view.
    giveSixViews(*plain);
    plain->orientation = 6;
    plain->addRectangularCovers(pen, false, false);
    for (const auto &view : plain->disenho)
        EXPECT_TRUE(view->FSclosed.empty());
}

TEST(BoxCovers, SecondCallAppendsAfterTheFirst)
{
    auto box = makeBox(3, 400, 300, 200, RGB(1, 2, 3), "[AB](CDE)");
    box->initBoxSketches();
    box->addRectangularCovers(nullptr, true, true);
    const auto &e = box->disenho[0]->elements;
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e[8], "shape 3");
    EXPECT_EQ(e[11], "text 5");
    EXPECT_EQ(e[15], "text 9");
}

// A failure in a slotted case view ends the build: what was drawn stays, the rest is not done.
TEST(BoxCovers, BuildEndsQuietlyAtAFailure)
{
    auto box = makeBox(0, 400, 300, 200, RGB(200, 100, 20));
    box->closedRSCdwg.resize(2); // view 2 has no group slot
    box->initBoxSketches();
    ASSERT_EQ(box->disenho.size(), 6u);
    EXPECT_EQ(box->disenho[1]->FSclosed.size(), 3u);
    EXPECT_EQ(box->disenho[2]->FSclosed.size(), 4u);
    EXPECT_TRUE(box->disenho[3]->FSclosed.empty());
    EXPECT_EQ(box->tape_w, 0);
    EXPECT_EQ(box->tape_col, Color {0});
    EXPECT_TRUE(box->cintas.empty());
}
