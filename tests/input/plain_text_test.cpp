/*
 * Tests the plain-text block loaders `loadonepp`, `loadonebox` and `loadonepallet`. Each loader
 * takes a vector of "name = value" lines and returns a `Ref` that is nil when the block is too
 * short or a value is out of range. The first two tests cover edge cases: lines without a value,
 * blocks one line short, and a length beyond single precision. The last three fill a block with a
 * distinct value on each line, using the `Line` table and the `block` helper. They load it and
 * compare every field through `expectLines`.
 */
#include "input/plain_text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <functional>
#include <gtest/gtest.h>

TEST(PlainTextLoaders, LinesWithoutAValueReadAsEmpty)
{
    // None of these seventeen lines has an "=" separator, so each reads as empty. The package
    // still loads, with zero length, a default `Color` and zero volume.
    const Ref<Package> p = Globals::loadonepp(std::vector<std::string>(17, "length 12"));
    ASSERT_FALSE(p.isNil());
    EXPECT_EQ(p->length, 0);
    EXPECT_EQ(p->c1, Color());
    EXPECT_EQ(p->volume, 0);

    // Every line reads as 0 except diameter, height, type and c1. The length and width lines stay
    // 0, yet the expected volume is 10. So for type 2 the volume comes from the diameter and
    // height lines.
    std::vector<std::string> lines(17, "x = 0");
    lines[4] = "diameter = 2";
    lines[5] = "height = 10";
    lines[8] = "type = 2";
    // The colour text has only two parts, and the missing blue part reads as 0, giving RGB(1, 2,
    // 0).
    lines[0] = "c1 = 1,2";
    const Ref<Package> round = Globals::loadonepp(lines);
    ASSERT_FALSE(round.isNil());
    EXPECT_EQ(round->volume, 10);
    EXPECT_EQ(round->c1, RGB(1, 2, 0));
}

