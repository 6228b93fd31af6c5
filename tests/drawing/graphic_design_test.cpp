/*
 * Checks GraphicDesign, which keeps figures, circles, lines and texts in separate lists plus an
 * ordered list of entries such as "shape 1 ~" that name a list and an index, each trailing "~"
 * marking a group's end. Appending writes entries; add copies another design's named shapes in,
 * shifted isometrically by x, y and z; insert does the same as one keyed group, kept in key order
 * by tags holding a key and the group's last entry; spitGroup2D and spitPicture draw in entry
 * order. The helpers below build small shapes at known places so coordinates can be checked
 * exactly.
 */
#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "platform/picture.h"

#include <array>
#include <gtest/gtest.h>

using Drafting::isoCos;

namespace {

using Quad = std::array<double, 4>;

// Segments compare as four numbers, so a failing check shows all of them at once.
Quad coords(const Segment &s)
{
    return {s.x1, s.y1, s.x2, s.y2};
}

// A filled square from (x, y) with side a, in drawing coordinates.
Ref<StraightShape> square(double x, double y, double a, Color colour)
{
    // Code 0 and width 1 give a border width of 1; the second segment runs back along the top, and
    // the first segment's x1 is x, which later tests use to tell figures apart.
    Ref<StraightShape> figure = Drafting::newPen(0, 1, colour, 100, colour, 100);
    figure->addDLine(x, y, x + a, y);
    figure->addDLine(x + a, y + a, x, y + a);
    return figure;
}

Ref<CircleShape> circleAt(double x, double y)
{
    // A 4 by 4 circle placed by its x and y, so shifts can be read off X() and Y().
    auto circle = makeRef<CircleShape>();
    circle->Width = 4;
    circle->Height = 4;
    circle->setX(x);
    circle->setY(y);
    return circle;
}

Ref<LineShape> lineFrom(double x, double y)
{
    // Ends at (x + 10, y + 5), with unit code 0 and width 1.
    return Drafting::drawVectorLine(x, y, x + 10, y + 5, 0, 1, Color {}, 100, Color {}, 100);
}

Ref<TextShape> textAt(double x, double y, const std::string &s)
{
    auto text = makeRef<TextShape>();
    text->Text = s;
    text->setX(x);
    text->setY(y);
    return text;
}

// One shape of the given kind, named by one entry.
Ref<GraphicDesign> single(EntryKind kind)
{
    // One entry of the given kind at index 0; Other names no list, so it gives an empty design.
    auto design = makeRef<GraphicDesign>();
    switch (kind) {
    case EntryKind::Shape:
        design->appendShape(square(0, 0, 1, Color {}));
        break;
    case EntryKind::Oval:
        design->appendOval(circleAt(0, 0));
        break;
    case EntryKind::Line:
        design->appendLine(lineFrom(0, 0));
        break;
    case EntryKind::Text:
        design->appendText(textAt(0, 0, "t"));
        break;
    case EntryKind::Other:
        break;
    }
    return design;
}

std::vector<std::string> entries(std::initializer_list<const char *> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

} // namespace

TEST(GraphicDesign, NewDesignIsEmpty)
{
    // Every list is empty and every number 0, so the first append of each kind gets index 0.
    GraphicDesign d;
    EXPECT_TRUE(d.CSclosed.empty() && d.elements.empty() && d.FSclosed.empty() && d.tags.empty()
                && d.texto.empty() && d.theLines.empty());
    EXPECT_EQ(d.ID, "");
    EXPECT_EQ(d.dimensions, 0);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_EQ(d.tipo, 0);
    EXPECT_EQ(d.height, 0);
    EXPECT_EQ(d.length, 0);
    EXPECT_EQ(d.width, 0);
}

TEST(GraphicDesign, EntriesAreWrittenAndReadByTheGrammar)
{
    GraphicDesign d;
    // Each append returns the new shape's index in its own list, so the oval starts at 0 after two
    // shapes; each mark adds " ~" to the last entry, and marking an empty design raises
    // std::out_of_range.
    EXPECT_EQ(d.appendShape(square(0, 0, 1, Color {})), 0);
    EXPECT_EQ(d.appendShape(square(0, 0, 1, Color {})), 1);
    EXPECT_EQ(d.appendOval(circleAt(0, 0)), 0);
    d.markGroupEnd();
    d.markGroupEnd(); // marks pile up on the same entry
    EXPECT_EQ(d.appendLine(lineFrom(0, 0)), 0);
    EXPECT_EQ(d.appendText(textAt(0, 0, "x")), 0);
    EXPECT_EQ(d.elements, entries({"shape 0", "shape 1", "oval 0 ~ ~", "line 0", "text 0"}));
    EXPECT_THROW(GraphicDesign().markGroupEnd(), std::out_of_range);

    struct Case
    {
        const char *entry;
        EntryKind kind;
        int index;
        bool marked;
    };
    // readEntry takes the kind from the first word and the index from the second, and counts one
    // or more "~" after them as a mark; a trailing space alone is no mark, and an unknown word
    // gives Other with its index still read.
    const Case cases[] = {{"shape 12 ~ ~", EntryKind::Shape, 12, true},
                          {"line 3 ", EntryKind::Line, 3, false},
                          {"oval 0", EntryKind::Oval, 0, false},
                          {"text 4 ~", EntryKind::Text, 4, true},
                          {"curve 1", EntryKind::Other, 1, false}};
    for (const Case &c : cases) {
        const ElementEntry e = GraphicDesign::readEntry(c.entry);
        EXPECT_EQ(e.kind, c.kind) << c.entry;
        EXPECT_EQ(e.index, c.index) << c.entry;
        EXPECT_EQ(e.marked, c.marked) << c.entry;
    }
}

TEST(GraphicDesign, CloneCopiesFiguresAndCirclesAndSharesTextsAndLines)
{
    auto d = makeRef<GraphicDesign>();
    d->FSclosed = {square(0, 0, 1, Color {}), square(5, 5, 2, Color {})};
    d->CSclosed = {circleAt(1, 2)};
    d->theLines = {lineFrom(0, 0)};
    d->texto = {textAt(3, 4, "Q")};
    d->elements = entries({"shape 0", "oval 0", "shape 1 ~", "line 0", "text 0 ~ ~"});
    d->tags = {"5 2"};
    d->ID = "id";
    d->dimensions = 3;
    d->orientation = 4;
    d->tipo = 5;
    d->height = 1.5f;
    d->length = 2.5f;
    d->width = 3.5f;

    // clone makes new figures and circles at the same coordinates but shares lines and texts,
    // copies entries and the scalar fields, and leaves tags behind.
    Ref<GraphicDesign> c = d->clone();
    EXPECT_EQ(c->elements, d->elements);
    ASSERT_EQ(c->FSclosed.size(), 2u);
    ASSERT_EQ(c->CSclosed.size(), 1u);
    EXPECT_NE(c->FSclosed[0], d->FSclosed[0]);
    EXPECT_NE(c->FSclosed[1], d->FSclosed[1]);
    EXPECT_EQ(coords(c->FSclosed[1]->segments()[0]), coords(d->FSclosed[1]->segments()[0]));
    EXPECT_NE(c->CSclosed[0], d->CSclosed[0]);
    EXPECT_EQ(c->CSclosed[0]->X(), 1);
    EXPECT_EQ(c->theLines[0], d->theLines[0]);
    EXPECT_EQ(c->texto[0], d->texto[0]);
    EXPECT_TRUE(c->tags.empty());
    EXPECT_EQ(c->ID, "id");
    EXPECT_EQ(c->dimensions, 3);
    EXPECT_EQ(c->orientation, 4);
    EXPECT_EQ(c->tipo, 5);
    EXPECT_EQ(c->height, 1.5f);
    EXPECT_EQ(c->length, 2.5f);
    EXPECT_EQ(c->width, 3.5f);

    // A Nil circle gives a new, empty design instead of a partial copy.
    d->CSclosed.push_back(nullptr);
    // One Nil circle makes the clone a fresh empty design, not a copy up to the Nil.
    Ref<GraphicDesign> empty = d->clone();
    EXPECT_TRUE(empty->elements.empty() && empty->FSclosed.empty() && empty->ID.empty());
}

TEST(GraphicDesign, AddShiftsByTheIsometricImageAndLeavesYForZEqualToTheRise)
{
    auto source = makeRef<GraphicDesign>();
    source->appendOval(circleAt(100, 50));
    source->appendShape(square(0, 0, 10, Color {}));
    source->appendLine(lineFrom(1, 2));
    source->appendText(textAt(7, 8, "L"));
    source->markGroupEnd();

    GraphicDesign target;
    // The shift is dX = (x + y) * isoCos and dY = (y - x) * 0.5, added after z is subtracted from
    // Y: here dX = 30 * isoCos and the circle's y is (50 - 5) + 5 = 50.
    target.add(source, 10, 20, 5);
    const double dX = 30 * isoCos;
    EXPECT_EQ(target.CSclosed.at(0)->X(), 100 + dX);
    EXPECT_EQ(target.CSclosed.at(0)->Y(), 50);
    EXPECT_EQ(coords(target.FSclosed.at(0)->segments().at(0)), (Quad {dX, 0, 10 + dX, 0}));
    EXPECT_EQ(target.theLines.at(0)->X(), 1 + dX);
    EXPECT_EQ(target.theLines.at(0)->X2, 11 + dX);
    // The line's end moves too: x2 = 1 + 10 + dX, and y2 = (2 + 5 - 5) + 5 = 7.
    EXPECT_EQ(target.theLines.at(0)->Y2, 7);
    EXPECT_EQ(target.texto.at(0)->X(), 7 + dX);
    EXPECT_EQ(target.texto.at(0)->Text, "L");
    // Marks are not carried over; nothing is shared with the source.
    EXPECT_EQ(target.elements, entries({"oval 0", "shape 0", "line 0", "text 0"}));
    EXPECT_NE(target.texto.at(0), source->texto.at(0));
    EXPECT_EQ(source->CSclosed.at(0)->X(), 100);

    // A drop along z and a shift along y - x.
    GraphicDesign other;
    // With x and y swapped, dY = (10 - 20) * 0.5 = -5, so y = (50 - 5) - 5 = 40.
    other.add(source, 20, 10, 5);
    EXPECT_EQ(other.CSclosed.at(0)->Y(), 40);
}

TEST(GraphicDesign, AddAndInsertRoundTheShiftToSingleWithFractions)
{
    // Tenths show the Single rounding of x + y and y - x and the order (Y - z) + dY, which whole
    // numbers hide. Package merges into box views rest on these.
    const float x = 0.1f, y = 0.3f, z = 0.8f;
    // dX and dY round x + y and y - x to Single before scaling; the EXPECT_NE lines prove this
    // differs from unrounded sums, so the check tells the two orders apart.
    const double dX = toSingle(double(x) + double(y)) * isoCos;
    const double dY = toSingle(double(y) - double(x)) * 0.5;
    EXPECT_NE(dX, (double(x) + double(y)) * isoCos);
    EXPECT_NE(dY, (double(y) - double(x)) * 0.5);
    auto source = makeRef<GraphicDesign>();
    source->appendOval(circleAt(0.7, 0.3));
    source->appendLine(lineFrom(0.7, 0.3));
    source->appendText(textAt(0.7, 0.3, "t"));
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "add");
        GraphicDesign d;
        // add and insert must give the same shift to circles, lines and texts.
        insert ? d.insert(1, source, x, y, z) : d.add(source, x, y, z);
        const std::vector<Ref<Object2D>> moved = {d.CSclosed.at(0), d.theLines.at(0),
                                                  d.texto.at(0)};
        for (const Ref<Object2D> &shape : moved) {
            EXPECT_EQ(shape->X(), 0.7 + dX);
            EXPECT_EQ(shape->Y(), (0.3 - double(z)) + dY);
        }
    }
}

