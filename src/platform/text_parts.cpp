// A long text in parts of whole items, measured and drawn as Qt measures and draws it whole.

#include "platform/text_parts.h"

#include "platform/work_limits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace TextParts {

namespace {

// Whether Qt gives the character nothing but a script, a direction left to right and glyphs: no
// tab, separator or object item of its own, no level of a right-to-left run, no end of the text
// that horizontalAdvance stops at (U+009C, a control).
bool plain(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFFFC)
        return false;
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirPDF:
    case QChar::DirRLI:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirB:
    case QChar::DirS:
        return false;
    default:
        return true;
    }
}

bool isMark(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining
        || k == QChar::Mark_Enclosing;
}

// The code point at `i` and its units.
char32_t codePoint(const QString &text, qsizetype i, qsizetype &units)
{
    const auto *u = text.utf16();
    units = 1;
    if (QChar::isHighSurrogate(u[i]) && i + 1 < text.size() && QChar::isLowSurrogate(u[i + 1])) {
        units = 2;
        return QChar::surrogateToUcs4(u[i], u[i + 1]);
    }
    return u[i];
}

// A letter of a script of its own that is no mark: where it stands first, a part's characters
// take the script Qt gives them in the whole text.
bool setsScript(char32_t c)
{
    return QChar::script(c) > QChar::Script_Common && !isMark(c);
}

// 1/64 of a pixel, as Qt's width was before it became a real number; wrapped as Qt's sums wrap.
int32_t fixed(double width)
{
    return int32_t(uint32_t(uint64_t(std::llround(width * 64))));
}

int32_t advance(const QFontMetricsF &metrics, const QString &text)
{
    return fixed(metrics.horizontalAdvance(text));
}

// Where the glyphs of text[from, from + length) of a one-line layout of `text` may paint, from
// `lead` on its baseline: the glyphs' places and the union of their boxes.
QRectF inkOf(const QString &text, const QFont &font, qsizetype from, qsizetype length, double lead,
             qsizetype &glyphs)
{
    QTextLayout layout(text, font);
    // Kept from the line's layout for its glyphs, which are otherwise shaped again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double baseline = line.isValid() ? line.ascent() : 0;
    QRectF ink;
    glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns(int(from), int(length))) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (indexes.isEmpty())
            continue;
        glyphs += indexes.size();
        const QRawFont raw = run.rawFont();
        std::unordered_map<quint32, QRectF> boxes;
        QRectF box;
        double left = positions[0].x(), right = left, top = positions[0].y(), bottom = top;
        for (qsizetype g = 0; g < indexes.size(); ++g) {
            auto [at, made] = boxes.try_emplace(indexes[g]);
            if (made) {
                at->second = raw.boundingRect(indexes[g]);
                box = box.united(at->second);
            }
            left = std::min(left, positions[g].x());
            right = std::max(right, positions[g].x());
            top = std::min(top, positions[g].y());
            bottom = std::max(bottom, positions[g].y());
        }
        if (box.isNull())
            continue;
        ink = ink.united(QRectF(left + box.left(), top + box.top(), right - left + box.width(),
                                bottom - top + box.height())
                             .translated(-lead, -baseline));
    }
    // An underline runs along the whole item.
    if (font.underline() && glyphs > 0) {
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text.mid(from, length));
        ink = ink.united(QRectF(std::min(0.0, width), -2 * metrics.height(), std::abs(width),
                                4 * metrics.height()));
    }
    return ink;
}

// Device pixels around a glyph's box that its drawing may still touch: the edge a smoothed glyph
// covers in part, and what hinting moves.
constexpr double inkMargin = 4;

} // namespace

