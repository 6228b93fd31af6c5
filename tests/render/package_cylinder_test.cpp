// Cylinders: the point rings, the frame of the drawing (code 0, the list, the pose) and the three
// poses drawn where the projection puts them.

#include "package_test_support.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace packtest;

namespace {

const Color c1 = RGB(60, 144, 68), c4 = RGB(40, 80, 240);

Ref<Package> cylinder(double d, double h, int32_t code)
{
    auto p = makeRef<Package>();
    p->type = 1;
    p->diameter = d;
    p->height = h;
    p->orientation = code;
    p->c1 = c1;
    p->c4 = c4;
    return p;
}

Color shaded(double f)
{
    return RGB(int(c4.Red() * f), int(c4.Green() * f), int(c4.Blue() * f));
}

} // namespace

TEST(PackageCylinder, RingsCarryTheTableDoubles)
{
    Package p;
    auto r0 = p.getCylinderPoints(100, 0);
    EXPECT_EQ(ringPoint(*r0, 13).first, 30.026704427851282);
    EXPECT_EQ(ringPoint(*r0, 15).first, 30.02670442785128);
    EXPECT_EQ(ringPoint(*r0, 1).second, -32.66407409999999);
    auto r2 = p.getCylinderPoints(100, 2);
    using P = std::pair<double, double>;
    EXPECT_EQ(ringPoint(*r2, 0), (P {43.30127015, -125}));
    EXPECT_EQ(ringPoint(*r2, 4), (P {86.6025403, -100}));
    EXPECT_EQ(ringPoint(*r2, 8), (P {43.30127015, -25}));
    EXPECT_EQ(ringPoint(*r2, 12), (P {0, -50}));
    EXPECT_TRUE(p.getCylinderPoints(100, 3)->info.empty());
    EXPECT_TRUE(p.getCylinderPoints(100, -1)->info.empty());
}

