// View 0 of each box type drawn into a picture: the faces land where the isometric projection
// puts them, in their shades.

#include "box_test_support.h"
#include "render/box/box_geometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace boxtest;

namespace {

constexpr double L = 200, W = 150, H = 100;
constexpr int originX = 10, originY = 220;
const Color colour = RGB(40, 120, 230);
const Color white = RGB(255, 255, 255);

Ref<Picture> render(const Box &box, Color background = white)
{
    auto pic = makeRef<Picture>(340, 300, 32);
    pic->graphics().ForeColor = background;
    pic->graphics().FillRect(0, 0, 340, 300);
    Ref<Group2D> group = box.disenho.at(0)->spitGroup2D();
    pic->graphics().DrawObject(*group, originX, originY);
    return pic;
}

// The pixel where the box point (x, y, z) is drawn.
Color at(const Picture &pic, double x, double y, double z)
{
    const double X = originX + (x + y) * c;
    const double Y = originY + (y - x) * 0.5 - z;
    return pic.rgbSurface().Pixel(int(std::floor(X)), int(std::floor(Y)));
}

struct FacePoints
{
    Color left, right, top, outside;
};

// Inside each visible face, away from its edges, the seam and the labels.
FacePoints sample(const Picture &pic)
{
    return {at(pic, 0, W * 0.3, H * 0.3), at(pic, L * 0.7, W, H * 0.3),
            at(pic, L * 0.25, W * 0.2, H), pic.rgbSurface().Pixel(originX + 2, originY + 60)};
}

} // namespace

// Slotted case and solid block: end face dark, side face plain, flap face light.
TEST(BoxRender, ShadedFacesWhereTheProjectionPutsThem)
{
    const auto shades = BoxGeometry::faceShades(colour);
    for (int32_t type : {0, 3}) {
        SCOPED_TRACE("type " + std::to_string(type));
        auto box = makeBox(type, L, W, H, colour);
        box->initBoxSketches();
        auto pic = render(*box);
        const FacePoints p = sample(*pic);
        EXPECT_EQ(p.left, shades.dark);
        EXPECT_EQ(p.right, colour);
        EXPECT_EQ(p.top, shades.light);
        EXPECT_EQ(p.outside, white);
        // The base corner of the front edge lies on its projection.
        EXPECT_EQ(at(*pic, 0, W, -4), white);
        EXPECT_NE(at(*pic, 0, W, 4), white);
        // Only the slotted case has the black seam halfway across the top.
        EXPECT_EQ(at(*pic, L * 0.5, W * 0.5, H) == Color {0}, type == 0);
    }
}

TEST(BoxRender, LinedCasePlainFacesWithPackoutLines)
{
    auto box = makeBox(4, L, W, H, colour);
    box->initBoxSketches();
    auto pic = render(*box);
    const FacePoints p = sample(*pic);
    EXPECT_EQ(p.left, colour);
    EXPECT_EQ(p.right, colour);
    EXPECT_EQ(p.top, colour);
    EXPECT_EQ(p.outside, white);
    // The packout line at three quarters of the height, on both faces.
    const Color onLeft = at(*pic, 0, W * 0.5, 0.75 * H);
    const Color onRight = at(*pic, L * 0.5, W, 0.75 * H);
    EXPECT_LT(onLeft.Red() + onLeft.Green() + onLeft.Blue(), 300);
    EXPECT_LT(onRight.Red() + onRight.Green() + onRight.Blue(), 300);
}

TEST(BoxRender, EmptySeeThroughCaseIsTranslucent)
{
    auto box = makeBox(2, L, W, H, colour);
    box->initBoxSketches();
    auto pic = render(*box, Color {0});
    const FacePoints p = sample(*pic);
    // Without packages: a quarter of the box colour, then a quarter of white, over black.
    const double r = 0.75 * (0.25 * colour.Red()) + 0.25 * 255;
    const double g = 0.75 * (0.25 * colour.Green()) + 0.25 * 255;
    const double b = 0.75 * (0.25 * colour.Blue()) + 0.25 * 255;
    for (Color face : {p.left, p.right, p.top}) {
        EXPECT_NEAR(face.Red(), r, 3);
        EXPECT_NEAR(face.Green(), g, 3);
        EXPECT_NEAR(face.Blue(), b, 3);
    }
    EXPECT_EQ(p.outside, Color {0});
}

TEST(BoxRender, EmptyTrayShowsItsWallsInsideTranslucentCovers)
{
    auto box = makeBox(1, L, W, H, colour);
    box->initBoxSketches();
    auto pic = render(*box);
    const FacePoints p = sample(*pic);
    // Walls half as high as the box, opaque, over the covers of a box without packages.
    EXPECT_EQ(p.left, colour);
    EXPECT_EQ(p.right, colour);
    EXPECT_EQ(at(*pic, L * 0.7, W, H * 0.45), colour);
    // Above the tray only the covers, a quarter of the box colour over white.
    EXPECT_NEAR(p.top.Red(), 0.25 * colour.Red() + 0.75 * 255, 3);
    EXPECT_NEAR(p.top.Blue(), 0.25 * colour.Blue() + 0.75 * 255, 3);
    // The floor shows between the far walls.
    EXPECT_EQ(at(*pic, L * 0.5, W * 0.5, 0), colour);
}
