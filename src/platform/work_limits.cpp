#include "platform/work_limits.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace WorkLimits {

namespace detail {
std::atomic<unsigned> flags {0};
} // namespace detail

namespace {

// How often the watcher looks: far within the tenth of a second a stop may come late, and cheap
// (a few microseconds a look, on a thread of its own).
constexpr auto interval = std::chrono::milliseconds(5);

double seconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What giving back the memory of a stopped report takes, a second for each 2 GiB: its many
// small blocks cost more than their size.
constexpr double releaseSecondsPerByte = 0.5 / double(uint64_t(1) << 30);

using StepHook = std::shared_ptr<const std::function<std::optional<Limit>()>>;
using StepTrace = std::shared_ptr<const std::function<void(Mark, const std::source_location &)>>;
using Clock = std::shared_ptr<const std::function<Times()>>;

struct State
{
    std::mutex mutex;
    std::condition_variable wake;
    Limits limits;
    int depth = 0;
    // Outermost meters begun so far: a pause belongs to the one under way as it began.
    uint64_t meters = 0;
    Times start;
    Spent before;
    Job job;
    // Pauses under way, since when, and how long the finished ones took.
    int pauses = 0;
    Times pausedAt;
    Times paused;
    // The resident set when the work began.
    uint64_t startResident = 0;
    bool quit = false;
    // Shared, so that a step takes them without copying what they hold.
    StepHook hook;
    StepTrace trace;
    Clock clock;
    std::function<void()> lookHook;
    std::shared_ptr<const std::function<void()>> releaseHook;
    std::thread watcher;
};

State &state()
{
    static State s;
    return s;
}

Times readClocks(const State &s)
{
    if (s.clock)
        return (*s.clock)();
    return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID)};
}

// What the work has taken since the meter began, on both clocks, without its pauses.
Times worked(const State &s, const Times &now)
{
    Times t {now.wall - s.start.wall - s.paused.wall, now.cpu - s.start.cpu - s.paused.cpu};
    if (s.pauses > 0) {
        t.wall -= now.wall - s.pausedAt.wall;
        t.cpu -= now.cpu - s.pausedAt.cpu;
    }
    return t;
}

// What the work added to the process, before and since the meter began.
uint64_t held(const State &s, uint64_t resident)
{
    return s.before.bytes + (resident > s.startResident ? resident - s.startResident : 0);
}

// Raises the flag with the limit that passed it, unless one was passed already: the first limit
// passed is the one the work is told. The work stops at its next step.
void pass(Limit limit)
{
    using namespace detail;
    const unsigned raised = passedFlag | (unsigned(limit) + 1) << reasonShift;
    unsigned f = flags.load(std::memory_order_relaxed);
    while (!(f & passedFlag)
           && !flags.compare_exchange_weak(f, f | raised, std::memory_order_release,
                                           std::memory_order_relaxed)) { }
}

void clearPassed()
{
    detail::flags.fetch_and(~(detail::passedFlag | detail::reasonMask), std::memory_order_relaxed);
}

// The limit of a stop, from a value of the flags that has it.
Limit reasonOf(unsigned f)
{
    const unsigned reason = (f & detail::reasonMask) >> detail::reasonShift;
    return reason ? Limit(reason - 1) : Limit::Seconds;
}

// Looks at the job, the clocks and the resident set once; raises the flag for the first limit
// passed.
void look(State &s)
{
    if (stopping())
        return;
    Reading r;
    r.cancelled = s.job.cancelled && s.job.cancelled->load();
    r.resident = residentBytes();
    r.held = held(s, r.resident);
    if (s.job.timed) {
        const Times t = worked(s, readClocks(s));
        r.seconds = std::min(s.before.wall + t.wall, s.before.cpu + t.cpu);
    }
    if (const std::optional<Limit> limit = passedBy(s.limits, r))
        pass(*limit);
}

