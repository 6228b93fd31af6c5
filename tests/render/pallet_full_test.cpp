// The loaded pallet's design: base, boxes in their views, slip sheets and their lift, group end
// marks, top cap, stretch wrap, and the cached group.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "pallet_test_support.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pallet_test;

namespace {

constexpr double c = 0.866025403;

std::vector<int32_t> markedEntries(const GraphicDesign &d)
{
    std::vector<int32_t> marks;
    for (int32_t i = 0; i <= lastIndex(d.elements); ++i)
        if (d.elements.at(i).find(" ~") != std::string::npos)
            marks.push_back(i);
    return marks;
}

double firstY(const Ref<StraightShape> &f)
{
    return f->segments().at(0).y1;
}

} // namespace

TEST(FullPallet, TwoBoxesWithSlipSheetBetweenLayers)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(1, 2, 0, 0, 300)};
    p->divider = {false, true};
    p->fullPallet(0, true);
    const auto &d = *p->disenho.at(0);

    // Base 3, box 1 in view 0 (2), its layer's sheet (3), box 2 in view 1 (3).
    ASSERT_EQ(d.elements.size(), 11u);
    for (int32_t i = 0; i <= 10; ++i)
        EXPECT_EQ(GraphicDesign::readEntry(d.elements.at(i)).index, i);
    EXPECT_EQ(markedEntries(d), (std::vector<int32_t> {2, 7, 10}));
    EXPECT_EQ(p->divider.size(), 3u); // grown to layer 2, False

    // The sheet lies on box 1's top (300) from the load origin: the load is 200 shorter than
    // the pallet, so it sits 100 in along x.
    const double dx = ((200 + 0) * 0.5) * c;
    const double dy = -144 + ((0 - 200) * 0.5) / 2;
    const auto &top = d.FSclosed.at(5)->segments().at(0);
    EXPECT_EQ(top.x1, toSingle(dx));
    EXPECT_EQ(top.y1, toSingle(dy - 300 - 10));
    EXPECT_EQ(d.FSclosed.at(5)->FillColor, RGB(128, 84, 57));

    // View 1: the 200 lie along y, so the origin drops where view 0's rises.
    p->fullPallet(1, false);
    const auto &top1 = p->disenho.at(1)->FSclosed.at(6)->segments().at(0); // after 3 + 3
    EXPECT_EQ(top1.x1, toSingle(dx));
    EXPECT_EQ(top1.y1, toSingle((-144 + ((200 - 0) * 0.5) / 2) - 300 - 10));

    // Box 2 is raised by the sheet's thickness.
    auto flat = plainPallet();
    flat->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(1, 2, 0, 0, 300)};
    flat->fullPallet(0, false);
    EXPECT_NEAR(firstY(d.FSclosed.at(8)), firstY(flat->disenho.at(0)->FSclosed.at(5)) - 10, 1e-3);

    // The group holds one shape per entry, in order.
    ASSERT_FALSE(p->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(p->fullPalletDWG.at(0)->Count(), 11);
    EXPECT_TRUE(flat->fullPalletDWG.at(0).isNil()); // group flag clear
}

TEST(FullPallet, GroupsOfInvisibleBoxesAndSheetsOfHiddenLayers)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 1, 500, 0, 0),
                boxWithViews(0, 2, 0, 0, 300)};
    p->caixa.at(1)->visible = false;
    p->fullPallet(0, true);
    // The hidden box adds nothing: its mark lands again on box 1's last entry.
    const auto &d = *p->disenho.at(0);
    ASSERT_EQ(d.elements.size(), 7u);
    EXPECT_EQ(d.elements.at(4), "shape 4 ~ ~");
    EXPECT_EQ(markedEntries(d), (std::vector<int32_t> {2, 4, 6}));

    // A hidden box that closes a flagged layer adds its sheet as a group of its own, even
    // without an extent computed yet.
    auto q = plainPallet();
    q->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300)};
    q->caixa.at(1)->visible = false;
    q->divider = {false, false, true};
    q->fullPallet(0, true);
    const auto &e = *q->disenho.at(0);
    EXPECT_EQ(e.elements.size(), 3u + 2u + 3u);
    EXPECT_EQ(markedEntries(e), (std::vector<int32_t> {2, 4, 7}));
    EXPECT_EQ(q->caixa.at(1)->border.size(), 6u);
}

