#pragma once

// Test hooks on the steps of a report's measured work, as the window's worker does it: count
// them, stop the work at one of them, or hold the work at one while the test looks at the window.
// Every wait has a deadline, so that work that never comes fails the test in seconds and says
// what it waited for.

#include "app/pallet_window.h"
#include "platform/work_limits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <thread>

// How long a test waits for work that should come or end: far beyond what it takes on a slow,
// busy machine under the sanitizers, far below ctest's timeout.
constexpr int workDeadlineSeconds = 60;

// Waits for the window's work to end, running its event loop; fails with what the window was
// doing when it does not end by the deadline.
inline ::testing::AssertionResult workEnds(PalletWindow &window, int seconds = workDeadlineSeconds)
{
    if (window.waitForWork(seconds * 1000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the window's work did not end within " << seconds << " s; the canvas says \""
        << window.workText().toStdString() << "\", exporting: " << window.exporting();
}

// Runs the event loop until `done` is true; false when it is not by the deadline.
inline bool eventsUntil(const std::function<bool()> &done, int seconds = workDeadlineSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Ends the test program with `what` when it lives longer than `seconds`: for a wait the test
// cannot bound itself, such as a window closing inside a call that may never return.
class Deadline
{
public:
    Deadline(int seconds, std::string what)
        : thread_([this, seconds, what = std::move(what)] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return over_; })) {
                std::fprintf(stderr, "Deadline of %d s passed: %s\n", seconds, what.c_str());
                std::fflush(stderr);
                std::abort();
            }
        })
    { }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool over_ = false;
    std::thread thread_;
};

// How a stop reaches the work: a limit, a cancel, or a limit passed just as the user cancels or
// opens another report, which says nothing: the cancel reaches the window before the message
// would.
enum class StopCase { Memory, Cancel, MemoryThenEscape, MemoryThenOpen };

inline std::string stopCaseName(StopCase c)
{
    switch (c) {
    case StopCase::Memory:
        return "Memory";
    case StopCase::Cancel:
        return "Cancel";
    case StopCase::MemoryThenEscape:
        return "MemoryThenEscape";
    case StopCase::MemoryThenOpen:
        return "MemoryThenOpen";
    }
    return "";
}

// The limit a case passes.
inline WorkLimits::Limit limitOf(StopCase c)
{
    return c == StopCase::Cancel ? WorkLimits::Limit::Cancel : WorkLimits::Limit::Memory;
}

// What the user does as a case passes its limit, called on the thread doing the work: sent to the
// window's thread ahead of anything the work asks of the window after it. `open` opens another
// report there. Nothing for a plain limit or cancel.
inline std::function<void()> userAtStop(StopCase c, PalletWindow &window,
                                        std::function<void()> open)
{
    if (c == StopCase::MemoryThenEscape)
        return [&window] {
            // Made on the window's thread: a key event made first on another thread leaves Qt's
            // keyboard device behind when the program ends.
            QMetaObject::invokeMethod(
                &window,
                [&window] {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(&window, &escape);
                },
                Qt::QueuedConnection);
        };
    if (c == StopCase::MemoryThenOpen)
        return [&window, open = std::move(open)] {
            QMetaObject::invokeMethod(&window, open, Qt::QueuedConnection);
        };
    return nullptr;
}

// The clocks of the work while it lives, the test's own: both stand still until the test moves
// them, so that what the work counts of them does not follow the machine's speed.
class TestClocks
{
public:
    TestClocks()
        : clocks_([this] {
            return WorkLimits::Times {wall_.load(), cpu_.load()};
        })
    { }
    // Moves both clocks on by `seconds`; from any thread.
    void advance(double seconds) { advance(seconds, seconds); }
    // Moves them apart: a user reading a message takes wall time, and next to no processor time.
    void advance(double wall, double cpu)
    {
        wall_.fetch_add(wall);
        cpu_.fetch_add(cpu);
    }

private:
    std::atomic<double> wall_ {1000};
    std::atomic<double> cpu_ {1000};
    WorkLimits::ScopedClocks clocks_;
};

// Counts the watcher's looks while it lives.
class LookCount
{
public:
    LookCount()
        : hook_([this] { ++looks_; })
    { }
    // Whether the watcher looks within `seconds`, running the event loop meanwhile: a watcher at
    // work looks every few milliseconds.
    bool looksWithin(int seconds)
    {
        const int before = looks_;
        return eventsUntil([this, before] { return looks_ > before; }, seconds);
    }

private:
    std::atomic<int> looks_ {0};
    WorkLimits::ScopedLookHook hook_;
};

