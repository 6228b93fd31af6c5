#pragma once

// How large one load may be, whether a report or a layout string builds it.

#include <cstddef>
#include <cstdint>

namespace Globals {

// Every box read from a box element or a plain-text box block builds its six box views, tens of
// kilobytes, so a few bytes of input per box could otherwise ask for gigabytes; a report with more
// boxes than this is refused.
inline constexpr size_t maxReportBoxes = 10000;
// Stored reports place boxes up to this many times; more placements are refused before any box is
// copied.
inline constexpr size_t maxPlacedBoxes = 100000;
// Slip sheet flags grow to at most this many layers: a stray layer number or count cannot grow
// them without end.
inline constexpr int32_t maxLayers = 10000;

} // namespace Globals
