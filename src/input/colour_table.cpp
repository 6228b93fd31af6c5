/*
 * Fills the ten-entry standard colour table; entries 8 and 9 copy entry 4 rather than holding
 * colours of their own.
 */
#include "input/colour_table.h"

namespace Globals {

std::array<Color, 10> ppc {};

void setStandardColours()
{
    ppc.at(0) = RGB(60, 144, 68);
    ppc.at(1) = RGB(136, 146, 58);
    ppc.at(2) = RGB(64, 58, 146);
    ppc.at(3) = RGB(0, 0, 255);
    ppc.at(4) = RGB(217, 212, 158);
    ppc.at(5) = RGB(194, 171, 107);
    ppc.at(6) = RGB(128, 84, 57);
    ppc.at(7) = RGB(92, 186, 201);
    ppc.at(8) = ppc.at(4);
    ppc.at(9) = ppc.at(4);
}

} // namespace Globals
