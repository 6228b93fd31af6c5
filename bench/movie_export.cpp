// The palletizing movie against its encoder: a generated 300-box pallet exported at 600 by 400
// with the default encoder, and the same frames (rendered beforehand) encoded alone. Drawing each
// new element group onto the kept frame should cost little next to the encoding: prints both
// times and their ratio (goal: at most 1.5).
//
// With --uhd it measures instead a large export as the window runs one: the pallet of
// examples/trays_and_see_through_cases.xml (or the report given after --uhd), read and painted
// first as the window does, filmed at 3840 x 2160 with H.264 (libx264, quality 80) through
// writeMovieFile inside an untimed meter that watches a cancel flag. Each figure comes from a
// fresh process, so that its peak resident set (VmHWM) is its own:
//   - a whole export: its time, the time from the last frame appended to the end (the encoder's
//     drain, the trailer and the rename), the resident set when the frames were done and the
//     process's peak;
//   - a cancel raised (through the flag, as the Cancel button raises it) at several moments after
//     the last frame was appended, and once half-way through the frames: the time from the cancel
//     to the end of the work (its meter gone), whether the existing target kept its bytes and
//     whether anything else was left in the folder.
// The end of the frames is seen through a step hook (the last entry's step), which every step of
// these runs passes through; the cancel times grow with the machine's load, since a stop waits
// for the encoder's call under way.
//
//   movie_export                   the 600 x 400 benchmarks
//   movie_export --uhd [REPORT]    the 3840 x 2160 figures

#include "bench_support.h"
#include "drawing/graphic_design.h"
#include "export/safe_movie_file.h"
#include "input/colour_table.h"
#include "platform/folder_item.h"
#include "platform/gui_context.h"
#include "platform/movie.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"
#include "summary_reporter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// 12 layers of 5 by 5 slotted cases on a 1200 by 1000 pallet.
Ref<Pallet> makePallet()
{
    auto pallet = makeRef<Pallet>();
    pallet->palletlength = 1200;
    pallet->palletwidth = 1000;
    pallet->palletheight = 144;
    pallet->boxperheight = 12;
    pallet->palletcolor = Globals::ppc.at(6);
    for (int layer = 0; layer < 12; ++layer)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                auto box = makeRef<Box>();
                box->extlength = 240;
                box->extwidth = 200;
                box->extheight = 150;
                box->x = 240 * i;
                box->y = 200 * j;
                box->z = 150 * layer;
                box->layer = layer + 1;
                box->visible = true;
                box->colour = RGB(200, 160 - 5 * layer, 100);
                box->code = "[A" + std::to_string(i) + "](B" + std::to_string(j) + ")";
                pallet->caixa.push_back(box);
            }
    pallet->refreshBorders();
    pallet->fullPallet(0, false);
    return pallet;
}

struct Setup
{
    Setup()
    {
        ensureGuiContext();
        Globals::setStandardColours();
        pallet = makePallet();
        folder = std::filesystem::temp_directory_path()
            / ("pallet-movie-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The frames as the export draws them, kept for the encoder-only run.
        RecordingMovieFacility recorder;
        ScopedMovieFacility scope(&recorder);
        pallet->createMovie(FolderItem(file()), kWidth, kHeight, 0, makeRef<ProgressBar>());
        frames = recorder.frames;
    }
    ~Setup() { std::filesystem::remove_all(folder); }
    std::string file() const { return (folder / "movie.mov").string(); }

    Ref<Pallet> pallet;
    std::filesystem::path folder;
    std::vector<QImage> frames;
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BM_Export(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        const bool ok =
            s.pallet->createMovie(FolderItem(s.file()), kWidth, kHeight, 0, makeRef<ProgressBar>());
        if (!ok)
            state.SkipWithError("the export failed");
    }
    state.counters["frames"] = double(s.frames.size());
}

void BM_EncodeOnly(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        Ref<EditableMovie> movie = CreateMovie(FolderItem(s.file()));
        Ref<QTVideoTrack> track = movie->NewVideoTrack(kWidth, kHeight, 32.0);
        track->SelectCompressionSettings(nullptr);
        for (const QImage &frame : s.frames)
            track->AppendImage(frame);
        movie->Finish();
    }
    state.counters["frames"] = double(s.frames.size());
}

