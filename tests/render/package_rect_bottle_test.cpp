// Rectangular bottles: the side tangent points found by a drawn picture of the rounded top, the
// two standing poses and the empty others.

#include "drawing/drafting.h"
#include "package_test_support.h"
#include "records/probe_frame.h"
#include "render/package/package_figures.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>
#include <vector>

using namespace packtest;

namespace {

const Color c1 = RGB(200, 100, 50), c4 = RGB(40, 80, 240);

Ref<Package> rectBottle(double L, double W, double H, double cap, int32_t unit = 0)
{
    auto p = makeRef<Package>();
    p->type = 3;
    p->length = L;
    p->width = W;
    p->height = H;
    p->cap = cap;
    p->unit = unit;
    p->c1 = c1;
    p->c4 = c4;
    return p;
}

struct Tangents
{
    double tx, ty, rx, ry;
};

// The side tangent points of a standing design, read where its cap band starts (tl) and where it
// draws the right side line (tr), at the top level.
Tangents tangents(const GraphicDesign &d, double H)
{
    const Segment first = d.FSclosed.at(1)->segments().at(0);
    const Segment side = d.FSclosed.at(1)->segments().at(3);
    return {first.x1, first.y1 + H, side.x1, side.y1 + H};
}

// The leftmost point of the rounded top of a footprint a along x, b along y: on the curve from
// the midpoint of x = 0 to the midpoint of y = 0 around the corner at the origin, at
// t = b / (a + b).
std::pair<double, double> leftmost(double a, double b)
{
    const double t = b / (a + b);
    const double x = (1 - t) * (1 - t) * b * c * 0.5 + t * t * a * c * 0.5;
    const double y = (1 - t) * (1 - t) * b * 0.25 - t * t * a * 0.25;
    return {x, y};
}

} // namespace

// Designs 2 and 3 hold the top, the cap band and the body band; the other five stay empty.
TEST(PackageRectBottle, SevenDesignsTwoDrawn)
{
    auto p = rectBottle(300, 100, 250, 0.2);
    p->orientation = 0; // not read
    p->disenho = {makeRef<GraphicDesign>()};
    for (int call = 0; call < 2; ++call) {
        p->initDrawings();
        ASSERT_EQ(p->disenho.size(), 7u);
        for (size_t e = 0; e < 7; ++e) {
            const GraphicDesign &d = *p->disenho[e];
            const bool drawn = e == 2 || e == 3;
            EXPECT_EQ(d.FSclosed.size(), drawn ? 3u : 0u) << e;
            EXPECT_EQ(d.elements, shapeEntries(drawn ? 3 : 0)) << e;
        }
        const GraphicDesign &d = *p->disenho[2];
        EXPECT_EQ(d.FSclosed[0]->Count(), 4);
        EXPECT_EQ(d.FSclosed[1]->Count(), 7);
        EXPECT_EQ(d.FSclosed[2]->Count(), 7);
    }
}

// Halved colours channel by channel at border opacity 50; border widths by unit.
TEST(PackageRectBottle, PensAndHalvedColours)
{
    const std::pair<int32_t, double> units[] = {{0, 1}, {1, 0.1}, {2, 0.03937007874015748}, {7, 0}};
    for (const auto &[unit, width] : units) {
        auto p = rectBottle(30, 20, 40, 0.3, unit);
        p->c4 = Color {0};
        p->drawRectBottle();
        for (size_t e : {2u, 3u}) {
            const auto &f = p->disenho.at(e)->FSclosed;
            const Color fills[3] = {c1, c1, Color {0}};
            const Color borders[3] = {RGB(100, 50, 25), RGB(100, 50, 25), Color {0}};
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(f[i]->FillColor, fills[i]);
                EXPECT_EQ(f[i]->BorderColor, borders[i]);
                EXPECT_EQ(f[i]->Border, 50);
                EXPECT_EQ(f[i]->Fill, 100);
                EXPECT_EQ(f[i]->BorderWidth, width) << unit;
            }
        }
    }

    // Odd channels: each is halved on its own, and no bit moves into the next channel.
    auto odd = rectBottle(30, 20, 40, 0.3);
    odd->c1 = RGB(201, 99, 51);
    odd->c4 = RGB(41, 81, 241);
    odd->drawRectBottle();
    const auto &f = odd->disenho.at(3)->FSclosed;
    EXPECT_EQ(f[0]->BorderColor, RGB(100, 49, 25));
    EXPECT_EQ(f[1]->BorderColor, RGB(100, 49, 25));
    EXPECT_EQ(f[2]->BorderColor, RGB(20, 40, 120));
}

