// Face textures: 64 by 64 squares of the box colour as column-ordered 24-bit bytes.

#include "box_test_support.h"
#include "render/box/face_textures.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

// The colour stored for pixel (x, y) of an S by S texture.
Color texel(const MemoryBlock &mb, int x, int y, int S = 64)
{
    // Pixels are stored column by column, three bytes each, so pixel (x, y) starts at byte 3 × (S
    // × x + y); for (2, 62) of a 64 square that is 3 × (128 + 62) = 570.
    return mb.colorAt(3 * (S * x + y));
}

// Compares contents, not identity, so two separately made textures with equal bytes pass; whether
// the same block was kept is checked with Ref equality instead.
bool sameBytes(const Ref<MemoryBlock> &a, const Ref<MemoryBlock> &b)
{
    return a->bytes() == b->bytes();
}

// A picture whose every pixel has its own colour.
Ref<Picture> gradient(int w, int h)
{
    // Each pixel is filled on its own with RGB(2x, 2y, 100), so any texel can be traced back to
    // its source pixel; (7, 9) gives RGB(14, 18, 100). Widths and heights up to 128 keep each
    // channel within a byte.
    auto pic = makeRef<Picture>(w, h, 32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            pic->graphics().ForeColor = RGB(x * 2, y * 2, 100);
            pic->graphics().FillRect(x, y, 1, 1);
        }
    return pic;
}

} // namespace

TEST(BoxTextures, PlainSquaresForACodeWithoutLabel)
{
    const Color colour = RGB(10, 200, 30);
    auto box = makeBox(0, 400, 300, 200, colour, "no label");
    box->updateFaces();
    for (const auto &mb : {box->heightMB, box->lengthMB, box->widthMB}) {
        ASSERT_FALSE(mb.isNil());
        // 64 × 64 pixels × 3 bytes = 12288.
        EXPECT_EQ(mb->Size(), 12288);
        EXPECT_EQ(texel(*mb, 0, 0), Color {0});
        EXPECT_EQ(texel(*mb, 1, 0), Color {0}); // column 1, row 0: byte 192
        EXPECT_EQ(mb->colorAt(192), Color {0});
        EXPECT_EQ(texel(*mb, 63, 63), Color {0});
        EXPECT_EQ(texel(*mb, 0, 30), Color {0});
        EXPECT_EQ(texel(*mb, 30, 63), Color {0});
        EXPECT_EQ(texel(*mb, 1, 1), colour);
        EXPECT_EQ(texel(*mb, 10, 40), colour);
        EXPECT_EQ(texel(*mb, 62, 62), colour);
    }
    // Without a bracketed label, the width texture is the same plain square as the height texture.
    EXPECT_TRUE(sameBytes(box->heightMB, box->widthMB));
}

TEST(BoxTextures, WidthTextureCarriesTheBracketLabelAndIsMadeOnce)
{
    const Color colour = RGB(250, 250, 250);
    auto box = makeBox(0, 400, 300, 200, colour, "AB[12]CD");
    box->updateFaces();
    EXPECT_TRUE(sameBytes(box->heightMB, box->lengthMB));
    // Only the width texture carries the label, so it alone differs from the other two.
    EXPECT_FALSE(sameBytes(box->heightMB, box->widthMB));
    // Some dark pixels of the label around the point (32, 20).
    int dark = 0;
    // Counts dark texels in a window around the label, leaving out the black one-pixel border.
    for (int x = 4; x < 60; ++x)
        for (int y = 2; y < 40; ++y)
            if (texel(*box->widthMB, x, y).Red() < 128)
                ++dark;
    EXPECT_GT(dark, 10);

    const auto width = box->widthMB;
    const auto height = box->heightMB;
    box->colour = RGB(1, 2, 3);
    box->code = "";
    box->updateFaces();
    // The width texture stays the very same block after the colour and code change, while the
    // height texture is rebuilt in the new colour.
    EXPECT_EQ(box->widthMB, width);
    EXPECT_NE(box->heightMB, height);
    EXPECT_EQ(texel(*box->heightMB, 5, 5), RGB(1, 2, 3));
}

