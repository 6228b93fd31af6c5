/*
 * Checks Picture, Graphics and MemoryBlock by reading pixels back through rgbSurface. A new
 * picture is white, and Graphics drawing lands on its pixels at once. DrawObject places figures,
 * groups, curves, rectangles, ovals and text at a pixel offset, applying fill and border opacity,
 * pen width and group scale. Tall pictures are whitened in bands of rows, and each band boundary
 * is a work step that WorkLimits can stop. MemoryBlock stores three bytes per colour with bounds
 * checks.
 */
#include "../app/work_hooks.h"
#include "platform/picture.h"
#include "platform/work_limits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

const Color white = RGB(255, 255, 255);
const Color red = RGB(220, 10, 20);
const Color blue = RGB(10, 30, 200);

// An axis-aligned square as two opposite edges, the way faces are built.
Ref<FigureShape> square(double x0, double y0, double x1, double y1, Color fill,
                        double borderWidth = 0)
{
    // The two edges (x0,y0)->(x1,y0) and (x1,y1)->(x0,y1), joined end to start, trace all four
    // sides. A border width of zero leaves only the fill.
    auto f = makeRef<FigureShape>();
    f->AddLine(x0, y0, x1, y0);
    f->AddLine(x1, y1, x0, y1);
    f->FillColor = fill;
    f->BorderWidth = borderWidth;
    return f;
}

Color at(const Picture &p, int x, int y)
{
    return p.rgbSurface().Pixel(x, y);
}

bool allWhite(const Picture &p)
{
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (!(at(p, x, y) == white))
                return false;
    return true;
}

} // namespace

TEST(Picture, NewPictureIsWhiteAndBadSizesThrow)
{
    Picture p(7, 5, 32);
    EXPECT_EQ(p.Width(), 7);
    EXPECT_EQ(p.Height(), 5);
    EXPECT_TRUE(allWhite(p));
    EXPECT_EQ(p.image().pixel(3, 3), 0xFFFFFFFFu); // opaque
    for (auto [w, h] : {std::pair {0, 5}, {5, 0}, {-1, 5}, {5, -3}})
        EXPECT_THROW(Picture(w, h, 32), PlatformException) << w << "x" << h;
    // Pixel accepts 0..Width-1, so x = 7 in a 7-wide picture is already outside.
    EXPECT_THROW(p.rgbSurface().Pixel(7, 0), std::out_of_range);
    // A surface outlives the last reference to its picture.
    const RGBSurface s = makeRef<Picture>(3, 3)->rgbSurface();
    // The temporary Ref<Picture> is gone by now, yet the surface still reads its white pixels.
    EXPECT_EQ(s.Pixel(2, 2), white);
    EXPECT_THROW(p.rgbSurface().Pixel(0, -1), std::out_of_range);
}

TEST(Picture, ATallPictureIsMadeWhiteABandOfRowsAtATimeAndAStopEndsIt)
{
    // A movie's frame of 3840 x 2160 took up to half a second to fill at once; a narrow picture of
    // as many rows has as many bands.
    const auto steps = [](int height) {
        WorkLimits::Meter meter;
        const StepsIn filling("fillInSteps");
        const Picture p(30, height, 32);
        EXPECT_TRUE(allWhite(p)) << height;
        return filling.steps();
    };
    // A step between two bands of 128 rows; a small picture, a texture, has none.
    EXPECT_EQ(steps(2160), 16);
    EXPECT_EQ(steps(129), 1);
    EXPECT_EQ(steps(128), 0);
    EXPECT_EQ(steps(64), 0);

    WorkLimits::Meter meter;
    // StopAtStep(8, Cancel) makes the band-by-band fill throw WorkLimits::Stop out of the
    // constructor, and the stop records that it fired.
    StopAtStep stop(8, WorkLimits::Limit::Cancel);
    EXPECT_THROW(Picture(30, 2160, 32), WorkLimits::Stop);
    EXPECT_TRUE(stop.stopped());
}

