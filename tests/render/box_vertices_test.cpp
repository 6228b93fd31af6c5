// Exact drawn vertices of the box views, covers, packout lines and tape strips.

#include "box_test_support.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

using Corners = std::array<std::array<double, 2>, 4>;

Corners fromBox(std::array<std::array<double, 3>, 4> p)
{
    Corners r;
    for (size_t i = 0; i < 4; ++i)
        r[i] = drawn(p[i][0], p[i][1], p[i][2]);
    return r;
}

} // namespace

TEST(BoxVertices, UprightViewZeroSeamAndRightFace)
{
    auto box = makeBox(0, 600, 400, 300, RGB(1, 2, 3));
    box->initBoxSketches();
    const GraphicDesign &v0 = *box->disenho[0];

    const LineShape &seam = *v0.theLines[0];
    EXPECT_EQ(seam.X(), 400 * 0.4330127015);
    EXPECT_EQ(seam.Y(), -200);
    EXPECT_EQ(seam.X2, 800 * c);
    EXPECT_EQ(seam.Y2, -500);

    // Right face (third figure): the far corners.
    const Corners right = corners(*v0.FSclosed[2]);
    EXPECT_EQ(right[2], single(1000 * c, -400));
    EXPECT_EQ(right[3], single(1000 * c, -100));
    // Left face: (0, 0) up to (0, -H), then across at W.
    const Corners left = corners(*v0.FSclosed[0]);
    EXPECT_EQ(left[0], single(0, 0));
    EXPECT_EQ(left[1], single(0, -300));
    EXPECT_EQ(left[2], single(400 * c, -300 + 400 * 0.5));

    // View 1: the seam runs along the length from the left edge of the top face.
    const LineShape &seam1 = *box->disenho[1]->theLines[0];
    EXPECT_EQ(seam1.X(), 400 * 0.4330127015);
    EXPECT_EQ(seam1.Y(), -300 - 400 * 0.25);
    EXPECT_EQ(seam1.X2, (600 + 400 * 0.5) * c);
    EXPECT_EQ(seam1.Y2, -300 + (600 - 400 * 0.5) * 0.5);
    const Corners end1 = corners(*box->disenho[1]->FSclosed[2]);
    EXPECT_EQ(end1[2], single((600 + 400) * c, -300 + (600 - 400) * 0.5));
}

TEST(BoxVertices, SideViewsSplitTheFlapFace)
{
    const double L = 400, W = 300, H = 200;
    auto box = makeBox(0, L, W, H, RGB(1, 2, 3));
    box->initBoxSketches();

    // View 2: far panel, then near panel, with an open strip 12 units wide between them.
    const auto &v2 = box->disenho[2]->FSclosed;
    EXPECT_EQ(corners(*v2[2]),
              (Corners {single(c * 200, -56), single(c * 200, -200), single(c * 600, -400),
                        single(c * 600, -256)}));
    EXPECT_EQ(corners(*v2[3]),
              (Corners {single(c * 200, 100), single(c * 200, -44), single(c * 600, -244),
                        single(c * 600, -100)}));

    // View 3: side face on top, end face on the right.
    const auto &v3 = box->disenho[3]->FSclosed;
    EXPECT_EQ(corners(*v3[0]), fromBox({{{0, 0, W}, {H, 0, W}, {H, L, W}, {0, L, W}}}));
    EXPECT_EQ(corners(*v3[1]), fromBox({{{0, L, 0}, {0, L, W}, {H, L, W}, {H, L, 0}}}));

    // View 4 (W along x): the near panel ends at x = 144, the far panel starts at x = 156.
    const auto &v4 = box->disenho[4]->FSclosed;
    EXPECT_EQ(corners(*v4[2]), fromBox({{{0, H, 0}, {0, H, L}, {144, H, L}, {144, H, 0}}}));
    EXPECT_EQ(corners(*v4[3]), fromBox({{{156, H, 0}, {156, H, L}, {W, H, L}, {W, H, 0}}}));
    EXPECT_EQ(corners(*v4[2])[2], single(c * (H + 0.48 * W), (H - 0.48 * W) * 0.5 - L));

    // View 5 draws its split points with W times constants formed once.
    const double c48 = 0.866025403 * 0.48;
    const double c52 = 0.866025403 * 0.52;
    const auto &v5 = box->disenho[5]->FSclosed;
    EXPECT_EQ(corners(*v5[2]),
              (Corners {single(0, 0), single(0, -L), single(W * c48, W * 0.24 - L),
                        single(W * c48, W * 0.24)}));
    EXPECT_EQ(corners(*v5[3]),
              (Corners {single(W * c52, W * 0.26), single(W * c52, W * 0.26 - L),
                        single(W * c, W * 0.5 - L), single(W * c, W * 0.5)}));
    EXPECT_EQ(corners(*v5[0]), fromBox({{{0, 0, L}, {H, 0, L}, {H, W, L}, {0, W, L}}}));
}