// The probe finds the leftmost point of the rounded top for each standing pose's own footprint:
// below the centre line with the length along x, above it with the width along x; tr is tl
// reflected through the centre of the footprint's image.
TEST(PackageRectBottle, TangentPointsOfEachFootprint)
{
    const double L = 300, W = 100, H = 200;
    auto p = rectBottle(L, W, H, 0.25);
    p->drawRectBottle();
    for (const auto &[design, a, b] : {std::tuple {2u, L, W}, {3u, W, L}}) {
        SCOPED_TRACE("design " + std::to_string(design));
        const Tangents t = tangents(*p->disenho.at(design), H);
        const auto [x, y] = leftmost(a, b);
        EXPECT_NEAR(t.tx, x, 2);
        EXPECT_NEAR(t.ty, y, 2);
        EXPECT_EQ(t.tx, std::trunc(t.tx));
        EXPECT_EQ(t.ty, std::trunc(t.ty));
        EXPECT_EQ(t.rx, toInt32((a + b) * c - t.tx));
        EXPECT_EQ(t.ry, toInt32((b - a) * 0.5 - t.ty));
    }
    EXPECT_GT(tangents(*p->disenho[2], H).ty, 0);
    EXPECT_LT(tangents(*p->disenho[3], H).ty, 0);
}

// Exactly the pixel the probe's rule names: the rounded outline of the pose's footprint, in black,
// drawn conv(a / 2) down into a picture of its projection's size; the topmost non-white pixel of
// the leftmost column after column 0 that holds one, moved back up by the unrounded a / 2. Odd
// sizes make the unrounded half count.
TEST(PackageRectBottle, TangentPointIsTheProbedPixel)
{
    const double L = 301, W = 101, H = 150;
    auto p = rectBottle(L, W, H, 0.25);
    p->drawRectBottle();
    for (const auto &[design, a, b] : {std::tuple {2u, L, W}, {3u, W, L}}) {
        SCOPED_TRACE("design " + std::to_string(design));
        Picture picture(toInt32((a + b) * c), toInt32((a + b) * 0.5), 32);
        picture.graphics().ForeColor = white;
        picture.graphics().FillRect(0, 0, picture.Width(), picture.Height());
        const auto P = [](double x, double y) { return std::pair {(x + y) * c, (y - x) * 0.5}; };
        const std::pair<double, double> mids[4] = {P(0, b / 2), P(a / 2, 0), P(a, b / 2),
                                                   P(a / 2, b)};
        const std::pair<double, double> controls[4] = {P(0, 0), P(a, 0), P(a, b), P(0, b)};
        auto probe = Drafting::newPen(0, 1, Color {0}, 100, Color {0}, 100);
        for (int k = 0; k < 4; ++k) {
            const auto &[x1, y1] = mids[k];
            const auto &[x2, y2] = mids[(k + 1) % 4];
            probe->AddQuad(x1, y1, x2, y2, controls[k].first, controls[k].second);
        }
        picture.graphics().DrawObject(*probe, 0, toInt32(a * 0.5));

        const RGBSurface surface = picture.rgbSurface();
        int tx = 0, ty = 0;
        for (int i = 0; i < picture.Width() && tx == 0; ++i) {
            for (int j = 0; j < picture.Height(); ++j) {
                if (surface.Pixel(i, j) != white) {
                    tx = i, ty = toInt32(j - a * 0.5);
                    break;
                }
            }
        }
        const Tangents t = tangents(*p->disenho.at(design), H);
        EXPECT_EQ(t.tx, tx);
        EXPECT_EQ(t.ty, ty);
    }
}

