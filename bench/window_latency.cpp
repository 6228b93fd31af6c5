// How long the window keeps its own thread from answering while it opens a report and while it
// draws the picture again at a new size: each file is opened through File > Open of a window on
// the offscreen platform, and a timer on the window's thread ticking every 10 ms finds the longest
// stall (the longest gap between two ticks, less the 10 ms). One line a file, after a line
// "# message: TEXT" for each message the window showed for it:
//
//   FILE outcome=picture|message seconds=S cpu=S stall_ms=N resize_seconds=S resize_stall_ms=N
//        peak_mb=M                                                          (all on one line)
//
// `seconds` runs from the open to the picture, or to the first message when there is no picture,
// `cpu` is the process's CPU time meanwhile; the resize's span runs until the sharp picture, or
// until the redraw ended without one (a redraw past a limit is dropped and the scaled picture
// stays). `peak_mb` is the peak resident memory while the file was open: the peak is reset before
// each file, and where the system does not let it be reset, each file runs in a fresh process.
// Each file has a window of its own, so that it opens at the same canvas with nothing before it to
// let go of; the text caches of the drawing stay from file to file, as they do in the viewer.
//
//   window_latency FILE...                 opens each file at a canvas of 600 x 400
//   window_latency --size WxH FILE...      at a canvas of W x H
//   window_latency --resize WxH FILE...    then gives the canvas W x H and waits for the picture
//   window_latency --gaps ...              also the longest stretch of work between two steps
//                                          (WorkLimits::check), for the open and for the redraw
//   window_latency --cancel MS ...         cancels the redraw MS ms after it starts (with --resize)
//
// With --gaps each file's line gains gap_ms=N meter_s=S resize_gap_ms=N resize_meter_s=S, a line
// "# gap open|resize: ..." says where the longest stretch began and ended, and a line "# over
// 100 ms ..." each place where stretches of 0.1 s or more began and ended. A stretch runs
// from a meter's start, a step or a meter's end to the next of these on the worker; its length is
// the lesser of the wall clock and the worker's CPU time, so that neither a busy machine nor the
// window's thread (scaling the last picture meanwhile) lengthens it. `meter_s` is the span of the
// outermost meter on the same clocks: for an open past the time limit, when the stop ended the
// work. With --cancel, cancel_ms=N is how long the redraw's work went on after the cancel (to its
// meter's end).

#include "app/desktop.h"
#include "app/pallet_window.h"
#include "bench_support.h"
#include "input/colour_table.h"
#include "platform/host.h"
#include "platform/work_limits.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int tickMs = 10;

// The open dialog answers with the next file.
class NextFile : public Desktop
{
public:
    std::optional<std::string> next;

    std::optional<std::string> chooseReport(QWidget *) override
    {
        std::optional<std::string> chosen;
        chosen.swap(next);
        return chosen;
    }
    std::optional<std::string> chooseMovieFile(QWidget *) override { return std::nullopt; }
    void launch(const std::string &) override { }
};

// The messages the window shows, answered at once, as by a user pressing Return.
class Answering : public Host
{
public:
    std::vector<std::string> messages;
    // Called as each message shows.
    std::function<void()> shown;

    void msgBox(const std::string &text) override
    {
        messages.push_back(text);
        if (shown)
            shown();
    }
    void beep() override { }
    void systemLog(const std::string &) override { }
    void yield() override { }
};

// The longest gap between two ticks of a timer on the window's thread since the last restart.
class StallWatch
{
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(tickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        restart();
        timer_.start();
    }
    void restart()
    {
        last_ = Clock::now();
        longest_ = Clock::duration::zero();
    }
    // The longest stall until now, the gap still open included.
    long stallMs() const
    {
        const auto longest = std::max(longest_, Clock::now() - last_);
        const long ms =
            long(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count());
        return std::max(0L, ms - tickMs);
    }

private:
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_ {};
};

