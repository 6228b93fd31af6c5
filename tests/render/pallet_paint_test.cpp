// The window's paint of the loaded pallet: layer mode, the cached group, the fit into the area,
// black and white, and its failure message.

#include "drawing/drafting.h"
#include "input/read_pallet.h"
#include "pallet_test_support.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/package.h"
#include "render/pallet/draw_pallet.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace pallet_test;

namespace {

struct Bounds
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// The box around every pixel that is not white.
Bounds inked(const QImage &image)
{
    Bounds b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

Ref<Pallet> layeredPallet()
{
    auto p = plainPallet();
    p->caixa = {boxWithViews(0, 1, 0, 0, 0), boxWithViews(0, 2, 0, 0, 300),
                boxWithViews(0, 2, 500, 0, 300)};
    return p;
}

} // namespace

TEST(DrawNewPallet, LayerModeSetsVisibilityOnTheFirstPaint)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    struct Case
    {
        int32_t mode;
        std::vector<bool> visible;
    };
    for (const Case &cs : {Case {1, {true, false, false}}, Case {0, {true, true, true}},
                           Case {2, {true, true, true}}, Case {7, {true, true, true}}}) {
        auto p = layeredPallet();
        p->caixa.at(1)->visible = false; // read as hidden: drawn all the same
        Picture picture(600, 400);
        Drafting::drawNewPallet(picture.graphics(), p, cs.mode, 0);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(p->caixa.at(i)->visible, cs.visible[i]) << "mode " << cs.mode << " box " << i;
        // Base 3 faces + 2 figures per visible box.
        const int32_t visibleBoxes =
            int32_t(std::count(cs.visible.begin(), cs.visible.end(), true));
        EXPECT_EQ(p->fullPalletDWG.at(0)->Count(), 3 + 2 * visibleBoxes);
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST(DrawNewPallet, LaterPaintsRescaleTheCachedGroup)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = layeredPallet();
    p->fullPalletDWG.clear(); // grown to the view on the first paint
    Picture small(300, 200);
    Drafting::drawNewPallet(small.graphics(), p, 0, 0);
    ASSERT_EQ(p->fullPalletDWG.size(), 1u);
    const auto group = p->fullPalletDWG.at(0);
    ASSERT_FALSE(group.isNil());
    const double firstScale = group->Scale;

    p->caixa.at(0)->visible = false; // not looked at again
    p->dwgType = 0; // nor is the base rebuilt
    Picture large(600, 400);
    Drafting::drawNewPallet(large.graphics(), p, 1, 0);
    EXPECT_EQ(p->fullPalletDWG.at(0).get(), group.get());
    EXPECT_FALSE(p->caixa.at(0)->visible);
    EXPECT_TRUE(p->caixa.at(2)->visible);
    EXPECT_EQ(group->Count(), 3 + 2 * 3);
    EXPECT_GT(group->Scale, firstScale * 1.9);
    const std::string fit = Drafting::getDWGMargins(600, 400, 1200, 800, 744);
    EXPECT_EQ(group->Scale, Val(NthField(fit, " ", 1)));
    EXPECT_TRUE(host.messages().empty());
}

TEST(DrawNewPallet, FitsWideAndTallPalletsIntoTheArea)
{
    struct Case
    {
        double L, W, H;
    };
    // Both views: view 1 lies the width along x, so its fit takes the extents exchanged.
    for (Case cs : {Case {2400, 400, 100}, Case {300, 300, 3000}, Case {400, 2400, 100}}) {
        for (int32_t view : {0, 1}) {
            SCOPED_TRACE(std::to_string(cs.L) + " x " + std::to_string(cs.W) + " x "
                         + std::to_string(cs.H) + " view " + std::to_string(view));
            auto p = makeRef<Pallet>();
            p->palletlength = cs.L;
            p->palletwidth = cs.W;
            p->palletheight = cs.H;
            p->dwgType = 1;
            p->palletcolor = RGB(128, 84, 57);
            Picture picture(600, 400);
            Drafting::drawNewPallet(picture.graphics(), p, 0, view);

            const double X = view == 0 ? cs.L : cs.W, Y = view == 0 ? cs.W : cs.L;
            const std::string fit = Drafting::getDWGMargins(600, 400, X, Y, cs.H);
            const double s = Val(NthField(fit, " ", 1));
            const double x0 = Val(NthField(fit, " ", 2));
            const double lift = Val(NthField(fit, " ", 3));
            const double left = x0, right = x0 + s * (X + Y) * 0.866025403;
            const double originY = 400 - lift;
            const double bottom = originY + s * Y * 0.5;
            const double top = originY - s * (cs.H + X * 0.5);
            const Bounds b = inked(picture.image());
            ASSERT_FALSE(b.empty());
            // Whole-pixel offsets and anti-aliased edges: within two pixels.
            EXPECT_NEAR(b.left, left, 2);
            EXPECT_NEAR(b.right + 1, right, 2);
            EXPECT_NEAR(b.top, top, 2);
            EXPECT_NEAR(b.bottom + 1, bottom, 2);
            // One side touches the 5-pixel margin, the other is centred.
            EXPECT_TRUE(std::abs(b.left - 5) <= 1 || std::abs(b.top - 5) <= 1);
            EXPECT_NEAR(b.left, 599 - b.right, 2);
            EXPECT_NEAR(b.top, 399 - b.bottom, 2);
        }
    }
}

TEST(DrawNewPallet, FitsTheLargerOfPalletAndLoadAndTheLiftOfTheSheets)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    struct Case
    {
        const char *name;
        std::function<void(Pallet &)> setUp;
        int32_t view;
        double X, Y, H; // what the fit must be given
    };
    const auto largerLoad = [](Pallet &p) {
        p.loadlength = 1180;
        p.loadwidth = 820;
        p.loadheight = 1000;
    };
    // A tenth that single precision cannot hold changes the scale here.
    const auto tenth = [](Pallet &p) {
        p.palletlength = 607.1;
        p.palletwidth = 400;
        p.loadlength = 500;
        p.loadwidth = 300;
        p.loadheight = 0;
    };
    // Every layer flagged, boxes in layers 2 and 4: two sheets of 10.5; layers 1 and 3 hold no
    // box and lift nothing.
    const auto sheets = [](Pallet &p) {
        p.slipthickness = 10.5;
        p.divider = {false, true, true, true, true};
        p.caixa.at(0)->layer = 4;
    };
    const std::vector<Case> cases = {
        {"load larger than the pallet", largerLoad, 0, 1200, 820, 1144},
        {"load larger, view 1", largerLoad, 1, 820, 1200, 1144},
        {"single extents", tenth, 0, toSingle(607.1), 400, 144},
        {"single extents, view 1", tenth, 1, 400, toSingle(607.1), 144},
        {"slip sheets", sheets, 0, 1200, 800, 744 + 21},
        {"slip sheets, view 1", sheets, 1, 800, 1200, 744 + 21},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(std::string(cs.name));
        auto p = layeredPallet();
        cs.setUp(*p);
        Picture picture(600, 400);
        Drafting::drawNewPallet(picture.graphics(), p, 0, cs.view);
        const auto group = p->fullPalletDWG.at(cs.view);
        ASSERT_FALSE(group.isNil());

        // The same group drawn at the fit of the expected extents gives the very same picture.
        const std::string fit = Drafting::getDWGMargins(600, 400, cs.X, cs.Y, cs.H);
        EXPECT_EQ(group->Scale, Val(NthField(fit, " ", 1)));
        Picture expected(600, 400);
        expected.graphics().DrawObject(*group, toInt32(Val(NthField(fit, " ", 2))),
                                       toInt32(400 - Val(NthField(fit, " ", 3))));
        EXPECT_TRUE(picture.image() == expected.image());
        EXPECT_FALSE(inked(picture.image()).empty());
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST(SlipLift, OneSheetForEachFlaggedLayerThatHoldsABox)
{
    struct Case
    {
        std::vector<bool> divider;
        std::vector<int32_t> layers;
        double lift;
    };
    const std::vector<Case> cases = {
        {{}, {1, 2}, 0},
        {{false, true}, {1, 1, 2}, 0.1},
        {{false, true, true}, {2, 1, 2, 1}, 0.1 + 0.1},
        {{false, true, false, true}, {1, 2, 3}, 0.1 + 0.1},
        {{true, false, true}, {0, -1, 5}, 0.1}, // layer 0 counts; a negative or unflagged one not
        {{false, true, true, true}, {1, 3}, 0.1 + 0.1}, // layer 2 holds no box
        {std::vector<bool>(20001, true), {10000, 10001, 20000}, 0.1}, // no sheet above 10,000
    };
    for (const Case &cs : cases) {
        auto p = plainPallet();
        p->slipthickness = 0.1;
        p->divider = cs.divider;
        for (int32_t layer : cs.layers)
            p->caixa.push_back(boxWithViews(0, layer, 0, 0, 0));
        p->caixa.push_back(nullptr); // composition fails on it; the lift does not
        EXPECT_EQ(p->slipLift(), cs.lift) << ::testing::PrintToString(cs.layers);
    }
}

TEST(DrawNewPallet, BlackAndWhiteWhitensEveryFillOnce)
{
    auto p = layeredPallet();
    p->blackandwhite = true;
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), p, 0, 0);
    const auto &group = p->fullPalletDWG.at(0);
    for (int32_t i = 0; i < group->Count(); ++i) {
        EXPECT_EQ(group->Item(i)->FillColor, RGB(255, 255, 255));
        EXPECT_EQ(group->Item(i)->BorderColor, RGB(0, 0, 0));
    }
    // The design keeps its colours.
    EXPECT_EQ(p->disenho.at(0)->FSclosed.at(0)->FillColor, RGB(128, 84, 57));