TEST(BoxVertices, CoversInEveryViewFrame)
{
    const double L = 400, W = 300, H = 200;
    auto box = makeBox(3, L, W, H, RGB(1, 2, 3));
    box->initBoxSketches();
    const std::array<std::array<double, 3>, 6> frames = {
        {{L, W, H}, {W, L, H}, {L, H, W}, {H, L, W}, {W, H, L}, {H, W, L}}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const auto [A, B, C] = frames[k];
        const auto &f = box->disenho[k]->FSclosed;
        EXPECT_EQ(corners(*f[0]), fromBox({{{0, 0, 0}, {0, 0, C}, {0, B, C}, {0, B, 0}}}));
        EXPECT_EQ(corners(*f[1]), fromBox({{{0, B, 0}, {0, B, C}, {A, B, C}, {A, B, 0}}}));
        EXPECT_EQ(corners(*f[2]), fromBox({{{0, 0, C}, {A, 0, C}, {A, B, C}, {0, B, C}}}));
    }
}

TEST(BoxVertices, PackoutLines)
{
    const double L = 400, W = 300, H = 200;
    auto box = makeBox(4, L, W, H, RGB(1, 2, 3), "", 1);
    box->initBoxSketches();
    const double k75 = 0.64951905225, k25 = 0.21650635075;
    struct Ends
    {
        double x1, y1, x2, y2;
    };
    const std::array<std::array<Ends, 2>, 6> want = {{
        {{{0, -0.75 * H, c * W, -0.75 * H + 0.5 * W},
          {c * W, -0.75 * H + 0.5 * W, c * (W + L), -0.75 * H + 0.5 * (W - L)}}},
        {{{0, -0.75 * H, c * L, -0.75 * H + 0.5 * L},
          {c * L, -0.75 * H + 0.5 * L, c * (L + W), -0.75 * H + 0.5 * (L - W)}}},
        {{{k75 * H, 0.375 * H, k75 * H, 0.375 * H - W},
          {k75 * H, 0.375 * H - W, c * (0.75 * H + L), 0.375 * H - W - 0.5 * L}}},
        {{{k25 * H, -W - 0.125 * H, c * (0.25 * H + L), -W + 0.5 * (L - 0.25 * H)},
          {c * (0.25 * H + L), -W + 0.5 * (L - 0.25 * H), c * (0.25 * H + L),
           0.5 * (L - 0.25 * H)}}},
        {{{k75 * H, 0.375 * H, k75 * H, 0.375 * H - L},
          {k75 * H, 0.375 * H - L, c * (W + 0.75 * H), -L + 0.5 * (0.75 * H - W)}}},
        {{{k25 * H, -L - 0.125 * H, c * (0.25 * H + W), -L + 0.5 * (W - 0.25 * H)},
          {c * (0.25 * H + W), -L + 0.5 * (W - 0.25 * H), c * (0.25 * H + W),
           0.5 * (W - 0.25 * H)}}},
    }};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const auto &lines = box->disenho[k]->theLines;
        ASSERT_EQ(lines.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i]->X(), want[k][i].x1);
            EXPECT_EQ(lines[i]->Y(), want[k][i].y1);
            EXPECT_EQ(lines[i]->X2, want[k][i].x2);
            EXPECT_EQ(lines[i]->Y2, want[k][i].y2);
            EXPECT_EQ(lines[i]->BorderWidth, 0.1);
            EXPECT_EQ(lines[i]->BorderColor, Color {0});
        }
        // Line B starts where line A ends.
        EXPECT_EQ(lines[1]->X(), lines[0]->X2);
        EXPECT_EQ(lines[1]->Y(), lines[0]->Y2);
    }
    // Near the geometric truth too: view 0 at z = 0.75 H.
    EXPECT_NEAR(box->disenho[2]->theLines[0]->X(), 0.75 * H * c, 1e-9);
}