// Two timed runs a repetition; the fastest of three repetitions counts.
void twoRunsFastestOfThree(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2)
        ->Repetitions(3)
        ->ComputeStatistics("min", bench::fastest)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_Export)->Apply(twoRunsFastestOfThree);
BENCHMARK(BM_EncodeOnly)->Apply(twoRunsFastestOfThree);

// --- the 3840 x 2160 export ---

constexpr int kUhdWidth = 3840;
constexpr int kUhdHeight = 2160;

// The compression settings answered with H.264 at the proposed quality.
class PickH264 : public CompressionDialog
{
public:
    bool choose(const std::vector<MovieEncoder> &, CompressionSettings &settings) override
    {
        settings.encoder = "libx264";
        return true;
    }
};

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// When one export in this process is cancelled: never, once half of the element entries are
// filmed, or `delay` seconds after the last frame was appended.
enum class CancelAt { Never, HalfWay, AfterFrames };

// One export of `report` into `folder` (over an existing movie.mov), printed as one line of
// name=value.
int uhdChild(const std::string &report, const std::filesystem::path &folder, CancelAt at,
             double delay)
{
    ensureGuiContext();
    Globals::setStandardColours();
    const Ref<Pallet> pallet = bench::readComposePaint(report);
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "movie.mov";
    const std::string old(100000, 'o');
    std::ofstream(target, std::ios::binary) << old;

    PickH264 h264;
    ScopedCompressionDialog dialog(&h264);
    const auto bar = makeRef<ProgressBar>();
    int32_t entries = INT32_MAX, frames = 0;
    const long residentAtStart = long(WorkLimits::residentBytes() / 1024);
    std::atomic<bool> cancelled {false}, triggered {false}, done {false};
    std::atomic<double> cancelTime {0};
    double start = 0, framesDone = 0, end = 0;
    long residentAtFrames = 0, peakAtFrames = 0;

    // The last Yield of the frames is the first step with every entry counted.
    WorkLimits::ScopedStepHook hook([&]() -> std::optional<WorkLimits::Limit> {
        if (framesDone == 0 && bar->Value() >= entries) {
            framesDone = seconds();
            residentAtFrames = long(WorkLimits::residentBytes() / 1024);
            peakAtFrames = bench::peakKiB();
        }
        if (!triggered
            && ((at == CancelAt::HalfWay && bar->Value() >= entries / 2)
                || (at == CancelAt::AfterFrames && framesDone > 0)))
            triggered = true;
        return std::nullopt;
    });
    // The Cancel button, pressed from another thread.
    std::thread canceller([&] {
        while (!triggered && !done)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double when = seconds() + delay;
        while (!done && seconds() < when)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (done || at == CancelAt::Never)
            return;
        cancelTime = seconds();
        cancelled = true;
    });

    bool written = false, unnoticed = false;
    std::string stop = "none";
    start = seconds();
    try {
        WorkLimits::Meter meter({}, {.timed = false, .cancelled = &cancelled});
        pallet->fullPallet(0, false);
        entries = int32_t(pallet->disenho.at(0)->elements.size());
        for (const std::string &e : pallet->disenho.at(0)->elements)
            frames += GraphicDesign::readEntry(e).marked;
        written = writeMovieFile(FolderItem(target.string()), [&](const FolderItem &file) {
            return pallet->createMovie(file, kUhdWidth, kUhdHeight, 0, bar);
        });
        // A limit passed that no step saw.
        unnoticed = WorkLimits::stopping();
    } catch (const WorkLimits::Stop &s) {
        stop = s.cancelled() ? "cancel" : "limit";
    }
    end = seconds();
    done = true;
    canceller.join();

    const std::string now = fileBytes(target);
    const bool kept = now == old;
    const size_t files = size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    std::printf("frames=%d total=%.3f filming=%.3f finish=%.3f resident_start=%ld "
                "resident_frames=%ld peak_frames=%ld peak=%ld written=%d stop=%s unnoticed=%d "
                "cancel_to_end=%.3f kept=%d files=%zu bytes=%zu\n",
                frames, end - start, (framesDone > 0 ? framesDone : end) - start,
                framesDone > 0 ? end - framesDone : 0.0, residentAtStart, residentAtFrames,
                peakAtFrames, bench::peakKiB(), int(written), stop.c_str(), int(unnoticed),
                cancelled ? end - cancelTime.load() : -1.0, int(kept), files, now.size());
    std::filesystem::remove_all(folder);
    return 0;
}

