#include "input/plain_text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <gtest/gtest.h>

TEST(PlainTextLoaders, LinesWithoutAValueReadAsEmpty)
{
    const Ref<Package> p = Globals::loadonepp(std::vector<std::string>(17, "length 12"));
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->length, 0);
    EXPECT_EQ(p->c1, Color());
    EXPECT_EQ(p->volume, 0);

    std::vector<std::string> lines(17, "x = 0");
    lines[4] = "diameter = 2";
    lines[5] = "height = 10";
    lines[8] = "type = 2";
    lines[0] = "c1 = 1,2";
    const Ref<Package> round = Globals::loadonepp(lines);
    ASSERT_FALSE(round.isNil());
    EXPECT_EQ(round->volume, 10);
    EXPECT_EQ(round->c1, RGB(1, 2, 0));
}

TEST(PlainTextLoaders, ShortOrOutOfRangeBlocksGiveNil)
{
    EXPECT_TRUE(Globals::loadonepp(std::vector<std::string>(16, "a = 1")).isNil());
    EXPECT_TRUE(Globals::loadonebox(std::vector<std::string>(33, "a = 1")).isNil());
    EXPECT_TRUE(Globals::loadonepallet(std::vector<std::string>(28, "a = 1")).isNil());

    std::vector<std::string> box(34, "a = 1");
    box[13] = "extlength = 1e39"; // infinite in single precision
    EXPECT_TRUE(Globals::loadonebox(box).isNil());
    box[13] = "extlength = 600";
    const Ref<Box> b = Globals::loadonebox(box);
    ASSERT_FALSE(b.isNil());
    EXPECT_EQ(b->extlength, 600);
    EXPECT_TRUE(b->standard);
    EXPECT_TRUE(b->visible);
}