TEST(BoxTextures, EachBoxGetsTheTexturesOfItsOwnColourAndLabel)
{
    // Boxes in turn with repeated and changing colours and labels.
    const Color red = RGB(200, 0, 0);
    const Color blue = RGB(0, 0, 200);
    // Repeated colour and label pairs must give equal bytes, and a change in either must give
    // different bytes, whatever order the boxes come in.
    const std::vector<std::pair<Color, std::string>> looks = {
        {red, "[A]"}, {blue, "[A]"}, {red, "[A]"}, {red, "[B]"}, {red, "[A]"}, {blue, ""}};
    std::vector<Ref<Box>> boxes;
    for (const auto &[colour, code] : looks) {
        boxes.push_back(makeBox(0, 400, 300, 200, colour, code));
        boxes.back()->updateFaces();
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const Box &b = *boxes[i];
        for (const auto &mb : {b.heightMB, b.lengthMB, b.widthMB}) {
            EXPECT_EQ(texel(*mb, 0, 0), Color {0});
            EXPECT_EQ(texel(*mb, 2, 62), looks[i].first);
        }
    }
    EXPECT_TRUE(sameBytes(boxes[0]->widthMB, boxes[2]->widthMB));
    EXPECT_TRUE(sameBytes(boxes[0]->widthMB, boxes[4]->widthMB));
    EXPECT_FALSE(sameBytes(boxes[0]->widthMB, boxes[3]->widthMB));
    EXPECT_FALSE(sameBytes(boxes[0]->widthMB, boxes[1]->widthMB));
    EXPECT_FALSE(sameBytes(boxes[0]->widthMB, boxes[0]->heightMB));
    EXPECT_TRUE(sameBytes(boxes[5]->widthMB, boxes[5]->heightMB));

    // Writing into one box's texture changes no other texture.
    boxes[0]->widthMB->setColor(0, RGB(1, 1, 1));
    boxes[0]->heightMB->setColor(0, RGB(2, 2, 2));
    EXPECT_EQ(texel(*boxes[2]->widthMB, 0, 0), Color {0});
    EXPECT_EQ(texel(*boxes[0]->lengthMB, 0, 0), Color {0});
    EXPECT_EQ(texel(*boxes[2]->heightMB, 0, 0), Color {0});
    // A box made after the writes, with the same look as box 0, still gets a black corner.
    auto again = makeBox(0, 400, 300, 200, red, "[A]");
    again->updateFaces();
    EXPECT_EQ(texel(*again->widthMB, 0, 0), Color {0});
    EXPECT_EQ(texel(*again->heightMB, 0, 0), Color {0});
}

TEST(BoxTextures, SourcePicturesFeedHeightAndLength)
{
    auto box = makeBox(0, 400, 300, 200, RGB(10, 20, 30));
    box->heightPicture = gradient(64, 64);
    box->updateFaces();
    // Only the height picture is set: its texel (7, 9) comes from the gradient, and the length
    // texture stays the plain box colour.
    EXPECT_EQ(texel(*box->heightMB, 7, 9), RGB(14, 18, 100));
    EXPECT_EQ(texel(*box->lengthMB, 7, 9), RGB(10, 20, 30));
}

TEST(BoxTextures, SmallPicturesAreTiled)
{
    // 16 by 16: a 4 by 4 grid of copies.
    auto small = gradient(16, 16);
    // Texel (x, y) comes from source pixel (x mod 16, y mod 16); (17, 3) maps to (1, 3), which is
    // RGB(2, 6, 100).
    auto mb = Drafting::getMBFromPicture(small);
    EXPECT_EQ(mb->Size(), 12288);
    for (auto [x, y] : {std::pair {0, 0}, {17, 3}, {63, 63}, {40, 21}})
        EXPECT_EQ(texel(*mb, x, y), RGB((x % 16) * 2, (y % 16) * 2, 100));

    // 100 by 30: the left 64 columns repeated downward at rows 0, 30 and 60.
    auto wide = gradient(100, 30);
    // Columns past 63 are dropped and rows repeat every 30; (50, 61) maps to source (50, 1), which
    // is RGB(100, 2, 100).
    auto mbw = Drafting::getMBFromPicture(wide);
    EXPECT_EQ(mbw->Size(), 12288);
    for (auto [x, y] : {std::pair {63, 0}, {5, 29}, {5, 30}, {50, 61}, {10, 63}})
        EXPECT_EQ(texel(*mbw, x, y), RGB(x * 2, (y % 30) * 2, 100));

    // 1 by 1: the smallest picture fills the square.
    auto dot = gradient(1, 1);
    auto mbd = Drafting::getMBFromPicture(dot);
    EXPECT_EQ(texel(*mbd, 63, 63), RGB(0, 0, 100));
}

TEST(BoxTextures, LargePicturesKeepTheirSize)
{
    EXPECT_EQ(Drafting::getMBFromPicture(gradient(64, 64))->Size(), 12288);
    auto big = gradient(128, 128);
    // A 128 square is not shrunk: 128 × 128 × 3 = 49152 bytes, and texel (100, 120) is read with S
    // = 128.
    auto mb = Drafting::getMBFromPicture(big);
    EXPECT_EQ(mb->Size(), 49152);
    EXPECT_EQ(texel(*mb, 100, 120, 128), RGB(200, 240, 100));
}

TEST(BoxTextures, NilPictureFails)
{
    // A Nil picture raises NilObjectException rather than giving a texture.
    EXPECT_THROW(Drafting::getMBFromPicture(nullptr), NilObjectException);
}
