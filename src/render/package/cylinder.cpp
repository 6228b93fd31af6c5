// Cylinders: the sixteen-point isometric rings and the designs of the three poses (upright, lying
// along x, lying along y), each an end disc, a body figure and three shade bands.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "records/crow.h"
#include "records/package.h"
#include "render/package/package_figures.h"

#include <array>
#include <initializer_list>

using PackageFigures::RingPoint;

namespace {

// One coordinate of a ring point as a multiple of the diameter d: (base * d) * factor, less d when
// fromMinusD; a coordinate that is zero for every diameter is written as the text "0". The factors
// are the rounded decimals that give the drawings their exact digits: keep them as they are.
struct Coord
{
    enum Kind { Zero, Scaled, FromMinusD };
    Kind kind;
    double base;
    double factor;

    std::string text(double d) const
    {
        switch (kind) {
        case Zero:
            return "0";
        case Scaled:
            return Str((base * d) * factor);
        case FromMinusD:
            break;
        }
        return Str(-d + (base * d) * factor);
    }
};

constexpr Coord zero {Coord::Zero, 0, 0};
constexpr Coord s(double base, double factor = 1)
{
    return {Coord::Scaled, base, factor};
}
constexpr Coord m(double base, double factor = 1)
{
    return {Coord::FromMinusD, base, factor};
}

using Ring = std::array<std::array<Coord, 2>, 16>;
constexpr double q = 0.4330127015; // half the isometric cosine

// Plane z = 0 around (r, r, 0): the base of an upright cylinder.
constexpr Ring plane0 = {{
    {s(q), s(-0.25)},
    {s(q, 1.4588039), s(0.25, -1.3065629639999998)},
    {s(0.866025403), s(-0.5, 0.707106781)},
    {s(q, 2.5411961), s(-0.25, 1.3065629639999998)},
    {s(1.2990381045), s(-0.25)},
    {s(q, 3.306562964), s(0.25, -0.5411961)},
    {s(0.866025403, 1.707106781), zero},
    {s(q, 3.306562964), s(0.25, 0.5411961)},
    {s(1.2990381045), s(0.25)},
    {s(q, 2.5411961), s(0.25, 1.3065629639999998)},
    {s(0.866025403), s(0.5, 0.707106781)},
    {s(q, 1.4588039), s(0.25, 1.3065629639999998)},
    {s(q), s(0.25)},
    {s(q, 0.6934370360000002), s(0.25, 0.5411961)},
    {s(0.866025403, 0.292893219), zero},
    {s(q, 0.6934370360000001), s(0.25, -0.5411961)},
}};

// Plane x = 0 around (0, r, r): the near end of a cylinder lying along x.
constexpr Ring plane1 = {{
    {s(q), m(0.25)},
    {s(q, 1.3826834319999999), m(0.25, 1.534924368)},
    {s(q, 1.707106781), m(0.25, 2.292893219)},
    {s(q, 1.923879532), m(0.25, 3.158512668)},
    {s(0.866025403), zero},
    {s(q, 1.923879532), s(0.25, 0.6892463959999999)},
    {s(q, 1.707106781), s(0.25, 1.1213203429999998)},
    {s(q, 1.3826834319999999), s(0.25, 1.2304424959999998)},
    {s(q), s(0.25)},
    {s(q, 0.617316568), s(0.25, 0.4650756319999999)},
    {s(q, 0.292893219), s(0.25, -0.292893219)},
    {s(q, 0.07612046800000005), s(0.25, -1.158512668)},
    {zero, s(-0.5)},
    {s(q, 0.07612046800000005), s(0.25, -2.6892463959999997)},
    {s(q, 0.292893219), s(0.25, -3.121320343)},
    {s(q, 0.617316568), s(0.25, -3.2304424959999998)},
}};

// Plane y = 0 around (r, 0, r): the near end of a cylinder lying along y.
constexpr Ring plane2 = {{
    {s(q), s(-1.25)},
    {s(q, 1.3826834319999999), s(0.25, -5.230442496)},
    {s(q, 1.707106781), s(0.75, -1.707106781)},
    {s(q, 1.923879532), s(0.25, -4.689246396)},
    {s(0.866025403), s(-1)},
    {s(q, 1.923879532), s(0.25, -3.158512668)},
    {s(q, 1.707106781), s(0.25, -2.2928932189999998)},
    {s(q, 1.3826834319999999), s(0.25, -1.534924368)},
    {s(q), s(-0.25)},
    {s(q, 0.617316568), s(0.25, -0.7695575040000001)},
    {s(q, 0.292893219), s(0.75, -0.292893219)},
    {s(q, 0.07612046800000005), s(0.25, -1.3107536040000003)},
    {zero, s(-0.5)},
    {s(q, 0.07612046800000005), s(0.25, -2.841487332)},
    {s(q, 0.292893219), s(0.25, -3.7071067810000002)},
    {s(q, 0.617316568), s(0.25, -4.465075632)},
}};

constexpr std::array<const Ring *, 3> rings = {&plane0, &plane1, &plane2};

// Where a segment's ring points are drawn: as they are, lifted by the height (the top of an
// upright cylinder), or moved by the height along the lying cylinder's axis (its far end).
enum class At : uint8_t { Near, Lifted, Far };

struct Seg
{
    uint8_t from, to;
    At at;
};

// A figure's pen colour: c1, c4, or c4 darkened by the figure's shade factor.
enum class Paint : uint8_t { C1, C4, Shade };

struct Figure
{
    Paint paint;
    double factor;
    uint8_t count;
    std::array<Seg, 8> segs;
};

using enum At;

// The whole ring in c1: segments (0, 1), (2, 3) ... (14, 15).
constexpr Figure disc(At at)
{
    Figure f {Paint::C1, 0, 8, {}};
    for (uint8_t k = 0; k < 8; ++k)
        f.segs[k] = {uint8_t(2 * k), uint8_t(2 * k + 1), at};
    return f;
}
constexpr Figure band(double factor, uint8_t a, uint8_t b, At along)
{
    return {Paint::Shade, factor, 2, {{{a, b, along}, {b, a, Near}}}};
}
// The body figure: the part of the side in c4 itself.
constexpr Figure body(std::initializer_list<Seg> segs)
{
    Figure f {Paint::C4, 0, 0, {}};
    for (const Seg &s : segs)
        f.segs[f.count++] = s;
    return f;
}

struct Pose
{
    int32_t designIndex;
    int32_t plane;
    bool farEndDown; // the far end is drawn lower (along y) rather than higher (along x)
    bool discToFarEnd; // the end disc is drawn at the near end and then moved to the far end
    std::array<Figure, 5> figures; // in painting order
};

// Upright: the top disc, the visible side from the left silhouette, and bands darkening to the
// right silhouette.
constexpr Pose upright = {
    0,
    0,
    false,
    false,
    {{disc(Lifted),
      body({{14, 13, Near},
            {12, 11, Near},
            {10, 9, Near},
            {9, 10, Lifted},
            {11, 12, Lifted},
            {13, 14, Lifted}}),
      band(0.75, 9, 8, Lifted), band(0.625, 8, 7, Lifted), band(0.5, 7, 6, Lifted)}}};

// Lying along x: the upper side, bands darkening towards the lower edge, the near end disc last.
constexpr Pose alongX = {
    1,
    1,
    false,
    false,
    {{body({{14, 15, Near},
            {15, 0, Near},
            {1, 2, Near},
            {3, 4, Near},
            {4, 3, Far},
            {2, 1, Far},
            {0, 15, Far},
            {15, 14, Far}}),
      band(0.5, 7, 6, Far), band(0.625, 6, 5, Far), band(0.75, 5, 4, Far), disc(Near)}}};

// Lying along y: the bands first, then the upper side, then the far end disc facing the viewer.
constexpr Pose alongY = {2,
                         2,
                         true,
                         true,
                         {{band(0.5, 10, 9, Far), band(0.625, 11, 10, Far), band(0.75, 12, 11, Far),
                           body({{2, 1, Near},
                                 {1, 0, Near},
                                 {15, 14, Near},
                                 {13, 12, Near},
                                 {12, 13, Far},
                                 {14, 15, Far},
                                 {0, 1, Far},
                                 {1, 2, Far}}),
                           disc(Near)}}};

// The pose of a package orientation code; none for 2 or an unknown code.
const Pose *poseOf(int32_t code)
{
    switch (code) {
    case 3:
    case 4:
    case 1:
        return &upright;
    case 5:
        return &alongX;
    case 6:
        return &alongY;
    default:
        return nullptr;
    }
}

} // namespace

