// Tray walls: where each wall lies in each view, its style, the default wall height and what a
// view without a design does.

#include "box_test_support.h"
#include "platform/host.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

const Color trayColour = RGB(170, 130, 90);

// Builds a type 1 box of 100 by 50 by 40 whose views are exactly `views` fresh, empty designs, so
// AddTrays draws into known empty views and the figure indexes start at zero. trayHeight is set
// before any AddTrays call reads it.
Ref<Box> trayWithViews(int views, double trayHeight = 0.5, int32_t unit = 0)
{
    auto box = makeBox(1, 100, 50, 40, trayColour, "", unit);
    box->trayHeight = trayHeight;
    // Drops whatever views makeBox gave, so the view count is exactly `views`.
    box->disenho.clear();
    for (int k = 0; k < views; ++k)
        box->disenho.push_back(makeRef<GraphicDesign>());
    return box;
}

using Corner = std::array<double, 3>;
using Face = std::array<Corner, 4>;

// The corners of each wall in the order drawn, by view: part 0 then part 1.
std::vector<Face> wallsOfView(int view)
{
    // These dimensions match trayWithViews, and t is its default wall height. In views 0 and 1 the
    // wall height T is 40 * 0.5 = 20.
    const double L = 100, W = 50, H = 40, t = 0.5;
    double A, B, T;
    // The first three faces are part 0 and the last two are part 1. AddTrays(0) draws three walls
    // in each view, as the missing-view test shows.
    switch (view) {
    case 0:
    case 1: {
        // Views 0 and 1 swap length and width along x and y, with the walls rising along the third
        // axis. Part 0 gives the front wall, the right wall and the floor; part 1 gives the left
        // wall and the back wall.
        A = view == 0 ? L : W;
        B = view == 0 ? W : L;
        T = H * t;
        return {{{{0, 0, 0}, {0, 0, T}, {A, 0, T}, {A, 0, 0}}},
                {{{A, 0, 0}, {A, 0, T}, {A, B, T}, {A, B, 0}}},
                {{{0, 0, 0}, {A, 0, 0}, {A, B, 0}, {0, B, 0}}},
                {{{0, 0, 0}, {0, 0, T}, {0, B, T}, {0, B, 0}}},
                {{{0, B, 0}, {0, B, T}, {A, B, T}, {A, B, 0}}}};
    }
    case 2:
    case 4:
        // In views 2 and 4 the wall height (20) lies along y and the depth along the third axis.
        // The last wall is the plane at depth T.
        A = view == 2 ? L : W;
        B = H * t;
        T = view == 2 ? W : L;
        return {{{{0, 0, 0}, {0, 0, T}, {A, 0, T}, {A, 0, 0}}},
                {{{A, 0, 0}, {A, 0, T}, {A, B, T}, {A, B, 0}}},
                {{{0, 0, 0}, {A, 0, 0}, {A, B, 0}, {0, B, 0}}},
                {{{0, 0, 0}, {0, 0, T}, {0, B, T}, {0, B, 0}}},
                {{{0, 0, T}, {A, 0, T}, {A, B, T}, {0, B, T}}}};
    // In views 3 and 5 the height 40 lies along x.
    default: {
        A = H;
        B = view == 3 ? L : W;
        T = view == 3 ? W : L;
        // The walls start at a = 40 * (1 - 0.5) = 20 and reach A = 40, so the tray covers the
        // upper half of x.
        const double a = A * (1 - t);
        return {{{{a, 0, 0}, {A, 0, 0}, {A, B, 0}, {a, B, 0}}},
                {{{a, 0, 0}, {a, 0, T}, {A, 0, T}, {A, 0, 0}}},
                {{{A, 0, 0}, {A, 0, T}, {A, B, T}, {A, B, 0}}},
                {{{a, 0, T}, {A, 0, T}, {A, B, T}, {a, B, T}}},
                {{{a, B, 0}, {a, B, T}, {A, B, T}, {A, B, 0}}}};
    }
    }
}

} // namespace

