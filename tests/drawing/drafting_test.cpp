/*
 * Checks the drafting helpers: pens made from a unit code and a width, copies of a pen's style,
 * vector lines, colour numbers and hex text, and the fit of an isometric block into a picture,
 * which comes back as four numbers separated by spaces. Expected values are rebuilt with the same
 * Single rounding through toSingle, so most checks compare exactly.
 */
#include "drawing/drafting.h"

#include <cmath>
#include <gtest/gtest.h>

using Drafting::isoCos;

TEST(Drafting, PenBorderWidthPerUnitCode)
{
    // Each unit code turns a width of 1 into its own border width; codes outside 0 to 2, here 3
    // and -1, give 0 rather than failing.
    const std::pair<int, double> cases[] = {
        {0, 1.0}, {1, 0.1}, {2, 0.03937007874015748}, {3, 0.0}, {-1, 0.0}};
    const Color fill = RGB(200, 100, 50);
    for (const auto &[unit, width] : cases) {
        SCOPED_TRACE(unit);
        // newPen and palletPen must agree for every code: the style as given, no segments, the
        // origin, and a fresh StraightShape's rotation and scale.
        for (Ref<StraightShape> pen : {Drafting::newPen(unit, 1, Color {}, 100, fill, 75),
                                       Drafting::palletPen(unit, 1, Color {}, 100, fill, 75)}) {
            EXPECT_EQ(pen->BorderWidth, width);
            EXPECT_EQ(pen->BorderColor, Color {});
            EXPECT_EQ(pen->Border, 100);
            EXPECT_EQ(pen->FillColor, fill);
            EXPECT_EQ(pen->Fill, 75);
            EXPECT_EQ(pen->Count(), 0);
            EXPECT_EQ(pen->X(), 0);
            EXPECT_EQ(pen->Y(), 0);
            EXPECT_EQ(pen->Rotation, StraightShape().Rotation);
            EXPECT_EQ(pen->Scale, StraightShape().Scale);
        }
    }
    // The width multiplies the code's factor: code 2 with width 5 gives five times what code 2
    // gives for 1.
    EXPECT_EQ(Drafting::newPen(2, 5, Color {}, 100, fill, 100)->BorderWidth,
              5 * 0.03937007874015748);
}

TEST(Drafting, CopyPenTakesStyleNotSegmentsNorPosition)
{
    Ref<StraightShape> figure = Drafting::newPen(1, 2, RGB(1, 2, 3), 40, RGB(4, 5, 6), 30);
    figure->addDLine(0, 0, 10, 10);
    figure->Rotation = 0.5;
    figure->Scale = 2;
    figure->setX(7);
    // The copy keeps style, rotation and scale but starts empty at the origin; copying Nil raises
    // NilObjectException.
    Ref<StraightShape> copy = Drafting::copyPen(figure);
    EXPECT_EQ(copy->Count(), 0);
    EXPECT_EQ(copy->X(), 0);
    EXPECT_EQ(copy->Rotation, 0.5);
    EXPECT_EQ(copy->Scale, 2);
    EXPECT_EQ(copy->BorderWidth, figure->BorderWidth);
    EXPECT_EQ(copy->BorderColor, RGB(1, 2, 3));
    EXPECT_EQ(copy->Border, 40);
    EXPECT_EQ(copy->FillColor, RGB(4, 5, 6));
    EXPECT_EQ(copy->Fill, 30);
    EXPECT_THROW(Drafting::copyPen(nullptr), NilObjectException);
}

TEST(Drafting, VectorLine)
{
    // Unit code 1 with width 1 gives 0.1, as for pens; the second line uses code 0 with width 5,
    // so its border width is 5.
    Ref<LineShape> line = Drafting::drawVectorLine(0, 0, 10, 5, 1, 1, Color {}, 100, Color {}, 100);
    EXPECT_EQ(line->X(), 0);
    EXPECT_EQ(line->Y(), 0);
    EXPECT_EQ(line->X2, 10);
    EXPECT_EQ(line->Y2, 5);
    EXPECT_EQ(line->BorderWidth, 0.1);
    EXPECT_EQ(line->Order, 0);
    // The end is where it was asked to be even when the start is not at the origin.
    Ref<LineShape> moved =
        Drafting::drawVectorLine(3, 4, 10, 5, 0, 5, RGB(9, 9, 9), 50, RGB(8, 8, 8), 60);
    EXPECT_EQ(moved->X2, 10);
    EXPECT_EQ(moved->Y2, 5);
    EXPECT_EQ(moved->BorderWidth, 5);
    EXPECT_EQ(moved->BorderColor, RGB(9, 9, 9));
    EXPECT_EQ(moved->Border, 50);
}

