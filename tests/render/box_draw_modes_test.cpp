// Box drawing modes and the flat top-down plan.

#include "box_test_support.h"
#include "platform/picture.h"
#include "records/package.h"
#include "render/box/box_geometry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace boxtest;

namespace {

// Box colour, kept distinct from the package colour so each figure can be told apart by its fill.
const Color colour = RGB(200, 100, 40);
// Tests find the package's figure by this fill.
const Color packColour = RGB(20, 40, 220);

Ref<Package> rectPack(double length, double width, double height)
{
    // Type 0 is the rectangular package. Its c1 is the fill the tests look for, while c2 and c3
    // differ from it.
    auto p = makeRef<Package>();
    p->type = 0;
    p->length = length;
    p->width = width;
    p->height = height;
    p->orientation = 3;
    p->c1 = packColour;
    p->c2 = RGB(1, 2, 3);
    p->c3 = RGB(4, 5, 6);
    return p;
}

// Box outline and figures as stored: corners in single precision.
std::array<std::array<double, 2>, 4> rect(double left, double right, double lower, double upper)
{
    // The corners come in the order that corners() returns: left-lower, left-upper, right-upper,
    // right-lower.
    return {{single(left, lower), single(left, upper), single(right, upper), single(right, lower)}};
}

bool empty(const GraphicDesign &d)
{
    // A view counts as empty only if all five of its collections are empty.
    return d.elements.empty() && d.FSclosed.empty() && d.theLines.empty() && d.CSclosed.empty()
        && d.texto.empty();
}

} // namespace

TEST(DrawModes, ModesThatDrawNothing)
{
    struct Case
    {
        int32_t mode, type;
    };
    // Modes 7 and -1 draw nothing for any box type, and mode 2 draws nothing for types 2 and 3, as
    // does mode 3 for type 4.
    const Case cases[] = {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {-1, 0}, {2, 2}, {2, 3}, {3, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " type " + std::to_string(c.type));
        auto box = makeBox(c.type, 400, 300, 200, colour);
        box->initBoxSketches();
        // Snapshots taken before the call: drawViews must replace every view with a new design but
        // leave the tapes and groups as they were.
        const auto tapes = box->cintas;
        const auto groups = box->closedRSCdwg;
        const auto oldViews = box->disenho;
        box->drawViews(c.mode);
        ASSERT_EQ(box->disenho.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            EXPECT_NE(box->disenho[k], oldViews[k]);
            EXPECT_TRUE(empty(*box->disenho[k])) << "view " << k;
        }
        EXPECT_EQ(box->cintas, tapes);
        EXPECT_EQ(box->closedRSCdwg, groups);
    }
}

TEST(DrawModes, ClosedAndCoveredBoxes)
{
    {
        SCOPED_TRACE("slotted case: view 0 only, no tape");
        auto box = makeBox(0, 400, 300, 200, colour, "A[1]");
        // In mode 1 a slotted case draws only view 0, with the same entries closedRSC0 gives on
        // fresh views.
        box->drawViews(1);
        auto twin = makeBox(0, 400, 300, 200, colour, "A[1]");
        for (auto &view : twin->disenho)
            view = makeRef<GraphicDesign>();
        twin->closedRSC0();
        EXPECT_EQ(box->disenho[0]->elements, twin->disenho[0]->elements);
        for (int k = 1; k < 6; ++k)
            EXPECT_TRUE(empty(*box->disenho[k])) << k;
        EXPECT_TRUE(box->cintas.empty());
    }
    {
        SCOPED_TRACE("solid block and lined case: covers in every view");
        auto block = makeBox(3, 400, 300, 200, colour);
        block->drawViews(1);
        auto lined = makeBox(4, 400, 300, 200, colour);
        lined->drawViews(1);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(block->disenho[k]->FSclosed.size(), 3u) << k;
            EXPECT_EQ(lined->disenho[k]->FSclosed.size(), 3u) << k;
            // The lined case is unshaded, so every view's first face has the plain colour; the
            // shaded block is checked below.
            EXPECT_EQ(lined->disenho[k]->FSclosed[0]->FillColor, colour) << k;
            EXPECT_EQ(lined->disenho[k]->theLines.size(), 2u) << k;
        }
        // The block is shaded: its end face in view 0 is dark.
        EXPECT_EQ(block->disenho[0]->FSclosed[0]->FillColor, BoxGeometry::faceShades(colour).dark);
    }
    {
        SCOPED_TRACE("lined case open: full-height walls");
        auto lined = makeBox(4, 400, 300, 200, colour);
        lined->trayHeight = 0.5;
        lined->drawViews(2);
        // In mode 2 a lined case is drawn as a tray with full-height walls, and the tray height
        // stays at 1.
        EXPECT_EQ(lined->trayHeight, 1.0);
    }
}

