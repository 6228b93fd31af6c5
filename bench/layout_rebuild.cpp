// The load rebuilt from a layout string: the time and peak memory of one rebuild for layout strings
// up to 1 MB and first boxes from a plain case to one holding hundreds of drawn packages.
//
// Each case runs in a fresh child process, so that its peak resident memory is its own; a refused
// layout shows as "refused" with the time it took to say so.

#include "bench_support.h"
#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace bench;

// A layout of `groups` position groups in about `bytes` bytes, of which a layer uses `used`: the
// groups' fields are padded with leading zeros to fill the length, a blank and the type code 12 at
// the end.
std::string layoutString(size_t used, size_t groups, size_t bytes)
{
    const size_t groupBytes = std::max<size_t>(8, bytes / std::max<size_t>(groups, 1));
    const size_t pad = (groupBytes - 8) / 4;
    std::string s = Str(int32_t(used));
    s.reserve(bytes + 16);
    const std::string zeros(pad, '0');
    for (size_t j = 0; j < groups; ++j) {
        const std::string x = Str(int32_t(j % 3) * 400), y = Str(int32_t(j / 3 % 3) * 300);
        s += "x" + zeros + x + "x" + zeros + y + "x" + zeros + "4x" + zeros + "3";
    }
    return s + " 12";
}

// The first box of a report of one tray of 12 packs, after the report was read and painted: its
// views, tapes and package drawings made.
Ref<Box> drawnTray()
{
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("layout_rebuild_bench_" + std::to_string(getpid()) + ".xml");
    std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<pallet unit="0"><pallet_code>T</pallet_code><palletlength>1200</palletlength>
<palletwidth>800</palletwidth><palletheight>144</palletheight><boxperheight>1</boxperheight>
<box unit="0" version="4.2"><box_code>[TRAY-P](12 packs)</box_code><box_type>1</box_type>
<extlength>400</extlength><extwidth>300</extwidth><extheight>150</extheight>
<colour>#B48C5A</colour><count>12</count><trayHeight>0.4</trayHeight>
<package unit="0" type="0"><code>P0</code><length>100</length><width>100</width>
<height>140</height><orientation>3</orientation><c1>#D25A46</c1><c2>#B4463C</c2>
<c3>#963C32</c3></package>
<slimpack>0 300 0 0 3</slimpack><slimpack>0 300 100 0 3</slimpack>
<slimpack>0 300 200 0 3</slimpack><slimpack>0 200 0 0 3</slimpack>
<slimpack>0 200 100 0 3</slimpack><slimpack>0 200 200 0 3</slimpack>
<slimpack>0 100 0 0 3</slimpack><slimpack>0 100 100 0 3</slimpack>
<slimpack>0 100 200 0 3</slimpack><slimpack>0 0 0 0 3</slimpack>
<slimpack>0 0 100 0 3</slimpack><slimpack>0 0 200 0 3</slimpack>
<x>0</x><y>0</y><z>0</z><layer>1</layer><orientation>0</orientation></box></pallet>)";
    Ref<Pallet> pallet = readComposePaint(file);
    std::filesystem::remove(file);
    return pallet->caixa.at(0);
}

// A first box of the given kind, with its packages drawn as a paint leaves them:
// "plain" a case without contents; "tray" 12 packs of one package; "cans" a see-through case of
// `entries` cans of one package; "kinds" a see-through case of `entries` packages each its own;
// "drawn" the tray of a report read and painted.
Ref<Box> firstBox(const std::string &kind, int entries)
{
    if (kind == "drawn")
        return drawnTray();
    auto box = makeRef<Box>();
    box->extlength = 400;
    box->extwidth = 300;
    box->extheight = 0.1; // many layers fit under the height limit
    box->weight = 0;
    box->colour = RGB(180, 140, 90);
    box->code = "[" + kind + "]";
    if (kind == "plain") {
        box->refreshBorders();
        return box;
    }
    const int n = kind == "tray" ? 12 : entries;
    const int prototypes = kind == "kinds" ? n : 1;
    for (int k = 0; k < prototypes; ++k) {
        auto p = makeRef<Package>();
        p->type = kind == "tray" ? 0 : 1;
        p->orientation = kind == "tray" ? 3 : 1;
        p->length = p->width = p->diameter = 100;
        p->height = 100;
        p->c1 = RGB(200, 200, 210);
        p->c2 = RGB(60, 120, 200);
        p->c3 = RGB(40, 90, 160);
        p->c4 = RGB(60, 120, 200);
        p->code = "P" + Str(k);
        p->initDrawings();
        box->PP.push_back(p);
    }
    box->type = kind == "tray" ? 1 : 2;
    box->count = n;
    for (int k = 0; k < n; ++k) {
        box->slimPacks.push_back(Str(prototypes == 1 ? 0 : k) + " " + Str(k % 4 * 100) + " "
                                 + Str(k / 4 % 3 * 100) + " " + Str(k / 12 * 100) + " 3");
    }
    box->refreshBorders();
    return box;
}

