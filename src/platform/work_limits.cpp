#include "platform/work_limits.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace WorkLimits {

namespace detail {
std::atomic<bool> passed {false};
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

struct Clocks
{
    double wall = 0;
    double cpu = 0;
    static Clocks now() { return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID)}; }
};

// What giving back the memory of a stopped report takes, a second for each 2 GiB: its many
// small blocks cost more than their size.
constexpr double releaseSecondsPerByte = 0.5 / double(uint64_t(1) << 30);

// The lesser of the two clocks since `from`, with what was taken before.
double lesser(const Clocks &from, const Clocks &now, const Spent &before = {})
{
    return std::min(before.wall + now.wall - from.wall, before.cpu + now.cpu - from.cpu);
}

struct State
{
    std::mutex mutex;
    std::condition_variable wake;
    Limits limits;
    int depth = 0;
    Clocks start;
    Spent before;
    // The resident set when the work began.
    uint64_t startResident = 0;
    bool painting = false;
    Clocks paintStart;
    bool quit = false;
    std::thread watcher;
    std::atomic<Limit> which {Limit::Seconds};
};

State &state()
{
    static State s;
    return s;
}

// What the work added to the process, before and since the meter began.
uint64_t held(const State &s, uint64_t resident)
{
    return s.before.bytes + (resident > s.startResident ? resident - s.startResident : 0);
}

// Raises the flag for the first limit passed; the work stops at its next step.
void pass(State &s, Limit limit)
{
    s.which.store(limit, std::memory_order_relaxed);
    detail::passed.store(true, std::memory_order_release);
}

// Looks at the clocks and the resident set once; raises the flag for the first limit passed.
void look(State &s)
{
    if (detail::passed.load(std::memory_order_relaxed))
        return;
    const Clocks now = Clocks::now();
    const uint64_t resident = residentBytes();
    const double releasing = releaseSecondsPerByte * double(held(s, resident));
    // Stopped a little below the limit: what the work adds before its next step must not carry
    // the process past it.
    const uint64_t margin = s.limits.bytes / 32;
    if (resident > s.limits.bytes - margin)
        pass(s, Limit::Memory);
    else if (lesser(s.start, now, s.before) + releasing > s.limits.seconds)
        pass(s, Limit::Seconds);
    else if (s.painting && lesser(s.paintStart, now) > s.limits.repaintSeconds)
        pass(s, Limit::Repaint);
}

void watch(State &s)
{
    std::unique_lock lock(s.mutex);
    while (!s.quit) {
        s.wake.wait_for(lock, interval, [&s] { return s.quit; });
        if (!s.quit)
            look(s);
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

} // namespace

void detail::stop()
{
    throw Stop(state().which.load(std::memory_order_relaxed));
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
    case Limit::Repaint:
        line = "Drawing it again would take more than " + number(l.repaintSeconds) + " seconds.";
        break;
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
    pass(s, Limit::Memory);
    return false;
}

void checkRoom(uint64_t bytes)
{
    if (!roomFor(bytes))
        detail::stop();
}

void passStop()
{
    // Whatever else failed while the work was stopping, it stops.
    if (stopping())
        detail::stop();
    try {
        throw;
    } catch (const Stop &) {
        throw;
    } catch (...) { }
}

Meter::Meter(Spent before)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    outermost_ = s.depth++ == 0;
    if (!outermost_)
        return;
    detail::passed.store(false, std::memory_order_relaxed);
    s.before = before;
    s.startResident = residentBytes();
    s.start = Clocks::now();
    s.painting = false;
    s.quit = false;
    // A report whose read alone took the time, or a process already too large, stops at once.
    look(s);
    s.watcher = std::thread(watch, std::ref(s));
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
        watcher = std::move(s.watcher);
    }
    s.wake.notify_all();
    if (watcher.joinable())
        watcher.join();
    detail::passed.store(false, std::memory_order_relaxed);
}

Spent Meter::spent() const
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    const Clocks now = Clocks::now();
    return {s.before.wall + now.wall - s.start.wall, s.before.cpu + now.cpu - s.start.cpu,
            held(s, residentBytes())};
}

PaintMeter::PaintMeter()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.painting = true;
    s.paintStart = Clocks::now();
}

PaintMeter::~PaintMeter()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.painting = false;
}

Limits limits()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.limits;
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
    malloc_trim(0);
}

} // namespace WorkLimits
