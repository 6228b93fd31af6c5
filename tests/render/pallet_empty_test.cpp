// The empty pallet base: faces, entries, style and exact vertices in both pallet views.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

namespace {

// Checks what emptyPallet0 and emptyPallet1 build on a Pallet: view v fills disenho slot 2+v with
// a GraphicDesign of closed faces and emptyPalletDWG slot v with a group of the same count. The
// helpers pallet and build set up a pallet with a fixed colour and return the built design.
// vertices reads a face's four corners from its two segments, and expectFace compares them exactly
// after single-precision rounding. Corners are checked against an isometric projection in which c
// scales x+y, 0.5 scales y-x and height is subtracted from screen y, as the last test spells out.
constexpr double c = 0.866025403;

struct P
{
    double x, y;
};

// The four vertices of a face (two segments P1-P2, P3-P4) as stored.
std::array<P, 4> vertices(const Ref<StraightShape> &f)
{
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in void functions;
    // with fewer than two segments the at calls then throw std::out_of_range.
    const auto &s = f->segments();
    EXPECT_EQ(s.size(), 2u);
    return {P {s.at(0).x1, s.at(0).y1}, P {s.at(0).x2, s.at(0).y2}, P {s.at(1).x1, s.at(1).y1},
            P {s.at(1).x2, s.at(1).y2}};
}

// Expected vertices are the Double formulas rounded to single precision, compared exactly.
void expectFace(const Ref<GraphicDesign> &d, int32_t index, std::array<P, 4> expected)
{
    SCOPED_TRACE("face " + std::to_string(index));
    // at throws for an index past the last face, so a short face list fails the test instead of
    // reading past the end.
    const auto got = vertices(d->FSclosed.at(index));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(got[k].x, toSingle(expected[k].x)) << "P" << k + 1 << ".x";
        EXPECT_EQ(got[k].y, toSingle(expected[k].y)) << "P" << k + 1 << ".y";
    }
}

// dwgType defaults to 0, the 45-face block pallet in these tests; opac_ and unit keep their
// defaults, and the fixed colour lets the style test check FillColor.
Ref<Pallet> pallet(double L, double W, double H, int32_t dwgType = 0)
{
    auto p = makeRef<Pallet>();
    p->palletlength = L;
    p->palletwidth = W;
    p->palletheight = H;
    p->dwgType = dwgType;
    p->palletcolor = RGB(128, 84, 57);
    return p;
}

Ref<GraphicDesign> build(const Ref<Pallet> &p, int32_t view)
{
    // Any view other than 0 runs emptyPallet1, but the returned slot is still 2 + view, so view 0
    // reads disenho[2] and view 1 reads disenho[3].
    if (view == 0)
        p->emptyPallet0();
    else
        p->emptyPallet1();
    return p->disenho.at(2 + view);
}

} // namespace

TEST(EmptyPallet, FacesAndEntriesPerDrawingTypeAndView)
{
    struct Case
    {
        int32_t dwgType;
        int32_t faces;
    };
    // Type 0 gives 45 faces, type 1 the 3-face plain block, and types 2 and -1 give none; with
    // none, both last indices are expected to be -1.
    for (Case cs : {Case {0, 45}, Case {1, 3}, Case {2, 0}, Case {-1, 0}}) {
        for (int32_t view : {0, 1}) {
            SCOPED_TRACE("dwgType " + std::to_string(cs.dwgType) + " view " + std::to_string(view));
            auto p = pallet(1200, 800, 144, cs.dwgType);
            auto d = build(p, view);
            ASSERT_EQ(lastIndex(d->FSclosed), cs.faces - 1);
            ASSERT_EQ(lastIndex(d->elements), cs.faces - 1);
            for (int32_t k = 0; k < cs.faces; ++k)
                EXPECT_EQ(d->elements.at(k), "shape " + Str(k));
            EXPECT_TRUE(d->CSclosed.empty() && d->theLines.empty() && d->texto.empty());
            // The group exists (even empty) so the view counts as built.
            ASSERT_FALSE(p->emptyPalletDWG.at(view).isNil());
            EXPECT_EQ(p->emptyPalletDWG.at(view)->Count(), cs.faces);
            // The other view is untouched.
            EXPECT_TRUE(p->disenho.at(3 - view).isNil());
            EXPECT_TRUE(p->emptyPalletDWG.at(1 - view).isNil());
        }
    }
}