TEST(Picture, GraphicsAndMaskAreMadeOnceAndDrawingLandsAtOnce)
{
    Picture p(10, 10);
    Graphics &g = p.graphics();
    EXPECT_EQ(&g, &p.graphics());
    EXPECT_EQ(g.Width(), 10);
    g.ForeColor = blue;
    // FillRect takes a corner and a size: 3 by 3 from (2,2) covers pixels 2..4, so (5,5) stays
    // white.
    g.FillRect(2, 2, 3, 3);
    EXPECT_EQ(at(p, 2, 2), blue);
    EXPECT_EQ(at(p, 4, 4), blue);
    EXPECT_EQ(at(p, 5, 5), white);

    // Mask hands back the same Ref on every call: a picture of the same size that starts white.
    Ref<Picture> m = p.Mask();
    EXPECT_EQ(m, p.Mask());
    EXPECT_EQ(m->Width(), 10);
    EXPECT_TRUE(allWhite(*m));
}

TEST(Graphics, DrawRectOutlinesTheOutermostPixels)
{
    Picture p(6, 5);
    p.graphics().ForeColor = RGB(0, 0, 0);
    p.graphics().DrawRect(0, 0, 6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool ring = x == 0 || y == 0 || x == 5 || y == 4;
            EXPECT_EQ(at(p, x, y), ring ? RGB(0, 0, 0) : white) << x << "," << y;
        }
}

TEST(Graphics, FilledFigureColoursInsideItsOutlineOnly)
{
    // Two AddLine calls P1->P2, P3->P4 make the quadrilateral P1 P2 P3 P4 (not a bow tie), drawn
    // with its origin on pixel (5, 3).
    Picture p(50, 40);
    // At offset (5,3) the square covers about x 15..35 and y 13..33. (17,23), near the left edge,
    // is red only if the outline is a quadrilateral. (12,23), (25,10), (38,23) and (25,36) lie
    // just outside each side.
    p.graphics().DrawObject(square(10, 10, 30, 30, red), 5, 3);
    EXPECT_EQ(at(p, 25, 23), red);
    EXPECT_EQ(at(p, 17, 23), red); // left middle: outside a bow tie
    EXPECT_EQ(at(p, 33, 23), red);
    EXPECT_EQ(at(p, 16, 14), red);
    for (auto [x, y] : {std::pair {12, 23}, {25, 10}, {38, 23}, {25, 36}, {2, 2}, {45, 38}})
        EXPECT_EQ(at(p, x, y), white) << x << "," << y;
}

TEST(Graphics, QuadSegmentBulgesAndClosingEdgeIsStraight)
{
    // Start (10,30), end (30,30), control (20,0): the curve reaches up to y = 15.
    auto f = makeRef<FigureShape>();
    // The curve's apex is 0.25*30 + 0.5*0 + 0.25*30 = 15 at x = 20, so (20,18) is inside and
    // (20,12) is above it. The straight closing edge at y = 30 leaves (20,32) white.
    f->AddQuad(10, 30, 30, 30, 20, 0);
    f->FillColor = red;
    f->BorderWidth = 0;
    Picture p(40, 40);
    p.graphics().DrawObject(f, 0, 0);
    EXPECT_EQ(at(p, 20, 18), red);
    EXPECT_EQ(at(p, 20, 12), white);
    EXPECT_EQ(at(p, 20, 32), white);
}

TEST(Graphics, LaterObjectsCoverEarlierOnes)
{
    Group2D g;
    g.Append(square(0, 0, 20, 20, red));
    g.Append(square(10, 10, 30, 30, blue));
    Picture p(40, 40);
    // Items paint in Append order, so the blue square hides the red one where they overlap at
    // (15,15).
    p.graphics().DrawObject(g, 0, 0);
    EXPECT_EQ(at(p, 5, 5), red);
    EXPECT_EQ(at(p, 15, 15), blue);
    EXPECT_EQ(at(p, 25, 25), blue);
}