TEST(GraphicDesign, AddAppendsUnmarkedEntriesAfterTheTargetsShapes)
{
    auto source = makeRef<GraphicDesign>();
    source->FSclosed = {square(0, 0, 1, Color {})};
    source->texto = {textAt(0, 0, "a")};
    source->elements = entries({"shape 0 ~", "text 0", "curve 1"});
    GraphicDesign target;
    for (int i = 0; i < 3; ++i)
        target.appendShape(square(i, i, 1, Color {}));
    // The source's entries go after the target's three shapes: shape 0 becomes shape 3, its mark
    // is dropped, and curve 1 names no list and is skipped.
    target.add(source, 0, 0, 0);
    EXPECT_EQ(target.elements, entries({"shape 0", "shape 1", "shape 2", "shape 3", "text 0"}));
    EXPECT_EQ(target.FSclosed.size(), 4u);

    // Without entries nothing is added, whatever the lists hold.
    auto bare = makeRef<GraphicDesign>();
    bare->FSclosed = {square(0, 0, 1, Color {})};
    // Shapes that no entry names are not copied.
    target.add(bare, 1, 1, 1);
    EXPECT_EQ(target.FSclosed.size(), 4u);
}

TEST(GraphicDesign, AddFailuresReachTheCaller)
{
    GraphicDesign target;
    EXPECT_THROW(target.add(nullptr, 0, 0, 0), NilObjectException);
    auto source = makeRef<GraphicDesign>();
    source->appendShape(square(0, 0, 1, Color {}));
    source->elements.push_back("shape 5");
    // shape 5 is past the source's one figure, so std::out_of_range reaches the caller after shape
    // 0 has already been added.
    EXPECT_THROW(target.add(source, 0, 0, 0), std::out_of_range);
    EXPECT_EQ(target.elements, entries({"shape 0"})); // kept up to the failure
}

