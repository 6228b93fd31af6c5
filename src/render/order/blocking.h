#pragma once

// The blocking test between two load items of one box: whether the first must be painted before
// the second. Used to put the packages of a turned box into back-to-front order.

#include "platform/ref.h"

#include <cstdint>
#include <string>

class RectObject;

namespace Globals {

// True when a comes before b in the sense of the mode: "x", "y" (along that axis), "z" (lower) or
// "iso" (behind it in the isometric view); any other mode gives False. A Nil a, or a border of
// fewer than six entries, throws.
bool blockedObject(const Ref<RectObject> &a, const Ref<RectObject> &b, const std::string &mode);
// The modes the ordering of a box's packages asks for, named once rather than at each of the
// millions of pairs a large box has.
enum class BlockingMode { X, Y, Z, Iso };
// blockedObject for a mode already known; a border of fewer than six entries throws.
bool blockedAlong(const RectObject &a, const RectObject &b, BlockingMode mode);
// a and b compared within the tolerance: "=", "<=" or ">="; any other operator gives False.
bool eqValue(double a, double b, double tolerance, const std::string &op);
// True when each of the words 2 to nb + 1 of b equals one of the words 1 to na of a (words cut at
// single blanks).
bool checkstring(const std::string &a, int32_t na, const std::string &b, int32_t nb);

} // namespace Globals
