#include "records/rect_object.h"

RectObject::RectObject()
    : border(6, 0.0)
{ }

Ref<RectObject> RectObject::clone() const
{
    auto r = makeRef<RectObject>();
    r->amount = amount;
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
    const bool outside = border.at(0) < 0 || border.at(1) < 0 || border.at(2) < 0
        || border.at(3) > length || border.at(4) > width || border.at(5) > height;
    return !outside;
}

bool RectObject::flipObject(int32_t code)
{
    switch (code) {
    case 0:
        fitLength = length, fitWidth = width, fitHeight = height;
        return heightallowed && lengthlength;
    case 1:
        fitLength = width, fitWidth = length, fitHeight = height;
        return heightallowed && widthlength;
    case 2:
        fitLength = length, fitWidth = height, fitHeight = width;
        return widthAllowed;
    case 3:
        fitLength = height, fitWidth = length, fitHeight = width;
        return widthAllowed;
    case 4:
        fitLength = width, fitWidth = height, fitHeight = length;
        return lengthAllowed;
    case 5:
        fitLength = height, fitWidth = width, fitHeight = length;
        return lengthAllowed;
    default:
        return false;
    }
}

namespace {

// A coordinate rounded to a thousandth of the length unit, held in single precision.
double thousandth(double v)
{
    return toSingle(Round(v * 1000) / 1000);
}

} // namespace

void RectObject::refreshBorders()
{
    border.resize(6, 0.0);
    border[0] = thousandth(x);
    border[1] = thousandth(y);
    border[2] = thousandth(z);

    if (type == 0) {
        double ax, ay, az;
        switch (orientation) {
        case 0:
            ax = length, ay = width, az = height;
            break;
        case 1:
            ax = width, ay = length, az = height;
            break;
        case 2:
            ax = length, ay = height, az = width;
            break;
        case 3:
            ax = height, ay = length, az = width;
            break;
        case 4:
            ax = width, ay = height, az = length;
            break;
        case 5:
            ax = height, ay = width, az = length;
            break;
        default:
            return;
        }
        border[3] = thousandth(x + ax);
        border[4] = thousandth(y + ay);
        border[5] = thousandth(z + az);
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
    default:
        break;
    }
}