    // Set after the group is built, it changes nothing in that view.
    auto later = layeredPallet();
    Drafting::drawNewPallet(picture.graphics(), later, 0, 0);
    later->blackandwhite = true;
    Drafting::drawNewPallet(picture.graphics(), later, 0, 0);
    EXPECT_EQ(later->fullPalletDWG.at(0)->Item(0)->FillColor, RGB(128, 84, 57));
}

TEST(DrawNewPallet, TheGroupHoldsTheDesignsVeryLettersUnlessItIsWhitened)
{
    // A labelled view: a letter and a line after a figure. The group painted holds the design's
    // very letters and lines, so a label placed many times costs each letter once; a black and
    // white pallet whitens its group, so that group takes copies and the design keeps its colours.
    const Color ink = RGB(10, 20, 30);
    for (bool blackAndWhite : {false, true}) {
        auto p = plainPallet();
        auto box = boxWithViews(0, 1, 0, 0, 0);
        auto view = fakeView(1);
        auto letter = makeRef<TextShape>();
        letter->Text = "A";
        letter->FillColor = ink;
        view->appendText(letter);
        auto line = makeRef<LineShape>();
        line->FillColor = ink;
        view->appendLine(line);
        box->disenho.at(0) = view;
        p->caixa = {box};
        p->blackandwhite = blackAndWhite;
        Picture picture(600, 400);
        Drafting::drawNewPallet(picture.graphics(), p, 0, 0);

        const auto &design = *p->disenho.at(0);
        const auto &items = p->fullPalletDWG.at(0)->items();
        ASSERT_EQ(design.texto.size(), 1u);
        ASSERT_EQ(design.theLines.size(), 1u);
        auto held = [&items](const Object2D *shape) {
            return std::any_of(items.begin(), items.end(),
                               [shape](const Ref<Object2D> &item) { return item.get() == shape; });
        };
        EXPECT_EQ(held(design.texto[0].get()), !blackAndWhite);
        EXPECT_EQ(held(design.theLines[0].get()), !blackAndWhite);
        EXPECT_EQ(design.texto[0]->FillColor, ink);
        EXPECT_EQ(design.theLines[0]->FillColor, ink);
        EXPECT_EQ(items.back()->FillColor, blackAndWhite ? RGB(255, 255, 255) : ink);
    }
}

