// A group finds its repeated blocks once; items changed or added after that must not be painted
// from what it found then, and a group drawn at the end of the integers must not overflow them.
// Painting the blocks steps often enough for a stop to come at once.

#include "drawing/shapes.h"
#include "item_by_item.h"
#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "platform/repeat_skip.h"
#include "platform/work_limits.h"

#include <QImage>
#include <QPainter>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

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

namespace {

// What the repeated-block painter drew, and the steps of the work around it.
struct Tally
{
    int drawn = 0;
    int steps = 0;
    // The steps before each item drawn, since the item before.
    std::vector<int> stepsBefore;
    int sinceDraw = 0;
};
Tally *tally = nullptr;

// A figure that tells the tally when it is drawn.
class CountedFigure : public FigureShape
{
public:
    void draw(QPainter &painter) const override
    {
        if (tally) {
            ++tally->drawn;
            tally->stepsBefore.push_back(tally->sinceDraw);
            tally->sinceDraw = 0;
        }
        FigureShape::draw(painter);
    }
};

// Blocks of three translucent figures, each over all of a small image and beyond, so that a block
// changes the whole picture again for a few dozen blocks; in one colour alone when given, which
// on black changes one channel of the pixels alone.
std::vector<Ref<Object2D>> coveringBlocks(int blocks, std::optional<Color> only = std::nullopt)
{
    std::vector<Ref<Object2D>> items;
    for (int b = 0; b < blocks; ++b)
        for (int k = 0; k < 3; ++k) {
            auto f = makeRef<CountedFigure>();
            f->AddLine(-50 - k, -40 - k, 150, -30);
            f->AddLine(150, -30, 120, 90 + k);
            f->AddLine(120, 90 + k, -40, 80 + k);
            translucent(*f);
            if (only)
                f->FillColor = f->BorderColor = *only;
            items.push_back(f);
        }
    return items;
}

constexpr int imageWidth = 48, imageHeight = 20;

QImage blank(QImage::Format format, Qt::GlobalColor background = Qt::white)
{
    QImage image(imageWidth, imageHeight, format);
    image.fill(background);
    return image;
}

// How many blocks a painter comparing the whole image, copied, with QImage's operator== paints.
int blocksUntilUnchanged(const std::vector<Ref<Object2D>> &items, QImage::Format format,
                         Qt::GlobalColor background)
{
    QImage image = blank(format, background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t block = 0; block < items.size(); block += 3) {
        const QImage before = image.copy();
        for (size_t k = block; k < block + 3; ++k)
            items[k]->draw(painter);
        if (image.copy() == before)
            return int(block / 3) + 1;
    }
    return int(items.size() / 3);
}

} // namespace