TEST(DrawModes, TopDownPlan)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->orientation = 3;
    box->drawViews(4);
    // The plan is drawn at orientation 0, yet the box's own orientation is restored afterwards.
    EXPECT_EQ(box->orientation, 3);
    const GraphicDesign &bare = *box->disenho[0];
    EXPECT_EQ(bare.elements, (std::vector<std::string> {"shape 0"}));
    EXPECT_EQ(corners(*bare.FSclosed[0]), rect(0, 400, 0, 300));
    EXPECT_EQ(bare.FSclosed[0]->FillColor, colour);
    for (int k = 1; k < 6; ++k)
        EXPECT_TRUE(empty(*box->disenho[k])) << k;

    auto packed = makeBox(0, 400, 300, 200, colour);
    packed->PP = {rectPack(120.5, 80.25, 50)};
    // The first field indexes PP, and the next two place the package. Here the package spans x 10
    // to 130.5 (10 + 120.5) and y 20 to 100.25 (20 + 80.25).
    packed->slimPacks = {"0 10 20 0 3"};
    packed->drawViews(4);
    const GraphicDesign &plan = *packed->disenho[0];
    EXPECT_EQ(plan.elements, (std::vector<std::string> {"shape 0", "shape 1"}));
    EXPECT_EQ(corners(*plan.FSclosed[1]), rect(10, 130.5, 100.25, 20));
    EXPECT_EQ(plan.FSclosed[1]->FillColor, packColour);
    // The prototype keeps its place; the outline was drawn on a clone.
    EXPECT_EQ(packed->PP[0]->x, 0);
    EXPECT_EQ(packed->slimPacks.size(), 1u);
}

TEST(DrawModes, TopDownPlanKeepsOutlinesBeforeABadEntry)
{
    auto cyl = makeRef<Package>();
    cyl->type = 1;
    cyl->diameter = 100;
    cyl->height = 200;
    auto box = makeBox(0, 400, 300, 200, colour);
    box->PP = {rectPack(100, 50, 50), cyl};
    // Entry 0 draws the rectangle and entry 1 the cylinder. Entry 2 names a package that does not
    // exist, so the fourth entry is never reached.
    box->slimPacks = {"0 0 0 0 3", "1 200 100 0 3", "2 0 0 0 3", "0 50 50 0 3"};

    box->drawViews(4);
    const GraphicDesign &plan = *box->disenho[0];
    EXPECT_EQ(plan.elements, (std::vector<std::string> {"shape 0", "shape 1", "oval 0"}));
    // The oval's X is 250 for the entry at x 200 with diameter 100.
    EXPECT_EQ(plan.CSclosed.at(0)->X(), 250);
    // drawViews swallows the failure, and the plan's group is never stored.
    EXPECT_TRUE(box->closedRSCdwg[0].isNil());

    // Called alone the failure reaches the caller.
    EXPECT_THROW(box->topDownDrawing(), std::out_of_range);
    box->slimPacks = {"-1 0 0 0 3"};
    // A negative package index fails the same way.
    EXPECT_THROW(box->topDownDrawing(), std::out_of_range);
}

TEST(DrawModes, TopDownGroupGrowsWithEveryCall)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->PP = {rectPack(100, 50, 50)};
    box->slimPacks = {"0 10 20 0 3"};
    box->topDownDrawing();
    ASSERT_FALSE(box->closedRSCdwg[0].isNil());
    // The group is the box outline plus one package, 2 figures.
    EXPECT_EQ(box->closedRSCdwg[0]->Count(), 2);
    box->drawViews(4);
    // Each call appends to the same group rather than replacing it, so a second drawing doubles it
    // to 4.
    EXPECT_EQ(box->closedRSCdwg[0]->Count(), 4);
}