TEST(DrawNewPallet, FailedBuildIsReportedOncePerPalletAndView)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = layeredPallet();
    p->caixa.push_back(nullptr);
    Picture picture(600, 400);
    for (int k = 0; k < 3; ++k)
        Drafting::drawNewPallet(picture.graphics(), p, 0, 0);
    EXPECT_EQ(host.messages(), (std::vector<std::string> {"Drafting.drawNewPallet"}));
    EXPECT_TRUE(p->fullPalletDWG.at(0).isNil());
    EXPECT_TRUE(p->caixa.at(2)->visible); // written before the Nil box was met
    EXPECT_TRUE(inked(picture.image()).empty());

    Drafting::drawNewPallet(picture.graphics(), p, 0, 1);
    Drafting::drawNewPallet(picture.graphics(), p, 0, 1);
    EXPECT_EQ(host.messages().size(), 2u);

    auto q = layeredPallet();
    q->caixa.push_back(nullptr);
    Drafting::drawNewPallet(picture.graphics(), q, 0, 0);
    EXPECT_EQ(host.messages().size(), 3u);
    Drafting::drawNewPallet(picture.graphics(), nullptr, 0, 0);
    EXPECT_EQ(host.messages().size(), 4u);
}

TEST(DrawNewPallet, BoxesThatFailWhileBuiltShowOneMessageAndARepaintNone)
{
    // Cases without views whose pack is placed in a pose without a drawing: each builds its views
    // when the pallet is first built, and each fails. The last one's orientation code names no
    // view, which fails the whole build; it runs again on every repaint.
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = plainPallet();
    for (int k = 0; k < 4; ++k) {
        auto b = makeRef<Box>();
        b->type = 2;
        b->extlength = 400;
        b->extwidth = 300;
        b->extheight = 200;
        b->weight = k; // unequal: none borrows another's views
        b->visible = true;
        b->orientation = k == 3 ? 7 : 0;
        auto pack = makeRef<Package>();
        pack->length = pack->width = pack->height = 100;
        pack->orientation = 7;
        b->PP = {pack};
        b->count = 1;
        b->slimPacks = {"0 0 0 0 7"};
        p->caixa.push_back(b);
    }
    const std::string failed = "Error in adding package drawings.";
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), p, 0, 0);
    EXPECT_TRUE(p->fullPalletDWG.at(0).isNil());
    EXPECT_EQ(host.messages(), std::vector<std::string> {failed});
    EXPECT_EQ(host.logLines(),
              (std::vector<std::string> {failed, failed, failed, "Drafting.drawNewPallet"}));

    host.clear();
    Drafting::drawNewPallet(picture.graphics(), p, 0, 0);
    Drafting::drawNewPallet(picture.graphics(), p, 0, 0);
    EXPECT_TRUE(host.messages().empty());
    // What the repaints met again is in the log.
    EXPECT_EQ(host.logLines(), (std::vector<std::string> {failed, failed}));
}