TEST(GraphicDesign, AddIntoItselfEnds)
{
    auto d = makeRef<GraphicDesign>();
    d->appendShape(square(0, 0, 1, Color {}));
    d->appendText(textAt(0, 0, "a"));
    // Only the two entries present at the start are copied, so the loop ends; the text's copy is
    // shifted by (1 + 0) * isoCos.
    d->add(d, 1, 0, 0);
    EXPECT_EQ(d->elements, entries({"shape 0", "text 0", "shape 1", "text 1"}));
    EXPECT_EQ(d->texto.at(1)->X(), isoCos);
}

TEST(GraphicDesign, EntriesNamingNoShapeFailInEveryReader)
{
    // Past the end, negative, beyond Int32, an empty list, a Nil shape.
    for (const char *entry : {"shape 1", "shape -1", "line 1e30", "oval 0", "text 0"}) {
        SCOPED_TRACE(entry);
        auto d = makeRef<GraphicDesign>();
        d->appendShape(square(0, 0, 1, Color {}));
        d->texto.push_back(nullptr);
        d->elements.push_back(entry);
        GraphicDesign target;
        // add and spitGroup2D let each failure through, while insert catches it.
        EXPECT_ANY_THROW(target.add(d, 0, 0, 0));
        EXPECT_ANY_THROW(d->spitGroup2D());
        EXPECT_NO_THROW(target.insert(1, d, 0, 0, 0));
    }
}

