/*
 * Tests the Globals unit helpers: the accuracy for each unit code, a four-factor conversion string
 * for every pair of codes, and Hix's hex text.
 */
#include "platform/text.h"
#include "records/units.h"

#include <gtest/gtest.h>

// Codes 0, 1 and 2 give 1, 0.1 and 1/25.4; codes outside that range give 0.
TEST(Units, AccuracyPerUnitCode)
{
    EXPECT_EQ(Globals::getAccuracyFromUnit(0), 1.0);
    EXPECT_EQ(Globals::getAccuracyFromUnit(1), 0.1);
    EXPECT_EQ(Globals::getAccuracyFromUnit(2), 1 / 25.4);
    EXPECT_EQ(Globals::getAccuracyFromUnit(3), 0.0);
    EXPECT_EQ(Globals::getAccuracyFromUnit(-1), 0.0);
}

// Every pair of codes, including -1, 3 and 7 outside the range, yields four space-separated
// factors: length, weight, volume and area.
TEST(Units, ConversionFactorStringForEveryPairOfCodes)
{
    struct Factors
    {
        double length, weight, volume, area;
    };
    const Factors same {1, 1, 1, 1};
    const Factors toInch {0, 2.205, 35.3146667, 10.763910416709722};
    const Factors fromInch {0, 1 / 2.205, 1 / 35.3146667, 0.09290304};
    // Between codes 0 and 1 only length changes; going to or from code 2, every factor changes,
    // with length 25.4 or 2.54 depending on the other code.
    auto expected = [&](int from, int to) -> Factors {
        if (from == 0 && to == 1)
            return {0.1, 1, 1, 1};
        if (from == 1 && to == 0)
            return {10, 1, 1, 1};
        if ((from == 0 || from == 1) && to == 2) {
            Factors f = toInch;
            f.length = from == 0 ? 1 / 25.4 : 1 / 2.54;
            return f;
        }
        if (from == 2 && (to == 0 || to == 1)) {
            Factors f = fromInch;
            f.length = to == 0 ? 25.4 : 2.54;
            return f;
        }
        return same;
    };
    for (int from : {-1, 0, 1, 2, 3, 7}) {
        for (int to : {-1, 0, 1, 2, 3, 7}) {
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            const std::string text = Globals::getUnitConverters(from, to);
            ASSERT_EQ(CountFields(text, " "), 4) << text;
            const Factors f = expected(from, to);
            // Exact: the text keeps every digit of the Double.
            EXPECT_EQ(Val(NthField(text, " ", 1)), f.length);
            EXPECT_EQ(Val(NthField(text, " ", 2)), f.weight);
            EXPECT_EQ(Val(NthField(text, " ", 3)), f.volume);
            EXPECT_EQ(Val(NthField(text, " ", 4)), f.area);
        }
    }
    // Equal codes print every factor as a plain 1.
    EXPECT_EQ(Globals::getUnitConverters(0, 0), "1 1 1 1");
}

TEST(Units, HixWritesAtLeastTwoDigits)
{
    const std::pair<int, const char *> cases[] = {
        {0, "00"}, {9, "09"}, {15, "0F"}, {16, "10"}, {255, "FF"}, {256, "100"}, {4095, "FFF"}};
    for (const auto &[value, text] : cases)
        EXPECT_TRUE(textEquals(Globals::Hix(value), text)) << value << " " << Globals::Hix(value);
}
