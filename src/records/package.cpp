/*
 * Copies, orients, measures and compares one package, and turns it into a load item. The stored
 * pose is the package orientation code (1 to 6). blockCode turns a rectangular pack's code into a
 * block orientation code for orientedSizes, altOrientation sets the code from an orientation code,
 * and objectOrientation reads one back. refreshBorders derives border from the position, the sizes
 * and that code.
 */
#include "records/package.h"

#include "drawing/graphic_design.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/orientation.h"
#include "records/rect_object.h"
#include "records/units.h"

namespace {

// The rectangular package codes 1 to 6 name the same poses as the block orientation codes
// 4, 5, 0, 1, 3, 2; -1 for any other code.
int32_t blockCode(int32_t packageCode)
{
    // Example: package code 3 is entry 2, block code 0, so length lies along x, width along y and
    // height along z.
    static const int32_t codes[6] = {4, 5, 0, 1, 3, 2};
    return packageCode >= 1 && packageCode <= 6 ? codes[packageCode - 1] : -1;
}

} // namespace

Package::Package()
    : border(6, 0.0)
{ }

Ref<Package> Package::clone() const
{
    return copy(false);
}

Ref<Package> Package::cloneSharingDrawings() const
{
    return copy(true);
}

Ref<Package> Package::copy(bool shareDrawings) const
{
    // Any exception while copying calls WorkLimits::passStop and returns a default package instead
    // of the partial copy.
    try {
        auto p = makeRef<Package>();
        p->amount = amount;
        p->body = body;
        p->border.assign(border.begin(), border.end());
        if (boxPack)
            p->boxPack = boxPack->clone();
        p->c1 = c1;
        p->c2 = c2;
        p->c3 = c3;
        p->c4 = c4;
        p->cap = cap;
        p->cap_diam = cap_diam;
        p->code = code;
        p->currency = currency;
        p->description = description;
        p->diameter = diameter;
        // Only the designs that are present: the box contents read a copy's designs by index and
        // draw a missing one themselves.
        p->disenho.clear();
        for (const auto &d : disenho) {
            if (d)
                p->disenho.push_back(shareDrawings ? d : d->clone());
        }
        p->height = height;
        p->heightAllowed = heightAllowed;
        p->length = length;
        p->lengthAllowed = lengthAllowed;
        p->orientation = orientation;
        p->shippingCost = shippingCost;
        p->type = type;
        p->unit = unit;
        p->volume = volume;
        p->weight = weight;
        p->width = width;
        p->widthAllowed = widthAllowed;
        p->x = x;
        p->x1 = x1;
        p->x2 = x2;
        p->y = y;
        p->y1 = y1;
        p->y2 = y2;
        p->z = z;
        return p;
    } catch (...) {
        WorkLimits::passStop();
        return makeRef<Package>();
    }
}

void Package::initDrawings()
{
    switch (type) {
    case 0:
        drawRectangle();
        break;
    case 1: {
        // Every pose gets its design, whatever code the package arrives with, and the package keeps
        // its own code: a lying cylinder must not be drawn upright.
        const int32_t arrived = orientation == 0 ? 3 : orientation;
        // drawCylinder draws the pose that the current code names, so the code is set to each pose
        // in turn; a package that arrived with 0 leaves with 3.
        orientation = 3;
        drawCylinder();
        orientation = 5;
        drawCylinder();
        orientation = 6;
        drawCylinder();
        orientation = arrived;
        break;
    }
    case 2:
        drawBottle();
        break;
    case 3:
        drawRectBottle();
        break;
    default:
        break;
    }
}

void Package::refreshBorders()
{
    // A shortened border is grown back: createObject relies on this to rebuild one.
    if (border.size() < 6)
        border.resize(6, 0.0);
    border[0] = x;
    border[1] = y;
    border[2] = z;

    const double L = length, W = width, H = height, D = diameter;
    double ax = 0, ay = 0, az = 0;
    if (type == 0) {
        OrientedSizes s;
        // An unknown code returns here with the minima already rewritten and the maxima left as
        // they were.
        if (!orientedSizes(blockCode(orientation), L, W, H, s))
            return;
        ax = s.x, ay = s.y, az = s.z;
    } else {
        switch (orientation) {
        case 3:
        case 4:
            ax = D, ay = D, az = H;
            break;
        case 5:
            ax = H, ay = D, az = D;
            break;
        case 6:
            ax = D, ay = H, az = D;
            break;
        default:
            return;
        }
    }
    border[3] = x + ax;
    border[4] = y + ay;
    border[5] = z + az;
}