TEST(GraphicDesign, BackTrayGivesSingleCoordinates)
{
    GraphicDesign d;
    d.appendShape(square(0, 0, 1, Color {}));
    Ref<StraightShape> pen = Drafting::newPen(0, 1, Color {}, 100, RGB(1, 2, 3), 75);
    // The tray's three figures take the pen's style but are new shapes after the square already
    // there; the pen itself gains no segments.
    d.backTray_(100, 50, 40, 1, pen);

    // Each across value is the constant times a side, rounded to Single: times 100 gives
    // 86.6025390625. Down values start from -0.5 times a side and subtract the wall height 40 * 1:
    // -50 - 40 = -90.
    const double P = toSingle(100 * 0.866025403);
    const double Q = toSingle(150 * 0.866025403);
    const double R = toSingle(50 * 0.866025403);
    EXPECT_EQ(P, 86.6025390625);
    const Quad expected[3][2] = {{{0, 0, 0, -40}, {P, -90, P, -50}},
                                 {{P, -50, P, -90}, {Q, -65, Q, -25}},
                                 {{0, 0, P, -50}, {Q, -25, R, 25}}};
    ASSERT_EQ(d.FSclosed.size(), 4u);
    for (int f = 0; f < 3; ++f) {
        const Ref<StraightShape> &figure = d.FSclosed.at(f + 1);
        ASSERT_EQ(figure->Count(), 2);
        EXPECT_EQ(coords(figure->segments()[0]), expected[f][0]) << f;
        EXPECT_EQ(coords(figure->segments()[1]), expected[f][1]) << f;
        EXPECT_EQ(figure->FillColor, RGB(1, 2, 3));
        EXPECT_EQ(figure->Fill, 75);
        EXPECT_NE(figure, pen);
    }
    EXPECT_EQ(d.elements, entries({"shape 0", "shape 1", "shape 2", "shape 3"}));
    EXPECT_EQ(pen->Count(), 0);

    // Tenths: the wall height c * f is rounded to Single before it is subtracted.
    GraphicDesign tenths;
    tenths.backTray_(0.1f, 0.2f, 0.1f, 0.3f, pen);
    // The wall height c * f is rounded to Single first and then subtracted from the rounded -0.5 *
    // a; the EXPECT_NE proves that subtracting the unrounded product gives another Single.
    const double h = toSingle(double(0.1f) * double(0.3f));
    const double kA = toSingle(0.866025403 * double(0.1f));
    const double halfA = toSingle(-0.5 * double(0.1f));
    ASSERT_EQ(tenths.FSclosed.size(), 3u);
    EXPECT_EQ(coords(tenths.FSclosed.at(0)->segments()[1]),
              (Quad {kA, toSingle(halfA - h), kA, halfA}));
    EXPECT_NE(toSingle(halfA - h), toSingle(halfA - double(0.1f) * double(0.3f)));

    // Without a pen nothing is appended and nothing is raised.
    GraphicDesign bare;
    // A Nil pen leaves the design as it was.
    EXPECT_NO_THROW(bare.backTray_(100, 50, 40, 1, nullptr));
    EXPECT_TRUE(bare.FSclosed.empty() && bare.elements.empty());
}

