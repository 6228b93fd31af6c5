#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"
#include "records/rect_object.h"

void Pallet::makeVolumes()
{
    // Box volumes in cubic millimetres, centimetres or inches give cubic metres or cubic feet.
    const double base = unit == 2 ? 12 : unit == 0 ? 1000 : 100;
    const double factor = 1 / Pow(base, 3);
    loadvolume = 0;
    for (const Ref<Box> &box : caixa)
        loadvolume = loadvolume + box->volume * factor;
}

void Pallet::markGravity()
{
    try {
        double mass = 0, sx = 0, sy = 0, sz = 0;
        // Each box is a point mass at the centre of its extent.
        for (const Ref<Box> &box : caixa) {
            const double w = box->weight;
            const std::vector<double> &b = box->border;
            sx += w * ((b.at(3) + b.at(0)) * 0.5);
            sy += w * ((b.at(4) + b.at(1)) * 0.5);
            sz += w * ((b.at(5) + b.at(2)) * 0.5);
            mass += w;
        }
        // The base, centred under the load, counts only when it has a volume.
        if (palletlength * palletwidth * palletheight > 0) {
            mass += palletweight;
            sx += (0.5 * loadlength) * palletweight;
            sy += (0.5 * loadwidth) * palletweight;
            sz -= (0.5 * palletheight) * palletweight;
        }
        if (mass > 0)
            gravity_xyz = Str(sx / mass) + " " + Str(sy / mass) + " " + Str(sz / mass);
    } catch (...) {
        WorkLimits::passStop();
        // A box without an extent: the earlier centre of gravity stays.
    }
}

void Pallet::updateBoxWeights(double newLoadWeight)
{
    if (caixa.empty())
        return;
    if (loadweight > 0) {
        // The boxes keep their shares of the load.
        const double r = newLoadWeight / loadweight;
        for (const Ref<Box> &box : caixa)
            box->weight = box->weight * r;
    } else {
        for (const Ref<Box> &box : caixa)
            box->weight = newLoadWeight / double(caixa.size());
    }
}

Ref<RectObject> Pallet::createObject(int32_t a, int32_t b, int32_t c) const
{
    auto r = makeRef<RectObject>();
    r->amount = amount;
    r->cantStack = dontStack;
    r->colour = caixa.size() == 1 ? caixa.front()->colour : palletcolor;
    r->length = Max(palletlength, loadlength);
    r->width = Max(palletwidth, loadwidth);
    r->height = palletheight + loadheight;
    r->volume = r->height * (r->length * r->width);
    r->weight = palletweight + loadweight;
    r->heightallowed = true;
    r->lengthAllowed = false;
    r->widthAllowed = false;
    r->lengthlength = lengthlength;
    r->widthlength = widthlength;
    r->x = x;
    r->y = y;
    r->z = z;
    r->orientation = orientation;
    r->unit = unit;
    r->refreshBorders();
    r->ID = "Pallet " + CStr(a) + " " + CStr(b) + " " + CStr(c);
    r->props = r->dumpProperties();
    return r;
}