// The figures through the named points of the footprint: edge midpoints, corners as control
// points, quarter points as controls towards the tangent points; each coordinate the projection's
// Double stored in single precision.
TEST(PackageRectBottle, FiguresThroughTheFootprintPoints)
{
    // Fractional sizes: in some of them a point's stored Single tells its factor apart from a
    // decimal a few units in the ninth place away (E3 of 300.2 by 100.2, of 100.2 by 300.4).
    const double H = 200.1, cap = 0.25;
    for (const auto &[L, W] : {std::pair {300.3, 100.2}, {300.2, 100.2}, {300.4, 100.2}}) {
        SCOPED_TRACE(Str(L) + " x " + Str(W));
        auto p = rectBottle(L, W, H, cap);
        p->drawRectBottle();
        for (const auto &[design, a, b] : {std::tuple {2u, L, W}, {3u, W, L}}) {
            SCOPED_TRACE("design " + std::to_string(design));
            const GraphicDesign &d = *p->disenho.at(design);
            // Whole numbers, read back through single precision at the top level.
            const Tangents read = tangents(d, H);
            const Tangents t = {std::round(read.tx), std::round(read.ty), std::round(read.rx),
                                std::round(read.ry)};
            using Pt = std::array<double, 2>;
            // A point of the package's frame, or a tangent point, at level z.
            const auto P = [](double x, double y, double z) {
                return Pt {(x + y) * c, (y - x) * 0.5 - z};
            };
            const auto E1 = [&](double z) { return P(0, b / 2, z); };
            const auto E2 = [&](double z) { return P(a / 2, 0, z); };
            const auto E3 = [&](double z) { return P(a, b / 2, z); };
            const auto E4 = [&](double z) { return P(a / 2, b, z); };
            const auto C = [&](double x, double y, double z) { return P(x, y, z); };
            const auto F1 = [&](double z) { return P(0, b / 4, z); };
            const auto F4 = [&](double z) { return P(3 * a / 4, b, z); };
            const auto TL = [&](double z) { return Pt {t.tx, t.ty - z}; };
            const auto TR = [&](double z) { return Pt {t.rx, t.ry - z}; };
            struct Expected
            {
                Pt from, to, control;
                int order;
            };
            const auto band = [&](double u, double l) {
                return std::vector<Expected> {
                    {TL(u), E1(u), F1(u), 1}, {E1(u), E4(u), C(0, b, u), 1},
                    {E4(u), TR(u), F4(u), 1}, {TR(u), TR(l), {}, 0},
                    {TR(l), E4(l), F4(l), 1}, {E4(l), E1(l), C(0, b, l), 1},
                    {E1(l), TL(l), F1(l), 1}};
            };
            const double capLevel = (1 - cap) * H;
            const std::vector<Expected> figures[3] = {{{E1(H), E2(H), C(0, 0, H), 1},
                                                       {E2(H), E3(H), C(a, 0, H), 1},
                                                       {E3(H), E4(H), C(a, b, H), 1},
                                                       {E4(H), E1(H), C(0, b, H), 1}},
                                                      band(H, capLevel),
                                                      band(capLevel, 0)};
            for (size_t f = 0; f < 3; ++f) {
                const auto &segs = d.FSclosed[f]->segments();
                ASSERT_EQ(segs.size(), figures[f].size());
                for (size_t i = 0; i < segs.size(); ++i) {
                    const Expected &e = figures[f][i];
                    const Segment &s = segs[i];
                    SCOPED_TRACE("figure " + std::to_string(f) + " segment " + std::to_string(i));
                    EXPECT_EQ(s.order, e.order);
                    EXPECT_EQ(s.x1, toSingle(e.from[0]));
                    EXPECT_EQ(s.y1, toSingle(e.from[1]));
                    EXPECT_EQ(s.x2, toSingle(e.to[0]));
                    EXPECT_EQ(s.y2, toSingle(e.to[1]));
                    if (e.order == 1) {
                        EXPECT_EQ(s.cx, toSingle(e.control[0]));
                        EXPECT_EQ(s.cy, toSingle(e.control[1]));
                    }
                }
            }
        }
    }
}

