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
#include <mutex>
#include <string>
#include <vector>

namespace {

// Pallets marked for a view, each as long as it lives. The window's worker and the callers on
// other threads (tests, tools) take turns, never draw at once; the lock keeps the lists whole
// all the same.
class PalletMarks
{
public:
    // Whether this pallet and view are marked; `mark` marks them.
    bool marked(const Ref<Pallet> &pallet, int32_t view, bool mark)
    {
        std::lock_guard lock(mutex_);
        if (pallet.isNil()) {
            const bool before = nil_.at(view);
            nil_.at(view) = nil_.at(view) || mark;
            return before;
        }
        std::erase_if(marks_, [](const Mark &m) { return m.pallet.expired(); });
        for (const Mark &m : marks_) {
            if (m.view == view && m.pallet.lock() == pallet.shared())
                return true;
        }
        if (mark)
            marks_.push_back({pallet.shared(), view});
        return false;
    }

private:
    struct Mark
    {
        std::weak_ptr<Pallet> pallet;
        int32_t view;
    };
    std::mutex mutex_;
    std::vector<Mark> marks_;
    std::array<bool, 2> nil_ {};
};

// Failed builds already reported, so that a build that keeps failing (each drawing builds it
// again) is reported once per pallet and view.
PalletMarks reportedFailures;
// Drawings refused for a limit: drawing one again would pass it again, and is refused at once.
PalletMarks refusedDrawings;

bool reported(const Ref<Pallet> &pallet, int32_t view, bool mark)
{
    return reportedFailures.marked(pallet, view, mark);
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
    // The picture was made ready (allocated and filled) before this step.
    WorkLimits::check();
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

        // A drawing refused for a limit would only pass it again.
        if (refusedDrawings.marked(pallet, view, false))
            return false;
        // The first drawing composes it: held to the limits with what the read took.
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
            paint();
        } catch (const WorkLimits::Stop &stop) {
            // Too large to draw, or cancelled: what was composed goes, and the caller drops the
            // pallet. Only a limit is told, and only once.
            pallet->fullPalletDWG.at(view) = nullptr;
            pallet->disenho.at(view) = nullptr;
            if (!stop.cancelled()) {
                refusedDrawings.marked(pallet, view, true);
                if (!reported(pallet, view, true))
                    OutcomeBox(stop.message());
            }
            return false;
        }
    } catch (...) {
        WorkLimits::passStop();
        if (!reported(pallet, view, true))
            MsgBox("Drafting.drawNewPallet");
    }
    return true;
}
