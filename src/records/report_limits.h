#pragma once

// How many boxes one load may hold, whether a report or a layout string builds it.

#include <cstddef>

namespace Globals {

// Every box read from a box element or a plain-text box block builds its six box views, tens of
// kilobytes, so a few bytes of input per box could otherwise ask for gigabytes; a report with more
// boxes than this is refused.
inline constexpr size_t maxReportBoxes = 10000;

} // namespace Globals
