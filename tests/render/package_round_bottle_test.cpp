// Round bottles: seventeen figures on the body ring and the cap ring, the neck and cap centred on
// the body, drawn upright whatever the code.

#include "package_test_support.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace packtest;

namespace {

const Color c1 = RGB(60, 144, 68), c4 = RGB(40, 80, 240);

Ref<Package> bottle(double d, double h, double body, double cap, double capDiam)
{
    auto p = makeRef<Package>();
    p->type = 2;
    p->diameter = d;
    p->height = h;
    p->body = body;
    p->cap = cap;
    p->cap_diam = capDiam;
    p->c1 = c1;
    p->c4 = c4;
    return p;
}

} // namespace

TEST(PackageRoundBottle, DesignZeroOfThree)
{
    const std::pair<int32_t, int32_t> codes[] = {{0, 3}, {3, 3}, {5, 5}, {6, 6}, {9, 9}};
    const int segments[17] = {6, 2, 2, 2, 8, 6, 2, 2, 2, 6, 2, 2, 2, 6, 2, 2, 2};
    for (const auto &[arrived, kept] : codes) {
        auto p = bottle(80, 200, 0.6, 0.25, 0.5);
        p->orientation = arrived;
        p->disenho = {makeRef<GraphicDesign>(), makeRef<GraphicDesign>(), makeRef<GraphicDesign>(),
                      makeRef<GraphicDesign>()};
        for (int call = 0; call < 2; ++call) {
            p->initDrawings();
            EXPECT_EQ(p->orientation, kept);
            ASSERT_EQ(p->disenho.size(), 3u);
            EXPECT_TRUE(p->disenho[1].isNil());
            EXPECT_TRUE(p->disenho[2].isNil());
            const GraphicDesign &d = *p->disenho[0];
            EXPECT_EQ(d.elements, shapeEntries(17));
            ASSERT_EQ(d.FSclosed.size(), 17u);
            for (size_t f = 0; f < 17; ++f)
                EXPECT_EQ(d.FSclosed[f]->Count(), segments[f]) << f;
        }
    }
}

// The cap inset and the levels: neck and cap figures move by the inset as a whole, the shoulder
// adds it to the cap ring's points; the neck level is single precision on the shoulder and double
// on the neck.
TEST(PackageRoundBottle, InsetAndLevelsExact)
{
    {
        auto p = bottle(80, 200, 0.6, 0.25, 0.5);
        p->drawBottle();
        const GraphicDesign &d = *p->disenho[0];
        const double inset = toSingle(0.866025403 * 40);
        auto cap = Package().getCylinderPoints(40, 0);
        const auto [x14, y14] = ringPoint(*cap, 14);
        // Back of the shoulder, segment 4: cap ring 14 to 15 at the neck level 150.
        const Segment s = d.FSclosed[0]->segments()[3];
        EXPECT_EQ(s.x1, toSingle(x14 + inset));
        EXPECT_EQ(s.y1, toSingle(y14 - 150));
        // The neck's front face starts at cap ring 14, moved by the inset after it was added.
        const Segment n = d.FSclosed[5]->segments()[0];
        EXPECT_EQ(n.x1, toSingle(x14) + inset);
        EXPECT_EQ(n.y1, toSingle(y14 - 150));
    }
    {
        // 0.7 x 101.3 is not a float, and the two neck levels give different drawn points.
        auto p = bottle(50, 101.3, 0.5, 0.3, 0.4);
        p->drawBottle();
        const GraphicDesign &d = *p->disenho[0];
        auto cap = Package().getCylinderPoints(0.4 * 50, 0);
        const double y9 = ringPoint(*cap, 9).second;
        const double neckSingle = toSingle(101.3 * (1 - 0.3)), neckDouble = (1 - 0.3) * 101.3;
        ASSERT_NE(toSingle(y9 - neckSingle), toSingle(y9 - neckDouble));
        EXPECT_EQ(d.FSclosed[5]->segments()[2].y2, toSingle(y9 - neckDouble)); // neck front
        EXPECT_EQ(d.FSclosed[9]->segments()[3].y1, toSingle(y9 - neckSingle)); // shoulder front
        EXPECT_EQ(d.FSclosed[0]->segments()[4].y1,
                  toSingle(ringPoint(*cap, 0).second - neckSingle));
    }
}