TEST(FullPallet, SheetOfANonContiguousLayerComesWithItsLastBox)
{
    auto p = plainPallet();
    // Layer 1, layer 2, layer 1 again: the sheet of layer 1 follows the third box only.
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300),
                boxWithViews(0, 1, 500, 0, 0)};
    p->divider = {false, true, false};
    p->fullPallet(0, false);
    const auto &d = *p->disenho.at(0);
    ASSERT_EQ(d.elements.size(), 3u + 2u + 2u + 2u + 3u);
    EXPECT_EQ(markedEntries(d), (std::vector<int32_t> {2, 4, 6, 11}));
    EXPECT_EQ(d.FSclosed.at(9)->FillColor, RGB(128, 84, 57));
}

TEST(FullPallet, TopCapAndWrapWhenFlagged)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300)};
    p->divider = {false, true, false};
    p->hasTopCap = true;
    p->hasWrap = true;
    p->fullPallet(0, true);
    const auto &d = *p->disenho.at(0);
    // Base 3, box 2, sheet 3, box 2, top cap 3, wrap 3.
    ASSERT_EQ(d.elements.size(), 16u);
    EXPECT_EQ(markedEntries(d), (std::vector<int32_t> {2, 7, 15}));

    const double dx = ((200 + 0) * 0.5) * c;
    const double dy = -144 + ((0 - 200) * 0.5) / 2;
    // The load top is box 2's drawn top (300 + 300 + the sheet below it); the cap lies on it.
    const auto &cap = d.FSclosed.at(10)->segments().at(0);
    EXPECT_EQ(cap.y1, toSingle(dy - 610 - 10));
    EXPECT_EQ(d.FSclosed.at(10)->FillColor, RGB(128, 84, 57));
    // The wrap's left face rises from the load origin to loadheight, white at 40.
    const auto &wrap = d.FSclosed.at(13);
    EXPECT_EQ(wrap->segments().at(0).x1, toSingle(dx));
    EXPECT_EQ(wrap->segments().at(0).y1, toSingle(dy));
    EXPECT_EQ(wrap->segments().at(0).y2, toSingle(dy - 600));
    EXPECT_EQ(wrap->Fill, 40);
    EXPECT_EQ(wrap->FillColor, RGB(255, 255, 255));
    EXPECT_EQ(wrap->BorderColor, RGB(255, 255, 255));
}

TEST(FullPallet, CentringOfAnOverhangingLoad)
{
    auto p = plainPallet();
    p->loadlength = 1300; // 100 longer than the pallet
    p->caixa = {boxWithViews(0, 1, 0, 0, 0)};
    p->fullPallet(0, false);
    const auto &d = *p->disenho.at(0);
    // The base moves 50 along x; the box does not.
    const auto &base = d.FSclosed.at(0)->segments().at(0);
    EXPECT_NEAR(base.x1, 50 * c, 1e-3);
    EXPECT_NEAR(base.y1, -25, 1e-3);
    const auto &box = d.FSclosed.at(3)->segments().at(0);
    EXPECT_NEAR(box.x1, 0, 1e-3);
    EXPECT_NEAR(box.y1, -144, 1e-3);
}