TEST(PackageRectBottle, SquareFootprintGivesEqualPoses)
{
    auto p = rectBottle(120.4, 120.4, 200, 0.3);
    p->drawRectBottle();
    for (size_t f = 0; f < 3; ++f)
        EXPECT_EQ(outline(*p->disenho[2]->FSclosed[f]), outline(*p->disenho[3]->FSclosed[f]));
}

// A large bottle is probed in a picture of at most 4,096 pixels a side, at a smaller scale, and
// its tangent points are still where the rounded top puts them. (The leftmost column of pixels
// meets the outline along a stretch, whose top is found: ty lies a little above the true point,
// more so at a smaller scale.)
TEST(PackageRectBottle, LargeBottleProbedAtAScale)
{
    const auto frame = probeFrame(10000, 5000);
    EXPECT_LE(frame.width, 4096);
    EXPECT_LE(frame.height, 4096);
    EXPECT_GE(frame.width, 4095);

    auto p = rectBottle(10000, 5000, 8000, 0.25);
    p->drawRectBottle();
    for (const auto &[design, a, b] : {std::tuple {2u, 10000.0, 5000.0}, {3u, 5000.0, 10000.0}}) {
        const Tangents t = tangents(*p->disenho.at(design), 8000);
        const auto [x, y] = leftmost(a, b);
        EXPECT_NEAR(t.tx, x, 2 / frame.scale) << design;
        EXPECT_NEAR(t.ty, y, 0.01 * (a + b)) << design;
        EXPECT_LT(t.ty, y) << design;
    }
}