// Every point string of every plane, exactly: each coordinate from its table operation, in the
// order the table gives it, with the factor's exact Double. A factor a unit in the last place away
// changes the text.
TEST(PackageCylinder, RingsArePointForPointTheTables)
{
    using Point = std::pair<std::string, std::string>;
    const auto q = [](double d) { return 0.4330127015 * d; };
    const auto f = [](double d) { return 0.25 * d; };
    const auto plane0 = [&](double d) -> std::array<Point, 16> {
        return {{{Str(q(d)), Str(-0.25 * d)},
                 {Str(q(d) * 1.4588039), Str(f(d) * -1.3065629639999998)},
                 {Str(0.866025403 * d), Str((-0.5 * d) * 0.707106781)},
                 {Str(q(d) * 2.5411961), Str((-0.25 * d) * 1.3065629639999998)},
                 {Str(1.2990381045 * d), Str(-0.25 * d)},
                 {Str(q(d) * 3.306562964), Str(f(d) * -0.5411961)},
                 {Str((0.866025403 * d) * 1.707106781), "0"},
                 {Str(q(d) * 3.306562964), Str(f(d) * 0.5411961)},
                 {Str(1.2990381045 * d), Str(0.25 * d)},
                 {Str(q(d) * 2.5411961), Str(f(d) * 1.3065629639999998)},
                 {Str(0.866025403 * d), Str((0.5 * d) * 0.707106781)},
                 {Str(q(d) * 1.4588039), Str(f(d) * 1.3065629639999998)},
                 {Str(q(d)), Str(0.25 * d)},
                 {Str(q(d) * 0.6934370360000002), Str(f(d) * 0.5411961)},
                 {Str((0.866025403 * d) * 0.292893219), "0"},
                 {Str(q(d) * 0.6934370360000001), Str(f(d) * -0.5411961)}}};
    };
    const auto plane1 = [&](double d) -> std::array<Point, 16> {
        return {{{Str(q(d)), Str(-d + 0.25 * d)},
                 {Str(q(d) * 1.3826834319999999), Str(-d + f(d) * 1.534924368)},
                 {Str(q(d) * 1.707106781), Str(-d + f(d) * 2.292893219)},
                 {Str(q(d) * 1.923879532), Str(-d + f(d) * 3.158512668)},
                 {Str(0.866025403 * d), "0"},
                 {Str(q(d) * 1.923879532), Str(f(d) * 0.6892463959999999)},
                 {Str(q(d) * 1.707106781), Str(f(d) * 1.1213203429999998)},
                 {Str(q(d) * 1.3826834319999999), Str(f(d) * 1.2304424959999998)},
                 {Str(q(d)), Str(0.25 * d)},
                 {Str(q(d) * 0.617316568), Str(f(d) * 0.4650756319999999)},
                 {Str(q(d) * 0.292893219), Str(f(d) * -0.292893219)},
                 {Str(q(d) * 0.07612046800000005), Str(f(d) * -1.158512668)},
                 {"0", Str(-0.5 * d)},
                 {Str(q(d) * 0.07612046800000005), Str(f(d) * -2.6892463959999997)},
                 {Str(q(d) * 0.292893219), Str(f(d) * -3.121320343)},
                 {Str(q(d) * 0.617316568), Str(f(d) * -3.2304424959999998)}}};
    };
    const auto plane2 = [&](double d) -> std::array<Point, 16> {
        return {{{Str(q(d)), Str(-1.25 * d)},
                 {Str(q(d) * 1.3826834319999999), Str(f(d) * -5.230442496)},
                 {Str(q(d) * 1.707106781), Str((0.75 * d) * -1.707106781)},
                 {Str(q(d) * 1.923879532), Str(f(d) * -4.689246396)},
                 {Str(0.866025403 * d), Str(-d)},
                 {Str(q(d) * 1.923879532), Str(f(d) * -3.158512668)},
                 {Str(q(d) * 1.707106781), Str(f(d) * -2.2928932189999998)},
                 {Str(q(d) * 1.3826834319999999), Str(f(d) * -1.534924368)},
                 {Str(q(d)), Str(-0.25 * d)},
                 {Str(q(d) * 0.617316568), Str(f(d) * -0.7695575040000001)},
                 {Str(q(d) * 0.292893219), Str((0.75 * d) * -0.292893219)},
                 {Str(q(d) * 0.07612046800000005), Str(f(d) * -1.3107536040000003)},
                 {"0", Str(-0.5 * d)},
                 {Str(q(d) * 0.07612046800000005), Str(f(d) * -2.841487332)},
                 {Str(q(d) * 0.292893219), Str(f(d) * -3.7071067810000002)},
                 {Str(q(d) * 0.617316568), Str(f(d) * -4.465075632)}}};
    };

    Package p;
    for (double d : {100.0, 80.0, 37.7, 0.3, 1234.5, 66.6}) {
        const std::array<Point, 16> tables[3] = {plane0(d), plane1(d), plane2(d)};
        for (int plane = 0; plane < 3; ++plane) {
            auto ring = p.getCylinderPoints(d, plane);
            ASSERT_EQ(ring->info.size(), 16u);
            for (int k = 0; k < 16; ++k) {
                const auto &[X, Y] = tables[plane][k];
                EXPECT_EQ(ring->info[k], X + " " + Y)
                    << "d " << Str(d) << " plane " << plane << " point " << k;
            }
        }
    }
}

// Every point of every plane lies on the image of its circle (a wrong factor anywhere shows), the
// literal zeros stand for any diameter, and a negative diameter mirrors the ring.
TEST(PackageCylinder, RingsLieOnTheirCircles)
{
    Package p;
    const double pi = std::numbers::pi;
    for (int plane = 0; plane < 3; ++plane) {
        for (double d : {100.0, 0.3, 0.0, -37.7}) {
            SCOPED_TRACE("plane " + std::to_string(plane) + " d " + Str(d));
            auto ring = p.getCylinderPoints(d, plane);
            ASSERT_EQ(ring->info.size(), 16u);
            const double r = d / 2;
            for (int k = 0; k < 16; ++k) {
                double x, y, z;
                if (plane == 0) {
                    const double t = (-90 + 22.5 * k) * pi / 180;
                    x = r + r * std::cos(t), y = r + r * std::sin(t), z = 0;
                } else {
                    const double t = 22.5 * k * pi / 180;
                    const double side = r + r * std::sin(t), up = r + r * std::cos(t);
                    x = plane == 1 ? 0 : side, y = plane == 1 ? side : 0, z = up;
                }
                const auto [X, Y] = ringPoint(*ring, k);
                EXPECT_NEAR(X, (x + y) * c, 2e-8 * std::abs(d)) << k;
                EXPECT_NEAR(Y, (y - x) * 0.5 - z, 2e-8 * std::abs(d)) << k;
            }
            const std::string &s06 = ring->info[6], &s14 = ring->info[14];
            if (plane == 0) {
                EXPECT_EQ(s06.substr(s06.size() - 2), " 0");
                EXPECT_EQ(s14.substr(s14.size() - 2), " 0");
            } else {
                EXPECT_EQ(ring->info[12].substr(0, 2), "0 ");
            }
            if (plane == 1) {
                EXPECT_EQ(ring->info[4].substr(ring->info[4].size() - 2), " 0");
            }
        }
        auto plus = p.getCylinderPoints(37.7, plane), minus = p.getCylinderPoints(-37.7, plane);
        for (int k = 0; k < 16; ++k) {
            const auto [X, Y] = ringPoint(*plus, k);
            const auto [mX, mY] = ringPoint(*minus, k);
            EXPECT_EQ(mX, -X);
            EXPECT_EQ(mY, -Y);
        }
    }
}