TEST(FullPallet, ViewOneExchangesAxesAndBoxViews)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(2, 1, 100, 0, 0)};
    p->caixa.at(0)->hasTape = true;
    p->caixa.at(0)->cintas.at(3) = fakeView(7);
    p->fullPallet(1, false);
    const auto &d = *p->disenho.at(1);
    // The box and its tape are drawn in view 2 XOR 1 = 3 (5 and 7 figures), at x from its y and
    // y from its x.
    ASSERT_EQ(d.elements.size(), 3u + 5u + 7u);
    const auto &box = d.FSclosed.at(3)->segments().at(0);
    // Its x (100) runs along the drawing's y, plus half the 200 the pallet is longer.
    EXPECT_NEAR(box.x1, 200 * c, 1e-3);
    EXPECT_NEAR(box.y1, 200 * 0.5 - 144, 1e-3);
    EXPECT_TRUE(p->disenho.at(0).isNil());

    // A load larger than the pallet (50 longer, 10 wider on each side): the pallet moves in by
    // the overhang, along the exchanged axes in view 1.
    for (int32_t view : {0, 1}) {
        auto o = plainPallet();
        o->loadlength = 1300;
        o->loadwidth = 820;
        o->fullPallet(view, false);
        const double px = view == 0 ? 50 : 10, py = view == 0 ? 10 : 50;
        const auto &base = o->disenho.at(view + 2)->FSclosed.at(0)->segments().at(0);
        const auto &moved = o->disenho.at(view)->FSclosed.at(0)->segments().at(0);
        EXPECT_NEAR(moved.x1, base.x1 + (px + py) * c, 1e-3) << view;
        EXPECT_NEAR(moved.y1, base.y1 + (py - px) * 0.5, 1e-3) << view;
    }

    // A borrowed view is taken at the exchanged code too: view 3 (H along x), not view 2.
    auto q = plainPallet();
    auto placed = [](int32_t orientation) {
        auto b = makeRef<Box>();
        b->extlength = 400;
        b->extwidth = 300;
        b->extheight = 200;
        b->orientation = orientation;
        b->layer = 1;
        b->visible = true;
        return b;
    };
    auto lender = placed(0);
    auto borrower = placed(2);
    q->caixa = {lender, borrower};
    q->fullPallet(1, false);
    ASSERT_FALSE(lender->disenho.at(3).isNil());
    EXPECT_TRUE(borrower->disenho.at(3).isNil());
    const auto &e = *q->disenho.at(1);
    const auto &view3 = *lender->disenho.at(3);
    const size_t first = 3 + lender->disenho.at(1)->elements.size();
    ASSERT_EQ(e.elements.size(), first + view3.elements.size());
    const auto drawn = GraphicDesign::readEntry(e.elements.at(first));
    const auto own = GraphicDesign::readEntry(view3.elements.at(0));
    ASSERT_EQ(drawn.kind, EntryKind::Shape);
    // Borrower at x 0: drawn 100 along the view's y (half of what the pallet is longer), on the
    // deck.
    const auto &got = e.FSclosed.at(drawn.index)->segments();
    const auto &want = view3.FSclosed.at(own.index)->segments();
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got.at(k).x2, want.at(k).x2 + 100 * c, 1e-3);
        EXPECT_NEAR(got.at(k).y2, want.at(k).y2 + 50 - 144, 1e-3);
    }
}

TEST(FullPallet, SheetsUnderEveryLayerAndTheTopCapLevelWithTheLast)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300),
                boxWithViews(0, 3, 0, 0, 600)};
    p->divider = {false, true, true, true};
    p->hasTopCap = true;
    p->fullPallet(0, false);
    const auto &d = *p->disenho.at(0);
    // Base 3, then per layer box 2 and sheet 3, then the cap 3.
    ASSERT_EQ(d.elements.size(), 3u + 3 * 5u + 3u);
    const double dy = -144 + ((0 - 200) * 0.5) / 2;
    // Each sheet's top face lies on its layer's drawn top: layer n raised by n - 1 sheets.
    for (int32_t layer = 1; layer <= 3; ++layer) {
        const double top = 300.0 * layer + 10 * (layer - 1);
        EXPECT_EQ(firstY(d.FSclosed.at(3 + 5 * layer - 3)), toSingle(dy - (top + 10)))
            << "layer " << layer;
    }
    // The load top leaves the last sheet out, so the cap lies level with it.
    EXPECT_EQ(firstY(d.FSclosed.at(18)), firstY(d.FSclosed.at(15)));
}

