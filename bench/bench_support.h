#pragma once

// What the pallet benchmarks share: reading and painting a generated report, the cached group's
// figures drawn straight through QPainter for comparison, wall-clock timing, and the peak
// resident memory of a fresh process.

#include "drawing/drafting.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/text_layout.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// Read and paint once into 600 x 400, as the window's first paint does; returns the pallet.
inline Ref<Pallet> readComposePaint(const std::filesystem::path &report)
{
    Ref<Pallet> pallet = Globals::readPallet(FolderItem(report.string()), 0);
    if (!pallet)
        throw std::runtime_error("the generated report gave no pallet");
    Picture picture(600, 400);
    Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
    return pallet;
}

// A report opened as the window opens one: read and first paint into 600 x 400, showing one
// message at most; then a repaint. The pallet (Nil when refused, also when its first paint passed
// a limit) and the times in seconds, on the wall clock and in CPU time.
struct Opened
{
    Ref<Pallet> pallet;
    double first = 0, repaint = 0;
    double firstCpu = 0, repaintCpu = 0;
};

inline double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline Opened openAndRepaint(const std::filesystem::path &report)
{
    Opened o;
    std::optional<OneMessage> opening(std::in_place);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    o.pallet = Globals::readPallet(FolderItem(report.string()), 0);
    Picture picture(600, 400);
    if (o.pallet
        && !Drafting::drawNewPallet(picture.graphics(), o.pallet, o.pallet->boxperheight, 0)) {
        o.pallet = nullptr;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = cpuSeconds();
    opening.reset();
    if (o.pallet)
        Drafting::drawNewPallet(picture.graphics(), o.pallet, o.pallet->boxperheight, 0);
    const auto t2 = std::chrono::steady_clock::now();
    o.first = std::chrono::duration<double>(t1 - t0).count();
    o.repaint = std::chrono::duration<double>(t2 - t1).count();
    o.firstCpu = c1 - c0;
    o.repaintCpu = cpuSeconds() - c1;
    return o;
}

// The three steps of a first paint timed apart (best of `runs` each), so that a step that grows
// faster than the report shows on its own.
struct Steps
{
    double read = 1e300, compose = 1e300, paint = 1e300;
};

inline Steps stepSeconds(const std::filesystem::path &report, int runs)
{
    Steps best;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        Ref<Pallet> pallet = Globals::readPallet(FolderItem(report.string()), 0);
        const auto t1 = std::chrono::steady_clock::now();
        // What the first paint does before it draws: every box visible, then the composition.
        for (const Ref<Box> &box : pallet->caixa)
            box->visible = pallet->boxperheight != 1 || box->layer == 1;
        pallet->fullPallet(0, true);
        const auto t2 = std::chrono::steady_clock::now();
        Picture picture(600, 400);
        Drafting::drawNewPallet(picture.graphics(), pallet, pallet->boxperheight, 0);
        const auto t3 = std::chrono::steady_clock::now();
        best.read = std::min(best.read, std::chrono::duration<double>(t1 - t0).count());
        best.compose = std::min(best.compose, std::chrono::duration<double>(t2 - t1).count());
        best.paint = std::min(best.paint, std::chrono::duration<double>(t3 - t2).count());
    }
    return best;
}

// --- the same figures straight through QPainter ---

struct Polygon
{
    QPolygonF points;
    QPen pen;
    QBrush brush;
};

// A colour with the opacity (0 to 100) the shapes give it, as QPainter takes it.
inline QColor withOpacity(Color c, double opacity)
{
    return QColor(c.Red(), c.Green(), c.Blue(),
                  int(std::lround(std::clamp(opacity, 0.0, 100.0) * 2.55)));
}

// A figure as a plain Qt polygon with its pen and brush (translucency included).
inline Polygon directPolygon(const FigureShape &f)
{
    Polygon p;
    for (const Segment &s : f.segments())
        p.points << QPointF(s.x1, s.y1) << QPointF(s.x2, s.y2);
    p.pen = f.BorderWidth > 0 ? QPen(withOpacity(f.BorderColor, f.Border), f.BorderWidth)
                              : QPen(Qt::NoPen);
    p.brush = QBrush(withOpacity(f.FillColor, f.Fill));
    return p;
}

// The group's figures as plain Qt polygons.
inline std::vector<Polygon> directPolygons(const Group2D &group)
{
    std::vector<Polygon> out;
    for (const auto &item : group.items()) {
        const auto *f = dynamic_cast<const FigureShape *>(item.get());
        if (!f)
            continue;
        out.push_back(directPolygon(*f));
    }
    return out;
}

