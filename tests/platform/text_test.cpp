/*
 * Checks a text and number library against tables of inputs and expected outputs: numbers to text
 * and back, conversions to 32-bit integers and floats, rounding, formatting with masks, splitting
 * by separators, slicing by characters, searching, hex and colours. Every position and length in
 * the character routines counts UTF-8 code points rather than bytes. Each test loops over a table
 * of cases and reports the failing input with the expectation, so a failure names its case.
 */
#include "platform/text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {
// Inputs for the edge cases below. NaN never equals itself, so where NaN is the result, the tests
// check it with std::isnan rather than EXPECT_EQ.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(Text, StrGivesShortestTextThatValReadsBack)
{
    struct Case
    {
        double v;
        const char *text;
    };
    const Case cases[] = {{0.1, "0.1"},      {1 / 25.4, "0.03937007874015748"},
                          {1e-7, "1e-07"},   {-0.5, "-0.5"},
                          {100, "100"},      {0, "0"},
                          {2.0, "2"},        {123456789012.0, "123456789012"},
                          {1e300, "1e+300"}, {0.10000000149011612, "0.10000000149011612"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Str(c.v), c.text) << c.v;
        // Reading the text back must give the exact same double, not merely a close one.
        EXPECT_EQ(Val(Str(c.v)), c.v) << c.text;
        EXPECT_EQ(CStr(c.v), c.text);
    }
    EXPECT_EQ(Str(0.1f), "0.1");
    // A float gets the shortest text for a float, so 1/3 stops at eight digits, and 0.1f gives
    // "0.1" though that float as a double is 0.10000000149011612.
    EXPECT_EQ(Str(static_cast<float>(1 / 3.0)), "0.33333334");
    EXPECT_EQ(Str(int32_t(-42)), "-42");
    EXPECT_EQ(CStr(int32_t(7)), "7");
}