// The number after " name=" in a child's line; -1 when absent.
double field(const std::string &line, const std::string &name)
{
    const std::string spaced = " " + line;
    const size_t at = spaced.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::atof(spaced.c_str() + at + name.size() + 2);
}

int uhdSummary(const std::string &report)
{
    const std::string self = "/proc/self/exe";
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("pallet-uhd-bench-" + std::to_string(getpid())))
            .string();
    const auto run = [&](const std::string &at, double delay) {
        const std::string line = bench::childOutput(
            self.c_str(), {"--uhd-child", report, folder, at, std::to_string(delay)});
        std::printf("  %-12s %5.3f s: %s", at.c_str(), delay,
                    line.empty() ? "failed\n" : line.c_str());
        std::fflush(stdout);
        return line;
    };
    std::printf("%s at %d x %d, libx264 quality 80 (times in s, memory in KiB)\n", report.c_str(),
                kUhdWidth, kUhdHeight);
    double finish = 1e300, peak = 0;
    for (int k = 0; k < 3; ++k) {
        const std::string whole = run("never", 0);
        finish = std::min(finish, field(whole, "finish"));
        peak = std::max(peak, field(whole, "peak"));
    }
    double slowest = 0, slowestHalfWay = 0;
    int cancels = 0, kept = 0, clean = 0;
    const auto note = [&](const std::string &line, double &worst) {
        if (field(line, "cancel_to_end") < 0)
            return;
        ++cancels;
        worst = std::max(worst, field(line, "cancel_to_end"));
        kept += field(line, "kept") == 1;
        clean += field(line, "files") == 1;
    };
    for (int k = 0; k < 3; ++k)
        note(run("half-way", 0), slowestHalfWay);
    // Cancels spread over the shortest end of an export seen.
    for (int k = 0; k < 10; ++k)
        note(run("after-frames", finish * k / 10), slowest);
    std::printf("peak %.0f MiB; end of the export (drain, trailer, rename) %.3f s at best; "
                "cancel to the end of the work: at most %.3f s after the frames, %.3f s half-way; "
                "%d of %d cancels kept the old movie, %d left nothing else\n",
                peak / 1024, finish, slowest, slowestHalfWay, kept, cancels, clean);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--uhd-child") == 0) {
        const std::string at = argv[4];
        return uhdChild(argv[2], argv[3],
                        at == "half-way"           ? CancelAt::HalfWay
                            : at == "after-frames" ? CancelAt::AfterFrames
                                                   : CancelAt::Never,
                        std::atof(argv[5]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "--uhd") == 0)
        return uhdSummary(argc >= 3 ? argv[2]
                                    : (std::filesystem::path(__FILE__).parent_path().parent_path()
                                       / "examples/trays_and_see_through_cases.xml")
                                          .string());
    return bench::runWithSummary(argc, argv, [](const bench::SummaryReporter &r) {
        const auto *whole = r.times("BM_Export");
        const auto *encode = r.times("BM_EncodeOnly");
        if (whole && encode && encode->real > 0)
            std::printf("%zu boxes, %zu frames at %dx%d: export %.1f ms, encoding alone %.1f ms "
                        "(fastest), ratio %.3f\n",
                        setup().pallet->caixa.size(), setup().frames.size(), kWidth, kHeight,
                        whole->real, encode->real, whole->real / encode->real);
    });
}
