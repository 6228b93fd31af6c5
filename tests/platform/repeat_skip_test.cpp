// A group finds its repeated blocks once; items changed or added after that must not be painted
// from what it found then, and a group drawn at the end of the integers must not overflow them.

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

// A translucent face, its outline, a line and a label: repeated, they settle only after a few
// hundred blocks.
void appendBlock(Group2D &group, double shift = 0)
{
    auto face = makeRef<FigureShape>();
    face->AddLine(0 + shift, 0, 20 + shift, -10);
    face->AddLine(20 + shift, -10, 40 + shift, 0.5);
    face->AddLine(40 + shift, 0.5, 20 + shift, 10);
    face->FillColor = RGB(200, 100, 50);
    face->Fill = 12;
    face->BorderColor = RGB(0, 0, 128);
    face->Border = 30;
    face->BorderWidth = 0.7;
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
