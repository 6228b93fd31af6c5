#pragma once

// The standard colour table: default package colours (0 to 3), the pallet colour and the colour of
// straps, corner boards and slip sheets (6), box covers (8, 9).

#include "platform/text.h"

#include <array>

namespace Globals {

// Ten entries, all black until setStandardColours runs. Index with at().
extern std::array<Color, 10> ppc;

// Gives the table its ten standard colours; the application calls it when it opens.
void setStandardColours();

} // namespace Globals
