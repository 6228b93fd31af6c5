#pragma once

// Whether two boxes, or two pallets with their loads, come out as the same drawing.

#include "platform/ref.h"

class Box;
class Pallet;

namespace Drafting {

// With both boxes given the box test decides: box type, outer sizes closer than the unit accuracy
// of the first box, colour and orientation code. Else with both pallets given the pallet test
// decides (view, pallet and load sizes, pallet colour, box count, then the boxes pair by pair), in
// the accuracy of the first box or, without one, of the first pallet. Neither first record: False;
// otherwise True. A Nil box that the pallet test reaches throws NilObjectException.
bool sameDrawing(const Ref<Box> &b1, const Ref<Box> &b2, const Ref<Pallet> &p1,
                 const Ref<Pallet> &p2);

} // namespace Drafting
