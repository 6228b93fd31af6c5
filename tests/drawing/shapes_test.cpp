/*
 * Tests how shapes copy themselves and set their properties. styleFigure gives a figure a distinct
 * value for every style field, and expectSameStyle then checks that a copy kept each one. The
 * StraightShape tests check that clone moves the figure's offset into its segment coordinates and
 * leaves the copy at the origin. LineShape's clone always comes out straight. TextShape's clone
 * and createStringShape keep the text and style but start alignment and unit afresh.
 */
#include "drawing/shapes.h"

#include <gtest/gtest.h>

namespace {

// Gives each of the seven style fields a value of its own, so a copy that drops or mixes up any
// field makes expectSameStyle fail.
void styleFigure(Object2D &shape)
{
    shape.Fill = 75;
    shape.Border = 50;
    shape.FillColor = RGB(10, 20, 30);
    shape.BorderColor = RGB(40, 50, 60);
    shape.BorderWidth = 2.5;
    shape.Rotation = 0.25;
    shape.Scale = 3;
}

// Exact equality on the double fields holds because copies carry these values unchanged and
// compute nothing from them.
void expectSameStyle(const Object2D &a, const Object2D &b)
{
    EXPECT_EQ(a.Fill, b.Fill);
    EXPECT_EQ(a.Border, b.Border);
    EXPECT_EQ(a.FillColor, b.FillColor);
    EXPECT_EQ(a.BorderColor, b.BorderColor);
    EXPECT_EQ(a.BorderWidth, b.BorderWidth);
    EXPECT_EQ(a.Rotation, b.Rotation);
    EXPECT_EQ(a.Scale, b.Scale);
}

} // namespace

TEST(StraightShape, PenClonesToStyleWithoutSegments)
{
    StraightShape pen;
    styleFigure(pen);
    Ref<StraightShape> copy = pen.clone();
    // A pen with style and no segments must clone to zero segments while keeping all of its style.
    EXPECT_EQ(copy->Count(), 0);
    expectSameStyle(pen, *copy);
}

TEST(StraightShape, MovedFigureClonesAtOriginWithSegmentsInPlace)
{
    StraightShape figure;
    figure.addDLine(0, 0, 10, 0);
    figure.addDLine(10, 10, 0, 10);
    // The figure is moved after its segments are added, so the copy is expected at (0, 0) with
    // each segment shifted by (5, 3): (0,0)-(10,0) becomes (5,3)-(15,3), and (10,10)-(0,10)
    // becomes (15,13)-(5,13).
    figure.setX(5);
    figure.setY(3);
    Ref<StraightShape> copy = figure.clone();
    EXPECT_EQ(copy->X(), 0);
    EXPECT_EQ(copy->Y(), 0);
    ASSERT_EQ(copy->Count(), 2);
    const Segment &s0 = copy->segments().at(0);
    const Segment &s1 = copy->segments().at(1);
    EXPECT_EQ((std::array<double, 4> {s0.x1, s0.y1, s0.x2, s0.y2}),
              (std::array<double, 4> {5, 3, 15, 3}));
    EXPECT_EQ((std::array<double, 4> {s1.x1, s1.y1, s1.x2, s1.y2}),
              (std::array<double, 4> {15, 13, 5, 13}));
    // Independent: moving the source later leaves the copy.
    figure.setX(100);
    EXPECT_EQ(copy->segments().at(0).x1, 5);
}

TEST(StraightShape, QuadraticSegmentStaysQuadratic)
{
    StraightShape figure;
    figure.AddQuad(0, 0, 10, 0, 5, -4);
    Ref<StraightShape> copy = figure.clone();
    ASSERT_EQ(copy->Count(), 1);
    const Segment &s = copy->segments().at(0);
    // An order above zero marks a curved segment; the unmoved figure's ends and control point (5,
    // -4) must come through exactly.
    EXPECT_GT(s.order, 0);
    EXPECT_EQ((std::array<double, 6> {s.x1, s.y1, s.x2, s.y2, s.cx, s.cy}),
              (std::array<double, 6> {0, 0, 10, 0, 5, -4}));
}

