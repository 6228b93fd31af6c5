// The cost of drawing one package's designs, as every package of a report is drawn when it is
// read. The rectangular bottle probes two pictures of up to 4,096 pixels a side; the others only
// build figures.

#include "platform/gui_context.h"
#include "records/package.h"

#include <benchmark/benchmark.h>

namespace {

void RectBottle(benchmark::State &state)
{
    Package p;
    p.type = 3;
    p.length = double(state.range(0));
    p.width = double(state.range(0)) / 2;
    p.height = 2 * p.length;
    p.cap = 0.25;
    for (auto _ : state)
        p.initDrawings();
}
BENCHMARK(RectBottle)->Arg(300)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A hostile report: a thousand large rectangular bottles, each of its own size, as they are drawn
// when the report is read.
void ManyLargeRectBottles(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Package p;
            p.type = 3;
            p.length = 10000 + i;
            p.width = 5000 + i;
            p.height = 100;
            p.cap = 0.25;
            p.initDrawings();
        }
    }
}
BENCHMARK(ManyLargeRectBottles)->Unit(benchmark::kMillisecond);

void RoundPackages(benchmark::State &state)
{
    Package p;
    p.type = int32_t(state.range(0));
    p.diameter = 80;
    p.height = 250;
    p.body = 0.6;
    p.cap = 0.2;
    p.cap_diam = 0.4;
    for (auto _ : state)
        p.initDrawings();
}
BENCHMARK(RoundPackages)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    ensureGuiContext();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
