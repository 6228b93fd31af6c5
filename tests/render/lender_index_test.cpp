// The index of boxes that lend their views: it must pick exactly the box that a search of every
// earlier drawn box in order picks, whatever fields the boxes differ in.

#include "platform/ref.h"
#include "records/box.h"
#include "records/package.h"
#include "render/pallet/lender_index.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>

namespace {

// The first box of the list that compareBox finds equal and whose views were drawn from what the
// box holds, as the composition used to search; an empty optional when compareBox fails on the
// way.
std::optional<Ref<Box>> firstEqual(const Box &box, const std::vector<Ref<Box>> &drawn)
{
    try {
        for (const Ref<Box> &other : drawn)
            if (box.compareBox(other, true)
                && LenderIndex::drawnFrom(box) == LenderIndex::drawnFrom(*other))
                return other;
        return Ref<Box>();
    } catch (const NilObjectException &) {
        return std::nullopt;
    }
}

std::optional<Ref<Box>> indexed(const LenderIndex &index, const Box &box)
{
    try {
        return index.find(box);
    } catch (const NilObjectException &) {
        return std::nullopt;
    }
}

// Searches each box in turn, as the composition does, and adds it when it found no lender.
// Returns how many found one.
int searchLikeTheComposition(const std::vector<Ref<Box>> &boxes, const std::string &what)
{
    LenderIndex index;
    std::vector<Ref<Box>> drawn;
    int lent = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto expected = firstEqual(*boxes[i], drawn);
        const auto found = indexed(index, *boxes[i]);
        EXPECT_EQ(found.has_value(), expected.has_value()) << what << ", box " << i;
        if (!found || !expected)
            continue;
        EXPECT_EQ(found->get(), expected->get()) << what << ", box " << i;
        if (*expected) {
            ++lent;
        } else {
            drawn.push_back(boxes[i]);
            index.add(boxes[i]);
        }
    }
    return lent;
}

double accuracyOf(int32_t unit)
{
    return unit == 0 ? 1.0 : unit == 1 ? 0.1 : 0.03937007874015748;
}

using Field = std::function<double &(Box &)>;

Ref<Package> onePackage(Box &b)
{
    if (b.PP.empty()) {
        b.PP.push_back(makeRef<Package>());
        b.count = 1;
    }
    b.PP[0]->unit = b.unit;
    return b.PP[0];
}

// Measures compared within the accuracy, of the box and of its package.
const std::vector<std::pair<const char *, Field>> measures = {
    {"extlength", [](Box &b) -> double & { return b.extlength; }},
    {"weight", [](Box &b) -> double & { return b.weight; }},
    {"volume", [](Box &b) -> double & { return b.volume; }},
    {"board", [](Box &b) -> double & { return b.board; }},
    {"maxSlackWidth", [](Box &b) -> double & { return b.maxSlackWidth; }},
    {"widthSlack", [](Box &b) -> double & { return b.widthSlack; }},
    {"thick_", [](Box &b) -> double & { return b.thick_; }},
    {"package weight", [](Box &b) -> double & { return onePackage(b)->weight; }},
    {"package cap_diam", [](Box &b) -> double & { return onePackage(b)->cap_diam; }},
};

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

    std::vector<Ref<Box>> boxes;
    for (int i = 0; i < 6000; ++i) {
        auto b = makeRef<Box>();
        b->unit = pick(0, 0, 0, 1, 2, 3);
        b->extlength = pick(200.0, 200.4, 200.9, 201.0, 201.6, 1.9999, 2.0, 2.0001, -0.5, 0.4);
        b->extwidth = pick(150.0, 150.05, 149.96, 150.1, 1e300, -1e300, 1.0e16, 1.0e16 + 2);
        b->extheight = pick(100.0, 100.0, 99.99, 0.0, -0.0, nan, inf);
        b->weight = pick(5.0, 5.5, 6.2);
        b->code = pick(std::string("[A]"), std::string("[a]"), std::string("[B]"));
        b->amount = pick(0, 0, 1);
        b->visible = pick(true, true, false);
        // Where a copy is placed and how it is turned are no part of the comparison.
        b->x = pick(0.0, 400.5, 812.25);
        b->z = pick(0.0, 200.1);
        b->orientation = pick(0, 1, 2, 3, 4, 5);
        b->layer = pick(1, 2);
        // The tray wall height counts exactly, bit by bit.
        b->trayHeight = pick(0.0, 0.0, 0.0, 0.0, -0.0, 0.3, 0.1 + 0.2);
        if (pick(false, false, true)) {
            auto p = makeRef<Package>();
            p->description = pick(std::string("Can"), std::string("CAN"), std::string("Jar"));
            p->length = pick(10.0, 10.5, 11.2);
            p->unit = pick(0, 0, 1, 5);
            // One package counted and one entry: view 0 is drawn from where the package stands
            // and how it is turned; with a second entry, from the entries.
            p->x = pick(0.0, 0.0, 0.0, 0.3, 0.1 + 0.2);
            p->orientation = pick(3, 3, 3, 1);
            b->PP.push_back(p);
            b->count = 1;
            b->slimPacks.push_back(pick(std::string("0 1 2 3 3"), std::string("0 1 2 4 3")));
            if (pick(false, true))
                b->slimPacks.push_back("0 1 2 3 3");
        }
        boxes.push_back(b);
    }
    const int lent = searchLikeTheComposition(boxes, "mixed fields");
    // The draw must have exercised both outcomes.
    EXPECT_GT(lent, 500) << lent;
    EXPECT_LT(lent, 5900);
}