TEST(PlainTextLoaders, ShortOrOutOfRangeBlocksGiveNil)
{
    // Each loader needs a set number of lines: 17 for a package, 34 for a box and 29 for a pallet.
    // One line fewer gives nil.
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

// Each block with a distinct value on every line, read back field by field: a line read into
// another field, or a field read from the wrong line, shows.
namespace {

// One checked line of a block: its position, the text after "= ", how to read the field back as a
// double, and the value expected there.
template<class Record> struct Line
{
    size_t index;
    const char *value;
    std::function<double(const Record &)> read;
    double expected;
};

// Unset lines hold "unread = 999", so a field read from a line the test never set gets 999 and
// fails its check. Each set line is written as "line N = value", so the loader can only be
// matching by position, not by name. `at()` throws if an index is not below `size`.
template<class Record>
std::vector<std::string> block(size_t size, const std::vector<Line<Record>> &lines)
{
    std::vector<std::string> text(size, "unread = 999");
    for (const auto &l : lines)
        text.at(l.index) = "line " + std::to_string(l.index) + " = " + l.value;
    return text;
}

// Each mismatch is reported with its line index, which points straight at the line that went
// astray.
template<class Record> void expectLines(const Record &r, const std::vector<Line<Record>> &lines)
{
    for (const auto &l : lines)
        EXPECT_EQ(l.read(r), l.expected) << "line " << l.index;
}

// The loaders keep floating fields in single precision, so expected values go through the same
// rounding. Without it, 0.101 would never equal what comes back.
double S(double v)
{
    return toSingle(v);
}

// Colours are compared through their `rgb` member so they fit the double-valued read function of
// `Line`.
double rgb(Color c)
{
    return c.rgb;
}

} // namespace

TEST(PlainTextLoaders, EveryLineOfThePalletBlockLandsInItsOwnProperty)
{
    using L = Line<Pallet>;
    const std::vector<L> lines = {
        {1, "0.101", [](const Pallet &p) { return p.areaefficiency; }, S(0.101)},
        {2, "12", [](const Pallet &p) { return p.boxorder; }, 12},
        {3, "13", [](const Pallet &p) { return p.boxperheight; }, 13},
        {4, "14", [](const Pallet &p) { return p.boxperlayer; }, 14},
        {5, "15", [](const Pallet &p) { return p.boxperlength; }, 15},
        {6, "16", [](const Pallet &p) { return p.boxperpallet; }, 16},
        {7, "17", [](const Pallet &p) { return p.boxperwidth; }, 17},
        {9, "1103.3", [](const Pallet &p) { return p.heightconstraint; }, S(1103.3)},
        {10, "1204.4", [](const Pallet &p) { return p.lengthconstraint; }, S(1204.4)},
        {11, "905.5", [](const Pallet &p) { return p.loadheight; }, S(905.5)},
        {12, "1106.6", [](const Pallet &p) { return p.loadlength; }, S(1106.6)},
        {13, "507.7", [](const Pallet &p) { return p.loadweight; }, S(507.7)},
        {14, "709.9", [](const Pallet &p) { return p.loadwidth; }, S(709.9)},
        {15, "1,2,3", [](const Pallet &p) { return rgb(p.palletcolor); }, rgb(RGB(1, 2, 3))},
        {16, "144.4", [](const Pallet &p) { return p.palletheight; }, S(144.4)},
        {17, "1200.5", [](const Pallet &p) { return p.palletlength; }, S(1200.5)},
        {18, "18", [](const Pallet &p) { return p.pallettype; }, 18},
        {19, "25.7", [](const Pallet &p) { return p.palletweight; }, S(25.7)},
        {20, "800.8", [](const Pallet &p) { return p.palletwidth; }, S(800.8)},
        {21, "19", [](const Pallet &p) { return p.PPperpallet; }, 19},
        {22, "2.1", [](const Pallet &p) { return p.slipthickness; }, S(2.1)},
        {24, "1", [](const Pallet &p) { return p.unit; }, 1},
        {25, "0.122", [](const Pallet &p) { return p.volumeefficiency; }, S(0.122)},
        {26, "1523.3", [](const Pallet &p) { return p.weightconstraint; }, S(1523.3)},
        {27, "0.124", [](const Pallet &p) { return p.weightefficiency; }, S(0.124)},
        {28, "825.5", [](const Pallet &p) { return p.widthconstraint; }, S(825.5)},
    };
    std::vector<std::string> text = block(29, lines);
    text[23] = "loadtype = mixed";
    const Ref<Pallet> p = Globals::loadonepallet(text);
    ASSERT_FALSE(p.isNil());
    expectLines(*p, lines);
    EXPECT_EQ(p->type, "mixed");
}

TEST(PlainTextLoaders, EveryLineOfTheBoxBlockLandsInItsOwnProperty)
{
    using L = Line<Box>;
    const std::vector<L> lines = {
        {0, "101.1", [](const Box &b) { return b.board; }, S(101.1)},
        {1, "102.2", [](const Box &b) { return b.boardHeight; }, S(102.2)},
        {2, "103.3", [](const Box &b) { return b.boardLength; }, S(103.3)},
        {3, "12", [](const Box &b) { return b.boardType; }, 12},
        {4, "105.5", [](const Box &b) { return b.boardWidth; }, S(105.5)},
        {7, "4,5,6", [](const Box &b) { return rgb(b.colour); }, rgb(RGB(4, 5, 6))},
        {8, "106.6", [](const Box &b) { return b.compression; }, S(106.6)},
        {9, "14", [](const Box &b) { return b.count; }, 14},
        {12, "307.7", [](const Box &b) { return b.extheight; }, S(307.7)},
        {13, "408.8", [](const Box &b) { return b.extlength; }, S(408.8)},
        {14, "209.9", [](const Box &b) { return b.extwidth; }, S(209.9)},
        {15, "15", [](const Box &b) { return b.group; }, 15},
        {16, "123.3", [](const Box &b) { return b.heightSlack; }, S(123.3)},
        {17, "16", [](const Box &b) { return b.ISOType; }, 16},
        {18, "124.4", [](const Box &b) { return b.lengthSlack; }, S(124.4)},
        {19, "2", [](const Box &b) { return b.orientation; }, 2},
        {21, "17", [](const Box &b) { return b.PPinHeight; }, 17},
        {22, "18", [](const Box &b) { return b.PPinLength; }, 18},
        {23, "19", [](const Box &b) { return b.PPinWidth; }, 19},
        {24, "1", [](const Box &b) { return b.standard; }, 1},
        {25, "3", [](const Box &b) { return b.type; }, 3},
        {26, "1", [](const Box &b) { return b.unit; }, 1},
        {27, "0", [](const Box &b) { return b.visible; }, 0},
        {28, "122.2", [](const Box &b) { return b.weight; }, S(122.2)},
        {29, "125.5", [](const Box &b) { return b.widthSlack; }, S(125.5)},
        {30, "126.6", [](const Box &b) { return b.x; }, S(126.6)},
        {31, "127.7", [](const Box &b) { return b.y; }, S(127.7)},
        {32, "128.8", [](const Box &b) { return b.z; }, S(128.8)},
        {33, "21", [](const Box &b) { return b.layer; }, 21},
    };
    std::vector<std::string> text = block(34, lines);
    text[5] = "boxstring = string";
    text[6] = "code = CODE";
    text[10] = "description = described";
    text[11] = "divider = sheet";
    const Ref<Box> b = Globals::loadonebox(text);
    ASSERT_FALSE(b.isNil());
    expectLines(*b, lines);
    EXPECT_EQ(b->boxstring, "string");
    EXPECT_EQ(b->code, "CODE");
    EXPECT_EQ(b->description, "described");
    EXPECT_EQ(b->divider, "sheet");
}

TEST(PlainTextLoaders, EveryLineOfThePackageBlockLandsInItsOwnProperty)
{
    using L = Line<Package>;
    const std::vector<L> lines = {
        {0, "1,2,3", [](const Package &p) { return rgb(p.c1); }, rgb(RGB(1, 2, 3))},
        {1, "4,5,6", [](const Package &p) { return rgb(p.c2); }, rgb(RGB(4, 5, 6))},
        {2, "7,8,9", [](const Package &p) { return rgb(p.c3); }, rgb(RGB(7, 8, 9))},
        {3, "10,11,12", [](const Package &p) { return rgb(p.c4); }, rgb(RGB(10, 11, 12))},
        {4, "15.5", [](const Package &p) { return p.diameter; }, S(15.5)},
        {5, "16.6", [](const Package &p) { return p.height; }, S(16.6)},
        {6, "17.7", [](const Package &p) { return p.length; }, S(17.7)},
        {7, "4", [](const Package &p) { return p.orientation; }, 4},
        {8, "0", [](const Package &p) { return p.type; }, 0},
        {9, "2", [](const Package &p) { return p.unit; }, 2},
        {10, "1.9", [](const Package &p) { return p.weight; }, S(1.9)},
        {11, "20.1", [](const Package &p) { return p.width; }, S(20.1)},
        {12, "21.2", [](const Package &p) { return p.x; }, S(21.2)},
        {13, "22.3", [](const Package &p) { return p.y; }, S(22.3)},
        {14, "23.4", [](const Package &p) { return p.z; }, S(23.4)},
        {15, "0.12", [](const Package &p) { return p.body; }, S(0.12)},
        {16, "0.13", [](const Package &p) { return p.cap; }, S(0.13)},
    };
    // Every line from 0 to 16 is in the table, so all seventeen lines of the package block are
    // checked.
    const Ref<Package> p = Globals::loadonepp(block(17, lines));
    ASSERT_FALSE(p.isNil());
    expectLines(*p, lines);
    // For type 0 the volume is length × width × height, each rounded to single precision first.
    // With this block's values that is S(17.7) × S(20.1) × S(16.6).
    EXPECT_EQ(p->volume, S(17.7) * S(20.1) * S(16.6));
}
