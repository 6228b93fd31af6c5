/*
 * Decides whether two boxes, or two pallets with their loads, draw the same. sameDrawing takes a
 * tolerance from the unit of the first record given, then runs a fixed table of field tests in
 * order and stops at the first failure. Pallets are checked on their own fields and box count
 * first, then box pair by box pair with the same box tests, yielding between pairs.
 */
#include "export/drawing_comparison.h"

#include "platform/host.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/pallet.h"
#include "records/units.h"

#include <array>

namespace {

// Strict: a difference equal to the tolerance fails, so a tolerance of 0 passes nothing.
bool within(double a, double b, double tolerance)
{
    return Abs(a - b) < tolerance;
}

using BoxTest = bool (*)(const Box &, const Box &, double);
using PalletTest = bool (*)(const Pallet &, const Pallet &, double);

// In the order they are tried; the first that fails decides.
constexpr std::array<BoxTest, 6> boxTests {
    [](const Box &a, const Box &b, double) { return a.type == b.type; },
    [](const Box &a, const Box &b, double t) { return within(a.extlength, b.extlength, t); },
    [](const Box &a, const Box &b, double t) { return within(a.extwidth, b.extwidth, t); },
    [](const Box &a, const Box &b, double t) { return within(a.extheight, b.extheight, t); },
    [](const Box &a, const Box &b, double) { return a.colour == b.colour; },
    [](const Box &a, const Box &b, double) { return a.orientation == b.orientation; },
};

constexpr std::array<PalletTest, 9> palletTests {
    [](const Pallet &a, const Pallet &b, double) { return a.orientation == b.orientation; },
    [](const Pallet &a, const Pallet &b, double t) {
        return within(a.loadlength, b.loadlength, t);
    },
    [](const Pallet &a, const Pallet &b, double t) {
        return within(a.palletlength, b.palletlength, t);
    },
    [](const Pallet &a, const Pallet &b, double t) { return within(a.loadwidth, b.loadwidth, t); },
    [](const Pallet &a, const Pallet &b, double t) {
        return within(a.palletwidth, b.palletwidth, t);
    },
    [](const Pallet &a, const Pallet &b, double t) {
        return within(a.loadheight, b.loadheight, t);
    },
    [](const Pallet &a, const Pallet &b, double t) {
        return within(a.palletheight, b.palletheight, t);
    },
    [](const Pallet &a, const Pallet &b, double) { return a.palletcolor == b.palletcolor; },
    [](const Pallet &a, const Pallet &b, double) {
        // Equal last indexes mean equal box counts, so palletsAlike can safely index b's boxes by
        // a's indexes once this test has passed.
        return lastIndex(a.caixa) == lastIndex(b.caixa);
    },
};

bool boxesAlike(const Box &a, const Box &b, double tolerance)
{
    for (BoxTest test : boxTests)
        if (!test(a, b, tolerance))
            return false;
    return true;
}

bool palletsAlike(const Pallet &a, const Pallet &b, double tolerance)
{
    for (PalletTest test : palletTests)
        if (!test(a, b, tolerance))
            return false;
    // Reached only after every table test passed, so both loads hold the same number of boxes; an
    // empty load (last index -1) skips the loop and the pallets match.
    for (int32_t i = 0; i <= lastIndex(a.caixa); ++i) {
        if (!boxesAlike(*a.caixa.at(i), *b.caixa.at(i), tolerance))
            return false;
        // Lets the host run between pairs, since a load can hold many boxes.
        Yield();
    }
    return true;
}

} // namespace

bool Drafting::sameDrawing(const Ref<Box> &b1, const Ref<Box> &b2, const Ref<Pallet> &p1,
                           const Ref<Pallet> &p2)
{
    // Taken from the first record only: when b1 is set but b2 is not, and both pallets are given,
    // the pallet test runs at b1's accuracy.
    double tolerance;
    if (b1)
        tolerance = Globals::getAccuracyFromUnit(b1->unit);
    else if (p1)
        tolerance = Globals::getAccuracyFromUnit(p1->unit);
    else
        return false;
    if (b1 && b2)
        return boxesAlike(*b1, *b2, tolerance);
    if (p1 && p2)
        return palletsAlike(*p1, *p2, tolerance);
    // Reached when a first record exists but its partner is missing (for example b1 set with b2,
    // p1 and p2 null), so such records count as the same drawing.
    return true;
}