TEST(Graphics, OutlineFollowsWidthAndBorderOpacity)
{
    struct Case
    {
        double width, border;
        bool outline;
    };
    // There is no outline for width 0, a negative width, NaN or Border 0, while a Border above 100
    // still draws one. Fill = 0 keeps the inside white, so only the edge at y = 10 turns blue.
    for (Case c : {Case {0, 100, false}, Case {2, 0, false}, Case {-1, 100, false},
                   Case {std::numeric_limits<double>::quiet_NaN(), 100, false}, Case {2, 100, true},
                   Case {2, 250, true}}) {
        auto f = square(10, 10, 30, 30, red, c.width);
        f->Fill = 0;
        f->Border = c.border;
        f->BorderColor = blue;
        Picture p(40, 40);
        p.graphics().DrawObject(f, 0, 0);
        if (c.outline) {
            EXPECT_EQ(at(p, 20, 10), blue) << c.width;
            EXPECT_EQ(at(p, 20, 20), white) << c.width;
        } else {
            EXPECT_TRUE(allWhite(p)) << c.width << " " << c.border;
        }
    }
}

TEST(Graphics, ChangedPropertiesShowOnTheNextDraw)
{
    auto f = square(10, 10, 30, 30, red, 2);
    f->BorderColor = red;
    Picture p(40, 40);
    p.graphics().DrawObject(f, 0, 0);
    EXPECT_EQ(at(p, 20, 20), red);
    f->FillColor = blue;
    f->BorderColor = blue;
    f->BorderWidth = 6;
    p.graphics().DrawObject(f, 0, 0);
    EXPECT_EQ(at(p, 20, 20), blue);
    EXPECT_EQ(at(p, 20, 8), blue); // the wider border reaches 3 pixels beyond the edge
    f->Fill = 0;
    // With no fill and no border, the figure leaves a fresh picture untouched.
    f->BorderWidth = 0;
    Picture q(40, 40);
    q.graphics().DrawObject(f, 0, 0);
    EXPECT_TRUE(allWhite(q));
}

TEST(Graphics, OpacityIsClampedAndFullOpacityIsExact)
{
    struct Case
    {
        double fill;
        bool exact, blended;
    };
    // Fill above 100 behaves as 100 and gives exactly red. 50 blends red with the white below, and
    // 0 or negative values paint nothing.
    for (Case c : {Case {100, true, false}, Case {400, true, false}, Case {50, false, true},
                   Case {0, false, false}, Case {-20, false, false}}) {
        Picture p(20, 20);
        auto f = square(0, 0, 20, 20, red);
        f->Fill = c.fill;
        p.graphics().DrawObject(f, 0, 0);
        const Color got = at(p, 10, 10);
        EXPECT_EQ(got == red, c.exact) << c.fill;
        EXPECT_EQ(!(got == red) && !(got == white), c.blended) << c.fill;
    }
}

TEST(Graphics, GroupScaleIsAbsoluteAboutItsOriginAndScalesBorders)
{
    Group2D g;
    auto f = square(10, 10, 20, 20, red, 2);
    f->BorderColor = blue;
    g.Append(f);
    g.Scale = 2;
    g.Scale = 2;
    for (int pass = 0; pass < 2; ++pass) { // drawing twice changes nothing either
        Picture p(90, 90);
        p.graphics().DrawObject(g, 5, 5);
        // At scale 2 about the group origin, the square's 10..20 becomes 20..40, and offset 5
        // gives 25..45. So (35,35) is inside and (20,20) is outside.
        EXPECT_EQ(at(p, 35, 35), red);
        EXPECT_EQ(at(p, 55, 55), white); // inside if the scale compounded to 4
        EXPECT_EQ(at(p, 20, 20), white);
        // The border of width 2 is 4 pixels wide at scale 2, centred on the edge at 25.
        EXPECT_EQ(at(p, 26, 35), blue);
        EXPECT_EQ(at(p, 24, 35), blue);
    }
}

TEST(Graphics, GroupWithUnusableScaleDrawsNothing)
{
    // Zero, negative, infinite and NaN scales all leave the picture untouched.
    for (double s : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        Group2D g;
        g.Append(square(0, 0, 20, 20, red));
        g.Scale = s;
        Picture p(20, 20);
        p.graphics().DrawObject(g, 0, 0);
        EXPECT_TRUE(allWhite(p)) << s;
    }
}

