// Accessories of the loaded pallet: corner boards, straps with their pieces down the pallet's
// sides, the centre-of-gravity marker, and where the composition puts them.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "pallet_test_support.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "platform/text.h"
#include "records/pallet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

using namespace pallet_test;

namespace {

constexpr double c = 0.866025403;
constexpr double inch = 0.03937007874015748;

struct XY
{
    double x, y;
    bool operator==(const XY &o) const { return x == o.x && y == o.y; }
};

std::ostream &operator<<(std::ostream &os, const XY &p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

// The vertices of a figure in order (two per segment), as stored.
std::vector<XY> vertices(const Ref<StraightShape> &f)
{
    std::vector<XY> v;
    for (const auto &s : f->segments()) {
        v.push_back({s.x1, s.y1});
        v.push_back({s.x2, s.y2});
    }
    return v;
}

// A screen point as addDLine stores it.
XY single(double x, double y)
{
    return {toSingle(x), toSingle(y)};
}

// A point measured from the load origin (ox, oy), or with (0, 0) from the design's origin.
XY from(double ox, double oy, double x, double y, double z)
{
    return single(ox + c * (x + y), oy + 0.5 * (y - x) - z);
}

std::vector<std::string> entries(const std::string &kind, int32_t count)
{
    std::vector<std::string> e;
    for (int32_t i = 0; i < count; ++i)
        e.push_back(kind + " " + Str(i));
    return e;
}

// A pallet whose pens fail once failPens is set, as a failing colour table read would.
class FailingPens : public Pallet
{
public:
    bool failPens = false;
    Ref<StraightShape> newPen(int32_t unit, double width, Color borderColor, double borderOpacity,
                              Color fillColor, double fillOpacity) override
    {
        if (failPens)
            throw std::out_of_range("no such colour");
        return Pallet::newPen(unit, width, borderColor, borderOpacity, fillColor, fillOpacity);
    }
};

// Pallet 120 x 100 x 15 in centimetres, filled exactly by a load 100 high, centre (60, 50, 45).
Ref<Pallet> markedPallet()
{
    auto p = makeRef<Pallet>();
    p->unit = 1;
    p->palletlength = p->loadlength = 120;
    p->palletwidth = p->loadwidth = 100;
    p->palletheight = 15;
    p->loadheight = 100;
    p->gravity_xyz = "60 50 45";
    return p;
}

// Pallet 1200 x 800 x 150 in millimetres with a load of the same footprint.
Ref<Pallet> strappedPallet()
{
    Globals::setStandardColours();
    auto p = makeRef<Pallet>();
    p->palletlength = p->loadlength = 1200;
    p->palletwidth = p->loadwidth = 800;
    p->palletheight = 150;
    p->loadheight = 1000;
    return p;
}

} // namespace

// --- centre-of-gravity marker ---

TEST(GravityMarker, BarsAndDotsOnTheFacesOfALoadThatFillsItsPallet)
{
    struct Case
    {
        int32_t view;
        std::vector<std::vector<XY>> bars;
        std::vector<XY> dots;
    };
    const std::vector<Case> cases = {
        {0,
         {{{49 * c, -35}, {-11 * c, -5}, {-9 * c, -5}, {51 * c, -35}},
          {{159 * c, -40}, {219 * c, -10}, {221 * c, -10}, {161 * c, -40}},
          {{110 * c - 1, -120}, {110 * c - 1, -180}, {110 * c + 1, -180}, {110 * c + 1, -120}}},
         {{50 * c, -35},
          {160 * c, -40},
          {110 * c + 0.5, -120},
          {-10 * c, -5},
          {220 * c, -10},
          {110 * c + 0.5, -180}}},
        // Turned: the centre's length coordinate runs along y; the upright bar is c narrower.
        {1,
         {{{59 * c, -30}, {-c, 0}, {c, 0}, {61 * c, -30}},
          {{169 * c, -25}, {229 * c, 5}, {231 * c, 5}, {171 * c, -25}},
          {{109 * c, -110}, {109 * c, -170}, {111 * c, -170}, {111 * c, -110}}},
         {{60 * c, -30},
          {170 * c, -25},
          {110 * c + 0.5, -110},
          {0, 0},
          {230 * c, 5},
          {110 * c + 0.5, -170}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("view " + std::to_string(k.view));
        auto p = markedPallet();
        Ref<GraphicDesign> d = p->createGravityArrows(k.view, 0, -15);
        ASSERT_FALSE(d.isNil());
        ASSERT_EQ(d->FSclosed.size(), 3u);
        for (size_t b = 0; b < 3; ++b) {
            std::vector<XY> expected;
            for (const XY &v : k.bars[b])
                expected.push_back(single(v.x, v.y));
            EXPECT_EQ(vertices(d->FSclosed[b]), expected) << "bar " << b + 1;
        }
        ASSERT_EQ(d->CSclosed.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ((XY {d->CSclosed[i]->X(), d->CSclosed[i]->Y()}), k.dots[i]) << "dot " << i;
        std::vector<std::string> expected = entries("oval", 6);
        for (const auto &e : entries("shape", 3))
            expected.push_back(e);
        EXPECT_EQ(d->elements, expected);
        EXPECT_TRUE(d->theLines.empty());
        EXPECT_TRUE(d->texto.empty());
    }
}

// Whatever the input, every bar is a parallelogram whose ends run along the screen's X axis and
// three figures and six dots are drawn; a view other than 0 and 1 is view 1.
TEST(GravityMarker, ParallelogramsSizesAndColoursForAnyInput)
{
    struct Case
    {
        int32_t unit;
        int32_t view;
        std::string gravity;
        double loadlength;
        double dot; // width and height of a dot
        double border;
    };
    const double t2 = 10 * inch;
    const std::vector<Case> cases = {
        {0, 0, "612.3 401.7 455.1", 1210.3, 40, 2},
        {1, 1, "60.1 50.2 45.3 9 9", 120.1, 4, 0.2},
        {2, 0, "600", 47.3, 4 * t2, 2 * inch},
        {2, 1, "abc 12.5x 3", 47.3, 4 * t2, 2 * inch},
        {7, 0, "60 50 45", 120, 0, 0},
        {1, 0, "60 50 45", 0, 4, 0.2}, // no length: the bars flatten across their inner ends
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("unit " + std::to_string(k.unit) + " view " + std::to_string(k.view) + " \""
                     + k.gravity + "\"");
        auto p = markedPallet();
        p->unit = k.unit;
        p->gravity_xyz = k.gravity;
        p->loadlength = k.loadlength;
        p->loadwidth = 80.3;
        Ref<GraphicDesign> d = p->createGravityArrows(k.view, 10.1, -15.3);
        ASSERT_FALSE(d.isNil());
        ASSERT_EQ(d->FSclosed.size(), 3u);
        ASSERT_EQ(d->CSclosed.size(), 6u);
        ASSERT_EQ(d->elements.size(), 9u);
        for (size_t b = 0; b < 3; ++b) {
            const auto &bar = *d->FSclosed[b];
            EXPECT_EQ(bar.BorderWidth, k.border);
            EXPECT_EQ(bar.FillColor, RGB(0, 100, 255));
            EXPECT_EQ(bar.BorderColor, RGB(0, 100, 255));
            EXPECT_EQ(bar.Fill, 100);
            EXPECT_EQ(bar.Border, 100);
            const auto v = vertices(d->FSclosed[b]);
            ASSERT_EQ(v.size(), 4u);
            EXPECT_EQ(v[0].y, v[3].y) << "bar " << b;
            EXPECT_EQ(v[1].y, v[2].y) << "bar " << b;
            EXPECT_NEAR(v[3].x - v[0].x, v[2].x - v[1].x, 1e-3) << "bar " << b;
            EXPECT_GE(v[3].x, v[0].x) << "bar " << b;
            if (k.loadlength == 0) {
                EXPECT_EQ(v[0], v[1]);
                EXPECT_EQ(v[2], v[3]);
            }
        }
        for (size_t i = 0; i < 6; ++i) {
            const auto &dot = *d->CSclosed[i];
            EXPECT_EQ(dot.Width, k.dot);
            EXPECT_EQ(dot.Height, k.dot);
            EXPECT_EQ(dot.FillColor, RGB(0, 100, 255));
        }
        if (k.loadlength == 0) {
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(d->CSclosed[i]->Y(), d->CSclosed[i + 3]->Y());
        }
    }

    // "600" is the centre (600, 0, 0): the left bar starts at the load origin's height.
    auto p = markedPallet();
    p->gravity_xyz = "600";
    Ref<GraphicDesign> d = p->createGravityArrows(0, 0, -15);
    EXPECT_EQ(d->CSclosed[0]->X(), 0);
    EXPECT_EQ(d->CSclosed[0]->Y(), -15);
    EXPECT_EQ(d->CSclosed[2]->X(), c * 600 + 0.5);

    // View 5 draws what view 1 draws.
    auto v1 = vertices(markedPallet()->createGravityArrows(1, 3, 4)->FSclosed[2]);
    EXPECT_EQ(vertices(markedPallet()->createGravityArrows(5, 3, 4)->FSclosed[2]), v1);
}

TEST(GravityMarker, AFailureGivesNoDesign)
{
    auto p = makeRef<FailingPens>();
    p->gravity_xyz = "1 2 3";
    p->failPens = true;
    EXPECT_TRUE(p->createGravityArrows(0, 0, 0).isNil());
}

// The outer end of bar 2 is drawn with its terms grouped as (width - x) + h in view 0, and for
// P3 of view 1 as (length + h) - y. An origin that brings that end to 0 shows the grouping: the
// other one leaves about 1e-14 there, which the Single rounding keeps.
TEST(GravityMarker, OuterEndOfBarTwoKeepsItsGrouping)
{
    auto p = markedPallet();
    p->loadlength = 100.1; // h = 50.05
    p->loadwidth = 70;

    p->gravity_xyz = "6.1 0 0";
    const double B2 = (70 - 6.1) + 0.5 * 100.1;
    auto d0 = p->createGravityArrows(0, 0, -0.5 * B2);
    const auto v0 = vertices(d0->FSclosed[1]);
    EXPECT_EQ(v0[1].y, 0);
    EXPECT_EQ(v0[2].y, 0);
    EXPECT_EQ(d0->CSclosed[4]->Y(), 0);

    p->gravity_xyz = "0 0.4 0";
    const double L = 100.1, h = 0.5 * L, y = 0.4, t = 1;
    const double ox = -(c * (((L + h) + y) + t)), oy = -0.5 * ((L + h) - y);
    auto d1 = p->createGravityArrows(1, ox, oy);
    const auto v1 = vertices(d1->FSclosed[1]);
    EXPECT_EQ(v1[2], (XY {0, 0}));
    // P2 and dot 4 keep (length - y) + h, which is not quite 0 here.
    EXPECT_EQ(v1[1].y, toSingle(oy + 0.5 * ((L - y) + h)));
    EXPECT_NE(v1[1].y, 0);
    EXPECT_EQ(d1->CSclosed[4]->Y(), v1[1].y);
}

// --- straps ---

TEST(Straps, BoardsStrapsAndPiecesDownThePallet)
{
    auto p = strappedPallet();
    Ref<GraphicDesign> d = p->createStraps(0, 0, -150, 1000);
    ASSERT_EQ(d->FSclosed.size(), 26u);
    EXPECT_EQ(d->elements, entries("shape", 26));

    const double T = 14.29, S = 50;
    // Figure 15, the top band along y at 2.5/9, starts T outside the load on top of the boards.
    EXPECT_EQ(vertices(d->FSclosed[14]).at(0), from(0, -150, 2.5 * 1200 / 9 - 25, -T, 1000 + T));
    // Figure 19, its side band, starts at the footprint's edge on the pallet's top.
    EXPECT_EQ(vertices(d->FSclosed[18]).at(0), from(0, 0, 0, 2.5 * 800 / 9 - 25, 150));
    // Figures 12 and 13 meet the load's edge under the left board's end.
    for (size_t f : {11u, 12u})
        EXPECT_EQ(vertices(d->FSclosed[f]).at(1),
                  single(6.928203224 * 800 / 9, -150 - 1000.0 + 4 * 800.0 / 9))
            << f;
    // The pieces down the pallet: the straps along x to 3/4 of its height, along y to 7/8.
    const auto d1 = vertices(d->FSclosed[22]);
    EXPECT_EQ(d1.at(0), from(0, 0, 0, 2.5 * 800 / 9 - S / 2, 0.75 * 150));
    EXPECT_EQ(d1.at(2), from(0, 0, 0, 2.5 * 800 / 9 + S / 2, 150));
    const auto d3 = vertices(d->FSclosed[24]);
    EXPECT_EQ(d3.at(0), from(0, 0, 2.5 * 1200 / 9 - S / 2, 800, 0.875 * 150));
    EXPECT_EQ(d3.at(2), from(0, 0, 2.5 * 1200 / 9 + S / 2, 800, 150));
    EXPECT_EQ(vertices(d->FSclosed[25]).at(3),
              from(0, 0, 6.5 * 1200 / 9 + S / 2, 800, 0.875 * 150));

    for (size_t f = 0; f < 26; ++f) {
        const auto &fig = *d->FSclosed[f];
        EXPECT_EQ(fig.FillColor, f < 14 ? RGB(128, 84, 57) : RGB(179, 179, 179)) << f;
        EXPECT_EQ(fig.BorderColor, RGB(0, 0, 0)) << f;
        EXPECT_EQ(fig.BorderWidth, 1) << f;
        EXPECT_EQ(fig.Fill, 100) << f;
        EXPECT_EQ(vertices(d->FSclosed[f]).size(), 4u) << f;
    }

    // A load 10 longer or 10 wider than its pallet: no pieces down the pallet.
    for (auto [length, width] : {std::pair {1210.0, 800.0}, std::pair {1200.0, 810.0}}) {
        p->loadlength = length;
        p->loadwidth = width;
        Ref<GraphicDesign> over = p->createStraps(0, 0, -150, 1000);
        EXPECT_EQ(over->FSclosed.size(), 22u) << length << " x " << width;
        EXPECT_EQ(over->elements, entries("shape", 22));
    }
}

// Every figure by unit code (board thickness T, leg G, strap width S) and pallet view (the load's
// extents Lx, Wy and the footprint's Mx, My), fractions included.
TEST(Straps, EveryFigureByUnitAndView)
{
    struct Case
    {
        int32_t unit, view;
        double T, G, S, border;
        double length = 1180.5, width = 790.3; // the load on a pallet 1200 x 800
    };
    const std::vector<Case> cases = {
        {0, 0, 14.29, 100, 50, 1},
        {1, 0, 1.429, 10, 5, 0.1},
        {2, 1, 0.56, 4, 2, inch},
        {7, 0, 0, 0, 0, 0},
        {0, 1, 14.29, 100, 50, 1},
        // Overhanging loads: the footprint is the load, and no pieces go down the pallet.
        {0, 0, 14.29, 100, 50, 1, 1230.5, 820.7},
        {1, 1, 1.429, 10, 5, 0.1, 1230.5, 820.7},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("unit " + std::to_string(k.unit) + " view " + std::to_string(k.view) + " load "
                     + Str(k.length) + " x " + Str(k.width));
        auto p = strappedPallet();
        p->unit = k.unit;
        p->loadlength = k.length;
        p->loadwidth = k.width;
        p->palletheight = 150.7;
        const double ox = 12.3, oy = -153.1, D = 1000.7, H = 150.7;
        const double Lx = k.view == 0 ? k.length : k.width, Wy = k.view == 0 ? k.width : k.length;
        const double maxLength = std::max(1200.0, k.length), maxWidth = std::max(800.0, k.width);
        const double Mx = k.view == 0 ? maxLength : maxWidth,
                     My = k.view == 0 ? maxWidth : maxLength;
        const double T = k.T, G = k.G, S = k.S;
        auto L = [&](double x, double y, double z) { return from(ox, oy, x, y, z); };
        auto F = [&](double x, double y, double z) { return from(0, 0, x, y, z); };
        const std::vector<std::vector<XY>> figures = {
            {L(Lx / 9, -T, D + T), L(8 * Lx / 9, -T, D + T), L(8 * Lx / 9, G - T, D + T),
             L(Lx / 9, G - T, D + T)},
            {L(Lx / 9, 0, D), L(Lx / 9, -T, D + T), L(Lx / 9, G - T, D + T), L(Lx / 9, G - T, D)},
            {L(Lx / 9, G - T, D), L(Lx / 9, G - T, D + T), L(8 * Lx / 9, G - T, D + T),
             L(8 * Lx / 9, G - T, D)},
            {L(Lx - G + T, Wy / 9, D + T), L(Lx + T, Wy / 9, D + T), L(Lx + T, 8 * Wy / 9, D + T),
             L(Lx - G + T, 8 * Wy / 9, D + T)},
            {L(Lx - G + T, Wy / 9, D), L(Lx - G + T, Wy / 9, D + T),
             L(Lx - G + T, 8 * Wy / 9, D + T), L(Lx - G + T, 8 * Wy / 9, D)},
            {L(Lx - G + T, 8 * Wy / 9, D), L(Lx - G + T, 8 * Wy / 9, D + T),
             L(Lx + T, 8 * Wy / 9, D + T), L(Lx, 8 * Wy / 9, D)},
            {L(Lx / 9, Wy - G + T, D + T), L(8 * Lx / 9, Wy - G + T, D + T),
             L(8 * Lx / 9, Wy + T, D + T), L(Lx / 9, Wy + T, D + T)},
            {L(Lx / 9, Wy - G + T, D), L(Lx / 9, Wy - G + T, D + T), L(Lx / 9, Wy + T, D + T),
             L(Lx / 9, Wy, D)},
            {L(Lx / 9, Wy, D), L(Lx / 9, Wy + T, D + T), L(Lx / 9, Wy + T, D + T - G),
             L(Lx / 9, Wy, D + T - G)},
            {L(Lx / 9, Wy + T, D + T - G), L(Lx / 9, Wy + T, D + T), L(8 * Lx / 9, Wy + T, D + T),
             L(8 * Lx / 9, Wy + T, D + T - G)},
            {L(-T, Wy / 9, D + T), L(G - T, Wy / 9, D + T), L(G - T, 8 * Wy / 9, D + T),
             L(-T, 8 * Wy / 9, D + T)},
            {L(-T, 8 * Wy / 9, D + T), L(0, 8 * Wy / 9, D), L(G - T, 8 * Wy / 9, D),
             L(G - T, 8 * Wy / 9, D + T)},
            {L(-T, 8 * Wy / 9, D + T), L(0, 8 * Wy / 9, D), L(0, 8 * Wy / 9, D + T - G),
             L(-T, 8 * Wy / 9, D + T - G)},
            {L(-T, 8 * Wy / 9, D + T), L(-T, 8 * Wy / 9, D + T - G), L(-T, Wy / 9, D + T - G),
             L(-T, Wy / 9, D + T)},
            {L(2.5 * Lx / 9 - S / 2, -T, D + T), L(2.5 * Lx / 9 - S / 2, Wy + T, D + T),
             L(2.5 * Lx / 9 + S / 2, Wy + T, D + T), L(2.5 * Lx / 9 + S / 2, -T, D + T)},
            {L(6.5 * Lx / 9 - S / 2, -T, D + T), L(6.5 * Lx / 9 - S / 2, Wy + T, D + T),
             L(6.5 * Lx / 9 + S / 2, Wy + T, D + T), L(6.5 * Lx / 9 + S / 2, -T, D + T)},
            {L(-T, 2.5 * Wy / 9 - S / 2, D + T), L(Lx + T, 2.5 * Wy / 9 - S / 2, D + T),
             L(Lx + T, 2.5 * Wy / 9 + S / 2, D + T), L(-T, 2.5 * Wy / 9 + S / 2, D + T)},
            {L(-T, 6.5 * Wy / 9 - S / 2, D + T), L(Lx + T, 6.5 * Wy / 9 - S / 2, D + T),
             L(Lx + T, 6.5 * Wy / 9 + S / 2, D + T), L(-T, 6.5 * Wy / 9 + S / 2, D + T)},
            {F(0, 2.5 * My / 9 - S / 2, H), L(-T, 2.5 * Wy / 9 - S / 2, D + T),
             L(-T, 2.5 * Wy / 9 + S / 2, D + T), F(0, 2.5 * My / 9 + S / 2, H)},
            {F(0, 6.5 * My / 9 - S / 2, H), L(-T, 6.5 * Wy / 9 - S / 2, D + T),
             L(-T, 6.5 * Wy / 9 + S / 2, D + T), F(0, 6.5 * My / 9 + S / 2, H)},
            {F(2.5 * Mx / 9 - S / 2, My, H), L(2.5 * Lx / 9 - S / 2, Wy + T, D + T),
             L(2.5 * Lx / 9 + S / 2, Wy + T, D + T), F(2.5 * Mx / 9 + S / 2, My, H)},
            {F(6.5 * Mx / 9 - S / 2, My, H), L(6.5 * Lx / 9 - S / 2, Wy + T, D + T),
             L(6.5 * Lx / 9 + S / 2, Wy + T, D + T), F(6.5 * Mx / 9 + S / 2, My, H)},
            {F(0, 2.5 * My / 9 - S / 2, 0.75 * H), F(0, 2.5 * My / 9 - S / 2, H),
             F(0, 2.5 * My / 9 + S / 2, H), F(0, 2.5 * My / 9 + S / 2, 0.75 * H)},
            {F(0, 6.5 * My / 9 - S / 2, 0.75 * H), F(0, 6.5 * My / 9 - S / 2, H),
             F(0, 6.5 * My / 9 + S / 2, H), F(0, 6.5 * My / 9 + S / 2, 0.75 * H)},
            {F(2.5 * Mx / 9 - S / 2, My, 0.875 * H), F(2.5 * Mx / 9 - S / 2, My, H),
             F(2.5 * Mx / 9 + S / 2, My, H), F(2.5 * Mx / 9 + S / 2, My, 0.875 * H)},
            {F(6.5 * Mx / 9 - S / 2, My, 0.875 * H), F(6.5 * Mx / 9 - S / 2, My, H),
             F(6.5 * Mx / 9 + S / 2, My, H), F(6.5 * Mx / 9 + S / 2, My, 0.875 * H)},
        };
        Ref<GraphicDesign> d = p->createStraps(k.view, ox, oy, D);
        const size_t count = k.length > 1200 || k.width > 800 ? 22 : 26;
        ASSERT_EQ(d->FSclosed.size(), count);
        for (size_t f = 0; f < count; ++f) {
            EXPECT_EQ(vertices(d->FSclosed[f]), figures[f]) << "figure " << f + 1;
            EXPECT_EQ(d->FSclosed[f]->BorderWidth, k.border);
        }
    }

    // No box drawn: the boards lie on the pallet's top.
    auto p = strappedPallet();
    EXPECT_EQ(vertices(p->createStraps(0, 0, -150, 0)->FSclosed[1]).at(0),
              from(0, -150, 1200.0 / 9, 0, 0));
    // A view with no extents still makes every figure.
    EXPECT_EQ(p->createStraps(3, 0, 0, 10)->FSclosed.size(), 26u);

    // P2 of figures 12 and 13 is drawn at 6.928203224 x Wy / 9 from the origin, not by the plain
    // projection of (0, 8Wy/9): an origin that brings it to X = 0 shows which (the plain one
    // leaves about 1e-13 there).
    p->loadwidth = 700.9;
    const double ox = -(6.928203224 * 700.9 / 9);
    auto d = p->createStraps(0, ox, -150, 1000);
    for (size_t f : {11u, 12u})
        EXPECT_EQ(vertices(d->FSclosed[f]).at(1).x, 0) << f;
}

TEST(Straps, PiecesDownThePalletAddFiguresOnly)
{
    auto p = strappedPallet();
    auto d = makeRef<GraphicDesign>();
    d->elements = {"shape 0 ~"};
    p->createStrapDetails(d, 50, 1200, 800, 0);
    ASSERT_EQ(d->FSclosed.size(), 4u);
    EXPECT_EQ(d->elements, (std::vector<std::string> {"shape 0 ~"}));
    for (const auto &f : d->FSclosed) {
        // No deck: every piece collapses onto the floor.
        const auto v = vertices(f);
        EXPECT_EQ(v[0], v[1]);
        EXPECT_EQ(v[2], v[3]);
        EXPECT_EQ(f->FillColor, RGB(179, 179, 179));
    }
    EXPECT_THROW(p->createStrapDetails(nullptr, 50, 1200, 800, 150), NilObjectException);

    // A failing pen passes on.
    auto failing = makeRef<FailingPens>();
    failing->failPens = true;
    EXPECT_THROW(failing->createStraps(0, 0, 0, 0), std::out_of_range);
}

// --- corner boards ---

TEST(CornerBoards, PartsBehindAndInFrontOfTheLoad)
{
    struct Case
    {
        int32_t unit;
        double a, t, border;
    };
    const std::vector<Case> cases = {
        {0, 100, 14.29, 1}, {1, 10, 1.429, 0.1}, {2, 4, 0.56, inch}, {3, 0, 0, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE("unit " + std::to_string(k.unit));
        Globals::setStandardColours();
        auto p = makeRef<Pallet>();
        p->unit = k.unit;
        p->loadlength = 1180.3;
        p->loadwidth = 790.7;
        p->loadheight = 1200;
        const double dx = 17.3, dy = -151.1, A = 1180.3, B = 790.7, a = k.a, t = k.t, H = 1200;
        for (int32_t part : {0, 1}) {
            Ref<GraphicDesign> d = p->makeCorner(0, part, dx, dy);
            ASSERT_FALSE(d.isNil());
            ASSERT_EQ(d->FSclosed.size(), 9u);
            EXPECT_EQ(d->elements, entries("shape", 9));
            for (size_t f = 0; f < 9; ++f) {
                const auto &fig = *d->FSclosed[f];
                EXPECT_EQ(fig.segments().size(), f == 3 ? 3u : 2u) << f;
                EXPECT_EQ(fig.FillColor, RGB(128, 84, 57));
                EXPECT_EQ(fig.BorderColor, RGB(0, 0, 0));
                EXPECT_EQ(fig.BorderWidth, k.border);
            }
        }
        auto V = [&](double x, double y, double h) { return from(dx, dy, x, y, h); };
        const std::vector<std::vector<XY>> parts[2] = {
            {
                {V(-t, -t, H), V(a - t, -t, H), V(a - t, 0, H), V(0, 0, H)},
                {V(0, 0, H), V(a - t, 0, H), V(a - t, 0, 0), V(0, 0, 0)},
                {V(A - a + t, -t, H), V(A - a + t, 0, H), V(A - a + t, 0, 0), V(A - a + t, -t, 0)},
                {V(A - a + t, -t, H), V(A + t, -t, H), V(A + t, a - t, H), V(A, a - t, H),
                 V(A, 0, H), V(A - a + t, 0, H)},
                {V(A, 0, H), V(A - a + t, 0, H), V(A - a + t, 0, 0), V(A, 0, 0)},
                {V(A, a - t, H), V(A, 0, H), V(A, 0, 0), V(A, a - t, 0)},
                {V(A + t, a - t, H), V(A, a - t, H), V(A, a - t, 0), V(A + t, a - t, 0)},
                {V(A, B - a + t, H), V(A + t, B - a + t, H), V(A + t, B + t, H), V(A, B, H)},
                {V(A, B - a + t, 0), V(A, B - a + t, H), V(A, B, H), V(A, B, 0)},
            },
            {
                {V(-t, -t, H), V(0, 0, H), V(0, a - t, H), V(-t, a - t, H)},
                {V(-t, -t, 0), V(-t, -t, H), V(-t, a - t, H), V(-t, a - t, 0)},
                {V(-t, a - t, 0), V(0, a - t, 0), V(0, a - t, H), V(-t, a - t, H)},
                {V(-t, B - a + t, H), V(0, B - a + t, H), V(0, B, H), V(a - t, B, H),
                 V(a - t, B + t, H), V(-t, B + t, H)},
                {V(-t, B - a + t, H), V(-t, B + t, H), V(-t, B + t, 0), V(-t, B - a + t, 0)},
                {V(-t, B + t, 0), V(a - t, B + t, 0), V(a - t, B + t, H), V(-t, B + t, H)},
                {V(A, B, H), V(A + t, B + t, H), V(A - a + t, B + t, H), V(A - a + t, B, H)},
                {V(A + t, B + t, 0), V(A - a + t, B + t, 0), V(A - a + t, B + t, H),
                 V(A + t, B + t, H)},
                {V(A - a + t, B, 0), V(A - a + t, B + t, 0), V(A - a + t, B + t, H),
                 V(A - a + t, B, H)},
            }};
        for (int32_t part : {0, 1}) {
            Ref<GraphicDesign> d = p->makeCorner(0, part, dx, dy);
            for (size_t f = 0; f < 9; ++f)
                EXPECT_EQ(vertices(d->FSclosed[f]), parts[part][f]) << "part " << part << " " << f;
        }
        // In front: the front board's top runs from (B - a, B - a + 2t) to (B, B + 2t) across.
        const auto front = vertices(p->makeCorner(0, 1, dx, dy)->FSclosed[3]);
        EXPECT_EQ(front.front(), single(dx + c * (B - a), dy + 0.5 * (B - a + 2 * t) - H));
        EXPECT_EQ(front.back(), single(dx + c * B, dy + 0.5 * (B + 2 * t) - H));

        // Turned, the same boards for the load's width along x.
        auto turned = makeRef<Pallet>();
        turned->unit = k.unit;
        turned->loadlength = 790.7;
        turned->loadwidth = 1180.3;
        turned->loadheight = 1200;
        for (int32_t part : {0, 1})
            for (size_t f = 0; f < 9; ++f)
                EXPECT_EQ(vertices(p->makeCorner(1, part, dx, dy)->FSclosed[f]),
                          vertices(turned->makeCorner(0, part, dx, dy)->FSclosed[f]));
    }
}

TEST(CornerBoards, HeightFromAnIncompleteComment)
{
    const std::vector<std::pair<std::string, double>> cases = {
        {"incomplete 250", 950},
        {"incomplete 250 more words", 950},
        {"incomplete 1500", 0},
        {"other 250", 1200},
        {" incomplete 250", 1200},
        {"incomplete 0", 1200},
        {"", 1200},
        {"incomplete 12.5", 1187.5},
        {"Incomplete 250", 950}, // the first word in any letter case
    };
    for (const auto &[comment, height] : cases) {
        auto p = makeRef<Pallet>();
        p->loadlength = 1200;
        p->loadwidth = 800;
        p->loadheight = 1200;
        p->comment = comment;
        // The left board's leg against the hidden side, from its top down to the pallet's top.
        const auto v = vertices(p->makeCorner(0, 0, 5, -10)->FSclosed[1]);
        EXPECT_EQ(v.at(0), single(5, -10 - height)) << comment;
        EXPECT_EQ(v.at(3), single(5, -10)) << comment;
    }
}

TEST(CornerBoards, OtherPartsAndViewsAndFailures)
{
    auto p = makeRef<FailingPens>();
    p->loadlength = 1200;
    p->loadwidth = 800;
    p->loadheight = 1000;
    Ref<GraphicDesign> none = p->makeCorner(0, 2, 0, 0);
    ASSERT_FALSE(none.isNil());
    EXPECT_TRUE(none->FSclosed.empty());
    EXPECT_TRUE(none->elements.empty());
    // A view without a footprint stands every board around the load origin.
    const auto v = vertices(p->makeCorner(4, 0, 3, 4)->FSclosed[8]);
    EXPECT_EQ(v.at(2), single(3, 4 - 1000));
    EXPECT_EQ(v.at(3), single(3, 4));
    p->failPens = true;
    EXPECT_TRUE(p->makeCorner(0, 0, 0, 0).isNil());
}

// --- in the loaded pallet's design ---

namespace {

std::vector<int32_t> marks(const GraphicDesign &d)
{
    std::vector<int32_t> m;
    for (int32_t i = 0; i <= lastIndex(d.elements); ++i)
        if (d.elements[i].find(" ~") != std::string::npos)
            m.push_back(i);
    return m;
}

// The figure that entry i of the design names.
std::vector<XY> figureAt(const GraphicDesign &d, int32_t i)
{
    const ElementEntry e = GraphicDesign::readEntry(d.elements.at(i));
    EXPECT_EQ(e.kind, EntryKind::Shape) << d.elements.at(i);
    return vertices(d.FSclosed.at(e.index));
}

template<class P> Ref<P> loadedPallet()
{
    Globals::setStandardColours();
    auto p = makeRef<P>();
    const auto plain = plainPallet();
    p->palletlength = plain->palletlength;
    p->palletwidth = plain->palletwidth;
    p->palletheight = plain->palletheight;
    p->loadlength = plain->loadlength;
    p->loadwidth = plain->loadwidth;
    p->loadheight = plain->loadheight;
    p->dwgType = plain->dwgType;
    p->palletcolor = plain->palletcolor;
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300)};
    return p;
}

} // namespace

TEST(AccessoriesInTheDesign, BackBoardsFirstAndEverythingElseInTheLastGroup)
{
    for (int32_t view : {0, 1}) {
        SCOPED_TRACE("view " + std::to_string(view));
        auto p = loadedPallet<Pallet>();
        p->hasCorners = p->hasTopCap = p->hasWrap = p->hasStraps = true;
        p->gravity_xyz = "500 400 300";
        p->fullPallet(view, true);
        const GraphicDesign &d = *p->disenho.at(view);
        // Base 3 and back boards 9; box 1; box 2, top cap 3, front boards 9, wrap 3, straps 26 and
        // the marker's 6 dots and 3 bars. A box view has 2 entries in view 0, 3 in view 1.
        const int32_t box = view == 0 ? 2 : 3;
        const int32_t front = 12 + 2 * box + 3, straps = front + 12, dots = straps + 26;
        ASSERT_EQ(lastIndex(d.elements), dots + 8);
        EXPECT_EQ(marks(d), (std::vector<int32_t> {11, 11 + box, dots + 8}));
        ASSERT_FALSE(p->fullPalletDWG.at(view).isNil());

        // Each accessory from the load origin (the load is centred along the pallet's length),
        // the straps on the load's top (the second box's top, 600 above the deck).
        const double dx = (200 * 0.5) * c, dy = -144 + (view == 0 ? -200 : 200) * 0.5 / 2;
        auto back = p->makeCorner(view, 0, dx, dy);
        auto inFront = p->makeCorner(view, 1, dx, dy);
        auto strapping = p->createStraps(view, dx, dy, 600);
        auto marker = p->createGravityArrows(view, dx, dy);
        EXPECT_EQ(figureAt(d, 3), vertices(back->FSclosed[0]));
        EXPECT_EQ(figureAt(d, 11), vertices(back->FSclosed[8]));
        EXPECT_EQ(figureAt(d, front), vertices(inFront->FSclosed[0]));
        EXPECT_EQ(figureAt(d, front + 8), vertices(inFront->FSclosed[8]));
        EXPECT_EQ(figureAt(d, straps), vertices(strapping->FSclosed[0]));
        EXPECT_EQ(figureAt(d, straps + 25), vertices(strapping->FSclosed[25]));
        for (int32_t i = 0; i < 6; ++i) {
            const ElementEntry e = GraphicDesign::readEntry(d.elements.at(dots + i));
            ASSERT_EQ(e.kind, EntryKind::Oval);
            EXPECT_EQ(d.CSclosed.at(e.index)->X(), marker->CSclosed[i]->X());
            EXPECT_EQ(d.CSclosed.at(e.index)->Y(), marker->CSclosed[i]->Y());
        }
        EXPECT_EQ(figureAt(d, dots + 8), vertices(marker->FSclosed[2]));
        EXPECT_EQ(p->fullPalletDWG.at(view)->Count(), dots + 9);
    }
}

// A builder that fails: the boards and the marker are left out and the rest is drawn; the straps'
// failure ends the composition.
TEST(AccessoriesInTheDesign, FailingBuildersLeaveTheirPartOut)
{
    auto p = loadedPallet<FailingPens>();
    p->fullPallet(0, false); // base built while pens still work
    p->failPens = true;
    p->hasCorners = true;
    p->gravity_xyz = "1 1 1";
    p->fullPallet(0, true);
    const GraphicDesign &d = *p->disenho.at(0);
    EXPECT_EQ(d.elements.size(), 3u + 2u + 2u);
    EXPECT_EQ(marks(d), (std::vector<int32_t> {2, 4, 6}));
    EXPECT_FALSE(p->fullPalletDWG.at(0).isNil());

    p->fullPalletDWG.at(0) = nullptr;
    p->hasStraps = true;
    p->fullPallet(0, true);
    EXPECT_TRUE(p->fullPalletDWG.at(0).isNil());
}

namespace {

// A pallet whose marker has no dots, to see what the dots add to a movie.
class DotlessMarker : public Pallet
{
public:
    Ref<GraphicDesign> createGravityArrows(int32_t view, double originX, double originY) override
    {
        Ref<GraphicDesign> d = Pallet::createGravityArrows(view, originX, originY);
        std::erase_if(d->elements, [](const std::string &e) { return e.rfind("oval", 0) == 0; });
        return d;
    }
};

template<class P> int32_t bluePixelsOfTheLastFrame()
{
    RecordingHost host;
    ScopedHost hostScope(&host);
    RecordingMovieFacility movies;
    ScopedMovieFacility movieScope(&movies);
    auto p = loadedPallet<P>();
    p->gravity_xyz = "500 400 300";
    p->fullPallet(0, false);
    EXPECT_TRUE(p->createMovie(FolderItem("/tmp/marker.mov"), 300, 200, 0, makeRef<ProgressBar>()));
    EXPECT_EQ(movies.frames.size(), 3u);
    if (movies.frames.empty())
        return 0;
    const QImage last = movies.frames.back().convertToFormat(QImage::Format_RGB32);
    int32_t blue = 0;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x)
            if (last.pixel(x, y) == qRgb(0, 100, 255))
                ++blue;
    return blue;
}

} // namespace

TEST(AccessoriesInTheDesign, TheMovieShowsTheMarkersDotsInItsLastFrame)
{
    const int32_t withDots = bluePixelsOfTheLastFrame<Pallet>();
    const int32_t withoutDots = bluePixelsOfTheLastFrame<DotlessMarker>();
    EXPECT_GT(withoutDots, 0);
    EXPECT_GT(withDots, withoutDots + 20);
}
