// Laying out a text shape's text, once for every shape that shows it.

#include "platform/text_layout.h"

#include "platform/object2d.h"
#include "platform/text.h"
#include "platform/work_limits.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
    layout->parts = TextParts::split(layout->shown);
    if (layout->parts.empty()) {
        layout->width = QFontMetricsF(font).horizontalAdvance(layout->shown);
    } else {
        // A long text in parts, a step before each: whole, measuring it or laying it out took up
        // to a second without one.
        layout->width = TextParts::measure(layout->parts, layout->shown, font) / 64.0;
        WorkLimits::check();
        TextParts::layOut(layout->parts, layout->shown, font);
        qsizetype glyphs = 0;
        for (const TextParts::Part &part : layout->parts)
            glyphs += part.glyphs;
        // Two glyphs or more are no one glyph; with fewer, the text is laid out whole to tell, and
        // drawn whole.
        if (glyphs >= 2)
            return layout;
        layout->parts.clear();
    }
    // A long text is shaped twice, each time long: a step between.
    WorkLimits::check();

    if (!s.Underline) {
        QTextLayout lines(layout->shown, font);
        // Kept from the line's layout for its glyphs, which are otherwise shaped again.
        lines.setCacheEnabled(true);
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

thread_local size_t laidOut = 0;

// The layouts made so far, by font, style and text: at most textLayoutsLimit of them, of texts
// of textLayoutsBytes in all. Full, it gives a place picked at random to each layout it makes: a
// paint that asks for more texts than it keeps still finds most of them, where emptying it, or
// dropping the one least recently used, would lay out every one of them again at every paint.
class MadeLayouts
{
public:
    std::shared_ptr<const TextLayout> of(const StringShape &s)
    {
        std::string key = s.TextFont;
        key += '\0';
        key += char('0' + s.Bold * 4 + s.Italic * 2 + s.Underline);
        key += s.Text;
        const auto found = byKey_.find(key);
        if (found != byKey_.end() && found->second->fits(s))
            return found->second;
        auto layout = makeLayout(s);
        ++laidOut;
        if (found != byKey_.end()) {
            found->second = layout;
            return layout;
        }
        // A text too long to keep is laid out whenever it is asked for.
        if (key.size() > textLayoutsBytes)
            return layout;
        while (!keys_.empty()
               && (keys_.size() >= textLayoutsLimit || bytes_ + key.size() > textLayoutsBytes))
            dropOne();
        bytes_ += key.size();
        // A key stays where it is in the map until it is erased.
        keys_.push_back(&byKey_.emplace(std::move(key), layout).first->first);
        return layout;
    }
    size_t size() const { return keys_.size(); }
    size_t bytes() const { return bytes_; }

private:
    void dropOne()
    {
        // xorshift: the same texts keep the same layouts from run to run.
        pick_ ^= pick_ << 13;
        pick_ ^= pick_ >> 7;
        pick_ ^= pick_ << 17;
        const size_t place = size_t(pick_ % keys_.size());
        bytes_ -= keys_[place]->size();
        byKey_.erase(*keys_[place]);
        keys_[place] = keys_.back();
        keys_.pop_back();
    }

    std::unordered_map<std::string, std::shared_ptr<const TextLayout>> byKey_;
    std::vector<const std::string *> keys_; // every key kept, in no order
    size_t bytes_ = 0; // of the keys
    uint64_t pick_ = 0x9E3779B97F4A7C15ull;
};

thread_local MadeLayouts kept;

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
        slot = kept.of(s);
    return *slot;
}

size_t textLayoutsMade()
{
    return laidOut;
}

size_t textLayoutsKept()
{
    return kept.size();
}

size_t textLayoutBytesKept()
{
    return kept.bytes();
}
