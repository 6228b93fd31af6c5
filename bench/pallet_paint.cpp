// Reading, composing and painting a loaded pallet of growing size, and the cost of repainting its
// cached group against the same polygons drawn straight through QPainter.
//
// Reports of 250 to 2000 slotted cases are generated (one case element placed by slimBoxes, or one
// case element per case), with a slip sheet on every layer. After the Google Benchmark runs, a
// summary prints the time per size with the ratio of each doubling, the repaint ratio, and the
// peak resident memory per size (each measured in a fresh child process). Hostile and large
// reports have a program of their own, hostile_reports.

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
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

const int sizes[] = {250, 500, 1000, 2000};

// 200 x 150 x 100 cases, 6 along the length and 5 across a 1200 x 800 pallet: 30 a layer. Every
// layer flags a slip sheet.
std::string makeReport(int cases, bool slim)
{
    const int perLayer = 30;
    const int layers = (cases + perLayer - 1) / perLayer;
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pallet unit=\"0\">\n"
      << "<palletlength>1200</palletlength><palletwidth>800</palletwidth>"
      << "<palletheight>144</palletheight><dwgType>0</dwgType>"
      << "<boxperheight>" << layers << "</boxperheight><slipthickness>3</slipthickness>\n"
      << "<pallet_dividers>0";
    for (int l = 1; l <= layers; ++l)
        s << " 1";
    s << "</pallet_dividers>\n";
    auto caseElement = [&](const std::string &placement) {
        s << "<box unit=\"0\" version=\"4.1\"><box_code>[BENCH](24 x 0.2 L)</box_code>"
          << "<box_type>0</box_type><extlength>200</extlength><extwidth>150</extwidth>"
          << "<extheight>100</extheight><colour>#C8A064</colour><box_weight>5</box_weight>"
          << placement << "</box>\n";
    };
    if (slim)
        caseElement("");
    for (int k = 0; k < cases; ++k) {
        const int layer = k / perLayer;
        const int inLayer = k % perLayer;
        const int row = inLayer / 6; // back to front
        const int col = 5 - inLayer % 6; // far to near
        const int x = col * 200, y = row * 150, z = layer * 100;
        if (slim) {
            s << "<slimBoxes id=\"0\" x=\"" << x << "\" y=\"" << y << "\" z=\"" << z
              << "\" o=\"0\" l=\"" << layer + 1 << "\"/>\n";
        } else {
            std::ostringstream p;
            p << "<x>" << x << "</x><y>" << y << "</y><z>" << z << "</z><layer>" << layer + 1
              << "</layer><orientation>0</orientation>";
            caseElement(p.str());
        }
    }
    s << "</pallet>\n";
    return s.str();
}

// Where the generated reports live; a child process measuring memory reuses its parent's.
std::filesystem::path reportDir;

std::filesystem::path reportPath(int cases, bool slim)
{
    auto path = reportDir / ((slim ? "slim_" : "full_") + std::to_string(cases) + ".xml");
    if (!std::filesystem::exists(path))
        std::ofstream(path) << makeReport(cases, slim);
    return path;
}

// Read, compose and paint once into 600 x 400; returns the pallet.
Ref<Pallet> readComposePaint(int cases, bool slim)
{
    return bench::readComposePaint(reportPath(cases, slim));
}

