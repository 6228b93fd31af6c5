#pragma once

// Numbers and text with one behaviour everywhere: the framework's Str, Val, Format, NthField and
// friends, locale-independent and never undefined.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// --- numbers ---

// "Rounded to single precision": the nearest float, widened back (infinities and NaN pass through).
double toSingle(double x);
// Double to Int32: truncation toward zero, NaN gives 0, values beyond the range saturate.
int32_t toInt32(double x);
// Nearest whole number, an exact half away from zero.
double Round(double x);
double Floor(double x);
double Ceil(double x);
double Abs(double x);
double Pow(double x, double y);
double Sqrt(double x);
double Sin(double x);
double Cos(double x);
double Min(double a, double b);
double Max(double a, double b);

// --- number texts ---

// Decimal digits.
std::string Str(int32_t v);
// The shortest text that reads back to the same value; "." as decimal point; "100" not "100.0".
std::string Str(double v);
// Same digits as the float itself (shortest text that reads back to the same float).
std::string Str(float v);
std::string CStr(int32_t v);
std::string CStr(double v);
// Leading blanks and tabs skipped, optional sign, digits, fraction, exponent; stops at the first
// other character. Text that is not a number (and "inf", "nan", hex) gives 0. Never throws.
double Val(std::string_view text);
double CDbl(std::string_view text);
// Masks of '#', '0', '.', ',', '%' and literal characters; half away from zero, applied to the
// digits Str shows (2.675 gives "2.68" with "0.00"). A wider integer part is never cut; '#' writes
// no digit for a zero integer part; a result that rounds to zero has no sign. Non-finite values
// give "inf", "-inf", "nan"; the empty mask gives Str(value).
std::string Format(double value, std::string_view mask);
// Upper-case hexadecimal digits without leading zeros ("0" for 0).
std::string Hex(int64_t v);

// --- text, counted in characters (code points), 1-based ---

// Fields counted from 1; the separator may be several characters and matches ASCII letters in
// either case, like every text comparison; n below 1 or past the last field gives "".
std::string NthField(std::string_view text, std::string_view separator, int32_t n);
// 0 for the empty text.
int32_t CountFields(std::string_view text, std::string_view separator);
int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t n);
std::string Right(std::string_view s, int32_t n);
// From character `start` (1-based), `length` characters (the rest when length < 0).
std::string Mid(std::string_view s, int32_t start, int32_t length = -1);
// The characters of the text in order, each as Mid(s, i, 1) gives it, found in one pass; views
// into `s`.
std::vector<std::string_view> Characters(std::string_view s);
// The same characters one at a time, without a list of them all (Len(s) of them): a long label's
// list takes a while to fill.
class CharacterReader
{
public:
    explicit CharacterReader(std::string_view s)
        : s_(s)
    { }
    // The next character; empty past the last.
    std::string_view next();

private:
    std::string_view s_;
    size_t at_ = 0;
};
// Position (1-based) of `find` in `s` from character `start`, 0 when missing. Case-insensitive for
// ASCII letters, as every text comparison of the system.
int32_t InStr(std::string_view s, std::string_view find);
int32_t InStr(int32_t start, std::string_view s, std::string_view find);
// The UTF-8 text of a code point ("" for an invalid one).
std::string Chr(int32_t code);

// Equality of texts: ASCII letter case ignored. Every text comparison the system makes uses it.
bool textEquals(std::string_view a, std::string_view b);

// --- colour ---

// A 24-bit RGB value, red in bits 16 to 23.
struct Color
{
    uint32_t rgb = 0;

    constexpr int32_t Red() const { return int32_t((rgb >> 16) & 0xFF); }
    constexpr int32_t Green() const { return int32_t((rgb >> 8) & 0xFF); }
    constexpr int32_t Blue() const { return int32_t(rgb & 0xFF); }
    friend constexpr bool operator==(Color a, Color b) { return a.rgb == b.rgb; }
};

// Each channel clamped to 0..255.
Color RGB(int32_t r, int32_t g, int32_t b);