Ref<Pallet> palletFor(const Ref<Box> &first, int layers)
{
    Ref<Pallet> p = makeRef<Pallet>();
    p->palletlength = p->lengthconstraint = 1200;
    p->palletwidth = p->widthconstraint = 800;
    p->palletheight = 150;
    p->heightconstraint = 150 + (first->border.at(5) - first->border.at(2)) * layers;
    p->weightconstraint = 1000;
    p->caixa = {first};
    return p;
}

struct Outcome
{
    double seconds = 0;
    size_t boxes = 0;
    bool refused = false;
};

Outcome rebuild(const std::string &kind, int entries, size_t used, size_t groups, size_t bytes,
                int layers)
{
    Ref<Pallet> p = palletFor(firstBox(kind, entries), layers);
    const std::string layout = layoutString(used, groups, bytes);
    Outcome o;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        p->editWithLayout(layout);
    } catch (const std::exception &) {
        o.refused = true;
    }
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    o.boxes = p->caixa.size();
    return o;
}

void BM_Rebuild(benchmark::State &state)
{
    const size_t groups = size_t(state.range(0));
    Ref<Box> first = firstBox("plain", 0);
    const std::string layout = layoutString(groups, groups, groups * 16);
    for (auto _ : state) {
        Ref<Pallet> p = palletFor(first, 10);
        p->editWithLayout(layout);
        benchmark::DoNotOptimize(p->caixa.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(groups) * 10);
}
// Ten layers: 1,000 groups fill the 10,000 boxes a load may hold.
BENCHMARK(BM_Rebuild)->Arg(16)->Arg(64)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond);

struct Case
{
    const char *kind;
    int entries;
    size_t used, groups, bytes;
    int layers;
};

void summary(const char *self)
{
    const Case cases[] = {
        // What the bounds admit at most: boxes, copied packages with their drawings, texts.
        {"plain", 0, 1000, 1000, 16000, 10},
        {"drawn", 0, 1000, 1000, 16000, 10},
        {"drawn", 0, 2000, 131000, 1 << 20, 5}, // a 1 MB layout, 2,000 groups used
        {"kinds", 5, 1000, 1000, 16000, 10},
        {"kinds", 100, 50, 50, 800, 10},
        {"kinds", 400, 25, 25, 400, 5},
        {"cans", 1414, 100, 100, 1600, 10},
        // Refused before anything is built.
        {"plain", 0, 500, 500, 4096, 200},
        {"drawn", 0, 500, 500, 4096, 200},
        {"plain", 0, 131000, 131000, 1 << 20, 10000},
        {"drawn", 0, 131000, 131000, 1 << 20, 10000},
        {"kinds", 100, 500, 500, 4096, 200},
        {"cans", 1414, 500, 500, 4096, 200},
    };
    std::printf("\n== one rebuild (fresh process each) ==\n");
    for (const Case &c : cases) {
        const std::string out = childOutput(self,
                                            {"--case", c.kind, std::to_string(c.entries),
                                             std::to_string(c.used), std::to_string(c.groups),
                                             std::to_string(c.bytes), std::to_string(c.layers)});
        std::printf("%-6s %5d entries, %6zu of %6zu groups in %7zu bytes, %5d layers: %s", c.kind,
                    c.entries, c.used, c.groups, c.bytes, c.layers,
                    out.empty() ? "(no result)\n" : out.c_str());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    Globals::setStandardColours();
    RecordingHost quiet;
    setHost(&quiet);

    if (argc == 8 && std::string(argv[1]) == "--case") {
        const Outcome o = rebuild(argv[2], std::atoi(argv[3]), std::stoul(argv[4]),
                                  std::stoul(argv[5]), std::stoul(argv[6]), std::atoi(argv[7]));
        std::printf("%s %9.3f s, %7zu boxes, peak %8.1f MiB\n", o.refused ? "refused" : "built  ",
                    o.seconds, o.boxes, peakKiB() / 1024.0);
        return 0;
    }
    // --summary-only: the rebuilds in fresh processes alone.
    if (!(argc == 2 && std::string(argv[1]) == "--summary-only")) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    summary("/proc/self/exe");
    return 0;
}