TEST(RepeatedBlocks, AStepComesBeforeEveryItemAndEveryBandCopiedOrCompared)
{
    // A block of large translucent figures takes seconds at a large canvas, and so does copying
    // and comparing what it covers: a stop must not wait for a whole block. Each band of the
    // image is copied before the block and compared after it until one differs, a step before
    // each, and each item has a step of its own. The picture and the block it stops at are those
    // of comparing the whole image at once.
    ASSERT_TRUE(ensureGuiContext());
    WorkLimits::ScopedLimits roomy({3600, uint64_t(64) << 30});
    const struct
    {
        QImage::Format format;
        size_t bandBytes;
        int bands;
        std::optional<Color> only; // on black
    } cases[] = {
        {QImage::Format_ARGB32_Premultiplied, repeatBandBytes, 1, {}},
        {QImage::Format_ARGB32_Premultiplied, 1, imageHeight, {}},
        {QImage::Format_ARGB32_Premultiplied, imageWidth * 4 * 3, (imageHeight + 2) / 3, {}},
        {QImage::Format_RGB32, imageWidth * 4 * 7, (imageHeight + 6) / 7, {}},
        {QImage::Format_RGB16, 1, imageHeight, {}},
        {QImage::Format_RGB888, imageWidth * 3 * 5, imageHeight / 5, {}},
        // Each channel alone changes: a compare that misses one stops too early.
        {QImage::Format_RGB32, 1, imageHeight, RGB(255, 0, 0)},
        {QImage::Format_RGB32, 1, imageHeight, RGB(0, 255, 0)},
        {QImage::Format_RGB32, 1, imageHeight, RGB(0, 0, 255)},
        {QImage::Format_ARGB32_Premultiplied, 1, imageHeight, RGB(0, 0, 255)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.format)) + ", " + std::to_string(c.bandBytes) + ", "
                     + std::to_string(c.only ? int64_t(c.only->rgb) : -1));
        const Qt::GlobalColor background = c.only ? Qt::black : Qt::white;
        const std::vector<Ref<Object2D>> items = coveringBlocks(300, c.only);
        const RepeatPlan plan = planRepeats(items);
        ASSERT_EQ(plan.runs.size(), 1u);
        const RepeatRun run = plan.runs.front();
        ASSERT_EQ(run.from, 3u);
        ASSERT_EQ(run.period, 3u);
        QImage image = blank(c.format, background);
        Tally counted;
        tally = &counted;
        {
            WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
                ++counted.steps;
                ++counted.sinceDraw;
                return std::nullopt;
            });
            WorkLimits::Meter meter;
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The block before the run, as the group paints it.
            for (size_t k = 0; k < run.from; ++k)
                items[k]->draw(painter);
            counted.stepsBefore.clear();
            paintRepeats(painter, image, items, run, c.bandBytes);
        }
        tally = nullptr;
        const int blocks = int(counted.stepsBefore.size()) / 3;
        ASSERT_EQ(counted.stepsBefore.size() % 3, 0u);
        EXPECT_EQ(blocks + 1, blocksUntilUnchanged(items, c.format, background));
        EXPECT_GT(blocks, 5);
        for (size_t i = 0; i < counted.stepsBefore.size(); ++i) {
            // A block's first item: its bands copied, after the block before's compare (which
            // ends at its first band, changed all over).
            const int least = i % 3 ? 1 : i == 0 ? c.bands + 1 : c.bands + 2;
            ASSERT_GE(counted.stepsBefore[i], least) << "item " << i;
        }
        // After the last block, its compare: a step a band until the change is found, or for
        // every band of the block that changed nothing.
        EXPECT_EQ(counted.sinceDraw, c.bands);

        QImage expected = blank(c.format, background);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const Ref<Object2D> &item : items)
                item->draw(painter);
        }
        EXPECT_TRUE(image == expected);
    }
}

TEST(RepeatedBlocks, AStopAtAnyStepOfTheRepeatedBlocksEndsThemThere)
{
    // A stop raised at each step in turn leaves the painter at once: no item is drawn after it.
    ASSERT_TRUE(ensureGuiContext());
    WorkLimits::ScopedLimits roomy({3600, uint64_t(64) << 30});
    const std::vector<Ref<Object2D>> items = coveringBlocks(300);
    const RepeatRun run = planRepeats(items).runs.at(0);
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        QImage image = blank(QImage::Format_ARGB32_Premultiplied);
        Tally counted;
        tally = &counted;
        int drawnAtStop = -1;
        bool stopped = false;
        {
            WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
                if (++counted.steps != k)
                    return std::nullopt;
                drawnAtStop = counted.drawn;
                return WorkLimits::Limit::Cancel;
            });
            WorkLimits::Meter meter;
            QPainter painter(&image);
            try {
                paintRepeats(painter, image, items, run, imageWidth * 4 * 4);
            } catch (const WorkLimits::Stop &stop) {
                stopped = true;
                EXPECT_TRUE(stop.cancelled());
            }
        }
        tally = nullptr;
        if (counted.steps < k) {
            // Past the last step: painted to the end.
            EXPECT_FALSE(stopped);
            EXPECT_GT(k, 40);
            break;
        }
        ASSERT_TRUE(stopped);
        ASSERT_EQ(counted.drawn, drawnAtStop);
    }
}
