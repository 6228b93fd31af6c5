/*
 * Turns pieces of the XML report into values. It takes element text from a node's XML, decodes
 * decimal character references and "&amp;", and builds colours from hex text or from RGB
 * attributes. It also rescales the three coordinates of slim pack entries between unit codes, with
 * convertSlimPack taking its factor from slimPackFactor.
 */
#include "input/xml_text.h"

#include "drawing/drafting.h"
#include "platform/xml.h"

namespace Globals {

std::string nodeValue(const XmlNode &node)
{
    return NthField(NthField(node.ToString(), ">", 2), "</", 1);
}

namespace {

// The code of a valid reference "&#digits;" starting at pos, and the position after its ";".
// A valid code is 1 to 0x10FFFF and not a surrogate.
bool readReference(const std::string &s, size_t pos, int32_t &code, size_t &next)
{
    if (s.compare(pos, 2, "&#") != 0)
        return false;
    size_t p = pos + 2;
    int64_t value = 0;
    size_t digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
        // Once the value passes 0x10FFFF no more digits are added, so a long run of digits cannot
        // overflow. For "&#99999999;" the value stops at 9999999, stays above the limit and is
        // rejected below.
        if (value <= 0x10FFFF)
            value = value * 10 + (s[p] - '0');
        ++digits;
        ++p;
    }
    // The digits must end directly in ';'. So "&#65" at the end of the text or a hex form such as
    // "&#x41;" fails, and toUnicode copies it as plain text.
    if (digits == 0 || p >= s.size() || s[p] != ';')
        return false;
    // Zero, codes past 0x10FFFF and the UTF-16 surrogate range are not characters, so they are
    // left undecoded.
    if (value < 1 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    code = static_cast<int32_t>(value);
    next = p + 1;
    return true;
}

} // namespace

std::string toUnicode(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    size_t p = 0;
    // Each pass copies the text up to the next '&' and handles one reference there. Text after the
    // last '&' is appended after the loop.
    while (p < text.size()) {
        const size_t amp = text.find('&', p);
        if (amp == std::string::npos)
            break;
        out.append(text, p, amp - p);
        int32_t code = 0;
        size_t next = 0;
        if (readReference(text, amp, code, next)) {
            out += Chr(code);
            p = next;
        } else if (textEquals(std::string_view(text).substr(amp, 5), "&amp;")) {
            out += '&';
            p = amp + 5;
        } else {
            out += '&';
            p = amp + 1;
        }
    }
    if (p < text.size())
        out.append(text, p, std::string::npos);
    return out;
}

Color makeColorFromHex(const std::string &text)
{
    std::string digits = NthField(text, "#", 2);
    if (InStr(text, "#") == 0 || digits.empty())
        digits = NthField(text, "#", 1);
    // For "FF8000", red is "FF", green is the left two of the last four ("80") and blue the last
    // two ("00"). Each pair is the high digit times 16 plus the low one, so "80" gives 128.
    const std::string red = Left(digits, 2);
    const std::string green = Left(Right(digits, 4), 2);
    const std::string blue = Right(digits, 2);
    auto pair = [](const std::string &p) {
        return Drafting::convertFromHex(Left(p, 1)) * 16 + Drafting::convertFromHex(Right(p, 1));
    };
    return RGB(pair(red), pair(green), pair(blue));
}

Color colourElement(const XmlNode &node, const std::string &text)
{
    if (!text.empty())
        return makeColorFromHex(text);
    return RGB(toInt32(Val(node.GetAttribute("red"))), toInt32(Val(node.GetAttribute("green"))),
               toInt32(Val(node.GetAttribute("blue"))));
}

double slimPackFactor(int32_t target, int32_t source)
{
    // Any other pair, equal codes and unknown codes included, gives 1 and leaves the values
    // unchanged.
    if (target == 0 && source == 1)
        return 10;
    // The float literals are widened to double, so the factor keeps float rounding: 0.1f is about
    // 0.10000000149, not exactly 0.1.
    if (target == 0 && source == 2)
        return double(25.4f);
    if (target == 1 && source == 0)
        return double(0.1f);
    if (target == 1 && source == 2)
        return double(2.54f);
    if (target == 2 && source == 0)
        return double(0.03937008f);
    if (target == 2 && source == 1)
        return double(0.39370078f);
    return 1;
}

std::string convertSlimPack(const std::string &entry, int32_t target, int32_t source)
{
    const double factor = slimPackFactor(target, source);

    // Cut the first five blank-separated fields; the rest of the entry (its separating blank and
    // the "||" list included) is carried over as it stands.
    std::string fields[5];
    size_t pos = 0;
    for (int k = 0; k < 5; ++k) {
        // pos past the end means the entry ran out of blanks; the fields still to come stay empty.
        if (pos > entry.size())
            break;
        const size_t blank = entry.find(' ', pos);
        if (blank == std::string::npos) {
            fields[k] = entry.substr(pos);
            pos = entry.size() + 1;
        } else {
            fields[k] = entry.substr(pos, blank - pos);
            pos = blank + 1;
        }
    }
    // pos is past the blank after field 5; the rest starts at that blank.
    const std::string rest = pos <= entry.size() ? entry.substr(pos - 1) : std::string();

    // For "A 10 20 30 B ||x" from code 1 to code 0, the output is "A", then 100, 200 and 300 as
    // written by Str, then "B" and " ||x" unchanged.
    std::string out = fields[0] + " ";
    for (int k = 1; k <= 3; ++k)
        out += Str(Val(fields[k]) * factor) + " ";
    out += fields[4];
    out += rest;
    return out;
}

} // namespace Globals