TEST(Graphics, CurveRectAndOvalAreCentredAndStroked)
{
    Picture p(60, 40);
    CurveShape line;
    line.setX(5);
    line.setY(5);
    line.X2 = 55;
    line.Y2 = 5;
    line.BorderWidth = 2;
    line.BorderColor = blue;
    // A 2-wide pen along y = 5 covers about y 4..6, so y = 8 stays white.
    p.graphics().DrawObject(line, 0, 0);
    EXPECT_EQ(at(p, 30, 5), blue);
    EXPECT_EQ(at(p, 30, 8), white);

    RectShape r;
    r.setX(15);
    r.setY(25);
    r.Width = 10;
    r.Height = 6;
    r.FillColor = red;
    r.BorderWidth = 0;
    // RectShape is centred on its X and Y: width 10 and height 6 around (15,25) span x 10..20 and
    // y 22..28, so (21,25) is outside.
    p.graphics().DrawObject(r, 0, 0);
    EXPECT_EQ(at(p, 11, 23), red);
    EXPECT_EQ(at(p, 18, 27), red);
    EXPECT_EQ(at(p, 21, 25), white);

    OvalShape o;
    o.setX(45);
    o.setY(25);
    o.Width = 10;
    o.Height = 10;
    o.FillColor = red;
    o.BorderWidth = 0;
    // The oval is centred on (45,25) with radius 5. The corner (40,20) of its box lies about 7.07
    // from the centre, outside the oval.
    p.graphics().DrawObject(o, 0, 0);
    EXPECT_EQ(at(p, 45, 25), red);
    EXPECT_EQ(at(p, 40, 20), white); // corner of the bounding box
}

TEST(Graphics, CourierTextIsCentredOnXAboveTheBaseline)
{
    for (double size : {20.0, 60.0 / 7}) {
        Picture p(100, 60);
        StringShape s;
        s.Text = "HHH";
        s.TextFont = "courier";
        s.TextSize = size;
        s.setX(50);
        s.setY(40);
        p.graphics().DrawObject(s, 0, 0);
        int minX = 100, maxX = -1, maxY = -1, dark = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const Color c = at(p, x, y);
                // A pixel counts as dark when its channels average below 128, which leaves out
                // pale antialiased edges.
                if (c.Red() + c.Green() + c.Blue() < 3 * 128) {
                    ++dark;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
            }
        ASSERT_GT(dark, 0) << size;
        EXPECT_NEAR((minX + maxX) / 2.0, 50, 2) << size;
        EXPECT_LE(maxY, 40) << size;
        // H has no descender, so the lowest dark row sits within two pixels above the baseline at
        // y = 40.
        EXPECT_GE(maxY, 38) << size;
        EXPECT_LT(maxX - minX, size * 2) << size; // three monospace glyphs of 0.6 em
    }
    StringShape none;
    none.Text = "x";
    none.TextSize = 0;
    Picture p(10, 10);
    p.graphics().DrawObject(none, 5, 5);
    EXPECT_TRUE(allWhite(p));
}

TEST(Graphics, TransparentPictureSkipsExactWhite)
{
    Picture src(10, 10);
    src.graphics().ForeColor = red;
    src.graphics().FillRect(2, 2, 3, 3);
    for (int transparent : {0, 1}) {
        Picture dst(20, 20);
        dst.graphics().ForeColor = blue;
        dst.graphics().FillRect(0, 0, 20, 20);
        // With Transparent set, exact white source pixels are skipped: src (0,0) lands on dst
        // (5,5) and leaves the blue there. With it unset, the white is copied.
        src.Transparent = transparent;
        dst.graphics().DrawPicture(src, 5, 5);
        EXPECT_EQ(at(dst, 8, 8), red);
        EXPECT_EQ(at(dst, 5, 5), transparent ? blue : white);
        EXPECT_EQ(at(dst, 16, 16), blue);
    }
    // Onto itself: reads the picture as it was.
    src.Transparent = 0;
    // This shifts the picture 3 to the right onto itself. The red at x 2..4 lands on 5..7, and
    // (9,2) takes the white of the old (6,2). A copy that read pixels it had already written would
    // carry the red on to 8 and 9.
    src.graphics().DrawPicture(src, 3, 0);
    EXPECT_EQ(at(src, 5, 2), red);
    EXPECT_EQ(at(src, 7, 2), red);
    EXPECT_EQ(at(src, 9, 2), white);
}

