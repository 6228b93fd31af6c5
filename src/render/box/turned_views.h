#pragma once

// The turned views of a tray or see-through case (box views 1 to 5) kept as the package designs
// merged into them, so that a placed copy of the box draws them without turning and ordering its
// packages again: a case placed a thousand times orders its packages once per view.

#include "platform/ref.h"

#include <cstdint>
#include <string>
#include <vector>

class Box;
class GraphicDesign;

// What the turned views of a box were drawn from and the merges that drew them.
class TurnedViewsRecord
{
public:
    // One package design merged into a turned view at an offset (single precision, as merged).
    struct Merge
    {
        int32_t view;
        Ref<GraphicDesign> design;
        float x, y, z;
    };

    // What the turned views read of a box: its sizes and type, its packages value by value with
    // the designs they hold (the very objects; no routine changes a design in place), and its slim
    // pack entries. Two boxes with equal inputs draw equal turned views.
    struct Inputs
    {
        std::vector<uint64_t> numbers;
        std::vector<std::string> texts;
        std::vector<const GraphicDesign *> designs;
        // A box whose turned views read more than the above (nested boxes, a Nil package) is
        // never recorded.
        bool recordable = true;

        static Inputs of(const Box &box);
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    TurnedViewsRecord(Inputs inputs, std::vector<Merge> merges);

    const Inputs &inputs() const { return inputs_; }
    const std::vector<Merge> &merges() const { return merges_; }

private:
    Inputs inputs_;
    std::vector<Merge> merges_;
};

// Drawing the turned views of one box: replays the box's record when its inputs are still those
// it was drawn from, else notes each merge and keeps a record when asked to.
class TurnedViewsDrawing
{
public:
    explicit TurnedViewsDrawing(Box &box);

    // Draws the views from the record when it matches; true when they are complete. Fails as the
    // drawing would where a view is missing.
    bool replay();
    // The merge of a package design into view k at (x, y, z), as GraphicDesign::add does it.
    void merge(GraphicDesign &view, int32_t k, const Ref<GraphicDesign> &design, double x, double y,
               double z);
    // The views are complete: keeps the record on the box when records are kept.
    void finish();

private:
    Box &box_;
    bool keep_;
    TurnedViewsRecord::Inputs inputs_;
    std::vector<TurnedViewsRecord::Merge> merges_;
};
