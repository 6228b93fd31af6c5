#pragma once

// The readers of the XML report's elements.

#include "platform/ref.h"

#include <cstdint>

class Box;
class Package;
class Pallet;
class XmlNode;

namespace Globals {

// The "pallet" element as a pallet with its boxes, its values in the requested unit code; Nil when
// the element cannot be read (nothing is shown). A report too large to draw throws ReportTooLarge,
// which says why.
Ref<Pallet> NodeToPallet(const XmlNode &node, int32_t unit);
// One "box" element as a box in the requested unit code, with its packages and box views. Failures
// propagate (an unknown unit code or a number that is not finite is an InvalidReport).
Ref<Box> NodeToBox(const XmlNode &node, int32_t unit);
// One "package" or "vekpackage" element as a package in the requested unit code, with its designs.
// Failures propagate.
Ref<Package> NodeToPack(const XmlNode &node, int32_t unit);

} // namespace Globals