// Code 0 is stored as 3; the list grows to three entries and is never shrunk; each pose fills its
// own entry with a new design; a code without a pose draws nothing.
TEST(PackageCylinder, FrameByCode)
{
    struct Case
    {
        int32_t code, kept, drawn; // drawn: entry filled, -1 none
    };
    const Case cases[] = {{0, 3, 0}, {1, 1, 0}, {3, 3, 0},  {4, 4, 0},
                          {5, 5, 1}, {6, 6, 2}, {2, 2, -1}, {7, 7, -1}};
    for (const auto &k : cases) {
        SCOPED_TRACE("code " + std::to_string(k.code));
        auto p = cylinder(100, 200, k.code);
        p->drawCylinder();
        EXPECT_EQ(p->orientation, k.kept);
        ASSERT_EQ(p->disenho.size(), 3u);
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(p->disenho[e].isNil(), e != k.drawn) << e;
    }

    auto longer = cylinder(10, 20, 1);
    for (int e = 0; e < 6; ++e)
        longer->disenho.push_back(makeRef<GraphicDesign>());
    const auto before = longer->disenho;
    longer->drawCylinder();
    ASSERT_EQ(longer->disenho.size(), 6u);
    EXPECT_NE(longer->disenho[0], before[0]);
    for (int e = 1; e < 6; ++e)
        EXPECT_EQ(longer->disenho[e], before[e]);

    auto shorter = cylinder(10, 20, 6);
    shorter->disenho = {makeRef<GraphicDesign>(), makeRef<GraphicDesign>()};
    const auto kept = shorter->disenho;
    shorter->drawCylinder();
    ASSERT_EQ(shorter->disenho.size(), 3u);
    EXPECT_EQ(shorter->disenho[0], kept[0]);
    EXPECT_EQ(shorter->disenho[1], kept[1]);
    EXPECT_FALSE(shorter->disenho[2].isNil());
}

// Every cylinder read gets all three poses and keeps its own code; a second call rebuilds them.
TEST(PackageCylinder, InitDrawingsGivesEveryPose)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 3}, {1, 1}, {4, 4}, {5, 5}, {6, 6}, {2, 2}};
    // Segments per figure in painting order: upright, along x, along y.
    const std::array<std::array<int, 5>, 3> counts = {
        {{8, 6, 2, 2, 2}, {8, 2, 2, 2, 8}, {2, 2, 2, 8, 8}}};
    for (const auto &[arrived, kept] : cases) {
        SCOPED_TRACE("code " + std::to_string(arrived));
        auto p = cylinder(80, 120, arrived);
        for (int call = 0; call < 2; ++call) {
            p->initDrawings();
            EXPECT_EQ(p->orientation, kept);
            ASSERT_EQ(p->disenho.size(), 3u);
            for (size_t e = 0; e < 3; ++e) {
                ASSERT_FALSE(p->disenho[e].isNil()) << e;
                const GraphicDesign &d = *p->disenho[e];
                EXPECT_EQ(d.elements, shapeEntries(5));
                ASSERT_EQ(d.FSclosed.size(), 5u);
                for (size_t f = 0; f < 5; ++f)
                    EXPECT_EQ(d.FSclosed[f]->Count(), counts[e][f]) << e << " " << f;
            }
        }
    }
}

// Pens: border and fill alike, fully opaque; the bands darken c4 by 0.75, 0.625 and 0.5 (a channel
// of 255 gives 191, 159 and 127), in each pose's own painting order.
TEST(PackageCylinder, FigureColoursInPaintingOrder)
{
    auto p = cylinder(50, 70, 1);
    p->c4 = RGB(255, 128, 0);
    p->unit = 1;
    p->initDrawings();
    const Color a = RGB(191, 96, 0), b = RGB(159, 80, 0), k = RGB(127, 64, 0);
    const std::array<std::array<Color, 5>, 3> fills = {
        {{c1, p->c4, a, b, k}, {p->c4, k, b, a, c1}, {k, b, a, p->c4, c1}}};
    for (size_t e = 0; e < 3; ++e) {
        for (size_t f = 0; f < 5; ++f) {
            const StraightShape &s = *p->disenho[e]->FSclosed[f];
            EXPECT_EQ(s.FillColor, fills[e][f]) << e << " " << f;
            EXPECT_EQ(s.BorderColor, fills[e][f]);
            EXPECT_EQ(s.Fill, 100);
            EXPECT_EQ(s.Border, 100);
            EXPECT_EQ(s.BorderWidth, 0.1);
        }
    }
}

