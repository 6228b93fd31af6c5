// A group finds its repeated blocks once; items changed or added after that must not be painted
// from what it found then, and a group drawn at the end of the integers must not overflow them.

#include "drawing/shapes.h"
#include "item_by_item.h"
#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/picture.h"

#include <QImage>
#include <QPainter>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A translucent fill and outline: repeated, they settle only after a few hundred blocks.
void translucent(FigureShape &f)
{
    f.FillColor = RGB(200, 100, 50);
    f.Fill = 12;
    f.BorderColor = RGB(0, 0, 128);
    f.Border = 30;
    f.BorderWidth = 0.7;
}

// A translucent face, its outline, a line and a label.
void appendBlock(Group2D &group, double shift = 0)
{
    auto face = makeRef<FigureShape>();
    face->AddLine(0 + shift, 0, 20 + shift, -10);
    face->AddLine(20 + shift, -10, 40 + shift, 0.5);
    face->AddLine(40 + shift, 0.5, 20 + shift, 10);
    translucent(*face);
    group.Append(face);
    auto line = makeRef<CurveShape>();
    line->setX(3 + shift);
    line->setY(4);
    line->X2 = 37.5 + shift;
    line->Y2 = -2;
    line->Border = 20;
    group.Append(line);
    auto text = makeRef<StringShape>();
    text->Text = "Ag";
    text->TextSize = 11.5;
    text->setX(60 + shift);
    text->setY(4);
    text->Fill = 15;
    group.Append(text);
}

QImage painted(const Group2D &group, int x = 10, int y = 20)
{
    Picture picture(120, 40);
    picture.graphics().DrawObject(group, x, y);
    return picture.image().copy();
}

QImage paintedOneByOne(const Group2D &group, int x = 10, int y = 20)
{
    ItemByItem plain;
    for (const auto &item : group.items())
        plain.Append(item);
    plain.Scale = group.Scale;
    return painted(plain, x, y);
}

} // namespace

TEST(RepeatedBlocks, ChangesAfterTheFirstPaintAreAllPainted)
{
    ASSERT_TRUE(ensureGuiContext());
    const struct
    {
        const char *name;
        std::function<void(Group2D &)> change;
    } changes[] = {
        {"a face in the middle recoloured",
         [](Group2D &g) { g.Item(3 * 800)->FillColor = RGB(0, 160, 0); }},
        {"a label in the middle given another text",
         [](Group2D &g) { static_cast<StringShape &>(*g.Item(3 * 800 + 2)).Text = "Wy"; }},
        {"every item moved along",
         [](Group2D &g) {
             for (int i = 0; i < g.Count(); ++i)
                 g.Item(i)->setX(g.Item(i)->X() + 7.25);
         }},
        {"every outline widened",
         [](Group2D &g) {
             for (int i = 0; i < g.Count(); ++i)
                 g.Item(i)->BorderWidth = 2.6;
         }},
        {"every label made larger",
         [](Group2D &g) {
             for (int i = 2; i < g.Count(); i += 3)
                 static_cast<StringShape &>(*g.Item(i)).TextSize = 19.5;
         }},
        {"blocks appended further along",
         [](Group2D &g) {
             for (int k = 0; k < 40; ++k)
                 appendBlock(g, 15.5);
         }},
        {"one block appended elsewhere", [](Group2D &g) { appendBlock(g, -8.5); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        Group2D group;
        group.Scale = 1.1;
        for (int k = 0; k < 1000; ++k)
            appendBlock(group);
        EXPECT_TRUE(painted(group) == paintedOneByOne(group));
        c.change(group);
        const QImage expected = paintedOneByOne(group);
        EXPECT_TRUE(painted(group) == expected);
        // And on the paints after.
        EXPECT_TRUE(painted(group) == expected);
    }
}

TEST(RepeatedBlocks, DrawnAtTheEndsOfTheIntegers)
{
    ASSERT_TRUE(ensureGuiContext());
    Group2D group;
    for (int k = 0; k < 40; ++k)
        appendBlock(group);
    const int places[][2] = {{INT_MAX, 20},     {INT_MIN, 20},      {10, INT_MAX},
                             {10, INT_MIN},     {INT_MAX - 60, 20}, {INT_MAX, INT_MAX},
                             {-70, INT_MIN + 5}};
    for (const auto &at : places) {
        SCOPED_TRACE(std::to_string(at[0]) + ", " + std::to_string(at[1]));
        EXPECT_TRUE(painted(group, at[0], at[1]) == paintedOneByOne(group, at[0], at[1]));
    }
}

namespace {

// A face and a curved face as the window's group holds a placed case's figures: copies of copies
// of one figure, moved to the place in between, each standing at X = Y = 0. Copies placed apart
// read the same points and differ only in their moves; curves may differ only in their control
// points.
struct Placed
{
    double x = 0, y = 0; // where the face is placed
    double cx = 30.5, cy = 9.5; // the curve's control point
};

void appendPlaced(Group2D &group, const Ref<StraightShape> &face, const Placed &at)
{
    const Ref<StraightShape> moved = face->clone();
    moved->setX(at.x);
    moved->setY(at.y);
    group.Append(moved->clone());
    auto curve = makeRef<StraightShape>();
    curve->AddLine(20.5, 8.5, 40.5, 8.5);
    curve->AddQuad(40.5, 8.5, 20.5, 8.5, at.cx, at.cy);
    translucent(*curve);
    group.Append(curve);
}

} // namespace

TEST(RepeatedBlocks, ItemsDifferingOnlyInTheirMovesOrControlPointsAreEachPainted)
{
    ASSERT_TRUE(ensureGuiContext());
    auto face = makeRef<StraightShape>();
    face->AddLine(0.3, 0.1, 20.3, -9.9);
    face->AddLine(20.3, -9.9, 40.3, 0.6);
    face->AddLine(40.3, 0.6, 20.3, 10.1);
    translucent(*face);
    const Placed usual {5.25, 0.75};
    const struct
    {
        const char *name;
        Placed at;
    } variations[] = {
        {"a face placed elsewhere along x", {usual.x + 0.35, usual.y}},
        {"a face placed elsewhere along y", {usual.x, usual.y - 0.45}},
        {"a curve bent elsewhere along x", {usual.x, usual.y, usual.cx + 4.3}},
        {"a curve bent elsewhere along y", {usual.x, usual.y, usual.cx, usual.cy + 3.7}},
    };
    constexpr int blocks = 1000, varied = 700;
    for (const auto &v : variations)
        for (bool beforeTheFirstPaint : {true, false}) {
            SCOPED_TRACE(std::string(v.name)
                         + (beforeTheFirstPaint ? ", from the start" : ", after the first paint"));
            Group2D group;
            group.Scale = 1.1;
            for (int k = 0; k < blocks; ++k)
                appendPlaced(group, face, k == varied && beforeTheFirstPaint ? v.at : usual);
            if (!beforeTheFirstPaint) {
                EXPECT_TRUE(painted(group) == paintedOneByOne(group));
                // The block's figures take the varied ones' points in place.
                Group2D other;
                appendPlaced(other, face, v.at);
                for (int i = 0; i < 2; ++i)
                    static_cast<StraightShape &>(*group.Item(2 * varied + i)) =
                        static_cast<const StraightShape &>(*other.Item(i));
            }
            const QImage expected = paintedOneByOne(group);
            EXPECT_TRUE(painted(group) == expected);
            EXPECT_TRUE(painted(group) == expected);
        }
}
