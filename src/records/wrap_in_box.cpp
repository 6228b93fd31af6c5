/*
 * Makes a box that holds exactly this package. The box's outer sizes are taken from the package,
 * its board and slack fields are zeroed, and its per-axis pack counts are set to one. The
 * package's placement at the origin is recorded in slimPacks.
 */
#include "records/box.h"
#include "records/package.h"

Ref<Box> Package::wrapInBox()
{
    auto box = makeRef<Box>();
    box->count = 1;
    // A solid block for a rectangular pack, a see-through case for every other type.
    box->type = type == 0 ? 3 : 2;
    box->PP.clear();
    box->PP.push_back(Ref<Package>(shared_from_this()));
    if (type == 0) {
        // The longer side becomes the box length. A 300 by 400 pack gives extlength 400, extwidth
        // 300 and orientation 4, while a 400 by 300 pack gives the same sizes with orientation 3.
        if (length < width) {
            box->extlength = width;
            box->extwidth = length;
            orientation = 4;
        } else {
            box->extlength = length;
            box->extwidth = width;
            orientation = 3;
        }
    } else {
        // A non-rectangular pack takes a square footprint of its diameter, and its orientation is
        // left as it was.
        box->extlength = diameter;
        box->extwidth = diameter;
    }
    box->extheight = height;
    box->boardLength = 0;
    box->boardWidth = 0;
    box->boardHeight = 0;
    box->amount = 0;
    box->board = 0;
    box->boardWeight = 0;
    box->enabled = true;
    box->group = 1;
    box->lengthSlack = 0;
    box->widthSlack = 0;
    box->heightSlack = 0;
    box->PPinLength = 1;
    box->PPinWidth = 1;
    box->PPinHeight = 1;
    box->standard = false;
    box->unit = unit;
    box->verticalBoxLength = lengthAllowed;
    box->verticalBoxWidth = widthAllowed;
    // The box may stand upright when its package may.
    box->verticalBoxHeight = heightAllowed;
    box->visible = true;
    box->volEfficiency = 1.0;
    box->volume = volume;
    box->weight = weight;
    box->makeBoxString();
    // The orientation is read back through the box's first package, so a rectangular pack records
    // the code set above.
    box->slimPacks.push_back("0 0 0 0 " + Str(box->PP.at(0)->orientation));
    return box;
}
