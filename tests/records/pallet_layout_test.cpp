#include "drawing/graphic_design.h"
#include "pallet_test_support.h"
#include "platform/picture.h"
#include "records/int_div.h"
#include "records/package.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

using pallet_records::makeBox;

TEST(PalletLayout, IntDiv)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double dividend, divisor;
        int32_t expected;
    };
    const Case cases[] = {
        {1195, 200, 5},
        {1200, 200, 6},
        {0.3, 0.1, 3}, // the Double quotient is 2.9999999999999996
        {-5, 2, -3},
        {0.7, 0.1, 7},
        {1199.99999, 200, 6}, // short of 6 by less than half of 10^-4
        {1199.9, 200, 5},
        {5, 0, 0},
        {0, 0, 0},
        {5, inf, 0},
        {5, std::nan(""), 0},
        {1e12, 1, 2147483647},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dividend << " / " << c.divisor);
        EXPECT_EQ(Globals::intDiv(c.dividend, c.divisor, 4), c.expected);
    }
}

namespace {

// Pallet 150 high under a height limit of 1345; the first box 400 x 300 x 200 of 30, code 0.
Ref<Pallet> layoutPallet()
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 150;
    p->palletweight = 20;
    p->lengthconstraint = 1200;
    p->widthconstraint = 800;
    p->heightconstraint = 1345;
    p->weightconstraint = 3000;
    p->type = "old";
    Ref<Box> first = makeBox(400, 300, 200, 0, 55.5, 66.5, 150, 30);
    first->count = 12;
    first->code = "template";
    first->refreshBorders();
    p->caixa = {first, makeBox(1, 1, 1, 0, 0, 0, 0, 1)};
    p->layer = {"9 9 "};
    return p;
}

const std::string twoSideBySide = "2x0x0x400x300x400x0.5x400x300";

} // namespace

TEST(PalletLayout, RebuildsLayersOfCopiesOfTheFirstBox)
{
    Ref<Pallet> p = layoutPallet();
    p->disenho[0] = makeRef<GraphicDesign>();
    p->fullPalletDWG[0] = makeRef<Group2D>();
    auto cache = makeRef<PictureDictionary>();
    (*cache)["key"] = nullptr;
    p->Pic3D = cache;

    p->editWithLayout(twoSideBySide);

    EXPECT_EQ(p->boxperheight, 5);
    EXPECT_EQ(p->boxperlayer, 2);
    EXPECT_EQ(p->boxperpallet, 10);
    ASSERT_EQ(p->caixa.size(), 10u);
    EXPECT_EQ(p->layer, (std::vector<std::string> {"0 1 ", "2 3 ", "4 5 ", "6 7 ", "8 9 "}));
    for (size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const Ref<Box> &b = p->caixa[k];
        EXPECT_EQ(b->x, k % 2 == 0 ? 0 : 400);
        EXPECT_EQ(b->y, k % 2 == 0 ? 0 : 0.5);
        EXPECT_EQ(b->z, 200.0 * double(k / 2));
        EXPECT_EQ(b->layer, int32_t(k / 2) + 1);
        EXPECT_EQ(b->orientation, 0);
        EXPECT_EQ(b->code, "template");
        ASSERT_EQ(b->border.size(), 6u);
        EXPECT_EQ(b->border[5], b->z + 200);
    }
    EXPECT_EQ(p->loadweight, 300);
    EXPECT_EQ(p->loadlength, 800);
    EXPECT_EQ(p->loadwidth, 300.5);
    EXPECT_EQ(p->loadheight, 1000);
    EXPECT_EQ(p->areaefficiency, (2 * 400.0 * 300.0) / (1200.0 * 800.0));
    EXPECT_EQ(p->volumeefficiency, p->areaefficiency * (5 * 200.0 + 150) / 1345);
    EXPECT_EQ(p->weightefficiency, 320.0 / 3000);
    EXPECT_EQ(p->PPperpallet, 120);
    EXPECT_EQ(p->orientation, 0);
    EXPECT_EQ(p->type, "10");

    // The drawings are dropped; a new, empty picture cache takes the old one's place.
    EXPECT_TRUE(p->disenho[0].isNil());
    EXPECT_TRUE(p->fullPalletDWG[0].isNil());
    ASSERT_TRUE(p->Pic3D);
    EXPECT_TRUE(p->Pic3D->empty());
    EXPECT_EQ(cache->size(), 1u);

    // A second rebuild starts its layer lists afresh.
    p->editWithLayout("1x10x20x300x400 12");
    EXPECT_EQ(p->boxperpallet, 5);
    EXPECT_EQ(p->layer, (std::vector<std::string> {"0 ", "1 ", "2 ", "3 ", "4 "}));
    EXPECT_EQ(p->caixa[0]->orientation, 1);
    EXPECT_EQ(p->caixa[0]->border[3], 10 + 300);
    // Measured from where the load starts, not from the origin.
    EXPECT_EQ(p->loadlength, 300);
    EXPECT_EQ(p->loadwidth, 400);
    EXPECT_EQ(p->type, "12");
}