void Package::altOrientation(int32_t o)
{
    // For type 0, blockCode undoes this table, so objectOrientation gives o back: o 4 sets code 1,
    // which reads as block code 4. Codes outside 0 to 5 change nothing.
    static const int32_t rectangular[6] = {3, 4, 6, 5, 1, 2};
    // Round packages have three poses: o 0 and 1 stand upright (3), 2 and 4 lie along y (6), 3 and
    // 5 lie along x (5).
    static const int32_t round[6] = {3, 3, 6, 5, 6, 5};
    if (o < 0 || o > 5)
        return;
    const bool rect = type == 0 || type == 3 || type == 4;
    orientation = rect ? rectangular[o] : round[o];
}

int32_t Package::objectOrientation() const
{
    if (type == 0) {
        const int32_t o = blockCode(orientation);
        return o < 0 ? 0 : o;
    }
    switch (orientation) {
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return 0; // 1, 3 and 4 upright; unknown codes too
    }
}

bool Package::comparePack(const Ref<Package> &other) const
{
    const Package &o = *other;
    // The test is strict within the unit's accuracy: with an accuracy of 0.1, heights 10 and 10.05
    // match but 10 and 10.2 do not.
    const double tol = Globals::getAccuracyFromUnit(unit);
    auto near = [tol](double a, double b) { return Abs(a - b) < tol; };

    // Amount, orientation, position, border, designs and boxPack are left out, so equal packages
    // may sit in different places; colours, flags, type and unit must match exactly.
    return near(body, o.body) && c1 == o.c1 && c2 == o.c2 && c3 == o.c3 && c4 == o.c4
        && near(cap, o.cap) && near(cap_diam, o.cap_diam) && textEquals(code, o.code)
        && textEquals(currency, o.currency) && textEquals(description, o.description)
        && near(diameter, o.diameter) && near(height, o.height) && heightAllowed == o.heightAllowed
        && near(length, o.length) && lengthAllowed == o.lengthAllowed
        && near(shippingCost, o.shippingCost) && type == o.type && unit == o.unit
        && near(volume, o.volume) && near(weight, o.weight) && near(width, o.width)
        && widthAllowed == o.widthAllowed;
}

Ref<RectObject> Package::createObject()
{
    auto r = makeRef<RectObject>();
    r->amount = amount;
    r->length = length;
    r->diameter = diameter;
    r->width = width;
    r->height = height;
    r->weight = weight;
    r->type = type;
    // Round volumes include pi/4, unlike loadFromNode, and are held in single precision: diameter
    // 10 and height 20 give about 1570.8.
    if (type == 0)
        r->volume = (length * width) * height;
    else
        r->volume = toSingle((diameter * diameter * 0.78539816339745) * height);
    // diamallowed is only set here, never cleared, so with neither axis allowed it keeps the
    // RectObject's own value.
    if (lengthAllowed || widthAllowed)
        r->diamallowed = true;
    r->lengthAllowed = lengthAllowed;
    r->widthAllowed = widthAllowed;
    r->heightallowed = heightAllowed;
    r->x = x;
    r->x1 = x1;
    r->x2 = x2;
    r->y = y;
    r->y1 = y1;
    r->y2 = y2;
    r->z = z;
    r->orientation = orientation; // the package orientation code, untranslated
    r->border.clear();
    // A border of six or more entries is copied as it stands, not refreshed from the current
    // position.
    if (border.size() < 6)
        refreshBorders();
    r->border.assign(border.begin(), border.end());
    r->ID = "Pack 0 0 0";
    r->ID2.push_back("Pack 0 0 0");
    r->unit = unit;
    return r;
}

void Package::checkPacked(const std::vector<Ref<Package>> &packages)
{
    // Borders are refreshed before y is reset, so afterwards border still holds the old y; the
    // listed packages' borders are read as stored.
    refreshBorders();
    y = 0;
    for (const auto &p : packages) {
        // Overlap is strict: own x 0 to 10 and another's 10 to 20 only touch and do not push; if
        // no package overlaps, y stays at 0.
        if (p->border.at(0) < border.at(3) && border.at(0) < p->border.at(3))
            y = toSingle(Max(y, p->border.at(4)));
    }
}
