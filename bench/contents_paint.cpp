// The contents of trays and see-through cases: the six views of one case of growing contents,
// and whole pallets of such cases read, composed and painted, with the repaint of the cached
// group against the same figures drawn straight through QPainter (translucent fills included).
//
// After the Google Benchmark runs, a summary prints the time per size with the ratio of each
// doubling, the repaint ratio and the peak resident memory per size (in a fresh child process).

#include "bench_support.h"
#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

// --- one case, six views ---

const int packageCounts[] = {50, 100, 200, 400};

// A see-through case of n packages 100 x 100 x 50 in layers of 5 by 5, listed back to front:
// rectangular packs (the blocking path) or upright cans (the sort path).
Ref<Box> stackedCase(int n, bool cans)
{
    // The one package every slim pack entry refers to by its leading index 0; `initDrawings` is
    // called only after its type, pose, sizes and four colours are set.
    auto prototype = makeRef<Package>();
    prototype->type = cans ? 1 : 0;
    prototype->orientation = cans ? 1 : 3;
    prototype->length = 100;
    prototype->width = 100;
    prototype->height = 50;
    prototype->diameter = 100;
    prototype->c1 = RGB(200, 200, 210);
    prototype->c2 = RGB(60, 120, 200);
    prototype->c3 = RGB(40, 90, 160);
    prototype->c4 = RGB(60, 120, 200);
    prototype->initDrawings();

    auto box = makeRef<Box>();
    box->type = 2;
    box->extlength = 500;
    box->extwidth = 500;
    // Fifty millimetres for each started layer of 25: n = 50 gives (74 / 25) = 2 layers, 100 mm; n
    // = 60 gives 84 / 25 = 3 layers, 150 mm.
    box->extheight = 50.0 * ((n + 24) / 25);
    box->colour = RGB(160, 160, 160);
    box->count = n;
    box->PP = {prototype};
    // Entry k goes to layer k / 25 and slot k % 25; x falls from 400 to 0 as the slot's row rises,
    // which is what lists the packages back to front. For k = 37: layer 1, slot 12, x = 200, y =
    // 200, z = 50.
    for (int k = 0; k < n; ++k) {
        const int layer = k / 25, inLayer = k % 25;
        const int x = 400 - 100 * (inLayer / 5), y = 100 * (inLayer % 5), z = 50 * layer;
        // The entry reads "package x y z pose", and its pose repeats the prototype's orientation:
        // 1 for cans, 3 for packs.
        box->slimPacks.push_back("0 " + Str(x) + " " + Str(y) + " " + Str(z) + " "
                                 + Str(cans ? 1 : 3));
    }
    return box;
}

