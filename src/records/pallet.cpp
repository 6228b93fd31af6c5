/*
 * Keeps a pallet's load extents, outer border and efficiencies up to date from its boxes.
 * refreshBorders stores the load sizes that getBorder and getGap read, so their results follow its
 * last run.
 */
#include "records/pallet.h"

#include "drawing/drafting.h"
#include "records/box.h"

#include <limits>

// Four design slots, one divider flag, two empty-pallet and two full-pallet drawings, and a fresh
// subPics list of its own.
Pallet::Pallet()
    : disenho(4)
    , divider(1, false)
    , emptyPalletDWG(2)
    , fullPalletDWG(2)
    , subPics(makeRef<std::vector<std::string>>())
{ }

void Pallet::refreshBorders()
{
    // Minima and maxima start at the infinities, so a load lying wholly at negative (or very large)
    // coordinates is measured by its own extent.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, minZ = inf;
    double maxX = -inf, maxY = -inf, maxZ = -inf;
    double weightSum = 0;

    for (const Ref<Box> &box : caixa) {
        // Each box border is refreshed before it is read, so a moved box is measured where it now
        // is.
        box->refreshBorders();
        const std::vector<double> &b = box->border;
        if (b.at(0) < minX)
            minX = b.at(0);
        if (maxX < b.at(3))
            maxX = b.at(3);
        if (b.at(1) < minY)
            minY = b.at(1);
        if (maxY < b.at(4))
            maxY = b.at(4);
        if (b.at(2) < minZ)
            minZ = b.at(2);
        if (maxZ < b.at(5))
            maxZ = b.at(5);
        weightSum = weightSum + box->weight;
    }

    // Without boxes the infinities would give infinite sizes, so the load sizes are zeroed.
    if (caixa.empty()) {
        loadlength = 0;
        loadwidth = 0;
        loadheight = 0;
    } else {
        loadlength = maxX - minX;
        loadwidth = maxY - minY;
        loadheight = maxZ - minZ;
    }
    loadweight = weightSum;

    // Always six entries; an orientation other than 1 lies like 0.
    border.clear();
    border.push_back(x);
    border.push_back(y);
    border.push_back(z);
    // Orientation 1 swaps the axes: a 120 by 80 pallet with a 100 by 90 load gives x + 90 and y +
    // 120; otherwise x + 120 and y + 90.
    if (orientation == 1) {
        border.push_back(x + Max(palletwidth, loadwidth));
        border.push_back(y + Max(palletlength, loadlength));
    } else {
        border.push_back(x + Max(palletlength, loadlength));
        border.push_back(y + Max(palletwidth, loadwidth));
    }
    border.push_back(z + (palletheight + loadheight));

    // Plain double division: a zero constraint gives an infinite or NaN ratio, not an error;
    // volume efficiency sets the load height against the height left above the pallet.
    areaefficiency = (loadlength * loadwidth) / (lengthconstraint * widthconstraint);
    volumeefficiency = (areaefficiency * loadheight) / (heightconstraint - palletheight);
    weightefficiency = (loadweight + palletweight) / weightconstraint;
}

double Pallet::getBorder(int32_t o, int32_t index)
{
    const double pl = Max(palletlength, loadlength);
    const double pw = Max(palletwidth, loadwidth);
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        // Unlike refreshBorders, an orientation other than 0 or 1 gives 0 here for the x and y
        // maxima.
        return o == 0 ? x + pl : o == 1 ? x + pw : 0;
    case 4:
        return o == 0 ? y + pw : o == 1 ? y + pl : 0;
    case 5:
        return (z + palletheight) + loadheight;
    default:
        return 0;
    }
}

double Pallet::getGap(int32_t o, int32_t index)
{
    const double pl = Max(palletlength, loadlength);
    const double pw = Max(palletwidth, loadwidth);
    switch (index) {
    case 0:
        // Mirrors getBorder below the minima: x minus the pallet's extent along x.
        return o == 0 ? x - pl : o == 1 ? x - pw : 0;
    case 1:
        return o == 0 ? y - pw : o == 1 ? y - pl : 0;
    case 2:
        return (z - palletheight) - loadheight;
    default:
        // Entries 3 to 5, and any index outside the table, are those of getBorder.
        return getBorder(o, index);
    }
}

Ref<StraightShape> Pallet::newPen(int32_t unit, double width, Color borderColor,
                                  double borderOpacity, Color fillColor, double fillOpacity)
{
    return Drafting::palletPen(unit, width, borderColor, borderOpacity, fillColor, fillOpacity);
}