TEST(FullPallet, EmptyPalletIsRebuiltOnlyWhenItsCachedGroupIsNil)
{
    for (int32_t view : {0, 1}) {
        SCOPED_TRACE(view);
        auto p = plainPallet();
        p->fullPallet(view, false);
        ASSERT_FALSE(p->emptyPalletDWG.at(view).isNil());
        EXPECT_EQ(p->disenho.at(view)->elements.size(), 3u); // the plain block's three faces

        // While the group is cached, the empty pallet design is used again as it stands.
        p->disenho.at(view + 2) = fakeView(7);
        p->fullPallet(view, false);
        EXPECT_EQ(p->disenho.at(view)->elements.size(), 7u);

        p->emptyPalletDWG.at(view) = nullptr;
        p->fullPallet(view, false);
        EXPECT_EQ(p->disenho.at(view)->elements.size(), 3u);
        EXPECT_FALSE(p->emptyPalletDWG.at(view).isNil());
    }
}

TEST(FullPallet, FaultsThatEndQuietlyOrAreMended)
{
    // An unknown drawing type has no base; the boxes are drawn all the same.
    auto p = plainPallet();
    p->dwgType = 5;
    p->caixa = {boxWithViews(0, 1, 0, 0, 0)};
    p->fullPallet(0, true);
    ASSERT_FALSE(p->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(p->disenho.at(0)->elements, (std::vector<std::string> {"shape 0", "shape 1 ~"}));

    // A view outside 0..1 changes nothing.
    auto q = plainPallet();
    q->fullPallet(2, true);
    q->fullPallet(-1, true);
    for (const auto &d : q->disenho)
        EXPECT_TRUE(d.isNil());

    // A negative or huge layer has no slip sheet and does not grow the flags.
    auto r = plainPallet();
    r->caixa = {boxWithViews(0, -3, 0, 0, 0), boxWithViews(0, 20000, 0, 0, 300)};
    r->fullPallet(0, true);
    EXPECT_EQ(r->disenho.at(0)->elements.size(), 3u + 2u + 2u);
    EXPECT_EQ(r->divider.size(), 1u);

    // An accessory that gives no design adds nothing.
    struct NoWrap : Pallet
    {
        Ref<GraphicDesign> wrapPallet(int32_t, double, double) override { return nullptr; }
    };
    auto w = makeRef<NoWrap>();
    w->palletlength = 1200;
    w->palletwidth = 800;
    w->palletheight = 144;
    w->dwgType = 1;
    w->hasWrap = true;
    w->fullPallet(0, true);
    ASSERT_FALSE(w->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(w->disenho.at(0)->elements.size(), 3u);

    // An out-of-range view index ends the composition quietly: no group is stored.
    auto s = plainPallet();
    s->caixa = {boxWithViews(7, 1, 0, 0, 0)};
    s->caixa.at(0)->type = 3;
    s->fullPallet(0, true);
    EXPECT_TRUE(s->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(s->disenho.at(0)->elements.size(), 3u);
}

TEST(FullPallet, TraceOfTheFirstBoxInOrientationOne)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = plainPallet();
    p->caixa = {boxWithViews(1, 1, 0, 0, 0), boxWithViews(1, 1, 500, 0, 0)};
    p->fullPallet(0, false);
    EXPECT_EQ(host.logLines(), (std::vector<std::string> {"vas "}));
}

TEST(FullPallet, TapeOfATapedSlottedCase)
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0)};
    p->caixa.at(0)->hasTape = true;
    p->fullPallet(0, false);
    EXPECT_EQ(p->disenho.at(0)->elements.size(), 3u + 2u + 1u);
    p->caixa.at(0)->type = 3; // tape only on slotted cases
    p->fullPallet(0, false);
    EXPECT_EQ(p->disenho.at(0)->elements.size(), 3u + 2u);
}

