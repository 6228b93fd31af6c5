// A rectangular bottle standing upright: its footprint with the corners rounded off to the edge
// midpoints, a rounded top and the front half of the side split into a cap band and a body band.
// The side lines touch the rounded top where a drawn picture of it shows its leftmost point.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/work_limits.h"
#include "records/package.h"
#include "records/probe_frame.h"
#include "render/package/package_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double k = Drafting::isoCos;

struct Pt
{
    double x = 0;
    double y = 0;
};

// Named points of a footprint a along x, b along y, at a level z; tl and tr are the side tangent
// points at level 0.
struct Footprint
{
    double a, b;
    Pt tl, tr;

    Pt E1(double z) const { return {b * 0.4330127015, b * 0.25 - z}; }
    Pt E2(double z) const { return {a * 0.4330127015, -a * 0.25 - z}; }
    Pt E3(double z) const { return {(a + b * 0.5) * k, (b * 0.5 - a) * 0.5 - z}; }
    Pt E4(double z) const { return {(a * 0.5 + b) * k, (b - a * 0.5) * 0.5 - z}; }
    Pt C1(double z) const { return {0, -z}; }
    Pt C2(double z) const { return {a * k, -a * 0.5 - z}; }
    Pt C3(double z) const { return {(a + b) * k, (b - a) * 0.5 - z}; }
    Pt C4(double z) const { return {b * k, b * 0.5 - z}; }
    Pt F1(double z) const { return {b * 0.21650635075, b * 0.125 - z}; }
    Pt F4(double z) const { return {(a * 0.75 + b) * k, (b - a * 0.75) * 0.5 - z}; }
    Pt TL(double z) const { return {tl.x, tl.y - z}; }
    Pt TR(double z) const { return {tr.x, tr.y - z}; }
};

void quad(StraightShape &pen, Pt from, Pt to, Pt control)
{
    pen.AddQuad(from.x, from.y, to.x, to.y, control.x, control.y);
}

// The rounded outline: midpoint to midpoint around each corner.
void addTop(StraightShape &pen, const Footprint &f, double z)
{
    quad(pen, f.E1(z), f.E2(z), f.C1(z));
    quad(pen, f.E2(z), f.E3(z), f.C2(z));
    quad(pen, f.E3(z), f.E4(z), f.C3(z));
    quad(pen, f.E4(z), f.E1(z), f.C4(z));
}

// The front half of the outline from tl round the nearest corner to tr at the upper level, down
// the right side line, and back at the lower level; the closing draws the left side line.
void addBand(StraightShape &pen, const Footprint &f, double upper, double lower)
{
    quad(pen, f.TL(upper), f.E1(upper), f.F1(upper));
    quad(pen, f.E1(upper), f.E4(upper), f.C4(upper));
    quad(pen, f.E4(upper), f.TR(upper), f.F4(upper));
    pen.AddLine(f.TR(upper).x, f.TR(upper).y, f.TR(lower).x, f.TR(lower).y);
    quad(pen, f.TR(lower), f.E4(lower), f.F4(lower));
    quad(pen, f.E4(lower), f.E1(lower), f.C4(lower));
    quad(pen, f.E1(lower), f.TL(lower), f.F1(lower));
}

// A coordinate moved back from the probe: a whole number of the length unit, as one pixel per unit
// gives it, unless the probe ran at a larger scale, whose finer pixels it keeps.
double probed(double v, const ProbeFrame &frame)
{
    return frame.scale > 1 ? v : double(toInt32(v));
}

// Widens [top, bottom] to hold every point of the quadratic curve whose x is at most limit,
// halving the curve until a piece's control points, which bound it, settle the question to
// within a pixel.
void rowsLeftOf(const Segment &q, double limit, double &top, double &bottom, int depth = 0)
{
    const double left = std::min({q.x1, q.cx, q.x2});
    if (!(left <= limit))
        return;
    const double right = std::max({q.x1, q.cx, q.x2});
    const double high = std::min({q.y1, q.cy, q.y2});
    const double low = std::max({q.y1, q.cy, q.y2});
    if (right <= limit || (right - left <= 1 && low - high <= 1) || depth == 60) {
        top = std::min(top, high);
        bottom = std::max(bottom, low);
        return;
    }
    const Pt a {(q.x1 + q.cx) / 2, (q.y1 + q.cy) / 2};
    const Pt b {(q.cx + q.x2) / 2, (q.cy + q.y2) / 2};
    const Pt m {(a.x + b.x) / 2, (a.y + b.y) / 2};
    rowsLeftOf({q.x1, q.y1, m.x, m.y, 1, a.x, a.y}, limit, top, bottom, depth + 1);
    rowsLeftOf({m.x, m.y, q.x2, q.y2, 1, b.x, b.y}, limit, top, bottom, depth + 1);
}

