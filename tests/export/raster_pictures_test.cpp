// Raster pictures of a pallet and their bookkeeping: drawing comparison, sub-picture groups, the
// pallet picture cache, plain cartons and the drawing work estimate.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "export/drawing_comparison.h"
#include "input/colour_table.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

Ref<Box> drawnBox(double L, double W, double H, int32_t unit = 0)
{
    auto b = makeRef<Box>();
    b->type = 0;
    b->extlength = L;
    b->extwidth = W;
    b->extheight = H;
    b->colour = RGB(200, 150, 100);
    b->unit = unit;
    return b;
}

Ref<Pallet> palletOf(std::vector<Ref<Box>> boxes)
{
    auto p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 150;
    p->loadlength = 1200;
    p->loadwidth = 800;
    p->loadheight = 1000;
    p->caixa = std::move(boxes);
    return p;
}

using BoxChange = void (*)(Box &);
using PalletChange = void (*)(Pallet &);

} // namespace

TEST(SameDrawing, BoxTestFieldByField)
{
    struct Case
    {
        const char *what;
        BoxChange change;
        bool alike;
    };
    const Case cases[] = {
        {"identical", [](Box &) {}, true},
        {"length 0.5 apart", [](Box &b) { b.extlength += 0.5; }, true},
        {"length 1 apart (the tolerance)", [](Box &b) { b.extlength += 1; }, false},
        {"width 1 apart", [](Box &b) { b.extwidth += 1; }, false},
        {"width 0.9 apart", [](Box &b) { b.extwidth -= 0.9; }, true},
        {"height 1 apart", [](Box &b) { b.extheight -= 1; }, false},
        {"type", [](Box &b) { b.type = 1; }, false},
        {"colour", [](Box &b) { b.colour = RGB(200, 150, 101); }, false},
        {"orientation", [](Box &b) { b.orientation = 1; }, false},
        {"second box in inches, same numbers", [](Box &b) { b.unit = 2; }, true},
        {"length and width exchanged", [](Box &b) { std::swap(b.extlength, b.extwidth); }, false},
        {"packages, code and board not read",
         [](Box &b) {
             b.code = "[X]";
             b.count = 3;
             b.board = 7;
         },
         true},
    };
    for (const Case &c : cases) {
        auto a = drawnBox(300, 200, 100.3);
        auto b = drawnBox(300, 200, 100.3);
        c.change(*b);
        EXPECT_EQ(Drafting::sameDrawing(a, b, nullptr, nullptr), c.alike) << c.what;
    }
    // Tolerance 0 (no unit accuracy): not even equal values pass.
    EXPECT_FALSE(Drafting::sameDrawing(drawnBox(300, 200, 100, 5), drawnBox(300, 200, 100, 5),
                                       nullptr, nullptr));
    // The first box's tolerance: 0.1 in centimetres.
    auto cm = drawnBox(30, 20, 10, 1);
    auto cmOther = drawnBox(30.05, 20, 10, 1);
    EXPECT_TRUE(Drafting::sameDrawing(cm, cmOther, nullptr, nullptr));
    cmOther->extlength = 30.1;
    EXPECT_FALSE(Drafting::sameDrawing(cm, cmOther, nullptr, nullptr));
}

