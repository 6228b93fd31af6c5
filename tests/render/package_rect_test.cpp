// Rectangular packs: six poses, each a block of three faces in the colours of the dimensions that
// span them.

#include "package_test_support.h"

#include <array>
#include <gtest/gtest.h>

using namespace packtest;

namespace {

const Color c1 = RGB(200, 30, 40), c2 = RGB(30, 190, 50), c3 = RGB(20, 40, 210);

Ref<Package> pack(double L, double W, double H, int32_t unit = 0)
{
    auto p = makeRef<Package>();
    p->length = L;
    p->width = W;
    p->height = H;
    p->unit = unit;
    p->c1 = c1;
    p->c2 = c2;
    p->c3 = c3;
    return p;
}

enum Dim { L, W, H };

// The face colour rule: c1 on length by width, c2 on width by height, c3 on length by height.
Color spanned(Dim u, Dim v)
{
    if (u > v)
        std::swap(u, v);
    if (u == L && v == W)
        return c1;
    if (u == W && v == H)
        return c2;
    return c3;
}

} // namespace

TEST(PackageRect, ExactFacesOfTheUprightPose)
{
    auto p = pack(4, 2, 1);
    p->drawRectangle();
    ASSERT_EQ(p->disenho.size(), 6u);
    const GraphicDesign &d = *p->disenho.at(2);
    ASSERT_EQ(d.FSclosed.size(), 3u);
    using P = std::pair<double, double>;
    const auto s = [](double X, double Y) { return P {toSingle(X), toSingle(Y)}; };
    EXPECT_EQ(outline(*d.FSclosed[0]),
              (std::vector<P> {s(0, 0), s(0, -1), s(2 * c, 0), s(2 * c, 1)}));
    EXPECT_EQ(outline(*d.FSclosed[1]),
              (std::vector<P> {s(2 * c, 1), s(2 * c, 0), s(6 * c, -2), s(6 * c, -1)}));
    EXPECT_EQ(outline(*d.FSclosed[2]),
              (std::vector<P> {s(0, -1), s(4 * c, -3), s(6 * c, -2), s(2 * c, 0)}));
    const std::array<Color, 3> fills = {c2, c3, c1};
    for (size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(d.FSclosed[f]->FillColor, fills[f]);
        EXPECT_EQ(d.FSclosed[f]->BorderColor, Color {0});
        EXPECT_EQ(d.FSclosed[f]->Fill, 100);
        EXPECT_EQ(d.FSclosed[f]->Border, 100);
    }
}

TEST(PackageRect, SixDesignsOfThreeFacesNotPilingUp)
{
    auto p = pack(0.3, 0.2, 0.1);
    p->orientation = 0; // the code is not read
    p->disenho = {makeRef<GraphicDesign>()};
    for (int call = 0; call < 2; ++call) {
        p->drawRectangle();
        ASSERT_EQ(p->disenho.size(), 6u);
        for (const auto &d : p->disenho) {
            EXPECT_EQ(d->FSclosed.size(), 3u);
            EXPECT_EQ(d->elements, shapeEntries(3));
            EXPECT_TRUE(d->CSclosed.empty() && d->theLines.empty() && d->texto.empty());
        }
    }
}

TEST(PackageRect, BorderWidthByUnit)
{
    const std::pair<int32_t, double> cases[] = {
        {0, 1}, {1, 0.1}, {2, 0.03937007874015748}, {3, 0}, {-1, 0}};
    for (const auto &[unit, width] : cases) {
        auto p = pack(10, 20, 30, unit);
        p->drawRectangle();
        for (const auto &d : p->disenho) {
            for (const auto &f : d->FSclosed)
                EXPECT_EQ(f->BorderWidth, width) << "unit " << unit;
        }
    }
}

// Each pose drawn: the faces lie where the projection of its block puts them, each in the colour
// of the two package dimensions that span it, and nothing is drawn outside the block.
TEST(PackageRect, EveryPoseDrawnWhereTheProjectionPutsIt)
{
    const double sizes[3] = {120.3, 80.2, 50.1};
    // Package orientation codes 1 to 6: the dimension along x, y and z.
    const std::array<std::array<Dim, 3>, 6> poses = {
        {{W, H, L}, {H, W, L}, {L, W, H}, {W, L, H}, {H, L, W}, {L, H, W}}};
    auto p = pack(sizes[L], sizes[W], sizes[H]);
    p->drawRectangle();
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("design " + std::to_string(k));
        const auto [da, db, dc] = poses[k];
        const double a = sizes[da], b = sizes[db], h = sizes[dc];
        const Drawn pic = draw(*p->disenho.at(k), 400, 400, 150, 250);
        EXPECT_EQ(pic.atPoint(0, b * 0.5, h * 0.5), spanned(db, dc)); // left face, x = 0
        EXPECT_EQ(pic.atPoint(a * 0.5, b, h * 0.5), spanned(da, dc)); // right face, y = b
        EXPECT_EQ(pic.atPoint(a * 0.5, b * 0.5, h), spanned(da, db)); // top face
        // Either side of the near vertical edge, where the left face meets the right face.
        EXPECT_EQ(pic.at(b * c - 2, b * 0.5 - h * 0.5), spanned(db, dc));
        EXPECT_EQ(pic.at(b * c + 2, b * 0.5 - h * 0.5), spanned(da, dc));
        // Just outside the block's outline: left, right, above and below its corners.
        EXPECT_EQ(pic.at(-3, -h * 0.5), white);
        EXPECT_EQ(pic.at((a + b) * c + 3, (b - a) * 0.5 - h * 0.5), white);
        EXPECT_EQ(pic.at(a * c, -h - a * 0.5 - 3), white);
        EXPECT_EQ(pic.at(b * c, b * 0.5 + 3), white);
    }
}