// Where a mark of measured work is, as file:line (function).
std::string placeOf(WorkLimits::Mark mark, const std::source_location &where)
{
    std::string file = where.file_name();
    // From the source tree's top: src/..., bench/...
    for (const char *top : {"/src/", "/bench/", "/tests/"})
        if (const size_t at = file.rfind(top); at != std::string::npos) {
            file = file.substr(at + 1);
            break;
        }
    const char *what = mark == WorkLimits::Mark::Start ? "meter start "
        : mark == WorkLimits::Mark::End                ? "meter end "
        : mark == WorkLimits::Mark::Stop               ? "the stop at "
                                                       : "";
    return what + file + ":" + std::to_string(where.line()) + " (" + where.function_name() + ")";
}

// The CPU time of the calling thread.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The longest stretch of measured work between two of its marks (a meter's start, a step, its
// end), on the lesser of the wall clock and the CPU time of the thread doing the work, and the
// span of the outermost meter on the lesser of the wall clock and the process's CPU time, as the
// limits count it. The marks come on the worker, millions of them: each costs a read of the wall
// clock, and the CPU clock (a system call) is read at most once a millisecond of wall clock, so
// that a stretch's CPU time is over by at most that.
class Gaps
{
public:
    struct Mark
    {
        WorkLimits::Mark mark = WorkLimits::Mark::Start;
        std::source_location where;
    };
    // Stretches as long as this are each told, by where they began and ended.
    static constexpr double told = 0.1;
    struct Long
    {
        Mark from, to;
        int count = 0;
        double longest = 0;
    };
    struct Result
    {
        double seconds = 0, wall = 0, cpu = 0;
        Mark from, to;
        std::vector<Long> longer;
        // The outermost meter's span, and when it ended.
        double meter = 0;
        std::optional<Clock::time_point> ended;
    };

    Gaps()
        : trace_([this](WorkLimits::Mark mark, const std::source_location &where) {
            this->mark(mark, where);
        })
    { }
    void reset()
    {
        std::lock_guard lock(mutex_);
        result_ = {};
        started_ = false;
    }
    Result result() const
    {
        std::lock_guard lock(mutex_);
        return result_;
    }

private:
    void mark(WorkLimits::Mark mark, const std::source_location &where)
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        if (mark == WorkLimits::Mark::Start) {
            started_ = true;
            startWall_ = now;
            startCpu_ = bench::cpuSeconds();
            cpuRead_ = threadCpuSeconds();
            cpuReadAt_ = now;
        } else if (started_) {
            const double wall = std::chrono::duration<double>(now - last_).count();
            // Only a stretch that may be the longest is worth the CPU clock.
            if (wall > result_.seconds) {
                const double cpu = threadCpuSeconds() - cpuRead_;
                if (std::min(wall, cpu) >= told)
                    tell(std::min(wall, cpu), {mark, where});
                if (std::min(wall, cpu) > result_.seconds) {
                    result_.seconds = std::min(wall, cpu);
                    result_.wall = wall;
                    result_.cpu = cpu;
                    result_.from = lastMark_;
                    result_.to = {mark, where};
                }
            }
            if (mark == WorkLimits::Mark::End) {
                result_.meter = std::min(std::chrono::duration<double>(now - startWall_).count(),
                                         bench::cpuSeconds() - startCpu_);
                result_.ended = now;
                started_ = false;
            }
        }
        if (now - cpuReadAt_ >= std::chrono::milliseconds(1)) {
            cpuRead_ = threadCpuSeconds();
            cpuReadAt_ = now;
        }
        last_ = now;
        lastMark_ = {mark, where};
    }

    void tell(double seconds, const Mark &to)
    {
        auto same = [](const Mark &a, const Mark &b) {
            return a.mark == b.mark && a.where.line() == b.where.line()
                && std::string_view(a.where.file_name()) == b.where.file_name();
        };
        for (Long &l : result_.longer)
            if (same(l.from, lastMark_) && same(l.to, to)) {
                ++l.count;
                l.longest = std::max(l.longest, seconds);
                return;
            }
        result_.longer.push_back({lastMark_, to, 1, seconds});
    }

    mutable std::mutex mutex_;
    Result result_;
    bool started_ = false;
    Clock::time_point startWall_, last_, cpuReadAt_;
    double startCpu_ = 0, cpuRead_ = 0;
    Mark lastMark_;
    WorkLimits::ScopedStepTrace trace_;
};