TEST(SameDrawing, PalletTestFieldByField)
{
    struct Case
    {
        const char *what;
        PalletChange change;
        bool alike;
    };
    const Case cases[] = {
        {"identical", [](Pallet &) {}, true},
        {"orientation", [](Pallet &p) { p.orientation = 1; }, false},
        {"loadlength", [](Pallet &p) { p.loadlength += 1; }, false},
        {"palletlength", [](Pallet &p) { p.palletlength += 1; }, false},
        {"loadwidth", [](Pallet &p) { p.loadwidth += 1; }, false},
        {"palletwidth", [](Pallet &p) { p.palletwidth += 1; }, false},
        {"loadheight", [](Pallet &p) { p.loadheight += 1; }, false},
        {"palletheight", [](Pallet &p) { p.palletheight += 1; }, false},
        {"palletheight 0.5 apart", [](Pallet &p) { p.palletheight += 0.5; }, true},
        {"palletcolor", [](Pallet &p) { p.palletcolor = RGB(1, 2, 3); }, false},
        {"one box more", [](Pallet &p) { p.caixa.push_back(drawnBox(300, 200, 100)); }, false},
        {"second box other height", [](Pallet &p) { p.caixa.at(1)->extheight = 150; }, false},
        {"boxes exchanged", [](Pallet &p) { std::swap(p.caixa.at(0), p.caixa.at(1)); }, false},
        {"weights not read", [](Pallet &p) { p.loadweight = 99; }, true},
    };
    for (const Case &c : cases) {
        auto a = palletOf({drawnBox(300, 200, 100), drawnBox(300, 200, 200)});
        auto b = palletOf({drawnBox(300, 200, 100), drawnBox(300, 200, 200)});
        c.change(*b);
        EXPECT_EQ(Drafting::sameDrawing(nullptr, nullptr, a, b), c.alike) << c.what;
    }
}

TEST(SameDrawing, WhichPairDecides)
{
    auto box = drawnBox(300, 200, 100);
    auto otherBox = drawnBox(400, 200, 100);
    auto p = palletOf({});
    auto q = palletOf({});
    auto longer = palletOf({});
    longer->loadlength += 0.5;

    // Both boxes: the pallets are not read.
    EXPECT_FALSE(Drafting::sameDrawing(box, otherBox, p, q));
    EXPECT_TRUE(Drafting::sameDrawing(box, box, p, longer));
    // No first record: False whatever else is given.
    EXPECT_FALSE(Drafting::sameDrawing(nullptr, box, nullptr, q));
    // A first record alone: True.
    EXPECT_TRUE(Drafting::sameDrawing(box, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Drafting::sameDrawing(nullptr, nullptr, p, nullptr));
    // A first box without a second: the pallets in the box's tolerance (inches: 0.039...).
    auto inches = drawnBox(300, 200, 100, 2);
    EXPECT_TRUE(Drafting::sameDrawing(box, nullptr, p, longer));
    EXPECT_FALSE(Drafting::sameDrawing(inches, nullptr, p, longer));
    // Two empty pallets alike in every field.
    EXPECT_TRUE(Drafting::sameDrawing(nullptr, nullptr, p, q));
    // The boxes of two pallets in the pallets' tolerance: their own unit has none.
    EXPECT_TRUE(Drafting::sameDrawing(nullptr, nullptr, palletOf({drawnBox(300, 200, 100, 5)}),
                                      palletOf({drawnBox(300.5, 200, 100, 5)})));
}

TEST(SameDrawing, StopsAtTheFirstDifferentPairAndThrowsOnANilItReaches)
{
    auto a = palletOf({drawnBox(300, 200, 100), nullptr});
    auto b = palletOf({drawnBox(301, 200, 100), nullptr});
    EXPECT_FALSE(Drafting::sameDrawing(nullptr, nullptr, a, b));
    b->caixa.at(0)->extlength = 300;
    EXPECT_THROW(Drafting::sameDrawing(nullptr, nullptr, a, b), NilObjectException);
}

TEST(SubPictures, GroupsBoxesThatDrawAlike)
{
    struct Case
    {
        const char *what;
        std::vector<double> lengths;
        int32_t unit;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"two kinds interleaved",
         {300, 400, 300, 400, 300},
         0,
         {" 00000000 00000002 00000004", " 00000001 00000003", "", "", ""}},
        // Box 0 takes 1 (0.8 apart), not 2 (1.5); box 1, already taken, still leads box 2.
        {"tolerance not transitive", {30, 30.8, 31.5}, 0, {" 00000000 00000001", " 00000002", ""}},
        {"no unit accuracy", {300, 300, 300}, 7, {"", "", ""}},
        {"no boxes", {}, 0, {}},
    };
    for (const Case &c : cases) {
        std::vector<Ref<Box>> boxes;
        for (double L : c.lengths)
            boxes.push_back(drawnBox(L, 200, 100, c.unit));
        auto p = palletOf(boxes);
        p->defineSubPics();
        EXPECT_EQ(*p->subPics, c.entries) << c.what;
    }
}

