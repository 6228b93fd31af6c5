/*
 * Checks Pallet::comparePallet and Pallet::convertFromUnit. For comparePallet the tests cover the
 * fields it ignores, the tolerance it applies to each kind of field, and which fields it reads
 * before and after the boxes. For convertFromUnit they cover the factor each measure takes from
 * unit 0 to unit 2, and the effect of an unknown target unit. Every test starts from the reference
 * pallet with two boxes and sets it against a clone changed in one place.
 */
#include "drawing/graphic_design.h"
#include "pallet_test_support.h"
#include "platform/picture.h"
#include "records/units.h"

#include <functional>
#include <gtest/gtest.h>

using pallet_records::makeBox;

namespace {

// Builds a pallet in the given unit with two boxes, and writes the same unit into each box so the
// pallet and its boxes agree.
Ref<Pallet> reference(int32_t unit)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->unit = unit;
    p->palletlength = 1200.4;
    p->loadheight = 100;
    p->shippingCost = 10.5;
    p->volumeefficiency = 0.5;
    p->areaefficiency = 0.5;
    p->code = "A";
    p->caixa = {makeBox(400, 300, 200, 0, 0, 0, 0, 12.5),
                makeBox(300, 200, 100, 1, 400, 0, 0, 7.5)};
    for (const auto &b : p->caixa)
        b->unit = unit;
    return p;
}

} // namespace

TEST(PalletCompare, FieldsThatAreNotCompared)
{
    // Every change below lands on a field the comparison skips: position, tags, layout lists,
    // caches and pictures. The check runs in both directions.
    Ref<Pallet> a = reference(0);
    Ref<Pallet> b = a->clone();
    b->orientation = 1;
    b->amount = 3;
    b->tag = 4;
    b->visible = true;
    b->x = 10;
    b->y = 20;
    b->z = 30;
    b->divider = {true, true};
    b->border = {1, 2, 3, 4, 5, 6};
    b->gravity_xyz = "1 2 3";
    b->loadtype = "other";
    b->oldCoords = {"0 0 0 0"};
    b->bayalpha = 45;
    b->couldntLoad = {3};
    b->layer = {"0 1 "};
    b->slimBoxes = {"x"};
    b->parent = "other";
    b->currentPictKey = "0 full 1.000000";
    b->s = 2;
    b->x1 = b->x2 = b->y1 = b->y2 = 7;
    b->showCorners = b->showTopCap = b->showStraps = true;
    b->disenho[0] = makeRef<GraphicDesign>();
    b->Pic3D = makeRef<PictureDictionary>();
    EXPECT_TRUE(a->comparePallet(b));
    EXPECT_TRUE(b->comparePallet(a));
}