TEST(GraphicDesign, SpitGroup2DFollowsEntryOrder)
{
    GraphicDesign d;
    d.FSclosed = {square(0, 0, 1, Color {}), square(2, 2, 1, Color {})};
    d.CSclosed = {circleAt(5, 6)};
    d.texto = {textAt(1, 1, "T")};

    // No entries: figures only, in list order.
    Ref<Group2D> figures = d.spitGroup2D();
    ASSERT_EQ(figures->Count(), 2);
    EXPECT_EQ(refCast<StraightShape>(figures->Item(1))->segments()[0].x1, 2);

    d.elements = entries({"text 0", "shape 1 ~", "oval 0", "curve 1"});
    auto given = makeRef<Group2D>();
    given->Append(makeRef<CircleShape>());
    // Items are appended to the given group after its circle, in entry order; curve 1 is skipped,
    // giving 1 + 3 = 4 items, and the text is a copy.
    Ref<Group2D> group = d.spitGroup2D(given);
    EXPECT_EQ(group, given);
    ASSERT_EQ(group->Count(), 4);
    Ref<TextShape> text = refCast<TextShape>(group->Item(1));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, "T");
    EXPECT_NE(text, d.texto[0]);
    Ref<StraightShape> figure = refCast<StraightShape>(group->Item(2));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->segments()[0].x1, 2);
    Ref<CircleShape> circle = refCast<CircleShape>(group->Item(3));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->X(), 5);

    d.elements.push_back("shape 5");
    // An entry past the end of its list raises std::out_of_range.
    EXPECT_THROW(d.spitGroup2D(), std::out_of_range);
}

TEST(GraphicDesign, GroupSharingTextsHoldsTheDesignsOwnTextsAndLines)
{
    GraphicDesign d;
    d.FSclosed = {square(0, 0, 1, Color {})};
    d.CSclosed = {circleAt(5, 6)};
    d.theLines = {lineFrom(1, 2)};
    d.texto = {textAt(1, 1, "T")};
    d.elements = entries({"text 0", "shape 0", "line 0 ~", "oval 0"});
    auto given = makeRef<Group2D>();
    given->Append(makeRef<CircleShape>());
    // All four entries follow the given circle, so items 1 to 4 are text, figure, line and circle,
    // in entry order.
    const Ref<Group2D> group = d.spitGroup2DSharingTexts(given);
    EXPECT_EQ(group, given);
    ASSERT_EQ(group->Count(), 5);
    // Texts and lines are the design's own, as its clone shares them.
    EXPECT_EQ(group->Item(1).get(), d.texto[0].get());
    EXPECT_EQ(group->Item(3).get(), d.theLines[0].get());
    // Figures and circles are copies, as spitGroup2D makes them: a change stays with the copy.
    const Ref<StraightShape> figure = refCast<StraightShape>(group->Item(2));
    ASSERT_TRUE(figure);
    EXPECT_NE(figure, d.FSclosed[0]);
    figure->setX(10);
    EXPECT_EQ(d.FSclosed[0]->segments()[0].x1, 0);
    EXPECT_NE(group->Item(4).get(), d.CSclosed[0].get());
    // The plain group copies every kind.
    const Ref<Group2D> copies = d.spitGroup2D();
    EXPECT_NE(copies->Item(0).get(), d.texto[0].get());
    EXPECT_NE(copies->Item(2).get(), d.theLines[0].get());
}

