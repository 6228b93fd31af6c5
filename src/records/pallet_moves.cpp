#include "records/box.h"
#include "records/pallet.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The smallest x, y and z over the boxes' extents, each box measured by a border made now (a
// border left from an earlier position would move the load by a stale amount). The minima start at
// plus infinity, so no start value caps the offset.
void loadMinima(const std::vector<Ref<Box>> &boxes, double &minX, double &minY, double &minZ)
{
    minX = infinity;
    minY = infinity;
    minZ = infinity;
    for (const Ref<Box> &box : boxes) {
        box->refreshBorders();
        minX = Min(minX, box->border.at(0));
        minY = Min(minY, box->border.at(1));
        minZ = Min(minZ, box->border.at(2));
    }
}

} // namespace

std::string Pallet::savedPlacement(const Box &box)
{
    return Str(box.x) + " " + Str(box.y) + " " + Str(box.z) + " " + Str(box.orientation);
}

void Pallet::zeroBoxes()
{
    double minX, minY, minZ;
    loadMinima(caixa, minX, minY, minZ);
    for (const Ref<Box> &box : caixa) {
        box->x = box->x - minX;
        box->y = box->y - minY;
        box->z = box->z - minZ;
        box->refreshBorders();
    }
}

std::string Pallet::setLengthWidthFromBorders()
{
    if (caixa.empty())
        return "0 0";
    double minX, minY, minZ;
    loadMinima(caixa, minX, minY, minZ);
    // Maxima from minus infinity: a load lying wholly at negative x is measured by its own extent.
    double maxX = -infinity, maxY = -infinity;
    for (const Ref<Box> &box : caixa) {
        maxX = Max(maxX, box->border.at(3));
        maxY = Max(maxY, box->border.at(4));
    }
    for (const Ref<Box> &box : caixa) {
        box->x = box->x - minX;
        box->y = box->y - minY;
        box->refreshBorders();
    }
    return Str(maxX - minX) + " " + Str(maxY - minY);
}

void Pallet::flipBoxes()
{
    const bool mirror = oldCoords.empty();
    // Never past the boxes or the saved placements, whatever boxperpallet says.
    size_t n = std::min(caixa.size(), size_t(std::max(boxperpallet, 0)));
    if (!mirror)
        n = std::min(n, oldCoords.size());

    for (size_t i = 0; i < n; ++i) {
        Box &box = *caixa[i];
        box.refreshBorders();
        if (mirror) {
            oldCoords.push_back(savedPlacement(box));
            box.x = (loadlength - box.x) - (box.border.at(3) - box.border.at(0));
            box.y = (loadwidth - box.y) - (box.border.at(4) - box.border.at(1));
            // A quarter turn in the plan: the code of each pair (0, 1), (2, 3), (4, 5) with the
            // other two sizes along x and y.
            if (box.orientation >= 0 && box.orientation <= 5)
                box.orientation = box.orientation ^ 1;
        } else {
            const std::string &saved = oldCoords.at(i);
            box.x = Val(NthField(saved, " ", 1));
            box.y = Val(NthField(saved, " ", 2));
            box.z = Val(NthField(saved, " ", 3));
            box.orientation = toInt32(Val(NthField(saved, " ", 4)));
        }
        box.refreshBorders();
    }
}
