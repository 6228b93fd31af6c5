#pragma once

// Test hooks on the steps of a report's measured work, as the window's worker does it: count
// them, stop the work at one of them, or hold the work at one while the test looks at the window.

#include "platform/work_limits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// Runs the event loop for `ms` milliseconds with a timer of 10 ms on it; how often it ticked.
inline int ticksWithin(int ms)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ticks;
}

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

// Passes `limit` at the k-th step of measured work (counted from 1) while it lives.
class StopAtStep
{
public:
    StopAtStep(int k, WorkLimits::Limit limit)
        : hook_([this, k, limit]() -> std::optional<WorkLimits::Limit> {
            if (++steps_ != k)
                return std::nullopt;
            stopped_ = true;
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
// (cancelled): then that step stops it, as any step of cancelled work does.
class HoldAtStep
{
public:
    explicit HoldAtStep(int k)
        : HoldAtStep([this, k] { return steps_ == k; })
    { }
    explicit HoldAtStep(std::function<bool()> here)
        : hook_([this, here = std::move(here)]() -> std::optional<WorkLimits::Limit> {
            ++steps_;
            if (done_ || !here())
                return std::nullopt;
            done_ = true;
            held_ = true;
            while (!released_ && !WorkLimits::stopping())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stoppedWhileHeld_ = WorkLimits::stopping();
            held_ = false;
            return std::nullopt;
        })
    { }
    // Lets the work on and waits until it has left the step (the test waits for the rest).
    ~HoldAtStep()
    {
        released_ = true;
        while (held_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Runs the window's event loop until the work is held; false when it never came there.
    bool waitUntilHeld(int seconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!held_ && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return held_;
    }
    bool held() const { return held_; }
    void release() { released_ = true; }
    // Whether the work it held was stopped meanwhile.
    bool stoppedWhileHeld() const { return stoppedWhileHeld_; }

private:
    std::atomic<int> steps_ {0};
    std::atomic<bool> done_ {false};
    std::atomic<bool> held_ {false};
    std::atomic<bool> released_ {false};
    std::atomic<bool> stoppedWhileHeld_ {false};
    WorkLimits::ScopedStepHook hook_;
};
