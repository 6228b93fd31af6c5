// The contents of trays and see-through cases: the six views of one case of growing contents,
// and whole pallets of such cases read, composed and painted, with the repaint of the cached
// group against the same figures drawn straight through QPainter (translucent fills included).
//
// After the Google Benchmark runs, a summary prints the time per size with the ratio of each
// doubling, the repaint ratio and the peak resident memory per size (in a fresh child process).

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

// --- one case, six views ---

const int packageCounts[] = {50, 100, 200, 400};

// A see-through case of n packages 100 x 100 x 50 in layers of 5 by 5, listed back to front:
// rectangular packs (the blocking path) or upright cans (the sort path).
Ref<Box> stackedCase(int n, bool cans)
{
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
    box->extheight = 50.0 * ((n + 24) / 25);
    box->colour = RGB(160, 160, 160);
    box->count = n;
    box->PP = {prototype};
    for (int k = 0; k < n; ++k) {
        const int layer = k / 25, inLayer = k % 25;
        const int x = 400 - 100 * (inLayer / 5), y = 100 * (inLayer % 5), z = 50 * layer;
        box->slimPacks.push_back("0 " + Str(x) + " " + Str(y) + " " + Str(z) + " "
                                 + Str(cans ? 1 : 3));
    }
    return box;
}

