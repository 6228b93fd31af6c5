// Long texts measured, laid out and drawn in parts: the same width and the same pixels as Qt gives
// the text whole, with a step between two parts, and a stop at one of those steps ending the work.

#include "../app/work_hooks.h"
#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/text_layout.h"
#include "platform/text_parts.h"
#include "platform/work_limits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <string_view>
#include <thread>

namespace {

std::string repeated(const std::string &unit, size_t times)
{
    std::string s;
    s.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

std::string letters(size_t count)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += char('A' + i % 26);
    return s;
}

// A text shape as the drawings make them, on a picture of w x h.
struct Case
{
    const char *name;
    std::string text;
    double size, x, y;
    int w = 600, h = 400;
    const char *font = "Courier New";
    bool underline = false;
    // When set, x is where that part begins on the picture, rather than the text's middle.
    int atPart = -1;
    // Whether the whole text paints anything: it is off the picture, or too small to touch a pixel.
    bool shows = true;
};

StringShape shapeOf(const Case &c)
{
    StringShape s;
    s.Text = c.text;
    s.TextFont = c.font;
    s.TextSize = c.size;
    s.Underline = c.underline;
    s.setY(c.y);
    double x = c.x;
    if (c.atPart >= 0) {
        // The text's middle goes where that part's start is then at c.x.
        const TextLayout &layout = layoutOf(s);
        double before = 0;
        for (int p = 0; p < c.atPart; ++p)
            before += layout.parts.at(size_t(p)).width / 64.0;
        x -= (before - layout.width / 2) * c.size / textReferenceSize;
    }
    s.setX(x);
    return s;
}

QImage blank(const Case &c)
{
    QImage image(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The painter as a text shape's paint sets it, the text's font in place.
void prepare(QPainter &painter, const StringShape &s, const TextLayout &layout)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QTransform t;
    t.translate(s.X(), s.Y());
    t.scale(s.TextSize / textReferenceSize, s.TextSize / textReferenceSize);
    painter.setWorldTransform(t);
    painter.setPen(QPen(QColor(0, 0, 0, 255), 1));
    painter.setFont(layout.font);
}

// What Qt draws of the text whole, centred as a text shape centres it.
QImage drawnWhole(const Case &c, const StringShape &s, const TextLayout &layout,
                  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    QImage image = blank(c);
    QPainter painter(&image);
    prepare(painter, s, layout);
    painter.setCompositionMode(mode);
    const double width = QFontMetricsF(layout.font).horizontalAdvance(layout.shown);
    painter.drawText(QPointF(-width / 2, 0), layout.shown);
    return image;
}

// What the shape paints.
QImage paintedBy(const Case &c, const StringShape &s,
                 QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    QImage image = blank(c);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(mode);
    s.paint(painter);
    return image;
}

const std::string stray = "A" + std::string(300000, '\x80');

// A label on a box's width face: 60 pixels of text size shared by its characters, in the middle of
// the 64 x 64 square. Long, its glyphs are too small to touch a pixel.
Case texture(const char *name, const std::string &text, size_t characters)
{
    return {name, text, 60.0 / double(characters), 32, 20, 64, 64, "courier", false, -1, false};
}

// Replacement characters (stray bytes) taking the script of the letter before them, part after
// part; the one-letter label of 900,000 stray bytes, whose width passes what Qt's sum holds;
// letters too small to see; digits after Cyrillic, and after and before Devanagari (whose script
// shapes them otherwise than they shape alone, and here with no font that draws them); marks where
// an item begins; letters outside the 16-bit range, one of them split between two items; ideographs
// of a font of their own; an underline, and underlines where parts after their letter meet, of one
// font and of two (each underlined on its own). A part after its letter whose start lies within the
// letter's and the tab's width of the right edge, and one whose baseline lies below the bottom
// edge, their tops showing. Labels of width faces, where the letter before a part lies further left
// than any line reaches; small digits on a wide picture, far right of their letter.
const Case cases[] = {
    {"stray bytes, the middle shows", stray, 75, 300, 200},
    {"stray bytes where a part begins", stray, 75, 300, 200, 600, 400, "Courier New", false, 3},
    {"stray bytes where they begin", stray, 75, 100, 200, 600, 400, "Courier New", false, 0},
    {"stray bytes, a part begins near the right edge", stray, 75, 580, 200, 600, 400, "Courier New",
     false, 3},
    {"stray bytes, the baseline below the bottom edge", stray, 75, 300, 402},
    {"900,000 stray bytes", "A" + std::string(900000, '\x80'), 75, 300, 200, 600, 400,
     "Courier New", false, -1, false},
    {"stray bytes in a texture", "A" + std::string(300000, '\x80'), 60, 32, 20, 64, 64},
    {"900,000 letters in a texture", letters(900000), 60.0 / 900000, 32, 20, 64, 64, "Courier New",
     false, -1, false},
    {"letters, spaces and digits", repeated("Label 12, ", 5000), 30, 300, 200},
    {"digits after Cyrillic", "\xD0\x96" + repeated("0123456789", 5000) + "Zz", 40, 300, 200},
    {"digits after a Devanagari letter", "\xE0\xA4\x95" + repeated("0123456789", 5000), 40, 300,
     200, 600, 400, "Courier New", false, -1, false},
    {"digits before a Devanagari letter", repeated("0123456789", 5000) + "\xE0\xA4\x95", 40, 300,
     200, 600, 400, "Courier New", false, -1, false},
    {"marks where items begin", repeated("ab\xCC\x81", 20000), 40, 300, 200},
    {"letters of two units", "x" + repeated("\xF0\x90\x90\x80", 20000), 40, 300, 200},
    {"a pair split between items", "x" + repeated("\xF0\x9D\x90\x80", 20000), 40, 300, 200, 600,
     400, "Courier New", false, 1},
    {"ideographs and digits",
     repeated("\xE6\xBC\xA2"
              "12",
              10000),
     40, 300, 200},
    {"another font, underlined", repeated("Under 1 ", 5000), 40, 300, 200, 600, 400, "System",
     true},
    {"digits after a letter, underlined, where a part begins", "A" + repeated("1234567 ", 5000), 40,
     300, 200, 600, 400, "System", true, 3},
    {"digits and a symbol of another font after a letter, underlined",
     "A" + repeated("12\xE2\x88\xB0 ", 10000), 40, 300, 200, 600, 400, "Courier New", true, 3},
    texture("digits after a letter in a texture", "A" + std::string(99999, '0'), 100000),
    texture("marks on a letter in a texture", "A" + repeated("\xCC\x81", 100000), 100001),
    texture("Thai in a texture", "A" + repeated("\xE0\xB8\x81\xE0\xB8\xB1\xE0\xB8\x9A", 30000),
            90001),
    texture("Devanagari in a texture",
            "A" + repeated("\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 30000), 90001),
    {"small digits after a letter, far right", "A" + std::string(100000, '0'), 0.5, 30000, 8, 60000,
     16},
};

} // namespace

TEST(TextParts, ALongTextInPartsHasTheWidthAndPixelsOfTheWholeText)
{
    ASSERT_TRUE(ensureGuiContext());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StringShape s = shapeOf(c);
        const TextLayout &layout = layoutOf(s);
        ASSERT_FALSE(layout.parts.empty());
        EXPECT_EQ(layout.width, QFontMetricsF(layout.font).horizontalAdvance(layout.shown));
        EXPECT_FALSE(layout.oneGlyph);

        const QImage whole = drawnWhole(c, s, layout);
        // The parts alone, and the shape as it paints.
        QImage parts = blank(c);
        {
            QPainter painter(&parts);
            prepare(painter, s, layout);
            EXPECT_TRUE(TextParts::draw(painter, layout.parts, layout.shown,
                                        int32_t(-layout.width / 2 * 64)));
        }
        EXPECT_EQ(whole != blank(c), c.shows);
        EXPECT_TRUE(parts == whole);
        EXPECT_TRUE(paintedBy(c, s) == whole);
    }
}

TEST(TextParts, APainterThatWritesThePenInPlaceOfThePictureDrawsTheWholeText)
{
    ASSERT_TRUE(ensureGuiContext());
    // A part's letter stands on the picture before it.
    const Case &c = cases[1];
    const StringShape s = shapeOf(c);
    const TextLayout &layout = layoutOf(s);
    ASSERT_FALSE(layout.parts.at(3).letter.isEmpty());
    const QImage whole = drawnWhole(c, s, layout, QPainter::CompositionMode_Source);
    EXPECT_NE(whole, blank(c));
    EXPECT_TRUE(paintedBy(c, s, QPainter::CompositionMode_Source) == whole);
}

TEST(TextParts, ShortTextsAndTextsQtShapesAcrossItemsAreNotSplit)
{
    ASSERT_TRUE(ensureGuiContext());
    EXPECT_TRUE(TextParts::split(QString(TextParts::partUnits, u'a')).empty());
    EXPECT_EQ(TextParts::split(QString(TextParts::partUnits + 1, u'a')).size(), 2u);
    // A tab's width, a right-to-left letter's level and a line separator's item depend on what
    // stands around them.
    for (const char16_t odd : {u'\t', u'\x5D0', u'\x2028', u'\xFFFC', u'\x9C'}) {
        QString text(3 * TextParts::partUnits, u'a');
        text[TextParts::partUnits * 2] = QChar(odd);
        EXPECT_TRUE(TextParts::split(text).empty()) << int(odd);
    }
}

TEST(TextParts, MeasuringLayingOutAndDrawingALongTextStepBetweenItsParts)
{
    ASSERT_TRUE(ensureGuiContext());
    // Laid out on a thread of its own: the layouts kept are the thread's, so it is laid out here.
    std::thread([] {
        const Case c = cases[0];
        const StringShape s = shapeOf(c);
        const size_t parts = TextParts::split(QString::fromStdString(c.text)).size();
        int measure = 0, layOut = 0, draw = 0;
        {
            WorkLimits::Meter meter;
            WorkLimits::ScopedStepTrace trace(
                [&](WorkLimits::Mark mark, const std::source_location &where) {
                    if (mark != WorkLimits::Mark::Step)
                        return;
                    const std::string_view f = where.function_name();
                    measure += f.find("TextParts::measure") != std::string_view::npos;
                    layOut += f.find("TextParts::layOut") != std::string_view::npos;
                    draw += f.find("TextParts::draw") != std::string_view::npos;
                });
            QImage image = blank(c);
            QPainter painter(&image);
            s.paint(painter);
        }
        EXPECT_EQ(measure, int(parts));
        EXPECT_EQ(layOut, int(parts));
        // Each part is looked at, and those that show are drawn, a step before each.
        EXPECT_GT(draw, int(parts));

        // A stop at any of them stops the paint there; the next paint lays the text out afresh.
        const int steps = measure + layOut + draw;
        for (const int k : {1, int(parts), steps / 2, steps}) {
            SCOPED_TRACE(k);
            StringShape other = s;
            other.Text = c.text + std::to_string(k);
            WorkLimits::Meter meter;
            StopAtStep stop(k, WorkLimits::Limit::Cancel);
            QImage image = blank(c);
            QPainter painter(&image);
            EXPECT_THROW(other.paint(painter), WorkLimits::Stop);
            EXPECT_TRUE(stop.stopped());
        }
    }).join();
}
