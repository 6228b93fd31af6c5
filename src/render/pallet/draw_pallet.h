#pragma once

// The window's paint of the loaded pallet: fits the pallet with its load into the drawing area,
// builds the pallet's cached vector group on first need and draws it.

#include "platform/ref.h"

#include <cstdint>

class Graphics;
class Pallet;

namespace Drafting {

// Paints the loaded pallet of pallet view 0 or 1 into g. On the first drawing of a view it sets
// the boxes' visibility from the layer mode (1: only layer 1) and has the pallet compose and cache
// its group; later drawings paint the cached group. Throws nothing but the stop of work measured
// around it; shows one message at most, and a failure shows "Drafting.drawNewPallet" once per
// pallet and view, after the paint.
// The first drawing is held to the limits of a report's work, with what its read took: when it
// passes one, the drawing is dropped, "The report is too large to draw." is shown and the result
// is false: the caller drops the pallet, as for a report that could not be read. A drawing so
// refused stays refused: asked again, it is false at once. Cancelled, the drawing is dropped
// without a word and the result is false.
bool drawNewPallet(Graphics &g, Ref<Pallet> pallet, int32_t layerMode, int32_t view);

} // namespace Drafting
