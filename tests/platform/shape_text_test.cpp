// The compact text and font name of a text shape behave as the strings they replace.

#include "platform/font_name.h"
#include "platform/object2d.h"
#include "platform/shape_text.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

TEST(ShapeText, KeepsEveryTextWhole)
{
    // Either side of the longest text held in place, stray and multi-byte characters and a NUL.
    const std::vector<std::string> texts = {"",
                                            "A",
                                            "\xC3\x84",
                                            std::string(14, 'x'),
                                            std::string(15, 'y'),
                                            std::string(16, 'z'),
                                            std::string("a\0b", 3),
                                            std::string(12, '\x80') + "a",
                                            std::string(100000, 'q') + "end"};
    for (const std::string &text : texts) {
        // Traced by size alone, since the texts hold a NUL, raw bytes and one of 100,003 bytes.
        SCOPED_TRACE(text.size());
        const ShapeText a(text);
        EXPECT_EQ(a.size(), text.size());
        EXPECT_EQ(std::string(a), text);
        EXPECT_TRUE(a == text);

        ShapeText copy(a);
        EXPECT_EQ(std::string(copy), text);
        ShapeText moved(std::move(copy));
        EXPECT_EQ(std::string(moved), text);
        // The moved-from text must be empty, not merely valid.
        EXPECT_TRUE(copy.empty());

        // Assigned over texts of both kinds, and to itself.
        for (const char *before : {"s", "a text longer than fifteen bytes"}) {
            ShapeText b(before);
            b = a;
            EXPECT_EQ(std::string(b), text);
            ShapeText c(before);
            c = ShapeText(text);
            EXPECT_EQ(std::string(c), text);
        }
        // Self-assignment through an alias must keep every text in the list whole.
        ShapeText self(text);
        const ShapeText &alias = self;
        self = alias;
        EXPECT_EQ(std::string(self), text);

        // Streaming must write every byte, the embedded NUL included.
        std::ostringstream out;
        out << a;
        EXPECT_EQ(out.str(), text);
    }
}

TEST(ShapeText, ComparesAsAString)
{
    // One label is under fifteen bytes and one over, so both kinds are compared; a change of case
    // or a trailing space must make them differ.
    const ShapeText short_("Ag"), long_("a label of more than fifteen bytes");
    EXPECT_TRUE(short_ == "Ag");
    EXPECT_FALSE(short_ == "AG");
    EXPECT_FALSE(short_ == "Ag ");
    EXPECT_TRUE(long_ == std::string("a label of more than fifteen bytes"));
    EXPECT_FALSE(long_ == short_);
    EXPECT_TRUE(short_ == ShapeText(std::string_view("Ag")));
}

TEST(FontName, SameNamesAreOneCopy)
{
    StringShape s;
    EXPECT_TRUE(s.TextFont == "System");
    const FontName a("Courier New"), b(std::string("Courier New")), c("courier");
    // Equal names built from a C string and from a std::string share one stored string, so str()
    // gives the same address.
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // A default FontName equals "System", the name a new StringShape starts with, yet an empty
    // name stays empty.
    EXPECT_TRUE(FontName() == FontName("System"));
    EXPECT_TRUE(FontName("").empty());
    s.TextFont = "Courier New";
    EXPECT_EQ(s.TextFont, "Courier New");
    EXPECT_EQ(std::string_view(s.TextFont), "Courier New");
}
