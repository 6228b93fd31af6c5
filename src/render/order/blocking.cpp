#include "render/order/blocking.h"

#include "platform/text.h"
#include "records/rect_object.h"
#include "records/units.h"

#include <vector>

namespace Globals {

bool blockedObject(const Ref<RectObject> &a, const Ref<RectObject> &b, const std::string &mode)
{
    const RectObject &A = *a;
    const double acc = getAccuracyFromUnit(A.unit);
    const bool known = textEquals(mode, "x") || textEquals(mode, "y") || textEquals(mode, "z")
        || textEquals(mode, "iso");
    if (!known)
        return false;
    const RectObject &B = *b;
    auto ab = [&A](int k) { return A.border.at(k); };
    auto bb = [&B](int k) { return B.border.at(k); };

    // Overlap of the ranges [min, max) on one axis, strictly.
    auto overlap = [&](int k) { return ab(k) < bb(k + 3) && bb(k) < ab(k + 3); };

    if (textEquals(mode, "x"))
        return overlap(1) && overlap(2) && !(bb(0) < ab(3));
    if (textEquals(mode, "y"))
        return overlap(0) && overlap(2) && !(bb(1) < ab(4));
    if (textEquals(mode, "z"))
        return overlap(0) && overlap(1) && (ab(2) < bb(2) || ab(5) < bb(5));
    // "iso": screen extents overlap, then A on B's far side, then the height ranges overlap.
    if (!(B.x1 < A.x2 && A.x1 < B.x2))
        return false;
    if (B.type == 0) {
        if (!(eqValue(bb(3), ab(0), acc, "<=") || eqValue(bb(1), ab(4), acc, ">=")))
            return false;
    } else if (!(A.y1 < B.y1 && A.y2 < B.y2)) {
        return false;
    }
    return overlap(2);
}

bool eqValue(double a, double b, double tolerance, const std::string &op)
{
    const bool equal = b < a + tolerance && a - tolerance < b;
    if (textEquals(op, "="))
        return equal;
    if (textEquals(op, "<="))
        return equal || a < b;
    if (textEquals(op, ">="))
        return equal || b < a;
    return false;
}

bool checkstring(const std::string &a, int32_t na, const std::string &b, int32_t nb)
{
    std::vector<std::string> words;
    for (int32_t v = 1; v <= na; ++v)
        words.push_back(NthField(a, " ", v));
    int32_t missing = 0;
    for (int32_t w = 1; w <= nb; ++w) {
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