TEST(StraightShape, AddDLineHoldsSinglePrecision)
{
    StraightShape figure;
    figure.addDLine(0.1, 0, 1, 1);
    // The expected value is the single-precision number nearest 0.1, widened to double, so a plain
    // 0.1 here would fail.
    EXPECT_EQ(figure.segments().at(0).x1, 0.10000000149011612);
}

TEST(LineShape, CloneIsStraightBetweenSameEnds)
{
    LineShape line;
    styleFigure(line);
    line.setX(1);
    line.setY(2);
    line.X2 = 30;
    line.Y2 = 40;
    // Order 1 and a control point make the source curved; the copy must have Order 0 with the same
    // ends and position.
    line.Order = 1;
    line.setControl(0, 7, 8);
    Ref<LineShape> copy = line.clone();
    EXPECT_EQ(copy->Order, 0);
    EXPECT_EQ(copy->X(), 1);
    EXPECT_EQ(copy->Y(), 2);
    EXPECT_EQ(copy->X2, 30);
    EXPECT_EQ(copy->Y2, 40);
    expectSameStyle(line, *copy);
}

TEST(CircleShape, CloneCarriesStyleSizeAndPosition)
{
    CircleShape circle;
    styleFigure(circle);
    circle.Width = 12;
    circle.Height = 8;
    circle.setX(100);
    circle.setY(50);
    Ref<CircleShape> copy = circle.clone();
    expectSameStyle(circle, *copy);
    EXPECT_EQ(copy->Width, 12);
    EXPECT_EQ(copy->Height, 8);
    EXPECT_EQ(copy->X(), 100);
    EXPECT_EQ(copy->Y(), 50);
    // Changing the source after cloning must leave the copy's width at 12.
    circle.Width = 1;
    EXPECT_EQ(copy->Width, 12);
}

TEST(CircleShape, SetPropertiesUsesSingleFactors)
{
    const std::pair<int, double> cases[] = {
        {0, 1.0}, {1, 0.10000000149011612}, {2, 0.03937007859349251}, {3, 0.0}, {-1, 0.0}};
    for (const auto &[unit, width] : cases) {
        CircleShape circle;
        circle.Width = 9;
        circle.setProperties(unit, 1, RGB(1, 2, 3), 80, RGB(4, 5, 6), 60);
        EXPECT_EQ(circle.BorderWidth, width) << unit;
        EXPECT_EQ(circle.BorderColor, RGB(1, 2, 3));
        EXPECT_EQ(circle.Border, 80);
        EXPECT_EQ(circle.FillColor, RGB(4, 5, 6));
        EXPECT_EQ(circle.Fill, 60);
        // setProperties leaves the figure's size alone.
        EXPECT_EQ(circle.Width, 9);
    }
}

TEST(TextShape, CloneCarriesTextAndStyleButNotAlignment)
{
    TextShape text;
    styleFigure(text);
    text.Text = "A";
    text.TextFont = "Courier New";
    text.TextSize = 14;
    text.Bold = true;
    text.Italic = true;
    text.Underline = true;
    text.HorizontalAlignment = 2;
    text.VerticalAlignment = 3;
    text.TextUnit = 4;
    text.setX(7);
    text.setY(9);

    // A default TextShape supplies the alignments and text unit a copy is expected to start with,
    // whatever the source had.
    const TextShape fresh;
    // clone and createStringShape must meet the same expectations.
    for (Ref<StringShape> copy : {Ref<StringShape>(text.clone()), text.createStringShape()}) {
        expectSameStyle(text, *copy);
        EXPECT_EQ(copy->Text, "A");
        EXPECT_EQ(copy->TextFont, "Courier New");
        EXPECT_EQ(copy->TextSize, 14);
        EXPECT_TRUE(copy->Bold && copy->Italic && copy->Underline);
        EXPECT_EQ(copy->X(), 7);
        EXPECT_EQ(copy->Y(), 9);
        EXPECT_EQ(copy->HorizontalAlignment, fresh.HorizontalAlignment);
        EXPECT_EQ(copy->VerticalAlignment, fresh.VerticalAlignment);
        EXPECT_EQ(copy->TextUnit, fresh.TextUnit);
    }
    // clone keeps the TextShape type, while createStringShape gives a StringShape that is not a
    // TextShape.
    EXPECT_TRUE(refCast<TextShape>(text.clone()));
    EXPECT_FALSE(refCast<TextShape>(text.createStringShape()));
}