Ref<Crow> Package::getCylinderPoints(double d, int32_t plane) const
{
    auto ring = makeRef<Crow>();
    if (plane < 0 || plane > 2)
        return ring;
    for (const auto &[X, Y] : *rings[static_cast<size_t>(plane)])
        ring->info.push_back(X.text(d) + " " + Y.text(d));
    return ring;
}

void Package::drawCylinder()
{
    if (orientation == 0)
        orientation = 3;
    if (lastIndex(disenho) < 2)
        redim(disenho, 2);
    const Pose *pose = poseOf(orientation);
    if (!pose)
        return;

    // The design is in place before anything else is made: a failure leaves it partly drawn.
    auto design = makeRef<GraphicDesign>();
    disenho.at(static_cast<size_t>(pose->designIndex)) = design;
    const auto points = PackageFigures::ringPoints(*getCylinderPoints(diameter, pose->plane));

    const double h = height;
    const auto place = [&](uint8_t k, At at) -> RingPoint {
        const RingPoint &p = points.at(k);
        switch (at) {
        case At::Near:
            break;
        case At::Lifted:
            return {p.x, p.y - h};
        case At::Far:
            return {p.x + h * Drafting::isoCos, pose->farEndDown ? p.y + 0.5 * h : p.y - 0.5 * h};
        }
        return p;
    };

    for (size_t f = 0; f < pose->figures.size(); ++f) {
        const Figure &figure = pose->figures[f];
        const Color colour = figure.paint == Paint::C1 ? c1
            : figure.paint == Paint::C4                ? c4
                                                       : PackageFigures::shade(c4, figure.factor);
        auto pen = Drafting::newPen(unit, 1, colour, 100, colour, 100);
        for (size_t i = 0; i < figure.count; ++i) {
            const Seg &seg = figure.segs[i];
            const RingPoint a = place(seg.from, seg.at), b = place(seg.to, seg.at);
            pen->AddLine(a.x, a.y, b.x, b.y);
        }
        if (figure.paint == Paint::C1 && pose->discToFarEnd) {
            pen->setX(pen->X() + height * Drafting::isoCos);
            pen->setY(pen->Y() + 0.5 * height);
        }
        design->appendShape(pen);
        if (figure.paint == Paint::Shade)
            Yield();
    }
}
