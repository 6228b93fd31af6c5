#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "export/drawing_comparison.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

// The sub-picture item of box index i.
std::string subPicItem(int32_t i)
{
    return " " + Format(i, "00000000");
}

} // namespace

void Pallet::defineSubPics()
{
    try {
        std::vector<std::string> &entries = *subPics;
        // Grouped afresh: appending to old entries would list a box in two groups.
        entries.assign(caixa.size(), std::string());
        std::vector<int32_t> unassigned;
        for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
            unassigned.push_back(i);
            Yield();
        }
        for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
            std::vector<int32_t> matched;
            for (int32_t u : unassigned) {
                if (Drafting::sameDrawing(caixa.at(i), caixa.at(u), nullptr, nullptr)) {
                    entries.at(i) += subPicItem(u);
                    matched.push_back(u);
                }
                Yield();
            }
            // Both lists ascend, so the matched indices leave in one pass.
            auto next = matched.begin();
            std::erase_if(unassigned, [&](int32_t u) {
                while (next != matched.end() && *next < u)
                    ++next;
                return next != matched.end() && *next == u;
            });
            Yield();
        }
    } catch (...) {
        WorkLimits::passStop();
        // The entries keep what was written up to the failure.
    }
}

void Pallet::quickPic(double scale)
{
    const int32_t v = orientation;
    const double S = Max(palletlength, loadlength) + Max(palletwidth, loadwidth);
    const int32_t width = toInt32((Drafting::isoCos * scale) * S);
    const int32_t height = toInt32(((S * 0.5 + palletheight) + loadheight) * scale);
    if (disenho.at(v).isNil())
        fullPallet(v, true);
    if (Pic3D.isNil())
        Pic3D = makeRef<PictureDictionary>();
    const std::string fourth =
        currentPictKey.empty() ? "0,0,0,0,0,0" : NthField(currentPictKey, " ", 4);
    const std::string key = Str(v) + " full " + Format(scale, "#.000000") + " " + fourth;
    const Ref<Picture> picture = makeRef<Picture>(width, height, 32);
    picture->Transparent = 1;
    if (fullPalletDWG.at(v).isNil())
        fullPalletDWG.at(v) = disenho.at(v)->spitGroup2D(nullptr);
    fullPalletDWG.at(v)->Scale = scale;
    const int32_t y = toInt32(double(height) - (0.5 * scale) * (border.at(4) - border.at(1)));
    picture->graphics().DrawObject(fullPalletDWG.at(v), 0, y);
    (*Pic3D)[key] = picture;
    currentPictKey = key;
}

void Pallet::rectBoxes()
{
    for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
        const Ref<Box> b = caixa.at(i);
        // A lone cylinder shows best in its see-through case. A box without packages has none
        // to show, whatever its count says.
        const bool keep = b->count == 1 && b->type == 2 && !b->PP.empty() && b->PP.at(0)->type == 1;
        if (!keep) {
            if (lastIndex(b->disenho) < 5)
                redim(b->disenho, 5);
            b->disenho.at(b->orientation) = makeRef<GraphicDesign>();
            b->addRectangularCovers(newPen(b->unit, 1, RGB(0, 0, 0), 100, b->colour, 100), false,
                                    false);
        }
        Yield();
    }
}

namespace {

struct BoxWork
{
    int32_t type;
    int32_t weight;
    bool countsPackages;
};

// Slotted cases and solid blocks hide their packages; other boxes weigh nothing of their own.
constexpr BoxWork boxWork[] = {{0, 7, false}, {3, 3, false}, {1, 5, true}};
constexpr BoxWork otherBoxWork {-1, 0, true};
constexpr int32_t baseWork = 17;
constexpr int32_t packWork = 3;
constexpr int32_t roundOrBottleWork = 9;

const BoxWork &workOf(int32_t boxType)
{
    for (const BoxWork &w : boxWork)
        if (w.type == boxType)
            return w;
    return otherBoxWork;
}

int32_t packageWork(int32_t packageType)
{
    if (packageType < 0)
        return 0;
    return packageType == 0 ? packWork : roundOrBottleWork;
}

} // namespace