TEST(LenderIndex, ManyKindsThatDifferInOneMeasureMatchASearchOfEveryBox)
{
    // Kinds a fraction of the accuracy apart, a hair inside and outside it, on both sides of
    // zero, with a second measure that differs now and then and a few that are not finite:
    // enough of them that the index spreads them over a grid.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto &[name, field] : measures) {
        for (int32_t unit : {0, 1, 2}) {
            std::mt19937 random(7 + unit);
            const double tol = accuracyOf(unit);
            std::vector<Ref<Box>> boxes;
            for (int i = 0; i < 700; ++i) {
                auto b = makeRef<Box>();
                b->unit = unit;
                const int step = std::uniform_int_distribution<int>(-60, 60)(random);
                const double scale[] = {0.1 + 0.2, 0.5, 1 - 1e-12, 1.0, 1 + 1e-12, 1.5, 2.0};
                const double s = scale[std::uniform_int_distribution<size_t>(0, 6)(random)];
                field(*b) = step * s * tol + (step % 3) * 0.1;
                if (i % 97 == 5)
                    field(*b) = nan;
                if (i % 5 == 0)
                    b->weightconstraint = 15 + (i % 3) * tol;
                boxes.push_back(b);
            }
            // Each kind placed three times, in turns.
            std::vector<Ref<Box>> placed;
            for (int turn = 0; turn < 3; ++turn)
                for (const Ref<Box> &b : boxes)
                    placed.push_back(makeRef<Box>(*b));
            const int lent = searchLikeTheComposition(
                placed, std::string(name) + " in unit " + std::to_string(unit));
            EXPECT_GT(lent, 1400) << name;
        }
    }
}

TEST(LenderIndex, MeasuresNearTheAccuracyAcrossCellBordersMatchCompareBox)
{
    // Pairs of measures a hair inside, at and a hair outside the accuracy of each unit, with
    // fractions that do not add up exactly (0.1 + 0.2), starting on every third of a cell. The
    // lender is one of many boxes spread along the measure, so the grid holds it.
    int equal = 0, unequal = 0;
    for (const auto &[name, field] : measures) {
        for (int32_t unit : {0, 1, 2}) {
            const double tol = accuracyOf(unit);
            for (int i = -13; i <= 13; ++i) {
                const double a = i * tol / 3 + 0.1 + 0.2;
                for (double delta : {tol * (1 - 1e-12), tol, tol * (1 + 1e-12), 0.3 - 0.2,
                                     0.4 - 0.3, 2 * tol * (1 - 1e-12)})
                    for (int sign : {1, -1}) {
                        LenderIndex index;
                        Ref<Box> lender;
                        for (int k = -20; k <= 20; ++k) {
                            auto b = makeRef<Box>();
                            b->unit = unit;
                            field(*b) = k == 0 ? a : a + k * 10 * tol;
                            index.add(b);
                            if (k == 0)
                                lender = b;
                        }
                        Ref<Box> box = makeRef<Box>(*lender);
                        if (!lender->PP.empty())
                            box->PP = {makeRef<Package>(*lender->PP[0])};
                        field(*box) = a + sign * delta;
                        const bool expected = box->compareBox(lender, true);
                        EXPECT_EQ(index.find(*box).get(), expected ? lender.get() : nullptr)
                            << name << " in unit " << unit << ": " << a << " + " << sign * delta;
                        ++(expected ? equal : unequal);
                    }
            }
        }
    }
    EXPECT_GT(equal, 2000);
    EXPECT_GT(unequal, 2000);
}