TEST(GraphicDesign, InsertKeepsKeyedGroupsInKeyOrder)
{
    GraphicDesign d;
    auto first = makeRef<GraphicDesign>();
    first->appendShape(square(1, 0, 1, Color {}));
    first->appendLine(lineFrom(1, 0));
    // A group's tag is its key and the index of its last entry, which takes the mark: two entries
    // give "5 1".
    d.insert(5, first, 0, 0, 0);
    EXPECT_EQ(d.elements, entries({"shape 0", "line 0 ~"}));
    EXPECT_EQ(d.tags, entries({"5 1"}));

    auto second = makeRef<GraphicDesign>();
    second->appendOval(circleAt(2, 0));
    second->appendShape(square(2, 0, 1, Color {}));
    // Key 3 goes before key 5: its entries take indices 0 and 1, the old ones move to 2 and 3 with
    // tag "5 3", and the old figure becomes shape 1 because figures follow entry order; the
    // renumbered entry keeps a trailing space.
    d.insert(3, second, 0, 0, 0);
    EXPECT_EQ(d.elements, entries({"oval 0", "shape 0 ~", "shape 1 ", "line 0 ~"}));
    EXPECT_EQ(d.tags, entries({"3 1", "5 3"}));

    // A second group under key 5 goes after the first one, at the end.
    d.insert(5, single(EntryKind::Text), 0, 0, 0);
    EXPECT_EQ(d.elements, entries({"oval 0", "shape 0 ~", "shape 1 ", "line 0 ~", "text 0 ~"}));
    EXPECT_EQ(d.tags, entries({"3 1", "5 3", "5 4"}));

    auto fourth = makeRef<GraphicDesign>();
    fourth->appendShape(square(4, 0, 1, Color {}));
    // Key 4 lands between 3 and 5: its figure takes index 1, pushing the first call's figure to 2,
    // and each later tag moves up by one.
    d.insert(4, fourth, 0, 0, 0);
    EXPECT_EQ(d.elements,
              entries({"oval 0", "shape 0 ~", "shape 1 ~", "shape 2 ", "line 0 ~", "text 0 ~"}));
    EXPECT_EQ(d.tags, entries({"3 1", "4 2", "5 4", "5 5"}));

    // Figures from calls 2, 4 and 1, in that order.
    ASSERT_EQ(d.FSclosed.size(), 3u);
    EXPECT_EQ(d.FSclosed[0]->segments()[0].x1, 2);
    EXPECT_EQ(d.FSclosed[1]->segments()[0].x1, 4);
    EXPECT_EQ(d.FSclosed[2]->segments()[0].x1, 1);
    EXPECT_EQ(d.CSclosed.size(), 1u);
    EXPECT_EQ(d.theLines.size(), 1u);
    EXPECT_EQ(d.texto.size(), 1u);
}

TEST(GraphicDesign, InsertShiftsLikeAddAndMarksOnce)
{
    GraphicDesign d;
    d.insert(5, single(EntryKind::Shape), 0, 0, 0);
    auto source = makeRef<GraphicDesign>();
    source->appendOval(circleAt(100, 50));
    source->markGroupEnd();
    source->appendText(textAt(0, 0, "a"));
    source->markGroupEnd();
    source->markGroupEnd();
    // The source's own marks are dropped; only the group's last entry, text 0, is marked, once.
    d.insert(1, source, 20, 10, 5);
    EXPECT_EQ(d.CSclosed.at(0)->X(), 100 + 30 * isoCos);
    EXPECT_EQ(d.CSclosed.at(0)->Y(), 40);
    EXPECT_EQ(d.elements, entries({"oval 0", "text 0 ~", "shape 0 ~"}));
    EXPECT_EQ(d.tags, entries({"1 1", "5 2"}));

    // The path to the end marks once too.
    d.insert(9, source, 0, 0, 0);
    EXPECT_EQ(d.elements, entries({"oval 0", "text 0 ~", "shape 0 ~", "oval 1", "text 1 ~"}));
    EXPECT_EQ(d.tags, entries({"1 1", "5 2", "9 4"}));

    // A failure ends it quietly.
    auto broken = makeRef<GraphicDesign>();
    broken->elements = entries({"shape 3"});
    // A source naming a missing figure and a Nil source both leave the tags as they were.
    EXPECT_NO_THROW(d.insert(0, broken, 0, 0, 0));
    EXPECT_NO_THROW(d.insert(0, nullptr, 0, 0, 0));
    EXPECT_EQ(d.tags.size(), 3u);
}

