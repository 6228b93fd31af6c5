// The open slotted case in box view 0: the back half drawn before the packages, the front half
// after them, with the four top flaps folded outward at the height of the rim.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/units.h"
#include "render/box/box_geometry.h"

#include <array>
#include <cstdint>

namespace {

constexpr Color black {0};

// A length along x or y of the open case: l x L + halfW x W/2. Flaps are W/2 deep.
struct Span
{
    int8_t l;
    int8_t halfW;
};

constexpr Span zero {0, 0}, len {1, 0}, wid {0, 2}, outside {0, -1}, beyondLen {1, 1},
    beyondWid {0, 3};

// The three heights a corner can have.
enum class Level : uint8_t {
    Floor, // z = 0
    Rim, // z = H
    UnderRim, // z = H - t: the lower side of a flap's board
};

struct Corner
{
    Span x, y;
    Level z;
};

// Flap tops and walls carry the box colour, flap edges the darker edge colour.
enum class Fill : uint8_t { Board, Edge };

struct Figure
{
    Fill fill;
    std::array<Corner, 4> corners;
};

constexpr auto R = Level::Rim;
constexpr auto U = Level::UnderRim;
constexpr auto F = Level::Floor;

// Back flap top and end edge, far flap top.
constexpr std::array<Figure, 3> backHalf = {{
    {Fill::Board, {{{zero, zero, R}, {zero, outside, R}, {len, outside, R}, {len, zero, R}}}},
    {Fill::Edge, {{{zero, zero, U}, {zero, outside, U}, {zero, outside, R}, {zero, zero, R}}}},
    {Fill::Board, {{{len, zero, R}, {beyondLen, zero, R}, {beyondLen, wid, R}, {len, wid, R}}}},
}};

// Left and right wall, left flap with its tip and side edges, right flap with its end and tip
// edges.
constexpr std::array<Figure, 8> frontHalf = {{
    {Fill::Board, {{{zero, zero, F}, {zero, zero, R}, {zero, wid, R}, {zero, wid, F}}}},
    {Fill::Board, {{{zero, wid, F}, {zero, wid, R}, {len, wid, R}, {len, wid, F}}}},
    {Fill::Board, {{{zero, zero, R}, {outside, zero, R}, {outside, wid, R}, {zero, wid, R}}}},
    {Fill::Edge, {{{outside, zero, U}, {outside, zero, R}, {outside, wid, R}, {outside, wid, U}}}},
    {Fill::Edge, {{{outside, wid, U}, {outside, wid, R}, {zero, wid, R}, {zero, wid, U}}}},
    {Fill::Edge, {{{zero, wid, U}, {zero, wid, R}, {zero, beyondWid, R}, {zero, beyondWid, U}}}},
    {Fill::Board, {{{zero, wid, R}, {zero, beyondWid, R}, {len, beyondWid, R}, {len, wid, R}}}},
    {Fill::Edge,
     {{{zero, beyondWid, U}, {zero, beyondWid, R}, {len, beyondWid, R}, {len, beyondWid, U}}}},
}};

struct OpenCase
{
    double L, W, H, t;

    double of(Span s) const { return s.l * L + s.halfW * (W * 0.5); }

    // The isometric image of a corner. Where x + y is a multiple of W/2 alone, X is written with
    // the half and one-and-a-half cosines.
    BoxGeometry::DrawnPoint project(const Corner &c) const
    {
        const double x = of(c.x), y = of(c.y);
        double X = (x + y) * Drafting::isoCos;
        if (c.x.l + c.y.l == 0) {
            switch (c.x.halfW + c.y.halfW) {
            case -1:
                X = W * -BoxGeometry::isoCosHalf;
                break;
            case 1:
                X = W * BoxGeometry::isoCosHalf;
                break;
            case 3:
                X = W * 1.2990381045;
                break;
            default:
                break;
            }
        }
        const double slope = (y - x) * 0.5;
        switch (c.z) {
        case Level::Rim:
            return {X, -H + slope};
        case Level::UnderRim:
            return {X, (-H + t) + slope};
        case Level::Floor:
            break;
        }
        return {X, slope};
    }
};

template<size_t N>
void drawFigures(GraphicDesign &view, const std::array<Figure, N> &figures, const OpenCase &box,
                 int32_t unit, Color colour, Color edge)
{
    for (const Figure &f : figures) {
        Ref<StraightShape> pen =
            Drafting::newPen(unit, 1, black, 100, f.fill == Fill::Board ? colour : edge, 100);
        std::array<BoxGeometry::DrawnPoint, 4> p;
        for (size_t i = 0; i < 4; ++i)
            p[i] = box.project(f.corners[i]);
        BoxGeometry::addSegments(*pen, p);
        view.appendShape(pen);
    }
}

} // namespace

void Box::openBox(int32_t part)
{
    try {
        const double L = extlength, W = extwidth, H = extheight;
        const double accuracy = Globals::getAccuracyFromUnit(unit);
        // Without a thickness of its own the board is half the blank length thick.
        if (thick_ < accuracy && boardLength > 0)
            thick_ = boardLength / 2;
        // Each channel x 0.75 (exact in single precision).
        const Color edge = BoxGeometry::scaleColour(colour, 0.75);
        const OpenCase open {L, W, H, thick_};

        switch (part) {
        case 0: {
            GraphicDesign &view = *disenho.at(0);
            Ref<StraightShape> pen = Drafting::newPen(unit, 1, black, 100, colour, 100);
            view.backTray_(float(toSingle(L)), float(toSingle(W)), float(toSingle(H)), 1.0f, pen);
            drawFigures(view, backHalf, open, unit, colour, edge);
            break;
        }
        case 1:
            drawFigures(*disenho.at(0), frontHalf, open, unit, colour, edge);
            break;
        case 4:
            trayHeight = 1.0;
            AddTrays(0);
            disenho.at(0)->markGroupEnd();
            addPackDrawings();
            AddTrays(1);
            disenho.at(0)->markGroupEnd();
            break;
        default:
            break;
        }
    } catch (...) {
        WorkLimits::passStop();
        // What was appended stays; the caller goes on as after a normal return.
    }
}
