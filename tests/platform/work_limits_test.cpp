// The limits of a report's work: once one is passed the work stops at its next step, the stop
// passes every catch-all handler, and it ends with the measuring.

#include "platform/work_limits.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using WorkLimits::Limit;
using WorkLimits::Limits;

constexpr uint64_t GiB = uint64_t(1) << 30;

// Limits under which any process is past the memory limit at once.
const Limits noMemory {10, 2, 1};

// Steps of busy work until one stops; the limit it stopped at, or nothing when no step stopped
// within a minute.
std::optional<Limit> stepUntilStopped()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    volatile double sink = 0;
    try {
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < 1000; ++i)
                sink = sink + i * 0.5;
            WorkLimits::check();
        }
    } catch (const WorkLimits::Stop &stop) {
        return stop.limit();
    }
    return std::nullopt;
}

} // namespace

TEST(WorkLimits, AStopPassesEveryCatchAllHandlerUpToWhoeverMeasures)
{
    // Outside measured work nothing stops, whatever the limits.
    WorkLimits::ScopedLimits tiny(noMemory);
    EXPECT_FALSE(WorkLimits::stopping());
    EXPECT_NO_THROW(WorkLimits::check());

    auto caughtBy = [](auto &&work) -> std::string {
        try {
            work();
        } catch (const WorkLimits::Stop &stop) {
            return stop.limit() == Limit::Memory ? "stop" : "stop for another limit";
        } catch (const std::exception &e) {
            return e.what();
        } catch (...) {
            return "something else";
        }
        return "nothing";
    };
    auto swallowing = [](auto &&work) {
        return [work] {
            try {
                work();
            } catch (...) {
                WorkLimits::passStop();
            }
        };
    };
    const auto step = [] { WorkLimits::check(); };
    const auto failure = [] { throw std::runtime_error("a failure of its own"); };
    {
        WorkLimits::Meter meter;
        EXPECT_TRUE(WorkLimits::stopping());
        // A stop caught by a handler, by a handler around that one, a failure of another kind
        // raised while the work stops, a stop raised inside a handler.
        EXPECT_EQ(caughtBy(swallowing(step)), "stop");
        EXPECT_EQ(caughtBy(swallowing(swallowing(step))), "stop");
        EXPECT_EQ(caughtBy(swallowing(failure)), "stop");
        EXPECT_EQ(caughtBy(swallowing([&] {
                      try {
                          failure();
                      } catch (...) {
                          step();
                      }
                  })),
                  "stop");
        // Every later step stops again; an inner meter's end does not end the stop.
        {
            WorkLimits::Meter inner;
        }
        EXPECT_EQ(caughtBy(step), "stop");
    }
    // The measuring has ended: the next report starts afresh, and a stop still on its way to
    // its catcher passes on.
    EXPECT_FALSE(WorkLimits::stopping());
    EXPECT_EQ(caughtBy(step), "nothing");
    EXPECT_EQ(caughtBy(swallowing([] { throw WorkLimits::Stop(Limit::Memory); })), "stop");

    // Within the limits a handler keeps failures of its own.
    WorkLimits::ScopedLimits roomy({10, 2, 64 * GiB});
    WorkLimits::Meter meter;
    EXPECT_EQ(caughtBy(swallowing(failure)), "nothing");
    EXPECT_EQ(caughtBy(step), "nothing");
}

TEST(WorkLimits, TimeIsTheLesserOfTheWallClockAndTheProcessorTime)
{
    // What the read took counts into its first paint: a busy machine inflates the wall clock, a
    // parallel fill the processor time, and neither alone stops the work. Giving back what the
    // work holds, half a second a GiB, counts too.
    struct Case
    {
        WorkLimits::Spent before;
        bool stops;
    };
    WorkLimits::ScopedLimits roomy({10, 2, 64 * GiB});
    for (const Case &c : {Case {{11, 0.5}, false}, Case {{0.5, 11}, false},
                          Case {{10.5, 10.5}, true}, Case {{9.5, 9.5}, false},
                          Case {{9.5, 9.5, 2 * GiB}, true}, Case {{9.5, 9.5, GiB / 2}, false}}) {
        WorkLimits::Meter meter(c.before);
        EXPECT_EQ(WorkLimits::stopping(), c.stops)
            << c.before.wall << " " << c.before.cpu << " " << c.before.bytes;
        EXPECT_GE(meter.spent().bytes, c.before.bytes);
    }

    // Work that runs past its time is stopped at a step; a paint past its own limit too.
    WorkLimits::ScopedLimits seconds({0.05, 2, 64 * GiB});
    {
        WorkLimits::Meter meter;
        EXPECT_EQ(stepUntilStopped(), Limit::Seconds);
    }
    WorkLimits::ScopedLimits repaint({60, 0.05, 64 * GiB});
    WorkLimits::Meter meter;
    WorkLimits::PaintMeter painting;
    EXPECT_EQ(stepUntilStopped(), Limit::Repaint);
}

TEST(WorkLimits, ALargeBlockIsRefusedBeforeItIsTaken)
{
    // Only measured work is held to the memory limit.
    WorkLimits::ScopedLimits limits({10, 2, GiB});
    EXPECT_NO_THROW(WorkLimits::checkRoom(2 * GiB));
    WorkLimits::Meter meter;
    EXPECT_NO_THROW(WorkLimits::checkRoom(uint64_t(1) << 20));
    EXPECT_FALSE(WorkLimits::stopping());
    try {
        WorkLimits::checkRoom(GiB);
        ADD_FAILURE() << "a block of the whole limit was not refused";
    } catch (const WorkLimits::Stop &stop) {
        EXPECT_EQ(stop.limit(), Limit::Memory);
    }
    // The work stops from then on.
    EXPECT_TRUE(WorkLimits::stopping());
    EXPECT_FALSE(WorkLimits::roomFor(1));
}

TEST(WorkLimits, TheMessageNamesTheLimitInAUsersWords)
{
    struct Case
    {
        Limits limits;
        Limit limit;
        const char *line;
    };
    const Case cases[] = {
        {{}, Limit::Seconds, "Reading and drawing it took more than 10 seconds."},
        {{}, Limit::Memory, "It needs more than 1 GiB of memory."},
        {{}, Limit::Repaint, "Drawing it again would take more than 2 seconds."},
        {{0.5, 0.25, 300 << 20},
         Limit::Seconds,
         "Reading and drawing it took more than 0.5 seconds."},
        {{0.5, 0.25, 300 << 20}, Limit::Memory, "It needs more than 300 MiB of memory."},
        {{0.5, 0.25, 300 << 20},
         Limit::Repaint,
         "Drawing it again would take more than 0.25 seconds."},
    };
    for (const Case &c : cases) {
        WorkLimits::ScopedLimits limits(c.limits);
        EXPECT_EQ(WorkLimits::Stop(c.limit).message(),
                  std::string("The report is too large to draw.\n") + c.line);
    }
}
