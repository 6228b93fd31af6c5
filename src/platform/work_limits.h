#pragma once

// The limits of a report's work, kept by measuring the work as it runs: the read and the first
// drawing together take at most 30 seconds, and the process holds at most 1 GiB. They are a
// safety net for work nobody stops: the window does its work off its own thread, and its user can
// stop it at any time, through the same stop. Seconds are the lesser of the wall clock and the
// process's CPU time: a busy machine inflates the first, Qt's parallel fills the second, and the
// lesser is what the work takes on a quiet machine.
//
// A stopped report is released before its message shows, so the time it takes to give back what
// it holds counts into its time.
//
// A watcher thread reads the clocks and the resident set every few milliseconds while a Meter
// lives and raises a flag once a limit is passed or the work is cancelled; the work reads that
// flag at its steps (check), which costs one relaxed load, and stops with a Stop. While the work
// waits for the user (ScopedPause) the watcher sleeps and the clocks stand still.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace WorkLimits {

struct Limits
{
    // The read and the first drawing together, or one drawing again.
    double seconds = 30;
    // The process's resident set.
    uint64_t bytes = uint64_t(1) << 30;
};

// Cancel is no limit: the user stopped the work, and is told nothing.
enum class Limit { Seconds, Memory, Cancel };

// What the work throws once a limit is passed or the work is cancelled. It is no std::exception
// on purpose: handlers for failures of a kind let it by, and every catch-all handler hands it on
// (passStop), so it always reaches whoever measures the work.
class Stop
{
public:
    explicit Stop(Limit limit)
        : limit_(limit)
    { }
    Limit limit() const { return limit_; }
    bool cancelled() const { return limit_ == Limit::Cancel; }
    // "The report is too large to draw." and, on a second line, the limit in a user's words;
    // empty for a cancel.
    std::string message() const;

private:
    Limit limit_;
};

namespace detail {
// Bits of `flags`: a limit was passed; a step hook is installed; a step trace is installed. The
// limit passed (plus one) sits in the reason bits, set in one step with the passed flag, so that
// whoever sees the flag sees the limit that raised it.
constexpr unsigned passedFlag = 1, hookedFlag = 2, tracedFlag = 4;
constexpr unsigned reasonShift = 3, reasonMask = 3u << reasonShift;
extern std::atomic<unsigned> flags;
// A step while a hook or a trace is installed or the work is stopping.
void step(std::source_location where);
} // namespace detail

// One step of measured work: throws Stop once a limit has been passed, and again at every later
// step until the measuring ends. Where it is called from is read only while a trace or a hook is
// installed or the work is stopping.
inline void check(std::source_location where = std::source_location::current())
{
    if (detail::flags.load(std::memory_order_relaxed)) [[unlikely]]
        detail::step(where);
}

// Lets go of the items from the last, a step every `every`: thousands of packages, each with its
// drawings, take a tenth of a second to free.
template<class T> void releaseInSteps(std::vector<T> &items, size_t every = 256)
{
    for (size_t n = 0; !items.empty(); ++n) {
        if (n % every == 0)
            check();
        items.pop_back();
    }
}

