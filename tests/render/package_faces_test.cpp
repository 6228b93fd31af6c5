// Flat package outlines on a face of their box: rectangles and rounded bottle tops, circles,
// shaded sides and bottle profiles.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Four distinct colours, so every test can tell which one a figure was given: c1, c2 and c3 are
// the face colours a rectangle's pair of sizes selects (lw, hw, lh), and c4 is the body colour of
// bottles and round packages.
const Color c1 = RGB(201, 11, 21), c2 = RGB(12, 202, 22), c3 = RGB(13, 23, 203),
            c4 = RGB(101, 151, 51);

// A 400 by W by 200 box, for cases where a fractional width decides how a coordinate is rounded.
Ref<Box> boxOfWidth(double W)
{
    auto b = makeRef<Box>();
    b->extlength = 400;
    b->extwidth = W;
    b->extheight = 200;
    return b;
}

// The box most tests use; its width 300 is the extent that view 0 face 4 measures back from (300 −
// 2 − 200 − 20 = 78 below).
Ref<Box> box400()
{
    auto b = makeRef<Box>();
    b->extlength = 400;
    b->extwidth = 300;
    b->extheight = 200;
    return b;
}

// Length 300, width 200 and height 100 all differ, so each side of an outline shows which package
// size lies along it.
Ref<Package> pack(int32_t type, int32_t code, double x, double y, double z)
{
    auto p = makeRef<Package>();
    p->type = type;
    p->orientation = code;
    p->length = 300;
    p->width = 200;
    p->height = 100;
    p->x = x;
    p->y = y;
    p->z = z;
    p->c1 = c1;
    p->c2 = c2;
    p->c3 = c3;
    p->c4 = c4;
    return p;
}

using Corners = std::array<std::array<double, 2>, 4>;

// Reads an outline drawn as two segments and returns their four endpoints in drawing order: the
// first segment's start and end, then the second's.
Corners corners(const StraightShape &f)
{
    const auto &s = f.segments();
    EXPECT_EQ(s.size(), 2u);
    return {{{s.at(0).x1, s.at(0).y1},
             {s.at(0).x2, s.at(0).y2},
             {s.at(1).x1, s.at(1).y1},
             {s.at(1).x2, s.at(1).y2}}};
}

// The rectangle left..right across, lower up to upper, as the outlines draw it.
Corners rectangle(double left, double right, double lower, double upper)
{
    // Outline coordinates are stored in single precision, so expected values are rounded the same
    // way and can be compared exactly.
    auto s = [](double v) { return toSingle(v); };
    // Drawing order: up the left edge from lower to upper, then down the right edge, matching what
    // corners returns.
    return {{{s(left), s(lower)}, {s(left), s(upper)}, {s(right), s(upper)}, {s(right), s(lower)}}};
}

// Integer halving of each channel: c1 (201, 11, 21) gives (100, 5, 10), the border colour of round
// faces.
Color halved(Color c)
{
    return RGB(c.Red() / 2, c.Green() / 2, c.Blue() / 2);
}

} // namespace

