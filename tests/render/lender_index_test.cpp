// The index of boxes that lend their views: it must pick exactly the box that a search of every
// earlier drawn box in order picks.

#include "records/box.h"
#include "records/package.h"
#include "render/pallet/lender_index.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// The first box of the list that compareBox finds equal, as the composition used to search.
Ref<Box> firstEqual(const Box &box, const std::vector<Ref<Box>> &drawn)
{
    for (const Ref<Box> &other : drawn)
        if (box.compareBox(other, true))
            return other;
    return nullptr;
}

} // namespace

TEST(LenderIndex, PicksTheFirstEqualBoxLikeASearchOfEveryBox)
{
    // Boxes drawn from a few values per field, so that many compare equal, some only within the
    // unit accuracy, across cell borders and with texts that differ in letter case alone.
    std::mt19937 random(19);
    auto pick = [&random](auto... values) {
        const std::vector<std::common_type_t<decltype(values)...>> v {values...};
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(random)];
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    LenderIndex index;
    std::vector<Ref<Box>> drawn;
    int lent = 0, nearMisses = 0;
    for (int i = 0; i < 4000; ++i) {
        auto b = makeRef<Box>();
        b->unit = pick(0, 0, 0, 1, 2, 3);
        b->extlength = pick(200.0, 200.4, 200.9, 201.0, 201.6, 1.9999, 2.0, 2.0001, -0.5, 0.4);
        b->extwidth = pick(150.0, 150.05, 149.96, 150.1, 1e300, -1e300, 1.0e16, 1.0e16 + 2);
        b->extheight = pick(100.0, 100.0, 99.99, 0.0, -0.0, nan, inf);
        b->weight = pick(5.0, 5.5, 6.2);
        b->code = pick(std::string("[A]"), std::string("[a]"), std::string("[B]"));
        b->amount = pick(0, 0, 1);
        b->visible = pick(true, true, false);
        if (pick(false, false, true)) {
            auto p = makeRef<Package>();
            p->description = pick(std::string("Can"), std::string("CAN"), std::string("Jar"));
            p->length = pick(10.0, 10.5, 11.2);
            b->PP.push_back(p);
            b->count = 1;
            b->slimPacks.push_back(pick(std::string("0 1 2 3 3"), std::string("0 1 2 4 3")));
        }

        const Ref<Box> expected = firstEqual(*b, drawn);
        const Ref<Box> found = index.find(*b);
        ASSERT_EQ(found.get(), expected.get()) << "box " << i;
        if (expected) {
            ++lent;
            // Equal boxes whose sizes differ show the accuracy is handled, not only exact equality.
            if (expected->extlength != b->extlength || expected->extwidth != b->extwidth)
                ++nearMisses;
        } else {
            drawn.push_back(b);
            index.add(b);
        }
    }
    // The draw must have exercised both outcomes.
    EXPECT_GT(lent, 500);
    EXPECT_GT(nearMisses, 100);
    EXPECT_GT(drawn.size(), 100u);
}

TEST(LenderIndex, SizesNearTheAccuracyAcrossCellBordersMatchCompareBox)
{
    // Pairs of sizes a hair inside, at and a hair outside the accuracy of each unit, with
    // fractions that do not add up exactly (0.1 + 0.2), starting on every third of a cell.
    auto sizeOf = [](Box &b, int k) -> double & {
        return k == 0 ? b.extlength : k == 1 ? b.extwidth : b.extheight;
    };
    int equal = 0, unequal = 0;
    for (int32_t unit : {0, 1, 2}) {
        const double tol = unit == 0 ? 1.0 : unit == 1 ? 0.1 : 0.03937007874015748;
        for (int i = -40; i <= 40; ++i) {
            const double a = i * tol / 3 + 0.1 + 0.2;
            for (double delta : {tol * (1 - 1e-12), tol, tol * (1 + 1e-12), 0.3 - 0.2, 0.4 - 0.3,
                                 2 * tol * (1 - 1e-12)})
                for (int sign : {1, -1})
                    for (int size : {0, 1, 2}) {
                        auto lender = makeRef<Box>();
                        lender->unit = unit;
                        lender->extlength = lender->extwidth = lender->extheight = 10 * tol;
                        Ref<Box> box = makeRef<Box>(*lender);
                        sizeOf(*lender, size) = a;
                        sizeOf(*box, size) = a + sign * delta;
                        LenderIndex index;
                        index.add(lender);
                        const bool expected = box->compareBox(lender, true);
                        EXPECT_EQ(index.find(*box).get(), expected ? lender.get() : nullptr)
                            << "unit " << unit << " size " << a << " + " << sign * delta;
                        ++(expected ? equal : unequal);
                    }
        }
    }
    EXPECT_GT(equal, 500);
    EXPECT_GT(unequal, 500);
}