TEST(BoxContentsTrays, WallsWhereTheProjectionPutsThem)
{
    auto box = trayWithViews(6);
    // Both parts are needed for all five walls. The walls are compared by index, so part 0 must be
    // drawn first.
    box->AddTrays(0);
    box->AddTrays(1);
    for (int view = 0; view < 6; ++view) {
        const GraphicDesign &d = *box->disenho[view];
        const auto walls = wallsOfView(view);
        // A wrong wall count would make the index loop below meaningless, so the view stops here.
        ASSERT_EQ(d.FSclosed.size(), walls.size()) << "view " << view;
        for (size_t f = 0; f < walls.size(); ++f) {
            const auto got = corners(*d.FSclosed[f]);
            for (int p = 0; p < 4; ++p) {
                const auto &[x, y, z] = walls[f][p];
                const auto want = drawn(x, y, z);
                // The tolerance allows for corners stored in single precision.
                EXPECT_NEAR(got[p][0], want[0], 1e-4)
                    << "view " << view << " wall " << f << " corner " << p;
                EXPECT_NEAR(got[p][1], want[1], 1e-4)
                    << "view " << view << " wall " << f << " corner " << p;
            }
            EXPECT_EQ(d.FSclosed[f]->FillColor, trayColour);
            // A black border, full opacity and width 1 are what unit 0 gives; unit 1 gives width
            // 0.1, as checked in the next test.
            EXPECT_EQ(d.FSclosed[f]->BorderColor, Color {0});
            EXPECT_EQ(d.FSclosed[f]->Fill, 100);
            EXPECT_EQ(d.FSclosed[f]->Border, 100);
            EXPECT_EQ(d.FSclosed[f]->BorderWidth, 1);
        }
    }
}

TEST(BoxContentsTrays, EntriesFollowWhatTheViewHolds)
{
    // Seven views with unit 1: the seventh view lies past the six that AddTrays draws into.
    auto box = trayWithViews(7, 0.5, 1);
    box->AddTrays(0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->elements,
                  (std::vector<std::string> {"shape 0", "shape 1", "shape 2"}));
    EXPECT_TRUE(box->disenho[6]->elements.empty());
    EXPECT_EQ(box->disenho[3]->FSclosed[0]->BorderWidth, 0.1);

    // Two figures of the packages between the two parts.
    box->disenho[2]->appendShape(makeRef<StraightShape>());
    box->disenho[2]->appendShape(makeRef<StraightShape>());
    // AddTrays(2) adds nothing, so the 5 entries are 3 walls plus the 2 appended figures.
    box->AddTrays(2);
    EXPECT_EQ(box->disenho[2]->elements.size(), 5u);
    box->AddTrays(1);
    // Part 1 goes after the package figures, as entries 5 and 6.
    EXPECT_EQ(box->disenho[2]->elements[5], "shape 5");
    EXPECT_EQ(box->disenho[2]->elements[6], "shape 6");
    EXPECT_EQ(box->disenho[0]->elements.size(), 5u);
    EXPECT_TRUE(box->disenho[6]->elements.empty());
}

TEST(BoxContentsTrays, DefaultWallHeightOnlyWhenUnset)
{
    // Any given height of zero or below becomes 0.5 whatever the unit; a positive height is kept,
    // even above 1.
    struct Case
    {
        int32_t unit;
        double given, stored;
    } cases[] = {
        {0, 0, 0.5},   {0, -1, 0.5},  {0, 0.3, 0.3},   {0, 1, 1},
        {0, 1.5, 1.5}, {1, 0.3, 0.3}, {2, 0.01, 0.01}, {7, -0.2, 0.5},
    };
    for (const auto &c : cases) {
        auto box = trayWithViews(6, c.given, c.unit);
        box->AddTrays(2); // draws nothing but still sets the default
        EXPECT_EQ(box->trayHeight, c.stored) << "unit " << c.unit << " given " << c.given;
        // An empty view 0 shows that AddTrays(2) drew no walls.
        EXPECT_TRUE(box->disenho[0]->elements.empty());
    }
    // Walls 0.3 of the height: 12 of 40.
    auto low = trayWithViews(6, 0.3);
    low->AddTrays(1);
    // Corner 1 of wall 0 is the model point (0, 0, T), whose second drawn coordinate is -T = -12.
    // It is compared as stored, in single precision.
    EXPECT_EQ(corners(*low->disenho[0]->FSclosed[0])[1][1], toSingle(-0.3 * 40));
}

TEST(BoxContentsTrays, MissingViewEndsQuietly)
{
    // The recording host captures any message, so the test can show that none is posted.
    RecordingHost host;
    ScopedHost scoped(&host);
    auto box = trayWithViews(6);
    // With view 3 null, views 0 to 2 get walls and views 4 and 5 get none, so drawing stops at the
    // null view rather than skipping it.
    box->disenho[3] = nullptr;
    box->AddTrays(0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), 3u);
    for (int k = 4; k < 6; ++k)
        EXPECT_TRUE(box->disenho[k]->FSclosed.empty());
    EXPECT_TRUE(host.messages().empty());

    // With only two views, AddTrays draws into those that exist without failing.
    auto fewer = trayWithViews(2);
    fewer->AddTrays(0);
    EXPECT_EQ(fewer->disenho[1]->FSclosed.size(), 3u);
}