TEST(FullPallet, BoxWithoutViewsBorrowsFromAnEqualBoxBuiltEarlier)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = plainPallet();
    // Placed copies of one case, as a report's placements give them: no views of their own.
    auto placed = [] {
        auto b = makeRef<Box>();
        b->extlength = 400;
        b->extwidth = 300;
        b->extheight = 250;
        b->colour = RGB(200, 160, 100);
        b->code = "[A](B)";
        return b;
    };
    auto first = placed();
    first->orientation = 1;
    first->layer = 1;
    first->visible = true;
    auto second = placed();
    second->x = 300;
    second->layer = 1;
    second->visible = true;
    auto own = boxWithViews(0, 1, 700, 0, 0); // brought its views: never a lender
    auto third = placed();
    third->x = 700;
    third->y = 400;
    third->layer = 1;
    third->visible = true;
    p->caixa = {first, second, own, third};
    p->fullPallet(0, true);

    // The first builds its six views and keeps its orientation code; the others borrow.
    for (const auto &d : first->disenho)
        EXPECT_FALSE(d.isNil());
    EXPECT_EQ(first->orientation, 1);
    for (const auto &b : {second, third})
        for (const auto &d : b->disenho)
            EXPECT_TRUE(d.isNil());
    const size_t v0 = first->disenho.at(0)->elements.size();
    const size_t v1 = first->disenho.at(1)->elements.size();
    ASSERT_GT(v0, 0u);
    EXPECT_EQ(p->disenho.at(0)->elements.size(), 3 + v1 + v0 + 2 + v0);
    EXPECT_EQ(host.logLines(), (std::vector<std::string> {"vis "}));
}

