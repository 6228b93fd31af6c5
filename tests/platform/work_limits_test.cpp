// The limits of a report's work: once one is passed the work stops at its next step, the stop
// passes every catch-all handler, and it ends with the measuring.

#include "../app/work_hooks.h"
#include "platform/work_limits.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using WorkLimits::Limit;
using WorkLimits::Limits;

constexpr uint64_t GiB = uint64_t(1) << 30;

// Limits under which any process is past the memory limit at once.
const Limits noMemory {10, 1};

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
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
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
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    for (const Case &c : {Case {{11, 0.5}, false}, Case {{0.5, 11}, false},
                          Case {{10.5, 10.5}, true}, Case {{9.5, 9.5}, false},
                          Case {{9.5, 9.5, 2 * GiB}, true}, Case {{9.5, 9.5, GiB / 2}, false}}) {
        WorkLimits::Meter meter(c.before);
        EXPECT_EQ(WorkLimits::stopping(), c.stops)
            << c.before.wall << " " << c.before.cpu << " " << c.before.bytes;
        EXPECT_GE(meter.spent().bytes, c.before.bytes);
    }

    // Work that runs past its time is stopped at a step.
    WorkLimits::ScopedLimits seconds({0.05, 64 * GiB});
    {
        WorkLimits::Meter meter;
        EXPECT_EQ(stepUntilStopped(), Limit::Seconds);
    }
    // Each piece of work starts its clock afresh: what the one before took, and what it had
    // been given, count no more.
    {
        WorkLimits::Meter meter;
        EXPECT_FALSE(WorkLimits::stopping());
        EXPECT_LT(meter.spent().wall, 0.05);
    }
}