// Each figure's outline, as ring points of the body ring (B), the cap ring centred by its points
// (C) or by the figure's move (N), at a level.
TEST(PackageRoundBottle, OutlinesThroughTheRings)
{
    const double d = 80.3, h = 200.7, bodyShare = 0.55, capShare = 0.2, capDiam = 0.45;
    auto p = bottle(d, h, bodyShare, capShare, capDiam);
    p->drawBottle();
    const double inset = toSingle((d * 0.866025403) * (1 - capDiam));
    const double top = h * bodyShare, neck = toSingle(h * (1 - capShare));
    const double neckD = (1 - capShare) * h;
    auto bodyRing = Package().getCylinderPoints(d, 0);
    auto capRing = Package().getCylinderPoints(capDiam * d, 0);
    enum R { B, C, N };
    struct Run
    {
        std::vector<int> points;
        R ring;
        double level;
    };
    std::vector<int> all;
    for (int k = 0; k < 16; ++k)
        all.push_back(k);
    // Three bands over the ring points a to a - 1, for a = 4, 5, 6 behind and 9, 8, 7 in front.
    const auto bands = [](R r1, double l1, R r2, double l2, bool back) {
        std::vector<std::vector<Run>> v;
        for (int a : back ? std::array<int, 3> {4, 5, 6} : std::array<int, 3> {9, 8, 7})
            v.push_back({{{a, a - 1}, r1, l1}, {{a - 1, a}, r2, l2}});
        return v;
    };
    std::vector<std::vector<Run>> expected;
    expected.push_back({{{3, 2, 1, 0, 15, 14}, B, top}, {{14, 15, 0, 1, 2, 3}, C, neck}});
    for (auto &b : bands(C, neck, B, top, true))
        expected.push_back(b);
    expected.push_back({{all, N, h}});
    expected.push_back({{{14, 13, 12, 11, 10, 9}, N, neckD}, {{9, 10, 11, 12, 13, 14}, N, h}});
    for (auto &b : bands(N, h, N, neckD, false))
        expected.push_back(b);
    expected.push_back({{{14, 13, 12, 11, 10, 9}, B, top}, {{9, 10, 11, 12, 13, 14}, C, neck}});
    for (auto &b : bands(C, neck, B, top, false))
        expected.push_back(b);
    expected.push_back({{{14, 13, 12, 11, 10, 9}, B, 0}, {{9, 10, 11, 12, 13, 14}, B, top}});
    for (auto &b : bands(B, top, B, 0, false))
        expected.push_back(b);
    ASSERT_EQ(expected.size(), 17u);

    const GraphicDesign &design = *p->disenho[0];
    for (size_t f = 0; f < 17; ++f) {
        SCOPED_TRACE("figure " + std::to_string(f));
        std::vector<std::pair<double, double>> want;
        for (const Run &run : expected[f]) {
            for (int k : run.points) {
                const auto [x, y] = ringPoint(run.ring == B ? *bodyRing : *capRing, k);
                // Each coordinate is stored in single precision; the neck and cap are moved
                // by the inset after that.
                const double X = run.ring == B ? toSingle(x)
                    : run.ring == C            ? toSingle(x + inset)
                                               : toSingle(x) + inset;
                want.emplace_back(X, toSingle(y - run.level));
            }
        }
        const auto got = corners(*design.FSclosed[f]);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << i;
    }
}

