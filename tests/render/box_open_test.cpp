// The open slotted case: back and front halves, board thickness, edge colour.

#include "box_test_support.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

const Color colour = RGB(200, 100, 40);

Ref<Box> openCase(double thick = 0, double boardLength = 8, int32_t unit = 0)
{
    auto box = makeBox(0, 400, 300, 200, colour, "", unit);
    box->thick_ = thick;
    box->boardLength = boardLength;
    for (auto &view : box->disenho)
        view = makeRef<GraphicDesign>();
    return box;
}

std::vector<std::string> shapeEntries(int from, int to)
{
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i)
        v.push_back("shape " + std::to_string(i));
    return v;
}

const double half = 0.4330127015;

} // namespace

TEST(OpenBox, FrontHalf)
{
    auto box = openCase();
    box->openBox(1);
    EXPECT_EQ(box->thick_, 4);

    const GraphicDesign &v = *box->disenho[0];
    ASSERT_EQ(v.FSclosed.size(), 8u);
    EXPECT_EQ(v.elements, shapeEntries(0, 7));
    const Color edge = RGB(150, 75, 30);
    const Color fills[8] = {colour, colour, colour, edge, edge, edge, colour, edge};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v.FSclosed[i]->FillColor, fills[i]) << "F" << i + 1;
        EXPECT_EQ(v.FSclosed[i]->BorderColor, Color {0});
    }
    // Left flap, tip edge: W/2 out from the left wall, t deep below the rim.
    const std::array<std::array<double, 2>, 4> f4 = {
        {single(300 * -half, -121), single(300 * -half, -125), single(300 * half, 25),
         single(300 * half, 29)}};
    EXPECT_EQ(corners(*v.FSclosed[3]), f4);
    // Right flap, top and tip edge at 3W/2.
    EXPECT_EQ(corners(*v.FSclosed[6])[1], single(300 * 1.2990381045, 25));
    EXPECT_EQ(corners(*v.FSclosed[7])[2], single(850 * c, -175));
    EXPECT_EQ(corners(*v.FSclosed[7])[3], single(850 * c, -171));
    // Left wall from the floor.
    EXPECT_EQ(corners(*v.FSclosed[0])[3], drawn(0, 300, 0));
}

TEST(OpenBox, BackHalf)
{
    auto box = openCase();
    box->openBox(0);

    const GraphicDesign &v = *box->disenho[0];
    ASSERT_EQ(v.FSclosed.size(), 6u);
    EXPECT_EQ(v.elements, shapeEntries(0, 5));

    // The tray walls and floor come first, as the tray routine draws them for this case.
    GraphicDesign tray;
    tray.backTray_(400, 300, 200, 1.0f, Drafting::newPen(0, 1, Color {0}, 100, colour, 100));
    ASSERT_EQ(tray.FSclosed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(corners(*v.FSclosed[i]), corners(*tray.FSclosed[i])) << i;
        EXPECT_EQ(v.FSclosed[i]->FillColor, colour);
    }
    // Back flap end edge, far flap top.
    EXPECT_EQ(corners(*v.FSclosed[4])[0], single(0, -196));
    EXPECT_EQ(corners(*v.FSclosed[4])[1], single(300 * -half, -271));
    EXPECT_EQ(v.FSclosed[4]->FillColor, RGB(150, 75, 30));
    EXPECT_EQ(corners(*v.FSclosed[5])[1], single(550 * c, -475));
    EXPECT_EQ(v.FSclosed[5]->FillColor, colour);

    // A second half continues the figure indexes.
    box->openBox(1);
    EXPECT_EQ(v.elements, shapeEntries(0, 13));
}

TEST(OpenBox, ThicknessRule)
{
    struct Case
    {
        int32_t unit;
        double thick, boardLength, want;
    };
    const Case cases[] = {
        {0, 0, 8, 4},       {0, 0.5, 8, 4}, // below the accuracy of a millimetre
        {0, 2, 8, 2},       {0, 0, 0, 0},   {1, 0.05, 1.2, 0.6},
        {1, 0.1, 1.2, 0.1}, {3, 0, 8, 0}, // no accuracy for an unknown unit
    };
    for (const Case &c : cases) {
        auto box = openCase(c.thick, c.boardLength, c.unit);
        box->openBox(0);
        EXPECT_EQ(box->thick_, c.want) << c.unit << " " << c.thick << " " << c.boardLength;
    }

    // Without thickness the edges are flat but still drawn.
    auto flat = openCase(0, 0);
    flat->openBox(1);
    ASSERT_EQ(flat->disenho[0]->FSclosed.size(), 8u);
    const auto f4 = corners(*flat->disenho[0]->FSclosed[3]);
    EXPECT_EQ(f4[0], f4[1]);
    EXPECT_EQ(f4[2], f4[3]);
}

TEST(OpenBox, EdgeColourAndOtherParts)
{
    auto white = openCase();
    white->colour = RGB(255, 255, 255);
    white->openBox(1);
    EXPECT_EQ(white->disenho[0]->FSclosed.at(3)->FillColor, RGB(191, 191, 191));

    for (int32_t part : {2, 3, -1}) {
        auto box = openCase();
        box->openBox(part);
        EXPECT_TRUE(box->disenho[0]->FSclosed.empty()) << part;
        EXPECT_TRUE(box->disenho[0]->elements.empty());
        EXPECT_EQ(box->thick_, 4);
    }

    // Without a view 0 nothing is drawn and nothing escapes; the thickness is still set.
    auto bare = openCase();
    bare->disenho.clear();
    EXPECT_NO_THROW(bare->openBox(1));
    EXPECT_EQ(bare->thick_, 4);
    bare->disenho.push_back(nullptr);
    EXPECT_NO_THROW(bare->openBox(0));

    auto tray = openCase();
    tray->trayHeight = 0.5;
    tray->openBox(4);
    EXPECT_EQ(tray->trayHeight, 1.0);
}

TEST(OpenBox, FullHeightTray)
{
    auto box = openCase();
    box->trayHeight = 0.5;
    box->openBox(4);
    EXPECT_EQ(box->trayHeight, 1.0);
    const GraphicDesign &v = *box->disenho[0];
    // Back walls and floor, a mark; the empty case's translucent covers; front walls, a mark.
    ASSERT_EQ(v.elements.size(), 8u);
    EXPECT_EQ(v.elements[2], "shape 2 ~");
    EXPECT_EQ(v.elements[7], "shape 7 ~");
    EXPECT_EQ(v.FSclosed[3]->Fill, 25);
    // The walls stand as high as the box: the back wall's top edge at z = H.
    EXPECT_EQ(corners(*v.FSclosed[0])[1], drawn(0, 0, 200));
    // The walls go into every view.
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), 5u) << k;
    EXPECT_EQ(box->thick_, 4); // the thickness rule runs for every part
}
