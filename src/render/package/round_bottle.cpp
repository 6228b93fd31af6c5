// A round bottle standing upright: the back of the shoulder, the neck and cap, the front of the
// shoulder and the body, each a face in full colour and three bands darkening to the right.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/crow.h"
#include "records/package.h"
#include "render/package/package_figures.h"

#include <array>
#include <initializer_list>

using PackageFigures::RingPoint;

namespace {

// Which ring a point comes from: the body ring, or the cap ring centred over the body either by
// the cap inset added to its points or by the whole figure moved by it (the neck and cap).
enum class Ring : uint8_t { Body, Cap, CapMoved };
// Heights on the bottle: the base, the top of the body, the neck (rounded to single precision,
// or in double for the neck and cap) and the top of the cap.
enum class Level : uint8_t { Base, BodyTop, Neck, NeckDouble, Top };

struct Place
{
    Ring ring;
    Level level;
};

constexpr Place base {Ring::Body, Level::Base};
constexpr Place bodyTop {Ring::Body, Level::BodyTop};
constexpr Place neck {Ring::Cap, Level::Neck};
constexpr Place capTop {Ring::CapMoved, Level::Top};
constexpr Place capNeck {Ring::CapMoved, Level::NeckDouble};

struct Seg
{
    uint8_t from, to;
    Place at;
};

// A figure's colour: c1 or c4, in full or darkened by the factor.
struct Figure
{
    bool cap; // c1 rather than c4
    double factor; // 1: full colour
    uint8_t count;
    std::array<Seg, 8> segs;
};

constexpr Figure face(bool cap, std::initializer_list<Seg> segs)
{
    Figure f {cap, 1, 0, {}};
    for (const Seg &s : segs)
        f.segs[f.count++] = s;
    return f;
}
// A band over the ring points a and b: a to b at one place, back at the other.
constexpr Figure band(bool cap, double factor, uint8_t a, uint8_t b, Place first, Place second)
{
    return {cap, factor, 2, {{{a, b, first}, {b, a, second}}}};
}
constexpr Figure capDisc()
{
    Figure f {true, 1, 8, {}};
    for (uint8_t k = 0; k < 8; ++k)
        f.segs[k] = {uint8_t(2 * k), uint8_t(2 * k + 1), capTop};
    return f;
}

// In painting order.
constexpr std::array<Figure, 17> figures = {{
    // Back of the shoulder, from the left-most point over the far side to the right-most.
    face(false,
         {{3, 2, bodyTop},
          {1, 0, bodyTop},
          {15, 14, bodyTop},
          {14, 15, neck},
          {0, 1, neck},
          {2, 3, neck}}),
    band(false, 0.75, 4, 3, neck, bodyTop),
    band(false, 0.625, 5, 4, neck, bodyTop),
    band(false, 0.5, 6, 5, neck, bodyTop),
    // Neck and cap: the top disc and the front of a narrow cylinder.
    capDisc(),
    face(true,
         {{14, 13, capNeck},
          {12, 11, capNeck},
          {10, 9, capNeck},
          {9, 10, capTop},
          {11, 12, capTop},
          {13, 14, capTop}}),
    band(true, 0.75, 9, 8, capTop, capNeck),
    band(true, 0.625, 8, 7, capTop, capNeck),
    band(true, 0.5, 7, 6, capTop, capNeck),
    // Front of the shoulder.
    face(false,
         {{14, 13, bodyTop},
          {12, 11, bodyTop},
          {10, 9, bodyTop},
          {9, 10, neck},
          {11, 12, neck},
          {13, 14, neck}}),
    band(false, 0.75, 9, 8, neck, bodyTop),
    band(false, 0.625, 8, 7, neck, bodyTop),
    band(false, 0.5, 7, 6, neck, bodyTop),
    // Body; its top has no figure of its own, the shoulder covers it.
    face(false,
         {{14, 13, base},
          {12, 11, base},
          {10, 9, base},
          {9, 10, bodyTop},
          {11, 12, bodyTop},
          {13, 14, bodyTop}}),
    band(false, 0.75, 9, 8, bodyTop, base),
    band(false, 0.625, 8, 7, bodyTop, base),
    band(false, 0.5, 7, 6, bodyTop, base),
}};

} // namespace

void Package::drawBottle()
{
    // A failure keeps what was drawn until then; nothing of it reaches the caller.
    try {
        if (orientation == 0)
            orientation = 3;
        redim(disenho, -1);
        redim(disenho, 2);
        auto design = makeRef<GraphicDesign>();
        disenho.at(0) = design;

        // The distance between the centres of the cap ring and the body ring.
        const double inset = toSingle((diameter * Drafting::isoCos) * (1 - cap_diam));
        const auto bodyRing = PackageFigures::ringPoints(*getCylinderPoints(diameter, 0));
        const auto capRing = PackageFigures::ringPoints(*getCylinderPoints(cap_diam * diameter, 0));
        const double neckLevel = toSingle(height * (1 - cap));
        const double neckLevelDouble = (1 - cap) * height;
        const double bodyTopLevel = height * body;

        const auto place = [&](uint8_t k, Place at) -> RingPoint {
            const RingPoint &p = (at.ring == Ring::Body ? bodyRing : capRing).at(k);
            double level = 0;
            switch (at.level) {
            case Level::Base:
                return p;
            case Level::BodyTop:
                level = bodyTopLevel;
                break;
            case Level::Neck:
                level = neckLevel;
                break;
            case Level::NeckDouble:
                level = neckLevelDouble;
                break;
            case Level::Top:
                level = height;
                break;
            }
            return {at.ring == Ring::Cap ? p.x + inset : p.x, p.y - level};
        };

        for (const Figure &figure : figures) {
            const Color full = figure.cap ? c1 : c4;
            const Color colour =
                figure.factor == 1 ? full : PackageFigures::shade(full, figure.factor);
            auto pen = Drafting::newPen(unit, 1, colour, 100, colour, 100);
            for (size_t i = 0; i < figure.count; ++i) {
                const Seg &seg = figure.segs[i];
                const RingPoint a = place(seg.from, seg.at), b = place(seg.to, seg.at);
                pen->AddLine(a.x, a.y, b.x, b.y);
            }
            if (figure.segs[0].at.ring == Ring::CapMoved)
                pen->setX(inset);
            design->appendShape(pen);
            if (figure.factor != 1)
                Yield();
        }
    } catch (...) {
        WorkLimits::passStop();
    }
}
