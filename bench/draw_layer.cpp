// The cost of the vector-object layer over raw QPainter: the same few thousand filled, outlined
// isometric faces drawn through Graphics.DrawObject of one Group2D and straight through QPainter.
// Prints both times and their ratio after the runs.

#include "platform/object2d.h"
#include "platform/picture.h"
#include "summary_reporter.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kBoxes = 1000; // three faces each
constexpr double kScale = 0.8;
constexpr double kBorderWidth = 1.25; // one pixel at kScale

struct Face
{
    QPointF p[4];
    Color fill;
    Color border;
};

std::vector<Face> makeFaces()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(0, kWidth / kScale), py(0, kHeight / kScale),
        size(10, 40);
    std::uniform_int_distribution<int> ch(0, 255);
    const double c = 0.866025403, s = 0.5;
    std::vector<Face> faces;
    for (int i = 0; i < kBoxes; ++i) {
        const double x = px(rng), y = py(rng), l = size(rng), w = size(rng), h = size(rng);
        // Corners of the box's visible faces in the isometric view (Y down).
        const QPointF o(x, y), a(x + l * c, y - l * s), b(x - w * c, y - w * s),
            top(x + (l - w) * c, y - (l + w) * s), up(0, -h);
        const Color base = RGB(ch(rng), ch(rng), ch(rng));
        const Color edge = RGB(base.Red() / 2, base.Green() / 2, base.Blue() / 2);
        faces.push_back({{o, a, a + up, o + up}, base, edge});
        faces.push_back({{o, b, b + up, o + up}, RGB(base.Red() * 3 / 4, base.Green(), 0), edge});
        faces.push_back({{o + up, a + up, top + up, b + up}, RGB(255, base.Green(), 128), edge});
    }
    // Coordinates as the figures store them (Single).
    for (Face &f : faces)
        for (QPointF &p : f.p)
            p = QPointF(toSingle(p.x()), toSingle(p.y()));
    return faces;
}

const std::vector<Face> &faces()
{
    static const std::vector<Face> f = makeFaces();
    return f;
}

Group2D makeGroup()
{
    Group2D g;
    for (const Face &f : faces()) {
        auto fig = makeRef<FigureShape>();
        // A face is two opposite edges; the closing edges complete it.
        fig->AddLine(f.p[0].x(), f.p[0].y(), f.p[1].x(), f.p[1].y());
        fig->AddLine(f.p[2].x(), f.p[2].y(), f.p[3].x(), f.p[3].y());
        fig->FillColor = f.fill;
        fig->BorderColor = f.border;
        fig->BorderWidth = kBorderWidth;
        g.Append(fig);
    }
    g.Scale = kScale;
    return g;
}

QColor qc(Color c)
{
    return QColor(c.Red(), c.Green(), c.Blue());
}

// One frame through the layer: a white picture, then the group.
struct LayerScene
{
    Group2D group = makeGroup();
    Picture picture {kWidth, kHeight, 32};
    Graphics &g = picture.graphics();

    void frame()
    {
        g.ForeColor = RGB(255, 255, 255);
        g.FillRect(0, 0, kWidth, kHeight);
        g.DrawObject(group, 0, 0);
    }
};

// The same frame by hand, the best a caller can do: polygons, pens and brushes made once.
struct RawScene
{
    std::vector<QPolygonF> polys;
    std::vector<QPen> pens;
    std::vector<QBrush> brushes;
    QImage image {kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    QPainter p {&image};

    RawScene()
    {
        for (const Face &f : faces()) {
            polys.push_back(QPolygonF({f.p[0], f.p[1], f.p[2], f.p[3]}));
            pens.push_back(QPen(qc(f.border), kBorderWidth));
            brushes.push_back(QBrush(qc(f.fill)));
        }
        p.setRenderHint(QPainter::Antialiasing, true);
    }

    void frame()
    {
        p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
        p.save();
        p.scale(kScale, kScale);
        for (size_t i = 0; i < polys.size(); ++i) {
            p.setPen(pens[i]);
            p.setBrush(brushes[i]);
            p.drawPolygon(polys[i], Qt::WindingFill);
        }
        p.restore();
    }
};

void BM_Layer(benchmark::State &state)
{
    LayerScene scene;
    for (auto _ : state)
        scene.frame();
    benchmark::DoNotOptimize(scene.picture.image().constBits());
    state.counters["faces"] = double(faces().size());
}

void BM_RawQPainter(benchmark::State &state)
{
    RawScene scene;
    for (auto _ : state)
        scene.frame();
    benchmark::DoNotOptimize(scene.image.constBits());
    state.counters["faces"] = double(faces().size());
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Both frames in turn, so that a change in the machine's load hits both alike; the fastest frame
// of each is the least disturbed figure.
void BM_Alternating(benchmark::State &state)
{
    LayerScene layer;
    RawScene raw;
    double bestLayer = 1e300, bestRaw = 1e300;
    for (auto _ : state) {
        const double t0 = threadCpuMs();
        layer.frame();
        const double t1 = threadCpuMs();
        raw.frame();
        const double t2 = threadCpuMs();
        bestLayer = std::min(bestLayer, t1 - t0);
        bestRaw = std::min(bestRaw, t2 - t1);
    }
    state.counters["layer_ms"] = bestLayer;
    state.counters["raw_ms"] = bestRaw;
    state.counters["ratio"] = bestLayer / bestRaw;
}

// The fastest of eight repetitions of at least 0.3 s each counts.
void fastestOfEight(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)
        ->MinTime(0.3)
        ->Repetitions(8)
        ->ComputeStatistics("min", bench::fastest)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_Layer)->Apply(fastestOfEight);
BENCHMARK(BM_RawQPainter)->Apply(fastestOfEight);
BENCHMARK(BM_Alternating)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithSummary(argc, argv, [](const bench::SummaryReporter &r) {
        const auto *layer = r.times("BM_Layer");
        const auto *raw = r.times("BM_RawQPainter");
        if (layer && raw && raw->cpu > 0)
            std::printf(
                "%zu faces: layer %.3f ms, raw QPainter %.3f ms (fastest CPU time), ratio %.3f "
                "(goal <= 1.05)\n",
                faces().size(), layer->cpu, raw->cpu, layer->cpu / raw->cpu);
        const double *layerMs = r.counter("BM_Alternating", "layer_ms");
        const double *rawMs = r.counter("BM_Alternating", "raw_ms");
        const double *ratio = r.counter("BM_Alternating", "ratio");
        if (layerMs && rawMs && ratio)
            std::printf("%zu faces, alternating frames: layer %.3f ms, raw QPainter %.3f ms "
                        "(fastest frame CPU time), ratio %.3f (goal <= 1.05)\n",
                        faces().size(), *layerMs, *rawMs, *ratio);
    });
}