TEST(PalletLayout, WeightLimitCountsTheBoxThatReachesIt)
{
    struct Case
    {
        double limit;
        size_t boxes;
    };
    for (const Case c : {Case {100, 2}, Case {80, 2}, Case {79.9, 1}, Case {49.9, 0}}) {
        SCOPED_TRACE(c.limit);
        Ref<Pallet> p = layoutPallet();
        p->weightconstraint = c.limit;
        p->editWithLayout("3x0x0x1x1x0x0x1x1x0x0x1x1");
        EXPECT_EQ(p->caixa.size(), c.boxes);
        EXPECT_EQ(p->loadweight, 30.0 * double(c.boxes));
        EXPECT_EQ(p->boxperheight, 5);
        EXPECT_EQ(p->layer.size(), 5u);
        EXPECT_EQ(p->weightefficiency, (30.0 * double(c.boxes) + 20) / c.limit);
    }
}

TEST(PalletLayout, OrientationAndTypeFromTheLayout)
{
    struct Case
    {
        const char *layout;
        int32_t orientation;
        const char *type;
    };
    const Case cases[] = {
        {"1x0x0x300x300", 0, "10"}, // equal extents
        {"1x0x0x299.9x300", 1, "10"},
        {"1x0x0x300.1x300", 0, "10"},
        {"1x0x0x300x400 12", 1, "12"},
        {"1x0x0x300x200 ", 0, "10"}, // a blank and nothing after it
        {"1X0x0X299.9x300", 1, "10"}, // the separator in either case
        {"1x0x0x300x400 12 13", 1, "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        Ref<Pallet> p = layoutPallet();
        p->editWithLayout(c.layout);
        ASSERT_FALSE(p->caixa.empty());
        EXPECT_EQ(p->caixa[0]->orientation, c.orientation);
        EXPECT_EQ(p->type, c.type);
    }
}

TEST(PalletLayout, FirstBoxOnItsSide)
{
    Ref<Pallet> p = layoutPallet();
    Ref<Box> first = makeBox(600, 400, 200, 2, 0, 0, 0, 30);
    first->refreshBorders(); // 400 high as it lies
    p->caixa = {first};
    p->editWithLayout("1x0x0x600x200");
    // 1195 / 400: two layers, 200 apart, each box standing upright.
    ASSERT_EQ(p->caixa.size(), 2u);
    EXPECT_EQ(p->boxperheight, 2);
    EXPECT_EQ(p->caixa[1]->z, 200);
    EXPECT_EQ(p->caixa[1]->orientation, 0);
    EXPECT_EQ(p->caixa[1]->border[5], 400);
    EXPECT_EQ(p->loadheight, 400);
    EXPECT_EQ(p->volumeefficiency, p->areaefficiency * (2 * 200.0 + 150) / 1345);
}

TEST(PalletLayout, NothingPlaced)
{
    struct Case
    {
        const char *name;
        const char *layout;
        double height; // of the first box
        double weight;
        int32_t layers;
        int32_t perLayer;
        double areaefficiency;
    };
    const double oneBox = 1 * 400.0 * 300 / (1200.0 * 800);
    const Case cases[] = {
        {"no box in a layer", "0x0x0x400x300", 200, 30, 5, 0, 0},
        {"below one layer", "1x0x0x400x300", 1200, 30, 0, 1, oneBox},
        {"first box too heavy", "1x0x0x400x300", 200, 2981, 5, 1, oneBox},
        {"zero height", "1x0x0x400x300", 0, 30, 0, 1, oneBox},
        {"no complete group", "1x0x0x400", 200, 30, 5, 1, oneBox},
        // No field at all: no box in a layer, and no type field either.
        {"empty layout", "", 200, 30, 5, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Pallet> p = layoutPallet();
        p->caixa[0] = makeBox(400, 300, c.height, 0, 0, 0, 0, c.weight);
        p->caixa[0]->count = 12;
        p->caixa[0]->refreshBorders();
        p->loadlength = p->loadwidth = p->loadheight = 99;
        p->boxperlayer = 7;
        p->orientation = 1;
        p->disenho[0] = makeRef<GraphicDesign>();
        p->editWithLayout(c.layout);
        EXPECT_TRUE(p->caixa.empty());
        EXPECT_TRUE(p->disenho[0].isNil());
        EXPECT_EQ(p->boxperlayer, c.perLayer);
        EXPECT_EQ(p->orientation, 0);
        EXPECT_EQ(p->type, "10");
        EXPECT_EQ(p->boxperpallet, 0);
        EXPECT_EQ(p->PPperpallet, 0);
        EXPECT_EQ(p->loadweight, 0);
        EXPECT_EQ(p->loadlength, 0);
        EXPECT_EQ(p->loadwidth, 0);
        EXPECT_EQ(p->loadheight, 0);
        EXPECT_EQ(p->boxperheight, c.layers);
        EXPECT_EQ(p->layer, std::vector<std::string>(size_t(c.layers)));
        EXPECT_EQ(p->areaefficiency, c.areaefficiency);
    }
}

TEST(PalletLayout, HugeCountsAreBounded)
{
    // A million boxes asked for, one position given: one box per layer.
    Ref<Pallet> p = layoutPallet();
    p->editWithLayout("1000000x0x0x400x300");
    EXPECT_EQ(p->caixa.size(), 5u);
    EXPECT_EQ(p->boxperlayer, 1000000);
    EXPECT_EQ(p->areaefficiency, 1000000 * 400.0 * 300 / (1200.0 * 800));

    // A box a hair high under a tall limit: at most 10,000 layers.
    Ref<Pallet> q = layoutPallet();
    q->caixa[0] = makeBox(400, 300, 1e-6, 0, 0, 0, 0, 0);
    q->caixa[0]->refreshBorders();
    q->editWithLayout("0x0x0x400x300");
    EXPECT_EQ(q->boxperheight, 10000);
    EXPECT_EQ(q->layer.size(), 10000u);
}

TEST(PalletLayout, UnusableTemplateOrNoBoxesChangesNothing)
{
    // Without boxes nothing changes, the type code included.
    Ref<Pallet> empty = makeRef<Pallet>();
    empty->type = "old";
    empty->layer = {"1 "};
    empty->editWithLayout(twoSideBySide);
    EXPECT_EQ(empty->type, "old");
    EXPECT_EQ(empty->layer, (std::vector<std::string> {"1 "}));
    EXPECT_EQ(empty->boxperheight, 0);
    empty->editWithLayout("");
    EXPECT_EQ(empty->type, "old");
    EXPECT_EQ(empty->layer, (std::vector<std::string> {"1 "}));

    // A first box whose extent was never made fails before the load is given up.
    Ref<Pallet> p = layoutPallet();
    p->caixa[0]->border.clear();
    p->disenho[0] = makeRef<GraphicDesign>();
    EXPECT_THROW(p->editWithLayout(twoSideBySide), std::out_of_range);
    EXPECT_THROW(p->editWithLayout(""), std::out_of_range);
    EXPECT_EQ(p->caixa.size(), 2u);
    EXPECT_TRUE(p->disenho[0]);
    EXPECT_EQ(p->type, "old");
    EXPECT_EQ(p->layer, (std::vector<std::string> {"9 9 "}));
}

namespace {

// A layout of n groups, box j at (j, 0.1 j) 400 x 300, then `tail`.
std::string layoutOf(size_t n, const std::string &tail = "")
{
    std::string s = Str(int32_t(n));
    for (size_t j = 0; j < n; ++j)
        s += "x" + Str(int32_t(j)) + "x" + Str(0.1 * double(j)) + "x400x300";
    return s + tail;
}

// What the rebuild writes, to tell that a refused layout changed nothing.
struct Snapshot
{
    std::vector<Box *> boxes;
    std::vector<std::string> layer;
    std::vector<double> numbers;
    std::vector<int32_t> counts;
    std::string type;
    GraphicDesign *design;
    PictureDictionary *pictures;

    explicit Snapshot(const Pallet &p)
        : layer(p.layer)
        , numbers {p.loadweight,     p.loadlength,       p.loadwidth,       p.loadheight,
                   p.areaefficiency, p.volumeefficiency, p.weightefficiency}
        , counts {p.boxperheight, p.boxperlayer, p.boxperpallet, p.PPperpallet, p.orientation}
        , type(p.type)
        , design(p.disenho[0].get())
        , pictures(p.Pic3D.get())
    {
        for (const Ref<Box> &b : p.caixa)
            boxes.push_back(b.get());
    }
    bool operator==(const Snapshot &) const = default;
};

// The layout pallet with every stored result set, drawings and pictures made, and no weight
// limit to speak of.
Ref<Pallet> loadedPallet()
{
    Ref<Pallet> p = layoutPallet();
    p->weightconstraint = 1e12;
    p->boxperheight = 2;
    p->boxperlayer = 7;
    p->boxperpallet = 2;
    p->PPperpallet = 24;
    p->orientation = 1;
    p->loadweight = 31;
    p->loadlength = 400.5;
    p->loadwidth = 300.5;
    p->loadheight = 201;
    p->areaefficiency = 0.25;
    p->volumeefficiency = 0.5;
    p->weightefficiency = 0.75;
    p->disenho[0] = makeRef<GraphicDesign>();
    p->Pic3D = makeRef<PictureDictionary>();
    return p;
}

} // namespace

TEST(PalletLayout, BoxesBoundedAsAReportsBeforeAnyIsBuilt)
{
    // Five layers of 2,000 groups fill the 10,000 boxes a load may hold.
    Ref<Pallet> p = loadedPallet();
    p->editWithLayout(layoutOf(2000));
    ASSERT_EQ(p->caixa.size(), 10000u);
    EXPECT_EQ(p->caixa.back()->x, 1999);
    EXPECT_EQ(p->caixa.back()->y, 199.9);
    EXPECT_EQ(p->caixa.back()->z, 800);
    EXPECT_EQ(p->layer.back().substr(0, 5), "8000 ");

    struct Case
    {
        const char *name;
        std::string layout;
        int32_t layers;
        double weightLimit;
        size_t boxes; // built, or 0 when refused
    };
    const Case cases[] = {
        {"one box too many", layoutOf(137), 73, 1e12, 0},
        // A 4 KB layout once built 100,000 boxes; a 1 MB one asked for billions.
        {"empty fields", "2001" + std::string(4 * 2001, 'x'), 5, 1e12, 0},
        {"every group used", layoutOf(3000, " 12"), 5, 1e12, 0},
        // The weight limit lets 99 of the 10,005 boxes through: nothing near the bound is built.
        {"weight limited", layoutOf(2001), 5, 3000, 99},
        {"one layer fewer", layoutOf(2500), 4, 1e12, 10000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Pallet> q = loadedPallet();
        q->weightconstraint = c.weightLimit;
        q->heightconstraint = 150 + 200 * c.layers;
        const Snapshot before(*q);
        if (c.boxes == 0) {
            EXPECT_THROW(q->editWithLayout(c.layout), std::length_error);
            EXPECT_TRUE(Snapshot(*q) == before);
            EXPECT_EQ(q->caixa.size(), 2u);
            EXPECT_EQ(q->type, "old");
        } else {
            q->editWithLayout(c.layout);
            EXPECT_EQ(q->caixa.size(), c.boxes);
            EXPECT_EQ(q->boxperpallet, int32_t(c.boxes));
            EXPECT_EQ(q->boxperheight, c.layers);
        }
    }
}

TEST(PalletLayout, PackagesAndTextsTheCopiesCarryAreBounded)
{
    // Each copy takes over the first box's packages and slim pack entries, and so do the boxes
    // inside it.
    const auto withContents = [](size_t packages, size_t entryBytes, int32_t count) {
        Ref<Pallet> p = loadedPallet();
        Ref<Box> &first = p->caixa[0];
        first->count = count;
        for (size_t k = 0; k < packages; ++k)
            first->PP.push_back(makeRef<Package>());
        if (entryBytes > 0)
            first->slimPacks.push_back(std::string(entryBytes - 32, '0'));
        return p;
    };
    struct Case
    {
        const char *name;
        Ref<Pallet> pallet;
        size_t groups; // in each of five layers
        bool refused;
    };
    // 50 copies of 1,001 packages.
    Ref<Pallet> nested = withContents(1000, 0, 1);
    nested->caixa[0]->cajas.push_back(makeBox(1, 1, 1, 0, 0, 0, 0));
    nested->caixa[0]->cajas[0]->count = 1;
    nested->caixa[0]->cajas[0]->PP.push_back(makeRef<Package>());
    const Case cases[] = {
        {"50,000 packages", withContents(1000, 0, 1), 10, false},
        {"55,000 packages", withContents(1000, 0, 1), 11, true},
        {"no count, no packages copied", withContents(1000, 0, 0), 11, false},
        {"packages of the boxes inside", nested, 10, true},
        {"80 MiB of entries", withContents(0, size_t {16} << 20, 1), 1, true},
        {"10 MiB of entries", withContents(0, size_t {2} << 20, 1), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before(*c.pallet);
        if (c.refused) {
            EXPECT_THROW(c.pallet->editWithLayout(layoutOf(c.groups)), std::length_error);
            EXPECT_TRUE(Snapshot(*c.pallet) == before);
        } else {
            c.pallet->editWithLayout(layoutOf(c.groups));
            EXPECT_EQ(c.pallet->caixa.size(), 5 * c.groups);
        }
    }
}

TEST(PalletLayout, NumbersThatAreNotFiniteAreRefused)
{
    const char *refused[] = {
        "1e999x0x0x400x300",     "1x1e999x0x400x300",  "1x0x-1e400x400x300",
        "1x0x0x1e400x300",       "1x0x0x400x1e999 12", "2x0x0x400x300x0x0x1e999x300",
        "1e999 x0x0x400x300 12",
    };
    for (const char *layout : refused) {
        SCOPED_TRACE(layout);
        Ref<Pallet> p = loadedPallet();
        const Snapshot before(*p);
        EXPECT_THROW(p->editWithLayout(layout), std::invalid_argument);
        EXPECT_TRUE(Snapshot(*p) == before);
    }

    // A group beyond the boxes of a layer, or cut short, is never read.
    for (const char *layout : {"1x0x0x400x300x1e999x0x1x1", "2x0x0x400x300x1e999x0x1"}) {
        SCOPED_TRACE(layout);
        Ref<Pallet> p = loadedPallet();
        p->editWithLayout(layout);
        EXPECT_EQ(p->caixa.size(), 5u);
    }
}

TEST(PalletLayout, ALongLayoutIsReadOnce)
{
    // About 1 MB: 60,000 groups of which the first 2,000 are used in each of five layers. Read
    // field by field from the start of the text, this took minutes.
    Ref<Pallet> p = loadedPallet();
    std::string layout = layoutOf(60000, " 7");
    layout.replace(0, 5, "2000");
    ASSERT_GT(layout.size(), 1000000u);
    p->editWithLayout(layout);
    ASSERT_EQ(p->caixa.size(), 10000u);
    EXPECT_EQ(p->caixa[1999]->x, 1999);
    EXPECT_EQ(p->caixa[2000]->x, 0);
    EXPECT_EQ(p->boxperlayer, 2000);
    EXPECT_EQ(p->type, "7");
}
