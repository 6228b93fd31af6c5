#include "drawing/graphic_design.h"
#include "pallet_test_support.h"
#include "platform/picture.h"
#include "records/int_div.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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
        {"1x0x0x299.9x300", 1, "10"},  {"1x0x0x300.1x300", 0, "10"},
        {"1x0x0x300x400 12", 1, "12"}, {"1x0x0x300x200 ", 0, "10"}, // a blank and nothing after it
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
        double areaefficiency;
    };
    const Case cases[] = {
        {"no box in a layer", "0x0x0x400x300", 200, 30, 5, 0},
        {"below one layer", "1x0x0x400x300", 1200, 30, 0, 1 * 400.0 * 300 / (1200.0 * 800)},
        {"first box too heavy", "1x0x0x400x300", 200, 2981, 5, 1 * 400.0 * 300 / (1200.0 * 800)},
        {"zero height", "1x0x0x400x300", 0, 30, 0, 1 * 400.0 * 300 / (1200.0 * 800)},
        {"no complete group", "1x0x0x400", 200, 30, 5, 1 * 400.0 * 300 / (1200.0 * 800)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Pallet> p = layoutPallet();
        p->caixa[0] = makeBox(400, 300, c.height, 0, 0, 0, 0, c.weight);
        p->caixa[0]->count = 12;
        p->caixa[0]->refreshBorders();
        p->loadlength = p->loadwidth = p->loadheight = 99;
        p->editWithLayout(c.layout);
        EXPECT_TRUE(p->caixa.empty());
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

    // A first box whose extent was never made fails before the load is given up.
    Ref<Pallet> p = layoutPallet();
    p->caixa[0]->border.clear();
    p->disenho[0] = makeRef<GraphicDesign>();
    EXPECT_THROW(p->editWithLayout(twoSideBySide), std::out_of_range);
    EXPECT_EQ(p->caixa.size(), 2u);
    EXPECT_TRUE(p->disenho[0]);
    EXPECT_EQ(p->type, "old");
    EXPECT_EQ(p->layer, (std::vector<std::string> {"9 9 "}));
}