// A vial whose footprint is under two units is probed at a larger scale and drawn: its tangent
// points lie on the rounded top to a fraction of a unit, unrounded, and tr is tl reflected exactly.
TEST(PackageRectBottle, SmallBottleProbedAtALargerScale)
{
    struct Case
    {
        double L, W;
        int32_t unit;
    } cases[] = {{1.5, 0.4, 2}, {1.2, 0.79, 1}, {0.003, 0.001, 0}, {1.9, 0.05, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(Str(k.L) + " x " + Str(k.W));
        const ProbeFrame frame = probeFrame(k.L, k.W);
        EXPECT_GT(frame.scale, 1);
        const double H = 3 * k.L;
        auto p = rectBottle(k.L, k.W, H, 0.25, k.unit);
        p->drawRectBottle();
        ASSERT_EQ(p->disenho.size(), 7u);
        for (const auto &[design, a, b] : {std::tuple {2u, k.L, k.W}, {3u, k.W, k.L}}) {
            SCOPED_TRACE("design " + std::to_string(design));
            ASSERT_EQ(p->disenho[design]->FSclosed.size(), 3u);
            const Tangents t = tangents(*p->disenho[design], H);
            const auto [x, y] = leftmost(a, b);
            const double pixel = 1 / frame.scale;
            EXPECT_NEAR(t.tx, x, 2 * pixel);
            EXPECT_NEAR(t.ty, y, 0.03 * (a + b));
            EXPECT_NE(t.tx, std::trunc(t.tx));
            // Read back through single precision, at the top level.
            const double tolerance = 4e-7 * (a + b + H);
            EXPECT_NEAR(t.rx, (a + b) * c - t.tx, tolerance);
            EXPECT_NEAR(t.ry, (b - a) * 0.5 - t.ty, tolerance);
        }
    }
}

// A footprint of two units or more is probed at one pixel per unit, as always: whole numbers.
TEST(PackageRectBottle, TwoUnitsProbedAsTheyAre)
{
    for (const auto &[L, W] : {std::pair {1.5, 0.5}, {2.0, 0.0}, {30.0, 20.0}}) {
        EXPECT_EQ(probeFrame(L, W).scale, 1) << L << " " << W;
        EXPECT_EQ(probeFrame(L, W).width, toInt32((L + W) * c)) << L << " " << W;
    }
    auto p = rectBottle(1.5, 0.5, 3, 0.25);
    p->drawRectBottle();
    const Tangents t = tangents(*p->disenho.at(2), 3);
    EXPECT_EQ(t.tx, std::trunc(t.tx));
    EXPECT_EQ(t.rx, std::trunc(t.rx));
}

// A footprint with a negative side is outlined over |L| + |W|: the probe is scaled by that
// extent, so its picture holds what it draws and stays within 4,096 pixels.
TEST(PackageRectBottle, NegativeSideProbedAtItsWholeExtent)
{
    const double L = -9e6, W = 9.0047e6;
    const ProbeFrame frame = probeFrame(L, W);
    EXPECT_EQ(frame.scale, maxProbeSide / ((-L + W) * c));
    EXPECT_LE(frame.width, 4096);
    EXPECT_GE(frame.width, 4095);
    auto p = rectBottle(L, W, 100, 0.25);
    p->drawRectBottle();
    ASSERT_EQ(p->disenho.size(), 7u);
    EXPECT_EQ(p->disenho[2]->FSclosed.size(), 3u);
    EXPECT_EQ(p->disenho[3]->FSclosed.size(), 3u);
}

// A footprint the probe cannot picture gives seven empty designs in place of the old ones.
TEST(PackageRectBottle, NoProbeNoShapes)
{
    const std::pair<double, double> sizes[] = {{0, 0},
                                               {-5, 5},
                                               {-10, 3},
                                               {std::nan(""), 4},
                                               {std::numeric_limits<double>::infinity(), 4},
                                               {1e308, 1e308},
                                               {5e-324, 0}};
    for (const auto &[L, W] : sizes) {
        auto p = rectBottle(L, W, 100, 0.2);
        p->disenho = {makeRef<GraphicDesign>()};
        p->disenho[0]->FSclosed.push_back(makeRef<StraightShape>());
        p->initDrawings();
        ASSERT_EQ(p->disenho.size(), 7u) << L << " " << W;
        for (const auto &d : p->disenho) {
            EXPECT_TRUE(d->FSclosed.empty());
            EXPECT_TRUE(d->elements.empty());
        }
    }
}

// Odd sizes that the probe can picture still give the seven designs.
TEST(PackageRectBottle, OddSizesStillSevenDesigns)
{
    const std::pair<double, double> sizes[] = {{-100, 300}, {1e300, 1e300}, {3, 0}, {1e-300, 0}};
    for (const auto &[L, W] : sizes) {
        auto p = rectBottle(L, W, 100, 0.2);
        p->initDrawings();
        EXPECT_EQ(p->disenho.size(), 7u) << L << " " << W;
    }
}

// Drawn: the rounded top and the cap band in c1, the body band in c4, between the side lines,
// and white around.
TEST(PackageRectBottle, StandingPosesDrawnWhereTheProjectionPutsThem)
{
    const double L = 160, W = 90, H = 220, cap = 0.3;
    auto p = rectBottle(L, W, H, cap);
    p->drawRectBottle();
    for (const auto &[design, a, b] : {std::tuple {2u, L, W}, {3u, W, L}}) {
        SCOPED_TRACE("design " + std::to_string(design));
        const Drawn pic = draw(*p->disenho[design], 260, 420, 20, 320);
        const Tangents t = tangents(*p->disenho[design], H);
        // On the front of the side, halfway round the nearest corner.
        const double x = a / 8, y = 7 * b / 8;
        EXPECT_EQ(pic.atPoint(a / 2, b / 2, H), c1); // top
        EXPECT_EQ(pic.atPoint(x, y, H * (1 - cap / 2)), c1); // cap band
        EXPECT_EQ(pic.atPoint(x, y, H * (1 - cap) / 2), c4); // body band
        EXPECT_EQ(pic.at(t.tx + 3, t.ty - H / 2), c4); // just inside the left side line
        EXPECT_EQ(pic.at(t.rx - 3, t.ry - H / 2), c4); // just inside the right one
        EXPECT_EQ(pic.at(t.tx - 3, t.ty - H / 2), white);
        EXPECT_EQ(pic.at(t.rx + 3, t.ry - H / 2), white);
        EXPECT_EQ(pic.atPoint(x, y, -4), white); // below the floor
        EXPECT_EQ(pic.atPoint(a, 0, H + 4), white); // the far corner is rounded off
    }
}

namespace {

// The probe's rule on a whole white picture, pixel by pixel: the topmost non-white pixel of the
// leftmost column after column 0 that holds one, else the topmost of column 0, else the row the
// outline was moved down to; moved back by the scale.
PackageFigures::RingPoint wholePictureTangent(const ProbeFrame &frame, double a, double b,
                                              int32_t unit)
{
    Picture picture(frame.width, frame.height, 32);
    const double down = a * frame.scale * 0.5;
    picture.graphics().DrawObject(*PackageFigures::probeOutline(frame, a, b, unit), 0,
                                  toInt32(down));
    const RGBSurface surface = picture.rgbSurface();
    int32_t column = 0;
    double row = down;
    for (int32_t i = 0; i < picture.Width() && column == 0; ++i) {
        for (int32_t j = 0; j < picture.Height(); ++j) {
            if (surface.Pixel(i, j) != white) {
                column = i;
                row = j;
                break;
            }
        }
    }
    // Whole numbers of the length unit, unless the picture is finer than that.
    const auto moved = [&frame](double v) { return frame.scale > 1 ? v : double(toInt32(v)); };
    return {moved(column / frame.scale), moved((row - down) / frame.scale)};
}

} // namespace

// The probe draws and reads only a window of its picture; it finds the same pixel as the whole
// picture does, for small, odd, capped and misshapen footprints, with an opaque and a faint pen.
TEST(PackageRectBottle, ProbeWindowFindsTheWholePicturesPixel)
{
    // Both poses of each footprint are probed, so each size stands for its swap too.
    const std::pair<double, double> sizes[] = {{1, 1},
                                               {2, 1},
                                               {3, 0},
                                               {7.3, 2.1},
                                               {30, 20},
                                               {300, 150},
                                               {301, 101},
                                               {160.7, 90.3},
                                               {1000, 1},
                                               {2364, 2365},
                                               {4730, 1},
                                               {10000, 5000},
                                               {10001, 4999.9},
                                               {123456.7, 89},
                                               {1e9, 3},
                                               {-100, 300},
                                               {-1e6, 1e6 + 5000},
                                               {1e300, 1e300},
                                               {0.4, 1.7},
                                               {1.5, 0.4},
                                               {1.2, 0.79},
                                               {0.003, 0.001},
                                               {-9e6, 9.0047e6},
                                               {-9e6, 9e6 + 1}};
    for (const auto &[L, W] : sizes) {
        // Unit 0's pen is opaque; the others are faint, and Qt blends them with more rounding.
        for (int32_t unit : {0, 2}) {
            const auto frame = probeFrame(L, W);
            if (!frame.runs())
                continue;
            SCOPED_TRACE(std::to_string(L) + " x " + std::to_string(W) + " unit "
                         + std::to_string(unit));
            for (const auto &[a, b] : {std::pair {L, W}, {W, L}}) {
                const auto fast = PackageFigures::probeTangent(frame, a, b, unit);
                const auto whole = wholePictureTangent(frame, a, b, unit);
                EXPECT_EQ(fast.x, whole.x);
                EXPECT_EQ(fast.y, whole.y);
            }
        }
    }
}
