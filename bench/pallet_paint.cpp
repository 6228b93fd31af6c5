// Reading, composing and painting a loaded pallet of growing size, and the cost of repainting its
// cached group against the same polygons drawn straight through QPainter.
//
// Reports of 250 to 2000 slotted cases are generated (one case element placed by slimBoxes, or one
// case element per case), with a slip sheet on every layer. After the Google Benchmark runs, a
// summary prints the time per size with the ratio of each doubling, the repaint ratio, and the
// peak resident memory per size (each measured in a fresh child process); then hostile and large
// reports (long labels, placements that copy much text, a pallet of atomic size, many kinds of box
// placed in turns and more) with their outcome, time and memory. --hostile-only runs those alone.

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

// --- hostile and large reports ---

// Small reports that once took gigabytes or tens of seconds, and large ones within the limits.
struct Hostile
{
    const char *name;
    std::string (*make)();
};

std::string palletHead(const char *sizes = "<palletlength>1200</palletlength>"
                                           "<palletwidth>800</palletwidth>"
                                           "<palletheight>144</palletheight>")
{
    return std::string("<pallet unit=\"0\">") + sizes;
}

std::string labelCode(int letters)
{
    std::string code = "[";
    for (int i = 0; i < letters; ++i)
        code += char('A' + i % 26);
    return code;
}

// A box code of "[" and n letters: one text shape per letter on the end face.
std::string labelReport(int letters)
{
    const std::string code = labelCode(letters);
    return palletHead() + "<box><box_code>" + code + "</box_code><box_type>0</box_type>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>"
        + "</pallet>";
}

// The same as a plain-text report of one box.
std::string plainLabelReport(int letters)
{
    std::string s = "VEK3 Report File\n";
    for (int line = 1; line <= 38; ++line) {
        const char *value = line == 6 ? "1"
            : line == 16              ? "144"
            : line == 17              ? "1200"
            : line == 20              ? "800"
                                      : "0";
        s += std::string(line == 24 ? "unit" : "value") + " = " + value + "\n";
    }
    for (int line = 0; line < 38; ++line) {
        const std::string value = line == 6 ? labelCode(letters)
            : line == 12                    ? "200"
            : line == 13                    ? "400"
            : line == 14                    ? "300"
                                            : "0";
        s += "value = " + value + "\n";
    }
    return s + "\ncomment\n";
}

