#include "records/box.h"
#include "records/int_div.h"
#include "records/package.h"
#include "records/pallet.h"
#include "records/report_limits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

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

using Globals::maxLayers;
// Every new box is a copy of the first box with its packages, their drawings and its slim pack
// entries, counted before anything is built. At most as many boxes as a report may hold: 100,000
// copies of a drawn tray of one package take 1 GiB. Each copied package carries its drawings,
// about 8 KB, so at most 50,000 of them; the texts as the readers count those of placed copies.
constexpr size_t maxBoxes = Globals::maxReportBoxes;
constexpr size_t maxPackages = 50000;
constexpr size_t maxTextBytes = size_t {64} << 20;
constexpr size_t entryObjectBytes = 32;

// What a copy of a box carries: itself and the boxes inside it, with their packages, slim pack
// entries and texts. Measured on the template, itself a copy, so it counts what copies keep.
struct CopyWeight
{
    size_t boxes = 0, packages = 0, textBytes = 0;
};

void addWeight(const Box &box, CopyWeight &w)
{
    ++w.boxes;
    w.textBytes += box.bayPreference.size() + box.boxstring.size() + box.code.size()
        + box.currency.size() + box.description.size() + box.divider.size() + box.filePath.size()
        + box.ISOClass.size() + box.request.size();
    w.packages += box.PP.size();
    for (const std::string &entry : box.slimPacks)
        w.textBytes += entry.size() + entryObjectBytes;
    for (const Ref<Package> &p : box.PP)
        if (p)
            w.textBytes += p->code.size() + p->currency.size() + p->description.size();
    for (const Ref<Box> &inner : box.cajas)
        if (inner)
            addWeight(*inner, w);
}

// True when `copies` copies of something of `each` stay within `limit`.
bool within(size_t copies, size_t each, size_t limit)
{
    return each == 0 || copies <= limit / each;
}

// One box of the layout: its minimum corner and its extents along x and y.
struct Position
{
    double x, y, alongX, alongY;
};

// A layout string read in one pass: field 1, the complete position groups that one layer uses
// (four fields each after field 1; a group cut short by the end of the string places no box), of
// which the first `kept` are kept, and the type code after the first blank. The letter "x"
// separates fields in either case.
struct Layout
{
    int32_t perLayer = 0; // field 1
    size_t groups = 0; // used in each layer
    std::vector<Position> positions;
    std::string type;
};

double finiteField(std::string_view field)
{
    const double v = CDbl(field);
    if (!std::isfinite(v))
        throw std::invalid_argument("a number of the layout is not finite");
    return v;
}

Layout readLayout(std::string_view text, size_t kept)
{
    Layout layout;
    size_t field = 0; // fields read so far
    std::string_view group[4];
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find_first_of("xX", from), text.size());
        const std::string_view f = text.substr(from, end - from);
        from = end + 1;
        if (field++ == 0) {
            const double count = Val(f);
            if (!std::isfinite(count))
                throw std::invalid_argument("the number of boxes in a layer is not finite");
            layout.perLayer = toInt32(count);
        } else if (layout.groups < size_t(std::max(layout.perLayer, 0))) {
            group[(field - 2) % 4] = f;
            if ((field - 1) % 4 == 0) {
                const Position at = {finiteField(group[0]), finiteField(group[1]),
                                     finiteField(group[2]), finiteField(group[3])};
                if (layout.groups++ < kept)
                    layout.positions.push_back(at);
            }
        }
    }
    const size_t blank = text.find(' ');
    if (blank != std::string_view::npos)
        layout.type = std::string(text.substr(blank + 1, text.find(' ', blank + 1) - blank - 1));
    if (layout.type.empty())
        layout.type = "10";
    return layout;
}

} // namespace