TEST(EmptyPallet, OpacityRuleAndFaceStyle)
{
    struct Case
    {
        double opac;
        double stored;
    };
    // Opacity below 50, including negatives and 0, is stored as 100; from 50 up the value is kept,
    // even 120, and each face's Fill takes the stored value.
    for (Case cs :
         {Case {-5, 100}, Case {0, 100}, Case {49.9, 100}, Case {50, 50}, Case {120, 120}}) {
        auto p = pallet(1200, 800, 144);
        p->opac_ = cs.opac;
        auto d = build(p, 0);
        EXPECT_EQ(p->opac_, cs.stored);
        for (const auto &f : d->FSclosed) {
            EXPECT_EQ(f->Fill, cs.stored);
            EXPECT_EQ(f->Border, 100);
            EXPECT_EQ(f->FillColor, RGB(128, 84, 57));
            EXPECT_EQ(f->BorderColor, RGB(0, 0, 0));
        }
    }
    struct Width
    {
        int32_t unit;
        double width;
    };
    // Border width follows unit: 0 gives 1, 1 gives 0.1, 2 gives 0.03937007874015748 and 7 gives
    // 0; dwgType 1 keeps each check to three faces.
    for (Width w : {Width {0, 1}, Width {1, 0.1}, Width {2, 0.03937007874015748}, Width {7, 0}}) {
        auto p = pallet(1200, 800, 144, 1);
        p->unit = w.unit;
        auto d = build(p, 1);
        for (const auto &f : d->FSclosed)
            EXPECT_DOUBLE_EQ(f->BorderWidth, w.width) << "unit " << w.unit;
    }
}

TEST(EmptyPallet, RebuildStartsFromNewDesign)
{
    // A second build replaces both the design and the group instead of appending, so names restart
    // at shape 0 and type 1 still ends at index 2.
    auto p = pallet(1200, 800, 144, 1);
    auto first = build(p, 0);
    auto firstGroup = p->emptyPalletDWG.at(0);
    auto second = build(p, 0);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(firstGroup.get(), p->emptyPalletDWG.at(0).get());
    EXPECT_EQ(second->elements.front(), "shape 0");
    EXPECT_EQ(lastIndex(second->FSclosed), 2);
}

TEST(EmptyPallet, MissingSlotFailsAfterOpacityRule)
{
    auto p = pallet(1200, 800, 144);
    // Shrinking disenho to two entries removes slot 2, which emptyPallet0 fills.
    p->disenho.resize(2);
    EXPECT_THROW(p->emptyPallet0(), std::out_of_range);
    EXPECT_EQ(p->opac_, 0); // the slot is checked first, before the rule runs
    // No group is created when the slot is missing.
    EXPECT_TRUE(p->emptyPalletDWG.at(0).isNil());
}

TEST(EmptyPallet, BottomBoardVertices)
{
    // L 120, W 90, H 16: board 1 lies from y 40 to 50 (view 0), x 40 to 50 (view 1).
    auto p = pallet(120, 90, 16);
    // Faces come three per bottom board (left, right, top), so board 1 starts at face 3 and its
    // top is face 5. Example: face 3 P3 is corner (0, 50, 2), giving x 50c and y 50*0.5 - 2 = 23.
    auto d0 = build(p, 0);
    expectFace(d0, 0, {P {0, 0}, P {0, -2}, P {10 * c, 3}, P {10 * c, 5}}); // board 0 left
    expectFace(d0, 3, {P {40 * c, 20}, P {40 * c, 18}, P {50 * c, 23}, P {50 * c, 25}});
    expectFace(d0, 5, {P {40 * c, 18}, P {160 * c, -42}, P {170 * c, -37}, P {50 * c, 23}});
    // In view 1 x runs along the width, so board 1 spans x 40 to 50 and y 0 to 120; face 3 P3 at
    // (40, 120, 2) gives 160c and (120 - 40)*0.5 - 2 = 38.
    auto d1 = build(p, 1);
    expectFace(d1, 3, {P {40 * c, -20}, P {40 * c, -22}, P {160 * c, 38}, P {160 * c, 40}});
    expectFace(d1, 4, {P {160 * c, 40}, P {160 * c, 38}, P {170 * c, 33}, P {170 * c, 35}});
}