void watch(State &s)
{
    std::unique_lock lock(s.mutex);
    while (!s.quit) {
        s.wake.wait_for(lock, interval, [&s] { return s.quit || s.pauses > 0; });
        if (s.quit)
            break;
        if (s.pauses > 0) {
            // The work waits for the user: nothing to watch until it goes on.
            s.wake.wait(lock, [&s] { return s.quit || s.pauses == 0; });
            continue;
        }
        look(s);
        // Under the lock: the hook calls nothing of ours.
        if (s.lookHook)
            s.lookHook();
    }
}

// "10", "0.5": a number of seconds as the user reads it.
std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string memory(uint64_t bytes)
{
    constexpr uint64_t MiB = uint64_t(1) << 20, GiB = uint64_t(1) << 30;
    if (bytes % GiB == 0)
        return number(double(bytes / GiB)) + " GiB";
    return number(std::round(double(bytes) / double(MiB))) + " MiB";
}

// Throws the stop of the limit passed; the flags are read once, with the limit that raised them.
[[noreturn]] void stop()
{
    throw Stop(reasonOf(detail::flags.load(std::memory_order_acquire)));
}

// Tells the trace, if any, of a mark of measured work.
void traceMark(State &s, Mark mark, const std::source_location &where)
{
    if (!(detail::flags.load(std::memory_order_relaxed) & detail::tracedFlag))
        return;
    StepTrace trace;
    {
        std::lock_guard lock(s.mutex);
        trace = s.trace;
    }
    if (trace)
        (*trace)(mark, where);
}

} // namespace

void detail::step(std::source_location where)
{
    State &s = state();
    if (flags.load(std::memory_order_relaxed) & (hookedFlag | tracedFlag)) {
        StepHook hook;
        StepTrace trace;
        {
            std::lock_guard lock(s.mutex);
            if (s.depth > 0) {
                hook = s.hook;
                trace = s.trace;
            }
        }
        if (hook)
            if (const std::optional<Limit> limit = (*hook)())
                pass(*limit);
        if (trace)
            (*trace)(stopping() ? Mark::Stop : Mark::Step, where);
    }
    if (stopping())
        stop();
}

std::optional<Limit> passedBy(const Limits &limits, const Reading &r)
{
    if (r.cancelled)
        return Limit::Cancel;
    const uint64_t margin = limits.bytes / 32;
    if (r.resident > limits.bytes - margin)
        return Limit::Memory;
    if (r.seconds && *r.seconds + releaseSecondsPerByte * double(r.held) > limits.seconds)
        return Limit::Seconds;
    return std::nullopt;
}

std::string Stop::message() const
{
    const Limits l = limits();
    std::string line;
    switch (limit_) {
    case Limit::Seconds:
        line = "Reading and drawing it took more than " + number(l.seconds) + " seconds.";
        break;
    case Limit::Memory:
        line = "It needs more than " + memory(l.bytes) + " of memory.";
        break;
    case Limit::Cancel:
        return std::string();
    }
    return "The report is too large to draw.\n" + line;
}

bool roomFor(uint64_t bytes)
{
    if (stopping())
        return false;
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.depth == 0)
        return true;
    const uint64_t limit = s.limits.bytes;
    if (bytes <= limit && residentBytes() <= limit - bytes)
        return true;
    pass(Limit::Memory);
    return false;
}

void checkRoom(uint64_t bytes)
{
    if (!roomFor(bytes))
        stop();
}

void passStop()
{
    // Whatever else failed while the work was stopping, it stops.
    if (stopping())
        stop();
    try {
        throw;
    } catch (const Stop &) {
        throw;
    } catch (...) { }
}

Meter::Meter(Spent before, Job job, std::source_location where)
    : where_(where)
{
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        outermost_ = s.depth++ == 0;
        if (!outermost_)
            return;
        clearPassed();
        ++s.meters;
        s.before = before;
        s.job = job;
        s.pauses = 0;
        s.paused = {};
        s.startResident = residentBytes();
        s.start = readClocks(s);
        s.quit = false;
        // A report whose read alone took the time, a process already too large, or a job
        // cancelled before it began stops at once.
        look(s);
        s.watcher = std::thread(watch, std::ref(s));
    }
    traceMark(s, Mark::Start, where_);
}

