/*
 * Checks Pallet::clone and Pallet::cloneSimple. fullySet gives every copied property a value
 * unlike its default, so a property left behind would show. The clone tests check what is copied
 * by value, what is deep-copied (boxes and designs), what is shared with the source (the picture
 * dictionary and sub-picture list) and what starts empty (drawing caches and show flags). A Nil
 * box makes clone return a default pallet. cloneSimple swaps the load for one block box holding
 * one package, and simpleSource supplies a pallet whose counts and texts show which ones it keeps.
 */
#include "drawing/graphic_design.h"
#include "pallet_test_support.h"
#include "platform/picture.h"
#include "records/package.h"

#include <gtest/gtest.h>

using pallet_records::makeBox;

namespace {

// The properties a clone takes over by value, each given a value of its own.
const std::vector<int32_t Pallet::*> wholeNumbers = {
    &Pallet::amount,       &Pallet::boxorder,     &Pallet::boxperheight, &Pallet::boxperlayer,
    &Pallet::boxperlength, &Pallet::boxperpallet, &Pallet::boxperwidth,  &Pallet::dwgType,
    &Pallet::orientation,  &Pallet::pallettype,   &Pallet::PPperpallet,  &Pallet::tag,
    &Pallet::unit,         &Pallet::waytype};
const std::vector<double Pallet::*> numbers = {&Pallet::areaefficiency,
                                               &Pallet::bayalpha,
                                               &Pallet::cubevolume,
                                               &Pallet::heightconstraint,
                                               &Pallet::lengthconstraint,
                                               &Pallet::loadheight,
                                               &Pallet::loadlength,
                                               &Pallet::loadvolume,
                                               &Pallet::loadweight,
                                               &Pallet::loadwidth,
                                               &Pallet::minloadheight,
                                               &Pallet::minloadlength,
                                               &Pallet::minloadwidth,
                                               &Pallet::opac_,
                                               &Pallet::palletheight,
                                               &Pallet::palletlength,
                                               &Pallet::palletvolume,
                                               &Pallet::palletweight,
                                               &Pallet::palletwidth,
                                               &Pallet::shippingCost,
                                               &Pallet::slipthickness,
                                               &Pallet::SUFactor,
                                               &Pallet::tightness,
                                               &Pallet::volumeefficiency,
                                               &Pallet::weightconstraint,
                                               &Pallet::weightefficiency,
                                               &Pallet::widthconstraint,
                                               &Pallet::x,
                                               &Pallet::x1,
                                               &Pallet::x2,
                                               &Pallet::y,
                                               &Pallet::y1,
                                               &Pallet::y2,
                                               &Pallet::z};
const std::vector<bool Pallet::*> flags = {
    &Pallet::blackandwhite, &Pallet::dontStack, &Pallet::hasCorners, &Pallet::hasStraps,
    &Pallet::hasTopCap,     &Pallet::hasWrap,   &Pallet::visible};
const std::vector<std::string Pallet::*> texts = {
    &Pallet::code,     &Pallet::comment,     &Pallet::currency, &Pallet::description,
    &Pallet::filePath, &Pallet::gravity_xyz, &Pallet::loadtype, &Pallet::name,
    &Pallet::parent,   &Pallet::type};

// Sets whole numbers to i + 2, numbers to i + 0.1 and texts to "text i", where i is the member's
// position in its list. For example boxorder gets 3 and bayalpha gets 1.1.
Ref<Pallet> fullySet()
{
    Ref<Pallet> p = makeRef<Pallet>();
    for (size_t i = 0; i < wholeNumbers.size(); ++i)
        (*p).*wholeNumbers[i] = int32_t(i) + 2;
    for (size_t i = 0; i < numbers.size(); ++i)
        (*p).*numbers[i] = double(i) + 0.1;
    for (bool Pallet::*f : flags)
        (*p).*f = true;
    for (size_t i = 0; i < texts.size(); ++i)
        (*p).*texts[i] = "text " + Str(int32_t(i));
    // lengthlength and widthlength are set false because a default pallet has them true.
    p->lengthlength = false;
    p->widthlength = false;
    p->palletcolor = RGB(1, 2, 3);
    p->border = {0.1, 0.2, 0.3, 1200.4, 800.5, 1000.6};
    p->couldntLoad = {4, 5};
    p->divider = {true, false, true};
    p->layer = {"0 1 ", "2 "};
    p->oldCoords = {"0 0 0 1"};
    p->slimBoxes = {"a", "b"};
    p->caixa = {makeBox(400, 300, 200, 1, 0, 0, 0, 12.5),
                makeBox(300, 200, 100, 0, 400, 0, 0, 7.5)};
    p->caixa[1]->code = "second";
    // Nil slots between and after the designs check that clone keeps the slot layout.
    p->disenho = {makeRef<GraphicDesign>(), nullptr, makeRef<GraphicDesign>(), nullptr};
    p->disenho[0]->ID = "loaded";
    p->disenho[2]->ID = "empty";
    p->Pic3D = makeRef<PictureDictionary>();
    // A new pallet already has a sub-picture list; here it grows to one entry.
    p->subPics->push_back(" 00000000");
    p->currentPictKey = "0 full 1.000000";
    p->s = 5;
    p->showCorners = p->showTopCap = p->showStraps = true;
    // Filled drawing caches check that clone leaves them Nil.
    p->fullPalletDWG = {makeRef<Group2D>(), makeRef<Group2D>()};
    p->emptyPalletDWG = {makeRef<Group2D>(), nullptr};
    return p;
}

} // namespace