TEST(GraphicDesign, InsertOfItselfOrOfANamelessSourceKeepsGroupsAndTags)
{
    auto d = makeRef<GraphicDesign>();
    d->insert(5, single(EntryKind::Shape), 0, 0, 0);
    d->insert(7, single(EntryKind::Line), 0, 0, 0);
    // Into itself, before its own groups: the whole design once more, as one group.
    d->insert(1, d, 0, 0, 0);
    const std::vector<std::string> grouped =
        entries({"shape 0", "line 0 ~", "shape 1 ~", "line 1 ~"});
    const std::vector<std::string> tags = entries({"1 1", "5 2", "7 3"});
    EXPECT_EQ(d->elements, grouped);
    EXPECT_EQ(d->tags, tags);

    // A source that names no shape makes no group, neither at the end nor before a group.
    auto nameless = makeRef<GraphicDesign>();
    nameless->FSclosed = {square(0, 0, 1, Color {})};
    nameless->elements = entries({"curve 0"});
    // curve 0 copies nothing, so no tag is written and FSclosed keeps its two figures.
    d->insert(9, nameless, 0, 0, 0);
    d->insert(0, nameless, 0, 0, 0);
    EXPECT_EQ(d->elements, grouped);
    EXPECT_EQ(d->tags, tags);
    EXPECT_EQ(d->FSclosed.size(), 2u);
}

TEST(GraphicDesign, SpitPictureDrawsScaledAndPlacedWithSilhouette)
{
    GraphicDesign d;
    d.appendShape(square(0, 0, 100, RGB(255, 0, 0)));
    // The text holds scale, x and y: the square of side 100 at 0.5 covers pixels 10 to 60 across
    // and 20 to 70 down, on white.
    Ref<Picture> picture = d.spitPicture(nullptr, "0.5 10 20", 200, 100);
    ASSERT_EQ(picture->Width(), 200);
    ASSERT_EQ(picture->Height(), 100);
    const RGBSurface surface = picture->rgbSurface();
    EXPECT_EQ(surface.Pixel(35, 45), RGB(255, 0, 0));
    EXPECT_EQ(surface.Pixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(surface.Pixel(65, 45), RGB(255, 255, 255)); // past the half-size square
    // The mask is black where a figure is drawn and white elsewhere.
    const RGBSurface mask = picture->Mask()->rgbSurface();
    EXPECT_EQ(mask.Pixel(35, 45), Color {});
    EXPECT_EQ(mask.Pixel(65, 45), RGB(255, 255, 255));
    // The design itself keeps its colours.
    EXPECT_EQ(d.FSclosed[0]->FillColor, RGB(255, 0, 0));
}

TEST(GraphicDesign, MergedDesignPaintsLaterFiguresOverEarlierOnes)
{
    auto blue = makeRef<GraphicDesign>();
    blue->appendShape(square(0, 0, 40, RGB(0, 0, 255)));
    auto red = makeRef<GraphicDesign>();
    red->appendShape(square(0, 0, 40, RGB(255, 0, 0)));

    auto merged = makeRef<GraphicDesign>();
    merged->add(blue, 0, 0, 0);
    merged->add(red, 0, 0, 0); // same place, later: covers the blue one
    merged->add(blue, 40, 0, 0); // beside them, up and to the right
    // Scale 1 at (10, 50): the first two squares cover x 10 to 50 and y 50 to 90, so (30, 70)
    // shows the later red one.
    Ref<Picture> picture = merged->spitPicture(nullptr, "1 10 50", 120, 100);
    const RGBSurface surface = picture->rgbSurface();
    EXPECT_EQ(surface.Pixel(30, 70), RGB(255, 0, 0));
    // The third square is shifted 40 * isoCos across and (0 - 40) * 0.5 = -20 down, so this x and
    // row 50 fall inside it.
    const int x = 10 + toInt32(40 * isoCos) + 20;
    EXPECT_EQ(surface.Pixel(x, 50), RGB(0, 0, 255));

    // Entry order, not list order, decides what is on top.
    merged->elements = entries({"shape 1", "shape 0"});
    // Only the two named entries are drawn now, red first, so the blue one ends on top.
    Ref<Picture> again = merged->spitPicture(nullptr, "1 10 50", 120, 100);
    const RGBSurface reordered = again->rgbSurface();
    EXPECT_EQ(reordered.Pixel(30, 70), RGB(0, 0, 255));
}