// The far end lies up the axis along x and down it along y; the upright top is lifted by the
// height. Each coordinate is read from the ring's text, shifted in double, stored in single.
TEST(PackageCylinder, ShiftedSegmentsExact)
{
    const double d = 100.3, h = 50.7;
    auto p = cylinder(d, h, 1);
    p->initDrawings();
    Package q;
    const auto first = [](const GraphicDesign &g, size_t f) {
        return g.FSclosed[f]->segments()[0];
    };
    struct Case
    {
        size_t design, figure;
        int plane, from, to;
        double dx, dy;
    };
    const Case cases[] = {{0, 2, 0, 9, 8, 0, -h},
                          {1, 1, 1, 7, 6, h * c, -(0.5 * h)},
                          {2, 0, 2, 10, 9, h * c, 0.5 * h}};
    for (const auto &k : cases) {
        auto ring = q.getCylinderPoints(d, k.plane);
        const auto [x1, y1] = ringPoint(*ring, k.from);
        const auto [x2, y2] = ringPoint(*ring, k.to);
        const Segment s = first(*p->disenho[k.design], k.figure);
        EXPECT_EQ(s.x1, toSingle(x1 + k.dx)) << k.design;
        EXPECT_EQ(s.y1, toSingle(y1 + k.dy)) << k.design;
        EXPECT_EQ(s.x2, toSingle(x2 + k.dx)) << k.design;
        EXPECT_EQ(s.y2, toSingle(y2 + k.dy)) << k.design;
    }
}

// Each figure's outline runs through the ring points of its side of the cylinder in order: as
// they are (N), lifted by the height (L), at the far end (F), or drawn as they are and then moved
// to the far end as a whole (M); each coordinate exact in the precision the figure stores it.
TEST(PackageCylinder, OutlinesThroughTheRingPoints)
{
    const double d = 100.3, h = 150.7;
    auto p = cylinder(d, h, 4);
    p->initDrawings();
    Package q;
    enum At { N, L, F, M };
    struct Run
    {
        std::vector<int> points;
        At at;
    };
    using Outline = std::vector<Run>;
    const auto all = [] {
        std::vector<int> v;
        for (int k = 0; k < 16; ++k)
            v.push_back(k);
        return v;
    }();
    const std::array<std::array<Outline, 5>, 3> expected = {{
        {{{{all, L}},
          {{{14, 13, 12, 11, 10, 9}, N}, {{9, 10, 11, 12, 13, 14}, L}},
          {{{9, 8}, L}, {{8, 9}, N}},
          {{{8, 7}, L}, {{7, 8}, N}},
          {{{7, 6}, L}, {{6, 7}, N}}}},
        {{{{{14, 15, 0, 1, 2, 3, 4}, N}, {{4, 3, 2, 1, 0, 15, 14}, F}},
          {{{7, 6}, F}, {{6, 7}, N}},
          {{{6, 5}, F}, {{5, 6}, N}},
          {{{5, 4}, F}, {{4, 5}, N}},
          {{all, N}}}},
        {{{{{10, 9}, F}, {{9, 10}, N}},
          {{{11, 10}, F}, {{10, 11}, N}},
          {{{12, 11}, F}, {{11, 12}, N}},
          {{{2, 1, 0, 15, 14, 13, 12}, N}, {{12, 13, 14, 15, 0, 1, 2}, F}},
          {{all, M}}}},
    }};
    for (int e = 0; e < 3; ++e) {
        auto ring = q.getCylinderPoints(d, e);
        const double farDy = e == 1 ? -0.5 * h : 0.5 * h;
        for (size_t f = 0; f < 5; ++f) {
            SCOPED_TRACE("design " + std::to_string(e) + " figure " + std::to_string(f));
            std::vector<std::pair<double, double>> want;
            for (const Run &run : expected[e][f]) {
                for (int k : run.points) {
                    const auto [x, y] = ringPoint(*ring, k);
                    if (run.at == M)
                        want.emplace_back(toSingle(x) + h * c, toSingle(y) + 0.5 * h);
                    else if (run.at == F)
                        want.emplace_back(toSingle(x + h * c), toSingle(y + farDy));
                    else
                        want.emplace_back(toSingle(x), toSingle(run.at == L ? y - h : y));
                }
            }
            const auto got = corners(*p->disenho[e]->FSclosed[f]);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(got[i], want[i]) << i;
        }
    }
}