void BM_SixViews(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool cans = state.range(1) != 0;
    Ref<Box> box = stackedCase(n, cans);
    for (auto _ : state)
        box->initBoxSketches();
    state.SetLabel(cans ? "upright cans (sort path)" : "packs (blocking path)");
}
BENCHMARK(BM_SixViews)->ArgsProduct({{50, 100, 200, 400}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- whole pallets ---

const int caseCounts[] = {125, 250, 500, 1000};

// 1200 x 800 pallet, seven cases a layer: three lengthwise at the back, four turned across in
// front (orientation code 1). Layers alternate between trays of 24 packs and see-through cases of
// 12 round bottles.
std::string makeReport(int cases)
{
    const int perLayer = 7;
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
    for (int x = 300; x >= 0; x -= 100)
        for (int y = 0; y < 300; y += 100)
            s << "<slimpack>0 " << x << " " << y << " 0 3</slimpack>";
    s << "</box>\n";

    double z = 0;
    for (int k = 0; k < cases; ++k) {
        const int layer = k / perLayer, inLayer = k % perLayer;
        const bool tray = layer % 2 == 0;
        if (inLayer == 0 && layer > 0)
            z += tray ? 250 : 150; // the layer below was the other kind
        int x, y, o;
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

std::filesystem::path reportDir;

std::filesystem::path reportPath(int cases)
{
    auto path = reportDir / ("contents_" + std::to_string(cases) + ".xml");
    if (!std::filesystem::exists(path))
        std::ofstream(path) << makeReport(cases);
    return path;
}

Ref<Pallet> readComposePaint(int cases)
{
    Ref<Pallet> pallet = Globals::readPallet(FolderItem(reportPath(cases).string()), 0);
    if (!pallet)
        throw std::runtime_error("the generated report gave no pallet");
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
    return pallet;
}

void BM_ReadComposePaint(benchmark::State &state)
{
    const int cases = int(state.range(0));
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

// --- the same figures straight through QPainter ---

struct Polygon
{
    QPolygonF points;
    QPen pen;
    QBrush brush;
};

QColor withOpacity(Color c, double opacity)
{
    return QColor(c.Red(), c.Green(), c.Blue(),
                  int(std::lround(std::clamp(opacity, 0.0, 100.0) * 2.55)));
}

std::vector<Polygon> figuresOf(const Group2D &group)
{
    std::vector<Polygon> out;
    for (const auto &item : group.items()) {
        const auto *f = dynamic_cast<const FigureShape *>(item.get());
        if (!f)
            continue;
        Polygon p;
        for (const Segment &s : f->segments())
            p.points << QPointF(s.x1, s.y1) << QPointF(s.x2, s.y2);
        p.pen = f->BorderWidth > 0 ? QPen(withOpacity(f->BorderColor, f->Border), f->BorderWidth)
                                   : QPen(Qt::NoPen);
        p.brush = QBrush(withOpacity(f->FillColor, f->Fill));
        out.push_back(p);
    }
    return out;
}

QPoint fitOrigin(const Pallet &p)
{
    const std::string fit = Drafting::getDWGMargins(
        600, 400, toSingle(Max(p.palletlength, p.loadlength)),
        toSingle(Max(p.palletwidth, p.loadwidth)), p.palletheight + p.loadheight);
    return QPoint(toInt32(Val(NthField(fit, " ", 2))), toInt32(400.0 - Val(NthField(fit, " ", 3))));
}

void paintStraight(QPainter &painter, const std::vector<Polygon> &polygons, double scale, QPoint at)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(at);
    painter.scale(scale, scale);
    for (const Polygon &p : polygons) {
        painter.setPen(p.pen);
        painter.setBrush(p.brush);
        painter.drawPolygon(p.points, Qt::WindingFill);
    }
    painter.restore();
}

// --- summary ---

template<class F> double bestSeconds(int runs, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Peak resident memory of one read + compose + paint in a fresh process.
long childPeakKiB(const char *self, int cases)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        execl(self, self, "--peak-rss", std::to_string(cases).c_str(), reportDir.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[64] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n > 0 ? std::atol(buf) : -1;
}

void summary(const char *self)
{
    std::printf(
        "\n== six views of one see-through case (best of 9; ratio over half the size) ==\n");
    for (bool cans : {false, true}) {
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
    double previous[3] = {0, 0, 0};
    for (int cases : caseCounts) {
        double best[3] = {1e300, 1e300, 1e300};
        for (int r = 0; r < 5; ++r) {
            const auto t0 = std::chrono::steady_clock::now();
            Ref<Pallet> pallet = Globals::readPallet(FolderItem(reportPath(cases).string()), 0);
            const auto t1 = std::chrono::steady_clock::now();
            for (const Ref<Box> &box : pallet->caixa)
                box->visible = true;
            pallet->fullPallet(0, true);
            const auto t2 = std::chrono::steady_clock::now();
            Picture picture(600, 400);
            Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
            const auto t3 = std::chrono::steady_clock::now();
            const double t[3] = {std::chrono::duration<double>(t1 - t0).count(),
                                 std::chrono::duration<double>(t2 - t1).count(),
                                 std::chrono::duration<double>(t3 - t2).count()};
            for (int k = 0; k < 3; ++k)
                best[k] = std::min(best[k], t[k]);
        }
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
        const auto polygons = figuresOf(group);
        Group2D figures;
        for (const auto &item : group.items())
            if (dynamic_cast<const FigureShape *>(item.get()))
                figures.Append(item);
        figures.Scale = group.Scale;
        int translucent = 0;
        for (const auto &p : polygons)
            translucent += p.brush.color().alpha() < 255;
        Picture picture(600, 400);
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPoint at = fitOrigin(*pallet);
        double cached = 1e300, straight = 1e300;
        for (int r = 0; r < 15; ++r) {
            cached = std::min(cached, bestSeconds(1, [&] {
                                  for (int k = 0; k < 10; ++k)
                                      picture.graphics().DrawObject(figures, at.x(), at.y());
                              }));
            straight = std::min(straight, bestSeconds(1, [&] {
                                    for (int k = 0; k < 10; ++k)
                                        paintStraight(painter, polygons, group.Scale, at);
                                }));
        }
        std::printf("%5d cases, %7zu figures (%6d translucent): group %8.3f ms, straight %8.3f "
                    "ms, ratio %.3f\n",
                    cases, polygons.size(), translucent, cached / 10 * 1e3, straight / 10 * 1e3,
                    cached / straight);
    }

    std::printf("\n== peak resident memory of read + compose + paint (fresh process) ==\n");
    for (int cases : caseCounts) {
        const long kib = childPeakKiB(self, cases);
        std::printf("%5d cases: %8.1f MiB\n", cases, kib / 1024.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    Globals::setStandardColours();
    RecordingHost quiet; // no message box in a benchmark
    setHost(&quiet);

    if (argc == 4 && std::string(argv[1]) == "--peak-rss") {
        reportDir = argv[3];
        readComposePaint(std::atoi(argv[2]));
        std::printf("%ld\n", peakKiB());
        return 0;
    }

    // --no-summary: the Google Benchmark runs alone (for a profiler).
    const bool withSummary = !(argc > 1 && std::string(argv[argc - 1]) == "--no-summary");
    if (!withSummary)
        --argc;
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
