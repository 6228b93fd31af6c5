#include "drawing/graphic_design.h"
#include "export/film.h"
#include "platform/host.h"
#include "platform/progress_bar.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"

bool Pallet::createMovie(const FolderItem &file, int32_t width, int32_t height, int32_t view,
                         const Ref<ProgressBar> &bar)
{
    // Fitted as the window fits view 0, the lift of the slip sheets included.
    const Film::Extents fit {Max(loadlength, palletlength), Max(loadwidth, palletwidth),
                             palletheight + loadheight + slipLift()};
    Film::Result result;
    try {
        result = Film::shoot(
            file, width, height, fit, [this, view] { return disenho.at(view); }, bar);
    } catch (const PlatformException &e) {
        // A failure of a stopping export (out of memory in the encoder) is its stop.
        WorkLimits::passStop();
        MsgBox(std::string("Could not write the movie file.\n") + e.what());
        return false;
    }
    switch (result.outcome) {
    case Film::Outcome::NoMovie:
        MsgBox("Could not create EditableMovie. Please report this error.");
        return false;
    case Film::Outcome::NoTrack:
        MsgBox("Could not create QTVideoTrack. Please report this error.");
        return false;
    case Film::Outcome::Cancelled:
        return false;
    case Film::Outcome::Written:
        break;
    }
    if (result.frames == 0) {
        // A movie without frames is no movie; the caller removes the file.
        MsgBox("Could not write the movie file.\nThe pallet drawing has no element group to film.");
        return false;
    }
    return true;
}

bool Box::createMovie(const FolderItem &file, int32_t width, int32_t height, int32_t view,
                      const Ref<ProgressBar> &bar)
{
    try {
        const Film::Extents fit {extlength, extwidth, extheight};
        const Film::Result result = Film::shoot(
            file, width, height, fit, [this, view] { return disenho.at(view); }, bar);
        return result.outcome == Film::Outcome::Written;
    } catch (...) {
        WorkLimits::passStop();
        return false;
    }
}
