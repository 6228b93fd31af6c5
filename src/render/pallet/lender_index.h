#pragma once

// The boxes of one composition that built views of their own, indexed so that a box without views
// finds the one whose views it borrows without comparing itself with every one of them, whatever
// fields the boxes differ in.

#include "platform/ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Box;
class Package;

class LenderIndex
{
public:
    // What a box's views are drawn from besides what compareBox compares, each value exactly, bit
    // by bit: the tray wall height and, where view 0 is drawn from the box's placed packages,
    // each package's position and package orientation code.
    struct DrawnFrom
    {
        uint64_t trayHeight = 0;
        std::vector<uint64_t> packagePoses; // x, y, z and code of each package, in order
        friend bool operator==(const DrawnFrom &, const DrawnFrom &) = default;
    };
    static DrawnFrom drawnFrom(const Box &box);

    // The first box added, in the order added, that Box::compareBox (amounts compared) finds equal
    // to `box` and whose views were drawn from what `box` holds now; Nil when there is none. A
    // failure of compareBox propagates as it would from a search of every box in order.
    Ref<Box> find(const Box &box) const;
    // A box whose views were drawn from `from`, read before they were drawn: the drawing gives a
    // tray its default wall height and a package the code it is drawn in.
    void add(const Ref<Box> &box, DrawnFrom from);
    // A box whose views are drawn from what it holds now.
    void add(const Ref<Box> &box) { add(box, drawnFrom(*box)); }

private:
    // The measures compareBox compares within a unit accuracy, with that accuracy, in a fixed
    // order: the box's own, then each package's.
    struct Measures
    {
        std::vector<double> values;
        std::vector<double> accuracies;
    };
    // False when no box can compare equal to this one (a measure not finite, an accuracy not
    // above 0).
    static bool measuresOf(const Box &box, Measures &m);

    struct Entry
    {
        size_t order;
        Ref<Box> box;
        Measures measures;
    };
    // The lender test: compareBox, then what the views were drawn from.
    bool lends(const Box &box, const DrawnFrom &from, size_t order, const Ref<Box> &lender) const;
    using Cell = std::array<int64_t, 3>;
    struct CellHash
    {
        size_t operator()(const Cell &c) const;
    };
    // The boxes whose exactly compared fields (texts folded to one letter case) hash alike. Once
    // it holds more than a few, a grid over the (at most three) measures that spread its boxes
    // over the most cells, each cell twice the accuracy wide: an equal box lies in the same or a
    // neighbouring cell along each of them.
    struct Bucket
    {
        std::vector<Entry> entries; // in the order added
        std::vector<size_t> dims;
        std::unordered_map<Cell, std::vector<size_t>, CellHash> cells; // entry positions
        size_t builtAt = 0;
    };
    uint64_t exactKey(const Box &box, const DrawnFrom &from) const;
    // What a package's texts add to the exact key.
    uint64_t packageTexts(const Ref<Package> &package) const;
    static Cell cellOf(const Bucket &bucket, const Measures &m);
    static void rebuild(Bucket &bucket);
    // Whether the entry can equal a box of these measures; compareBox decides.
    static bool near(const Entry &e, const Measures &m);

    std::unordered_map<uint64_t, Bucket> buckets_;
    // Boxes with a Nil package: compareBox fails on them rather than answering, so they are asked
    // in order like every box would be.
    std::vector<std::pair<size_t, Ref<Box>>> withNil_;
    std::vector<Ref<Box>> all_; // every box added, for a box that has a Nil package itself
    std::vector<DrawnFrom> drawnFrom_; // of every box added, in the order added
    // The placed copies of a box share its packages, and a description may run to hundreds of
    // thousands of letters: each package's texts are hashed once, when the index first meets it.
    // A package's texts never change once it is made; it is held so that its address cannot pass
    // to another package while the index lives.
    struct HashedTexts
    {
        Ref<Package> package;
        uint64_t hash;
    };
    mutable std::unordered_map<const Package *, HashedTexts> packageTexts_;
};
