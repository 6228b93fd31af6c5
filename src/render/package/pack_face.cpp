// The flat outline of a rectangular pack or bottle on one face of its box: a rectangle in the
// colour of the package face that shows, or a bottle's rounded top.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "records/box.h"
#include "records/package.h"
#include "render/package/face_outline.h"

using namespace FaceOutline;

namespace {

// Letters: l length, w width, h height; first across, second down.
constexpr FaceTable packFaces = {
    "wl hl lh wh hw lw", "hl wl wh lh lw hw", "wh hw lw wl hl lh",
    "lh lw hw hl wl wh", "hw wh wl lw lh hl", "lw lh hl hw wh wl", // view 0
    "hl wl wh lh lw hw", "wl hl lh wh hw lw", "lh lw hw hl wl wh",
    "wh hw lw wl hl lh", "lw lh hl hw wh wl", "hw wh wl lw lh hl", // view 1
    "wh hw lw wl hl lh", "hw wh wl lw lh hl", "wl hl lh wh hw lw",
    "lw lh hl hw wh wl", "hl wl wh lh lw hw", "lh lw hw hl wl wh", // view 2
};

double packSize(const Package &p, std::string_view letter)
{
    if (letter == "l")
        return p.length;
    if (letter == "w")
        return p.width;
    if (letter == "h")
        return p.height;
    return 0;
}

Color faceColour(const Package &p, const std::string &code)
{
    if (code == "lw" || code == "wl")
        return p.c1;
    if (code == "wh" || code == "hw")
        return p.c2;
    if (code == "lh" || code == "hl")
        return p.c3;
    return Color {0};
}

} // namespace

void Package::drawPackFace(const Ref<GraphicDesign> &design, const Ref<Box> &box, int32_t face,
                           double offsetX, double offsetY, int32_t view)
{
    const std::string code = faceCode(packFaces, face, view, orientation);
    const double hs = packSize(*this, Mid(code, 1, 1));
    const double vs = packSize(*this, Mid(code, 2, 1));
    const StartBase sb = startBase(packPositions, *this, box, face, view, hs, vs);
    const double left = offsetX + sb.start;
    const double right = left + hs;
    const double lower = offsetY + sb.base;
    const double upper = lower - vs;

    const bool topOfBottle = code == "lw" || code == "wl";
    Color fill;
    if (type == 0)
        fill = faceColour(*this, code);
    else if (type == 3)
        fill = topOfBottle ? c1 : c4;
    else
        return;

    Ref<StraightShape> pen = Drafting::newPen(unit, 1, Color {0}, 100, fill, 100);
    if (type == 3 && topOfBottle) {
        // Through the middle of each side, rounding the corners.
        const double mx = left + hs * 0.5;
        const double my = lower - vs * 0.5;
        pen->AddQuad(left, my, mx, upper, left, upper);
        pen->AddQuad(mx, upper, right, my, right, upper);
        pen->AddQuad(right, my, mx, lower, right, lower);
        pen->AddQuad(mx, lower, left, my, left, lower);
    } else {
        pen->addDLine(left, lower, left, upper);
        pen->addDLine(right, upper, right, lower);
    }
    design->FSclosed.push_back(pen);
}
