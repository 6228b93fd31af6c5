#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool asciiEqualAt(std::string_view s, size_t pos, std::string_view find)
{
    if (pos + find.size() > s.size())
        return false;
    for (size_t i = 0; i < find.size(); ++i)
        if (asciiLower(s[pos + i]) != asciiLower(find[i]))
            return false;
    return true;
}

// First byte position >= from where `find` matches (ASCII case ignored), npos when none.
size_t findNoCase(std::string_view s, std::string_view find, size_t from)
{
    if (find.size() > s.size())
        return std::string_view::npos;
    for (size_t p = from; p + find.size() <= s.size(); ++p)
        if (asciiEqualAt(s, p, find))
            return p;
    return std::string_view::npos;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset where character `n` (0-based) starts; s.size() when the text is shorter.
size_t byteOfChar(std::string_view s, int32_t n)
{
    if (n <= 0)
        return 0;
    int32_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i])) {
            if (count == n)
                return i;
            ++count;
        }
    }
    return s.size();
}

int32_t charOfByte(std::string_view s, size_t byte)
{
    int32_t count = 0;
    for (size_t i = 0; i < byte && i < s.size(); ++i)
        if (!isContinuation(s[i]))
            ++count;
    return count;
}

std::string shortest(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string shortest(float v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// --- numbers ---

double toSingle(double x)
{
    if (std::isnan(x))
        return x;
    // Halfway between FLT_MAX and the next power of two: from there on the nearest float is
    // infinite.
    constexpr double overflow = 0x1.ffffffp127;
    if (x >= overflow)
        return std::numeric_limits<double>::infinity();
    if (x <= -overflow)
        return -std::numeric_limits<double>::infinity();
    // Below the halfway point the nearest float is FLT_MAX; a cast from beyond it is undefined.
    constexpr double fltMax = std::numeric_limits<float>::max();
    if (x > fltMax)
        return fltMax;
    if (x < -fltMax)
        return -fltMax;
    return static_cast<double>(static_cast<float>(x));
}

int32_t toInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

double Round(double x)
{
    return std::round(x);
}
double Floor(double x)
{
    return std::floor(x);
}
double Ceil(double x)
{
    return std::ceil(x);
}
double Abs(double x)
{
    return std::fabs(x);
}
double Pow(double x, double y)
{
    return std::pow(x, y);
}
double Sqrt(double x)
{
    return std::sqrt(x);
}
double Sin(double x)
{
    return std::sin(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Min(double a, double b)
{
    return b < a ? b : a;
}
double Max(double a, double b)
{
    return b > a ? b : a;
}

// --- number texts ---

std::string Str(int32_t v)
{
    return std::to_string(v);
}

std::string Str(double v)
{
    return shortest(v);
}

std::string Str(float v)
{
    return shortest(v);
}

std::string CStr(int32_t v)
{
    return Str(v);
}

std::string CStr(double v)
{
    return Str(v);
}

double Val(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++intDigits;
    }
    const size_t pointAt = i;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++fracDigits;
        }
        if (intDigits + fracDigits > 0)
            i = j;
    }
    if (intDigits + fracDigits == 0)
        return 0.0;
    const size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 1000000000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            i = j;
        }
    }

    double value = 0.0;
    auto r =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: tell them apart by the decimal magnitude of the number.
        long long magnitude = 0;
        bool found = false;
        for (size_t k = start; k < mantissaEnd && !found; ++k) {
            if (k == pointAt)
                continue;
            if (text[k] != '0') {
                magnitude = k < pointAt ? static_cast<long long>(pointAt - k)
                                        : -static_cast<long long>(k - pointAt - 1);
                found = true;
            }
        }
        value = (found && magnitude + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

double CDbl(std::string_view text)
{
    return Val(text);
}

namespace {

// Decimal digits of |v| rounded half away from zero to `decimals` places, taken from the shortest
// text of v, so that the rounding agrees with what Str shows. Returns integer digits (no leading
// zeros, possibly empty) and exactly `decimals` fraction digits.
void roundedDigits(double v, int decimals, std::string &intPart, std::string &fracPart)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view sci(buf, size_t(r.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    long long point = static_cast<long long>(exponent) + 1; // digits before the decimal point
    if (point <= 0) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    const size_t cut = static_cast<size_t>(point) + static_cast<size_t>(decimals);
    bool roundUp = cut < digits.size() && digits[cut] >= '5';
    if (digits.size() < cut)
        digits.append(cut - digits.size(), '0');
    digits.resize(cut);
    if (roundUp) {
        size_t k = cut;
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                roundUp = false;
                break;
            }
        }
        if (roundUp) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    intPart = digits.substr(0, static_cast<size_t>(point));
    fracPart = digits.substr(static_cast<size_t>(point));
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

bool isPlaceholder(char c)
{
    return c == '#' || c == '0';
}

} // namespace

std::string Format(double value, std::string_view mask)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (mask.empty())
        return Str(value);

    const size_t point = mask.find('.');
    const std::string_view intMask = mask.substr(0, point);
    const std::string_view fracMask =
        point == std::string_view::npos ? std::string_view() : mask.substr(point + 1);

    const bool percent = mask.find('%') != std::string_view::npos;
    const bool grouping = intMask.find(',') != std::string_view::npos;
    int decimals = 0, requiredDecimals = 0;
    for (char c : fracMask) {
        if (isPlaceholder(c)) {
            ++decimals;
            if (c == '0')
                requiredDecimals = decimals;
        }
    }
    // Integer digits that must show: up to the leftmost '0', counted from the right.
    int intPlaces = 0, requiredInt = 0;
    for (size_t k = intMask.size(); k-- > 0;) {
        if (isPlaceholder(intMask[k])) {
            ++intPlaces;
            if (intMask[k] == '0')
                requiredInt = intPlaces;
        }
    }

    const double scaled = percent ? value * 100.0 : value;
    std::string intDigits, fracDigits;
    roundedDigits(scaled, decimals, intDigits, fracDigits);
    while (static_cast<int>(fracDigits.size()) > requiredDecimals && fracDigits.back() == '0')
        fracDigits.pop_back();
    if (static_cast<int>(intDigits.size()) < requiredInt)
        intDigits.insert(0, static_cast<size_t>(requiredInt) - intDigits.size(), '0');

    const bool isZero = intDigits.find_first_not_of('0') == std::string::npos
        && fracDigits.find_first_not_of('0') == std::string::npos;

    // Integer section, filled from the right: each placeholder takes one digit, the leftmost one
    // takes every digit left over, so a wider integer part is never cut.
    std::string intOut; // built reversed
    size_t used = 0; // integer digits written, counted from the right
    int placeholdersLeft = intPlaces;
    auto emitDigit = [&](size_t k) {
        if (grouping && k > 0 && k % 3 == 0)
            intOut += ',';
        intOut += intDigits[intDigits.size() - 1 - k];
    };
    for (size_t k = intMask.size(); k-- > 0;) {
        const char c = intMask[k];
        if (isPlaceholder(c)) {
            --placeholdersLeft;
            if (placeholdersLeft == 0) {
                while (used < intDigits.size())
                    emitDigit(used++);
            } else if (used < intDigits.size()) {
                emitDigit(used++);
            }
        } else if (c != ',') {
            intOut += c;
        }
    }
    std::reverse(intOut.begin(), intOut.end());
    if (intPlaces == 0) {
        // No integer placeholder: the integer part still shows, right before the point.
        for (size_t k = intDigits.size(); k-- > 0;) {
            intOut += intDigits[intDigits.size() - 1 - k];
            if (grouping && k > 0 && k % 3 == 0)
                intOut += ',';
        }
    }

    std::string out = intOut;
    if (point != std::string_view::npos) {
        out += '.';
        size_t next = 0;
        for (char c : fracMask) {
            if (isPlaceholder(c)) {
                if (next < fracDigits.size())
                    out += fracDigits[next];
                ++next;
            } else {
                out += c;
            }
        }
    }
    if (value < 0 && !isZero)
        out.insert(out.begin(), '-');
    return out;
}

std::string Hex(int64_t v)
{
    uint64_t u = static_cast<uint64_t>(v);
    if (v < 0 && v >= std::numeric_limits<int32_t>::min())
        u = static_cast<uint32_t>(static_cast<int32_t>(v));
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
    std::string s(buf, r.ptr);
    for (char &c : s)
        if (c >= 'a' && c <= 'f')
            c = char(c - 'a' + 'A');
    return s;
}

// --- text ---

std::string NthField(std::string_view text, std::string_view separator, int32_t n)
{
    if (n < 1)
        return {};
    if (separator.empty())
        return n == 1 ? std::string(text) : std::string();
    size_t from = 0;
    for (int32_t field = 1; field < n; ++field) {
        const size_t at = findNoCase(text, separator, from);
        if (at == std::string_view::npos)
            return {};
        from = at + separator.size();
    }
    const size_t end = findNoCase(text, separator, from);
    return std::string(
        text.substr(from, end == std::string_view::npos ? text.size() - from : end - from));
}

int32_t CountFields(std::string_view text, std::string_view separator)
{
    if (text.empty())
        return 0;
    if (separator.empty())
        return 1;
    int32_t count = 1;
    size_t from = 0;
    for (;;) {
        const size_t at = findNoCase(text, separator, from);
        if (at == std::string_view::npos)
            return count;
        ++count;
        from = at + separator.size();
    }
}

int32_t Len(std::string_view s)
{
    return charOfByte(s, s.size());
}

std::string Left(std::string_view s, int32_t n)
{
    return std::string(s.substr(0, byteOfChar(s, n)));
}

std::string Right(std::string_view s, int32_t n)
{
    if (n <= 0)
        return {};
    const int32_t len = Len(s);
    if (n >= len)
        return std::string(s);
    return std::string(s.substr(byteOfChar(s, len - n)));
}

std::string Mid(std::string_view s, int32_t start, int32_t length)
{
    if (start < 1)
        start = 1;
    const size_t from = byteOfChar(s, start - 1);
    if (from >= s.size())
        return {};
    const std::string_view rest = s.substr(from);
    if (length < 0)
        return std::string(rest);
    return std::string(rest.substr(0, byteOfChar(rest, length)));
}

std::vector<std::string_view> Characters(std::string_view s)
{
    std::vector<std::string_view> out;
    // Room for them all at once: a long label's list would otherwise be filled several times.
    out.reserve(size_t(Len(s)));
    // Bytes before the first character start belong to the first character, as in Mid.
    size_t begin = 0;
    bool started = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(s[i]))
            continue;
        if (started) {
            out.push_back(s.substr(begin, i - begin));
            begin = i;
        }
        started = true;
    }
    if (started)
        out.push_back(s.substr(begin));
    return out;
}