// The group's figures alone, at the group's scale, to be painted the way the window paints the
// group.
inline void appendFigures(Group2D &figures, const Group2D &group)
{
    for (const auto &item : group.items())
        if (dynamic_cast<const FigureShape *>(item.get()))
            figures.Append(item);
    figures.Scale = group.Scale;
}

// Where the window's paint puts the drawing's origin in a 600 x 400 area.
inline QPoint origin(const Pallet &p)
{
    const std::string fit = Drafting::getDWGMargins(
        600, 400, toSingle(Max(p.palletlength, p.loadlength)),
        toSingle(Max(p.palletwidth, p.loadwidth)), p.palletheight + p.loadheight);
    return QPoint(toInt32(Val(NthField(fit, " ", 2))), toInt32(400.0 - Val(NthField(fit, " ", 3))));
}

// The polygons through a painter kept open on the image, as the picture's own is.
inline void paintDirect(QPainter &painter, const std::vector<Polygon> &polygons, double scale,
                        QPoint at)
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

// Every item of the group as plain QPainter calls, in the group's order: figures as polygons,
// lines, and texts as the glyph runs (or texts) that their layouts hold, each under its own
// transform, as a caller of QPainter would draw the same labels.
struct DirectItem
{
    enum Kind { Figure, Line, Text } kind = Figure;
    QPolygonF points;
    QLineF line;
    QPen pen;
    QBrush brush;
    double x = 0, y = 0, k = 1;
    std::shared_ptr<const TextLayout> layout;
};

inline std::vector<DirectItem> directItems(const Group2D &group)
{
    std::vector<DirectItem> out;
    for (const auto &item : group.items()) {
        DirectItem d;
        if (const auto *f = dynamic_cast<const FigureShape *>(item.get())) {
            const Polygon p = directPolygon(*f);
            d.points = p.points;
            d.pen = p.pen;
            d.brush = p.brush;
        } else if (const auto *c = dynamic_cast<const CurveShape *>(item.get())) {
            d.kind = DirectItem::Line;
            d.line = QLineF(c->X(), c->Y(), c->X2, c->Y2);
            d.pen = QPen(withOpacity(c->BorderColor, c->Border), c->BorderWidth);
        } else if (const auto *t = dynamic_cast<const StringShape *>(item.get())) {
            if (t->Text.empty())
                continue;
            d.kind = DirectItem::Text;
            d.x = t->X();
            d.y = t->Y();
            d.k = t->TextSize / textReferenceSize;
            d.pen = QPen(withOpacity(t->FillColor, t->Fill), 1);
            d.layout = std::make_shared<const TextLayout>(layoutOf(*t));
        } else {
            continue;
        }
        out.push_back(d);
    }
    return out;
}

// The items through a painter kept open on the image.
inline void paintDirectItems(QPainter &painter, const std::vector<DirectItem> &items, double scale,
                             QPoint at)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(at);
    painter.scale(scale, scale);
    const QTransform base = painter.worldTransform();
    for (const DirectItem &d : items) {
        switch (d.kind) {
        case DirectItem::Figure:
            painter.setPen(d.pen);
            painter.setBrush(d.brush);
            painter.drawPolygon(d.points, Qt::WindingFill);
            break;
        case DirectItem::Line:
            painter.setPen(d.pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(d.line);
            break;
        case DirectItem::Text: {
            const TextLayout &layout = *d.layout;
            QTransform t = base;
            t.translate(d.x, d.y);
            t.scale(d.k, d.k);
            painter.setWorldTransform(t);
            painter.setPen(d.pen);
            if (layout.oneGlyph) {
                painter.drawGlyphRun(QPointF(-layout.width / 2, 0), layout.glyph);
            } else {
                painter.setFont(layout.font);
                painter.drawText(QPointF(-layout.width / 2, 0), layout.shown);
            }
            painter.setWorldTransform(base);
            break;
        }
        }
    }
    painter.restore();
}

// --- time and memory ---

// The shortest wall-clock time of `runs` calls, in seconds.
template<class F> double bestSeconds(int runs, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// VmHWM of this process in KiB.
inline long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// What this program prints when run again with `args`, in a fresh process (its own high-water
// mark of memory: a forked child would start from its parent's); "" on failure.
inline std::string childOutput(const char *self, const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(self));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        execv(self, argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// The number a fresh run of this program with `args` prints (a peak in KiB); -1 on failure.
inline long childPeakKiB(const char *self, const std::vector<std::string> &args)
{
    const std::string out = childOutput(self, args);
    return out.empty() ? -1 : std::atol(out.c_str());
}

} // namespace bench