TEST(BoxVertices, PackoutLinesTwiceAndOnMissingViews)
{
    auto box = makeBox(4, 400, 300, 200, RGB(1, 2, 3));
    box->initBoxSketches();
    box->addPackoutLines();
    const auto &e = box->disenho[3]->elements;
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[3], "line 0");
    EXPECT_EQ(e[6], "line 3");

    // Fewer than six views: covers go into the views there are, then the lines stop.
    auto partial = makeBox(4, 400, 300, 200, RGB(1, 2, 3));
    partial->disenho = {makeRef<GraphicDesign>(), makeRef<GraphicDesign>()};
    partial->addPackoutLines();
    EXPECT_EQ(partial->disenho[0]->FSclosed.size(), 3u);
    EXPECT_EQ(partial->disenho[0]->theLines.size(), 2u);
    EXPECT_EQ(partial->disenho[1]->theLines.size(), 2u);
}

TEST(BoxVertices, TapeStrips)
{
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3));
    box->tape_w = 50; // a = 125, b = 175, h = 100
    box->initBoxSketches();
    ASSERT_EQ(box->cintas.size(), 6u);

    const auto &t0 = box->cintas[0]->FSclosed;
    EXPECT_EQ(corners(*t0[0]),
              fromBox({{{0, 125, 100}, {0, 125, 200}, {0, 175, 200}, {0, 175, 100}}}));
    EXPECT_EQ(corners(*t0[1]),
              fromBox({{{0, 125, 200}, {400, 125, 200}, {400, 175, 200}, {0, 175, 200}}}));
    EXPECT_EQ(corners(*t0[0])[0], single(125 * c, -37.5));

    const auto &t3 = box->cintas[3]->FSclosed;
    EXPECT_EQ(corners(*t3[0]), fromBox({{{0, 0, 125}, {0, 0, 175}, {0, 400, 175}, {0, 400, 125}}}));
    EXPECT_EQ(corners(*t3[1]),
              fromBox({{{0, 400, 125}, {0, 400, 175}, {100, 400, 175}, {100, 400, 125}}}));

    // View 4 (W, H, L) and 5 (H, W, L): the end strip lies on top.
    EXPECT_EQ(corners(*box->cintas[4]->FSclosed[0]),
              fromBox({{{125, 100, 400}, {175, 100, 400}, {175, 200, 400}, {125, 200, 400}}}));
    EXPECT_EQ(corners(*box->cintas[5]->FSclosed[1]),
              fromBox({{{0, 125, 400}, {100, 125, 400}, {100, 175, 400}, {0, 175, 400}}}));
}

TEST(BoxVertices, TapeAsWideAsTheCaseCoversTheFlapFace)
{
    auto box = makeBox(0, 400, 30, 200, RGB(1, 2, 3));
    box->initBoxSketches(); // 50.8 capped at 30
    EXPECT_EQ(box->tape_w, 30);
    EXPECT_EQ(corners(*box->cintas[0]->FSclosed[1]),
              fromBox({{{0, 0, 200}, {400, 0, 200}, {400, 30, 200}, {0, 30, 200}}}));
}

