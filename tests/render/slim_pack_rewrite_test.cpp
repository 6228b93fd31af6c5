// Slim pack entries rewritten for a turned box and moved into a shared package list.

#include "platform/host.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"

#include <gtest/gtest.h>

namespace {

// One row of the flip table: the entry text, the box orientation and kind passed to flipSlimPack,
// and the exact text expected back.
struct FlipCase
{
    const char *entry;
    int32_t boxOrientation;
    int32_t kind;
    const char *want;
};

// Builds a fresh package with only its length set, so the nudge tests can tell clones apart by
// length.
Ref<Package> package(double length)
{
    auto p = makeRef<Package>();
    p->length = length;
    return p;
}

} // namespace

TEST(SlimPackRewrite, FlipTable)
{
    // Only the last field is rewritten and the positions are kept as written; a trailing list such
    // as "3||4" is dropped; codes 0, 7 and "x" pass through; an entry with four fields comes back
    // with a trailing space.
    const FlipCase cases[] = {
        {"2 0 150 0 3", 2, 0, "2 0 150 0 6"},
        {"2 0 150 0 3 3||4", 2, 0, "2 0 150 0 6"}, // the list is dropped
        {"2 0 150 0 3", 0, 0, "2 0 150 0 3"}, // the box's own frame
        {"2 0 150 0 3 3||4", 0, 0, "2 0 150 0 3"},
        {"2 0 150 0 3", 1, 0, "2 0 150 0 4"},
        {"1 0 0 0 5", 3, 0, "1 0 0 0 1"},
        {"1 0 0 0 6", 5, 0, "1 0 0 0 1"},
        {"1 0 0 0 5", 2, 1, "1 0 0 0 5"}, // cylinder rows
        {"1 0 0 0 5", 3, 1, "1 0 0 0 6"},
        {"1 0 0 0 2", 1, 1, "1 0 0 0 2"},
        {"1 0 0 0 2", 4, 1, "1 0 0 0 2"},
        {"2 0 150 0 3", 2, 3, "2 0 150 0 6"},
        {"2 0 150 0 3", 1, 3, "2 0 150 0 3"},
        {"2 0 150 0 1", 4, -1, "2 0 150 0 6"},
        {"4 7.50 0 37.5 1", 2, 0, "4 7.50 0 37.5 4"}, // positions copied as written
        {"2 0 150 0 0", 2, 0, "2 0 150 0 0"}, // no pair: the code stays
        {"2 0 150 0 7", 2, 0, "2 0 150 0 7"},
        {"2 0 150 0 x", 2, 0, "2 0 150 0 x"},
        {"2 0 150 0", 2, 0, "2 0 150 0 "},
    };
    // The recording host catches reported messages: every valid row must report nothing, while
    // orientations 6 and -1 each return an empty string and report "box.flipSlimPack" once.
    RecordingHost host;
    ScopedHost scope(&host);
    Box box;
    for (const FlipCase &c : cases)
        EXPECT_EQ(box.flipSlimPack(c.entry, c.boxOrientation, c.kind), c.want)
            << c.entry << " under " << c.boxOrientation << " kind " << c.kind;
    EXPECT_TRUE(host.messages().empty());

    EXPECT_EQ(box.flipSlimPack("2 0 150 0 3", 6, 0), "");
    EXPECT_EQ(box.flipSlimPack("2 0 150 0 3", -1, 1), "");
    EXPECT_EQ(host.messages(), (std::vector<std::string> {"box.flipSlimPack", "box.flipSlimPack"}));
}

TEST(SlimPackRewrite, FlipAgreesWithThePackageRemap)
{
    // The text rows turn every code as a turned box remaps its packages.
    Box box;
    // flipOnePP takes no orientation argument, so the box's own orientation is set to o before
    // each comparison.
    for (int32_t o = 1; o <= 5; ++o) {
        box.orientation = o;
        for (int32_t kind : {0, 1})
            for (int32_t code = 1; code <= 6; ++code)
                EXPECT_EQ(box.flipSlimPack("0 1 2 3 " + Str(code), o, kind),
                          "0 1 2 3 " + Str(box.flipOnePP(kind, code)))
                    << "box " << o << " kind " << kind << " code " << code;
    }
}

TEST(SlimPackRewrite, NudgeNamesTheCloneOfTheSamePackage)
{
    Box box;
    box.PP = {package(100), package(200)};
    // The first field indexes PP; nudging adds the shared list's old size (5), so 0 becomes 5 and
    // 1 becomes 6, and both entries naming package 0 point at one clone.
    box.slimPacks = {"0 10 0 0 3", "1 110 0 0 3", "0 210 0 0 3"};
    std::vector<Ref<Package>> shared;
    for (int i = 0; i < 5; ++i)
        shared.push_back(package(1));

    box.nudgeSlimPacks(shared);
    EXPECT_EQ(box.slimPacks,
              (std::vector<std::string> {"5 10 0 0 3", "6 110 0 0 3", "5 210 0 0 3"}));
    ASSERT_EQ(shared.size(), 7u);
    EXPECT_EQ(shared[5]->length, 100);
    EXPECT_EQ(shared[6]->length, 200);
    // The clone is a new object, not the box's own package.
    EXPECT_NE(shared[5], box.PP[0]);
    ASSERT_EQ(box.PP.size(), 2u);
}

TEST(SlimPackRewrite, NudgeKeepsGapsStrayIndicesAndLists)
{
    Box box;
    box.PP = {package(100), package(200), package(300)};
    // Four empty refs give an offset of 4; indices 9 and -1 match no package and stay; the "3||4"
    // list is kept here.
    box.slimPacks = {"0 1 2 3 3", "2 4.50 5 6 1 3||4", "9 0 0 0 3", "-1 0 0 0 3"};
    std::vector<Ref<Package>> shared(4);

    box.nudgeSlimPacks(shared);
    EXPECT_EQ(
        box.slimPacks,
        (std::vector<std::string> {"4 1 2 3 3", "6 4.50 5 6 1 3||4", "9 0 0 0 3", "-1 0 0 0 3"}));
    ASSERT_EQ(shared.size(), 7u);
    EXPECT_EQ(shared[4]->length, 100);
    EXPECT_EQ(shared[6]->length, 300); // the package entry 2 named

    // Without entries the clones are still appended.
    Box bare;
    bare.PP = {package(7)};
    bare.nudgeSlimPacks(shared);
    ASSERT_EQ(shared.size(), 8u);
    EXPECT_EQ(shared[7]->length, 7);
}
