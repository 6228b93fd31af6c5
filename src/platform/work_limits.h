#pragma once

// The limits of a report's work, kept by measuring the work as it runs: the read and the first
// paint together take at most 10 seconds, the process holds at most 1 GiB, and the paint alone
// (what drawing again takes) at most 2 seconds. Seconds are the lesser of the wall clock and the
// process's CPU time: a busy machine inflates the first, Qt's parallel fills the second, and the
// lesser is what the work takes on a quiet machine.
//
// A stopped report is released before its message shows, so the time it takes to give back what
// it holds counts into its time.
//
// A watcher thread reads the clocks and the resident set every few milliseconds while a Meter
// lives and raises a flag once a limit is passed; the work reads that flag at its steps (check),
// which costs one relaxed load, and stops with a Stop.

#include <atomic>
#include <cstdint>
#include <string>

namespace WorkLimits {

struct Limits
{
    // The read and the first paint together.
    double seconds = 10;
    // The paint alone.
    double repaintSeconds = 2;
    // The process's resident set.
    uint64_t bytes = uint64_t(1) << 30;
};

enum class Limit { Seconds, Memory, Repaint };

// What the work throws once a limit is passed. It is no std::exception on purpose: handlers for
// failures of a kind let it by, and every catch-all handler hands it on (passStop), so it always
// reaches whoever measures the work.
class Stop
{
public:
    explicit Stop(Limit limit)
        : limit_(limit)
    { }
    Limit limit() const { return limit_; }
    // "The report is too large to draw." and, on a second line, the limit in a user's words.
    std::string message() const;

private:
    Limit limit_;
};

namespace detail {
extern std::atomic<bool> passed;
[[noreturn]] void stop();
} // namespace detail

// One step of measured work: throws Stop once a limit has been passed, and again at every later
// step until the measuring ends.
inline void check()
{
    if (detail::passed.load(std::memory_order_relaxed)) [[unlikely]]
        detail::stop();
}

// Whether a limit has been passed and the work is stopping.
inline bool stopping()
{
    return detail::passed.load(std::memory_order_relaxed);
}

// Before one large allocation (a whole file, a copy of it): throws Stop when the process would
// pass the memory limit with `bytes` more, which no check could catch in time.
void checkRoom(uint64_t bytes);
// The same without throwing: false (and the work stopping) when there is no room.
bool roomFor(uint64_t bytes);

// Called first in a catch-all handler: rethrows what it caught when that is a Stop, and throws a
// Stop for any failure caught while the work is stopping, so that no handler swallows a stop.
void passStop();

// The time a piece of work took, on both clocks, and the memory it added to the process.
struct Spent
{
    double wall = 0;
    double cpu = 0;
    uint64_t bytes = 0;
};

// Measures the work of one report while it lives. Meters nest: an inner one (the composition
// inside the first paint) joins the outer one's measure. When the outermost one ends, a stop
// under way is over and the next report starts afresh.
class Meter
{
public:
    // `before`: what the same report's work took already (its read, for its first paint).
    explicit Meter(Spent before = {});
    ~Meter();
    Meter(const Meter &) = delete;
    Meter &operator=(const Meter &) = delete;

    // What the work took so far, `before` included.
    Spent spent() const;

private:
    bool outermost_;
};

// While it lives, inside a Meter, the paint alone is held to the repaint limit as well.
class PaintMeter
{
public:
    PaintMeter();
    ~PaintMeter();
    PaintMeter(const PaintMeter &) = delete;
    PaintMeter &operator=(const PaintMeter &) = delete;
};

// The limits in force.
Limits limits();

// Other limits while it lives (tests make them tiny).
class ScopedLimits
{
public:
    explicit ScopedLimits(const Limits &limits);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits &) = delete;
    ScopedLimits &operator=(const ScopedLimits &) = delete;

private:
    Limits previous_;
};

// The process's resident set in bytes (0 when it cannot be read).
uint64_t residentBytes();

// Hands memory freed by a refused report back to the system, so that the next report is not
// measured against what the allocator still keeps of it.
void releaseFreedMemory();

} // namespace WorkLimits