// A moment of a measured span: wall clock and CPU time since its start, and the longest stall.
struct Mark
{
    double seconds = 0, cpu = 0;
    long stallMs = 0;
};

class Span
{
public:
    explicit Span(StallWatch &watch)
        : watch_(watch)
    {
        watch_.restart();
        start_ = Clock::now();
        cpu_ = bench::cpuSeconds();
    }
    Mark now() const
    {
        return {std::chrono::duration<double>(Clock::now() - start_).count(),
                bench::cpuSeconds() - cpu_, watch_.stallMs()};
    }

private:
    StallWatch &watch_;
    Clock::time_point start_;
    double cpu_ = 0;
};

// Runs the event loop until `done` says so, asked after each pass (the ticks wake it).
void runUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void giveCanvas(PalletWindow &window, QSize size)
{
    window.resize(size.width(), size.height() + window.menuBar()->height());
    if (window.PalletDrawing()->size() != size)
        std::fprintf(stderr, "window_latency: the canvas is %dx%d, not %dx%d\n",
                     window.PalletDrawing()->width(), window.PalletDrawing()->height(),
                     size.width(), size.height());
}

// The peak resident memory starts again from what is resident now.
bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.close();
    return bool(refs);
}

std::optional<QSize> parseSize(const std::string &text)
{
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 1 || h < 1
        || w > 32000 || h > 32000)
        return std::nullopt;
    return QSize(w, h);
}

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

struct Options
{
    QSize size {600, 400};
    std::optional<QSize> resize;
    bool gaps = false;
    std::optional<int> cancelMs;
    std::vector<std::string> files;
};

std::optional<Options> parseArguments(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" || arg == "--resize") {
            if (i + 1 == argc)
                return std::nullopt;
            const std::optional<QSize> size = parseSize(argv[++i]);
            if (!size)
                return std::nullopt;
            if (arg == "--size")
                o.size = *size;
            else
                o.resize = *size;
        } else if (arg == "--gaps") {
            o.gaps = true;
        } else if (arg == "--cancel") {
            int ms = -1;
            char rest = 0;
            if (i + 1 == argc || std::sscanf(argv[++i], "%d%c", &ms, &rest) != 1 || ms < 0)
                return std::nullopt;
            o.cancelMs = ms;
        } else if (arg.rfind("--", 0) == 0) {
            return std::nullopt;
        } else {
            o.files.push_back(arg);
        }
    }
    if (o.files.empty() || (o.cancelMs && !o.resize))
        return std::nullopt;
    return o;
}

std::string oneLine(std::string text)
{
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
        text.replace(at, 1, " / ");
    return text;
}

// What --gaps adds to a line: the longest stretch between two steps and the meter's span.
std::string gapFields(const char *prefix, const Gaps::Result &r)
{
    char text[128];
    std::snprintf(text, sizeof text, " %sgap_ms=%.1f %smeter_s=%.2f", prefix, r.seconds * 1e3,
                  prefix, r.meter);
    return text;
}

void printGap(const char *what, const Gaps::Result &r)
{
    for (const Gaps::Long &l : r.longer)
        std::printf("# over %.0f ms %s: %d, the longest %.1f ms, from %s to %s\n", Gaps::told * 1e3,
                    what, l.count, l.longest * 1e3, placeOf(l.from.mark, l.from.where).c_str(),
                    placeOf(l.to.mark, l.to.where).c_str());
    if (r.seconds <= 0)
        return;
    std::printf("# gap %s: %.1f ms (wall %.1f, cpu %.1f) from %s to %s\n", what, r.seconds * 1e3,
                r.wall * 1e3, r.cpu * 1e3, placeOf(r.from.mark, r.from.where).c_str(),
                placeOf(r.to.mark, r.to.where).c_str());
}

