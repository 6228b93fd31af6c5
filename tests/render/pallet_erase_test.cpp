/*
 * Tests for Pallet::eraseDrawings, which sets the pallet's design slots back to the sizes of a new
 * pallet with every entry Nil and empties the picture cache. The helpers build a package that
 * already holds two designs and a case with no packages, so the tests can see what a reset
 * replaces. Across the tests, a reset keeps currentPictKey and subPics, and it leaves a clone's
 * cache untouched. A reset also redraws each package before the box that shows it. Repeating a
 * reset leaves the box and tape design counts unchanged.
 */
#include "drawing/graphic_design.h"
#include "platform/picture.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

namespace {

// A 100-unit cube package of the given type and orientation that starts with two empty designs, so
// a test can tell whether the reset replaced them.
Ref<Package> package(int32_t type, int32_t orientation)
{
    auto p = makeRef<Package>();
    p->type = type;
    p->orientation = orientation;
    p->length = p->width = p->height = 100;
    p->diameter = 80;
    p->disenho = {makeRef<GraphicDesign>(), makeRef<GraphicDesign>()};
    return p;
}

// A 400 x 300 x 200 case of the given type with no packages; its type picks how the case's views
// are drawn.
Ref<Box> caseOf(int32_t type)
{
    auto b = makeRef<Box>();
    b->type = type;
    b->extlength = 400;
    b->extwidth = 300;
    b->extheight = 200;
    b->colour = RGB(194, 171, 107);
    return b;
}

// The slots of a new pallet: four designs, two groups each, all Nil.
void expectEmptySlots(const Pallet &p)
{
    ASSERT_EQ(p.fullPalletDWG.size(), 2u);
    ASSERT_EQ(p.emptyPalletDWG.size(), 2u);
    ASSERT_EQ(p.disenho.size(), 4u);
    for (const auto &g : p.fullPalletDWG)
        EXPECT_TRUE(g.isNil());
    for (const auto &g : p.emptyPalletDWG)
        EXPECT_TRUE(g.isNil());
    for (const auto &d : p.disenho)
        EXPECT_TRUE(d.isNil());
}

} // namespace

TEST(PalletReset, WithoutBoxesOnlyTheSlotsAndTheCache)
{
    Pallet p;
    p.eraseDrawings();
    expectEmptySlots(p);
    ASSERT_TRUE(p.Pic3D);
    EXPECT_TRUE(p.Pic3D->empty());

    // Grown slots shrink back to the sizes of a new pallet.
    p.fullPalletDWG = {makeRef<Group2D>(), makeRef<Group2D>(), makeRef<Group2D>()};
    p.emptyPalletDWG = {makeRef<Group2D>(), nullptr};
    p.disenho = {makeRef<GraphicDesign>(), nullptr, makeRef<GraphicDesign>(), nullptr,
                 makeRef<GraphicDesign>()};
    (*p.Pic3D)["0 full 1.000000"] = makeRef<Picture>(2, 2, 32);
    // The key and the subPics entry are set here so the checks below can show the reset empties
    // the cache but keeps both of them.
    p.currentPictKey = "0 full 1.000000";
    p.subPics->push_back(" 00000000");
    p.eraseDrawings();
    expectEmptySlots(p);
    EXPECT_TRUE(p.Pic3D->empty());
    EXPECT_EQ(p.currentPictKey, "0 full 1.000000");
    EXPECT_EQ(p.subPics->size(), 1u);
}

TEST(PalletReset, ACloneKeepsTheOldPictureCache)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->Pic3D = makeRef<PictureDictionary>();
    (*p->Pic3D)["key"] = makeRef<Picture>(2, 2, 32);
    Ref<Pallet> copy = p->clone();
    p->eraseDrawings();
    EXPECT_TRUE(p->Pic3D->empty());
    // The two pallets hold different cache objects, so emptying the erased pallet's cache leaves
    // the clone's one entry in place.
    EXPECT_NE(p->Pic3D.get(), copy->Pic3D.get());
    ASSERT_EQ(copy->Pic3D->size(), 1u);
    EXPECT_TRUE(copy->Pic3D->at("key"));
}

TEST(PalletReset, RedrawsEveryPackageAndBox)
{
    Ref<Pallet> p = makeRef<Pallet>();
    Ref<Box> tray = caseOf(2);
    tray->PP = {package(0, 3), package(9, 3), package(1, 5)};
    tray->count = 3;
    Ref<Box> bare = caseOf(4);
    bare->visible = false;
    p->caixa = {tray, bare};

    p->eraseDrawings();

    // Each package is drawn anew by its type: an unknown type ends with no designs.
    auto fresh = package(0, 3);
    fresh->disenho.clear();
    fresh->initDrawings();
    EXPECT_EQ(tray->PP[0]->disenho.size(), fresh->disenho.size());
    EXPECT_TRUE(tray->PP[1]->disenho.empty());
    // A lying cylinder keeps its code.
    EXPECT_EQ(tray->PP[2]->orientation, 5);
    EXPECT_EQ(tray->PP.size(), 3u);

    // Every box gets six new views, an invisible one and one without packages too.
    for (const Ref<Box> &b : p->caixa) {
        ASSERT_EQ(b->disenho.size(), 6u);
        for (const auto &view : b->disenho) {
            ASSERT_TRUE(view);
            EXPECT_FALSE(view->elements.empty());
        }
    }
    EXPECT_TRUE(bare->PP.empty());
}

TEST(PalletReset, PackagesAreRedrawnBeforeTheBoxShowsThem)
{
    // A see-through case showing one pack whose designs are stale (present, but empty).
    auto seeThrough = [] {
        Ref<Box> b = caseOf(2);
        auto pack = package(0, 3);
        pack->length = 400;
        pack->width = 300;
        pack->height = 200;
        // There are six designs that exist but are empty. A box sketched from these before the
        // pack is redrawn would give different view elements from the expected case below.
        pack->disenho.assign(6, nullptr);
        for (auto &d : pack->disenho)
            d = makeRef<GraphicDesign>();
        b->PP = {pack};
        b->count = 1;
        // Both cases get the same slim pack entry, so the only difference between them is whether
        // the pack's designs were redrawn first.
        b->slimPacks = {"0 0 0 0 3"};
        return b;
    };
    Ref<Pallet> p = makeRef<Pallet>();
    Ref<Box> b = seeThrough();
    p->caixa = {b};
    p->eraseDrawings();

    // The same case drawn from freshly drawn designs.
    Ref<Box> expected = seeThrough();
    expected->PP[0]->disenho.clear();
    expected->PP[0]->initDrawings();
    expected->initBoxSketches();
    ASSERT_EQ(b->disenho.size(), 6u);
    // View 0's entry list and its count of closed figures must equal those of a box sketched from
    // freshly drawn pack designs.
    EXPECT_EQ(b->disenho[0]->elements, expected->disenho[0]->elements);
    EXPECT_EQ(b->disenho[0]->FSclosed.size(), expected->disenho[0]->FSclosed.size());
}

TEST(PalletReset, SlottedCaseKeepsSixTapeDesigns)
{
    Ref<Pallet> p = makeRef<Pallet>();
    Ref<Box> b = caseOf(0);
    b->initBoxSketches();
    ASSERT_EQ(b->cintas.size(), 6u);
    p->caixa = {b};
    // Erasing twice checks that the tape designs are replaced rather than added to, so the count
    // stays at six.
    p->eraseDrawings();
    p->eraseDrawings();
    EXPECT_EQ(b->cintas.size(), 6u);
    EXPECT_EQ(b->disenho.size(), 6u);
}