TEST(Drafting, Colours)
{
    EXPECT_EQ(Drafting::colorByNumbers(255, 0, 0).rgb, 0xFF0000u);
    EXPECT_EQ(Drafting::colorByNumbers(0, 0, 255).rgb, 0x0000FFu);
    EXPECT_EQ(Drafting::colorByNumbers(127.5 * 0.75, 12, 1), RGB(toInt32(127.5 * 0.75), 12, 1));

    const std::pair<const char *, int> hex[] = {{"a", 10}, {"A", 10}, {"c", 12}, {"F", 15},
                                                {"f", 15}, {"7", 7},  {"0", 0}};
    for (const auto &[digit, value] : hex)
        EXPECT_EQ(Drafting::convertFromHex(digit), value) << digit;

    // Each channel is two hex digits after '#', leading zeros kept: 1, 2, 3 gives 010203.
    EXPECT_EQ(Drafting::hxColor(Color {}), "#000000");
    EXPECT_EQ(Drafting::hxColor(RGB(1, 2, 3)), "#010203");
    EXPECT_TRUE(textEquals(Drafting::hxColor(RGB(255, 16, 171)), "#FF10AB"));
    // Round trip through the hex reader's digits.
    const std::string text = Drafting::hxColor(RGB(0xAB, 0x0C, 0xDE));
    // Characters 1 and 2 are red's high and low digits: A and B read as 10 and 11, and 10 * 16 +
    // 11 = 171 = 0xAB.
    EXPECT_EQ(Drafting::convertFromHex(text.substr(1, 1)) * 16
                  + Drafting::convertFromHex(text.substr(2, 1)),
              0xAB);
}

TEST(Drafting, FitOfATallDrawingIsLimitedByHeight)
{
    // 600 by 400 pixels, block 1200 by 800 by 1000.
    const double s = toSingle(390.0 / 2000.0);
    // The projected height, 0.5 * (1200 + 800) + 1000 = 2000, limits: 390 / 2000 = 0.195 lies
    // below the width's ratio, which this asserts, so the height branch is the one tested.
    ASSERT_LT(s, toSingle(590.0 / (2000.0 * isoCos)));
    const std::string fit = Drafting::getDWGMargins(600, 400, 1200, 800, 1000);
    // The second field centres the projected width 2000 * isoCos in 600 pixels; the third is 5
    // plus half the 800 width, scaled.
    EXPECT_EQ(fit,
              Str(s) + " " + Str(toSingle((600 - (s * isoCos) * 2000) / 2)) + " " + Str(5 + s * 400)
                  + " " + Str(s * 400));
    ASSERT_EQ(CountFields(fit, " "), 4);
    EXPECT_EQ(Val(NthField(fit, " ", 1)), s);
}

TEST(Drafting, FitOfAWideDrawingIsLimitedByWidth)
{
    // 600 by 400 pixels, block 1200 by 1000 by 144.
    const double s = toSingle(590.0 / (2200.0 * isoCos));
    // Here the width limits: 2200 * isoCos against a projected height of 0.5 * 2200 + 144 = 1244.
    ASSERT_LT(s, toSingle(390.0 / (0.5 * 2200 + 144)));
    const double yOffset = toSingle((400 - s * (0.5 * 2200 + 144)) / 2);
    const std::string fit = Drafting::getDWGMargins(600, 400, 1200, 1000, 144);
    // With the width limiting, the second field is 5 and the third is the centring offset plus
    // half the 1000 width, scaled.
    EXPECT_EQ(fit, Str(s) + " 5 " + Str(yOffset + s * 500) + " " + Str(s * 500));
    // The drawing's lowest point sits as far above the bottom as its top lies below the top edge.
    const double drawnHeight = s * (0.5 * 2200 + 144);
    EXPECT_NEAR(yOffset, 400 - drawnHeight - yOffset, 1e-3);
}

TEST(Drafting, FitOfEqualScalesTakesTheHeightBranch)
{
    // Projected width equals projected height: (L + W) * k = (L + W) / 2 + H.
    const double height = (isoCos - 0.5) * 1000;
    // With L + W = 1000 and H = (isoCos - 0.5) * 1000, both ratios round to the same Single, so
    // the tie is real.
    ASSERT_EQ(toSingle(390 / (isoCos * 1000)), toSingle(390 / (0.5 * 1000 + height)));
    const std::string fit = Drafting::getDWGMargins(400, 400, 600, 400, height);
    const double s = Val(NthField(fit, " ", 1));
    // On a tie the height branch is taken: the third field is 5 plus half the width scaled, and
    // the second centres the projected width.
    EXPECT_EQ(NthField(fit, " ", 3), Str(5 + (s * 0.5) * 400));
    EXPECT_EQ(NthField(fit, " ", 2), Str(toSingle((400 - (s * isoCos) * 1000) / 2)));
}

TEST(Drafting, DegenerateFitDoesNotFail)
{
    // A block of no size, a picture no bigger than 10 pixels, and one of no width and negative
    // height; each still gives four fields.
    for (const auto &[w, h, l, wd, ht] :
         {std::tuple {600, 400, 0.0, 0.0, 0.0}, std::tuple {10, 10, 100.0, 100.0, 100.0},
          std::tuple {0, -5, 100.0, 100.0, 100.0}}) {
        const std::string fit = Drafting::getDWGMargins(w, h, l, wd, ht);
        EXPECT_EQ(CountFields(fit, " "), 4) << fit;
        const double scale = Val(NthField(fit, " ", 1));
        // Callers draw nothing unless the scale is finite and above 0.
        EXPECT_FALSE(std::isfinite(scale) && scale > 0) << fit;
    }
}
