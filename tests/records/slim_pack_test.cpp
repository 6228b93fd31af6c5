#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Prototype k is a rectangular pack whose length is 100 + k, so that a clone shows its origin.
std::vector<Ref<Package>> prototypes(int n)
{
    std::vector<Ref<Package>> v;
    for (int k = 0; k < n; ++k) {
        auto p = makeRef<Package>();
        p->length = 100 + k;
        p->width = 50;
        p->height = 20;
        p->code = "P" + std::to_string(k);
        v.push_back(p);
    }
    return v;
}

Ref<Box> boxWith(int32_t count, std::vector<std::string> entries)
{
    auto b = makeRef<Box>();
    b->count = count;
    b->slimPacks = std::move(entries);
    return b;
}

} // namespace

TEST(SlimPacks, ExpandPPPlacesACloneOfThePrototype)
{
    auto protos = prototypes(2);
    Box b;
    auto p = b.expandPP("1 33.3 20.1 5.3 4", protos);
    EXPECT_NE(p.get(), protos[1].get());
    EXPECT_EQ(p->length, 101);
    // Each coordinate from its own field, rounded to Single.
    EXPECT_EQ(p->x, toSingle(33.3));
    EXPECT_NE(p->x, 33.3);
    EXPECT_EQ(p->y, toSingle(20.1));
    EXPECT_NE(p->y, 20.1);
    EXPECT_EQ(p->z, toSingle(5.3));
    EXPECT_NE(p->z, 5.3);
    EXPECT_EQ(p->orientation, 4);
    EXPECT_EQ(p->border, std::vector<double>(6, 0.0)); // not recomputed
    EXPECT_EQ(protos[1]->x, 0);
    EXPECT_EQ(protos[1]->orientation, 0);

    // A sixth field changes nothing.
    auto q = b.expandPP("1 33.3 20 5.5 4 2||7", protos);
    EXPECT_EQ(q->x, p->x);
    EXPECT_EQ(q->orientation, 4);

    EXPECT_THROW(b.expandPP("2 0 0 0 3", protos), std::out_of_range);
    EXPECT_THROW(b.expandPP("-1 0 0 0 3", protos), std::out_of_range);
    protos[1] = Ref<Package>();
    EXPECT_THROW(b.expandPP("1 0 0 0 3", protos), NilObjectException);
}

TEST(SlimPacks, CheckPacksInOrder)
{
    // Twelve entries naming one prototype: one placed package, at the first entry.
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("0 " + std::to_string(i * 10) + " 0 0 3");
    auto b = boxWith(12, twelve);
    b->CheckPacks(prototypes(1));
    ASSERT_EQ(b->PP.size(), 1u);
    EXPECT_EQ(b->PP[0]->x, 0);
    EXPECT_EQ(b->PP[0]->border, (std::vector<double> {0, 0, 0, 100, 50, 20}));

    auto b2 = boxWith(12, twelve);
    b2->CheckPacks2(prototypes(1));
    ASSERT_EQ(b2->PP.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(b2->PP[i]->x, i * 10);
        EXPECT_EQ(b2->PP[i]->border[3], i * 10 + 100);
    }
    EXPECT_EQ(b2->count, 12);

    // 0, 0, 1, 1, 0: the first and the third entry are placed.
    auto b3 = boxWith(5, {"0 1 0 0 3", "0 2 0 0 3", "1 3 0 0 4", "1 4 0 0 3", "0 5 0 0 3"});
    b3->CheckPacks(prototypes(2));
    ASSERT_EQ(b3->PP.size(), 2u);
    EXPECT_EQ(b3->PP[0]->code, "P0");
    EXPECT_EQ(b3->PP[0]->x, 1);
    EXPECT_EQ(b3->PP[1]->code, "P1");
    EXPECT_EQ(b3->PP[1]->x, 3);
    EXPECT_EQ(b3->PP[1]->orientation, 4);
    EXPECT_EQ(b3->PP[1]->border, (std::vector<double> {3, 0, 0, 53, 101, 20}));
}

