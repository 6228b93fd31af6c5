// The flat outline of a cylinder or round bottle on one face of its box: a circle seen along the
// axis, or the side seen across it with shading lines where the curved side turns away.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "render/package/face_outline.h"

#include <array>

using namespace FaceOutline;

namespace {

// Letters: d diameter, h height; first across, last down. "__" (code 2) draws nothing.
constexpr FaceTable roundFaces = {
    "dh __ dh dh hd dd", "dh __ dh dh dd hd", "dd __ dd dd hd dh",
    "hd __ hd hd dd dh", "dd __ dd dd dh hd", "hd __ hd hd dh dd", // view 0
    "dh __ dh dh dd hd", "dh __ dh dh hd dd", "hd __ hd hd dd dh",
    "dd __ dd dd hd dh", "hd __ hd hd dh dd", "dd __ dd dd dh hd", // view 1
    "dd __ dd dd hd dh", "dd __ dd dd dh hd", "dh __ dh dh hd dd",
    "hd __ hd hd dh dd", "dh __ dh dh dd hd", "hd __ hd hd dd dh", // view 2
};

// Where the side lines at 22.5, 45, 67.5, 112.5, 135 and 157.5 degrees round the axis show, as
// multiples of the radius from the figure's edge.
constexpr std::array<double, 6> sideLines = {0.07612, 0.29289, 0.61732, 1.38268, 1.70711, 1.92388};

double roundSize(const Package &p, std::string_view letter)
{
    if (letter == "d")
        return p.diameter;
    if (letter == "h")
        return p.height;
    return 0;
}

Color halved(Color c)
{
    return Drafting::colorByNumbers(c.Red() * 0.5, c.Green() * 0.5, c.Blue() * 0.5);
}

// A closed figure of the two segments (x1, y1) -> (x2, y2) and (x3, y3) -> (x4, y4).
void appendFigure(GraphicDesign &design, int32_t unit, Color border, Color fill, double x1,
                  double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    Ref<StraightShape> pen = Drafting::newPen(unit, 1, border, 100, fill, 100);
    pen->addDLine(x1, y1, x2, y2);
    pen->addDLine(x3, y3, x4, y4);
    design.appendShape(pen);
}

void appendLine(GraphicDesign &design, int32_t unit, Color shade, double x1, double y1, double x2,
                double y2)
{
    design.appendLine(Drafting::drawVectorLine(x1, y1, x2, y2, unit, 1, shade, 100, shade, 100));
}

} // namespace

void Package::drawCylFace(const Ref<GraphicDesign> &design, const Ref<Box> &box, int32_t face,
                          int32_t offsetX, int32_t offsetY, int32_t view)
{
    try {
        const std::string code = faceCode(roundFaces, face, view, orientation);
        const double hs = roundSize(*this, Mid(code, 1, 1));
        const double vs = roundSize(*this, Right(code, 1));
        const StartBase sb = startBase(roundPositions, *this, box, face, view, hs, vs);
        // Whole numbers: the outline snaps to the length unit.
        const int32_t left = toInt32(double(offsetX) + toInt32(sb.start));
        const int32_t lower = toInt32(double(offsetY) + toInt32(sb.base));

        const double d = diameter;
        const double h = height;
        const double r = d * 0.5;
        const Color shade =
            Drafting::colorByNumbers(c4.Red() * 0.75, c4.Green() * 0.75, c4.Blue() * 0.75);

        if (code == "dd") {
            // Seen along the axis: the end disc, or a bottle's body with its cap on top.
            const Color disc = type == 1 ? c1 : c4;
            CircleShape circle;
            circle.setProperties(unit, 1, halved(disc), 100, disc, 100);
            circle.Width = d;
            circle.Height = d;
            circle.setX(left + d * 0.5);
            circle.setY(lower - vs + d * 0.5);
            design->appendOval(circle.clone());
            if (type != 1) {
                circle.setProperties(unit, 1, halved(c1), 100, c1, 100);
                circle.Width = cap_diam * d;
                circle.Height = cap_diam * d;
                circle.setX(left + d * 0.5);
                circle.setY(lower - vs + d * 0.5);
                design->appendOval(circle.clone());
            }
        } else if (code == "dh") {
            // Axis upright in the figure.
            if (type == 1) {
                appendFigure(*design, unit, Color {0}, c4, left, lower, left, lower - h, left + d,
                             lower - h, left + d, lower);
                for (double k : sideLines)
                    appendLine(*design, unit, shade, left + r * k, lower, left + r * k, lower - h);
            } else if (type == 2) {
                const double nl = left + (1 - cap_diam) * 0.5 * d;
                const double nr = left + (1 + cap_diam) * 0.5 * d;
                const double shoulder = lower - body * h;
                const double neck = lower - (1 - cap) * h;
                appendFigure(*design, unit, halved(c4), c4, left, lower, left, shoulder, left + d,
                             shoulder, left + d, lower);
                appendFigure(*design, unit, halved(c4), c4, left, shoulder, nl, neck, nr, neck,
                             left + d, shoulder);
                appendFigure(*design, unit, halved(c1), c1, nl, lower - h, nl, neck, nr, neck, nr,
                             lower - h);
            }
        } else if (code == "hd") {
            // Axis across the figure; the far ends of the lines take the exact angles.
            const double a = 0.392699081698725;
            const double A = 0.78539816339745;
            const std::array<double, 6> ends = {1 - Cos(a), 1 - Sin(A), 1 - Sin(a),
                                                1 + Sin(a), 1 + Sin(A), 1 + Cos(a)};
            appendFigure(*design, unit, halved(c4), c4, left, lower, left, lower - d, left + h,
                         lower - d, left + h, lower);
            for (size_t i = 0; i < sideLines.size(); ++i)
                appendLine(*design, unit, shade, left, lower - r * sideLines[i], left + h,
                           lower - r * ends[i]);
        }
    } catch (...) {
        WorkLimits::passStop();
        // What was appended stays; the caller goes on with its next package.
    }
}