void BM_ReadComposePaint(benchmark::State &state)
{
    const int cases = int(state.range(0));
    const bool slim = state.range(1) != 0;
    reportPath(cases, slim);
    for (auto _ : state)
        benchmark::DoNotOptimize(readComposePaint(cases, slim));
    state.SetLabel(slim ? "slimBoxes" : "case elements");
}
BENCHMARK(BM_ReadComposePaint)
    ->ArgsProduct({{250, 500, 1000, 2000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_RepaintCachedGroup(benchmark::State &state)
{
    Ref<Pallet> pallet = readComposePaint(int(state.range(0)), true);
    Picture picture(600, 400);
    for (auto _ : state)
        Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
}
BENCHMARK(BM_RepaintCachedGroup)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RepaintDirectQPainter(benchmark::State &state)
{
    Ref<Pallet> pallet = readComposePaint(int(state.range(0)), true);
    const auto &group = *pallet->fullPalletDWG.at(0);
    const auto polygons = directPolygons(group);
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPoint at = origin(*pallet);
    for (auto _ : state)
        paintDirect(painter, polygons, group.Scale, at);
}
BENCHMARK(BM_RepaintDirectQPainter)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// --- summary ---

void summary(const char *self)
{
    std::printf("\n== read + compose + paint into 600x400 (best of 3) ==\n");
    for (bool slim : {true, false}) {
        double previous = 0;
        for (int cases : sizes) {
            reportPath(cases, slim);
            const double t = bestSeconds(3, [&] { readComposePaint(cases, slim); });
            std::printf("%-14s %5d cases: %9.2f ms", slim ? "slimBoxes" : "case elements", cases,
                        t * 1e3);
            if (previous > 0)
                std::printf("   x%.2f over half the size", t / previous);
            std::printf("\n");
            previous = t;
        }
    }

    std::printf("\n== the same, step by step (best of 3 each; ratio over half the size) ==\n");
    for (bool slim : {true, false}) {
        Steps previous;
        for (int cases : sizes) {
            const Steps t = stepSeconds(reportPath(cases, slim), 3);
            std::printf("%-14s %5d cases: read %8.2f ms", slim ? "slimBoxes" : "case elements",
                        cases, t.read * 1e3);
            if (cases != sizes[0])
                std::printf(" x%.2f", t.read / previous.read);
            std::printf(", compose %7.2f ms", t.compose * 1e3);
            if (cases != sizes[0])
                std::printf(" x%.2f", t.compose / previous.compose);
            std::printf(", paint %7.2f ms", t.paint * 1e3);
            if (cases != sizes[0])
                std::printf(" x%.2f", t.paint / previous.paint);
            std::printf("\n");
            previous = t;
        }
    }

    std::printf(
        "\n== repaint of the cached group against direct QPainter (best of 15 turns x 20) ==\n");
    for (int cases : {250, 2000}) {
        Ref<Pallet> pallet = readComposePaint(cases, true);
        Picture picture(600, 400);
        const auto &group = *pallet->fullPalletDWG.at(0);
        const auto polygons = directPolygons(group);
        // The same group with its figures only, painted the way the window paints the group.
        Group2D figures;
        appendFigures(figures, group);
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPoint at = origin(*pallet);
        const auto items = directItems(group);
        // Taken in turns, so that all four see the same state of a shared machine.
        double cachedFigures = 1e300, direct = 1e300, cachedAll = 1e300, directAll = 1e300;
        for (int r = 0; r < 15; ++r) {
            cachedFigures = std::min(cachedFigures, bestSeconds(1, [&] {
                                         for (int k = 0; k < 20; ++k)
                                             picture.graphics().DrawObject(figures, at.x(), at.y());
                                     }));
            direct = std::min(direct, bestSeconds(1, [&] {
                                  for (int k = 0; k < 20; ++k)
                                      paintDirect(painter, polygons, group.Scale, at);
                              }));
            cachedAll = std::min(cachedAll, bestSeconds(1, [&] {
                                     for (int k = 0; k < 20; ++k)
                                         Drafting::drawNewPallet(picture.graphics(), pallet,
                                                                 pallet->boxperheight, 0);
                                 }));
            directAll = std::min(directAll, bestSeconds(1, [&] {
                                     for (int k = 0; k < 20; ++k)
                                         paintDirectItems(painter, items, group.Scale, at);
                                 }));
        }
        std::printf("%5d cases, %6d figures: group %8.3f ms, direct %8.3f ms, ratio %.3f (goal "
                    "<= 1.05)\n",
                    cases, figures.Count(), cachedFigures / 20 * 1e3, direct / 20 * 1e3,
                    cachedFigures / direct);
        std::printf("%5d cases, whole group of %6d items (labels and seams too): repaint %8.3f ms, "
                    "ratio %.3f to the figures alone%s\n",
                    cases, group.Count(), cachedAll / 20 * 1e3, cachedAll / cachedFigures,
                    cases == 2000 ? " (goal <= 1.5)" : "");
        // The labels' glyph runs cost QPainter the same: the whole against the figures alone
        // straight through QPainter is the floor of the ratio above.
        std::printf("%5d cases, whole group straight through QPainter: %8.3f ms, ratio %.3f to "
                    "the figures alone there; the group's whole repaint %.3f of it\n",
                    cases, directAll / 20 * 1e3, directAll / direct, cachedAll / directAll);
    }

    std::printf("\n== peak resident memory of read + compose + paint (fresh process) ==\n");
    for (bool slim : {true, false}) {
        long previous = 0;
        for (int cases : sizes) {
            reportPath(cases, slim);
            const long kib = childPeakKiB(
                self, {"--peak-rss", std::to_string(cases), slim ? "1" : "0", reportDir.string()});
            std::printf("%-14s %5d cases: %8.1f MiB", slim ? "slimBoxes" : "case elements", cases,
                        kib / 1024.0);
            if (previous > 0)
                std::printf("   x%.2f over half the size", double(kib) / double(previous));
            std::printf("\n");
            previous = kib;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    Globals::setStandardColours();
    RecordingHost quiet; // no message box in a benchmark
    setHost(&quiet);

    if (argc == 5 && std::string(argv[1]) == "--peak-rss") {
        reportDir = argv[4];
        readComposePaint(std::atoi(argv[2]), std::string(argv[3]) == "1");
        std::printf("%ld\n", peakKiB());
        return 0;
    }

    reportDir =
        std::filesystem::temp_directory_path() / ("pallet_paint_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(reportDir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary("/proc/self/exe");
    std::filesystem::remove_all(reportDir);
    return 0;
}