// drawPackFace always adds exactly one figure with a black border 1 wide, even for codes 0 and 7,
// which give a zero-size rectangle at the package's position with fill 0. Example: upright code 3
// in the plan at (10, 20) spans 10 to 310 across (length 300) and 220 to 20 down (width 200); the
// offsets 0.1 and 0.2 only shift it. In view 0 heights run upward as negative y, so face 0 of code
// 1 goes from 0 to −300.
TEST(PackFace, RectangleTable)
{
    struct Case
    {
        const char *what;
        int32_t code, face, view;
        double x, y, z, offsetX, offsetY, boardWidth;
        Color fill;
        Corners want;
    };
    const Case cases[] = {
        {"plan, upright", 3, 0, 2, 10, 20, 0, 0, 0, 0, c1, rectangle(10, 310, 220, 20)},
        {"plan, offsets", 3, 0, 2, 10, 20, 0, 0.1, 0.2, 0, c1, rectangle(10.1, 310.1, 220.2, 20.2)},
        {"view 0 face 0 wl", 1, 0, 0, 10, 20, 0, 0, 0, 0, c1, rectangle(10, 210, 0, -300)},
        {"view 0 face 3 lh", 1, 3, 0, 10, 20, 0, 0, 0, 0, c3, rectangle(0, 300, -20, -120)},
        {"view 0 face 4 board", 3, 4, 0, 10, 20, 0, 0, 0, 4, c1, rectangle(78, 278, -90, -390)},
        {"view 2 face 5 from the far side", 4, 5, 2, 10, 20, 30, 0, 0, 0, c3,
         rectangle(70, 170, 280, -20)},
        {"code 0", 0, 0, 2, 10, 20, 0, 0, 0, 0, Color {0}, rectangle(10, 10, 20, 20)},
        {"code 7", 7, 0, 2, 10, 20, 0, 0, 0, 0, Color {0}, rectangle(10, 10, 20, 20)},
        {"face 6 reads row 6 at 0, 0", 3, 6, 0, 10, 20, 0, 0, 0, 0, c2, rectangle(0, 200, 0, -100)},
    };
    // Each case gets a fresh box and design, so the board width and figure count of one case
    // cannot leak into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto box = box400();
        box->boardWidth = c.boardWidth;
        auto p = pack(0, c.code, c.x, c.y, c.z);
        auto design = makeRef<GraphicDesign>();
        p->drawPackFace(design, box, c.face, c.offsetX, c.offsetY, c.view);
        ASSERT_EQ(design->FSclosed.size(), 1u);
        // A rectangle outline adds no entry to the element list, unlike the round faces below,
        // which add "shape 0", "oval 0" and so on.
        EXPECT_TRUE(design->elements.empty());
        const StraightShape &f = *design->FSclosed[0];
        EXPECT_EQ(corners(f), c.want);
        EXPECT_EQ(f.FillColor, c.fill);
        EXPECT_EQ(f.BorderColor, Color {0});
        EXPECT_EQ(f.BorderWidth, 1);
    }
}