TEST(FullPallet, CopiesOfABoxNeverDrawnBorrowThoughItsDrawingSetsDefaults)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = plainPallet();
    // A tray of the default wall height holding one placed pack, whose slim pack entry raises its
    // code from 3 to at least 5: copies made before any was drawn.
    auto tray = makeRef<Box>();
    tray->type = 1;
    tray->extlength = 400;
    tray->extwidth = 300;
    tray->extheight = 150;
    tray->count = 1;
    tray->visible = true;
    tray->layer = 1;
    auto pack = makeRef<Package>();
    pack->length = 100;
    pack->width = 80;
    pack->height = 140;
    pack->orientation = 3;
    pack->x = 100.5;
    tray->PP = {pack};
    tray->slimPacks = {"0 100.5 0 0 3 5"};
    std::vector<Ref<Box>> copies;
    for (int k = 0; k < 3; ++k) {
        copies.push_back(tray->clone());
        copies.back()->x = 400.0 * k;
    }
    p->caixa = copies;
    p->fullPallet(0, true);

    // The first drew its views from what the others hold, and they borrow them.
    EXPECT_EQ(copies[0]->trayHeight, 0.5);
    EXPECT_EQ(copies[0]->PP.at(0)->orientation, 5);
    ASSERT_FALSE(copies[0]->disenho.at(0).isNil());
    for (const Ref<Box> &b : {copies[1], copies[2]}) {
        EXPECT_EQ(b->trayHeight, 0);
        EXPECT_EQ(b->PP.at(0)->orientation, 3);
        for (const auto &d : b->disenho)
            EXPECT_TRUE(d.isNil());
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST(FullPallet, OddSizesComposeAndPaintWithoutFailure)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {std::nan(""), inf, -inf, -1200.0, 0.0, 1e30}) {
        for (int32_t dwgType : {0, 1}) {
            SCOPED_TRACE(std::to_string(v) + " type " + std::to_string(dwgType));
            auto p = plainPallet();
            p->dwgType = dwgType;
            p->palletlength = p->loadwidth = p->palletheight = v;
            p->slipthickness = v;
            p->hasTopCap = p->hasWrap = true;
            p->caixa = {boxWithViews(0, 1, v, 0, v), boxWithViews(1, 2, 0, v, 300)};
            p->divider = {false, true, true};
            for (int32_t view : {0, 1}) {
                p->fullPallet(view, true);
                ASSERT_FALSE(p->fullPalletDWG.at(view).isNil());
                EXPECT_EQ(p->fullPalletDWG.at(view)->Count(),
                          (dwgType == 0 ? 45 : 3) + 2 + 3 + 3 + 3 + 3 + 3);
            }
            p->fullPalletDWG = {nullptr, nullptr};
            Picture picture(600, 400);
            Drafting::drawNewPallet(picture.graphics(), p, 0, 0);

            // Boxes far outside a pallet of ordinary size.
            auto q = plainPallet();
            q->dwgType = dwgType;
            q->caixa = {boxWithViews(0, 1, v, v, v), boxWithViews(1, 2, -v, 0, 300)};
            Drafting::drawNewPallet(picture.graphics(), q, 0, 0);
            EXPECT_FALSE(q->fullPalletDWG.at(0).isNil());
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

// The slab of a slip sheet (top, left, right face) and the wrap (left, right, top face), from the
// load origin, in both views and a view that has no footprint.
TEST(Accessories, SlabAndWrapFacesFromTheLoadOrigin)
{
    struct V
    {
        double x, y, h;
    };
    const double dx = 12.5, dy = -144.25, z = 300, T = 12, H = 600;
    for (int32_t view : {0, 1, 2}) {
        SCOPED_TRACE("view " + std::to_string(view));
        auto p = plainPallet();
        p->loadlength = 1180;
        p->loadwidth = 820.5;
        p->loadheight = H;
        p->slipthickness = T;
        p->unit = view == 2 ? 7 : 1; // an unknown unit draws no outline
        const double A = view == 0 ? 1180 : view == 1 ? 820.5 : 0;
        const double B = view == 0 ? 820.5 : view == 1 ? 1180 : 0;
        const double t = z + T;
        const std::vector<std::array<V, 4>> slab = {
            {V {0, 0, t}, V {A, 0, t}, V {A, B, t}, V {0, B, t}},
            {V {0, 0, z}, V {0, 0, t}, V {0, B, t}, V {0, B, z}},
            {V {0, B, z}, V {0, B, t}, V {A, B, t}, V {A, B, z}}};
        const std::vector<std::array<V, 4>> wrap = {
            {V {0, 0, 0}, V {0, 0, H}, V {0, B, H}, V {0, B, 0}},
            {V {0, B, 0}, V {0, B, H}, V {A, B, H}, V {A, B, 0}},
            {V {0, 0, H}, V {A, 0, H}, V {A, B, H}, V {0, B, H}}};
        struct Part
        {
            Ref<GraphicDesign> design;
            std::vector<std::array<V, 4>> faces;
            Color border, fill;
            double opacity;
        };
        for (const Part &part :
             {Part {p->makeDivider(view, dx, dy, z), slab, RGB(0, 0, 0), RGB(128, 84, 57), 100},
              Part {p->wrapPallet(view, dx, dy), wrap, RGB(255, 255, 255), RGB(255, 255, 255),
                    40}}) {
            const GraphicDesign &d = *part.design;
            ASSERT_EQ(d.FSclosed.size(), 3u);
            EXPECT_EQ(d.elements, (std::vector<std::string> {"shape 0", "shape 1", "shape 2"}));
            for (size_t f = 0; f < 3; ++f) {
                const auto &shape = *d.FSclosed.at(f);
                EXPECT_EQ(shape.BorderColor, part.border);
                EXPECT_EQ(shape.FillColor, part.fill);
                EXPECT_EQ(shape.Fill, part.opacity);
                EXPECT_EQ(shape.Border, 100);
                EXPECT_EQ(shape.BorderWidth, view == 2 ? 0 : 0.1);
                const auto &s = shape.segments();
                ASSERT_EQ(s.size(), 2u);
                const double got[4][2] = {{s.at(0).x1, s.at(0).y1},
                                          {s.at(0).x2, s.at(0).y2},
                                          {s.at(1).x1, s.at(1).y1},
                                          {s.at(1).x2, s.at(1).y2}};
                for (int k = 0; k < 4; ++k) {
                    const V &v = part.faces.at(f)[k];
                    EXPECT_EQ(got[k][0], toSingle(dx + (v.x + v.y) * c)) << "face " << f;
                    EXPECT_EQ(got[k][1], toSingle(dy + (v.y - v.x) * 0.5 - v.h)) << "face " << f;
                }
            }
        }
    }
}
