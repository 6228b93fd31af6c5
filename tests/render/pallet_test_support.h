#pragma once

// Small pallets and boxes with stand-in box views for the pallet drawing tests.

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/pallet.h"

namespace pallet_test {

// A design of n unit squares at the origin: a stand-in box view whose size tells which it is.
inline Ref<GraphicDesign> fakeView(int32_t n)
{
    auto d = makeRef<GraphicDesign>();
    for (int32_t k = 0; k < n; ++k) {
        auto f = makeRef<StraightShape>();
        f->addDLine(0, 0, 1, 0);
        f->addDLine(1, 1, 0, 1);
        d->FSclosed.push_back(f);
        d->elements.push_back("shape " + Str(k));
    }
    return d;
}

// A 500 x 400 x 300 box with its own views: view k has k + 2 figures, tape design k has 1.
inline Ref<Box> boxWithViews(int32_t orientation, int32_t layer, double x, double y, double z)
{
    auto b = makeRef<Box>();
    b->extlength = 500;
    b->extwidth = 400;
    b->extheight = 300;
    b->orientation = orientation;
    b->layer = layer;
    b->x = x;
    b->y = y;
    b->z = z;
    b->visible = true;
    for (int32_t k = 0; k < 6; ++k) {
        b->disenho.at(k) = fakeView(k + 2);
        b->cintas.push_back(fakeView(1));
    }
    return b;
}

// A plain-block pallet (3 base faces) 1200 x 800 x 144 with a load 1000 x 800 x 600.
inline Ref<Pallet> plainPallet()
{
    Globals::setStandardColours();
    auto p = makeRef<Pallet>();
    p->palletlength = 1200;
    p->palletwidth = 800;
    p->palletheight = 144;
    p->loadlength = 1000;
    p->loadwidth = 800;
    p->loadheight = 600;
    p->dwgType = 1;
    p->slipthickness = 10;
    p->palletcolor = RGB(128, 84, 57);
    return p;
}

} // namespace pallet_test
