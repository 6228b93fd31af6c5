// The layouts kept for text shapes: a paint that asks for more texts than they keep must still
// find most of them, and what they keep stays bounded.

#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/text_layout.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace {

struct Style
{
    const char *font = "Courier New";
    bool bold = false, italic = false, underline = false;
};

// Asks for the layout of each text `prefix` + k, k below `count`, as a paint of one shape a text
// does; returns how many layouts that made.
size_t layOut(const std::string &prefix, size_t count, const Style &style = {})
{
    const size_t before = textLayoutsMade();
    StringShape s;
    s.TextFont = style.font;
    s.Bold = style.bold;
    s.Italic = style.italic;
    s.Underline = style.underline;
    for (size_t k = 0; k < count; ++k) {
        s.Text = prefix + std::to_string(k);
        const TextLayout &layout = layoutOf(s);
        EXPECT_EQ(layout.text, std::string(s.Text));
    }
    return textLayoutsMade() - before;
}

// Lays out the texts `prefix` + k, k = 0, 1, ..., until one adds nothing to the layouts kept:
// they are full. Returns how many texts that took.
size_t fill(const std::string &prefix)
{
    StringShape s;
    s.TextFont = "Courier New";
    for (size_t k = 0;; ++k) {
        const size_t kept = textLayoutsKept();
        s.Text = prefix + std::to_string(k);
        layoutOf(s);
        if (textLayoutsKept() <= kept)
            return k + 1;
    }
}

// Runs `body` on a thread of its own, as the window's worker lays out: a thread's layouts are its
// own, so they start empty whatever earlier tests, or earlier repeats of this one, left in this
// thread's.
template<class Body> void withOwnLayouts(Body body)
{
    ASSERT_TRUE(ensureGuiContext());
    std::thread(body).join();
}

} // namespace

TEST(TextLayout, TextsBeyondTheOldLimitAreLaidOutOnce)
{
    withOwnLayouts([] {
        // More distinct texts than the 4,096 once kept: a second paint lays none out again.
        EXPECT_EQ(layOut("once ", 5000), 5000u);
        EXPECT_EQ(layOut("once ", 5000), 0u);
        // In another font or style they are other layouts, kept beside the first ones.
        const Style others[] = {{"System"}, {.bold = true}, {.italic = true}, {.underline = true}};
        for (size_t i = 0; i < std::size(others); ++i)
            EXPECT_EQ(layOut("once ", 3, others[i]), 3u) << i;
        EXPECT_EQ(layOut("once ", 5000), 0u);
    });
}

TEST(TextLayout, MoreTextsThanKeptAreMostlyFoundAgain)
{
    withOwnLayouts([] {
        // A quarter more texts than it keeps: it stays at its limit, and a second paint finds most
        // of them where emptying it or dropping the least recently used would find none.
        const size_t count = textLayoutsLimit + textLayoutsLimit / 4;
        EXPECT_EQ(layOut("over ", count), count);
        EXPECT_EQ(textLayoutsKept(), textLayoutsLimit);
        const size_t again = layOut("over ", count);
        EXPECT_LT(again, count / 2);
    });
}

TEST(TextLayout, AFullCacheKeepsNewTexts)
{
    // Full by the number of texts (short ones) or by their bytes (longer ones).
    const struct
    {
        size_t length;
        bool fullByNumber;
    } cases[] = {{0, true}, {48, false}};
    for (const auto &c : cases) {
        withOwnLayouts([&c] {
            const std::string pad(c.length, '-');
            const size_t count = fill("full " + pad);
            EXPECT_EQ(textLayoutsKept() == textLayoutsLimit, c.fullByNumber) << c.length;
            // A new text takes the place of one kept. The full texts again push it out of the
            // layouts last used, so that it is looked up among those kept.
            EXPECT_EQ(layOut("new " + pad, 1), 1u);
            layOut("full " + pad, count);
            EXPECT_EQ(layOut("new " + pad, 1), 0u) << c.length;
        });
    }
}

TEST(TextLayout, LongTextsAreKeptWithinTheirBytes)
{
    withOwnLayouts([] {
        // Texts of a 16th of the bytes kept, more than 16 of them. One longer than all of them is
        // laid out whenever it is asked for, neither kept nor dropping any.
        EXPECT_EQ(layOut(std::string(textLayoutsBytes / 16, 'w'), 20), 20u);
        EXPECT_LE(textLayoutBytesKept(), textLayoutsBytes);
        EXPECT_GT(textLayoutBytesKept(), textLayoutsBytes / 2);
        const size_t kept = textLayoutsKept(), bytes = textLayoutBytesKept();
        EXPECT_EQ(layOut(std::string(textLayoutsBytes + 1, 'w'), 1), 1u);
        EXPECT_EQ(textLayoutsKept(), kept);
        EXPECT_EQ(textLayoutBytesKept(), bytes);
    });
}