TEST(WorkLimits, WorkWaitingForTheUserIsNotWatchedAndItsClocksStandStill)
{
    // A pause is the user's time: the watcher sleeps and neither clock counts it, an hour
    // included, though the wall clock runs through it and the processor all but stands. As the
    // work goes on the watcher looks at once, so that a cancel or a memory limit passed meanwhile
    // stops it at its next step, and the time limit comes after the work's own seconds.
    TestClocks clocks;
    std::atomic<int> looks {0};
    WorkLimits::ScopedLookHook hook([&looks] { ++looks; });
    struct Case
    {
        const char *meanwhile;
        std::optional<Limit> told;
        // Seconds of work after the pause.
        double after = 0;
    };
    for (const Case &c : {Case {"an hour", std::nullopt}, Case {"a cancel", Limit::Cancel},
                          Case {"no more memory", Limit::Memory},
                          Case {"an hour, then the rest of the time", Limit::Seconds, 7.25}}) {
        SCOPED_TRACE(c.meanwhile);
        WorkLimits::ScopedLimits roomy({10, 64 * GiB});
        std::atomic<bool> cancelled {false};
        std::optional<WorkLimits::ScopedLimits> tight;
        WorkLimits::Meter meter({1, 1}, {.timed = true, .cancelled = &cancelled});
        clocks.advance(2);
        {
            WorkLimits::ScopedPause pause;
            const int before = looks;
            clocks.advance(3600, 0.25);
            if (c.told == Limit::Cancel)
                cancelled = true;
            if (c.told == Limit::Memory)
                tight.emplace(noMemory);
            // A watcher at work would look every few milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(looks, before);
            EXPECT_EQ(meter.spent().wall, 3);
            EXPECT_EQ(meter.spent().cpu, 3);
        }
        EXPECT_EQ(meter.spent().wall, 3);
        EXPECT_EQ(meter.spent().cpu, 3);
        if (c.after > 0) {
            clocks.advance(c.after);
            // Two looks of the watcher: the second began after the clocks moved.
            const int before = looks;
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::seconds(workDeadlineSeconds);
            while (looks < before + 2 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_GE(looks, before + 2) << "the watcher did not look";
        }
        try {
            WorkLimits::check();
            EXPECT_EQ(c.told, std::nullopt) << "the work went on";
        } catch (const WorkLimits::Stop &stop) {
            EXPECT_EQ(std::optional(stop.limit()), c.told);
        }
    }
}

TEST(WorkLimits, AnInnerMeterJoinsTheOuterOnesClockAndJob)
{
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    std::atomic<bool> cancelled {false};
    WorkLimits::Meter outer({5, 5}, {.timed = true, .cancelled = &cancelled});
    // Some work of the outer meter's own first, on both clocks.
    while (outer.spent().wall < 5.03 || outer.spent().cpu < 5.03) { }
    {
        // Neither the clock nor what the outer work took before starts again.
        WorkLimits::Meter inner;
        EXPECT_GE(outer.spent().wall, 5.03);
        EXPECT_GE(inner.spent().cpu, 5.03);
        EXPECT_FALSE(WorkLimits::stopping());
        // The outer job's cancel reaches the inner work.
        cancelled = true;
        EXPECT_EQ(stepUntilStopped(), Limit::Cancel);
    }
    EXPECT_GE(outer.spent().wall, 5);
    EXPECT_TRUE(WorkLimits::stopping());
}

TEST(WorkLimits, AJobStopsOnceItIsCancelledWhetherBeforeOrWhileItRuns)
{
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    std::atomic<bool> cancelled {true};
    {
        WorkLimits::Meter meter({}, {.timed = true, .cancelled = &cancelled});
        EXPECT_TRUE(WorkLimits::stopping());
        try {
            WorkLimits::check();
            ADD_FAILURE() << "a cancelled job went on";
        } catch (const WorkLimits::Stop &stop) {
            EXPECT_TRUE(stop.cancelled());
            EXPECT_EQ(stop.message(), "");
        }
    }
    cancelled = false;
    WorkLimits::Meter meter({}, {.timed = true, .cancelled = &cancelled});
    EXPECT_FALSE(WorkLimits::stopping());
    cancelled = true;
    EXPECT_EQ(stepUntilStopped(), Limit::Cancel);
}

TEST(WorkLimits, WhatTheWatcherReadsPassesTheFirstLimitItReaches)
{
    // Memory stops 1/32 below its limit, so that what the work adds before its next step does not
    // carry the process over; giving back what it holds (half a second a GiB) counts into its
    // time; untimed work (a movie's export) is held to memory only; a cancel comes first.
    const Limits limits {30, GiB};
    struct Case
    {
        WorkLimits::Reading reading;
        std::optional<Limit> passed;
    };
    const Case cases[] = {
        {{false, GiB / 2, 0, 29.9}, std::nullopt},
        {{false, GiB - GiB / 64, 0, 1}, Limit::Memory},
        {{false, GiB - GiB / 16, 0, 1}, std::nullopt},
        {{false, GiB + 1, 0, std::nullopt}, Limit::Memory},
        {{false, GiB / 2, 0, 30.1}, Limit::Seconds},
        {{false, GiB / 2, GiB / 2, 29.9}, Limit::Seconds},
        {{false, GiB / 2, GiB / 8, 29.9}, std::nullopt},
        {{false, GiB / 2, GiB / 2, std::nullopt}, std::nullopt},
        {{false, GiB / 2, 0, 3600}, Limit::Seconds},
        {{true, GiB * 2, 0, 3600}, Limit::Cancel},
        {{true, 0, 0, std::nullopt}, Limit::Cancel},
    };
    for (const Case &c : cases) {
        const WorkLimits::Reading &r = c.reading;
        EXPECT_EQ(WorkLimits::passedBy(limits, r), c.passed)
            << r.cancelled << " " << r.resident << " " << r.held << " " << r.seconds.value_or(-1);
    }
}

TEST(WorkLimits, AStepHookSeesOnlyMeasuredStepsAndStopsTheWorkWhereItSays)
{
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    int steps = 0;
    WorkLimits::ScopedStepHook hook([&]() -> std::optional<Limit> {
        return ++steps == 3 ? std::optional(Limit::Memory) : std::nullopt;
    });
    WorkLimits::check();
    EXPECT_EQ(steps, 0);
    WorkLimits::Meter meter;
    WorkLimits::check();
    WorkLimits::check();
    EXPECT_FALSE(WorkLimits::stopping());
    EXPECT_THROW(WorkLimits::check(), WorkLimits::Stop);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(WorkLimits::stopping());
}

TEST(WorkLimits, ALargeBlockIsRefusedBeforeItIsTaken)
{
    // Only measured work is held to the memory limit.
    WorkLimits::ScopedLimits limits({10, GiB});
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
        {{}, Limit::Seconds, "Reading and drawing it took more than 30 seconds."},
        {{}, Limit::Memory, "It needs more than 1 GiB of memory."},
        {{0.5, 300 << 20}, Limit::Seconds, "Reading and drawing it took more than 0.5 seconds."},
        {{0.5, 300 << 20}, Limit::Memory, "It needs more than 300 MiB of memory."},
    };
    for (const Case &c : cases) {
        WorkLimits::ScopedLimits limits(c.limits);
        EXPECT_EQ(WorkLimits::Stop(c.limit).message(),
                  std::string("The report is too large to draw.\n") + c.line);
    }
}