TEST(SubPictures, IndexItemsAndRegrouping)
{
    std::vector<Ref<Box>> boxes;
    for (int32_t i = 0; i < 13; ++i)
        boxes.push_back(drawnBox(100 + 10 * i, 200, 100));
    auto p = palletOf(boxes);
    p->defineSubPics();
    EXPECT_EQ(p->subPics->at(12), " 00000012");

    // Grouped again after a fourth alike box: the old entries are not appended to.
    auto q = palletOf({drawnBox(300, 200, 100), drawnBox(300, 200, 100), drawnBox(300, 200, 100)});
    q->defineSubPics();
    q->caixa.push_back(drawnBox(300, 200, 100));
    q->defineSubPics();
    EXPECT_EQ(*q->subPics,
              (std::vector<std::string> {" 00000000 00000001 00000002 00000003", "", "", ""}));

    // A Nil box fails nothing: as a second record it draws like any first box, as a first it
    // draws like none.
    auto r = palletOf({drawnBox(300, 200, 100), drawnBox(300, 200, 100), nullptr});
    EXPECT_NO_THROW(r->defineSubPics());
    EXPECT_EQ(*r->subPics, (std::vector<std::string> {" 00000000 00000001 00000002", "", ""}));
    // A failure ends the grouping quietly.
    r->subPics = nullptr;
    EXPECT_NO_THROW(r->defineSubPics());
}

namespace {

// A loaded pallet whose composition is counted and replaced by one filled 20 x 20 square above
// the origin.
class CountingPallet : public Pallet
{
public:
    int32_t compositions = 0;
    void fullPallet(int32_t view, bool makeGroup) override
    {
        ++compositions;
        auto d = makeRef<GraphicDesign>();
        auto f = makeRef<StraightShape>();
        f->FillColor = RGB(255, 0, 0);
        f->BorderWidth = 0;
        f->addDLine(0, 0, 20, 0);
        f->addDLine(20, -20, 0, -20);
        d->appendShape(f);
        disenho.at(view) = d;
        if (makeGroup)
            fullPalletDWG.at(view) = d->spitGroup2D(nullptr);
    }
};

Ref<CountingPallet> cachedPallet()
{
    auto p = makeRef<CountingPallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 150;
    p->loadlength = 1000;
    p->loadwidth = 1000;
    p->loadheight = 500;
    p->border = {50, -100, 0, 1250, 900, 650};
    return p;
}

} // namespace

TEST(PalletPictureCache, FilesOnePicturePerViewAndScale)
{
    auto p = cachedPallet();
    p->quickPic(1);
    const std::string key = "0 full 1.000000 0,0,0,0,0,0";
    ASSERT_FALSE(p->Pic3D.isNil());
    EXPECT_EQ(p->Pic3D->size(), 1u);
    EXPECT_EQ(p->Pic3D->count(key), 1u);
    EXPECT_EQ(p->currentPictKey, key);
    EXPECT_EQ(p->compositions, 1);
    const Ref<Picture> first = p->Pic3D->at(key);
    EXPECT_EQ(first->Transparent, 1);

    // Again: nothing composed, the key's picture replaced.
    const auto design = p->disenho.at(0);
    p->quickPic(1);
    EXPECT_EQ(p->compositions, 1);
    EXPECT_EQ(p->disenho.at(0), design);
    EXPECT_EQ(p->Pic3D->size(), 1u);
    EXPECT_NE(p->Pic3D->at(key), first);

    p->quickPic(2);
    EXPECT_EQ(p->Pic3D->size(), 2u);
    EXPECT_EQ(p->currentPictKey, "0 full 2.000000 0,0,0,0,0,0");
    // Equal to six decimals: one key.
    p->quickPic(2.0000001);
    EXPECT_EQ(p->Pic3D->size(), 2u);
    EXPECT_EQ(p->fullPalletDWG.at(0)->Scale, 2.0000001);
}

