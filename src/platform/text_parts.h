#pragma once

// A long text measured, laid out and drawn in parts, with a step between two, drawing exactly
// what Qt draws of it as one. Qt shapes a text as items of at most 4,096 UTF-16 units, each on its
// own: its script, its direction and its characters alone decide its glyphs, and its place is the
// sum of the widths before it, in 1/64 of a pixel (wrapping past 2^31 as Qt's sum does). A part is
// one item: measured and drawn alone, it is the same item. Where Qt gives its first characters (of
// no script of their own, such as digits or replacement characters) the script of a letter
// elsewhere in the text, the part is measured and drawn after that letter and a tab, which begins
// a new item and hands the script on; the letter is drawn unseen. An underlined one is drawn after
// the letter and as many tabs as put it off the picture. A part whose glyphs are off the picture is
// not drawn.

#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

namespace TextParts {

// UTF-16 units of a part at most, Qt's most in one item: a few milliseconds of shaping, and tens
// for the costliest characters (marks on one letter, soft hyphens), which more units would take
// past a tenth of a second.
constexpr qsizetype partUnits = 4096;

struct Part
{
    qsizetype from = 0, length = 0;
    // The letter whose script the part's first characters take, empty when they take their own.
    QString letter;
    // In 1/64 of a pixel of the font, as Qt sums it.
    int32_t width = 0;
    // Where its glyphs may paint, from its start on the baseline; empty when they paint nothing.
    QRectF ink;
    qsizetype glyphs = 0;
};

// The parts of a text longer than one part, or none when it is one part or Qt shapes it as more
// than its items (tabs, line or paragraph separators, objects, right-to-left or embedding
// characters, controls).
std::vector<Part> split(const QString &text);

// The widths of the parts, a step before each; the whole width, as Qt sums it.
int32_t measure(std::vector<Part> &parts, const QString &text, const QFont &font);

// The glyphs of the parts and where they paint, a step before each.
void layOut(std::vector<Part> &parts, const QString &text, const QFont &font);

// Draws the text with its start at `x` (1/64 of a pixel, as Qt takes a point) on the baseline, in
// the painter's font and pen, a step before each part. False, having drawn nothing, when the
// painter maps through a perspective, where no part's box tells whether it shows, or draws other
// than over the picture, or when no line holds the tabs that put an underlined part's letter off
// the picture: the caller draws the text as one.
bool draw(QPainter &painter, const std::vector<Part> &parts, const QString &text, int32_t x);

} // namespace TextParts