// Whether a limit has been passed and the work is stopping.
inline bool stopping()
{
    return detail::flags.load(std::memory_order_relaxed) & detail::passedFlag;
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

// How the outermost meter of a job measures it.
struct Job
{
    // Held to the time limit: a movie's export is not (its user watches it and can stop it).
    bool timed = true;
    // Once set, the work stops (as cancelled) within a few milliseconds.
    const std::atomic<bool> *cancelled = nullptr;
};

// Measures the work of one report while it lives. Meters nest: an inner one (the read inside a
// job of the window) joins the outer one's measure, clock and job. When the outermost one ends, a
// stop under way is over and the next piece of work starts afresh, its clock at 0.
class Meter
{
public:
    // `before`: what the same report's work took already (its read, for its first drawing).
    // `where` names the meter's start and end to a step trace.
    explicit Meter(Spent before = {}, Job job = {},
                   std::source_location where = std::source_location::current());
    ~Meter();
    Meter(const Meter &) = delete;
    Meter &operator=(const Meter &) = delete;

    // What the work took so far, `before` included.
    Spent spent() const;

private:
    bool outermost_;
    std::source_location where_;
};

// The limits in force.
Limits limits();

// The clocks the limits read, in seconds: the wall clock and the process's CPU time.
struct Times
{
    double wall = 0;
    double cpu = 0;
};
// What they read now (a test's clocks while ScopedClocks lives).
Times now();

// While it lives, the work of the meter under way waits for the user (a message shown on its
// behalf, a dialog): it is paused. The watcher sleeps, spending nothing, and neither clock of the
// work counts the wait, which is the user's time, not the work's. As it ends the watcher looks
// at once, so that a cancel or a memory limit passed meanwhile stops the work at its next step.
class ScopedPause
{
public:
    ScopedPause();
    ~ScopedPause();
    ScopedPause(const ScopedPause &) = delete;
    ScopedPause &operator=(const ScopedPause &) = delete;

private:
    // The meter paused (its start's count), or 0 when no work was measured.
    uint64_t meter_ = 0;
};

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

// What the watcher reads: whether the work was cancelled, the process's resident set, what the
// work added to it, and its seconds (the lesser clock, `before` included; none for untimed work).
struct Reading
{
    bool cancelled = false;
    uint64_t resident = 0;
    uint64_t held = 0;
    std::optional<double> seconds;
};
// The limit a reading passes, if any: a cancel first, then memory, then time. Memory is stopped
// a little below its limit, so that what the work adds before its next step does not carry the
// process over it; giving back what the work holds is counted into its time.
std::optional<Limit> passedBy(const Limits &limits, const Reading &reading);

// For tests: called at every step of measured work, on the thread doing it, while it lives (to
// slow the work, hold it, or stop it at a chosen step); a limit it returns is passed at that step.
class ScopedStepHook
{
public:
    explicit ScopedStepHook(std::function<std::optional<Limit>()> hook);
    ~ScopedStepHook();
    ScopedStepHook(const ScopedStepHook &) = delete;
    ScopedStepHook &operator=(const ScopedStepHook &) = delete;
};

// What a step trace is told of: the outermost meter's start, a step of its work, a step that stops
// it (throws Stop; what follows until the end is giving back what the work held), its end.
enum class Mark { Start, Step, Stop, End };

// For benchmarks and tests: called with every mark of measured work, on the thread doing it, while
// it lives; `where` is the step's place, or the meter's for its start and end. Timing the marks
// shows the longest stretch of work between two steps, which is how late a stop can come.
class ScopedStepTrace
{
public:
    explicit ScopedStepTrace(std::function<void(Mark, const std::source_location &)> trace);
    ~ScopedStepTrace();
    ScopedStepTrace(const ScopedStepTrace &) = delete;
    ScopedStepTrace &operator=(const ScopedStepTrace &) = delete;
};

// For tests: the clocks that now() reads while it lives.
class ScopedClocks
{
public:
    explicit ScopedClocks(std::function<Times()> now);
    ~ScopedClocks();
    ScopedClocks(const ScopedClocks &) = delete;
    ScopedClocks &operator=(const ScopedClocks &) = delete;
};

// For tests: called on the watcher's thread after each look it takes on its own (not the look a
// meter takes as it starts), while it lives; under the watcher's lock, so it calls nothing here.
class ScopedLookHook
{
public:
    explicit ScopedLookHook(std::function<void()> hook);
    ~ScopedLookHook();
    ScopedLookHook(const ScopedLookHook &) = delete;
    ScopedLookHook &operator=(const ScopedLookHook &) = delete;
};

// For tests: called on the thread that gives freed memory back (releaseFreedMemory), each time,
// while it lives.
class ScopedReleaseHook
{
public:
    explicit ScopedReleaseHook(std::function<void()> hook);
    ~ScopedReleaseHook();
    ScopedReleaseHook(const ScopedReleaseHook &) = delete;
    ScopedReleaseHook &operator=(const ScopedReleaseHook &) = delete;
};

// The process's resident set in bytes (0 when it cannot be read).
uint64_t residentBytes();

// Hands memory freed by a refused report back to the system, so that the next report is not
// measured against what the allocator still keeps of it.
void releaseFreedMemory();

} // namespace WorkLimits