TEST(LenderIndex, HugeMeasuresMatchCompareBox)
{
    // Where the quotient by the cell width is no longer exact: a few doubles apart around the
    // edge of the exact cells and far beyond it, up to the largest double, on both sides.
    for (int32_t unit : {0, 2}) {
        const double tol = accuracyOf(unit);
        const double edge = 0x1p50 * 2 * tol;
        std::vector<Ref<Box>> boxes;
        for (double base :
             {edge, -edge, edge - 0.7 * tol, -edge + 0.7 * tol, 0x1p51 * tol, 0x1p60 * tol, 1e300,
              -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()}) {
            for (int k = -9; k <= 9; ++k) {
                double v = base;
                for (int s = 0; s < std::abs(k); ++s)
                    v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
                for (double shift : {0.0, 0.4 * tol, -0.6 * tol}) {
                    auto b = makeRef<Box>();
                    b->unit = unit;
                    b->weight = v + shift;
                    boxes.push_back(b);
                }
            }
        }
        // Every value twice: once while it may still lend, once after.
        std::vector<Ref<Box>> placed;
        for (int turn = 0; turn < 2; ++turn)
            for (const Ref<Box> &b : boxes)
                placed.push_back(makeRef<Box>(*b));
        const int lent = searchLikeTheComposition(placed, "huge, unit " + std::to_string(unit));
        EXPECT_GE(lent, int(boxes.size()));
    }
}

TEST(LenderIndex, BoxesWithANilPackageFailAsASearchOfEveryBoxWould)
{
    // compareBox fails on a Nil package once the fields before it agree; a box with one is asked
    // in its turn, so the failure comes exactly where a search of every box meets it.
    auto box = [](double weight, bool nilPackage, double length = 10) {
        auto b = makeRef<Box>();
        b->weight = weight;
        auto p = makeRef<Package>();
        p->length = length;
        b->PP = {nilPackage ? Ref<Package>() : p};
        b->count = 1;
        return b;
    };
    std::vector<Ref<Box>> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(box(i * 3, false));
    boxes.push_back(box(200, true)); // nothing before agrees with it: it is added
    boxes.push_back(box(3, false)); // lent by the second box, before the Nil one
    boxes.push_back(box(200, false)); // meets the Nil one: fails
    boxes.push_back(box(200, false, 99)); // fails too: the packages are compared after weight
    boxes.push_back(box(500, false)); // unequal before the packages: no failure, added
    boxes.push_back(box(3, true)); // a Nil package of its own meets a box with a package
    for (int i = 0; i < 40; ++i)
        boxes.push_back(box(i * 3 + 0.5, false));
    searchLikeTheComposition(boxes, "Nil packages");

    LenderIndex index;
    index.add(boxes[0]);
    index.add(boxes[40]);
    EXPECT_THROW(index.find(*boxes[42]), NilObjectException);
    EXPECT_EQ(index.find(*box(0.5, false)).get(), boxes[0].get());
}

TEST(LenderIndex, CopiesSharingLongPackageTextsMatchASearchOfEveryBox)
{
    // Placed copies share their box's packages: each copy here holds one of a few packages, whose
    // long descriptions differ in letter case alone, deep inside, or in their last letter, and
    // whose codes differ in case; now and then a copy holds a package of its own alike.
    const std::string text(20000, 'd');
    std::vector<std::string> descriptions(4, text);
    descriptions[1][9000] = 'D';
    descriptions[2][9000] = 'e';
    descriptions[3].back() = 'x';
    std::vector<Ref<Package>> shared;
    for (const std::string &d : descriptions)
        for (const char *code : {"[A]", "[a]", "[B]"}) {
            auto p = makeRef<Package>();
            p->description = d;
            p->code = code;
            shared.push_back(p);
        }
    std::mt19937 random(5);
    std::vector<Ref<Box>> boxes;
    for (int i = 0; i < 600; ++i) {
        auto b = makeRef<Box>();
        b->count = 1;
        const size_t k = std::uniform_int_distribution<size_t>(0, shared.size() - 1)(random);
        b->PP = {i % 7 == 3 ? makeRef<Package>(*shared[k]) : shared[k]};
        b->weight = double(i % 3);
        boxes.push_back(b);
    }
    const int lent = searchLikeTheComposition(boxes, "shared packages");
    EXPECT_GT(lent, 500);
}

TEST(LenderIndex, APackageGoneLeavesNothingOfItsTextsBehind)
{
    // A box is asked about and dropped, its package with it; a package made next may take its
    // place in memory, with other texts: its box still finds its own lender.
    LenderIndex index;
    auto withDescription = [](const char *description) {
        auto b = makeRef<Box>();
        b->count = 1;
        auto p = makeRef<Package>();
        p->description = description;
        b->PP = {p};
        return b;
    };
    const Ref<Box> can = withDescription("Can");
    index.add(can);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(index.find(*withDescription("Jar")).get(), nullptr);
        EXPECT_EQ(index.find(*withDescription("can")).get(), can.get()) << i;
    }
}
