// Bare-block sketches of a box and the raster picture of one box view.

#include "box_test_support.h"
#include "platform/picture.h"
#include "render/box/box_geometry.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace boxtest;

namespace {

const Color colour = RGB(200, 100, 20);

// The start point of every segment of a three-segment sketch face.
std::array<std::array<double, 2>, 3> starts(const Object2D &item)
{
    const auto &figure = dynamic_cast<const StraightShape &>(item);
    const auto &s = figure.segments();
    EXPECT_EQ(s.size(), 3u);
    return {{{s.at(0).x1, s.at(0).y1}, {s.at(1).x1, s.at(1).y1}, {s.at(2).x1, s.at(2).y1}}};
}

} // namespace

TEST(BoxSketches, ThreeUnshadedFacesPerOrientation)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->createBoxSketches();
    ASSERT_EQ(box->boxSketch3D.size(), 6u);

    const Group2D &g0 = *box->boxSketch3D[0];
    ASSERT_EQ(g0.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Object2D &face = *g0.Item(i);
        EXPECT_EQ(face.FillColor, colour) << "face " << i;
        EXPECT_EQ(face.BorderColor, Color {0});
        EXPECT_EQ(face.Border, 100);
        EXPECT_EQ(face.Fill, 100);
    }
    // Left face: up the near edge, across to the back of the left face, down again.
    const auto &left = dynamic_cast<const StraightShape &>(*g0.Item(0)).segments();
    EXPECT_EQ(left.at(0).x1, 0);
    EXPECT_EQ(left.at(0).y1, 0);
    EXPECT_EQ(left.at(0).y2, -200);
    EXPECT_EQ(left.at(1).x2, toSingle(300 * c));
    EXPECT_EQ(left.at(1).y2, -50);
    EXPECT_EQ(left.at(2).y2, 150);

    // Orientation code 3 lies with H along x, L along y, W up: g 200, f 400, d 300.
    const Group2D &g3 = *box->boxSketch3D[3];
    const double g = 200, f = 400, d = 300;
    const auto right = starts(*g3.Item(1));
    EXPECT_EQ(right[0], single(c * f, 0.5 * f));
    EXPECT_EQ(right[2], single(c * (f + g), 0.5 * (f - g) - d));
    const auto top = starts(*g3.Item(2));
    EXPECT_EQ(top[0], single(0, -d));
    EXPECT_EQ(top[1], single(c * g, -d - 0.5 * g));
    EXPECT_EQ(top[2], single(c * (g + f), -d - 0.5 * (g - f)));
    // Where each face's last segment ends: the figure closes from there.
    auto lastEnd = [](const Object2D &item) {
        const Segment &s = dynamic_cast<const StraightShape &>(item).segments().at(2);
        return std::array<double, 2> {s.x2, s.y2};
    };
    EXPECT_EQ(lastEnd(*g3.Item(0)), single(c * f, 0.5 * f));
    EXPECT_EQ(lastEnd(*g3.Item(1)), single(c * (f + g), 0.5 * (f - g)));
    EXPECT_EQ(lastEnd(*g3.Item(2)), single(c * f, -d + 0.5 * f));
}

TEST(BoxSketches, SecondCallAppendsSixMore)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->createBoxSketches();
    box->createBoxSketches();
    ASSERT_EQ(box->boxSketch3D.size(), 12u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NE(box->boxSketch3D[k], box->boxSketch3D[k + 6]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(starts(*box->boxSketch3D[k + 6]->Item(i)),
                      starts(*box->boxSketch3D[k]->Item(i)))
                << "orientation " << k << " face " << i;
    }
}

TEST(QuickPicture, SizedByTheViewAndPlacedByTheBoxExtent)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->quickPic(0.5, 0);

    ASSERT_EQ(box->Pic3D.size(), 1u);
    const Picture &pic = *box->Pic3D[0];
    EXPECT_EQ(pic.Width(), 303); // 700 x 0.866025403 x 0.5
    EXPECT_EQ(pic.Height(), 275); // 0.5 x (350 + 200)
    EXPECT_EQ(pic.Transparent, 1);
    ASSERT_EQ(box->boxSketch3D.size(), 1u);
    EXPECT_EQ(box->boxSketch3D[0]->Scale, 0.5);
    EXPECT_EQ(size_t(box->boxSketch3D[0]->Count()), box->disenho[0]->elements.size());

    // Drawn at (0, 200): the left face (end face, dark shade) spans y 105.8 to 205.8 at x 10.
    const Color dark = BoxGeometry::faceShades(colour).dark;
    const Color white = RGB(255, 255, 255);
    const RGBSurface px = pic.rgbSurface();
    EXPECT_EQ(px.Pixel(10, 190), dark);
    EXPECT_EQ(px.Pixel(10, 112), dark);
    EXPECT_EQ(px.Pixel(10, 212), white);
    EXPECT_EQ(px.Pixel(10, 90), white);

    // A view lying on its side is sized by its own extents (L across, H deep, W up).
    box->quickPic(0.5, 2);
    EXPECT_EQ(box->Pic3D[2]->Width(), 259);
    EXPECT_EQ(box->Pic3D[2]->Height(), 300);
}

TEST(QuickPicture, BuildsMissingViewsAtOrientationZero)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->orientation = 3;
    ASSERT_EQ(box->disenho.size(), 6u);
    ASSERT_TRUE(box->disenho[3].isNil());
    box->quickPic(0.5, 3);

    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(box->disenho[k].isNil()) << k;
    EXPECT_EQ(box->orientation, 3);
    ASSERT_EQ(box->Pic3D.size(), 4u);
    ASSERT_EQ(box->boxSketch3D.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(box->Pic3D[k].isNil());
        EXPECT_TRUE(box->boxSketch3D[k].isNil());
    }
    EXPECT_FALSE(box->Pic3D[3].isNil());
    EXPECT_GT(box->boxSketch3D[3]->Count(), 0);

    // The views are those of orientation code 0: an empty see-through case has its translucent
    // covers in view 0, not in the view it is shown in. So too for a box with fewer than six view
    // entries, as a clone or a placed copy of a box has.
    auto twin = makeBox(2, 400, 300, 200, colour);
    twin->initBoxSketches();
    for (bool fewer : {false, true}) {
        SCOPED_TRACE(fewer ? "fewer than six views" : "six views, one Nil");
        auto seeThrough = makeBox(2, 400, 300, 200, colour);
        seeThrough->orientation = 3;
        if (fewer)
            seeThrough->disenho.resize(2);
        seeThrough->quickPic(0.5, 3);
        ASSERT_EQ(seeThrough->disenho.size(), 6u);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(seeThrough->disenho[k]->elements, twin->disenho[k]->elements) << k;
        EXPECT_EQ(seeThrough->orientation, 3);
    }

    // A Nil view among built ones is rebuilt too.
    box->disenho[1] = nullptr;
    box->quickPic(1, 1);
    EXPECT_FALSE(box->disenho[1].isNil());
}

TEST(QuickPicture, ViewOutOfRangeChangesNoPicture)
{
    auto box = makeBox(0, 400, 300, 200, colour);
    box->quickPic(0.5, 1);
    const auto pics = box->Pic3D;
    const auto sketches = box->boxSketch3D;
    EXPECT_THROW(box->quickPic(0.5, 6), std::out_of_range);
    EXPECT_THROW(box->quickPic(0.5, -1), std::out_of_range);
    EXPECT_EQ(box->Pic3D, pics);
    EXPECT_EQ(box->boxSketch3D, sketches);
}
