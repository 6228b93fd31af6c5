#pragma once

// A movie is written to a temporary file beside its target and renamed over the target only when
// it was written completely and its work is not stopping, so a cancelled, stopped or failed export
// never touches a file already there.

#include "platform/folder_item.h"

#include <functional>

// Runs `write` on a temporary file in the target's folder. True when it returned True and the
// file now stands at the target; otherwise the temporary file is removed (a failure to rename is
// shown as "Could not write the movie file." with the reason). Failures of `write`, and a stop
// of the work (WorkLimits::Stop) raised while it ran or before the rename, pass on after the
// temporary file is removed.
bool writeMovieFile(const FolderItem &target, const std::function<bool(const FolderItem &)> &write);