TEST(PalletPictureCache, SizeAndPlacementOfTheDrawing)
{
    // S = 1200 + 1000: width Int32(0.866025403 * 0.5 * 2200) = 952, height (1100 + 650) * 0.5.
    auto p = cachedPallet();
    p->quickPic(0.5);
    const Ref<Picture> pic = p->Pic3D->at(p->currentPictKey);
    EXPECT_EQ(p->currentPictKey, "0 full .500000 0,0,0,0,0,0");
    ASSERT_EQ(pic->Width(), 952);
    ASSERT_EQ(pic->Height(), 875);
    // At a quarter: 1750 x 0.25 = 437.5 rows, made whole by truncation.
    p->quickPic(0.25);
    EXPECT_EQ(p->Pic3D->at(p->currentPictKey)->Height(), 437);
    EXPECT_EQ(p->Pic3D->at(p->currentPictKey)->Width(), 476);
    // The y extent 1000 puts the origin at 875 - 250 = 625: the square spans rows 615 to 625.
    const RGBSurface s = pic->rgbSurface();
    EXPECT_EQ(s.Pixel(5, 620), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(5, 613), RGB(255, 255, 255));
    EXPECT_EQ(s.Pixel(5, 627), RGB(255, 255, 255));
    EXPECT_EQ(s.Pixel(12, 620), RGB(255, 255, 255));
}

TEST(PalletPictureCache, DesignWithoutGroupAndOtherViews)
{
    // A design composed without its group (as for the movie): only the group is made.
    auto p = cachedPallet();
    p->fullPallet(0, false);
    p->compositions = 0;
    p->quickPic(1);
    EXPECT_EQ(p->compositions, 0);
    EXPECT_FALSE(p->fullPalletDWG.at(0).isNil());

    auto turned = cachedPallet();
    turned->orientation = 1;
    turned->quickPic(1);
    EXPECT_EQ(turned->currentPictKey, "1 full 1.000000 0,0,0,0,0,0");

    // Not a pallet view: nothing composed over the empty pallet's design, out of range, and the
    // key stays as it was.
    auto odd = palletOf({});
    odd->border = {0, 0, 0, 1200, 800, 1150};
    odd->orientation = 2;
    EXPECT_THROW(odd->quickPic(1), std::out_of_range);
    EXPECT_TRUE(odd->disenho.at(2).isNil());
    EXPECT_EQ(odd->currentPictKey, "");

    // No load extents: out of range before the picture is filed.
    auto unmeasured = cachedPallet();
    unmeasured->border.clear();
    EXPECT_THROW(unmeasured->quickPic(1), std::out_of_range);
    EXPECT_TRUE(unmeasured->Pic3D->empty());
}

namespace {

Ref<Package> packageOfType(int32_t type)
{
    auto pk = makeRef<Package>();
    pk->type = type;
    return pk;
}

Ref<Box> cartonCandidate(int32_t type, int32_t count, std::vector<int32_t> packageTypes)
{
    auto b = drawnBox(400, 300, 200);
    b->type = type;
    b->count = count;
    for (int32_t t : packageTypes)
        b->PP.push_back(packageOfType(t));
    for (int32_t k = 0; k < 6; ++k)
        b->disenho.at(k) = makeRef<GraphicDesign>();
    return b;
}

} // namespace

TEST(PlainCartons, WhichBoxesGetTheCarton)
{
    struct Case
    {
        const char *what;
        int32_t type;
        int32_t count;
        std::vector<int32_t> packages;
        bool carton;
    };
    const Case cases[] = {
        {"see-through case with one cylinder", 2, 1, {1}, false},
        {"see-through case with one round bottle", 2, 1, {2}, true},
        {"see-through case with one pack", 2, 1, {0}, true},
        {"see-through case with two cylinders", 2, 2, {1, 1}, true},
        {"slotted case with one cylinder", 0, 1, {1}, true},
        {"see-through case counting one package but holding none", 2, 1, {}, true},
        {"tray", 1, 0, {}, true},
    };
    for (const Case &c : cases) {
        auto b = cartonCandidate(c.type, c.count, c.packages);
        const auto before = b->disenho;
        auto p = palletOf({b});
        p->rectBoxes();
        EXPECT_EQ(b->disenho.at(0) != before.at(0), c.carton) << c.what;
        for (int32_t k = 1; k < 6; ++k)
            EXPECT_EQ(b->disenho.at(k), before.at(k)) << c.what;
    }
}

