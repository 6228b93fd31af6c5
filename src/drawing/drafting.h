#pragma once

// Pens, lines, colour helpers and the fit of an isometric drawing into a pixel area.

#include "drawing/shapes.h"
#include "platform/ref.h"
#include "platform/text.h"

#include <cstdint>
#include <string>

namespace Drafting {

// The isometric cosine, the decimal as written (not sqrt(3)/2). A point (x, y, z) is drawn at
// X = (x + y) * isoCos, Y = (y - x) * 0.5 - z.
inline constexpr double isoCos = 0.866025403;

// Border widths are given in millimetres; this turns them into the unit's length (0 for an
// unknown unit code).
double lineWidthFactor(int32_t unit);

// A figure without segments that carries a style; width in millimetres.
Ref<StraightShape> newPen(int32_t unit, double width, Color borderColor, double borderOpacity,
                          Color fillColor, double fillOpacity);
// The pen of the pallet's own drawings (Pallet::newPen calls it); same result as newPen.
Ref<StraightShape> palletPen(int32_t unit, double width, Color borderColor, double borderOpacity,
                             Color fillColor, double fillOpacity);
// A new empty figure with the pen's style, rotation and scale. Nil throws NilObjectException.
Ref<StraightShape> copyPen(const Ref<StraightShape> &pen);
// A straight line from (x1, y1) to (x2, y2) in the given style.
Ref<LineShape> drawVectorLine(double x1, double y1, double x2, double y2, int32_t unit,
                              double width, Color borderColor, double borderOpacity,
                              Color fillColor, double fillOpacity);

Color colorByNumbers(double red, double green, double blue);
// One hexadecimal digit ("a"/"A" to "f"/"F", else the number in the text).
int32_t convertFromHex(const std::string &digit);
// "#rrggbb", two digits per channel.
std::string hxColor(Color colour);

// "scale xOffset yOffsetPlusLift lift": the isometric block (length, width, height) fitted into
// an area of w by h pixels with a 5-pixel margin. Field 3 counts from the bottom edge.
std::string getDWGMargins(int32_t w, int32_t h, double length, double width, double height);

} // namespace Drafting
