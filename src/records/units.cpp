/*
 * Unit arithmetic for the codes 0, 1 and 2: the tolerance for equal values in each unit, the
 * string of conversion factors between two units, and the hex text of a colour channel.
 */
#include "records/units.h"

#include "platform/text.h"

namespace Globals {

double getAccuracyFromUnit(int32_t unit)
{
    // An unknown code gives a tolerance of 0.
    switch (unit) {
    case 0:
        return 1.0;
    case 1:
        return 0.1;
    case 2:
        return 0.03937007874015748;
    default:
        return 0.0;
    }
}

std::string getUnitConverters(int32_t from, int32_t to)
{
    double length = 1, weight = 1, volume = 1, area = 1;
    const bool metricFrom = from == 0 || from == 1;
    const bool metricTo = to == 0 || to == 1;
    // The same unit on both sides, or any pair with an unknown code, keeps all four factors at 1;
    // between millimetres and centimetres only the length factor changes.
    if (from == 0 && to == 1) {
        length = 0.1;
    } else if (from == 1 && to == 0) {
        length = 10;
    } else if (metricFrom && to == 2) {
        length = from == 0 ? 0.03937007874015748 : 0.39370078740157477;
        weight = 2.205;
        volume = 35.3146667;
        area = 10.763910416709722; // square metres to square feet
    } else if (from == 2 && metricTo) {
        length = to == 0 ? 25.4 : 2.54;
        weight = 0.4535147392290249;
        volume = 0.028316846609230496;
        area = 0.09290304; // square feet to square metres
    }
    return Str(length) + " " + Str(weight) + " " + Str(volume) + " " + Str(area);
}

std::string Hix(int32_t value)
{
    if (value == 0)
        return "00";
    std::string digits = Hex(value);
    // Only 1 to 15 get a leading zero: 0 is handled above, and a value from 16 up already has at
    // least two digits.
    if (value >= 1 && value <= 15)
        digits = "0" + digits;
    return digits;
}

} // namespace Globals
