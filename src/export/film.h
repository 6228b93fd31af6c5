#pragma once

// The one film routine behind the palletizing movie and the box movie: the element groups of a
// design become frames, each drawn over the one before on a picture that is never cleared.

#include "platform/folder_item.h"
#include "platform/ref.h"

#include <cstdint>
#include <functional>

class GraphicDesign;
class ProgressBar;

namespace Film {

enum class Outcome {
    Written, // every entry processed; the movie is finished
    NoMovie, // the file gave no movie
    NoTrack, // the movie gave no video track
    Cancelled, // the user cancelled the compression settings
};

struct Result
{
    Outcome outcome = Outcome::Written;
    int32_t frames = 0;
};

// The block fitted into the frame: a along x, b along y, c upward.
struct Extents
{
    double a = 0;
    double b = 0;
    double c = 0;
};

// Films the design that `filmed` gives (read once the compression settings are confirmed) into
// the file, frames of width by height at 32 frames a second. The bar's value grows by one per
// element entry, and the yield hook runs after each. Failures and stops pass to the caller;
// everything held is let go of first, the movie abandoned unfinished (its file is the caller's to
// remove).
Result shoot(const FolderItem &file, int32_t width, int32_t height, const Extents &fit,
             const std::function<Ref<GraphicDesign>()> &filmed, const Ref<ProgressBar> &bar);

} // namespace Film