int32_t Pallet::estimateCount()
{
    int32_t count = baseWork;
    for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
        const Box &box = *caixa.at(i);
        const BoxWork &work = workOf(box.type);
        count += work.weight;
        if (work.countsPackages) {
            for (int32_t k = 0; k <= lastIndex(box.PP); ++k) {
                count += packageWork(box.PP.at(k)->type);
                Yield();
            }
        }
        Yield();
    }
    return count;
}

namespace {

// Box index to the index of the first sub-picture entry that lists it.
std::map<int32_t, int32_t> leadsByMember(const std::vector<std::string> &entries)
{
    std::map<int32_t, int32_t> leads;
    for (int32_t k = 0; k <= lastIndex(entries); ++k) {
        // One pass over the items: a group of thousands of boxes is one long entry.
        const std::string_view entry = entries.at(k);
        for (size_t at = 0; at < entry.size();) {
            const size_t blank = std::min(entry.find(' ', at), entry.size());
            if (blank > at)
                leads.emplace(toInt32(Val(entry.substr(at, blank - at))), k);
            at = blank + 1;
        }
    }
    return leads;
}

} // namespace

Ref<Picture> Pallet::initISOPicture(int32_t first, int32_t last, double scale, int32_t view)
{
    const std::vector<std::string> &entries = *subPics;
    if (lastIndex(entries) != lastIndex(caixa))
        defineSubPics();
    // Lead pictures for their own code at this scale; members are pasted from them.
    for (int32_t j = 0; j <= lastIndex(entries); ++j) {
        if (!entries.at(j).empty()) {
            const Ref<Box> lead = caixa.at(j);
            lead->quickPic(scale, lead->orientation);
        }
        Yield();
    }

    const double maxLength = Max(palletlength, loadlength);
    const double maxWidth = Max(palletwidth, loadwidth);
    const int32_t width = toInt32((scale * Drafting::isoCos) * (maxLength + maxWidth));
    const int32_t height =
        toInt32((scale * 0.5) * ((maxLength + maxWidth) + (palletheight + loadheight) * 2));
    const Ref<Picture> picture = makeRef<Picture>(width, height, 32);
    if (view == 0 && emptyPalletDWG.at(0).isNil())
        emptyPallet0();
    if (view == 1 && emptyPalletDWG.at(1).isNil())
        emptyPallet1();
    const Ref<Group2D> base = emptyPalletDWG.at(view);
    base->Scale = scale;
    const double originRow = double(height) - (0.5 * scale) * maxWidth;
    Graphics &g = picture->graphics();
    g.DrawObject(base, 0, toInt32(originRow));
    picture->Transparent = 1;

    // The load stands on the pallet, centred on it where the pallet is the larger; in view 1
    // the pallet is turned, so the overhangs change axes.
    const double lengthOverhang = Max(0, palletlength - loadlength);
    const double widthOverhang = Max(0, palletwidth - loadwidth);
    const double sx = (lengthOverhang + widthOverhang) * 0.5 * Drafting::isoCos;
    const double across =
        view == 1 ? lengthOverhang - widthOverhang : widthOverhang - lengthOverhang;
    const double sy = (across * 0.5) / 2 - palletheight;

    const std::map<int32_t, int32_t> leads = leadsByMember(entries);
    for (int32_t a = first; a <= last; ++a) {
        const Ref<Box> box = caixa.at(a);
        if (box->visible) {
            const auto found = leads.find(a);
            const bool grouped = found != leads.end();
            if (lastIndex(box->border) < 5)
                box->refreshBorders();
            if (!grouped)
                box->quickPic(scale, box->orientation);
            const int32_t o = box->orientation;
            const Ref<Box> lead = grouped ? caixa.at(found->second) : box;
            if (lastIndex(lead->Pic3D) < o || lead->Pic3D.at(o).isNil())
                lead->quickPic(scale, o);
            const Ref<Picture> P = lead->Pic3D.at(o);
            // The box picture's left edge is the corner (x min, y min), its bottom edge the
            // lowest point (x min, y max, z min): placed by this box's own position.
            const double column = scale * sx + (Drafting::isoCos * scale) * (box->x + box->y);
            const double bottom = scale * sy
                + (0.5 * scale)
                    * (((box->y - box->x) + box->border.at(4)) - box->border.at(1) - box->z * 2);
            const double top = bottom - double(P->graphics().Height());
            g.DrawPicture(P, toInt32(column), toInt32(top + originRow));
        }
        Yield();
    }
    return picture;
}
