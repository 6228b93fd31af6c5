/*
 * Makes copies of a pallet record. clone builds a new pallet and copies each field, giving it its
 * own copies of the boxes and designs while Pic3D and subPics stay shared with the source, and
 * returns a default pallet when anything on the way throws. cloneSimple starts from clone and
 * swaps the copied load for one box as large as the pallet base and as high as the load, holding
 * one package of the same size, so the copy reports one unit using the whole area and volume.
 */
#include "drawing/graphic_design.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

Ref<Pallet> Pallet::clone() const
{
    try {
        // Filled member by member: currentPictKey, s, readWork, the two vector group caches and
        // the show flags are not copied and keep the constructor's values.
        auto p = makeRef<Pallet>();
        p->amount = amount;
        p->areaefficiency = areaefficiency;
        p->bayalpha = bayalpha;
        p->blackandwhite = blackandwhite;
        // assign replaces whatever the constructor put into the vector instead of adding to it.
        p->border.assign(border.begin(), border.end());
        p->boxorder = boxorder;
        p->boxperheight = boxperheight;
        p->boxperlayer = boxperlayer;
        p->boxperlength = boxperlength;
        p->boxperpallet = boxperpallet;
        p->boxperwidth = boxperwidth;
        // Drops any boxes the new pallet started with, so its load is exactly the source's boxes,
        // copied, in the same order.
        p->caixa.clear();
        for (const Ref<Box> &box : caixa)
            p->caixa.push_back(box->clone());
        p->code = code;
        p->comment = comment;
        p->couldntLoad.assign(couldntLoad.begin(), couldntLoad.end());
        p->cubevolume = cubevolume;
        p->currency = currency;
        p->description = description;
        // As many design slots as the source, Nil where the source has none.
        p->disenho.assign(disenho.size(), nullptr);
        for (size_t i = 0; i < disenho.size(); ++i) {
            // The copy gets a design of its own, so drawing into it leaves the source's design as
            // it is.
            if (disenho[i])
                p->disenho[i] = disenho[i]->clone();
        }
        // Exactly the source's flags, not the new pallet's default entry in front of them.
        p->divider.assign(divider.begin(), divider.end());
        p->dontStack = dontStack;
        p->dwgType = dwgType;
        p->filePath = filePath;
        p->gravity_xyz = gravity_xyz;
        p->hasCorners = hasCorners;
        p->hasStraps = hasStraps;
        p->hasTopCap = hasTopCap;
        p->hasWrap = hasWrap;
        p->heightconstraint = heightconstraint;
        p->layer.assign(layer.begin(), layer.end());
        p->lengthconstraint = lengthconstraint;
        p->lengthlength = lengthlength;
        p->loadheight = loadheight;
        p->loadlength = loadlength;
        p->loadtype = loadtype;
        p->loadvolume = loadvolume;
        p->loadweight = loadweight;
        p->loadwidth = loadwidth;
        p->minloadheight = minloadheight;
        p->minloadlength = minloadlength;
        p->minloadwidth = minloadwidth;
        p->name = name;
        p->oldCoords.assign(oldCoords.begin(), oldCoords.end());
        p->opac_ = opac_;
        p->orientation = orientation;
        p->palletcolor = palletcolor;
        p->palletheight = palletheight;
        p->palletlength = palletlength;
        p->pallettype = pallettype;
        p->palletvolume = palletvolume;
        p->palletweight = palletweight;
        p->palletwidth = palletwidth;
        p->parent = parent;
        // Both pallets hold the same dictionary, so a picture filed into it through either one is
        // seen by the other.
        p->Pic3D = Pic3D; // shared
        p->PPperpallet = PPperpallet;
        p->shippingCost = shippingCost;
        p->slimBoxes.assign(slimBoxes.begin(), slimBoxes.end());
        p->slipthickness = slipthickness;
        p->subPics = subPics; // shared
        p->SUFactor = SUFactor;
        p->tag = tag;
        p->tightness = tightness;
        p->type = type;
        p->unit = unit;
        p->visible = visible;
        p->volumeefficiency = volumeefficiency;
        p->waytype = waytype;
        p->weightconstraint = weightconstraint;
        p->weightefficiency = weightefficiency;
        p->widthconstraint = widthconstraint;
        p->widthlength = widthlength;
        p->x = x;
        p->x1 = x1;
        p->x2 = x2;
        p->y = y;
        p->y1 = y1;
        p->y2 = y2;
        p->z = z;
        return p;
    } catch (...) {
        // Any exception ends up here: WorkLimits::passStop runs first, and then the caller gets a
        // default pallet rather than a half-filled one.
        WorkLimits::passStop();
        return makeRef<Pallet>();
    }
}

Ref<Pallet> Pallet::cloneSimple() const
{
    // When clone fell back to a default pallet, the sizes read below are the defaults too; only
    // code and description are put back further down.
    Ref<Pallet> copy = clone();
    copy->boxperheight = 1;
    copy->boxperlength = 1;
    copy->boxperpallet = 1;
    copy->areaefficiency = 1.0;
    copy->volumeefficiency = 1.0;

    // The single box spans palletlength by palletwidth by loadheight and carries the whole load
    // weight; a 120 by 80 base under a load 150 high gives a 120 x 80 x 150 box.
    auto box = makeRef<Box>();
    box->extlength = copy->palletlength;
    box->extwidth = copy->palletwidth;
    box->extheight = copy->loadheight;
    box->PPinLength = 1;
    box->PPinWidth = 1;
    box->PPinHeight = 1;
    box->count = 1;
    box->weight = copy->loadweight;
    // The colour of the first source box, or the pallet colour when the source has no boxes.
    box->colour = caixa.empty() ? copy->palletcolor : caixa.front()->colour;
    // The face textures read only the colour and the code.
    box->updateFaces();
    box->unit = unit;
    box->type = 2;
    box->visible = true;

    auto pack = makeRef<Package>();
    pack->type = 0;
    pack->length = box->extlength;
    pack->width = box->extwidth;
    pack->height = box->extheight;
    // The 120 x 80 x 150 example gives a volume of 1,440,000 in the cube of the unit.
    pack->volume = pack->length * pack->width * pack->height;
    pack->weight = box->weight;
    pack->orientation = 3;
    // The four colours come from the first package of the first source box when there is one;
    // otherwise all four are the box colour.
    if (!caixa.empty() && !caixa.front()->PP.empty()) {
        const Ref<Package> &first = caixa.front()->PP.front();
        pack->c1 = first->c1;
        pack->c2 = first->c2;
        pack->c3 = first->c3;
        pack->c4 = first->c4;
    } else {
        pack->c1 = box->colour;
        pack->c2 = box->colour;
        pack->c3 = box->colour;
        pack->c4 = box->colour;
    }
    // Brings the texts back also when the copy fell back to a default pallet.
    if (!code.empty())
        copy->code = code;
    if (!description.empty())
        copy->description = description;
    // The unit is set before drawRectangle, which draws the package.
    pack->unit = unit;
    pack->drawRectangle();

    box->PP.clear();
    box->PP.push_back(pack);
    // Called once PP holds the new package, so it sees that package rather than an empty list.
    box->initBoxSketches();

    // The boxes clone copied are thrown away, and the copy holds only this one box.
    copy->caixa.clear();
    copy->caixa.push_back(box);
    return copy;
}