void measure(const std::string &file, const Options &options, NextFile &desktop, Answering &host,
             StallWatch &watch)
{
    auto window = std::make_unique<PalletWindow>(&desktop);
    window->show();
    giveCanvas(*window, options.size);
    // The window settles (shown, laid out, its blank canvas painted) before the clock starts.
    QCoreApplication::processEvents();
    host.messages.clear();
    resetPeak();
    std::optional<Gaps> gaps;
    if (options.gaps || options.cancelMs)
        gaps.emplace();

    // The open: until the picture, or else until the first message or the end of the work.
    desktop.next = file;
    std::optional<Span> span(std::in_place, watch);
    std::optional<Mark> message, ended;
    host.shown = [&] {
        if (!message)
            message = span->now();
    };
    window->_FileOpen_Action();
    runUntil([&] {
        if (!window->picture().isNull() || !window->working())
            ended = span->now();
        return bool(ended);
    });
    host.shown = nullptr;
    window->waitForWork();
    const bool picture = !window->picture().isNull();
    const Mark open = picture || !message ? *ended : *message;
    Gaps::Result openGaps, resizeGaps;
    if (gaps) {
        openGaps = gaps->result();
        gaps->reset();
    }

    // The resize: until the sharp picture, or the end of a redraw that gave none. Cancelled, it
    // ends at the cancel, and the redraw's work is timed from the cancel to its meter's end.
    Mark resize;
    std::optional<double> cancelMs;
    if (options.resize && picture) {
        span.emplace(watch);
        giveCanvas(*window, *options.resize);
        bool started = false;
        std::optional<Clock::time_point> cancelled;
        runUntil([&] {
            if (window->pictureSharp())
                return true;
            if (window->working())
                started = true;
            if (started && options.cancelMs && !cancelled
                && span->now().seconds * 1e3 >= *options.cancelMs) {
                cancelled = Clock::now();
                window->cancelWork();
                return true;
            }
            // Nothing to draw again would leave it waiting for ever.
            return (started && !window->working()) || (!started && span->now().seconds > 5);
        });
        resize = span->now();
        window->waitForWork();
        if (gaps) {
            resizeGaps = gaps->result();
            if (cancelled && resizeGaps.ended)
                cancelMs = std::chrono::duration<double, std::milli>(*resizeGaps.ended - *cancelled)
                               .count();
        }
    }
    gaps.reset();
    const long kib = bench::peakKiB();
    window.reset();
    // What the window let go of goes back to the system, so that the next file's peak starts
    // from the program alone.
    WorkLimits::releaseFreedMemory();

    for (const std::string &m : host.messages)
        std::printf("# message: %s\n", oneLine(m).c_str());
    if (options.gaps) {
        printGap("open", openGaps);
        printGap("resize", resizeGaps);
    }
    std::string more;
    if (options.gaps)
        more += gapFields("", openGaps) + gapFields("resize_", resizeGaps);
    if (cancelMs) {
        char text[32];
        std::snprintf(text, sizeof text, " cancel_ms=%.1f", *cancelMs);
        more += text;
    }
    std::printf("%s outcome=%s seconds=%.2f cpu=%.2f stall_ms=%ld resize_seconds=%.2f "
                "resize_stall_ms=%ld peak_mb=%ld%s\n",
                file.c_str(), picture ? "picture" : "message", open.seconds, open.cpu, open.stallMs,
                resize.seconds, resize.stallMs, std::lround(kib / 1024.0), more.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: window_latency [--size WxH] [--resize WxH] [--gaps] "
                     "[--cancel MS] FILE...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The files are ours: Qt reads no options from them.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    Globals::setStandardColours();
    Answering host;
    ScopedHost hostScope(&host);
    NextFile desktop;
    StallWatch watch;
    if (!resetPeak() && options->files.size() > 1) {
        // Where the peak cannot be reset, each file is measured in a fresh process of its own.
        for (const std::string &file : options->files) {
            std::vector<std::string> args {"--size", sizeText(options->size)};
            if (options->resize)
                args.insert(args.end(), {"--resize", sizeText(*options->resize)});
            if (options->gaps)
                args.push_back("--gaps");
            if (options->cancelMs)
                args.insert(args.end(), {"--cancel", std::to_string(*options->cancelMs)});
            args.push_back(file);
            std::fputs(bench::childOutput("/proc/self/exe", args).c_str(), stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    for (const std::string &file : options->files)
        measure(file, *options, desktop, host, watch);
    return 0;
}
