/*
 * Implements the block-or-cylinder item's copy, its containment test, its orientation check and
 * the recomputation of its six-value border. refreshBorders turns position, sizes, type and
 * orientation into the border. fits reads only that border, so its answer reflects the last
 * refresh. flipObject fills the fit extents from the same orientedSizes call that blocks use in
 * refreshBorders.
 */
#include "records/rect_object.h"

#include "records/orientation.h"

RectObject::RectObject()
    : border(6, 0.0)
{ }

Ref<RectObject> RectObject::clone() const
{
    auto r = makeRef<RectObject>();
    r->amount = amount;
    // The values are copied into the clone's own vector, so a later refresh of either object
    // leaves the other's border unchanged.
    r->border.assign(border.begin(), border.end());
    r->cantStack = cantStack;
    r->colour = colour;
    r->diamallowed = diamallowed;
    r->diameter = diameter;
    r->fitHeight = fitHeight;
    r->fitLength = fitLength;
    r->fitWidth = fitWidth;
    r->height = height;
    r->heightallowed = heightallowed;
    r->ID = ID;
    r->ID2 = ID2;
    r->index = index;
    r->layer = layer;
    r->length = length;
    r->lengthAllowed = lengthAllowed;
    r->lengthlength = lengthlength;
    r->occ = occ;
    r->orientation = orientation;
    r->props = props;
    r->sequence = sequence;
    r->type = type;
    r->unit = unit;
    r->visible = visible;
    r->volume = volume;
    r->weight = weight;
    r->width = width;
    r->widthAllowed = widthAllowed;
    r->widthlength = widthlength;
    r->x = x;
    r->x1 = x1;
    r->x2 = x2;
    r->y = y;
    r->y1 = y1;
    r->y2 = y2;
    r->z = z;
    return r;
}

bool RectObject::fits(double length, double width, double height) const
{
    // A border exactly at zero or exactly at the container's size still fits; only a strict
    // overshoot on any of the six sides fails.
    const bool outside = border.at(0) < 0 || border.at(1) < 0 || border.at(2) < 0
        || border.at(3) > length || border.at(4) > width || border.at(5) > height;
    return !outside;
}

bool RectObject::flipObject(int32_t code)
{
    OrientedSizes s;
    // An orientation code that orientedSizes rejects returns false before the fit extents are
    // changed.
    if (!orientedSizes(code, length, width, height, s))
        return false;
    fitLength = s.x;
    fitWidth = s.y;
    fitHeight = s.z;
    switch (code) {
    case 0:
        return heightallowed && lengthlength;
    case 1:
        return heightallowed && widthlength;
    case 2:
    case 3:
        return widthAllowed;
    default:
        return lengthAllowed;
    }
}

namespace {

// A coordinate rounded to a thousandth of the length unit, held in single precision.
double thousandth(double v)
{
    // For example, 1.23456 becomes 1235 / 1000 = 1.235, which is then converted to single
    // precision.
    return toSingle(Round(v * 1000) / 1000);
}

} // namespace

void RectObject::refreshBorders()
{
    // The resize makes a border of any other length six entries long, so the indexed writes below
    // stay in range.
    border.resize(6, 0.0);
    border[0] = thousandth(x);
    border[1] = thousandth(y);
    border[2] = thousandth(z);

    if (type == 0) {
        OrientedSizes s;
        // If orientedSizes rejects the orientation, a block's near corner still moves but its far
        // corner keeps its earlier values.
        if (orientedSizes(orientation, length, width, height, s)) {
            border[3] = thousandth(x + s.x);
            border[4] = thousandth(y + s.y);
            border[5] = thousandth(z + s.z);
        }
        return;
    }

    // Cylinders keep their far corner exact.
    switch (orientation) {
    case 0:
        border[3] = x + diameter;
        border[4] = y + diameter;
        border[5] = z + height;
        break;
    case 3:
        border[3] = x + height;
        border[4] = y + diameter;
        border[5] = z + diameter;
        break;
    case 4:
        border[3] = x + diameter;
        border[4] = y + height;
        border[5] = z + diameter;
        break;
    // Any other cylinder orientation keeps the previous far corner while the near corner moves.
    default:
        break;
    }
}