TEST(EmptyPallet, BlockVertices)
{
    // Blocks occupy faces 9 to 26, two per block (left, then right), after the nine bottom-board
    // faces; here they span z from H/8 = 10 to 3H/4 = 60 and each is L/9 by W/9.
    auto p = pallet(900, 800, 80);
    auto d0 = build(p, 0);
    // Block (0, 0): left face 9, right face 10.
    expectFace(d0, 9,
               {P {0, -10}, P {0, -60}, P {(800 * c) / 9, -60 + 400.0 / 9},
                P {(800 * c) / 9, -10 + 400.0 / 9}});
    // Right face P3 is corner (100, 800/9, 60): x = (100 + 800/9)c = 1700c/9 and y = (800/9 -
    // 100)*0.5 - 60 = -60 - 50/9.
    const auto r = vertices(d0->FSclosed.at(10));
    EXPECT_EQ(r[2].x, toSingle((1700 * c) / 9));
    EXPECT_EQ(r[2].y, toSingle(-60 - 50.0 / 9));
    EXPECT_EQ(r[3].y, toSingle(-10 - 50.0 / 9));
    auto d1 = build(p, 1);
    // In view 1 blocks are W/9 by L/9, so the left face's far top corner is (0, 100, 60), giving
    // 100c and 50 - 60 = -10.
    expectFace(d1, 9, {P {0, -10}, P {0, -60}, P {(900 * c) / 9, -10}, P {(900 * c) / 9, 40}});

    // The right face starts where the left face ends, for every block.
    for (int32_t k = 9; k <= 25; k += 2) {
        const auto left = vertices(d0->FSclosed.at(k));
        const auto right = vertices(d0->FSclosed.at(k + 1));
        EXPECT_EQ(right[0].x, left[3].x);
        EXPECT_EQ(right[0].y, left[3].y);
        EXPECT_EQ(right[1].x, left[2].x);
        EXPECT_EQ(right[1].y, left[2].y);
    }

    // Block (2, 2), right face: its far corner goes through the factor 9.
    const auto far = vertices(d0->FSclosed.at(26));
    // The sum keeps the 9-times-over-9 grouping so the rounded result matches exactly; in value it
    // is 1700c, and the y below is -60 - 50 = -110.
    EXPECT_EQ(far[2].x, toSingle(((9.0 * 900 + 9.0 * 800) * c) / 9));
    EXPECT_EQ(far[2].y, toSingle(-60 + ((9.0 * 800 - 9.0 * 900) * 0.5) / 9));
}

TEST(EmptyPallet, SquarePalletGivesTheSameBlocksInBothViews)
{
    auto p = pallet(1000, 1000, 150);
    auto d0 = build(p, 0);
    auto d1 = build(p, 1);
    // With L equal to W the view swap changes nothing for blocks, so faces 9 to 26 must match bit
    // for bit.
    for (int32_t k = 9; k <= 26; ++k) {
        const auto a = vertices(d0->FSclosed.at(k));
        const auto b = vertices(d1->FSclosed.at(k));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].y, b[i].y);
        }
    }
}

TEST(EmptyPallet, CrossBoardVertices)
{
    auto p = pallet(900, 800, 80);
    auto d0 = build(p, 0);
    // Cross boards are faces 27 to 35, three per board, at z 60 to 70; board 0 in view 0 spans y 0
    // to 800, so P3 is (0, 800, 70): 800c and 400 - 70 = 330.
    expectFace(d0, 27, {P {0, -60}, P {0, -70}, P {800 * c, 330}, P {800 * c, 340}});
    auto d1 = build(p, 1);
    // In view 1 the board is 800 across x and 100 along y, so e is 100c, written as 900c/9.
    const double e = (c * 900) / 9;
    expectFace(d1, 27, {P {0, -60}, P {0, -70}, P {e, -20}, P {e, -10}});
    const auto right = vertices(d1->FSclosed.at(28));
    EXPECT_EQ(right[2].x, toSingle(900 * c));
    // P3 (800, 100, 70) projects to y (100 - 800)*0.5 - 70 = -420, exact in single precision, so
    // it is compared without toSingle.
    EXPECT_EQ(right[2].y, -420);
    EXPECT_EQ(right[3].y, -410);
    // Shared corners coincide exactly: left P3, right P2 and top P4 of every board.
    for (auto d : {d0, d1}) {
        // b steps over the left face of each of the three boards; b+1 is its right face and b+2
        // its top.
        for (int32_t b = 27; b <= 33; b += 3) {
            const auto l = vertices(d->FSclosed.at(b));
            const auto r = vertices(d->FSclosed.at(b + 1));
            const auto t = vertices(d->FSclosed.at(b + 2));
            EXPECT_EQ(l[2].x, r[1].x);
            EXPECT_EQ(l[2].y, r[1].y);
            EXPECT_EQ(l[2].x, t[3].x);
            EXPECT_EQ(l[2].y, t[3].y);
            EXPECT_EQ(r[2].x, t[2].x);
            EXPECT_EQ(r[2].y, t[2].y);
        }
    }
}