TEST(PlainCartons, TheCartonView)
{
    Globals::setStandardColours();
    auto b = drawnBox(400, 300, 200, 1);
    b->code = "[AB]";
    b->disenho.clear();
    b->orientation = 0;
    auto turned = drawnBox(400, 300, 200);
    turned->code = "[AB]";
    turned->orientation = 3;
    auto keep = turned->disenho;
    palletOf({b, turned})->rectBoxes();

    // A list without views grows to six; only the own code's view is drawn.
    ASSERT_EQ(b->disenho.size(), 6u);
    for (int32_t k = 1; k < 6; ++k)
        EXPECT_TRUE(b->disenho.at(k).isNil());
    const GraphicDesign &v = *b->disenho.at(0);
    ASSERT_EQ(v.FSclosed.size(), 3u);
    EXPECT_EQ(v.elements.at(0), "shape 0");
    EXPECT_EQ(v.elements.at(2), "shape 2");
    for (const auto &face : v.FSclosed) {
        EXPECT_EQ(face->FillColor, RGB(200, 150, 100)); // unshaded
        EXPECT_EQ(face->BorderColor, RGB(0, 0, 0));
        EXPECT_DOUBLE_EQ(face->BorderWidth, 0.1); // 1 mm in centimetres
    }
    EXPECT_EQ(v.texto.size(), 2u); // the label "AB", one shape a character
    for (const auto &e : v.elements)
        EXPECT_EQ(e.find('~'), std::string::npos);

    // Orientation 3: only view 3 replaced, three faces, no label off views 0 and 1.
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(turned->disenho.at(k) == keep.at(k), k != 3) << k;
    EXPECT_EQ(turned->disenho.at(3)->FSclosed.size(), 3u);
    EXPECT_TRUE(turned->disenho.at(3)->texto.empty());
}

TEST(DrawingEstimate, WeighsBaseBoxesAndShownPackages)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> boxes; // box type, package types
        int32_t count;
    };
    const Case cases[] = {
        {"no boxes", {}, 17},
        {"slotted case, its packages hidden", {{0, {0, 1, 2}}}, 24},
        {"solid block", {{3, {1}}}, 20},
        {"empty tray", {{1, {}}}, 22},
        {"tray, two packs and a cylinder", {{1, {0, 0, 1}}}, 37},
        {"lined case with a round bottle", {{4, {2}}}, 26},
        {"empty see-through case", {{2, {}}}, 17},
        {"box type 7 like a see-through case, package type 5", {{7, {5, 0}}}, 29},
        {"negative package type", {{2, {-1}}}, 17},
        {"several boxes", {{0, {}}, {1, {3}}, {3, {}}}, 17 + 7 + 5 + 9 + 3},
    };
    for (const Case &c : cases) {
        std::vector<Ref<Box>> boxes;
        for (const auto &[type, packages] : c.boxes) {
            auto b = cartonCandidate(type, 0, packages);
            b->visible = false;
            b->emptyTrays = true;
            boxes.push_back(b);
        }
        EXPECT_EQ(palletOf(boxes)->estimateCount(), c.count) << c.what;
    }
}

namespace {

// A solid block 600 x 400 x 250 at the load origin.
Ref<Box> solidBlock(double x = 0, double y = 0)
{
    auto b = drawnBox(600, 400, 250);
    b->type = 3;
    b->colour = RGB(0, 0, 200);
    b->visible = true;
    b->x = x;
    b->y = y;
    return b;
}

// A pallet of the worked example whose base draws nothing (no base of its type), so that only
// pasted boxes leave pixels.
Ref<Pallet> isoPallet(std::vector<Ref<Box>> boxes)
{
    auto p = palletOf(std::move(boxes));
    p->dwgType = 9;
    return p;
}

struct Bounds
{
    int32_t left = -1, right = -1, top = -1, bottom = -1;
};

Bounds drawnBounds(const Picture &pic)
{
    Bounds b;
    const RGBSurface s = pic.rgbSurface();
    for (int32_t y = 0; y < pic.Height(); ++y)
        for (int32_t x = 0; x < pic.Width(); ++x)
            if (!(s.Pixel(x, y) == RGB(255, 255, 255))) {
                if (b.left < 0 || x < b.left)
                    b.left = x;
                b.right = std::max(b.right, x);
                if (b.top < 0)
                    b.top = y;
                b.bottom = y;
            }
    return b;
}

} // namespace

