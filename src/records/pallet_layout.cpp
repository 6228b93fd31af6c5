#include "records/box.h"
#include "records/int_div.h"
#include "records/pallet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Globals {

int32_t intDiv(double dividend, double divisor, int32_t digits)
{
    // Without this a box of zero height would ask for an endless stack of layers.
    if (divisor == 0 || !std::isfinite(divisor))
        return 0;
    const double q = dividend / divisor;
    const double s = Pow(10, digits);
    return toInt32(Floor(Round(q * s) / s));
}

} // namespace Globals

namespace {

// A rebuilt load has at most this many layers, like the slip sheet flags of a report.
constexpr int32_t maxLayers = 10000;

// One box of the layout: its minimum corner and its extents along x and y.
struct Position
{
    double x, y, alongX, alongY;
};

// The complete position groups of a layout string: four fields each after field 1. A group cut
// short by the end of the string places no box.
std::vector<Position> layoutPositions(const std::string &layout)
{
    const int32_t groups = std::max(0, (CountFields(layout, "x") - 1) / 4);
    std::vector<Position> positions;
    positions.reserve(size_t(groups));
    for (int32_t j = 1; j <= groups; ++j) {
        positions.push_back(
            {CDbl(NthField(layout, "x", 4 * j - 2)), CDbl(NthField(layout, "x", 4 * j - 1)),
             CDbl(NthField(layout, "x", 4 * j)), CDbl(NthField(layout, "x", 4 * j + 1))});
    }
    return positions;
}

} // namespace

void Pallet::editWithLayout(const std::string &layout)
{
    if (caixa.empty())
        return;

    // The layer height comes from the first box's extent as it stands on the pallet; a box whose
    // extent was never made fails here, before the load is given up.
    const Ref<Box> tmpl = caixa.front()->clone();
    if (tmpl->border.size() < 6)
        throw std::out_of_range("the first box has no extent");

    caixa.clear();
    layer.clear(); // a second rebuild must not keep indices of boxes that are gone
    eraseDrawings();

    constexpr double infinity = std::numeric_limits<double>::infinity();
    double minX = infinity, minY = infinity, minZ = infinity;
    double maxX = -infinity, maxY = -infinity, maxZ = -infinity;

    const int32_t layers = std::clamp(
        Globals::intDiv(heightconstraint - palletheight, tmpl->border[5] - tmpl->border[2], 4), 0,
        maxLayers);
    boxperlayer = toInt32(Val(NthField(layout, "x", 1)));
    const std::vector<Position> positions = layoutPositions(layout);
    const size_t perLayer = std::min(size_t(std::max(boxperlayer, 0)), positions.size());
    loadweight = 0;

    for (int32_t i = 1; i <= layers; ++i) {
        layer.emplace_back();
        for (size_t j = 0; j < perLayer; ++j) {
            // A box that exactly reaches the weight limit is still placed.
            if ((loadweight + palletweight) + tmpl->weight > weightconstraint)
                continue;
            Ref<Box> box = tmpl->clone();
            caixa.push_back(box);
            const Position &at = positions[j];
            box->x = at.x;
            box->y = at.y;
            box->z = (i - 1) * tmpl->extheight;
            box->layer = i;
            layer.back() += Str(lastIndex(caixa)) + " ";
            box->orientation = at.alongX < at.alongY ? 1 : 0;
            box->refreshBorders();
            minX = Min(minX, box->border[0]);
            minY = Min(minY, box->border[1]);
            minZ = Min(minZ, box->border[2]);
            maxX = Max(maxX, box->border[3]);
            maxY = Max(maxY, box->border[4]);
            maxZ = Max(maxZ, box->border[5]);
            loadweight = tmpl->weight + loadweight;
        }
    }

    boxperheight = layers;
    boxperpallet = int32_t(caixa.size());
    const bool placed = !caixa.empty();
    loadlength = placed ? maxX - minX : 0;
    loadwidth = placed ? maxY - minY : 0;
    loadheight = placed ? maxZ - minZ : 0;
    // A full layer by the boxes' own footprints, whatever the weight limit let through.
    areaefficiency =
        (boxperlayer * tmpl->extlength * tmpl->extwidth) / (lengthconstraint * widthconstraint);
    volumeefficiency =
        areaefficiency * (boxperheight * tmpl->extheight + palletheight) / heightconstraint;
    weightefficiency = (loadweight + palletweight) / weightconstraint;
    PPperpallet = toInt32(double(tmpl->count) * boxperpallet);
    orientation = 0;
    type = NthField(layout, " ", 2);
    if (type.empty())
        type = "10";
}