TEST(WorkLimits, TheResidentSetIsReadInBytes)
{
    // A fresh block, touched page by page, becomes resident as a whole: the set grows by the
    // block's size, give or take what the system reclaims meanwhile. Read in another unit (KiB
    // for pages, or pages of another size) it would grow by a fraction or a multiple of it, and
    // the memory limit would hold at another size than it says.
    constexpr size_t size = size_t(64) << 20;
    void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    const uint64_t before = WorkLimits::residentBytes();
    ASSERT_GT(before, 0u);
    const long page = sysconf(_SC_PAGESIZE);
    for (size_t at = 0; at < size; at += size_t(page))
        static_cast<volatile char *>(block)[at] = 1;
    const uint64_t after = WorkLimits::residentBytes();
    munmap(block, size);
    EXPECT_GE(after, before + size - size / 32);
    EXPECT_LE(after, before + 2 * size);
}

TEST(WorkLimits, TheWorkIsToldTheFirstLimitPassedWhateverComesAfter)
{
    // A stop's limit is raised with it and stays: a cancel after a limit does not turn the
    // user's message into silence, nor a limit after a cancel a cancelled job into a message.
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    struct Case
    {
        const char *name;
        std::optional<Limit> atStart; // passed as the meter starts: memory, or a cancelled job
        std::vector<Limit> atSteps; // passed at the first steps in turn
        Limit told;
    };
    const Case cases[] = {
        {"memory as it starts, then a cancel", Limit::Memory, {Limit::Cancel}, Limit::Memory},
        {"a cancel as it starts, then memory", Limit::Cancel, {Limit::Memory}, Limit::Cancel},
        {"a cancel as it starts, then time", Limit::Cancel, {Limit::Seconds}, Limit::Cancel},
        {"time at a step, then a cancel",
         std::nullopt,
         {Limit::Seconds, Limit::Cancel},
         Limit::Seconds},
        {"a cancel at a step, then memory",
         std::nullopt,
         {Limit::Cancel, Limit::Memory},
         Limit::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WorkLimits::ScopedLimits> tiny;
        if (c.atStart == Limit::Memory)
            tiny.emplace(noMemory);
        std::atomic<bool> cancelled {c.atStart == Limit::Cancel};
        size_t step = 0;
        WorkLimits::ScopedStepHook hook([&]() -> std::optional<Limit> {
            return step < c.atSteps.size() ? std::optional(c.atSteps[step++]) : std::nullopt;
        });
        WorkLimits::Meter meter({}, {.timed = true, .cancelled = &cancelled});
        // Every step stops, and each tells the first limit; a large block refused tells it too.
        for (size_t k = 0; k < c.atSteps.size() + 1; ++k) {
            try {
                WorkLimits::check();
                ADD_FAILURE() << "step " << k << " went on";
            } catch (const WorkLimits::Stop &stop) {
                EXPECT_EQ(stop.limit(), c.told) << "step " << k;
            }
        }
        // The job cancelled now changes nothing either.
        cancelled = true;
        try {
            WorkLimits::checkRoom(128 * GiB);
            ADD_FAILURE() << "a block larger than the limit was taken";
        } catch (const WorkLimits::Stop &stop) {
            EXPECT_EQ(stop.limit(), c.told);
        }
    }
}

TEST(WorkLimits, TheWatcherLooksWithinMillisecondsOfItsLastLook)
{
    // A stop comes at most one interval of the watcher late, so it must look again within a few
    // milliseconds. The gap between two of its looks is never shorter than its interval (it waits
    // that long at least); a loaded machine only makes gaps longer, never shorter. So the test
    // waits, for up to 20 seconds, for one gap under 50 ms: a watcher looking every 500 ms never
    // shows one, and fails; one looking every 5 ms shows one at once unless the machine withholds
    // its thread for 50 ms at every single look for 20 seconds.
    using Clock = std::chrono::steady_clock;
    WorkLimits::ScopedLimits roomy({3600, 64 * GiB});
    std::mutex mutex;
    std::condition_variable seen;
    std::optional<Clock::time_point> last;
    Clock::duration least = Clock::duration::max();
    int looks = 0;
    WorkLimits::ScopedLookHook hook([&] {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex);
        if (last)
            least = std::min(least, now - *last);
        last = now;
        ++looks;
        seen.notify_all();
    });
    WorkLimits::Meter meter;
    std::unique_lock lock(mutex);
    const bool short_ = seen.wait_for(lock, std::chrono::seconds(20),
                                      [&] { return least < std::chrono::milliseconds(50); });
    EXPECT_TRUE(short_) << "no gap under 50 ms between the watcher's " << looks
                        << " looks in 20 s; the least was "
                        << std::chrono::duration<double, std::milli>(least).count() << " ms";
}