TEST(IsoPicture, WorkedExamplePastesTheBoxWhereItsDrawingLies)
{
    auto p = isoPallet({solidBlock()});
    const Ref<Picture> pic = p->initISOPicture(0, 0, 0.2, 0);
    ASSERT_EQ(pic->Width(), 346);
    ASSERT_EQ(pic->Height(), 430);
    EXPECT_EQ(pic->Transparent, 1);
    // Box picture 150 high pasted at column 0, row 210: its lowest point on row 360, 10 below
    // the pallet corner's row 350; its right end at 1000 x 0.2 x 0.866.
    const Bounds b = drawnBounds(*pic);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 210);
    EXPECT_EQ(b.bottom, 359);
    EXPECT_EQ(b.right, 172); // a picture 173 wide
    EXPECT_EQ(p->emptyPalletDWG.at(0)->Scale, 0.2);

    // Placed by its own position: x 600, y 200, z 100 moves it right by 800 x 0.2 x 0.866 and up
    // by (400 x 0.5 + 100) x 0.2 after the 200 x 0.5 x 0.2 it drops.
    auto raised = solidBlock(600, 200);
    raised->z = 100;
    const Bounds moved = drawnBounds(*isoPallet({raised})->initISOPicture(0, 0, 0.2, 0));
    EXPECT_EQ(moved.left, 138);
    EXPECT_EQ(moved.top, 150);
    EXPECT_EQ(moved.bottom, 299);

    // A larger pallet centres the load: both overhangs 200 shift it by 200 x 0.866 x 0.2.
    auto wide = isoPallet({solidBlock()});
    wide->palletwidth = 1000;
    wide->loadlength = 1000;
    const Bounds shifted = drawnBounds(*wide->initISOPicture(0, 0, 0.2, 0));
    EXPECT_EQ(shifted.left, 34);
    EXPECT_EQ(shifted.bottom, 359); // the origin row stays 350 in a picture 20 higher
}

TEST(IsoPicture, LoadShiftFollowsTheOverhangsOfEachView)
{
    // Pallet 1200 x 1000 under a load 1000 x 1000: the length overhangs by 200, the width not.
    // sx = 100 x 0.866 (17 columns at 0.2); sy = -200 in view 0, where the shift runs along x,
    // and -100 in view 1, where the pallet is turned and it runs along y.
    struct Case
    {
        int32_t view;
        int32_t top;
    };
    for (const Case c : {Case {0, 200}, Case {1, 220}}) {
        auto p = isoPallet({solidBlock()});
        p->palletwidth = 1000;
        p->loadlength = 1000;
        p->loadwidth = 1000;
        const Ref<Picture> pic = p->initISOPicture(0, 0, 0.2, c.view);
        ASSERT_EQ(pic->Height(), 450) << c.view; // origin row 450 - 100 = 350
        const Bounds b = drawnBounds(*pic);
        EXPECT_EQ(b.left, 17) << c.view;
        EXPECT_EQ(b.top, c.top) << c.view;
        EXPECT_EQ(b.bottom, c.top + 149) << c.view;
    }
}

