#include "platform/object2d.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(FigureShape, AddLineAndAddQuadRoundToSingle)
{
    FigureShape f;
    f.AddLine(0.1, 1.0 / 3, 2.5, -0.7);
    f.AddQuad(0.2, 0.3, 1e-7, 4, 0.6, 1.1);
    const Segment &a = f.segments()[0];
    EXPECT_EQ(a.x1, 0.10000000149011612);
    EXPECT_EQ(a.y1, double(float(1.0 / 3)));
    EXPECT_EQ(a.x2, 2.5);
    EXPECT_EQ(a.y2, double(-0.7f));
    const Segment &q = f.segments()[1];
    EXPECT_EQ(q.order, 1);
    EXPECT_EQ(q.x2, double(1e-7f));
    EXPECT_EQ(q.cx, double(0.6f));
    EXPECT_EQ(q.cy, double(1.1f));
}

TEST(FigureShape, MovingXAndYMovesEverySegmentPointAndItemReportsThem)
{
    FigureShape f;
    f.AddLine(1, 2, 3, 4);
    f.AddQuad(5, 6, 7, 8, 9, 10);
    f.setX(10);
    f.setY(-5);
    f.setX(f.X() + 1); // a second move adds to the first
    EXPECT_EQ(f.X(), 11);
    EXPECT_EQ(f.Y(), -5);
    ASSERT_EQ(f.Count(), 2);

    Ref<CurveShape> line = f.Item(0);
    EXPECT_EQ(line->Order, 0);
    EXPECT_EQ(line->X(), 12);
    EXPECT_EQ(line->Y(), -3);
    EXPECT_EQ(line->X2, 14);
    EXPECT_EQ(line->Y2, -1);

    Ref<CurveShape> quad = f.Item(1);
    EXPECT_EQ(quad->Order, 1);
    EXPECT_EQ(quad->X(), 16);
    EXPECT_EQ(quad->Y(), 1);
    EXPECT_EQ(quad->X2, 18);
    EXPECT_EQ(quad->Y2, 3);
    EXPECT_EQ(quad->ControlX(0), 20);
    EXPECT_EQ(quad->ControlY(0), 5);

    // The item is a copy: changing it leaves the figure alone.
    quad->setX(0);
    EXPECT_EQ(f.segments()[1].x1, 16);

    EXPECT_THROW(f.Item(2), std::out_of_range);
    EXPECT_THROW(f.Item(-1), std::out_of_range);
}

TEST(CurveShape, MovingStartMovesEndAndControlsButNotTheOtherWay)
{
    CurveShape c;
    c.X2 = 5;
    c.Y2 = 7;
    c.Order = 1;
    c.setControl(0, 2, 3);
    c.setX(1);
    c.setY(-2);
    EXPECT_EQ(c.X2, 6);
    EXPECT_EQ(c.Y2, 5);
    EXPECT_EQ(c.ControlX(0), 3);
    EXPECT_EQ(c.ControlY(0), 1);
    c.X2 = 100;
    EXPECT_EQ(c.X(), 1);
    EXPECT_THROW(c.ControlX(1), std::out_of_range);
    EXPECT_THROW(c.setControl(-1, 0, 0), std::out_of_range);
}

TEST(Object2D, NewShapesHaveVisibleDefaults)
{
    FigureShape f;
    EXPECT_EQ(f.X(), 0);
    EXPECT_EQ(f.Scale, 1);
    EXPECT_EQ(f.Fill, 100);
    EXPECT_EQ(f.Border, 100);
    EXPECT_EQ(f.BorderWidth, 1);
    EXPECT_EQ(f.FillColor, Color {});
    EXPECT_EQ(CurveShape().Order, 0);
}
