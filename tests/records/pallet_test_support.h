#pragma once

// Small boxes and pallets for the tests of the pallet record.

#include "records/box.h"
#include "records/pallet.h"

namespace pallet_records {

inline Ref<Box> makeBox(double l, double w, double h, int32_t o, double x, double y, double z,
                        double weight = 0)
{
    Ref<Box> b = makeRef<Box>();
    b->extlength = l;
    b->extwidth = w;
    b->extheight = h;
    b->orientation = o;
    b->x = x;
    b->y = y;
    b->z = z;
    b->weight = weight;
    return b;
}

// The loaded pallet of the load extents' worked example: 120 x 80 x 14, boxes of 60 x 40 x 30 at
// (0, 0, 14) with code 0 and at (60, 0, 14) with code 1.
inline Ref<Pallet> workedExample(int32_t orientation)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->orientation = orientation;
    p->palletlength = 120;
    p->palletwidth = 80;
    p->palletheight = 14;
    p->palletweight = 25;
    p->lengthconstraint = 120;
    p->widthconstraint = 80;
    p->heightconstraint = 150;
    p->weightconstraint = 300;
    p->caixa.push_back(makeBox(60, 40, 30, 0, 0, 0, 14, 12.5));
    p->caixa.push_back(makeBox(60, 40, 30, 1, 60, 0, 14, 12.5));
    return p;
}

} // namespace pallet_records