// Counts, while it lives, the steps of measured work taken in a function whose name holds `name`,
// on any thread.
class StepsIn
{
public:
    explicit StepsIn(std::string name)
        : trace_([this, name = std::move(name)](WorkLimits::Mark mark,
                                                const std::source_location &where) {
            steps_ += mark == WorkLimits::Mark::Step
                && std::string_view(where.function_name()).find(name) != std::string_view::npos;
        })
    { }
    int steps() const { return steps_; }

private:
    std::atomic<int> steps_ {0};
    WorkLimits::ScopedStepTrace trace_;
};

// Counts the steps of measured work while it lives.
class StepCount
{
public:
    StepCount()
        : hook_([this]() -> std::optional<WorkLimits::Limit> {
            ++steps_;
            return std::nullopt;
        })
    { }
    int steps() const { return steps_; }

private:
    std::atomic<int> steps_ {0};
    WorkLimits::ScopedStepHook hook_;
};

// Passes `limit` at the k-th step of measured work (counted from 1) while it lives; `then` runs
// there on the thread doing the work, just before the limit is passed.
class StopAtStep
{
public:
    StopAtStep(int k, WorkLimits::Limit limit, std::function<void()> then = nullptr)
        : hook_([this, k, limit, then = std::move(then)]() -> std::optional<WorkLimits::Limit> {
            if (++steps_ != k)
                return std::nullopt;
            stopped_ = true;
            if (then)
                then();
            return limit;
        })
    { }
    // Whether the work came as far as that step.
    bool stopped() const { return stopped_; }

private:
    std::atomic<int> steps_ {0};
    std::atomic<bool> stopped_ {false};
    WorkLimits::ScopedStepHook hook_;
};

// Holds the work at its k-th step (counted from 1), or at the first step at which `here` is true
// (called on the thread doing the work), until released, or until the work is stopping
// (cancelled): then that step stops it, as any step of cancelled work does. Once held it may be
// armed again for a later step.
class HoldAtStep
{
public:
    explicit HoldAtStep(int k)
        : HoldAtStep([this, k] { return steps_ == k; })
    { }
    // `untilReleased`: held even once the work is stopping, until the test lets it go.
    explicit HoldAtStep(std::function<bool()> here, bool untilReleased = false)
        : hook_(
            [this, here = std::move(here), untilReleased]() -> std::optional<WorkLimits::Limit> {
                ++steps_;
                if (!armed_ || !here())
                    return std::nullopt;
                armed_ = false;
                const int hold = ++holds_;
                held_ = true;
                while (released_ < hold && (untilReleased || !WorkLimits::stopping()))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                stoppedWhileHeld_ = WorkLimits::stopping();
                held_ = false;
                return std::nullopt;
            })
    { }
    // Lets the work on and waits until it has left the step (the test waits for the rest).
    ~HoldAtStep()
    {
        armed_ = false;
        released_ = INT_MAX;
        while (held_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Runs the window's event loop until the work is held at a step not yet let go of; false
    // when it never came there.
    bool waitUntilHeld(int seconds = workDeadlineSeconds)
    {
        return eventsUntil([this] { return heldNow(); }, seconds);
    }
    // The same without running the event loop: what the work posts meanwhile stays queued.
    bool waitUntilHeldQuietly(int seconds = workDeadlineSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!heldNow() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return heldNow();
    }
    bool held() const { return held_; }
    // Lets the work go on from the step it is held at.
    void release() { released_ = holds_.load(); }
    // Lets the work go on from the step it is held at, and holds it again at the next step at
    // which `here` is true.
    void rearm()
    {
        stoppedWhileHeld_ = false;
        armed_ = true;
        release();
    }
    // Steps seen so far.
    int steps() const { return steps_; }
    // Whether the work it held last was stopped meanwhile.
    bool stoppedWhileHeld() const { return stoppedWhileHeld_; }

private:
    bool heldNow() const { return held_ && holds_ > released_; }

    std::atomic<int> steps_ {0};
    std::atomic<bool> armed_ {true};
    // The holds begun, and those the test has let go of.
    std::atomic<int> holds_ {0};
    std::atomic<int> released_ {0};
    std::atomic<bool> held_ {false};
    std::atomic<bool> stoppedWhileHeld_ {false};
    WorkLimits::ScopedStepHook hook_;
};