// Faces in c1 (neck and cap) and c4, bands darkened by 0.75, 0.625 and 0.5, made whole by
// truncation: c1 (60, 144, 68) gives (45, 108, 51), (37, 90, 42) and (30, 72, 34).
TEST(PackageRoundBottle, ColoursOfTheBlocks)
{
    auto p = bottle(80, 200, 0.6, 0.25, 0.5);
    p->unit = 2;
    p->drawBottle();
    const Color a = RGB(30, 60, 180), b = RGB(25, 50, 150), k = RGB(20, 40, 120);
    const Color ca = RGB(45, 108, 51), cb = RGB(37, 90, 42), ck = RGB(30, 72, 34);
    const std::array<Color, 17> fills = {c4, a, b, k, c1, c1, ca, cb, ck, c4, a, b, k, c4, a, b, k};
    const GraphicDesign &d = *p->disenho[0];
    for (size_t f = 0; f < 17; ++f) {
        EXPECT_EQ(d.FSclosed[f]->FillColor, fills[f]) << f;
        EXPECT_EQ(d.FSclosed[f]->BorderColor, fills[f]) << f;
        EXPECT_EQ(d.FSclosed[f]->BorderWidth, 0.03937007874015748);
    }
}

// The neck and cap keep their place in copies: a clone and a merge show them centred on the body.
TEST(PackageRoundBottle, NeckStaysCentredThroughCloneAndAdd)
{
    auto p = bottle(100, 200, 0.6, 0.25, 0.5);
    p->drawBottle();
    auto merged = makeRef<GraphicDesign>();
    merged->add(p->disenho[0], 0, 0, 0);
    for (const auto &d : {p->disenho[0], p->disenho[0]->clone(), merged}) {
        // The cap's top disc around the body's axis, X = 0.866025403 x 100.
        double lo = 1e9, hi = -1e9;
        for (const auto &[x, y] : outline(*d->FSclosed.at(4)))
            lo = std::min(lo, x), hi = std::max(hi, x);
        EXPECT_NEAR((lo + hi) / 2, 86.6025403, 1e-3);
    }
}

// Drawn: the cap in c1 over the body in c4, the sides darkening to the right, white around.
TEST(PackageRoundBottle, DrawnWhereTheProjectionPutsIt)
{
    const double d = 80, h = 200, r = d / 2;
    auto p = bottle(d, h, 0.6, 0.25, 0.5);
    p->orientation = 6; // drawn upright all the same
    p->initDrawings();
    const Drawn pic = draw(*p->disenho[0], 260, 300, 40, 260);
    const double axis = d * c; // drawn X of the bottle's axis
    EXPECT_EQ(pic.at(axis, -h), c1); // top of the cap
    EXPECT_EQ(pic.atPoint(r - 0.7 * 10, r + 0.7 * 10, 175), c1); // front of the neck
    EXPECT_EQ(pic.atPoint(r - 0.7 * r, r + 0.7 * r, 60), c4); // front of the body
    EXPECT_EQ(pic.atPoint(r - 0.5 * r, r + 0.5 * r, 135), c4); // front of the shoulder
    // The body's right-hand bands, from the nearest point towards the right silhouette.
    const Color a = RGB(30, 60, 180), b = RGB(25, 50, 150), k = RGB(20, 40, 120);
    const double pi = 3.141592653589793;
    const std::pair<double, Color> bands[] = {{191.25, a}, {168.75, b}, {146.25, k}};
    for (const auto &[t, colour] : bands) {
        const double u = (t - 90) * pi / 180;
        EXPECT_EQ(pic.atPoint(r + r * std::cos(u), r + r * std::sin(u), 60), colour) << t;
    }
    EXPECT_EQ(pic.at(axis, -h - 18), white);
    EXPECT_EQ(pic.at(axis, r * 0.7072 + 4), white); // below the nearest point of the base
    EXPECT_EQ(pic.at(-3, -30), white);
    EXPECT_EQ(pic.at(2 * axis + 3, -30), white);
    EXPECT_EQ(pic.at(axis - 30, -190), white); // beside the neck
}
