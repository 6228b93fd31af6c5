#pragma once

// Small text helpers of the XML report readers.

#include "platform/text.h"
#include "records/element_text.h"

#include <cstdint>
#include <string>

class XmlNode;

namespace Globals {

// The node's XML text cut at its first ">" and then at the next "</". A Nil node throws
// NilObjectException.
std::string nodeValue(const XmlNode &node);
// Decodes decimal character references ("&#65;") and "&amp;"; everything else, an invalid
// reference included, is copied unchanged.
std::string toUnicode(const std::string &text);
// A colour from RRGGBB hex text, with or without a "#".
Color makeColorFromHex(const std::string &text);
// The colour of a colour element: hex text, or the "red", "green" and "blue" attributes of the
// element when its text is empty.
Color colourElement(const XmlNode &node, const std::string &text);
// A slim pack entry with its x, y and z rescaled from the source to the target unit code;
// everything after the fifth field is kept unchanged.
std::string convertSlimPack(const std::string &entry, int32_t target, int32_t source);
// The factor convertSlimPack applies for that pair of unit codes.
double slimPackFactor(int32_t target, int32_t source);

} // namespace Globals