TEST(DrawModes, TopDownPlanInAPicture)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->PP = {rectPack(120, 80, 50)};
    box->slimPacks = {"0 10 20 0 3"};
    box->drawViews(4);

    Picture pic(420, 320);
    // The group is drawn offset by 5 in both directions, so each probe below is a model point plus
    // 5.
    pic.graphics().DrawObject(*box->closedRSCdwg[0], 5, 5);
    const RGBSurface px = pic.rgbSurface();
    // The model point (70, 60) lies inside the package, which spans x 10 to 130 and y 20 to 100.
    EXPECT_EQ(px.Pixel(5 + 70, 5 + 60), packColour); // inside the pack
    EXPECT_EQ(px.Pixel(5 + 300, 5 + 200), colour); // the box around it
    // The model point (200, 310) lies past the box's width of 300, so it shows the picture's white
    // background.
    EXPECT_EQ(px.Pixel(5 + 200, 5 + 310), RGB(255, 255, 255)); // beyond the box's width
    // The model point x 140 lies beyond the package's right edge at 130.
    EXPECT_EQ(px.Pixel(5 + 140, 5 + 60), colour); // just right of the pack
}

TEST(DrawModes, ModeTableWithAPackage)
{
    struct Case
    {
        int32_t mode, type;
        size_t figures; // in view 0
        bool packageDrawn;
    };
    const Case cases[] = {
        {0, 0, 3, true}, // packages only
        {1, 1, 8, true}, // back walls and floor, package, front walls; emptyTrays ignored
        {1, 2, 6, true}, // package under white covers
        {2, 0, 17, true}, // back half, package, front half
        {2, 1, 5, false}, // an open tray shows no packages
        {2, 4, 8, true}, // lined case as a full-height tray
        {3, 0, 9, true}, // back half and package
        {3, 1, 6, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " type " + std::to_string(c.type));
        auto box = makeBox(c.type, 400, 300, 200, colour);
        // emptyTrays is set for every case, and the table shows where it has an effect.
        box->emptyTrays = true;
        box->PP = {rectPack(100, 50, 40)};
        box->slimPacks = {"0 10 20 0 3"};
        box->count = 1;
        box->drawViews(c.mode);
        const GraphicDesign &v = *box->disenho[0];
        EXPECT_EQ(v.FSclosed.size(), c.figures);
        const bool filled = std::any_of(v.FSclosed.begin(), v.FSclosed.end(),
                                        [](const auto &f) { return f->FillColor == packColour; });
        EXPECT_EQ(filled, c.packageDrawn);
        // Every figure has its entry, in index order.
        ASSERT_EQ(v.elements.size(), v.FSclosed.size());
        for (size_t i = 0; i < v.elements.size(); ++i)
            EXPECT_EQ(GraphicDesign::readEntry(v.elements[i]).index, int32_t(i));
    }
}

TEST(DrawModes, OpenCaseAroundItsPackage)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->PP = {rectPack(100, 50, 40)};
    box->slimPacks = {"0 10 20 0 3"};
    box->count = 1;
    box->drawViews(2);
    const GraphicDesign &v = *box->disenho[0];
    // 17 entries: the back half, the package and the front half.
    ASSERT_EQ(v.elements.size(), 17u);
    // The back half is unmarked; the package closes its group; the front half follows.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(GraphicDesign::readEntry(v.elements[i]).marked) << i;
    // The trailing ~ marks the package entry, which closes the group drawn before it.
    EXPECT_EQ(v.elements[8], "shape 8 ~");
    EXPECT_EQ(v.FSclosed[8]->FillColor, packColour);
    EXPECT_EQ(v.FSclosed[9]->FillColor, colour); // left wall, outer face
    EXPECT_EQ(v.elements.back(), "shape 16");
    for (int k = 1; k < 6; ++k)
        EXPECT_TRUE(empty(*box->disenho[k])) << k;
}

TEST(DrawModes, ViewsBuiltAtOrientationZero)
{
    // An empty see-through case gets its translucent covers in the view of its orientation code.
    auto turned = makeBox(2, 400, 300, 200, colour);
    turned->orientation = 3;
    // Type 2 in mode 1 must give the same entries and fills at orientation 3 as at 0, and the
    // orientation is restored afterwards.
    turned->drawViews(1);
    EXPECT_EQ(turned->orientation, 3);
    auto twin = makeBox(2, 400, 300, 200, colour);
    twin->drawViews(1);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        EXPECT_EQ(turned->disenho[k]->elements, twin->disenho[k]->elements);
        ASSERT_EQ(turned->disenho[k]->FSclosed.size(), twin->disenho[k]->FSclosed.size());
        for (size_t i = 0; i < twin->disenho[k]->FSclosed.size(); ++i)
            EXPECT_EQ(turned->disenho[k]->FSclosed[i]->Fill, twin->disenho[k]->FSclosed[i]->Fill);
    }
}
