// The three face textures of a box: 64 by 64 squares of the box colour, the width face labelled
// with the bracket label of the box code.

#include "render/box/face_textures.h"

#include "platform/object2d.h"
#include "records/box.h"
#include "render/box/box_geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t squareSize = 64;

// A square of the box colour with a black outline along its edge.
Ref<Picture> plainSquare(Color colour)
{
    Ref<Picture> square = makeRef<Picture>(squareSize, squareSize, 32);
    Graphics &g = square->graphics();
    g.ForeColor = colour;
    g.FillRect(0, 0, g.Width(), g.Height());
    g.ForeColor = RGB(0, 0, 0);
    g.DrawRect(0, 0, g.Width(), g.Height());
    return square;
}

// The generated squares depend on nothing but the colour and the label, and a report uses only a
// few of them, often in turns (boxes of two colours alternating): the textures used last are kept,
// and every box gets a block of its own that shares those bytes until it is written.
constexpr size_t keptTextures = 16;

struct KeptTexture
{
    Color colour;
    std::string label; // empty for the plain square
    Ref<MemoryBlock> block;
};

// Most recently used last.
thread_local std::vector<KeptTexture> kept;

template<class Make> Ref<MemoryBlock> keptTexture(Color colour, const std::string &label, Make make)
{
    auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptTexture &k) {
        return k.colour == colour && k.label == label;
    });
    if (found != kept.end()) {
        std::rotate(found, found + 1, kept.end());
    } else {
        if (kept.size() >= keptTextures)
            kept.erase(kept.begin());
        kept.push_back({colour, label, make()});
    }
    return makeRef<MemoryBlock>(*kept.back().block);
}

Ref<MemoryBlock> plainTexture(Color colour)
{
    return keptTexture(colour, std::string(),
                       [&] { return Drafting::getMBFromPicture(plainSquare(colour)); });
}

// The plain square with the label drawn across it, 60 pixels of text size shared by its characters.
Ref<MemoryBlock> labelledTexture(Color colour, const std::string &label)
{
    return keptTexture(colour, label, [&] {
        Ref<Picture> square = plainSquare(colour);
        StringShape text;
        text.TextFont = "courier";
        text.Text = label;
        text.TextSize = double(square->Width() - 4) / Len(label);
        square->graphics().DrawObject(text, 32, 20);
        return Drafting::getMBFromPicture(square);
    });
}

} // namespace

namespace Drafting {

Ref<MemoryBlock> getMBFromPicture(const Ref<Picture> &pic)
{
    const int32_t w = pic->Width();
    const int32_t h = pic->Height();
    // The tiling below would never end on an empty picture.
    if (w < 1 || h < 1)
        throw PlatformException("getMBFromPicture: picture smaller than 1 by 1");

    Ref<Picture> tile;
    if (w < squareSize || h < squareSize) {
        tile = makeRef<Picture>(squareSize, squareSize, 32);
        const int32_t across = toInt32(Ceil(double(squareSize) / w));
        const int32_t down = toInt32(Ceil(double(squareSize) / h));
        for (int32_t b = 0; b <= across; ++b)
            for (int32_t c = 0; c <= down; ++c)
                tile->graphics().DrawPicture(*pic, b * w, c * h);
    } else {
        tile = makeRef<Picture>(w, h, 32);
        tile->graphics().DrawPicture(*pic, 0, 0);
    }

    const int32_t rows = tile->graphics().Height();
    const int32_t cols = tile->graphics().Width();
    const int64_t size = int64_t(rows) * cols * 3;
    if (size > INT32_MAX)
        throw PlatformException("getMBFromPicture: picture too large");
    Ref<MemoryBlock> block = makeRef<MemoryBlock>(static_cast<int32_t>(size));
    const RGBSurface surface = tile->rgbSurface();
    int32_t offset = 0;
    for (int32_t x = 0; x < cols; ++x) {
        for (int32_t y = 0; y < rows; ++y) {
            block->setColor(offset, surface.Pixel(x, y));
            offset += 3;
        }
    }
    return block;
}

} // namespace Drafting

void Box::updateFaces()
{
    const std::string bracket = BoxGeometry::bracketLabel(code);
    heightMB = heightPicture ? Drafting::getMBFromPicture(heightPicture) : plainTexture(colour);
    lengthMB = lengthPicture ? Drafting::getMBFromPicture(lengthPicture) : plainTexture(colour);
    // Made once: later calls keep the first width texture.
    if (widthMB.isNil())
        widthMB = bracket.empty() ? plainTexture(colour) : labelledTexture(colour, bracket);
}