TEST(SlimPacks, CheckPacksOutOfOrderStaysAlignedWithPrototypes)
{
    auto b = boxWith(6, {"1 10 0 0 3", "2 20 0 0 3", "0 30 0 0 3", "1 40 0 0 3", "0 50 0 0 3"});
    b->CheckPacks(prototypes(3));
    ASSERT_EQ(b->PP.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(b->PP[k]->code, "P" + std::to_string(k));
    EXPECT_EQ(b->PP[0]->x, 30);
    EXPECT_EQ(b->PP[1]->x, 10);
    EXPECT_EQ(b->PP[2]->x, 20);

    // PP already holding packages: expansion goes on from the next index.
    auto c = boxWith(6, {"1 10 0 0 3", "0 30 0 0 3", "2 20 0 0 3"});
    c->PP.push_back(makeRef<Package>());
    c->CheckPacks(prototypes(3));
    ASSERT_EQ(c->PP.size(), 3u);
    EXPECT_EQ(c->PP[1]->code, "P1");
    EXPECT_EQ(c->PP[2]->code, "P2");
}

TEST(SlimPacks, MissingPrototypesAreSkipped)
{
    // Index 5 with three prototypes, and an index that names no prototype at all.
    auto b = boxWith(5, {"0 0 0 0 3", "5 0 0 0 3", "1 7 0 0 3"});
    b->CheckPacks(prototypes(3));
    ASSERT_EQ(b->PP.size(), 2u);
    EXPECT_EQ(b->PP[1]->x, 7);

    auto b2 = boxWith(5, {"0 0 0 0 3", "5 0 0 0 3", "1 7 0 0 3"});
    b2->CheckPacks2(prototypes(3));
    ASSERT_EQ(b2->PP.size(), 2u);
    EXPECT_EQ(b2->PP[1]->x, 7);

    // A Nil prototype: CheckPacks2 skips its entries.
    auto protos = prototypes(3);
    protos[1] = Ref<Package>();
    auto b3 = boxWith(5, {"0 0 0 0 3", "1 0 0 0 3", "2 9 0 0 3"});
    b3->CheckPacks2(protos);
    ASSERT_EQ(b3->PP.size(), 2u);
    EXPECT_EQ(b3->PP[1]->code, "P2");

    // CheckPacks stops at the first prototype that no entry names, or that is Nil, so that PP(k)
    // stays prototype k: entries naming 0 and 2 of three give P0 alone, not P0, P2.
    auto gap = boxWith(5, {"2 5 0 0 3", "0 1 0 0 3", "2 6 0 0 3"});
    gap->CheckPacks(prototypes(3));
    ASSERT_EQ(gap->PP.size(), 1u);
    EXPECT_EQ(gap->PP[0]->code, "P0");
    auto nil = boxWith(5, {"0 0 0 0 3", "1 0 0 0 3", "2 9 0 0 3"});
    nil->CheckPacks(protos);
    ASSERT_EQ(nil->PP.size(), 1u);
    EXPECT_EQ(nil->PP[0]->code, "P0");

    // A prototype list shorter than every index: nothing placed, nothing thrown.
    auto b4 = boxWith(5, {"3 0 0 0 3", "4 0 0 0 3"});
    b4->CheckPacks(prototypes(2));
    b4->CheckPacks2(prototypes(2));
    EXPECT_TRUE(b4->PP.empty());
}

TEST(SlimPacks, NegativeIndex)
{
    // Skipped by CheckPacks; ends CheckPacks2 quietly, keeping what it placed.
    auto b = boxWith(5, {"0 1 0 0 3", "-1 0 0 0 3", "1 2 0 0 3"});
    b->CheckPacks(prototypes(2));
    EXPECT_EQ(b->PP.size(), 2u);

    auto b2 = boxWith(5, {"0 1 0 0 3", "-1 0 0 0 3", "1 2 0 0 3"});
    EXPECT_NO_THROW(b2->CheckPacks2(prototypes(2)));
    ASSERT_EQ(b2->PP.size(), 1u);
    EXPECT_EQ(b2->PP[0]->x, 1);
}

TEST(SlimPacks, NothingToDoWhenPPIsFull)
{
    for (auto op : {&Box::CheckPacks, &Box::CheckPacks2}) {
        auto none = boxWith(0, {"0 0 0 0 3"});
        (none.get()->*op)(prototypes(1));
        EXPECT_TRUE(none->PP.empty());

        // The smallest count a report can give ("-1e20" saturates) is no package either.
        auto lowest = boxWith(std::numeric_limits<int32_t>::min(), {"0 0 0 0 3"});
        (lowest.get()->*op)(prototypes(1));
        EXPECT_TRUE(lowest->PP.empty());

        auto full = boxWith(1, {"0 0 0 0 3"});
        auto own = makeRef<Package>();
        full->PP.push_back(own);
        (full.get()->*op)(prototypes(1));
        ASSERT_EQ(full->PP.size(), 1u);
        EXPECT_EQ(full->PP[0], own);
    }
}