// Leading blanks and tabs are skipped and reading stops at the first character that cannot extend
// the number. "1e" and "1e+" read as 1, a comma is not a decimal point, and "inf", "nan" and hex
// read as 0. Overflow gives signed infinity and underflow gives 0, but 4e-320 survives as a
// subnormal.
TEST(Text, ValReadsTheLeadingNumberAndGivesZeroForAnythingElse)
{
    struct Case
    {
        const char *text;
        double v;
    };
    const Case cases[] = {{"", 0},           {"abc", 0},         {" 12", 12},
                          {"\t 12", 12},     {"300 12", 300},    {"1e3", 1000},
                          {"inf", 0},        {"-inf", 0},        {"nan", 0},
                          {"0x1A", 0},       {"65abc", 65},      {"1||5", 1},
                          {"-2.5", -2.5},    {"+4", 4},          {".5", 0.5},
                          {"5.", 5},         {"7.0", 7},         {"1e", 1},
                          {"1e+", 1},        {"2E-2", 0.02},     {"-", 0},
                          {".", 0},          {"-.e5", 0},        {"1e400", kInf},
                          {"-1e400", -kInf}, {"1e-400", 0},      {"0.001e312", kInf},
                          {"1000e-330", 0},  {"4e-320", 4e-320}, {"12 ,5", 12},
                          {"1,5", 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(Val(c.text), c.v) << '"' << c.text << '"';
        EXPECT_EQ(CDbl(c.text), c.v) << '"' << c.text << '"';
    }
}

// Truncation is toward zero, so -2.7 gives -2 and -0.5 gives 0. Values beyond the int32 range
// clamp to its ends, and NaN gives 0.
TEST(Text, ToInt32TruncatesSaturatesAndMapsNanToZero)
{
    struct Case
    {
        double v;
        int32_t i;
    };
    const Case cases[] = {
        {kNaN, 0},          {kInf, 2147483647},         {-kInf, -2147483647 - 1},
        {3e10, 2147483647}, {-3e10, -2147483647 - 1},   {-2.7, -2},
        {2.7, 2},           {2147483647.9, 2147483647}, {-2147483648.9, -2147483647 - 1},
        {-0.5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(toInt32(c.v), c.i) << c.v;
}

TEST(Text, ToSingleRoundsToFloatAndOverflowsToInfinity)
{
    EXPECT_EQ(toSingle(0.1), 0.10000000149011612);
    EXPECT_EQ(toSingle(kInf), kInf);
    EXPECT_EQ(toSingle(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(toSingle(kNaN)));
    // The float range ends near 3.4e38, so 1e308 and -1e39 both overflow to infinity of their
    // sign.
    EXPECT_EQ(toSingle(1e308), kInf);
    EXPECT_EQ(toSingle(-1e39), -kInf);
    const double fltMax = std::numeric_limits<float>::max();
    EXPECT_EQ(toSingle(fltMax), fltMax);
    // Just above FLT_MAX still rounds down to it; from the halfway point on it is infinite.
    EXPECT_EQ(toSingle(0x1.fffffefp127), fltMax);
    EXPECT_EQ(toSingle(-0x1.fffffefp127), -fltMax);
    EXPECT_EQ(toSingle(0x1.ffffffp127), kInf);
}

TEST(Text, RoundIsHalfAwayFromZero)
{
    EXPECT_EQ(Round(2.5), 3);
    EXPECT_EQ(Round(-2.5), -3);
    // This is the largest double below 0.5. Adding 0.5 and flooring would give 1, because that sum
    // rounds to 1.0 in double arithmetic.
    EXPECT_EQ(Round(0.49999999999999994), 0);
    EXPECT_EQ(Round(-1.4), -1);
}

TEST(Text, FormatMasks)
{
    struct Case
    {
        double v;
        const char *mask;
        const char *text;
    };
    // '0' forces a digit and '#' drops a leading zero, so 0.005 with "#.00%" gives ".50%". '%'
    // multiplies by 100 and ',' groups thousands. The integer part grows past the mask, as
    // 123456789 shows. Halves round away from zero, and 2.675 gives 2.68 although its double lies
    // just below 2.675. A negative value that rounds to zero loses its sign. An empty mask gives
    // plain text, and infinity and NaN ignore the mask.
    const Case cases[] = {
        {0.005, "#.00%", ".50%"},
        {0, "#.00%", ".00%"},
        {0.8765, "#.00%", "87.65%"},
        {1.5, "#.00%", "150.00%"},
        {0.12345678, "#.00%", "12.35%"},
        {12, "00000000", "00000012"},
        {123456789, "00000000", "123456789"},
        {0, "00000000", "00000000"},
        {1.5, "000000.000000", "000001.500000"},
        {1234567.25, "000000.000000", "1234567.250000"},
        {0.1234567, "000000.000000", "000000.123457"},
        {0.5, "#.000000", ".500000"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {9.995, "0.00", "10.00"},
        {-1.25, "0.0", "-1.3"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "#,##0", "12"},
        {1.5, "0.##", "1.5"},
        {2, "0.##", "2."},
        {42, "Total: 0 kg", "Total: 42 kg"},
        {12.5, ".00", "12.50"},
        {1e20, "0", "100000000000000000000"},
        {0, "###", ""},
        {0.5, "0%", "50%"},
        {5e-7, "000000.000000", "000000.000001"},
        {1.25, "", "1.25"},
        {kInf, "#.00%", "inf"},
        {-kInf, "0", "-inf"},
        {kNaN, "#.00%", "nan"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.v, c.mask), c.text) << c.v << " with " << c.mask;
}

TEST(Text, NthFieldAndCountFields)
{
    struct Case
    {
        const char *text;
        const char *sep;
        int32_t n;
        const char *field;
    };
    // Fields are numbered from 1. Two adjacent separators enclose an empty field, and a field
    // number of 0, below 0 or past the last gives "". Separators may be several characters long
    // and match regardless of case, so "10X20x30" splits by "x" into 10, 20 and 30.
    const Case cases[] = {
        {"line 3 ", " ", 3, ""},   {"line 3 ", " ", 4, ""},       {"shape 12 ~ ~", " ", 3, "~"},
        {"shape 1 ", " ", 2, "1"}, {"a||b||c", "||", 2, "b"},     {"a||b||c", "||", 3, "c"},
        {"a||b||c", "||", 4, ""},  {"a||||c", "||", 2, ""},       {"a||||c", "||", 3, "c"},
        {"x = 5", " = ", 2, "5"},  {"<a>v</a>", "</", 1, "<a>v"}, {"a  b", " ", 2, ""},
        {" a", " ", 1, ""},        {"nosep", ",", 1, "nosep"},    {"nosep", ",", 2, ""},
        {"a,b", ",", 0, ""},       {"a,b", ",", -1, ""},          {"10X20x30", "x", 2, "20"},
        {"", ",", 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NthField(c.text, c.sep, c.n), c.field)
            << '"' << c.text << "\" by \"" << c.sep << "\" field " << c.n;

    EXPECT_EQ(CountFields("a||||c", "||"), 3);
    EXPECT_EQ(CountFields("line 3 ", " "), 3);
    EXPECT_EQ(CountFields("abc", ","), 1);
    EXPECT_EQ(CountFields("", ","), 0);
}

TEST(Text, CharacterRoutinesCountCodePoints)
{
    const std::string s = "a\xC3\xA9\xE2\x82\xAC"
                          "b"; // a, e acute, euro sign, b
    // The string is seven bytes but four characters. Counts past either end clamp to the whole
    // string, and a count of zero or less gives "".
    EXPECT_EQ(Len(s), 4);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Left(s, 2), "a\xC3\xA9");
    EXPECT_EQ(Left(s, 0), "");
    EXPECT_EQ(Left(s, -1), "");
    EXPECT_EQ(Left(s, 10), s);
    EXPECT_EQ(Right(s, 2),
              "\xE2\x82\xAC"
              "b");
    EXPECT_EQ(Right(s, 0), "");
    EXPECT_EQ(Right(s, 10), s);
    EXPECT_EQ(Mid(s, 2, 1), "\xC3\xA9");
    EXPECT_EQ(Mid(s, 3),
              "\xE2\x82\xAC"
              "b");
    EXPECT_EQ(Mid(s, 5), "");
    EXPECT_EQ(Mid(s, 4, 10), "b");
    EXPECT_EQ(Mid(s, 1, 0), "");

    // Characters splits as Mid does, stray continuation bytes included, and a reader gives the
    // same one at a time.
    for (const std::string &t : {s,
                                 std::string("\x80\x80"
                                             "ab\xC3"),
                                 std::string("\x80"), std::string(),
                                 "A" + std::string(300, '\x80') + "\xE2\x82\xAC\x80z"}) {
        const std::vector<std::string_view> chars = Characters(t);
        ASSERT_EQ(int32_t(chars.size()), Len(t));
        for (int32_t i = 1; i <= Len(t); ++i)
            EXPECT_EQ(chars[size_t(i - 1)], Mid(t, i, 1));
        CharacterReader reader(t);
        for (const std::string_view c : chars)
            EXPECT_EQ(reader.next(), c);
        EXPECT_EQ(reader.next(), "");
    }
    // Continuation bytes with no lead byte join the character that follows them, so they make no
    // character of their own.
    EXPECT_EQ(Characters("\x80\x80"
                         "ab")[0],
              "\x80\x80"
              "a");

    // Positions are 1-based character positions, and 0 means not found. Matching ignores case, as
    // "doctype" shows. A start of 0 acts as 1, and a start past the end finds nothing. An empty
    // needle is found at 1 even in empty text.
    EXPECT_EQ(InStr(s, "b"), 4);
    EXPECT_EQ(InStr(s, "\xE2\x82\xAC"), 3);
    EXPECT_EQ(InStr("<!DOCTYPE x>", "doctype"), 3);
    EXPECT_EQ(InStr("abcabc", "z"), 0);
    EXPECT_EQ(InStr(2, "abcabc", "a"), 4);
    EXPECT_EQ(InStr(7, "abcabc", "a"), 0);
    EXPECT_EQ(InStr(0, "abcabc", "a"), 1);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr("", ""), 1);
    EXPECT_EQ(InStr("", "a"), 0);

    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(0xE9), "\xC3\xA9");
    EXPECT_EQ(Chr(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(Chr(0x1F600), "\xF0\x9F\x98\x80");
    // Surrogate code points, values above 0x10FFFF and negative values have no UTF-8 encoding, so
    // Chr gives "" for them.
    EXPECT_EQ(Chr(0xD800), "");
    EXPECT_EQ(Chr(0x110000), "");
    EXPECT_EQ(Chr(-1), "");
}

TEST(Text, HexHasUpperCaseDigitsWithoutLeadingZeros)
{
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(0x10AB0C), "10AB0C");
    // A negative value prints as its 32-bit two's-complement pattern.
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
}

TEST(Text, TextEqualsIgnoresAsciiCaseOnly)
{
    EXPECT_TRUE(textEquals("True", "true"));
    EXPECT_TRUE(textEquals("verticalBoxLength", "VERTICALBOXLENGTH"));
    EXPECT_TRUE(textEquals("", ""));
    EXPECT_FALSE(textEquals("True", "Tru"));
    EXPECT_FALSE(textEquals("pallet", "pallets"));
    EXPECT_FALSE(textEquals("\xC3\xA9", "\xC3\x89")); // e acute vs E acute: not ASCII
    EXPECT_FALSE(textEquals("[", "{")); // differ by the case bit but are not letters
}

TEST(Text, TextEqualsLongTextsByTheirLetters)
{
    // Long texts alike but for one letter's case or one letter far in; parts of one text that
    // read alike, alike but for case, or not at all.
    const std::string text(300000, 'd');
    std::string capital = text, other = text, bracket = text, brace = text;
    // The differences sit at the middle and at the very last byte, so a match depends on the whole
    // length being compared.
    capital[150000] = 'D';
    other.back() = 'e';
    bracket[7] = '[';
    brace[7] = '{';
    const std::string copy = text;
    // The views below point into one buffer at different offsets. "abAB" against "abAB" matches,
    // "abA" against "bAb" does not, and two empty views match wherever they point.
    const std::string_view abab = "abABabAB";
    const struct
    {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {text, text, true},
        {text, copy, true},
        {text, capital, true},
        {capital, text, true},
        {text, other, false},
        {bracket, brace, false},
        {abab.substr(0, 4), abab.substr(4, 4), true},
        {abab.substr(0, 2), abab.substr(2, 2), true},
        {abab.substr(0, 3), abab.substr(1, 3), false},
        {abab.substr(0, 0), abab.substr(3, 0), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(textEquals(cases[i].a, cases[i].b), cases[i].equal) << "case " << i;
}

TEST(Text, RgbClampsChannels)
{
    // Red fills bits 16 to 23, green bits 8 to 15 and blue bits 0 to 7.
    EXPECT_EQ(RGB(1, 2, 3).rgb, 0x010203u);
    // Each channel clamps to 0..255 before packing, so 300 becomes 255 and -5 becomes 0.
    EXPECT_EQ(RGB(300, -5, 255).rgb, 0xFF00FFu);
    const Color c = RGB(128, 84, 57);
    EXPECT_EQ(c.Red(), 128);
    EXPECT_EQ(c.Green(), 84);
    EXPECT_EQ(c.Blue(), 57);
    // A default-constructed Color equals black.
    EXPECT_EQ(RGB(0, 0, 0), Color {});
}
