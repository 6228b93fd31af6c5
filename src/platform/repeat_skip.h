#pragma once

// One box placed again and again at one place puts the same figures into a group thousands of
// times over. Painting a block of items changes a pixel only through the pixels under it, so once
// painting the block again leaves every pixel it can reach as it was, every further repetition
// leaves them too and can be skipped without changing the picture. Where the blocks repeat
// depends on the group alone and is found once; a paint only checks that they still do.

#include "platform/ref.h"

#include <cstddef>
#include <memory>
#include <vector>

class Object2D;
class QImage;
class QPainter;

// `repeats` blocks of `period` items from `from`, each alike the block before it.
struct RepeatRun
{
    size_t from = 0;
    size_t period = 0;
    size_t repeats = 0;

    size_t end() const { return from + period * repeats; }
};

// The runs of a group's items, in order, for the items as they were when it was made.
struct RepeatPlan
{
    size_t items = 0;
    std::vector<RepeatRun> runs;
};

RepeatPlan planRepeats(const std::vector<Ref<Object2D>> &items);

// True while every block of the run paints alike the block before it: items changed since the
// plan was made may no longer do.
bool stillRepeats(const std::vector<Ref<Object2D>> &items, const RepeatRun &run);

// Rows of the image copied or compared between two steps of the work: a few milliseconds.
constexpr size_t repeatBandBytes = size_t(1) << 20;

// Paints the run's blocks in turn and stops once a block leaves the image as it was. A step of
// the work (WorkLimits::check) comes before each item and before each band of `bandBytes` of the
// image copied or compared.
void paintRepeats(QPainter &painter, QImage &image, const std::vector<Ref<Object2D>> &items,
                  const RepeatRun &run, size_t bandBytes = repeatBandBytes);

// The image the painter writes into (a picture, or a window's backing store), or nil: only there
// can a repetition be seen to change nothing.
QImage *paintedImage(QPainter &painter);