TEST(DrawNewPallet, NothingForOtherViewsOrADegenerateFit)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto p = layeredPallet();
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), p, 0, 2);
    EXPECT_TRUE(p->fullPalletDWG.at(0).isNil() && p->fullPalletDWG.at(1).isNil());

    auto empty = makeRef<Pallet>(); // all extents 0: the fit divides by zero
    Drafting::drawNewPallet(picture.graphics(), empty, 0, 0);
    Picture tiny(8, 8); // no room inside the margins
    Drafting::drawNewPallet(tiny.graphics(), p, 0, 0);
    EXPECT_TRUE(inked(picture.image()).empty());
    EXPECT_TRUE(inked(tiny.image()).empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST(DrawNewPallet, PalletOfAtomicSizeIsCoveredByItsOutlines)
{
    // Fitted to the area, a pallet 1e-35 long makes every outline far wider than the picture:
    // the last one covers every pixel, and the paint does not crawl through pens of 1e37 pixels.
    RecordingHost host;
    ScopedHost scoped(&host);
    Globals::setStandardColours();
    Ref<Pallet> p = Globals::readPallet(
        FolderItem(std::string(PALLET_FIXTURES) + "/reports/tiny_pallet.xml"), 0);
    ASSERT_FALSE(p.isNil());
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), p, p->boxperheight, 0);
    EXPECT_TRUE(host.messages().empty());
    const QImage &image = picture.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
}

TEST(DrawNewPallet, CasesFarLargerThanTheirLoadArePaintedWithoutCrawling)
{
    // A report whose load is a twentieth of a millimetre wide but holds cases of 600 mm is fitted
    // at a scale of thousands: each outline runs millions of pixels off the picture, which Qt
    // would stroke whole, seconds each paint. The corner of the first case still shows.
    RecordingHost host;
    ScopedHost scoped(&host);
    Globals::setStandardColours();
    Ref<Pallet> p = Globals::readPallet(
        FolderItem(std::string(PALLET_FIXTURES) + "/reports/plain_far_off_canvas.txt"), 0);
    ASSERT_FALSE(p.isNil());
    Picture picture(600, 400);
    for (int paint = 0; paint < 2; ++paint)
        Drafting::drawNewPallet(picture.graphics(), p, p->boxperheight, 0);
    EXPECT_TRUE(host.messages().empty());
    const Bounds b = inked(picture.image());
    EXPECT_FALSE(b.empty());
}
