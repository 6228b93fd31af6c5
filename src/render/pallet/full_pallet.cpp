// The loaded pallet's design: the empty pallet, every visible box in its box view, the slip
// sheets with the boxes above them raised, and the accessories the pallet's flags ask for. Each
// box turn closes one element group, so the movie adds one box per frame.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"
#include "records/report_limits.h"
#include "render/pallet/lender_index.h"

#include <stdexcept>
#include <unordered_map>

namespace {

constexpr double c = Drafting::isoCos;

void addAccessory(GraphicDesign &design, const Ref<GraphicDesign> &part)
{
    if (part)
        design.add(part, 0, 0, 0);
}

bool hasView(const Box &box, int32_t index)
{
    return index >= 0 && index <= lastIndex(box.disenho) && box.disenho.at(index);
}

// Adds a box view and, for a taped slotted case, its tape at the box offset.
void addBoxView(GraphicDesign &design, const Box &box, const Box &from, int32_t index, float bx,
                float by, float bz)
{
    design.add(from.disenho.at(index), bx, by, bz);
    if (box.type == 0 && box.hasTape)
        design.add(from.cintas.at(index), bx, by, bz);
}

} // namespace

void Pallet::fullPallet(int32_t view, bool makeGroup)
{
    // Only views 0 and 1 exist; anything else would overwrite the empty pallet designs.
    if (view < 0 || view > 1)
        return;
    // Held to the limits of a report's work whoever asks for it (the first paint, a movie).
    WorkLimits::Meter meter;
    try {
        auto design = makeRef<GraphicDesign>();
        disenho.at(view) = design;
        LenderIndex lenders; // boxes that built their own views in this composition

        if (view == 0) {
            if (emptyPalletDWG.at(0).isNil())
                emptyPallet0();
        } else {
            if (emptyPalletDWG.at(1).isNil())
                emptyPallet1();
        }

        // A pallet smaller than the load lies centred under it, a load smaller than the pallet
        // centred on it.
        const double overL = Max(0, loadlength - palletlength) * 0.5;
        const double overW = Max(0, loadwidth - palletwidth) * 0.5;
        const double spareL = Max(0, palletlength - loadlength);
        const double spareW = Max(0, palletwidth - loadwidth);
        double px, py, dx, dy;
        if (view == 0) {
            px = overL;
            py = overW;
            dx = ((spareL + spareW) * 0.5) * c;
            dy = -palletheight + ((spareW - spareL) * 0.5) / 2;
        } else {
            px = overW;
            py = overL;
            dx = ((spareW + spareL) * 0.5) * c;
            dy = -palletheight + ((spareL - spareW) * 0.5) / 2;
        }
        design->add(disenho.at(view + 2), static_cast<float>(px), static_cast<float>(py), 0);

        if (hasCorners)
            addAccessory(*design, makeCorner(view, 0, dx, dy));

        // Orientation codes are read once; the last box of each layer is found in the same pass.
        std::vector<int32_t> orientations;
        orientations.reserve(caixa.size());
        std::unordered_map<int32_t, int32_t> lastOfLayer;
        for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
            const Ref<Box> &b = caixa.at(i);
            orientations.push_back(b->orientation);
            lastOfLayer[b->layer] = i;
            Yield();
        }

        double lift = 0;
        double loadTop = 0;
        for (int32_t i = 0; i <= lastIndex(caixa); ++i) {
            const Ref<Box> B = caixa.at(i);
            const int32_t o = orientations.at(i);
            // An empty design (no base for an unknown drawing type) has nothing to close yet;
            // the next group takes the entries.
            if (!design->elements.empty())
                design->markGroupEnd();

            if (B->visible) {
                double bx, by;
                if (view == 0) {
                    bx = B->x + spareL * 0.5;
                    by = B->y + spareW * 0.5;
                } else {
                    bx = B->y + spareW * 0.5;
                    by = B->x + spareL * 0.5;
                }
                const double bz = B->z + palletheight + lift;
                if (B->border.size() < 6)
                    B->refreshBorders();
                loadTop = Max(loadTop, bz - palletheight + B->border.at(5) - B->border.at(2));

                // In view 1 the box's x and y extents trade places, as its position does.
                const int32_t vo = view == 1 ? (o ^ 1) : o;
                const float fx = static_cast<float>(bx);
                const float fy = static_cast<float>(by);
                const float fz = static_cast<float>(bz);
                if (hasView(*B, vo)) {
                    if (i == 0 && o == 1)
                        SystemLog("vas ");
                    addBoxView(*design, *B, *B, vo, fx, fy, fz);
                } else {
                    const Ref<Box> lender = lenders.find(*B);
                    if (lender) {
                        addBoxView(*design, *B, *lender, vo, fx, fy, fz);
                    } else {
                        // What the views are drawn from, before the drawing sets its defaults.
                        LenderIndex::DrawnFrom from = LenderIndex::drawnFrom(*B);
                        if (vo > lastIndex(B->disenho) || (vo >= 0 && !B->disenho.at(vo))) {
                            const int32_t saved = B->orientation;
                            B->orientation = 0;
                            B->initBoxSketches();
                            B->orientation = saved;
                        }
                        lenders.add(B, std::move(from));
                        addBoxView(*design, *B, *B, vo, fx, fy, fz);
                    }
                    if (i == 0 && o == 1)
                        SystemLog("vis ");
                }
            }

            // Slip sheet on top of the layer this box closes, visible or not.
            const int32_t L = B->layer;
            if (L >= 0 && L <= Globals::maxLayers) {
                if (lastIndex(divider) < L)
                    redim(divider, L);
                if (divider.at(L) && lastOfLayer.at(L) == i) {
                    if (B->border.size() < 6)
                        B->refreshBorders();
                    addAccessory(*design, makeDivider(view, dx, dy, B->border.at(5) + lift));
                    lift += slipthickness;
                }
            }
            Yield();
        }

        if (hasTopCap)
            addAccessory(*design, makeDivider(view, dx, dy, loadTop));
        if (hasCorners)
            addAccessory(*design, makeCorner(view, 1, dx, dy));
        if (hasWrap)
            addAccessory(*design, wrapPallet(view, dx, dy));
        if (hasStraps)
            addAccessory(*design, createStraps(view, dx, dy, loadTop));
        if (!gravity_xyz.empty())
            addAccessory(*design, createGravityArrows(view, dx, dy));

        if (!design->elements.empty())
            design->markGroupEnd();
        // The group painted holds the design's very texts and lines, as a copy of the design
        // does: a long label on a box placed thousands of times would otherwise cost every letter
        // twice over. Painting a black and white pallet whitens its group, not the design: that
        // group takes copies.
        if (makeGroup)
            fullPalletDWG.at(view) = blackandwhite ? design->spitGroup2D(nullptr)
                                                   : design->spitGroup2DSharingTexts(nullptr);
    } catch (const std::out_of_range &) {
        // Ends the composition quietly; the design built so far stays, the group is not stored.
    }
}

double Pallet::slipLift()
{
    // The layers that fullPallet closes with a sheet: each flagged layer that holds a box, as
    // far as a layer can have a sheet at all.
    std::vector<bool> sheet;
    for (const Ref<Box> &b : caixa) {
        const int32_t L = b ? b->layer : -1;
        if (L >= 0 && L <= Globals::maxLayers && L <= lastIndex(divider) && divider.at(L)) {
            if (lastIndex(sheet) < L)
                sheet.resize(L + 1);
            sheet.at(L) = true;
        }
    }
    // Added one sheet at a time, as the composition stacks them.
    double lift = 0;
    for (bool s : sheet)
        if (s)
            lift += slipthickness;
    return lift;
}
