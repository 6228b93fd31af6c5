// Placed boxes without views of their own borrow the views of an equal box drawn before them. A
// report of many kinds of box placed in turns asks for one such search per placement; the kinds
// differ in one field at a time (a measure compared within the unit accuracy, a whole number, a
// text, a package measure, where a placed package stands), so that no field lets the search slow
// down.
//
// Each run reads a generated report and paints it once into 600 x 400, as the window's first paint
// does. Then the index alone: kinds added, copies of them searched.

#include "bench_support.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "records/box.h"
#include "records/package.h"
#include "render/pallet/lender_index.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// What makes kind k differ from the others.
struct Field
{
    const char *name;
    std::string (*element)(int k);
};

const Field fields[] = {
    {"box weight", [](int k) { return "<box_weight>" + Str(5 + k * 1.5) + "</box_weight>"; }},
    {"order", [](int k) { return "<order>" + std::to_string(k) + "</order>"; }},
    {"code", [](int k) { return "<box_code>[K" + std::to_string(k) + "]</box_code>"; }},
    {"volume, a tenth apart",
     [](int k) { return "<box_volume>" + Str(k * 0.1) + "</box_volume>"; }},
    {"package weight",
     [](int k) {
         return "<box_count>1</box_count><package><length>10</length><weight>" + Str(k * 1.5)
             + "</weight></package>";
     }},
    {"package position, older layout",
     [](int k) {
         return "<box_count>1</box_count><package><length>10</length><width>10</width>"
                "<height>10</height><x>"
             + Str(k * 0.1) + "</x></package><slimpack>0 0 0 0 3</slimpack>";
     }},
};

std::filesystem::path reportDir()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path()
            / ("lender_search_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// `kinds` box elements, each placed in turn until there are `placements` placed boxes.
std::filesystem::path kindsReport(size_t field, int kinds, int placements)
{
    const auto path =
        reportDir() / ("kinds_" + std::to_string(field) + "_" + std::to_string(kinds) + ".xml");
    if (std::filesystem::exists(path))
        return path;
    std::string s = "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800"
                    "</palletwidth><palletheight>144</palletheight>";
    for (int k = 0; k < kinds; ++k)
        s += "<box><extwidth>300</extwidth><extheight>200</extheight>" + fields[field].element(k)
            + "</box>";
    for (int p = 0; p < placements; ++p)
        s += "<slimBoxes id=\"" + std::to_string(p % kinds) + "\"/>";
    std::ofstream(path, std::ios::binary) << s << "</pallet>";
    return path;
}

void BM_KindsPlaced(benchmark::State &state)
{
    const size_t field = size_t(state.range(0));
    const int kinds = int(state.range(1));
    const auto path = kindsReport(field, kinds, kinds * 15 / 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readComposePaint(path));
    state.SetLabel(std::string(fields[field].name) + ", " + std::to_string(kinds) + " kinds x "
                   + std::to_string(kinds * 15 / 4));
}
BENCHMARK(BM_KindsPlaced)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {2000, 8000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Each of the kinds added, then copies of them searched in turns, four per kind.
void searchInTurns(benchmark::State &state, const std::vector<Ref<Box>> &kinds)
{
    const size_t n = kinds.size();
    for (auto _ : state) {
        LenderIndex index;
        for (size_t p = 0; p < n * 4; ++p) {
            const Box &copy = *kinds[p % n];
            if (!index.find(copy))
                index.add(kinds[p % n]);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * n * 4));
}

// The index alone: kinds that differ in their weight, a fraction of the accuracy apart, added,
// then copies of them searched in turns.
void BM_IndexSearch(benchmark::State &state)
{
    const int kinds = int(state.range(0));
    std::vector<Ref<Box>> boxes;
    for (int k = 0; k < kinds; ++k) {
        auto b = makeRef<Box>();
        b->extlength = 400;
        b->weight = k * 0.7;
        boxes.push_back(b);
    }
    searchInTurns(state, boxes);
}
BENCHMARK(BM_IndexSearch)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same for kinds that compareBox finds equal and that draw differently: trays whose walls
// differ (painting thousands of different trays would hide the search), and cases whose placed
// package stands elsewhere.
void BM_IndexSearchDrawnFrom(benchmark::State &state)
{
    const bool trays = state.range(0) == 0;
    const int kinds = int(state.range(1));
    std::vector<Ref<Box>> boxes;
    for (int k = 0; k < kinds; ++k) {
        auto b = makeRef<Box>();
        b->extlength = 400;
        if (trays) {
            b->type = 1;
            b->trayHeight = 0.2 + k * 0.0001;
        } else {
            b->type = 2;
            auto p = makeRef<Package>();
            p->length = 10;
            p->x = k * 0.1;
            b->PP = {p};
            b->count = 1;
            b->slimPacks = {"0 0 0 0 3"};
        }
        boxes.push_back(b);
    }
    searchInTurns(state, boxes);
    state.SetLabel(trays ? "tray wall height" : "package position");
}
BENCHMARK(BM_IndexSearchDrawnFrom)
    ->ArgsProduct({{0, 1}, {2000, 8000}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    RecordingHost quiet; // no message box in a benchmark
    setHost(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(reportDir());
    return 0;
}