TEST(MemoryBlock, StoresRedGreenBlueBytesWithinBounds)
{
    MemoryBlock m(6);
    // setColor(3, ...) writes red, green and blue at bytes 3, 4 and 5; untouched bytes read as
    // black.
    m.setColor(3, RGB(1, 2, 3));
    EXPECT_EQ(m.bytes(), (std::vector<uint8_t> {0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(m.colorAt(3), RGB(1, 2, 3));
    EXPECT_EQ(m.colorAt(0), RGB(0, 0, 0));
    // An offset is valid only if all three bytes fit: 4 + 3 exceeds 6, and the int32 maximum must
    // not wrap around and pass the check.
    for (int32_t bad : {-1, 4, 6, std::numeric_limits<int32_t>::max()}) {
        EXPECT_THROW(m.setColor(bad, RGB(1, 1, 1)), std::out_of_range) << bad;
        EXPECT_THROW(m.colorAt(bad), std::out_of_range) << bad;
    }
    EXPECT_THROW(MemoryBlock(-1), std::out_of_range);
    EXPECT_EQ(MemoryBlock(0).Size(), 0);
}

TEST(Graphics, NonFiniteAndHugeValuesDrawWithoutFailing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Picture p(40, 40);
    Group2D g;
    // Each bad value goes into the points, pen widths, sizes, opacity and position of all four
    // kinds of shape.
    for (double bad : {nan, inf, -inf, 1e30, -1e30}) {
        auto f = makeRef<FigureShape>();
        f->AddLine(0, 0, bad, 10);
        f->AddQuad(10, bad, 0, 10, bad, 5);
        f->BorderWidth = 2;
        g.Append(f);
        auto c = makeRef<CurveShape>();
        c->X2 = bad;
        c->Y2 = 3;
        c->BorderWidth = bad;
        g.Append(c);
        auto o = makeRef<OvalShape>();
        o->Width = bad;
        o->Height = 4;
        o->Fill = bad;
        g.Append(o);
        auto s = makeRef<StringShape>();
        s->Text = "W";
        s->TextSize = bad;
        s->setX(bad);
        g.Append(s);
    }
    g.Append(Ref<Object2D>()); // a Nil item is skipped
    p.graphics().DrawObject(g, 20, 20);
    // Extreme int32 offsets and rectangle sizes must return without throwing; the test only needs
    // the calls to finish.
    p.graphics().DrawObject(g, std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min());
    p.graphics().FillRect(std::numeric_limits<int32_t>::max(), 0, 100, 100);
    p.graphics().DrawRect(-5, std::numeric_limits<int32_t>::min(), 100,
                          std::numeric_limits<int32_t>::max());
    SUCCEED();
}

TEST(MemoryBlock, CopyKeepsItsOwnBytesWhenEitherIsWritten)
{
    MemoryBlock a(6);
    a.setColor(0, RGB(1, 2, 3));
    MemoryBlock b(a);
    EXPECT_EQ(b.bytes(), a.bytes());
    // Writing to the copy leaves the original's bytes unchanged, and a later write to the original
    // leaves both copies as they were.
    b.setColor(3, RGB(4, 5, 6));
    EXPECT_EQ(a.colorAt(3), RGB(0, 0, 0));
    EXPECT_EQ(b.colorAt(3), RGB(4, 5, 6));
    MemoryBlock c(a);
    a.setColor(0, RGB(7, 8, 9));
    EXPECT_EQ(c.colorAt(0), RGB(1, 2, 3));
    EXPECT_EQ(b.colorAt(0), RGB(1, 2, 3));
    EXPECT_EQ(a.colorAt(0), RGB(7, 8, 9));
    MemoryBlock moved(std::move(a));
    EXPECT_EQ(a.Size(), 6); // NOLINT(bugprone-use-after-move): a moved block keeps its bytes
    EXPECT_EQ(moved.colorAt(0), RGB(7, 8, 9));
}
