// The palletizing movie against its encoder: a generated 300-box pallet exported at 600 by 400
// with the default encoder, and the same frames (rendered beforehand) encoded alone. Drawing each
// new element group onto the kept frame should cost little next to the encoding: prints both
// times and their ratio (goal: at most 1.5).

#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "platform/folder_item.h"
#include "platform/gui_context.h"
#include "platform/movie.h"
#include "platform/progress_bar.h"
#include "platform/recording_movie.h"
#include "records/box.h"
#include "records/pallet.h"
#include "summary_reporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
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

} // namespace

int main(int argc, char **argv)
{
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
