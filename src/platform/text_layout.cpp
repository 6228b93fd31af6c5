// Laying out a text shape's text, once for every shape that shows it.

#include "platform/text_layout.h"

#include "platform/object2d.h"
#include "platform/text.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

std::shared_ptr<const TextLayout> makeLayout(const StringShape &s)
{
    auto layout = std::make_shared<TextLayout>();
    layout->text = s.Text;
    layout->family = s.TextFont;
    layout->bold = s.Bold;
    layout->italic = s.Italic;
    layout->underline = s.Underline;

    QFont &font = layout->font;
    if (textEquals(s.TextFont, "Courier New") || textEquals(s.TextFont, "courier")) {
        font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                          QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    } else if (!s.TextFont.empty() && !textEquals(s.TextFont, "System")) {
        font.setFamily(QString::fromStdString(s.TextFont));
    }
    font.setPixelSize(static_cast<int>(textReferenceSize));
    font.setBold(s.Bold);
    font.setItalic(s.Italic);
    font.setUnderline(s.Underline);

    layout->shown = QString::fromStdString(s.Text);
    layout->width = QFontMetricsF(font).horizontalAdvance(layout->shown);

    if (!s.Underline) {
        QTextLayout lines(layout->shown, font);
        lines.beginLayout();
        const QTextLine line = lines.createLine();
        lines.endLayout();
        const QList<QGlyphRun> runs = lines.glyphRuns();
        if (line.isValid() && runs.size() == 1 && runs[0].glyphIndexes().size() == 1
            && runs[0].positions().at(0) == QPointF(0, line.ascent()) && !runs[0].overline()
            && !runs[0].strikeOut()) {
            layout->glyph = runs[0];
            layout->glyph.setPositions({QPointF(0, 0)});
            layout->oneGlyph = true;
        }
    }
    return layout;
}

} // namespace

bool TextLayout::fits(const StringShape &s) const
{
    return s.Bold == bold && s.Italic == italic && s.Underline == underline && s.Text == text
        && s.TextFont == family;
}

namespace {

// The layouts made so far, by font, style and text; emptied when it grows large, so that a report
// of many different texts cannot fill memory with them.
std::shared_ptr<const TextLayout> madeLayout(const StringShape &s)
{
    static thread_local std::unordered_map<std::string, std::shared_ptr<const TextLayout>> made;
    std::string key = s.TextFont;
    key += '\0';
    key += char('0' + s.Bold * 4 + s.Italic * 2 + s.Underline);
    key += s.Text;
    const auto found = made.find(key);
    if (found != made.end() && found->second->fits(s))
        return found->second;
    if (made.size() >= 4096)
        made.clear();
    auto layout = makeLayout(s);
    made.insert_or_assign(std::move(key), layout);
    return layout;
}

} // namespace

// The layouts last used, found by a hash of the text, the font's one copy and the style, before
// the texts are looked up in full: a paint asks for thousands.
const TextLayout &layoutOf(const StringShape &s)
{
    static thread_local std::array<std::shared_ptr<const TextLayout>, 256> recent;
    const std::string &font = s.TextFont;
    uint64_t h =
        reinterpret_cast<uintptr_t>(&font) ^ uint64_t(s.Bold * 4 + s.Italic * 2 + s.Underline);
    for (const char c : s.Text)
        h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    std::shared_ptr<const TextLayout> &slot = recent[h >> 56];
    if (!slot || !slot->fits(s))
        slot = madeLayout(s);
    return *slot;
}