TEST(EmptyPallet, TopDeckVertices)
{
    auto p = pallet(120, 80, 16);
    // Deck faces follow the cross boards: outer board 0 at 36 to 38, outer board 1 at 39 to 41,
    // middle board at 42 to 44. Board 0 top: (120, 0, 16) gives 120c and -60 - 16 = -76.
    auto d0 = build(p, 0);
    // Outer deck board 0, top face.
    expectFace(d0, 38, {P {0, -16}, P {120 * c, -76}, P {140 * c, -66}, P {20 * c, -6}});

    auto q = pallet(120, 90, 16);
    auto d1 = build(q, 1);
    // Middle deck board, left face, with the premultiplied constant.
    const double x4 = 0.3849001791111111 * 90;
    expectFace(d1, 42, {P {x4, -34}, P {x4, -36}, P {160 * c, 24}, P {160 * c, 26}});
    // Middle deck board, top face in view 1: traced across first.
    const auto top = vertices(d1->FSclosed.at(44));
    // P2 is (50, 0, 16): 0.48112522388888884 is 5c/9, giving 50c, and 0.2777777777777778*90 is 25,
    // giving y -41.
    EXPECT_EQ(top[1].x, toSingle(0.48112522388888884 * 90));
    EXPECT_EQ(top[1].y, toSingle(-16 - 0.2777777777777778 * 90));
}

TEST(EmptyPallet, PlainBlockVertices)
{
    // dwgType 1 draws one L by W by H box as left, right and top faces; view 1 swaps L and W, so
    // face 0 P3 becomes (0, 120, 15), giving 120c and 60 - 15 = 45.
    auto p = pallet(120, 100, 15, 1);
    auto d0 = build(p, 0);
    expectFace(d0, 0, {P {0, 0}, P {0, -15}, P {100 * c, 35}, P {100 * c, 50}});
    expectFace(d0, 1, {P {100 * c, 50}, P {100 * c, 35}, P {220 * c, -25}, P {220 * c, -10}});
    expectFace(d0, 2, {P {0, -15}, P {120 * c, -75}, P {220 * c, -25}, P {100 * c, 35}});
    auto d1 = build(p, 1);
    expectFace(d1, 0, {P {0, 0}, P {0, -15}, P {120 * c, 45}, P {120 * c, 60}});
    expectFace(d1, 1, {P {120 * c, 60}, P {120 * c, 45}, P {220 * c, -5}, P {220 * c, 10}});
    expectFace(d1, 2, {P {0, -15}, P {100 * c, -65}, P {220 * c, -5}, P {120 * c, 45}});
}

TEST(EmptyPallet, ZeroSizesStillAddEveryFace)
{
    for (int32_t view : {0, 1}) {
        // With all sizes zero every corner collapses to the origin, yet all 45 faces are still
        // added.
        auto p = pallet(0, 0, 0);
        auto d = build(p, view);
        ASSERT_EQ(d->FSclosed.size(), 45u);
        for (const auto &f : d->FSclosed)
            for (const P &v : vertices(f)) {
                EXPECT_EQ(v.x, 0);
                EXPECT_EQ(v.y, 0);
            }
    }
}

