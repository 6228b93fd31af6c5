/*
 * Decides whether one load item must be painted before another. blockedObject turns the mode text
 * into a BlockingMode and hands it to blockedAlong, which compares the items' borders: entries 0
 * to 2 are the minimum corner and 3 to 5 the maximum. The tolerance helpers serve both the iso
 * test and eqValue.
 */
#include "render/order/blocking.h"

#include "platform/text.h"
#include "records/rect_object.h"
#include "records/units.h"

#include <vector>

namespace Globals {

namespace {

// eqValue's "=", "<=" and ">=", without naming the comparison.
bool within(double a, double b, double tolerance)
{
    // Strict on both sides: within(1.0, 1.05, 0.1) holds, since 1.05 < 1.1 and 0.9 < 1.05, but a
    // difference of exactly the tolerance does not.
    return b < a + tolerance && a - tolerance < b;
}

bool atMost(double a, double b, double tolerance)
{
    return within(a, b, tolerance) || a < b;
}

bool atLeast(double a, double b, double tolerance)
{
    return within(a, b, tolerance) || b < a;
}

} // namespace

bool blockedObject(const Ref<RectObject> &a, const Ref<RectObject> &b, const std::string &mode)
{
    const RectObject &A = *a;
    BlockingMode known;
    if (textEquals(mode, "x"))
        known = BlockingMode::X;
    else if (textEquals(mode, "y"))
        known = BlockingMode::Y;
    else if (textEquals(mode, "z"))
        known = BlockingMode::Z;
    else if (textEquals(mode, "iso"))
        known = BlockingMode::Iso;
    else
        return false;
    return blockedAlong(A, *b, known);
}

bool blockedAlong(const RectObject &A, const RectObject &B, BlockingMode mode)
{
    auto ab = [&A](int k) { return A.border.at(k); };
    auto bb = [&B](int k) { return B.border.at(k); };

    // Overlap of the ranges [min, max) on one axis, strictly.
    auto overlap = [&](int k) { return ab(k) < bb(k + 3) && bb(k) < ab(k + 3); };

    switch (mode) {
    case BlockingMode::X:
        // A's x range ends at or before B's begins, while their y and z ranges overlap; touching
        // faces count as blocking.
        return overlap(1) && overlap(2) && !(bb(0) < ab(3));
    case BlockingMode::Y:
        return overlap(0) && overlap(2) && !(bb(1) < ab(4));
    case BlockingMode::Z:
        // A blocks when either its bottom or its top lies lower than B's, so items that partly
        // overlap in z still count.
        return overlap(0) && overlap(1) && (ab(2) < bb(2) || ab(5) < bb(5));
    case BlockingMode::Iso:
        break;
    }
    // "iso": screen extents overlap, then A on B's far side, then the height ranges overlap.
    if (!(B.x1 < A.x2 && A.x1 < B.x2))
        return false;
    // For a B of type 0, the far-side test reads the borders within the unit's accuracy; for any
    // other type it compares the screen y1 and y2 strictly.
    if (B.type == 0) {
        const double acc = getAccuracyFromUnit(A.unit);
        if (!(atMost(bb(3), ab(0), acc) || atLeast(bb(1), ab(4), acc)))
            return false;
    } else if (!(A.y1 < B.y1 && A.y2 < B.y2)) {
        return false;
    }
    return overlap(2);
}

bool eqValue(double a, double b, double tolerance, const std::string &op)
{
    if (textEquals(op, "="))
        return within(a, b, tolerance);
    if (textEquals(op, "<="))
        return atMost(a, b, tolerance);
    if (textEquals(op, ">="))
        return atLeast(a, b, tolerance);
    return false;
}

bool checkstring(const std::string &a, int32_t na, const std::string &b, int32_t nb)
{
    std::vector<std::string> words;
    for (int32_t v = 1; v <= na; ++v)
        words.push_back(NthField(a, " ", v));
    int32_t missing = 0;
    for (int32_t w = 1; w <= nb; ++w) {
        // Reads word w + 1, so b's first word is never compared; with nb of 0 the result is true.
        const std::string word = NthField(b, " ", w + 1);
        bool found = false;
        for (const auto &candidate : words)
            found = found || textEquals(candidate, word);
        if (!found)
            ++missing;
    }
    return missing == 0;
}

} // namespace Globals
