// The centre-of-gravity marker: three blue bars, each standing out of one visible face of the
// load's block (left, right, top) from the point of the face nearest the centre of gravity, half
// the load length long, and a blue dot on both ends of each bar.
//
// The screen terms are formed exactly as below (the groupings matter in the last bits, and the
// figures are compared bit for bit after the Single rounding of addDLine).

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "records/units.h"

namespace {

constexpr double c = Drafting::isoCos;

const Color markerBlue = RGB(0, 100, 255);

struct Pt
{
    double x, y;
};

// One bar P1-P2, P3-P4 and the positions of its inner and outer dot.
struct Bar
{
    Pt p[4];
    Pt inner, outer;
};

// The bar out of the left face (x = 0) from the point (0, y, gz) of the load frame.
Bar leftBar(double ox, double oy, double y, double gz, double t, double h)
{
    const double A1 = (oy + 0.5 * y) - gz;
    const double B1 = (oy + 0.5 * (y + h)) - gz;
    return {{{ox + c * (y - t), A1},
             {ox + c * ((y - h) - t), B1},
             {ox + c * ((y - h) + t), B1},
             {ox + c * (y + t), A1}},
            {ox + c * y, A1},
            {ox + c * (y - h), B1}};
}

// View 0: the load length along x. (gx, gy, gz) is the centre in the load frame.
void bars0(Bar (&b)[3], double ox, double oy, double gx, double gy, double gz, double t, double h,
           double width, double height)
{
    const double s2 = width + gx;
    const double A2 = (oy + 0.5 * (width - gx)) - gz;
    const double B2 = (oy + 0.5 * ((width - gx) + h)) - gz;
    const double X3 = ox + c * (gx + gy);
    const double A3 = (oy + 0.5 * (gy - gx)) - height;
    const double B3 = A3 - h;
    b[0] = leftBar(ox, oy, gy, gz, t, h);
    b[1] = {{{ox + c * (s2 - t), A2},
             {ox + c * ((s2 + h) - t), B2},
             {ox + c * ((s2 + h) + t), B2},
             {ox + c * (s2 + t), A2}},
            {ox + c * s2, A2},
            {ox + c * (s2 + h), B2}};
    // The upright bar is widened after the projection, by t itself.
    b[2] = {{{X3 - t, A3}, {X3 - t, B3}, {X3 + t, B3}, {X3 + t, A3}},
            {X3 + 0.5 * t, A3},
            {X3 + 0.5 * t, B3}};
}

// View 1: the load length along y; the centre is (gy, gx, gz) in the load frame.
void bars1(Bar (&b)[3], double ox, double oy, double gx, double gy, double gz, double t, double h,
           double length, double height)
{
    const double s2 = length + gy;
    const double A2 = (oy + 0.5 * (length - gy)) - gz;
    const double B2 = (oy + 0.5 * ((length - gy) + h)) - gz;
    const double B2p = (oy + 0.5 * ((length + h) - gy)) - gz;
    const double s3 = gx + gy;
    const double A3 = (oy + 0.5 * (gx - gy)) - height;
    const double B3 = A3 - h;
    b[0] = leftBar(ox, oy, gx, gz, t, h);
    b[1] = {{{ox + c * (s2 - t), A2},
             {ox + c * ((s2 + h) - t), B2},
             {ox + c * (((length + h) + gy) + t), B2p},
             {ox + c * (s2 + t), A2}},
            {ox + c * s2, A2},
            {ox + c * (s2 + h), B2}};
    b[2] = {{{ox + c * (s3 - t), A3},
             {ox + c * (s3 - t), B3},
             {ox + c * (s3 + t), B3},
             {ox + c * (s3 + t), A3}},
            {(ox + c * s3) + 0.5 * t, A3},
            {(ox + c * s3) + 0.5 * t, B3}};
}

} // namespace

Ref<GraphicDesign> Pallet::createGravityArrows(int32_t view, double originX, double originY)
{
    try {
        const double t = 10 * Globals::getAccuracyFromUnit(unit);
        const double h = 0.5 * loadlength;
        // No test of the text: a missing field reads as 0, fields after the third are ignored.
        const double gx = Val(NthField(gravity_xyz, " ", 1));
        const double gy = Val(NthField(gravity_xyz, " ", 2));
        const double gz = Val(NthField(gravity_xyz, " ", 3));
        auto design = makeRef<GraphicDesign>();

        Bar bars[3];
        if (view == 0)
            bars0(bars, originX, originY, gx, gy, gz, t, h, loadwidth, loadheight);
        else
            bars1(bars, originX, originY, gx, gy, gz, t, h, loadlength, loadheight);

        Ref<CircleShape> dots[6];
        for (int32_t i = 0; i < 3; ++i) {
            const Bar &b = bars[i];
            Ref<StraightShape> pen = newPen(unit, 2, markerBlue, 100, markerBlue, 100);
            pen->addDLine(b.p[0].x, b.p[0].y, b.p[1].x, b.p[1].y);
            pen->addDLine(b.p[2].x, b.p[2].y, b.p[3].x, b.p[3].y);
            design->FSclosed.push_back(pen);
            const Pt ends[2] = {b.inner, b.outer};
            for (int32_t k = 0; k < 2; ++k) {
                auto dot = makeRef<CircleShape>();
                dot->Width = 4 * t;
                dot->Height = 4 * t;
                dot->FillColor = markerBlue;
                dot->setX(ends[k].x);
                dot->setY(ends[k].y);
                dots[i + 3 * k] = dot;
            }
        }
        // The dots first, the bars painted over them.
        for (const auto &dot : dots)
            design->appendOval(dot);
        for (int32_t i = 0; i <= lastIndex(design->FSclosed); ++i)
            design->appendEntry(EntryKind::Shape, i);
        return design;
    } catch (...) {
        WorkLimits::passStop();
        // The composition goes on without the marker.
        return nullptr;
    }
}