// Box axes (0 x, 1 y, 2 z) along the outline's horizontal and vertical, by row face + 6 x view.
const int32_t outlineAxes[18][2] = {{0, 2}, {1, 2}, {0, 1}, {2, 1}, {1, 0}, {2, 0},
                                    {1, 2}, {0, 2}, {2, 1}, {0, 1}, {2, 0}, {1, 0},
                                    {0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};

// For every row and every code 1 to 6, the outline's horizontal extent must equal the package size
// along the box axis the row draws across, and likewise its vertical extent for the axis it draws
// down.
TEST(PackFace, EveryRowShowsThePackageSizesAlongItsAxes)
{
    // The package's letter along the box's x, y and z for package orientation codes 1 to 6.
    const char *const along[6] = {"whl", "hwl", "lwh", "wlh", "hlw", "lhw"};
    auto box = box400();
    for (int32_t row = 0; row < 18; ++row) {
        for (int32_t code = 1; code <= 6; ++code) {
            SCOPED_TRACE("row " + std::to_string(row) + " code " + std::to_string(code));
            // Example: row 0 draws box x across; code 1 puts w along x, so the width must measure
            // 200.
            const char across = along[code - 1][outlineAxes[row][0]];
            const char down = along[code - 1][outlineAxes[row][1]];
            auto p = pack(0, code, 0, 0, 0);
            auto size = [&](char letter) {
                return letter == 'l' ? p->length : letter == 'w' ? p->width : p->height;
            };
            auto design = makeRef<GraphicDesign>();
            p->drawPackFace(design, box, row % 6, 0, 0, row / 6);
            ASSERT_EQ(design->FSclosed.size(), 1u);
            const Corners k = corners(*design->FSclosed[0]);
            // Right minus left and lower minus upper; both are positive in every row because the
            // vertical runs from lower to upper in drawing order.
            EXPECT_EQ(k[2][0] - k[1][0], size(across));
            EXPECT_EQ(k[0][1] - k[1][1], size(down));
            // The fill depends only on which two sizes are seen, not on their order, hence the
            // sorted pair.
            const std::string letters {std::min(across, down), std::max(across, down)};
            EXPECT_EQ(design->FSclosed[0]->FillColor,
                      letters == "lw"       ? c1
                          : letters == "hw" ? c2
                                            : c3);
        }
    }
}

// The design is shared by all steps, so each check counts the figures added so far.
TEST(PackFace, BottlesAndOtherTypes)
{
    auto box = box400();
    auto design = makeRef<GraphicDesign>();

    // Seen along its height a rectangular bottle is rounded through the middle of each side.
    pack(3, 3, 10, 20, 0)->drawPackFace(design, box, 0, 0, 0, 2);
    // A rectangular bottle (type 3) seen along its height is one figure of four quadratic
    // segments.
    ASSERT_EQ(design->FSclosed.size(), 1u);
    const StraightShape &top = *design->FSclosed[0];
    EXPECT_EQ(top.FillColor, c1);
    ASSERT_EQ(top.segments().size(), 4u);
    // Start, end and control point of each quadratic segment, round from the left side.
    const std::array<double, 6> quads[4] = {{10, 120, 160, 20, 10, 20},
                                            {160, 20, 310, 120, 310, 20},
                                            {310, 120, 160, 220, 310, 220},
                                            {160, 220, 10, 120, 10, 220}};
    // Each curve runs from the middle of one side to the middle of the next, with the corner
    // between as its control: (10, 120) to (160, 20) via (10, 20).
    for (size_t i = 0; i < 4; ++i) {
        const Segment &q = top.segments()[i];
        EXPECT_EQ(q.order, 1);
        EXPECT_EQ((std::array<double, 6> {q.x1, q.y1, q.x2, q.y2, q.cx, q.cy}), quads[i]) << i;
    }

    // From the side it is a rectangle in the body colour.
    pack(3, 1, 10, 20, 0)->drawPackFace(design, box, 3, 0, 0, 0);
    // The side view appends a second figure: the same rectangle as the type 0 face 3 case, but
    // filled with c4.
    ASSERT_EQ(design->FSclosed.size(), 2u);
    EXPECT_EQ(design->FSclosed[1]->FillColor, c4);
    EXPECT_EQ(corners(*design->FSclosed[1]), rectangle(0, 300, -20, -120));

    // Borders 1 mm wide in the package's unit.
    auto inCentimetres = pack(3, 1, 10, 20, 0);
    inCentimetres->unit = 1;
    // Unit 1 scales the border to 0.1; the figure is then removed so the next count starts again
    // from two.
    inCentimetres->drawPackFace(design, box, 0, 0, 0, 2);
    ASSERT_EQ(design->FSclosed.size(), 3u);
    EXPECT_EQ(design->FSclosed[2]->BorderWidth, 0.1);
    design->FSclosed.pop_back();

    // Round packages are not outlined here.
    pack(1, 3, 10, 20, 0)->drawPackFace(design, box, 0, 0, 0, 2);
    pack(2, 3, 10, 20, 0)->drawPackFace(design, box, 0, 0, 0, 2);
    EXPECT_EQ(design->FSclosed.size(), 2u);
}

// View 3 and face −1 lie outside the row table and throw out_of_range; a null box in a view that
// reads it throws NilObjectException. The design stays empty, so every throw happens before a
// figure is added.
TEST(PackFace, FailuresPassOn)
{
    auto design = makeRef<GraphicDesign>();
    auto p = pack(0, 3, 10, 20, 0);
    EXPECT_THROW(p->drawPackFace(design, box400(), 0, 0, 0, 3), std::out_of_range);
    EXPECT_THROW(p->drawPackFace(design, box400(), -1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(p->drawPackFace(design, nullptr, 2, 0, 0, 0), NilObjectException);
    EXPECT_TRUE(design->FSclosed.empty());
    // The plan does not read the box.
    p->drawPackFace(design, nullptr, 0, 0, 0, 2);
    EXPECT_EQ(design->FSclosed.size(), 1u);
    // A null design throws too, even in the plan.
    EXPECT_THROW(p->drawPackFace(nullptr, box400(), 0, 0, 0, 2), NilObjectException);
}

namespace {

// A round package: drawCylFace uses the diameter 100 and height 200, not the 300/200/100 sizes
// pack sets.
Ref<Package> cylinder(int32_t code, double x, double y, double z)
{
    auto p = pack(1, code, x, y, z);
    p->diameter = 100;
    p->height = 200;
    return p;
}

// Worked through in RoundBottle: body 0.6 × 300 = 180, cap 0.2 × 300 = 60, shoulder the remaining
// 60, neck 0.45 × 80 = 36 wide.
Ref<Package> bottle(int32_t code, double x, double y, double z)
{
    auto p = pack(2, code, x, y, z);
    p->diameter = 80;
    p->height = 300;
    p->body = 0.6;
    p->cap = 0.2;
    p->cap_diam = 0.45;
    return p;
}

// Positions of the six shading lines as fractions of the radius, 1 − cos and 1 + cos of 22.5°, 45°
// and 67.5° to five places: with radius 50 the first lies 3.806 in from the edge.
const double k[6] = {0.07612, 0.29289, 0.61732, 1.38268, 1.70711, 1.92388};

} // namespace

// Each block starts a fresh design, so indices restart at zero.
TEST(CylFace, CylinderSeenAlongAndAcross)
{
    auto box = box400();
    {
        SCOPED_TRACE("upright in the plan: a circle");
        auto design = makeRef<GraphicDesign>();
        cylinder(3, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2);
        EXPECT_EQ(design->elements, (std::vector<std::string> {"oval 0"}));
        ASSERT_EQ(design->CSclosed.size(), 1u);
        const CircleShape &o = *design->CSclosed[0];
        EXPECT_EQ(o.Width, 100);
        EXPECT_EQ(o.Height, 100);
        // The circle's centre is the position plus the radius: 10 + 50 and 20 + 50.
        EXPECT_EQ(o.X(), 60);
        EXPECT_EQ(o.Y(), 70);
        EXPECT_EQ(o.FillColor, c1);
        EXPECT_EQ(o.BorderColor, halved(c1));
    }
    {
        SCOPED_TRACE("lying along x: horizontal shading");
        auto design = makeRef<GraphicDesign>();
        cylinder(5, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2);
        EXPECT_EQ(design->elements,
                  (std::vector<std::string> {"shape 0", "line 0", "line 1", "line 2", "line 3",
                                             "line 4", "line 5"}));
        ASSERT_EQ(design->FSclosed.size(), 1u);
        EXPECT_EQ(corners(*design->FSclosed[0]), rectangle(10, 210, 120, 20));
        EXPECT_EQ(design->FSclosed[0]->BorderColor, halved(c4));
        EXPECT_EQ(design->FSclosed[0]->FillColor, c4);
        // π/8. Each line starts at the five-place table value but ends at the exact cosine, so
        // start and end y differ slightly and are checked separately.
        const double a = 0.392699081698725;
        const LineShape &first = *design->theLines.at(0);
        EXPECT_EQ(first.X(), 10);
        EXPECT_EQ(first.X2, 210);
        EXPECT_EQ(first.Y(), 120 - 50 * 0.07612);
        EXPECT_EQ(first.Y2, 120 - 50 * (1 - std::cos(a)));
        const LineShape &last = *design->theLines.at(5);
        EXPECT_EQ(last.Y(), 120 - 50 * 1.92388);
        EXPECT_EQ(last.Y2, 120 - 50 * (1 + std::cos(a)));
        // Channels are truncated: 101 × 0.75 = 75.75 gives 75, 151 × 0.75 = 113.25 gives 113.
        EXPECT_EQ(first.BorderColor, RGB(75, 113, 38)); // c4 x 0.75
    }
    {
        SCOPED_TRACE("lying along y: vertical shading");
        auto design = makeRef<GraphicDesign>();
        cylinder(6, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2);
        ASSERT_EQ(design->FSclosed.size(), 1u);
        EXPECT_EQ(corners(*design->FSclosed[0]), rectangle(10, 110, 220, 20));
        // Lying along y the rectangle keeps a black border, while lying along x it is bordered in
        // halved c4.
        EXPECT_EQ(design->FSclosed[0]->BorderColor, Color {0});
        ASSERT_EQ(design->theLines.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const LineShape &l = *design->theLines[i];
            EXPECT_EQ(l.X(), 10 + 50 * k[i]) << i;
            EXPECT_EQ(l.X2, 10 + 50 * k[i]) << i;
            EXPECT_EQ(l.Y(), 220);
            EXPECT_EQ(l.Y2, 20);
        }
    }
}

// For each row and code the outline is a circle when both drawn axes cross the height axis,
// otherwise a rectangle of diameter by height with six shading lines.
TEST(CylFace, EveryRowShowsTheCylinderAlongOrAcrossItsAxis)
{
    // The box axis of a round package's height by orientation code 1 to 6 (-1: code 2 draws
    // nothing).
    const int32_t heightAxis[6] = {2, -1, 2, 2, 0, 1};
    auto box = box400();
    for (int32_t row = 0; row < 18; ++row) {
        for (int32_t code = 1; code <= 6; ++code) {
            SCOPED_TRACE("row " + std::to_string(row) + " code " + std::to_string(code));
            auto design = makeRef<GraphicDesign>();
            cylinder(code, 0, 0, 0)->drawCylFace(design, box, row % 6, 0, 0, row / 6);
            const int32_t axis = heightAxis[code - 1];
            if (axis < 0) {
                EXPECT_TRUE(design->elements.empty());
                continue;
            }
            // The height (200) shows along whichever drawn axis is the height axis; any other axis
            // shows the diameter (100).
            const double across = outlineAxes[row][0] == axis ? 200 : 100;
            const double down = outlineAxes[row][1] == axis ? 200 : 100;
            if (across == 100 && down == 100) {
                EXPECT_EQ(design->CSclosed.size(), 1u);
                EXPECT_TRUE(design->FSclosed.empty());
                continue;
            }
            ASSERT_EQ(design->FSclosed.size(), 1u);
            const Corners k = corners(*design->FSclosed[0]);
            EXPECT_EQ(k[2][0] - k[1][0], across);
            EXPECT_EQ(k[0][1] - k[1][1], down);
            EXPECT_EQ(design->theLines.size(), 6u);
        }
    }
}

// Profile of a round bottle seen from the side, from base to cap.
TEST(CylFace, RoundBottle)
{
    auto box = box400();
    auto design = makeRef<GraphicDesign>();
    bottle(3, 0, 55, 0)->drawCylFace(design, box, 0, 0, 0, 0);
    EXPECT_EQ(design->elements, (std::vector<std::string> {"shape 0", "shape 1", "shape 2"}));
    ASSERT_EQ(design->FSclosed.size(), 3u);
    EXPECT_EQ(corners(*design->FSclosed[0]), rectangle(0, 80, 0, -180));
    // The shoulder narrows from the full 80 to the 36-wide neck: (80 − 36) / 2 = 22 in from each
    // side, over the 60 between 180 and 240.
    const Corners shoulder = {{{0, -180}, {22, -240}, {58, -240}, {80, -180}}};
    EXPECT_EQ(corners(*design->FSclosed[1]), shoulder);
    const Corners neck = {{{22, -300}, {22, -240}, {58, -240}, {58, -300}}};
    EXPECT_EQ(corners(*design->FSclosed[2]), neck);
    EXPECT_EQ(design->FSclosed[1]->FillColor, c4);
    EXPECT_EQ(design->FSclosed[2]->FillColor, c1);
    EXPECT_EQ(design->FSclosed[2]->BorderColor, halved(c1));

    auto plan = makeRef<GraphicDesign>();
    // In the plan the bottle is two concentric circles, body then cap, both centred at 10 + 40 and
    // 20 + 40.
    bottle(3, 10, 20, 0)->drawCylFace(plan, box, 0, 0, 0, 2);
    EXPECT_EQ(plan->elements, (std::vector<std::string> {"oval 0", "oval 1"}));
    ASSERT_EQ(plan->CSclosed.size(), 2u);
    EXPECT_EQ(plan->CSclosed[0]->Width, 80);
    EXPECT_EQ(plan->CSclosed[0]->FillColor, c4);
    EXPECT_EQ(plan->CSclosed[1]->Width, 0.45 * 80);
    EXPECT_EQ(plan->CSclosed[1]->FillColor, c1);
    for (const auto &o : plan->CSclosed) {
        EXPECT_EQ(o->X(), 50);
        EXPECT_EQ(o->Y(), 60);
    }
}

TEST(CylFace, WholeUnitsAndQuietFailures)
{
    auto box = box400();
    auto design = makeRef<GraphicDesign>();

    // Start and base are made whole before the offsets are added.
    cylinder(3, 10.7, 20.9, 0)->drawCylFace(design, box, 0, -20, -4, 2);
    ASSERT_EQ(design->CSclosed.size(), 1u);
    EXPECT_EQ(design->CSclosed[0]->X(), 40); // -20 + 10, not -9.3 made whole
    EXPECT_EQ(design->CSclosed[0]->Y(), 66);

    // View 0 face 2 of a round package adds its size before it takes the box width off:
    // (1.6 + 0.7) - 0.3 is just under 2, made whole 1 (the other order gives 2).
    auto small = boxOfWidth(0.3);
    auto disc = cylinder(1, 0, 1.6, 0);
    disc->diameter = 0.7;
    auto faceTwo = makeRef<GraphicDesign>();
    disc->drawCylFace(faceTwo, small, 2, 0, 0, 0);
    ASSERT_EQ(faceTwo->CSclosed.size(), 1u);
    EXPECT_NEAR(faceTwo->CSclosed[0]->Y(), 1 - 0.7 + 0.35, 1e-6);

    // View 0 face 4 takes half the board width off the start.
    box->boardWidth = 4;
    // Half of the board width 4 is 2, the term subtracted in the comment below.
    cylinder(3, 10, 20.5, 0)->drawCylFace(design, box, 4, 0, 0, 0);
    ASSERT_EQ(design->CSclosed.size(), 2u);
    EXPECT_EQ(design->CSclosed[1]->X(), 177 + 50); // 300 - 2 - 100 - 20.5, made whole

    const size_t entries = design->elements.size();
    // Unlike drawPackFace, drawCylFace fails quietly: an unknown code, view 3, a null box where
    // one is read, a rectangular package or a null design all add nothing and throw nothing.
    cylinder(2, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2); // "__"
    cylinder(0, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2);
    cylinder(7, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2);
    cylinder(3, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 3);
    cylinder(3, 10, 20, 0)->drawCylFace(design, nullptr, 2, 0, 0, 0);
    pack(0, 6, 10, 20, 0)->drawCylFace(design, box, 0, 0, 0, 2); // "dh" for a rectangular pack
    EXPECT_EQ(design->elements.size(), entries);
    EXPECT_EQ(design->FSclosed.size(), 0u);
    EXPECT_NO_THROW(cylinder(3, 10, 20, 0)->drawCylFace(nullptr, box, 0, 0, 0, 2));

    // Borders 1 mm wide in the package's unit: figures, lines and circles.
    auto cm = makeRef<GraphicDesign>();
    // Code 3 in the plan gives two circles and code 5 one rectangle with six lines, so one design
    // holds every kind of figure.
    for (int32_t code : {3, 5}) {
        auto p = bottle(code, 10, 20, 0);
        p->unit = 1;
        p->drawCylFace(cm, box, 0, 0, 0, 2);
    }
    ASSERT_EQ(cm->CSclosed.size(), 2u);
    ASSERT_EQ(cm->FSclosed.size(), 1u);
    ASSERT_EQ(cm->theLines.size(), 6u);
    // Circles keep their border width in single precision; figures and lines keep the double 0.1.
    EXPECT_EQ(cm->CSclosed[0]->BorderWidth, toSingle(0.1f));
    EXPECT_EQ(cm->CSclosed[1]->BorderWidth, toSingle(0.1f));
    EXPECT_EQ(cm->FSclosed[0]->BorderWidth, 0.1);
    EXPECT_EQ(cm->theLines[0]->BorderWidth, 0.1);

    // Across its axis every round package gets the shaded rectangle.
    auto side = makeRef<GraphicDesign>();
    // A bottle lying across the view gets only the shaded body rectangle, with no cap circle or
    // profile.
    bottle(5, 10, 20, 0)->drawCylFace(side, box, 0, 0, 0, 2);
    EXPECT_EQ(side->FSclosed.size(), 1u);
    EXPECT_EQ(side->theLines.size(), 6u);
}
