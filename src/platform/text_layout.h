#pragma once

// A text laid out in its font, shared by every text shape that shows the same text in the same
// font and style: a label repeats its characters on every box, and a long code is one shape a
// letter, so a shape holds no more of it than a pointer.

#include "platform/font_name.h"
#include "platform/text_parts.h"

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class StringShape;

// Glyphs come from a font of a fixed pixel size scaled to TextSize, so fractional sizes render at
// their true size.
constexpr double textReferenceSize = 100;

struct TextLayout
{
    // What it was made from.
    std::string text;
    FontName family;
    bool bold = false, italic = false, underline = false;

    QFont font;
    QString shown;
    double width = 0;
    // A long text's parts, measured and laid out one at a time; none for a short one.
    std::vector<TextParts::Part> parts;
    // A text that is one glyph at the origin is drawn as that glyph, without laying it out again.
    bool oneGlyph = false;
    QGlyphRun glyph;

    // True when it shows the shape's text in the shape's font and style.
    bool fits(const StringShape &s) const;
};

// The layout of the shape's text, made once for all shapes alike; valid until the next call.
const TextLayout &layoutOf(const StringShape &s);

// The most layouts a thread keeps for the shapes that ask for them again, and the most bytes of
// text (with the font's name) that they may lay out in all.
constexpr size_t textLayoutsLimit = 32768;
constexpr size_t textLayoutsBytes = size_t(1) << 20;
// How many layouts this thread has made so far, how many it keeps and their bytes of text.
size_t textLayoutsMade();
size_t textLayoutsKept();
size_t textLayoutBytesKept();
