#pragma once

// The boxes of one composition that built views of their own, indexed so that a box without views
// finds the one whose views it borrows without comparing itself with every one of them.

#include "platform/ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class Box;

class LenderIndex
{
public:
    // The first box added, in the order added, that Box::compareBox (amounts compared) finds equal
    // to `box`; Nil when there is none.
    Ref<Box> find(const Box &box) const;
    void add(const Ref<Box> &box);

private:
    // The fields that compareBox compares exactly (texts folded to one letter case) hashed
    // together, and the cells of the three outer sizes, each cell twice the unit accuracy wide: two
    // sizes within the accuracy of each other lie in the same or in neighbouring cells.
    struct Key
    {
        uint64_t exact = 0;
        std::array<int64_t, 3> cells {};
        friend bool operator==(const Key &, const Key &) = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const;
    };
    // False when no box can compare equal to this one (unit accuracy not above 0, a size NaN).
    static bool keyOf(const Box &box, Key &key);

    // Each bucket in the order added, with the number of boxes added before.
    std::unordered_map<Key, std::vector<std::pair<size_t, Ref<Box>>>, KeyHash> buckets_;
    size_t added_ = 0;
};