TEST(PalletCopy, CloneTakesEveryValueOver)
{
    Ref<Pallet> source = fullySet();
    Ref<Pallet> c = source->clone();
    for (auto m : wholeNumbers)
        EXPECT_EQ((*c).*m, (*source).*m);
    for (auto m : numbers)
        EXPECT_EQ((*c).*m, (*source).*m);
    for (auto m : flags)
        EXPECT_TRUE((*c).*m);
    for (auto m : texts)
        EXPECT_EQ((*c).*m, (*source).*m);
    EXPECT_FALSE(c->lengthlength);
    EXPECT_FALSE(c->widthlength);
    EXPECT_EQ(c->palletcolor, RGB(1, 2, 3));
    EXPECT_EQ(c->border, source->border);
    EXPECT_EQ(c->couldntLoad, source->couldntLoad);
    // Exactly the source's flags, not the new pallet's default one in front of them.
    EXPECT_EQ(c->divider, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(c->layer, source->layer);
    EXPECT_EQ(c->oldCoords, source->oldCoords);
    EXPECT_EQ(c->slimBoxes, source->slimBoxes);
}

TEST(PalletCopy, CloneCopiesBoxesAndDesignsAndSharesTheCaches)
{
    Ref<Pallet> source = fullySet();
    Ref<Pallet> c = source->clone();

    ASSERT_EQ(c->caixa.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Each box is a new object that equals its source under compareBox with true.
        EXPECT_NE(c->caixa[i].get(), source->caixa[i].get());
        EXPECT_TRUE(c->caixa[i]->compareBox(source->caixa[i], true));
    }
    EXPECT_EQ(c->caixa[1]->code, "second");

    ASSERT_EQ(c->disenho.size(), 4u);
    ASSERT_TRUE(c->disenho[0]);
    ASSERT_TRUE(c->disenho[2]);
    EXPECT_NE(c->disenho[0].get(), source->disenho[0].get());
    EXPECT_EQ(c->disenho[0]->ID, "loaded");
    EXPECT_EQ(c->disenho[2]->ID, "empty");
    // Unlike Package::clone, clone keeps the Nil design slots in place, so the size stays 4.
    EXPECT_TRUE(c->disenho[1].isNil());
    EXPECT_TRUE(c->disenho[3].isNil());

    // The picture dictionary and the sub-picture list are the very objects of the source.
    EXPECT_EQ(c->Pic3D.get(), source->Pic3D.get());
    // Growing the clone's list grows the source's from 1 entry to 2.
    c->subPics->push_back(" 00000001");
    EXPECT_EQ(source->subPics->size(), 2u);

    // Drawing caches and the "show" flags start afresh.
    EXPECT_EQ(c->currentPictKey, "");
    EXPECT_EQ(c->s, 0);
    EXPECT_FALSE(c->showCorners);
    EXPECT_FALSE(c->showTopCap);
    EXPECT_FALSE(c->showStraps);
    // Only the show flags reset; the hasStraps property is copied.
    EXPECT_TRUE(c->hasStraps);
    // The cache vectors keep their length of 2, but every slot is Nil, including those set in the
    // source.
    ASSERT_EQ(c->fullPalletDWG.size(), 2u);
    ASSERT_EQ(c->emptyPalletDWG.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(c->fullPalletDWG[i].isNil());
        EXPECT_TRUE(c->emptyPalletDWG[i].isNil());
    }

    // A pallet without boxes and without a picture cache.
    Ref<Pallet> bare = makeRef<Pallet>()->clone();
    EXPECT_TRUE(bare->caixa.empty());
    EXPECT_TRUE(bare->Pic3D.isNil());
}

TEST(PalletCopy, CloneOfAPalletWithANilBoxIsADefaultPallet)
{
    Ref<Pallet> source = fullySet();
    // A Nil box at the end of the list.
    source->caixa.push_back(nullptr);
    Ref<Pallet> c = source->clone();
    // clone still returns a pallet, but with defaults: no boxes, empty code, tag -1, lengthlength
    // true and a single false divider.
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->caixa.empty());
    EXPECT_EQ(c->code, "");
    EXPECT_EQ(c->tag, -1);
    EXPECT_TRUE(c->lengthlength);
    EXPECT_EQ(c->divider, (std::vector<bool> {false}));
    // The fallback pallet has its own sub-picture list, not the source's.
    EXPECT_NE(c->subPics.get(), source->subPics.get());
}