void Pallet::editWithLayout(const std::string &layout)
{
    if (caixa.empty())
        return;

    // Everything is worked out and built aside first; the pallet changes only once the new load
    // is whole, so a refused layout or a failure on the way leaves it as it was.
    //
    // The layer height comes from the first box's extent as it stands on the pallet.
    const Ref<Box> tmpl = caixa.front()->clone();
    if (tmpl->border.size() < 6)
        throw std::out_of_range("the first box has no extent");
    // More groups than boxes a load may hold are never read for a box.
    const Layout plan = readLayout(layout, maxBoxes + 1);
    const int32_t layers = std::clamp(
        Globals::intDiv(heightconstraint - palletheight, tmpl->border[5] - tmpl->border[2], 4), 0,
        maxLayers);

    // The boxes the weight limit lets through: a box that exactly reaches it is still placed, and
    // once one is refused so is every later one, as they all weigh the same.
    const size_t asked = size_t(layers) * plan.groups;
    size_t placed = 0;
    double weight = 0;
    while (placed < asked && placed <= maxBoxes
           && !((weight + palletweight) + tmpl->weight > weightconstraint)) {
        weight = tmpl->weight + weight;
        ++placed;
    }
    CopyWeight each;
    addWeight(*tmpl, each);
    if (!within(placed, each.boxes, maxBoxes) || !within(placed, each.packages, maxPackages)
        || !within(placed, each.textBytes, maxTextBytes))
        throw std::length_error("the layout asks for more boxes than a load may hold");

    constexpr double infinity = std::numeric_limits<double>::infinity();
    double minX = infinity, minY = infinity, minZ = infinity;
    double maxX = -infinity, maxY = -infinity, maxZ = -infinity;
    std::vector<Ref<Box>> boxes;
    boxes.reserve(placed);
    std::vector<std::string> layerList;
    layerList.reserve(size_t(layers));
    double newLoadweight = 0;
    for (int32_t i = 1; i <= layers; ++i) {
        layerList.emplace_back();
        for (size_t j = 0; j < plan.groups && boxes.size() < placed; ++j) {
            const Position &at = plan.positions.at(j);
            Ref<Box> box = tmpl->clone();
            boxes.push_back(box);
            box->x = at.x;
            box->y = at.y;
            box->z = (i - 1) * tmpl->extheight;
            box->layer = i;
            layerList.back() += Str(int32_t(boxes.size() - 1)) + " ";
            box->orientation = at.alongX < at.alongY ? 1 : 0;
            box->refreshBorders();
            minX = Min(minX, box->border[0]);
            minY = Min(minY, box->border[1]);
            minZ = Min(minZ, box->border[2]);
            maxX = Max(maxX, box->border[3]);
            maxY = Max(maxY, box->border[4]);
            maxZ = Max(maxZ, box->border[5]);
            newLoadweight = tmpl->weight + newLoadweight;
        }
    }
    std::string newType = plan.type;

    // The drawings go with the old load, dropped while the pallet holds no boxes (with boxes the
    // erasing would draw every package again).
    std::vector<Ref<Box>> oldBoxes;
    oldBoxes.swap(caixa);
    try {
        eraseDrawings();
    } catch (...) {
        caixa.swap(oldBoxes);
        throw;
    }
    caixa.swap(boxes);
    layer.swap(layerList);

    boxperheight = layers;
    boxperlayer = plan.perLayer;
    boxperpallet = int32_t(caixa.size());
    loadweight = newLoadweight;
    const bool any = !caixa.empty();
    loadlength = any ? maxX - minX : 0;
    loadwidth = any ? maxY - minY : 0;
    loadheight = any ? maxZ - minZ : 0;
    // A full layer by the boxes' own footprints, whatever the weight limit let through.
    areaefficiency =
        (boxperlayer * tmpl->extlength * tmpl->extwidth) / (lengthconstraint * widthconstraint);
    volumeefficiency =
        areaefficiency * (boxperheight * tmpl->extheight + palletheight) / heightconstraint;
    weightefficiency = (loadweight + palletweight) / weightconstraint;
    PPperpallet = toInt32(double(tmpl->count) * boxperpallet);
    orientation = 0;
    type.swap(newType);
}