// Lying along y the end disc is moved to the far end as a whole: its segment (0, 1) lies on the
// body's shifted segment (0, 1), and stays there in a clone and when merged into another design.
TEST(PackageCylinder, MovedEndDiscStaysThroughCloneAndAdd)
{
    auto p = cylinder(100, 200, 6);
    p->drawCylinder();
    auto merged = makeRef<GraphicDesign>();
    merged->add(p->disenho[2], 10.3, 20.7, 5.1);
    for (const auto &d : {p->disenho[2], p->disenho[2]->clone(), merged}) {
        const Segment disc = d->FSclosed.at(4)->segments().at(0);
        const Segment body = d->FSclosed.at(3)->segments().at(6);
        EXPECT_NEAR(disc.x1, body.x1, 1e-4);
        EXPECT_NEAR(disc.y1, body.y1, 1e-4);
        EXPECT_NEAR(disc.x2, body.x2, 1e-4);
        EXPECT_NEAR(disc.y2, body.y2, 1e-4);
        EXPECT_GT(disc.x1, 150); // at the far end, not the near one
    }
}

// Drawn: the end disc in c1, the visible side in c4 and its shades where the projection of the
// cylinder's surface puts them, and white around.
TEST(PackageCylinder, PosesDrawnWhereTheProjectionPutsThem)
{
    const double d = 100, h = 200, r = d / 2;
    const double pi = std::numbers::pi;
    auto p = cylinder(d, h, 1);
    p->initDrawings();
    // A point of the side at angle t (degrees) around the axis, halfway along it.
    const auto side = [&](int pose, double t) -> std::array<double, 3> {
        const double u = r + r * std::sin(t * pi / 180), v = r + r * std::cos(t * pi / 180);
        if (pose == 0)
            return {r + r * std::cos((t - 90) * pi / 180), r + r * std::sin((t - 90) * pi / 180),
                    h / 2};
        return pose == 1 ? std::array<double, 3> {h / 2, u, v}
                         : std::array<double, 3> {u, h / 2, v};
    };
    struct Sample
    {
        int pose;
        double t;
        Color expected;
    };
    // Upright: the angle of the ring point from (r, 0); the visible side runs from the left
    // silhouette (315) by the nearest point (225) to the right one (135). Lying: the angle from
    // the top, towards +y (along x) or +x (along y).
    const Sample samples[] = {
        {0, 225, c4},
        {0, 191.25, shaded(0.75)},
        {0, 168.75, shaded(0.625)},
        {0, 146.25, shaded(0.5)},
        {1, 45, c4},
        {1, 101.25, shaded(0.75)},
        {1, 123.75, shaded(0.625)},
        {2, 315, c4},
        {2, 258.75, shaded(0.75)},
        {2, 236.25, shaded(0.625)},
    };
    std::array<Drawn, 3> pics;
    for (int e = 0; e < 3; ++e)
        pics[e] = draw(*p->disenho[e], 420, 460, 80, 300);
    for (const auto &s : samples) {
        const auto [x, y, z] = side(s.pose, s.t);
        EXPECT_EQ(pics[s.pose].atPoint(x, y, z), s.expected) << s.pose << " at " << s.t;
    }
    // The discs: the top of the upright one, the near end along x, the far end along y.
    EXPECT_EQ(pics[0].atPoint(r, r, h), c1);
    EXPECT_EQ(pics[1].atPoint(0, r, r), c1);
    EXPECT_EQ(pics[2].atPoint(r, h, r), c1);
    // White around each: beyond the ends and the silhouettes.
    EXPECT_EQ(pics[0].atPoint(r, r, h + r + 3), white);
    EXPECT_EQ(pics[0].atPoint(r, r, -r - 3), white);
    EXPECT_EQ(pics[0].at(-3, -h / 2), white);
    EXPECT_EQ(pics[0].at(2 * d * c + 3, -h / 2), white);
    EXPECT_EQ(pics[1].atPoint(-r - 3, r, r), white);
    EXPECT_EQ(pics[1].atPoint(h + r + 3, r, r), white);
    EXPECT_EQ(pics[2].atPoint(r, -r - 3, r), white);
    EXPECT_EQ(pics[2].atPoint(r, h + r + 3, r), white);
}