TEST(WorkLimits, AStepTraceSeesTheMeterStartEveryStepWithItsPlaceAndTheEnd)
{
    // What a benchmark times the stretches of work between two steps by; a step that stops the
    // work is told apart, what follows it being the work's release.
    WorkLimits::ScopedLimits roomy({10, 64 * GiB});
    std::vector<std::pair<WorkLimits::Mark, int>> marks;
    WorkLimits::ScopedStepTrace trace([&](WorkLimits::Mark mark, const std::source_location &at) {
        EXPECT_STREQ(at.file_name(), __FILE__);
        marks.emplace_back(mark, int(at.line()));
    });
    int steps = 0;
    WorkLimits::ScopedStepHook hook([&]() -> std::optional<Limit> {
        return ++steps == 3 ? std::optional(Limit::Cancel) : std::nullopt;
    });
    WorkLimits::check();
    EXPECT_TRUE(marks.empty()) << "a step outside measured work";
    int meterLine = 0, stepLine = 0;
    try {
        meterLine = __LINE__ + 1;
        WorkLimits::Meter meter;
        {
            // An inner meter joins the outer one: no marks of its own.
            WorkLimits::Meter inner;
        }
        for (int i = 0; i < 4; ++i) {
            stepLine = __LINE__ + 1;
            WorkLimits::check();
        }
        ADD_FAILURE() << "the third step went on";
    } catch (const WorkLimits::Stop &) { }
    using WorkLimits::Mark;
    const std::vector<std::pair<Mark, int>> expected = {{Mark::Start, meterLine},
                                                        {Mark::Step, stepLine},
                                                        {Mark::Step, stepLine},
                                                        {Mark::Stop, stepLine},
                                                        {Mark::End, meterLine}};
    EXPECT_EQ(marks, expected);
}