namespace {

// Base 1200 x 800, load 1150 x 780 x 1000 of 500.
Ref<Pallet> simpleSource()
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->loadlength = 1150;
    p->loadwidth = 780;
    p->loadheight = 1000.5;
    p->loadweight = 500.25;
    p->weightefficiency = 0.4;
    // The layer and width counts are set so the test can see cloneSimple keep them while it sets
    // the other counts to 1.
    p->boxperlayer = 6;
    p->boxperwidth = 2;
    p->boxperheight = 4;
    p->unit = 1;
    p->palletcolor = RGB(128, 84, 57);
    p->code = "P-1";
    p->description = "two layers";
    return p;
}

} // namespace

TEST(PalletCopy, CloneSimpleShowsTheLoadAsOneBlock)
{
    Ref<Pallet> source = simpleSource();
    Ref<Box> first = makeBox(400, 300, 250, 0, 0, 0, 0, 12.5);
    first->colour = RGB(10, 20, 30);
    first->count = 1;
    auto pack = makeRef<Package>();
    pack->c1 = RGB(1, 1, 1);
    pack->c2 = RGB(2, 2, 2);
    pack->c3 = RGB(3, 3, 3);
    pack->c4 = RGB(4, 4, 4);
    // The first box carries one package with four colours, and the block's package takes them
    // over.
    first->PP.push_back(pack);
    // A second box checks that the whole load collapses into one box.
    source->caixa = {first, makeBox(400, 300, 250, 1, 400, 0, 0, 12.5)};

    Ref<Pallet> c = source->cloneSimple();
    ASSERT_EQ(c->caixa.size(), 1u);
    const Ref<Box> &b = c->caixa[0];
    // The block takes the pallet's length and width (1200 x 800), not the load's 1150 x 780, plus
    // the load height 1000.5. Its weight is the load weight.
    EXPECT_EQ(b->extlength, 1200);
    EXPECT_EQ(b->extwidth, 800);
    EXPECT_EQ(b->extheight, 1000.5);
    EXPECT_EQ(b->weight, 500.25);
    EXPECT_EQ(b->count, 1);
    EXPECT_EQ(b->PPinLength, 1);
    EXPECT_EQ(b->PPinWidth, 1);
    EXPECT_EQ(b->PPinHeight, 1);
    // The block holds one package as a 1 x 1 x 1 array and has type 2. It takes unit 1 from the
    // pallet and its colour from the first box, and sits at the origin in orientation 0 and layer
    // 0.
    EXPECT_EQ(b->type, 2);
    EXPECT_EQ(b->unit, 1);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(b->colour, RGB(10, 20, 30));
    EXPECT_EQ(b->x, 0);
    EXPECT_EQ(b->orientation, 0);
    EXPECT_EQ(b->layer, 0);
    ASSERT_EQ(b->disenho.size(), 6u);
    for (const auto &view : b->disenho)
        EXPECT_TRUE(view);
    // Ready to be drawn in the raster pictures too: its face textures are made.
    EXPECT_TRUE(b->heightMB);
    EXPECT_TRUE(b->lengthMB);
    EXPECT_TRUE(b->widthMB);

    ASSERT_EQ(b->PP.size(), 1u);
    const Ref<Package> &p = b->PP[0];
    EXPECT_EQ(p->type, 0);
    EXPECT_EQ(p->length, 1200);
    EXPECT_EQ(p->width, 800);
    EXPECT_EQ(p->height, 1000.5);
    // The package is a type 0 block of the same size, with volume 1200 * 800 * 1000.5 = 960480000
    // and orientation 3.
    EXPECT_EQ(p->volume, 1200 * 800 * 1000.5);
    EXPECT_EQ(p->weight, 500.25);
    EXPECT_EQ(p->orientation, 3);
    EXPECT_EQ(p->unit, 1);
    EXPECT_EQ(p->c1, RGB(1, 1, 1));
    EXPECT_EQ(p->c2, RGB(2, 2, 2));
    EXPECT_EQ(p->c3, RGB(3, 3, 3));
    EXPECT_EQ(p->c4, RGB(4, 4, 4));

    // Counts along height and length and per pallet become 1, while boxperlayer 6 and boxperwidth
    // 2 keep the source's values.
    EXPECT_EQ(c->boxperheight, 1);
    EXPECT_EQ(c->boxperlength, 1);
    EXPECT_EQ(c->boxperpallet, 1);
    EXPECT_EQ(c->boxperlayer, 6);
    EXPECT_EQ(c->boxperwidth, 2);
    // Area and volume efficiency become 1; weight efficiency and the load length and width are
    // copied.
    EXPECT_EQ(c->areaefficiency, 1.0);
    EXPECT_EQ(c->volumeefficiency, 1.0);
    EXPECT_EQ(c->weightefficiency, 0.4);
    EXPECT_EQ(c->loadlength, 1150);
    EXPECT_EQ(c->loadwidth, 780);
    EXPECT_EQ(c->code, "P-1");
    EXPECT_EQ(c->description, "two layers");
    // The source keeps its load.
    EXPECT_EQ(source->caixa.size(), 2u);
}

