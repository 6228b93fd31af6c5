/*
 * Table-driven tests of the Globals text helpers: cutting element text out of raw XML, reading a
 * parsed node's text, decoding character references, parsing hex colours and rescaling slim-pack
 * entries. The last test checks the standard colour table. Each table pairs an input with the
 * exact expected string or colour and streams the input into the failure message, so a failing row
 * names itself. The colour test calls setStandardColours first, because that call fills the shared
 * Globals::ppc that the checks read.
 */
#include "input/colour_table.h"
#include "input/xml_text.h"
#include "platform/ref.h"
#include "platform/xml.h"

#include <gtest/gtest.h>

TEST(XmlText, GetValueCutsTheElementText)
{
    struct Row
    {
        const char *xml, *value;
    };
    // The rows cover the odd shapes getValue must handle: an attribute holding '>', content that
    // starts with or holds a child element, self-closing and empty elements, and text with no
    // tags. Entities stay as written.
    const Row rows[] = {
        {"<a> 12 5 </a>", " 12 5 "},
        {"<a x=\"1\">t</a>", "t"},
        {"<a x=\">\">t</a>", "\""}, // a ">" in an attribute cuts there
        {"<a/>", ""},
        {"<a></a>", ""},
        {"<a><b>t</b></a>", "<b"}, // content that begins with a child element
        {"<a>t<b/></a>", "t<b/"},
        {"<a>x &amp; y</a>", "x &amp; y"},
        {"no tags", ""},
        {"", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Globals::getValue(r.xml), r.value) << r.xml;
}

TEST(XmlText, NodeValueOfElementsAndNil)
{
    XmlDocument doc;
    doc.LoadXml("<p><name>A &amp; B</name><e/><f a=\"1\">x</f></p>");
    const XmlNode p = doc.FirstChild();
    // Children are reached by index in document order, and the entity stays undecoded here, unlike
    // in toUnicode.
    EXPECT_EQ(Globals::nodeValue(p.Child(0)), "A &amp; B");
    EXPECT_EQ(Globals::nodeValue(p.Child(1)), "");
    EXPECT_EQ(Globals::nodeValue(p.Child(2)), "x");
    // A default-constructed XmlNode is nil, and nodeValue throws for it rather than returning
    // empty text.
    EXPECT_THROW(Globals::nodeValue(XmlNode()), NilObjectException);
}

TEST(XmlText, ToUnicodeDecodesValidReferencesOnly)
{
    struct Row
    {
        const char *in, *out;
    };
    // Only the entity amp, in any letter case, and decimal references to a code point from 1 up to
    // the last one, other than a surrogate, are replaced, and they come out as UTF-8. Anything
    // else, including lt, hexadecimal forms and overlong digit runs, is kept as written.
    const Row rows[] = {
        {"abc", "abc"},
        {"x&#65;y", "xAy"},
        {"&#233;", "\xC3\xA9"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"a&amp;b", "a&b"},
        {"a&AMP;b", "a&b"}, // the letter case of the entity name is ignored, as everywhere
        {"&amp;#65;", "&#65;"}, // one pass, no double decoding
        {"a&lt;b", "a&lt;b"},
        {"&", "&"},
        {"a & b &", "a & b &"},
        {"&#65", "&#65"}, // no ";"
        {"&#;", "&#;"}, // no digits
        {"&#0;", "&#0;"}, // code 0
        {"&#x41;", "&#x41;"}, // hexadecimal is not decoded
        {"&#55296;", "&#55296;"}, // a surrogate
        {"&#1114112;", "&#1114112;"}, // past the last code point
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"[A&amp;B]", "[A&B]"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Globals::toUnicode(r.in), r.out) << r.in;
}

TEST(XmlText, MakeColorFromHex)
{
    struct Row
    {
        const char *text;
        Color colour;
    };
    // The rows show makeColorFromHex accepts a '#' before or after the digits, a leading "c#" and
    // lower-case digits, and reads "FFF" as white. Empty, '#'-only and non-hex text give black.
    const Row rows[] = {
        {"3C9044", RGB(60, 144, 68)},
        {"#3C9044", RGB(60, 144, 68)},
        {"3c9044", RGB(60, 144, 68)},
        {"c#3C9044", RGB(60, 144, 68)},
        {"3C9044#", RGB(60, 144, 68)},
        {"000000", RGB(0, 0, 0)},
        {"FFFFFF", RGB(255, 255, 255)},
        {"FFF", RGB(255, 255, 255)},
        {"", RGB(0, 0, 0)},
        {"#", RGB(0, 0, 0)},
        {"zzzzzz", RGB(0, 0, 0)},
        {"#010203", RGB(1, 2, 3)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Globals::makeColorFromHex(r.text).rgb, r.colour.rgb) << r.text;
}

TEST(XmlText, ConvertSlimPack)
{
    struct Row
    {
        const char *entry;
        int32_t target, source;
        const char *out;
    };
    // The second, third and fourth fields are scaled and the rest is copied, e.g. "1 10 0 0 3
    // 2||4||5" from 1 to 0 gives 10 × 10 = 100, keeps the zeros and copies "3 2||4||5". A short
    // entry gets 0 for its fourth field and an empty fifth. An unknown source (7) leaves the entry
    // unchanged.
    const Row rows[] = {
        {"0 1 2 3 4", 0, 1, "0 10 20 30 4"},
        {"0 1 2 3 4", 0, 0, "0 1 2 3 4"},
        {"0 1.50 2 3 4", 0, 0, "0 1.5 2 3 4"}, // rewritten through Str
        {"0 1 2 3 4 5||6", 0, 1, "0 10 20 30 4 5||6"}, // the list survives
        {"1 10 0 0 3 2||4||5", 0, 1, "1 100 0 0 3 2||4||5"},
        {"0 1 2", 0, 1, "0 10 20 0 "},
        {"0 1 2 3 4", 0, 7, "0 1 2 3 4"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Globals::convertSlimPack(r.entry, r.target, r.source), r.out) << r.entry;

    // Factors held in single precision.
    EXPECT_EQ(Globals::convertSlimPack("0 1 0 0 1", 0, 2), "0 " + Str(double(25.4f)) + " 0 0 1");
    // The factor is a float widened to double, so it equals double(0.1f), not 0.1. Equal units
    // give exactly 1.
    EXPECT_EQ(Globals::slimPackFactor(1, 0), double(0.1f));
    EXPECT_EQ(Globals::slimPackFactor(2, 2), 1);
}

TEST(ColourTable, StandardColours)
{
    // After this call ppc holds ten entries, with entry 9 repeating entry 4, and index 10 throws.
    Globals::setStandardColours();
    EXPECT_EQ(Globals::ppc.at(0), RGB(60, 144, 68));
    EXPECT_EQ(Globals::ppc.at(3), RGB(0, 0, 255));
    EXPECT_EQ(Globals::ppc.at(6), RGB(128, 84, 57));
    EXPECT_EQ(Globals::ppc.at(8), RGB(217, 212, 158));
    EXPECT_EQ(Globals::ppc.at(9), Globals::ppc.at(4));
    EXPECT_THROW(Globals::ppc.at(10), std::out_of_range);
}