Meter::~Meter()
{
    State &s = state();
    std::thread watcher;
    {
        std::lock_guard lock(s.mutex);
        --s.depth;
        if (!outermost_)
            return;
        s.quit = true;
        s.job = {};
        watcher = std::move(s.watcher);
    }
    s.wake.notify_all();
    if (watcher.joinable())
        watcher.join();
    clearPassed();
    traceMark(s, Mark::End, where_);
}

Spent Meter::spent() const
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    const Times t = worked(s, readClocks(s));
    return {s.before.wall + t.wall, s.before.cpu + t.cpu, held(s, residentBytes())};
}

Limits limits()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.limits;
}

Times now()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return readClocks(s);
}

ScopedPause::ScopedPause()
{
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.depth == 0)
            return;
        meter_ = s.meters;
        if (s.pauses++ == 0)
            s.pausedAt = readClocks(s);
    }
    s.wake.notify_all();
}

ScopedPause::~ScopedPause()
{
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        // The meter it paused has ended meanwhile.
        if (meter_ == 0 || s.depth == 0 || meter_ != s.meters)
            return;
        if (--s.pauses > 0)
            return;
        const Times t = readClocks(s);
        s.paused.wall += t.wall - s.pausedAt.wall;
        s.paused.cpu += t.cpu - s.pausedAt.cpu;
        look(s);
    }
    s.wake.notify_all();
}

ScopedLimits::ScopedLimits(const Limits &limits)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    previous_ = s.limits;
    s.limits = limits;
}

ScopedLimits::~ScopedLimits()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.limits = previous_;
}

ScopedStepHook::ScopedStepHook(std::function<std::optional<Limit>()> hook)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.hook = std::make_shared<StepHook::element_type>(std::move(hook));
    detail::flags.fetch_or(detail::hookedFlag, std::memory_order_relaxed);
}

ScopedStepHook::~ScopedStepHook()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    detail::flags.fetch_and(~detail::hookedFlag, std::memory_order_relaxed);
    s.hook = nullptr;
}

ScopedStepTrace::ScopedStepTrace(std::function<void(Mark, const std::source_location &)> trace)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.trace = std::make_shared<StepTrace::element_type>(std::move(trace));
    detail::flags.fetch_or(detail::tracedFlag, std::memory_order_relaxed);
}

ScopedStepTrace::~ScopedStepTrace()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    detail::flags.fetch_and(~detail::tracedFlag, std::memory_order_relaxed);
    s.trace = nullptr;
}

ScopedClocks::ScopedClocks(std::function<Times()> now)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::make_shared<Clock::element_type>(std::move(now));
}

ScopedClocks::~ScopedClocks()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.clock = nullptr;
}

ScopedLookHook::ScopedLookHook(std::function<void()> hook)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.lookHook = std::move(hook);
}

ScopedLookHook::~ScopedLookHook()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.lookHook = nullptr;
}

ScopedReleaseHook::ScopedReleaseHook(std::function<void()> hook)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.releaseHook = std::make_shared<const std::function<void()>>(std::move(hook));
}

ScopedReleaseHook::~ScopedReleaseHook()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.releaseHook = nullptr;
}

uint64_t residentBytes()
{
    // The second field of statm: resident pages.
    static const long page = sysconf(_SC_PAGESIZE);
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    unsigned long long size = 0, resident = 0;
    if (n <= 0 || std::sscanf(text, "%llu %llu", &size, &resident) != 2)
        return 0;
    return uint64_t(resident) * uint64_t(page);
}

void releaseFreedMemory()
{
    State &s = state();
    std::shared_ptr<const std::function<void()>> hook;
    {
        std::lock_guard lock(s.mutex);
        hook = s.releaseHook;
    }
    if (hook)
        (*hook)();
    malloc_trim(0);
}

} // namespace WorkLimits
