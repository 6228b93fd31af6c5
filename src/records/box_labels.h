#pragma once

// The two labels a box code carries, drawn on the box's faces; the report readers count their
// letters before any box is drawn.

#include <string>

namespace BoxGeometry {

// Text after the first "[" in the part of the code before its first "]".
std::string bracketLabel(const std::string &code);
// The same with "(" and ")".
std::string parenthesisLabel(const std::string &code);

} // namespace BoxGeometry
