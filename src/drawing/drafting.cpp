/*
 * Builds styled pens and lines whose border width is given in millimetres and scaled by a per-unit
 * factor, converts colours to and from numbers and hex text, and fits an isometric block into a
 * pixel area. setStyle is the one place that applies width, colours and opacities, shared by
 * newPen, palletPen and drawVectorLine. getDWGMargins returns its fit as four numbers in one
 * space-separated string.
 */
#include "drawing/drafting.h"

#include "records/units.h"

#include <cstdint>

namespace Drafting {

namespace {

// The border width in millimetres scaled to the unit, then the colours and opacities.
void setStyle(Object2D &shape, int32_t unit, double width, Color borderColor, double borderOpacity,
              Color fillColor, double fillOpacity)
{
    shape.BorderWidth = width * lineWidthFactor(unit);
    shape.BorderColor = borderColor;
    shape.Border = borderOpacity;
    shape.FillColor = fillColor;
    shape.Fill = fillOpacity;
}

} // namespace

// Widths are given in millimetres: the factor is one millimetre in the unit, the same table as the
// unit accuracy.
double lineWidthFactor(int32_t unit)
{
    return Globals::getAccuracyFromUnit(unit);
}

Ref<StraightShape> newPen(int32_t unit, double width, Color borderColor, double borderOpacity,
                          Color fillColor, double fillOpacity)
{
    auto pen = makeRef<StraightShape>();
    setStyle(*pen, unit, width, borderColor, borderOpacity, fillColor, fillOpacity);
    return pen;
}

Ref<StraightShape> palletPen(int32_t unit, double width, Color borderColor, double borderOpacity,
                             Color fillColor, double fillOpacity)
{
    return newPen(unit, width, borderColor, borderOpacity, fillColor, fillOpacity);
}

Ref<StraightShape> copyPen(const Ref<StraightShape> &pen)
{
    // Only style, rotation and scale are copied, so the result has no segments even when the pen
    // has some.
    const StraightShape &from = *pen;
    auto copy = makeRef<StraightShape>();
    copy->Fill = from.Fill;
    copy->Border = from.Border;
    copy->FillColor = from.FillColor;
    copy->BorderColor = from.BorderColor;
    copy->BorderWidth = from.BorderWidth;
    copy->Rotation = from.Rotation;
    copy->Scale = from.Scale;
    return copy;
}

Ref<LineShape> drawVectorLine(double x1, double y1, double x2, double y2, int32_t unit,
                              double width, Color borderColor, double borderOpacity,
                              Color fillColor, double fillOpacity)
{
    auto line = makeRef<LineShape>();
    setStyle(*line, unit, width, borderColor, borderOpacity, fillColor, fillOpacity);
    // The start moves the end along, so the end is set after it.
    line->setX(x1);
    line->setY(y1);
    line->X2 = x2;
    line->Y2 = y2;
    return line;
}

Color colorByNumbers(double red, double green, double blue)
{
    const int32_t r = toInt32(red);
    const int32_t g = toInt32(green);
    const int32_t b = toInt32(blue);
    return RGB(r, g, b);
}

int32_t convertFromHex(const std::string &digit)
{
    static const char *const letters[] = {"A", "a", "B", "b", "C", "c",
                                          "D", "d", "E", "e", "F", "f"};
    // Upper and lower case of each letter sit side by side, so i / 2 gives the letter's offset: i
    // = 0 or 1 ("A", "a") yields 10, and i = 10 or 11 ("F", "f") yields 15.
    for (int32_t i = 0; i < 12; ++i) {
        if (textEquals(digit, letters[i]))
            return 10 + i / 2;
    }
    // Any other text goes through CDbl and toInt32; for example, "7" gives 7.
    return toInt32(CDbl(digit));
}

std::string hxColor(Color colour)
{
    // One Hix per channel, in red, green, blue order.
    return "#" + Globals::Hix(colour.Red()) + Globals::Hix(colour.Green())
        + Globals::Hix(colour.Blue());
}

std::string getDWGMargins(int32_t w, int32_t h, double length, double width, double height)
{
    // The 10 pixels of the two 5-pixel margins; widened first so no Int32 can overflow.
    const double usableW = double(int64_t(w) - 10);
    const double usableH = double(int64_t(h) - 10);
    // The block's drawn width is isoCos * (length + width), and its drawn height is 0.5 * (length
    // + width) + height. For w = h = 210, length = width = 100 and height = 50: horizontal = 200 /
    // 173.2 = 1.1547 and vertical = 200 / 150 = 1.333.
    const double horizontal = toSingle(usableW / (isoCos * (length + width)));
    const double vertical = toSingle(usableH / (0.5 * (length + width) + height));

    double scale, xOffset, yOffset;
    // The smaller scale fits both ways. Its axis keeps the 5-pixel margin and the other axis is
    // centred. In the example, yOffset = (210 - 173.2) / 2 = 18.4.
    if (horizontal < vertical) {
        scale = horizontal;
        xOffset = 5;
        yOffset = toSingle((double(h) - scale * (0.5 * (length + width) + height)) / 2);
    } else {
        scale = vertical;
        yOffset = 5;
        xOffset = toSingle((double(w) - (scale * isoCos) * (length + width)) / 2);
    }
    // This is the drop of the far corner, from the 0.5 slope of the y axis. In the example it is
    // 1.1547 * 0.5 * 100 = 57.7, so field 3 is 76.1.
    const double lift = (scale * 0.5) * width;
    return Str(scale) + " " + Str(xOffset) + " " + Str(yOffset + lift) + " " + Str(lift);
}

} // namespace Drafting