// Every corner of every face of the six views, and of both tape strips of each view, against
// the box drawn in the view's own frame: a corner moved in any view shows. Boxes placed in
// orientations 1 to 5 show these views on every turned pallet.
TEST(BoxVertices, EveryCornerOfEveryViewAndTapeStrip)
{
    const double L = 400, W = 300, H = 200, w48 = 144, w52 = 156;
    auto box = makeBox(0, L, W, H, RGB(1, 2, 3));
    box->tape_w = 50;
    box->initBoxSketches();
    using Quad = std::array<std::array<double, 3>, 4>;
    const std::array<std::vector<Quad>, 6> faces = {{
        // 0 (L, W, H): left, top, right
        {{{{0, 0, 0}, {0, 0, H}, {0, W, H}, {0, W, 0}}},
         {{{0, 0, H}, {L, 0, H}, {L, W, H}, {0, W, H}}},
         {{{0, W, 0}, {0, W, H}, {L, W, H}, {L, W, 0}}}},
        // 1 (W, L, H): left, top, right
        {{{{0, 0, 0}, {0, 0, H}, {0, L, H}, {0, L, 0}}},
         {{{0, 0, H}, {W, 0, H}, {W, L, H}, {0, L, H}}},
         {{{0, L, 0}, {0, L, H}, {W, L, H}, {W, L, 0}}}},
        // 2 (L, H, W): end, side, far and near flap panel
        {{{{0, 0, 0}, {0, 0, W}, {0, H, W}, {0, H, 0}}},
         {{{0, 0, W}, {L, 0, W}, {L, H, W}, {0, H, W}}},
         {{{0, H, w52}, {0, H, W}, {L, H, W}, {L, H, w52}}},
         {{{0, H, 0}, {0, H, w48}, {L, H, w48}, {L, H, 0}}}},
        // 3 (H, L, W): side, end, far and near flap panel
        {{{{0, 0, W}, {H, 0, W}, {H, L, W}, {0, L, W}}},
         {{{0, L, 0}, {0, L, W}, {H, L, W}, {H, L, 0}}},
         {{{0, 0, w52}, {0, 0, W}, {0, L, W}, {0, L, w52}}},
         {{{0, 0, 0}, {0, 0, w48}, {0, L, w48}, {0, L, 0}}}},
        // 4 (W, H, L): end, side, near and far flap panel
        {{{{0, 0, L}, {W, 0, L}, {W, H, L}, {0, H, L}}},
         {{{0, 0, 0}, {0, 0, L}, {0, H, L}, {0, H, 0}}},
         {{{0, H, 0}, {0, H, L}, {w48, H, L}, {w48, H, 0}}},
         {{{w52, H, 0}, {w52, H, L}, {W, H, L}, {W, H, 0}}}},
        // 5 (H, W, L): end, side, near and far flap panel
        {{{{0, 0, L}, {H, 0, L}, {H, W, L}, {0, W, L}}},
         {{{0, W, 0}, {0, W, L}, {H, W, L}, {H, W, 0}}},
         {{{0, 0, 0}, {0, 0, L}, {0, w48, L}, {0, w48, 0}}},
         {{{0, w52, 0}, {0, w52, L}, {0, W, L}, {0, W, 0}}}},
    }};
    // Tape 50 wide: a = 125, b = 175 across the width, the end strip down to half the height.
    const double a = 125, b = 175, h = 100;
    const std::array<std::vector<Quad>, 6> strips = {{
        {{{{0, a, h}, {0, a, H}, {0, b, H}, {0, b, h}}},
         {{{0, a, H}, {L, a, H}, {L, b, H}, {0, b, H}}}},
        {{{{a, 0, H}, {a, L, H}, {b, L, H}, {b, 0, H}}},
         {{{a, L, h}, {a, L, H}, {b, L, H}, {b, L, h}}}},
        {{{{0, h, a}, {0, h, b}, {0, H, b}, {0, H, a}}},
         {{{0, H, a}, {0, H, b}, {L, H, b}, {L, H, a}}}},
        {{{{0, 0, a}, {0, 0, b}, {0, L, b}, {0, L, a}}},
         {{{0, L, a}, {0, L, b}, {h, L, b}, {h, L, a}}}},
        {{{{a, h, L}, {b, h, L}, {b, H, L}, {a, H, L}}},
         {{{a, H, 0}, {a, H, L}, {b, H, L}, {b, H, 0}}}},
        {{{{0, a, 0}, {0, a, L}, {0, b, L}, {0, b, 0}}},
         {{{0, a, L}, {h, a, L}, {h, b, L}, {0, b, L}}}},
    }};
    for (size_t view = 0; view < 6; ++view) {
        for (size_t f = 0; f < faces[view].size(); ++f)
            EXPECT_EQ(corners(*box->disenho[view]->FSclosed.at(f)), fromBox(faces[view][f]))
                << "view " << view << " face " << f;
        ASSERT_EQ(box->cintas[view]->FSclosed.size(), 2u);
        for (size_t s = 0; s < 2; ++s)
            EXPECT_EQ(corners(*box->cintas[view]->FSclosed[s]), fromBox(strips[view][s]))
                << "view " << view << " strip " << s;
    }
}
