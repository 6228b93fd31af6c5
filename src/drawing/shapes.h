#pragma once

// The drawing's own shape classes. They add no state to their framework bases, only copies that
// every composition of designs relies on, and a few small helpers.

#include "platform/object2d.h"
#include "platform/ref.h"
#include "platform/text.h"

#include <cstdint>

// A closed figure of straight and quadratic segments; also a pen before it has segments.
class StraightShape : public FigureShape
{
public:
    virtual ~StraightShape() = default;

    // One straight segment; the coordinates are held in single precision.
    virtual void addDLine(double x1, double y1, double x2, double y2);
    // Style and segments at their current coordinates; the copy stands at X = Y = 0. Never
    // throws: on any failure it gives a new, empty figure. The copy shares this figure's points
    // and works its own out from them as it reads them, until either figure changes its
    // segments: then the one that changes takes points of its own (see FigurePoints).
    virtual Ref<StraightShape> clone() const;
};

// One open straight line.
class LineShape : public CurveShape
{
public:
    virtual ~LineShape() = default;

    // Always a straight line between the same end points.
    virtual Ref<LineShape> clone() const;
};

// A circle or ellipse centred on (X, Y).
class CircleShape : public OvalShape
{
public:
    virtual ~CircleShape() = default;

    virtual Ref<CircleShape> clone() const;
    // Border width (millimetres, scaled by the unit's line-width factor in single precision),
    // colours and opacities; size and position are left to the caller.
    virtual void setProperties(int32_t unit, float width, Color borderColor, float borderOpacity,
                               Color fillColor, float fillOpacity);
};

// One text item.
class TextShape : public StringShape
{
public:
    virtual ~TextShape() = default;

    // Text, font, style, colours, opacities and position; not the alignments nor the text unit.
    virtual Ref<TextShape> clone() const;
    // The same as a plain framework StringShape.
    virtual Ref<StringShape> createStringShape() const;
};