// Every face of the block pallet against the plain isometric projection of its 3D corners: a
// wrong corner or a wrong order shows, whatever the last bits of the grouped formulas.
TEST(EmptyPallet, EveryBlockPalletFaceProjectsItsCorners)
{
    const double L = 1200, W = 800, H = 144;
    // One box per drawn part, listed in the order its faces are stored; blocks have no top face.
    struct Solid
    {
        double x0, x1, y0, y1, z0, z1;
        bool top;
        bool topAlong = false; // top traced along y first (view 1 outer deck boards)
    };
    for (int32_t view : {0, 1}) {
        // The frame of the view: x along the length in view 0, along the width in view 1.
        auto box = [&](double a0, double a1, double b0, double b1, double z0, double z1, bool top,
                       bool along = false) {
            return view == 0 ? Solid {a0, a1, b0, b1, z0, z1, top, along}
                             : Solid {b0, b1, a0, a1, z0, z1, top, along};
        };
        // Solids go bottom boards, blocks, cross boards, outer deck boards, then the middle deck
        // board: 18 solids giving 9 + 18 + 9 + 9 = 45 faces.
        std::vector<Solid> solids;
        for (int i = 0; i <= 2; ++i) // bottom boards
            solids.push_back(box(0, L, 4 * i * W / 9, (4 * i + 1) * W / 9, 0, H / 8, true));
        for (int i = 0; i <= 2; ++i) // blocks (i along the view's x)
            for (int j = 0; j <= 2; ++j) {
                // Blocks bypass box and swap the extents directly, since i must stay along the
                // view's x while j runs along y.
                const double X = view == 0 ? L : W, Y = view == 0 ? W : L;
                solids.push_back(Solid {4 * i * X / 9, (4 * i + 1) * X / 9, 4 * j * Y / 9,
                                        (4 * j + 1) * Y / 9, H / 8, 3 * H / 4, false});
            }
        for (int i = 0; i <= 2; ++i) // cross boards
            solids.push_back(
                box(4 * i * L / 9, (4 * i + 1) * L / 9, 0, W, 3 * H / 4, 7 * H / 8, true));
        for (int i = 0; i <= 1; ++i) // outer deck boards
            solids.push_back(
                box(0, L, 0.75 * i * W, (0.75 * i + 0.25) * W, 7 * H / 8, H, true, view == 1));
        solids.push_back(box(0, L, 4 * W / 9, 5 * W / 9, 7 * H / 8, H, true));

        auto p = pallet(L, W, H);
        auto d = build(p, view);
        int32_t k = 0;
        for (const Solid &s : solids) {
            struct V
            {
                double x, y, z;
            };
            // The left face walks the x0 plane from y0 to y1; the right face walks the y1 plane
            // from x0 to x1, so its first two corners repeat the left face's last two in reverse.
            std::vector<std::array<V, 4>> faces = {{V {s.x0, s.y0, s.z0}, V {s.x0, s.y0, s.z1},
                                                    V {s.x0, s.y1, s.z1}, V {s.x0, s.y1, s.z0}},
                                                   {V {s.x0, s.y1, s.z0}, V {s.x0, s.y1, s.z1},
                                                    V {s.x1, s.y1, s.z1}, V {s.x1, s.y1, s.z0}}};
            // Top faces go from (x0, y0) to x1 first, or to y1 first for boards traced along y.
            if (s.top && !s.topAlong)
                faces.push_back({V {s.x0, s.y0, s.z1}, V {s.x1, s.y0, s.z1}, V {s.x1, s.y1, s.z1},
                                 V {s.x0, s.y1, s.z1}});
            if (s.top && s.topAlong)
                faces.push_back({V {s.x0, s.y0, s.z1}, V {s.x0, s.y1, s.z1}, V {s.x1, s.y1, s.z1},
                                 V {s.x1, s.y0, s.z1}});
            for (const auto &f : faces) {
                const auto got = vertices(d->FSclosed.at(k));
                for (int v = 0; v < 4; ++v) {
                    // The 1e-3 tolerance absorbs single-precision storage and the code's formula
                    // grouping, while a wrong or swapped corner is off by far more.
                    EXPECT_NEAR(got[v].x, (f[v].x + f[v].y) * c, 1e-3)
                        << "view " << view << " face " << k;
                    EXPECT_NEAR(got[v].y, (f[v].y - f[v].x) * 0.5 - f[v].z, 1e-3)
                        << "view " << view << " face " << k;
                }
                ++k;
            }
        }
        // All 45 faces must be consumed, so an extra or missing solid also fails.
        EXPECT_EQ(k, 45);
    }
}