// The left side tangent point of the footprint a along x: the topmost pixel of the leftmost
// column after column 0 that the drawn outline touches (else the topmost of column 0, else the
// row the outline is moved down to), moved back into design coordinates.
//
// Only a window at the left of the picture is drawn and read. Every pixel the outline changes
// lies within a few pixels of the curve, or inside it, and so between the rows the curve reaches
// at that column or left of it. The window reaches a little right of the curve's leftmost point
// and is widened until it holds a touched column; all the touched pixels of that column and of
// the columns left of it then lie inside it, so the pixel is the one a whole picture gives.
Pt leftTangent(const ProbeFrame &frame, double a, double b, int32_t unit)
{
    const double s = frame.scale;
    const auto outline = PackageFigures::probeOutline(frame, a, b, unit);
    // Half the length down, so that the whole outline lies inside the picture.
    const double down = a * s * 0.5;
    const int32_t shift = toInt32(down);

    // The curves where they are drawn, and how far from them a pixel may change: the pen and its
    // smoothing, plus the chords Qt draws a curve with (64 at most, each within a 16,384th of
    // the curve's bend).
    std::vector<Segment> curves = outline->segments();
    double leftmost = std::numeric_limits<double>::infinity();
    double reach = 4;
    for (Segment &q : curves) {
        q.y1 += shift;
        q.cy += shift;
        q.y2 += shift;
        const double bend = std::abs(q.x1 - 2 * q.cx + q.x2) + std::abs(q.y1 - 2 * q.cy + q.y2);
        reach += bend / 4096;
        // The leftmost point of the curve: at an end, or where its x turns.
        const double turn = q.x1 - 2 * q.cx + q.x2;
        double t = turn > 0 ? (q.x1 - q.cx) / turn : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double x = (1 - t) * (1 - t) * q.x1 + 2 * t * (1 - t) * q.cx + t * t * q.x2;
        leftmost = std::min({leftmost, x, q.x1, q.x2});
    }

    PictureWindow picture(frame.width, frame.height);
    const int32_t width = picture.Width(), height = picture.Height();
    // A curve that cannot be measured is probed in the whole picture.
    const bool measured = std::isfinite(reach) && std::isfinite(leftmost);
    double wide =
        measured ? std::clamp(std::floor(leftmost) + reach + 2, 2.0, double(width)) : width;
    int32_t column = 0;
    double row = down;
    for (;;) {
        Yield();
        const int32_t right = toInt32(wide);
        double first = 0, last = height - 1;
        if (measured) {
            double top = std::numeric_limits<double>::infinity();
            double bottom = -top;
            for (const Segment &q : curves)
                rowsLeftOf(q, right + reach, top, bottom);
            first = std::max(std::floor(top - reach), first);
            last = std::min(std::ceil(bottom + reach), last);
        }
        if (first <= last) {
            picture.setWindow(0, toInt32(first), right, toInt32(last - first) + 1);
            picture.DrawObject(*outline, 0, shift);
            int32_t best = right;
            for (int32_t j = toInt32(first); j <= toInt32(last) && best > 1; ++j) {
                const int32_t i = picture.firstNonWhite(j, 1, best);
                if (i > 0) {
                    best = i;
                    column = i;
                    row = j;
                }
            }
            if (column > 0)
                break;
            if (right == width) {
                for (int32_t j = toInt32(first); j <= toInt32(last); ++j) {
                    if (picture.firstNonWhite(j, 0, 1) == 0) {
                        row = j;
                        break;
                    }
                }
            }
        }
        if (right == width)
            break;
        wide = std::min(wide * 2, double(width));
    }
    return {probed(column / s, frame), probed((row - down) / s, frame)};
}

} // namespace

Ref<StraightShape> PackageFigures::probeOutline(const ProbeFrame &frame, double a, double b,
                                                int32_t unit)
{
    auto outline = Drafting::newPen(unit, 1, Color {0}, 100, Color {0}, 100);
    addTop(*outline, Footprint {a * frame.scale, b * frame.scale, {}, {}}, 0);
    return outline;
}

PackageFigures::RingPoint PackageFigures::probeTangent(const ProbeFrame &frame, double a, double b,
                                                       int32_t unit)
{
    const Pt p = leftTangent(frame, a, b, unit);
    return {p.x, p.y};
}

void Package::drawRectBottle()
{
    // A failure keeps what was drawn until then; nothing of it reaches the caller.
    try {
        const double L = length, W = width, H = height;
        // Design 2 stands with the length along x, design 3 with the width; each finds its own
        // tangent points.
        Footprint poses[2] = {{L, W, {}, {}}, {W, L, {}, {}}};
        const ProbeFrame frame = probeFrame(L, W);
        if (!frame.runs()) {
            // No probe: seven empty designs, so that every pose still finds its entry.
            disenho.clear();
            for (int32_t d = 0; d < 7; ++d)
                disenho.push_back(makeRef<GraphicDesign>());
            return;
        }
        for (Footprint &f : poses) {
            f.tl = leftTangent(frame, f.a, f.b, unit);
            // The point reflection of tl through the centre of the footprint's image.
            f.tr = {probed((f.a + f.b) * k - f.tl.x, frame),
                    probed((f.b - f.a) * 0.5 - f.tl.y, frame)};
        }

        const auto half = [](Color c) { return PackageFigures::shade(c, 0.5); };
        const double capLevel = (1 - cap) * H;
        disenho.clear();
        for (int32_t d = 0; d < 2; ++d)
            disenho.push_back(makeRef<GraphicDesign>());
        for (const Footprint &f : poses) {
            auto design = makeRef<GraphicDesign>();
            disenho.push_back(design);
            auto top = Drafting::newPen(unit, 1, half(c1), 50, c1, 100);
            addTop(*top, f, H);
            design->FSclosed.push_back(top);
            auto capBand = Drafting::newPen(unit, 1, half(c1), 50, c1, 100);
            addBand(*capBand, f, H, capLevel);
            design->FSclosed.push_back(capBand);
            auto bodyBand = Drafting::newPen(unit, 1, half(c4), 50, c4, 100);
            addBand(*bodyBand, f, capLevel, 0);
            design->FSclosed.push_back(bodyBand);
        }
        for (int32_t d = 0; d < 3; ++d)
            disenho.push_back(makeRef<GraphicDesign>());
        // Entries last: a figure reaches a box view only once its design is complete.
        for (const auto &design : disenho) {
            for (int32_t j = 0; j <= lastIndex(design->FSclosed); ++j)
                design->appendEntry(EntryKind::Shape, j);
        }
    } catch (...) {
        WorkLimits::passStop();
    }
}
