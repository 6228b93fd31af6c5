// A rectangular bottle standing upright: its footprint with the corners rounded off to the edge
// midpoints, a rounded top and the front half of the side split into a cap band and a body band.
// The side lines touch the rounded top where a drawn picture of it shows its leftmost point.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/package.h"
#include "render/package/package_figures.h"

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

// The left side tangent point of the footprint a along x: the topmost pixel of the leftmost
// column after column 0 that the drawn outline touches, moved back into design coordinates.
Pt leftTangent(const PackageFigures::ProbeFrame &frame, double a, double b, int32_t unit)
{
    const double s = frame.scale;
    Picture picture(frame.width, frame.height, 32);
    Graphics &g = picture.graphics();
    g.ForeColor = RGB(255, 255, 255);
    g.FillRect(0, 0, picture.Width(), picture.Height());
    auto outline = Drafting::newPen(unit, 1, Color {0}, 100, Color {0}, 100);
    addTop(*outline, Footprint {a * s, b * s, {}, {}}, 0);
    // Half the length down, so that the whole outline lies inside the picture.
    const double down = a * s * 0.5;
    g.DrawObject(*outline, 0, toInt32(down));

    const RGBSurface surface = picture.rgbSurface();
    const Color white = RGB(255, 255, 255);
    int32_t column = 0;
    double row = down;
    for (int32_t i = 0; i < picture.Width(); ++i) {
        for (int32_t j = 0; j < picture.Height(); ++j) {
            if (surface.Pixel(i, j) != white) {
                column = i;
                row = j;
                break;
            }
        }
        if (column > 0)
            break;
        Yield();
    }
    return {double(toInt32(column / s)), double(toInt32((row - down) / s))};
}

} // namespace

void Package::drawRectBottle()
{
    // A failure keeps what was drawn until then; nothing of it reaches the caller.
    try {
        const double L = length, W = width, H = height;
        // Design 2 stands with the length along x, design 3 with the width; each finds its own
        // tangent points.
        Footprint poses[2] = {{L, W, {}, {}}, {W, L, {}, {}}};
        const auto frame = PackageFigures::probeFrame(L, W);
        if (!(L + W > 0) || frame.width < 1 || frame.height < 1) {
            // No probe: seven empty designs, so that every pose still finds its entry.
            disenho.clear();
            for (int32_t d = 0; d < 7; ++d)
                disenho.push_back(makeRef<GraphicDesign>());
            return;
        }
        for (Footprint &f : poses) {
            f.tl = leftTangent(frame, f.a, f.b, unit);
            // The point reflection of tl through the centre of the footprint's image.
            f.tr = {double(toInt32((f.a + f.b) * k - f.tl.x)),
                    double(toInt32((f.b - f.a) * 0.5 - f.tl.y))};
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
    } catch (...) { }
}
