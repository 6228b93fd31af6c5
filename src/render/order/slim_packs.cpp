// Text rewrites of slim pack entries: the package orientation code after a box turn, and package
// indices moved into a package list that several boxes share.

#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace {

// Per box orientation code: pair n is "old code n,new code". Row 0 is never read (code 0 is the
// box's own frame).
constexpr std::array<std::string_view, 6> rectangularRows = {
    "1,2 2,1 3,4 4,3 5,6 6,5", "1,2 2,1 3,4 4,3 5,6 6,5", "1,4 2,5 3,6 4,1 5,2 6,3",
    "1,3 2,6 3,5 4,2 5,1 6,4", "1,5 2,4 3,1 4,6 5,3 6,2", "1,6 2,3 3,2 4,5 5,4 6,1",
};
constexpr std::array<std::string_view, 6> cylinderRows = {
    "1,1 2,2 3,3 4,4 5,6 6,5", "1,1 2,2 3,3 4,4 5,6 6,5", "1,6 2,2 3,6 4,6 5,5 6,3",
    "1,5 2,2 3,5 4,5 5,6 6,3", "1,6 2,2 3,6 4,6 5,3 6,5", "1,5 2,2 3,5 4,5 5,3 6,6",
};

} // namespace

std::string Box::flipSlimPack(const std::string &entry, int32_t boxOrientation, int32_t kind) const
{
    try {
        const auto &rows = kind == 0 ? rectangularRows : cylinderRows;
        if (boxOrientation < 0 || boxOrientation >= static_cast<int32_t>(rows.size()))
            throw std::out_of_range("box orientation code " + Str(boxOrientation));

        std::string result;
        for (int32_t n = 1; n <= 4; ++n)
            result += NthField(entry, " ", n) + " ";
        const std::string oldCode = NthField(entry, " ", 5);
        if (boxOrientation == 0)
            return result + oldCode;

        const std::string pair = NthField(rows.at(boxOrientation), " ", toInt32(Val(oldCode)));
        const std::string newCode = NthField(pair, ",", 2);
        // A code the row has no pair for stays as it was.
        return result + (newCode.empty() ? oldCode : newCode);
    } catch (...) {
        WorkLimits::passStop();
        MsgBox("box.flipSlimPack");
        return "";
    }
}

void Box::nudgeSlimPacks(std::vector<Ref<Package>> &shared)
{
    // The clone of PP(k) lands at shared.size() + k, so every entry that names a package of this
    // box names that package's clone afterwards.
    const int32_t base = static_cast<int32_t>(shared.size());
    for (std::string &entry : slimPacks) {
        const int32_t k = toInt32(Val(NthField(entry, " ", 1)));
        if (k < 0 || k > lastIndex(PP))
            continue;
        entry = Str(base + k) + " " + Mid(entry, InStr(entry, " ") + 1);
    }
    for (const Ref<Package> &package : PP)
        shared.push_back(package->clone());
}
