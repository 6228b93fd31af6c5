#include "render/pallet/draw_pallet.h"

#include "drawing/drafting.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Failed builds already reported, so that a build that keeps failing (the window repaints as soon
// as the message closes) is reported once per pallet and view.
struct Reported
{
    std::weak_ptr<Pallet> pallet;
    int32_t view;
};

// Whether a failed build of this pallet and view was reported; `mark` records that it is.
bool reported(const Ref<Pallet> &pallet, int32_t view, bool mark)
{
    static std::vector<Reported> reported;
    static std::array<bool, 2> nilReported {};
    if (pallet.isNil()) {
        const bool before = nilReported.at(view);
        nilReported.at(view) = nilReported.at(view) || mark;
        return before;
    }
    std::erase_if(reported, [](const Reported &r) { return r.pallet.expired(); });
    for (const Reported &r : reported) {
        if (r.view == view && r.pallet.lock() == pallet.shared())
            return true;
    }
    if (mark)
        reported.push_back({pallet.shared(), view});
    return false;
}

// A field of the fit text as a number; false when it is not finite (Val reads "inf" as 0).
bool fitField(const std::string &fit, int32_t n, double &value)
{
    const std::string field = NthField(fit, " ", n);
    if (InStr(field, "inf") > 0 || InStr(field, "nan") > 0)
        return false;
    value = Val(field);
    return std::isfinite(value);
}

} // namespace

bool Drafting::drawNewPallet(Graphics &g, Ref<Pallet> pallet, int32_t layerMode, int32_t view)
{
    if (view != 0 && view != 1)
        return true;
    // One message at most, however many boxes fail while the pallet is built; a build that failed
    // before runs again on every repaint, and what it says again goes to the system log.
    OneMessage once(reported(pallet, view, false));
    try {
        double xExtent, yExtent;
        if (view == 0) {
            xExtent = toSingle(Max(pallet->palletlength, pallet->loadlength));
            yExtent = toSingle(Max(pallet->palletwidth, pallet->loadwidth));
        } else {
            xExtent = toSingle(Max(pallet->palletwidth, pallet->loadwidth));
            yExtent = toSingle(Max(pallet->palletlength, pallet->loadlength));
        }
        // Room above the load for what the slip sheets lift it by, so its top is never cut off.
        const std::string fit =
            getDWGMargins(g.Width(), g.Height(), xExtent, yExtent,
                          pallet->palletheight + pallet->loadheight + pallet->slipLift());
        double scale = 0, xOffset = 0, yOffset = 0;
        // A degenerate fit (zero extents, a tiny area) has nothing sensible to draw.
        if (!fitField(fit, 1, scale) || !fitField(fit, 2, xOffset) || !fitField(fit, 3, yOffset)
            || !(scale > 0))
            return true;
        const auto paint = [&] {
            const Ref<Group2D> &group = pallet->fullPalletDWG.at(view);
            group->Scale = scale;
            g.DrawObject(*group, toInt32(xOffset), toInt32(double(g.Height()) - yOffset));
        };

        if (lastIndex(pallet->fullPalletDWG) < view)
            redim(pallet->fullPalletDWG, view);
        if (!pallet->fullPalletDWG.at(view).isNil()) {
            paint();
            return true;
        }

        // The first paint composes the drawing: held to the limits with what the read took, and
        // its paint alone, what every repaint does, to the repaint limit.
        try {
            WorkLimits::Meter meter(pallet->readWork);
            for (int32_t i = 0; i <= lastIndex(pallet->caixa); ++i) {
                const Ref<Box> &box = pallet->caixa.at(i);
                box->visible = true;
                if (layerMode == 1 && box->layer != 1)
                    box->visible = false;
            }
            pallet->fullPallet(view, true);
            if (pallet->blackandwhite) {
                const Ref<Group2D> &group = pallet->fullPalletDWG.at(view);
                for (int32_t i = 0; i < group->Count(); ++i)
                    group->Item(i)->FillColor = RGB(255, 255, 255);
            }
            WorkLimits::PaintMeter painting;
            paint();
        } catch (const WorkLimits::Stop &stop) {
            // Too large to draw: what was composed goes, and the caller drops the pallet.
            pallet->fullPalletDWG.at(view) = nullptr;
            pallet->disenho.at(view) = nullptr;
            if (!reported(pallet, view, true))
                MsgBox(stop.message());
            return false;
        }
    } catch (...) {
        WorkLimits::passStop();
        if (!reported(pallet, view, true))
            MsgBox("Drafting.drawNewPallet");
    }
    return true;
}