TEST(PalletCopy, CloneSimpleKeepsTheTextsWhenTheCopyFails)
{
    // A Nil box behind the first one makes the copy fall back to a default pallet; the one block
    // still carries the pallet's code and description.
    Ref<Pallet> source = simpleSource();
    source->caixa = {makeBox(400, 300, 250, 0, 0, 0, 0), nullptr};
    // clone itself falls back to a default pallet here, with an empty code.
    ASSERT_EQ(source->clone()->code, "");
    Ref<Pallet> c = source->cloneSimple();
    ASSERT_EQ(c->caixa.size(), 1u);
    // cloneSimple still writes the source's code and description into its block pallet.
    EXPECT_EQ(c->code, "P-1");
    EXPECT_EQ(c->description, "two layers");
}

TEST(PalletCopy, CloneSimpleColoursWithoutPackagesOrBoxes)
{
    // A first box without packages lends its colour to all four package colours.
    Ref<Pallet> source = simpleSource();
    source->caixa = {makeBox(400, 300, 250, 0, 0, 0, 0)};
    source->caixa[0]->colour = RGB(10, 20, 30);
    // at(0) throws if the block box or its package is missing.
    Ref<Package> p = source->cloneSimple()->caixa.at(0)->PP.at(0);
    for (Color c : {p->c1, p->c2, p->c3, p->c4})
        EXPECT_EQ(c, RGB(10, 20, 30));

    // Without boxes the pallet's colour serves.
    source->caixa.clear();
    Ref<Box> b = source->cloneSimple()->caixa.at(0);
    // The pallet colour fills the box colour and all four package colours.
    EXPECT_EQ(b->colour, RGB(128, 84, 57));
    for (Color c : {b->PP.at(0)->c1, b->PP.at(0)->c2, b->PP.at(0)->c3, b->PP.at(0)->c4})
        EXPECT_EQ(c, RGB(128, 84, 57));

    // A Nil first box reaches the caller; no copy is made.
    source->caixa = {nullptr};
    EXPECT_THROW(source->cloneSimple(), NilObjectException);
}