void BM_SixViews(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool cans = state.range(1) != 0;
    // The case is built once, outside the timed loop, so each iteration times `initBoxSketches`
    // alone, rerun on the same box.
    Ref<Box> box = stackedCase(n, cans);
    for (auto _ : state)
        box->initBoxSketches();
    state.SetLabel(cans ? "upright cans (sort path)" : "packs (blocking path)");
}
// Both kinds at each count in `packageCounts` make eight runs; the list here has to match that
// array by hand.
BENCHMARK(BM_SixViews)->ArgsProduct({{50, 100, 200, 400}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- whole pallets ---

const int caseCounts[] = {125, 250, 500, 1000};

// 1200 x 800 pallet, seven cases a layer: three lengthwise at the back, four turned across in
// front (orientation code 1). Layers alternate between trays of 24 packs and see-through cases of
// 12 round bottles.
std::string makeReport(int cases)
{
    const int perLayer = 7;
    // Layers round up: 125 cases make 131 / 7 = 18 layers, the last of them short a case.
    const int layers = (cases + perLayer - 1) / perLayer;
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pallet unit=\"0\">\n"
      << "<palletlength>1200</palletlength><palletwidth>800</palletwidth>"
      << "<palletheight>144</palletheight><dwgType>0</dwgType>"
      << "<boxperheight>" << layers << "</boxperheight>\n";
    // The tray: 24 packs 100 x 100 x 60, two layers of 4 by 3.
    s << "<box unit=\"0\" version=\"4.2\"><box_code>[TRAY](24 packs)</box_code>"
      << "<box_type>1</box_type><extlength>400</extlength><extwidth>300</extwidth>"
      << "<extheight>150</extheight><colour>#B48C5A</colour><trayHeight>0.4</trayHeight>"
      << "<count>24</count><package unit=\"0\" type=\"0\"><length>100</length>"
      << "<width>100</width><height>60</height><orientation>3</orientation></package>";
    // Two heights times four x times three y make the 24 entries that `<count>` declares.
    for (int z = 0; z <= 60; z += 60)
        for (int x = 300; x >= 0; x -= 100)
            for (int y = 0; y < 300; y += 100)
                s << "<slimpack>0 " << x << " " << y << " " << z << " 3</slimpack>";
    s << "</box>\n";
    // The see-through case: 12 round bottles.
    s << "<box unit=\"0\" version=\"4.2\"><box_code>[CASE](12 bottles)</box_code>"
      << "<box_type>2</box_type><extlength>400</extlength><extwidth>300</extwidth>"
      << "<extheight>250</extheight><colour>#A0A0A0</colour><count>12</count>"
      << "<package unit=\"0\" type=\"2\"><diameter>100</diameter><height>240</height>"
      << "<body>0.6</body><cap>0.2</cap><cap_diam>0.45</cap_diam><orientation>3</orientation>"
      << "</package>";
    // Four x times three y make the 12 bottles.
    for (int x = 300; x >= 0; x -= 100)
        for (int y = 0; y < 300; y += 100)
            s << "<slimpack>0 " << x << " " << y << " 0 3</slimpack>";
    s << "</box>\n";

    // `z` is where the current layer starts; it only moves when a new layer begins.
    double z = 0;
    for (int k = 0; k < cases; ++k) {
        const int layer = k / perLayer, inLayer = k % perLayer;
        const bool tray = layer % 2 == 0;
        // Even layers are trays (150 tall) and odd ones cases (250 tall), so a new layer climbs by
        // the height of the other kind. Layer 1 starts at 150 and layer 2 at 400.
        if (inLayer == 0 && layer > 0)
            z += tray ? 250 : 150; // the layer below was the other kind
        int x, y, o;
        // The back row's slots 0 to 2 sit at x = 800, 400 and 0. The front row's slots 3 to 6 sit
        // at x = 900, 600, 300 and 0, each 300 wide when turned, which fills 1200.
        if (inLayer < 3) {
            x = 800 - 400 * inLayer, y = 0, o = 0;
        } else {
            x = 900 - 300 * (inLayer - 3), y = 300, o = 1;
        }
        s << "<slimBoxes id=\"" << (tray ? 0 : 1) << "\" x=\"" << x << "\" y=\"" << y << "\" z=\""
          << z << "\" o=\"" << o << "\" l=\"" << layer + 1 << "\"/>\n";
    }
    s << "</pallet>\n";
    return s.str();
}

// Set in `main` before any report is written; the memory child receives it as its third argument.
std::filesystem::path reportDir;

// A report is written only when its file is missing. The benchmarks, the summary and the memory
// child then all read the same file for a given count.
std::filesystem::path reportPath(int cases)
{
    auto path = reportDir / ("contents_" + std::to_string(cases) + ".xml");
    if (!std::filesystem::exists(path))
        std::ofstream(path) << makeReport(cases);
    return path;
}

Ref<Pallet> readComposePaint(int cases)
{
    return bench::readComposePaint(reportPath(cases));
}

void BM_ReadComposePaint(benchmark::State &state)
{
    const int cases = int(state.range(0));
    // Writing the report here keeps the file's creation out of the first timed iteration.
    reportPath(cases);
    for (auto _ : state)
        benchmark::DoNotOptimize(readComposePaint(cases));
}
BENCHMARK(BM_ReadComposePaint)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// --- summary ---

void summary(const char *self)
{
    std::printf(
        "\n== six views of one see-through case (best of 9; ratio over half the size) ==\n");
    for (bool cans : {false, true}) {
        // Reset for each kind, so the first size of each prints no ratio. Because counts double, a
        // ratio near 2 means the time grows in proportion.
        double previous = 0;
        for (int n : packageCounts) {
            Ref<Box> box = stackedCase(n, cans);
            const double t = bestSeconds(9, [&] { box->initBoxSketches(); });
            std::printf("%-26s %4d packages: %9.2f ms",
                        cans ? "upright cans (sort path)" : "packs (blocking path)", n, t * 1e3);
            if (previous > 0)
                std::printf("   x%.2f", t / previous);
            std::printf("\n");
            previous = t;
        }
    }

    std::printf("\n== read, compose and first paint into 600x400, step by step (best of 5) ==\n");
    // One previous time per step, so each of read, compose and paint gets its own doubling ratio.
    double previous[3] = {0, 0, 0};
    for (int cases : caseCounts) {
        const Steps steps = stepSeconds(reportPath(cases), 5);
        const double best[3] = {steps.read, steps.compose, steps.paint};
        std::printf("%5d cases:", cases);
        const char *names[3] = {"read", "compose", "paint"};
        for (int k = 0; k < 3; ++k) {
            std::printf(" %s %8.2f ms", names[k], best[k] * 1e3);
            if (previous[k] > 0)
                std::printf(" x%.2f", best[k] / previous[k]);
            std::printf(k < 2 ? "," : "\n");
            previous[k] = best[k];
        }
    }

    std::printf(
        "\n== repaint of the cached group against straight QPainter (best of 15 x 10) ==\n");
    for (int cases : {125, 1000}) {
        Ref<Pallet> pallet = readComposePaint(cases);
        const auto &group = *pallet->fullPalletDWG.at(0);
        // The polygons and the figures-only group come from the same cached group, so both paths
        // draw the same shapes at the same `origin` and scale.
        const auto polygons = directPolygons(group);
        Group2D figures;
        appendFigures(figures, group);
        int translucent = 0;
        for (const auto &p : polygons)
            translucent += p.brush.color().alpha() < 255;
        Picture picture(600, 400);
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPoint at = origin(*pallet);
        double cached = 1e300, straight = 1e300;
        // Each sample is ten paints, and the best of 15 samples is kept for each path. The two
        // paths alternate within each round so that a change in load hits both alike. The printout
        // divides by 10 to give the time of one paint.
        for (int r = 0; r < 15; ++r) {
            cached = std::min(cached, bestSeconds(1, [&] {
                                  for (int k = 0; k < 10; ++k)
                                      picture.graphics().DrawObject(figures, at.x(), at.y());
                              }));
            straight = std::min(straight, bestSeconds(1, [&] {
                                    for (int k = 0; k < 10; ++k)
                                        paintDirect(painter, polygons, group.Scale, at);
                                }));
        }
        std::printf("%5d cases, %7zu figures (%6d translucent): group %8.3f ms, straight %8.3f "
                    "ms, ratio %.3f (goal <= 1.05)\n",
                    cases, polygons.size(), translucent, cached / 10 * 1e3, straight / 10 * 1e3,
                    cached / straight);
    }

    std::printf("\n== peak resident memory of read + compose + paint (fresh process) ==\n");
    for (int cases : caseCounts) {
        // Each count gets its own child, so its peak starts from nothing. A failed child returns
        // -1, which prints as a tiny negative size.
        const long kib =
            childPeakKiB(self, {"--peak-rss", std::to_string(cases), reportDir.string()});
        std::printf("%5d cases: %8.1f MiB\n", cases, kib / 1024.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // These run before anything reads or paints, in the memory child as well. The recording host
    // keeps messages off the screen.
    ensureGuiContext();
    Globals::setStandardColours();
    RecordingHost quiet; // no message box in a benchmark
    setHost(&quiet);

    // Child mode: it prints nothing but the peak, so that `childPeakKiB` can read the whole output
    // as one number.
    if (argc == 4 && std::string(argv[1]) == "--peak-rss") {
        reportDir = argv[3];
        readComposePaint(std::atoi(argv[2]));
        std::printf("%ld\n", peakKiB());
        return 0;
    }

    // --no-summary: the Google Benchmark runs alone (for a profiler).
    const bool withSummary = !(argc > 1 && std::string(argv[argc - 1]) == "--no-summary");
    // Lowering `argc` hides the trailing flag from `benchmark::Initialize`, which then sees only
    // its own arguments. The flag counts only when it is the last argument.
    if (!withSummary)
        --argc;
    // The directory name holds the process id, so concurrent runs never share report files; the
    // directory is removed at the end.
    reportDir =
        std::filesystem::temp_directory_path() / ("contents_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(reportDir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (withSummary)
        summary("/proc/self/exe");
    std::filesystem::remove_all(reportDir);
    return 0;
}