TEST(PalletCompare, Tolerances)
{
    struct Case
    {
        const char *name;
        int32_t unit;
        std::function<void(Pallet &)> change;
        bool equal;
    };
    const Case cases[] = {
        // A difference equal to the unit accuracy still passes.
        {"mm 100 / 101", 0, [](Pallet &p) { p.loadheight = 101; }, true},
        {"mm 100 / 102", 0, [](Pallet &p) { p.loadheight = 102; }, false},
        {"cm 10 / 10.2", 1, [](Pallet &p) { p.loadheight = 10.2; }, false},
        {"cm 10 / 10.05", 1, [](Pallet &p) { p.loadheight = 10.05; }, true},
        // Efficiencies and weights are held to the length accuracy; volumeefficiency to 0.01.
        {"areaefficiency 0.5 / 1.4", 0, [](Pallet &p) { p.areaefficiency = 1.4; }, true},
        {"volumeefficiency 0.5 / 0.6", 0, [](Pallet &p) { p.volumeefficiency = 0.6; }, false},
        {"shippingCost 0.005 apart", 0, [](Pallet &p) { p.shippingCost = 10.505; }, true},
        {"shippingCost 0.02 apart", 0, [](Pallet &p) { p.shippingCost = 10.52; }, false},
        {"shippingCost 0.02 apart in inches", 2, [](Pallet &p) { p.shippingCost = 10.52; }, false},
        {"unit 0 / 1", 0, [](Pallet &p) { p.unit = 1; }, false},
        {"code in other letter case", 0, [](Pallet &p) { p.code = "a"; }, true},
        {"boxes reordered", 0, [](Pallet &p) { std::swap(p.caixa[0], p.caixa[1]); }, false},
        {"one box fewer", 0, [](Pallet &p) { p.caixa.pop_back(); }, false},
        {"box 0.5 mm longer", 0, [](Pallet &p) { p.caixa[0]->extlength += 0.5; }, true},
        // The boxes are held to their own test: a difference equal to the accuracy is one.
        {"box 1 mm longer", 0, [](Pallet &p) { p.caixa[0]->extlength += 1; }, false},
        {"box amount", 0, [](Pallet &p) { p.caixa[0]->amount = 9; }, true},
        {"one more sub-picture entry", 0,
         [](Pallet &p) { p.subPics = makeRef<std::vector<std::string>>(1, "x"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Pallet> a = reference(c.unit);
        // In cm the load height starts at 10, so 10.05 passes and 10.2 fails, where in mm 101
        // passes and 102 fails.
        if (c.unit == 1)
            a->loadheight = 10;
        Ref<Pallet> b = a->clone();
        // Each row changes only the clone, so a stays the reference.
        c.change(*b);
        EXPECT_EQ(a->comparePallet(b), c.equal);
    }

    // subPics count entries only.
    Ref<Pallet> a = reference(0);
    Ref<Pallet> b = a->clone();
    b->subPics = makeRef<std::vector<std::string>>(1, "x");
    // b got a list of its own above, so after this push each pallet holds one entry with different
    // text, and they still match.
    a->subPics->push_back("y");
    EXPECT_TRUE(a->comparePallet(b));
}

TEST(PalletCompare, EveryTestedFieldCounts)
{
    // Measures held to the accuracy: 1 mm passes, 1.5 mm does not.
    const std::vector<double Pallet::*> measures = {
        &Pallet::areaefficiency,   &Pallet::cubevolume,       &Pallet::heightconstraint,
        &Pallet::lengthconstraint, &Pallet::loadheight,       &Pallet::loadlength,
        &Pallet::loadvolume,       &Pallet::loadweight,       &Pallet::loadwidth,
        &Pallet::minloadheight,    &Pallet::minloadlength,    &Pallet::minloadwidth,
        &Pallet::palletheight,     &Pallet::palletlength,     &Pallet::palletvolume,
        &Pallet::palletweight,     &Pallet::palletwidth,      &Pallet::slipthickness,
        &Pallet::weightconstraint, &Pallet::weightefficiency, &Pallet::widthconstraint};
    for (auto m : measures) {
        Ref<Pallet> a = reference(0);
        Ref<Pallet> b = a->clone();
        (*b).*m = (*a).*m + 1;
        EXPECT_TRUE(a->comparePallet(b));
        (*b).*m = (*a).*m + 1.5;
        EXPECT_FALSE(a->comparePallet(b));
    }
    // Held to 0.01 whatever the unit.
    for (auto m : {&Pallet::opac_, &Pallet::shippingCost, &Pallet::SUFactor, &Pallet::tightness,
                   &Pallet::volumeefficiency}) {
        Ref<Pallet> a = reference(0);
        Ref<Pallet> b = a->clone();
        (*b).*m = (*a).*m + 0.0075;
        EXPECT_TRUE(a->comparePallet(b));
        (*b).*m = (*a).*m + 0.5;
        EXPECT_FALSE(a->comparePallet(b));
    }
    for (auto m :
         {&Pallet::boxorder, &Pallet::boxperheight, &Pallet::boxperlayer, &Pallet::boxperlength,
          &Pallet::boxperpallet, &Pallet::boxperwidth, &Pallet::dwgType, &Pallet::pallettype,
          &Pallet::PPperpallet, &Pallet::unit, &Pallet::waytype}) {
        Ref<Pallet> a = reference(0);
        Ref<Pallet> b = a->clone();
        (*b).*m += 1;
        EXPECT_FALSE(a->comparePallet(b));
    }
    for (auto m :
         {&Pallet::blackandwhite, &Pallet::dontStack, &Pallet::hasCorners, &Pallet::hasStraps,
          &Pallet::hasTopCap, &Pallet::hasWrap, &Pallet::lengthlength, &Pallet::widthlength}) {
        Ref<Pallet> a = reference(0);
        Ref<Pallet> b = a->clone();
        (*b).*m = !((*b).*m);
        EXPECT_FALSE(a->comparePallet(b));
    }
    for (auto m : {&Pallet::code, &Pallet::comment, &Pallet::currency, &Pallet::description,
                   &Pallet::filePath, &Pallet::name, &Pallet::type}) {
        Ref<Pallet> a = reference(0);
        Ref<Pallet> b = a->clone();
        (*b).*m += "+";
        EXPECT_FALSE(a->comparePallet(b));
    }
    Ref<Pallet> a = reference(0);
    Ref<Pallet> b = a->clone();
    // The colour must match exactly.
    b->palletcolor = RGB(0, 0, 1);
    EXPECT_FALSE(a->comparePallet(b));
}

TEST(PalletCompare, TheBoxesComeNinthInOrder)
{
    // A difference before the boxes decides without reading them; one after them does not.
    Ref<Pallet> a = reference(0);
    Ref<Pallet> b = a->clone();
    // b's second box is Nil, so reading the boxes would throw.
    b->caixa[1] = nullptr;
    b->boxperwidth = 9;
    // boxperwidth differs and is read before the boxes, so the result is false and nothing throws.
    EXPECT_FALSE(a->comparePallet(b));
    b->boxperwidth = a->boxperwidth;
    b->code = "B";
    // With code as the only difference, the comparison reaches the Nil box and throws
    // NilObjectException. This shows code is read after the boxes.
    EXPECT_THROW(a->comparePallet(b), NilObjectException);
}

TEST(PalletConvert, MillimetresToInches)
{
    Ref<Pallet> p = reference(0);
    p->palletwidth = 800.6;
    p->heightconstraint = 1345.5;
    p->x = 10.1;
    p->loadweight = 500.5;
    p->palletweight = 25.25;
    p->weightconstraint = 3000;
    p->loadvolume = 1.5;
    p->palletvolume = 0.3;
    p->cubevolume = 2.5;
    p->areaefficiency = 0.7;
    p->shippingCost = 10.5;
    p->opac_ = 40;
    p->x1 = 7.5;
    p->border = {0, 0, 0, 1200.4, 800.6, 1445.5};
    p->caixa[0]->board = 2.5;
    // Converts in place from unit 0 to unit 2. Lengths, the position and the border take fL,
    // weights take fW and volumes take fV.
    p->convertFromUnit(0, 2);

    // For example palletlength 1200.4 becomes 1200.4 * 0.0393700787 = 47.26, and loadweight 500.5
    // becomes 500.5 * 2.205 = 1103.6.
    const double fL = 0.03937007874015748, fW = 2.205, fV = 35.3146667;
    EXPECT_EQ(p->palletlength, 1200.4 * fL);
    EXPECT_EQ(p->palletwidth, 800.6 * fL);
    EXPECT_EQ(p->heightconstraint, 1345.5 * fL);
    EXPECT_EQ(p->loadheight, 100 * fL);
    EXPECT_EQ(p->x, 10.1 * fL);
    EXPECT_EQ(p->loadweight, 500.5 * fW);
    EXPECT_EQ(p->palletweight, 25.25 * fW);
    EXPECT_EQ(p->weightconstraint, 3000 * fW);
    EXPECT_EQ(p->loadvolume, 1.5 * fV);
    EXPECT_EQ(p->palletvolume, 0.3 * fV);
    EXPECT_EQ(p->border, (std::vector<double> {0, 0, 0, 1200.4 * fL, 800.6 * fL, 1445.5 * fL}));
    // Not converted.
    EXPECT_EQ(p->cubevolume, 2.5);
    EXPECT_EQ(p->areaefficiency, 0.7);
    EXPECT_EQ(p->shippingCost, 10.5);
    EXPECT_EQ(p->opac_, 40);
    EXPECT_EQ(p->x1, 7.5);
    // The pallet and every box now name the unit they hold.
    EXPECT_EQ(p->unit, 2);
    for (const auto &b : p->caixa)
        EXPECT_EQ(b->unit, 2);
    EXPECT_EQ(p->caixa[0]->extlength, 400 * fL);
    EXPECT_EQ(p->caixa[0]->weight, 12.5 * fW);
    // The box board takes a factor of its own, different from fL, fW and fV.
    EXPECT_EQ(p->caixa[0]->board, 2.5 * 10.763910416709722);
}

TEST(PalletConvert, EveryMeasureTakesItsFactor)
{
    const double fL = 0.03937007874015748, fW = 2.205, fV = 35.3146667;
    const std::pair<std::vector<double Pallet::*>, double> groups[] = {
        {{&Pallet::heightconstraint, &Pallet::lengthconstraint, &Pallet::loadheight,
          &Pallet::loadlength, &Pallet::loadwidth, &Pallet::minloadheight, &Pallet::minloadlength,
          &Pallet::minloadwidth, &Pallet::palletheight, &Pallet::palletlength, &Pallet::palletwidth,
          &Pallet::slipthickness, &Pallet::widthconstraint, &Pallet::x, &Pallet::y, &Pallet::z},
         fL},
        {{&Pallet::loadweight, &Pallet::palletweight, &Pallet::weightconstraint}, fW},
        {{&Pallet::loadvolume, &Pallet::palletvolume}, fV},
        // Not converted.
        {{&Pallet::cubevolume, &Pallet::x1, &Pallet::x2, &Pallet::y1, &Pallet::y2,
          &Pallet::areaefficiency, &Pallet::volumeefficiency, &Pallet::weightefficiency,
          &Pallet::shippingCost, &Pallet::opac_},
         1},
    };
    // Starts from a default pallet, so each listed member holds only the value written below.
    Ref<Pallet> p = makeRef<Pallet>();
    double value = 0.1;
    for (const auto &[members, factor] : groups) {
        for (auto m : members)
            (*p).*m = (value += 1);
    }
    p->convertFromUnit(0, 2);
    // Replaying the same sequence gives each member its expected value; the first,
    // heightconstraint, expects 1.1 * fL. The last group's factor of 1 means unchanged.
    value = 0.1;
    for (const auto &[members, factor] : groups) {
        for (auto m : members) {
            value += 1;
            EXPECT_EQ((*p).*m, value * factor) << value;
        }
    }
}

TEST(PalletConvert, UnknownUnitChangesOnlyTheUnitCodes)
{
    Ref<Pallet> p = reference(2);
    Ref<Pallet> before = p->clone();
    // Converting to unit 7 writes the new code into the pallet and each box but scales nothing.
    p->convertFromUnit(2, 7);
    EXPECT_EQ(p->unit, 7);
    for (const auto &b : p->caixa)
        EXPECT_EQ(b->unit, 7);
    // Once the unit codes are restored, the pallet compares equal to its copy from before, so no
    // other field moved.
    p->unit = 2;
    for (const auto &b : p->caixa)
        b->unit = 2;
    EXPECT_TRUE(p->comparePallet(before));
    EXPECT_EQ(p->palletlength, 1200.4);
}