TEST(IsoPicture, AlikeBoxesRenderOnceAndInvisibleBoxesAreNotPasted)
{
    auto lead = solidBlock();
    auto member = solidBlock(0, 400);
    auto hidden = solidBlock(600, 0);
    hidden->colour = RGB(0, 200, 0); // a group of its own
    hidden->visible = false;
    auto p = isoPallet({lead, member, hidden});
    const Ref<Picture> pic = p->initISOPicture(0, 2, 0.2, 0);
    EXPECT_EQ(*p->subPics, (std::vector<std::string> {" 00000000 00000001", "", " 00000002"}));
    EXPECT_TRUE(member->Pic3D.empty()); // pasted from the lead's picture
    EXPECT_FALSE(lead->Pic3D.at(0).isNil());
    EXPECT_FALSE(hidden->Pic3D.at(0).isNil()); // a lead: rendered while preparing
    // The member lies 400 further along y: its lowest point 40 rows lower; nothing green.
    const Bounds b = drawnBounds(*pic);
    EXPECT_EQ(b.bottom, 399);
    const RGBSurface s = pic->rgbSurface();
    for (int32_t y = 0; y < pic->Height(); ++y)
        for (int32_t x = 0; x < pic->Width(); ++x) {
            const Color c = s.Pixel(x, y);
            ASSERT_FALSE(c.Green() > c.Blue() + 50 && c.Red() < 100) << x << "," << y;
        }
}

TEST(IsoPicture, OldGroupsServeBoxesChangedSince)
{
    auto lead = solidBlock();
    auto member = solidBlock(0, 400);
    auto p = isoPallet({lead, member});
    p->initISOPicture(0, 1, 0.2, 0);
    // As many boxes as before: the groups stay, the lead renders the member's new code, and its
    // own picture is made again at the new scale.
    member->orientation = 1;
    p->initISOPicture(0, 1, 0.4, 0);
    EXPECT_EQ(*p->subPics, (std::vector<std::string> {" 00000000 00000001", ""}));
    EXPECT_TRUE(member->Pic3D.empty());
    ASSERT_EQ(lead->Pic3D.size(), 2u);
    EXPECT_FALSE(lead->Pic3D.at(1).isNil());
    EXPECT_EQ(lead->Pic3D.at(0)->Width(), 346); // 1000 x 0.866 x 0.4
}

// A box in no group renders its own view at each scale: turned, it never needs view 0, and a
// picture of its view from an earlier scale is not pasted again.
TEST(IsoPicture, UngroupedBoxRendersItsOwnViewAtEachScale)
{
    auto lead = solidBlock();
    auto loose = solidBlock(0, 400);
    loose->orientation = 1;
    auto p = isoPallet({lead, loose});
    *p->subPics = {" 00000000", ""};
    p->initISOPicture(0, 1, 0.2, 0);
    const Bounds small = drawnBounds(*p->initISOPicture(1, 1, 0.2, 0));
    p->initISOPicture(0, 1, 0.4, 0);
    const Bounds large = drawnBounds(*p->initISOPicture(1, 1, 0.4, 0));
    ASSERT_EQ(loose->Pic3D.size(), 2u);
    EXPECT_TRUE(loose->Pic3D.at(0).isNil());
    EXPECT_EQ(loose->Pic3D.at(1)->Width(), 346); // (400 + 600) x 0.866 x 0.4
    EXPECT_EQ(large.right - large.left + 1, 2 * (small.right - small.left + 1));
    EXPECT_EQ(*p->subPics, (std::vector<std::string> {" 00000000", ""}));
}

TEST(IsoPicture, EmptyRangeOtherViewsAndFailures)
{
    // first > last: the pallet alone, the leads still rendered.
    auto p = palletOf({solidBlock(), solidBlock()});
    p->caixa.at(0)->visible = p->caixa.at(1)->visible = true;
    const Ref<Picture> base = p->initISOPicture(1, 0, 0.2, 0);
    EXPECT_FALSE(p->caixa.at(0)->Pic3D.empty());
    EXPECT_FALSE(p->emptyPalletDWG.at(0).isNil());
    // Nothing above the pallet's far top corner (1200 x 0.5 + 150) x 0.2 above row 350.
    EXPECT_NEAR(drawnBounds(*base).top, 200, 1);

    auto turned = isoPallet({solidBlock()});
    EXPECT_EQ(turned->initISOPicture(0, 0, 0.2, 1)->Width(), 346);
    EXPECT_FALSE(turned->emptyPalletDWG.at(1).isNil());

    EXPECT_THROW(isoPallet({solidBlock()})->initISOPicture(0, 0, 0.2, 2), std::out_of_range);
    EXPECT_THROW(isoPallet({solidBlock()})->initISOPicture(0, 1, 0.2, 0), std::out_of_range);
}
