// The probe frame of a rectangular bottle: the scale and picture size that the drawing probes at
// and that the report reader counts.

#include "records/probe_frame.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double k = 0.866025403;
constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(ProbeFrame, ScaleAndSizeByFootprint)
{
    struct Case
    {
        const char *name;
        double a, b;
        double scale;
        int32_t width, height;
    } cases[] = {
        {"one pixel per unit", 300, 100, 1, 346, 200},
        {"fractional sizes", 300.3, 100.2, 1, 346, 200},
        {"two units: one pixel", 1.5, 0.5, 1, 1, 1},
        {"two units on one side", 2, 0, 1, 1, 1},
        {"the largest at one pixel per unit", 4729, 0, 1, 4095, 2364},
        {"larger: at 4,096 pixels", 10000, 5000, 4096 / (15000 * k), 4096, 2364},
        {"a vial under two units", 1.5, 0.4, 256 / 1.9, 221, 127},
        {"a smaller vial", 0.003, 0.001, 256 / 0.004, 221, 128},
        {"a negative side, from |a| + |b|", -9e6, 9.0047e6, 4096 / (18.0047e6 * k), 4096, 2364},
        {"a small negative side", -0.5, 1, 256 / 1.5, 221, 128},
        {"a negative side within the range", -100, 300, 1, 346, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeFrame f = probeFrame(c.a, c.b);
        EXPECT_DOUBLE_EQ(f.scale, c.scale);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_TRUE(f.runs());
        // Symmetric in the two sides.
        const ProbeFrame g = probeFrame(c.b, c.a);
        EXPECT_EQ(g.scale, f.scale);
        EXPECT_EQ(g.width, f.width);
    }
}

// A footprint that is not above 0 across, or whose sizes are not finite, is not probed: nothing
// is drawn, and the reader counts no probe work for it.
TEST(ProbeFrame, FootprintsThatCannotBeProbed)
{
    const std::pair<double, double> sizes[] = {
        {0, 0},      {-5, 5},        {-10, 3},    {std::nan(""), 4}, {inf, 4},
        {-inf, inf}, {1e308, 1e308}, {5e-324, 0}, {-0.0, 0},
    };
    for (const auto &[a, b] : sizes) {
        const ProbeFrame f = probeFrame(a, b);
        EXPECT_FALSE(f.runs()) << a << " " << b;
        EXPECT_EQ(f.width, 0) << a << " " << b;
        EXPECT_EQ(f.height, 0) << a << " " << b;
    }
}