// A box code of "[" and 1,000 letters, placed again and again.
std::string placedLabel(int placements)
{
    std::string s = labelReport(1000);
    s.erase(s.size() - std::string("</pallet>").size());
    for (int i = 0; i < placements; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string placedText(int characters, int placements)
{
    std::string s = palletHead() + "<box><extlength>400</extlength><extwidth>300</extwidth>"
        + "<extheight>200</extheight><box_description>" + std::string(size_t(characters), 'd')
        + "</box_description></box>";
    for (int i = 0; i < placements; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string placedEntries(int entries, int placements)
{
    std::string s = palletHead() + "<box><box_count>1</box_count><extlength>400</extlength>"
        + "<extwidth>300</extwidth><extheight>200</extheight>";
    for (int i = 0; i < entries; ++i)
        s += "<slimpack/>";
    s += "</box>";
    for (int i = 0; i < placements; ++i)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

std::string tinyPallet(int flatBoxes)
{
    std::string s = palletHead("<palletlength>1e-35</palletlength><palletwidth>1e-35</palletwidth>"
                               "<palletheight>1e-35</palletheight>");
    for (int i = 0; i < flatBoxes; ++i)
        s += "<box><box_code>[A](B)</box_code><extlength>1e-36</extlength><extwidth>1e-36"
             "</extwidth><x>"
            + Str(i * 1e-37) + "</x></box>";
    return s + "</pallet>";
}

// Kinds of box that differ in their order number only, placed in turns.
std::string kinds(int count, int placements)
{
    std::string s = palletHead();
    for (int k = 0; k < count; ++k)
        s += "<box><order>" + std::to_string(k) + "</order></box>";
    for (int p = 0; p < placements; ++p)
        s += "<slimBoxes id=\"" + std::to_string(p % count) + "\"/>";
    return s + "</pallet>";
}

// A report with line breaks and no DOCTYPE line, in UTF-16 with its mark.
std::string utf16Report()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + palletHead()
        + "\r\n<box><box_code>[K](1)</box_code><extlength>400</extlength>\r\n"
        + "<extwidth>300</extwidth><extheight>200</extheight></box>\r\n</pallet>\r\n";
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// Box elements of two colours in turn.
std::string twoColours(int boxes)
{
    std::string s = palletHead();
    for (int i = 0; i < boxes; ++i)
        s += std::string("<box><colour>") + (i % 2 ? "#C8A064" : "#64A0C8") + "</colour></box>";
    return s + "</pallet>";
}

// One slotted case placed again and again at the same place: eight items each to paint, and the
// letters of its code.
std::string onePlacedOften(int placements, const std::string &code = std::string())
{
    std::string s = palletHead() + "<box><box_code>" + code + "</box_code>"
        + "<extlength>400</extlength><extwidth>300</extwidth><extheight>200</extheight></box>";
    for (int p = 0; p < placements; ++p)
        s += "<slimBoxes/>";
    return s + "</pallet>";
}

const Hostile hostileReports[] = {
    {"label of 5,000 letters", [] { return labelReport(5000); }},
    {"label of 10,000 letters", [] { return labelReport(10000); }},
    {"label of 20,000 letters", [] { return labelReport(20000); }},
    {"label of 40,000 letters", [] { return labelReport(40000); }},
    {"plain-text label of 50,000 letters", [] { return plainLabelReport(50000); }},
    {"label of 1,000 letters x 2,000", [] { return placedLabel(2000); }},
    {"100,000-char description x 20,000", [] { return placedText(100000, 20000); }},
    {"40,000 slim pack entries x 2,000", [] { return placedEntries(40000, 2000); }},
    {"40,000 slim pack entries x 20,000", [] { return placedEntries(40000, 20000); }},
    {"tiny pallet", [] { return tinyPallet(0); }},
    {"tiny pallet, 100 flat boxes", [] { return tinyPallet(100); }},
    {"slim pack x of 1e39",
     [] { return palletHead() + "<box><slimpack>0 1e39 0 0 3</slimpack></box></pallet>"; }},
    {"2,000 kinds x 7,500", [] { return kinds(2000, 7500); }},
    {"4,000 kinds x 15,000", [] { return kinds(4000, 15000); }},
    {"8,000 kinds x 30,000", [] { return kinds(8000, 30000); }},
    {"UTF-16 with its mark", utf16Report},
    {"10,000 boxes, two colours", [] { return twoColours(10000); }},
    {"one box placed 80,000 times", [] { return onePlacedOften(80000); }},
    {"one labelled box placed 70,000 times", [] { return onePlacedOften(70000, "[ABCD](EF)"); }},
};

std::filesystem::path hostilePath(size_t index)
{
    auto path = reportDir / ("hostile_" + std::to_string(index) + ".xml");
    if (!std::filesystem::exists(path))
        std::ofstream(path, std::ios::binary) << hostileReports[index].make();
    return path;
}

// In a fresh process: read and first paint into 600 x 400, then a repaint. Prints the outcome,
// the messages shown, both times and the peak resident memory.
void measureHostile(size_t index)
{
    RecordingHost host;
    setHost(&host);
    const Opened opened = openAndRepaint(hostilePath(index));
    std::printf("%s %zu %.3f %.3f %ld %zu\n", opened.pallet ? "pallet" : "refused",
                host.messages().size(), opened.first, opened.repaint, peakKiB(),
                opened.pallet ? opened.pallet->caixa.size() : 0);
}

void hostileSummary(const char *self)
{
    std::printf("\n== hostile and large reports: read + first paint into 600x400, a repaint, peak "
                "memory (each in a fresh process) ==\n");
    for (size_t i = 0; i < std::size(hostileReports); ++i) {
        const auto bytes = std::filesystem::file_size(hostilePath(i));
        const std::string out =
            childOutput(self, {"--hostile", std::to_string(i), reportDir.string()});
        char outcome[16] = {};
        size_t messages = 0, boxes = 0;
        double first = 0, repaint = 0;
        long kib = 0;
        if (std::sscanf(out.c_str(), "%15s %zu %lf %lf %ld %zu", outcome, &messages, &first,
                        &repaint, &kib, &boxes)
            != 6) {
            std::printf("%-36s %8.1f KB: no result\n", hostileReports[i].name, bytes / 1000.0);
            continue;
        }
        std::printf("%-36s %8.1f KB: %-7s %zu message(s), %6zu boxes, read + paint %7.3f s, "
                    "repaint %6.3f s, peak %7.1f MiB\n",
                    hostileReports[i].name, bytes / 1000.0, outcome, messages, boxes, first,
                    repaint, kib / 1024.0);
    }
}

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

    if (argc == 4 && std::string(argv[1]) == "--hostile") {
        reportDir = argv[3];
        measureHostile(std::stoul(argv[2]));
        return 0;
    }

    reportDir =
        std::filesystem::temp_directory_path() / ("pallet_paint_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(reportDir);
    // --hostile-only: the hostile and large reports alone.
    if (argc == 2 && std::string(argv[1]) == "--hostile-only") {
        hostileSummary("/proc/self/exe");
        std::filesystem::remove_all(reportDir);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary("/proc/self/exe");
    hostileSummary("/proc/self/exe");
    std::filesystem::remove_all(reportDir);
    return 0;
}