std::string_view CharacterReader::next()
{
    // Bytes before the first character start belong to the first character, as in Characters.
    size_t start = at_;
    while (start < s_.size() && isContinuation(s_[start]))
        ++start;
    if (start == s_.size()) {
        at_ = s_.size();
        return {};
    }
    size_t end = start + 1;
    while (end < s_.size() && isContinuation(s_[end]))
        ++end;
    const std::string_view character = s_.substr(at_, end - at_);
    at_ = end;
    return character;
}

int32_t InStr(std::string_view s, std::string_view find)
{
    return InStr(1, s, find);
}

int32_t InStr(int32_t start, std::string_view s, std::string_view find)
{
    if (start < 1)
        start = 1;
    const int32_t len = Len(s);
    if (find.empty())
        return std::min(start, len + 1);
    if (start > len)
        return 0;
    const size_t at = findNoCase(s, find, byteOfChar(s, start - 1));
    if (at == std::string_view::npos)
        return 0;
    return charOfByte(s, at) + 1;
}

std::string Chr(int32_t code)
{
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    const auto u = static_cast<uint32_t>(code);
    std::string out;
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
    return out;
}

bool textEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Texts compared are mostly equal, often the very same letters: the plain comparison runs
    // many bytes at a time, and the letters' case is looked at only when the bytes differ.
    if (a.empty() || a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size()) == 0)
        return true;
    return asciiEqualAt(a, 0, b);
}

Color RGB(int32_t r, int32_t g, int32_t b)
{
    auto clamp = [](int32_t c) { return static_cast<uint32_t>(std::clamp(c, 0, 255)); };
    return Color {(clamp(r) << 16) | (clamp(g) << 8) | clamp(b)};
}