std::vector<Part> split(const QString &text)
{
    const qsizetype n = text.size();
    if (n <= partUnits)
        return {};

    // Qt's scripts: a run of one script begins at a letter of another script that is no mark;
    // characters of no script of their own (common, inherited, unknown) and marks go on in the
    // script before them, and those before the first letter take its script.
    struct Run
    {
        qsizetype from;
        int script;
        qsizetype letter; // the letter that set it, -1 for none
    };
    std::vector<Run> runs;
    Run run {0, QChar::Script_Common, -1};
    for (qsizetype i = 0, units = 1; i < n; i += units) {
        const char32_t c = codePoint(text, i, units);
        if (!plain(c))
            return {};
        const int script = QChar::script(c);
        if (script == run.script || script <= QChar::Script_Common)
            continue;
        if (run.script <= QChar::Script_Common) {
            run.script = script;
            run.letter = i;
        } else if (!isMark(c)) {
            runs.push_back(run);
            run = {i, script, i};
        }
    }
    runs.push_back(run);

    // Items of at most partUnits from each run's start, a part each.
    std::vector<Part> parts;
    for (size_t r = 0; r < runs.size(); ++r) {
        const qsizetype end = r + 1 < runs.size() ? runs[r + 1].from : n;
        for (qsizetype item = runs[r].from; item < end; item += partUnits) {
            const qsizetype length = std::min(partUnits, end - item);
            Part part;
            part.from = item;
            part.length = length;
            qsizetype units = 1;
            if (runs[r].script > QChar::Script_Common
                && !setsScript(codePoint(text, item, units))) {
                codePoint(text, runs[r].letter, units);
                part.letter = text.mid(runs[r].letter, units);
            }
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

int32_t measure(std::vector<Part> &parts, const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    uint32_t sum = 0;
    for (Part &part : parts) {
        WorkLimits::check();
        const QString piece = text.mid(part.from, part.length);
        if (part.letter.isEmpty()) {
            part.width = advance(metrics, piece);
        } else {
            // After the letter and a tab, which begins an item and passes the letter's script on.
            const QString before = part.letter + u'\t';
            part.width = int32_t(uint32_t(advance(metrics, before + piece))
                                 - uint32_t(advance(metrics, before)));
        }
        sum += uint32_t(part.width);
    }
    return int32_t(sum);
}

void layOut(std::vector<Part> &parts, const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    for (Part &part : parts) {
        WorkLimits::check();
        const QString before = part.letter.isEmpty() ? QString() : part.letter + u'\t';
        part.ink =
            inkOf(before + text.mid(part.from, part.length), font, before.size(), part.length,
                  before.isEmpty() ? 0 : metrics.horizontalAdvance(before), part.glyphs);
    }
}

bool draw(QPainter &painter, const std::vector<Part> &parts, const QString &text, int32_t x)
{
    const QPaintDevice *device = painter.device();
    const QTransform toDevice = painter.deviceTransform();
    // A box mapped through a perspective is no bound of what it holds; an unseen letter leaves the
    // picture as it was only when drawn over it.
    if (!device || toDevice.type() == QTransform::TxProject
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const double ratio = std::max(1.0, device->devicePixelRatioF());
    const QRectF picture(-inkMargin, -inkMargin, device->width() * ratio + 2 * inkMargin,
                         device->height() * ratio + 2 * inkMargin);
    auto shows = [&](const QRectF &ink, int32_t at) {
        return !ink.isNull() && toDevice.mapRect(ink.translated(at / 64.0, 0)).intersects(picture);
    };
    // drawText underlines each run of one font on its own, where a line's layout joins the runs'
    // underlines into one: an underlined part is drawn after its letter and tabs enough to put the
    // letter off the picture.
    const bool underlined = painter.font().underline();
    // Device pixels a unit of the text moves along its baseline.
    const double pixels = std::hypot(toDevice.m11(), toDevice.m12());
    const QFontMetricsF metrics(painter.font());

    // The parts that show, where they begin, and the letter and tabs drawn before an underlined
    // one: all decided before anything is drawn.
    struct Drawn
    {
        const Part *part;
        int32_t at;
        QString before;
    };
    std::vector<Drawn> drawn;
    uint32_t at = uint32_t(x);
    for (const Part &part : parts) {
        WorkLimits::check();
        const int32_t start = int32_t(at);
        at += uint32_t(part.width);
        if (!shows(part.ink, start))
            continue;
        if (part.letter.isEmpty() || !underlined) {
            drawn.push_back({&part, start, QString()});
            continue;
        }
        qsizetype inkLetter = 0;
        const QRectF letterInk =
            inkOf(part.letter, painter.font(), 0, part.letter.size(), 0, inkLetter);
        // A tab reaches the next stop of 80 pixels of the font: the letter's right edge must go
        // left of the picture.
        const double startPixels = toDevice.map(QPointF(start / 64.0, 0)).x();
        double tabs = pixels > 0
            ? std::max(0.0, (startPixels + inkMargin) / pixels + letterInk.right()) / 80 + 2
            : 1e9;
        bool placed = false;
        for (int tries = 0; tries < 4 && tabs <= 65536 && !placed; ++tries, tabs *= 2) {
            const QString before = part.letter + QString(qsizetype(tabs), u'\t');
            const int32_t letterAt = int32_t(uint32_t(start) - uint32_t(advance(metrics, before)));
            if (!shows(letterInk, letterAt)) {
                drawn.push_back({&part, letterAt, before});
                placed = true;
            }
        }
        if (!placed)
            return false;
    }

    // The letter before a part that is not underlined is drawn with it, unseen.
    QTextCharFormat unseen;
    unseen.setForeground(Qt::transparent);
    for (const Drawn &d : drawn) {
        WorkLimits::check();
        const QString piece = text.mid(d.part->from, d.part->length);
        if (d.part->letter.isEmpty() || !d.before.isEmpty()) {
            painter.drawText(QPointF(d.at / 64.0, 0), d.before + piece);
            continue;
        }
        // The line draws each item at its place in 1/64 of a pixel and its baseline as drawText
        // does, so the part's item lands where it lands in the whole text.
        const QString before = d.part->letter + u'\t';
        QTextLayout layout(before + piece, painter.font());
        layout.setFormats({{0, int(d.part->letter.size()), unseen}});
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const uint32_t lead = uint32_t(fixed(line.cursorToX(int(before.size()))));
        line.draw(&painter, QPointF(int32_t(uint32_t(d.at) - lead) / 64.0, -line.ascent()));
    }
    return true;
}

} // namespace TextParts
