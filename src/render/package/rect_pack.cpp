// A rectangular pack as a block with three filled faces, one design per package orientation code.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "records/package.h"

#include <array>

namespace {

// Indices into the sizes (length, width, height) and the face colours (c1, c2, c3).
enum class Dim : size_t { L, W, H };
enum class Face : size_t { C1, C2, C3 };

// The sizes along x, y and z and the colours of the left, right and top face, by design index
// (package orientation code minus 1). c1 spans length by width, c2 width by height, c3 length by
// height, in every pose.
struct Pose
{
    Dim a, b, c;
    Face left, right, top;
};

constexpr std::array<Pose, 6> poses = {{
    {Dim::W, Dim::H, Dim::L, Face::C3, Face::C1, Face::C2},
    {Dim::H, Dim::W, Dim::L, Face::C1, Face::C3, Face::C2},
    {Dim::L, Dim::W, Dim::H, Face::C2, Face::C3, Face::C1},
    {Dim::W, Dim::L, Dim::H, Face::C3, Face::C2, Face::C1},
    {Dim::H, Dim::L, Dim::W, Face::C1, Face::C2, Face::C3},
    {Dim::L, Dim::H, Dim::W, Face::C2, Face::C1, Face::C3},
}};

// The block of one pose: its left, right and top face, without element entries.
Ref<GraphicDesign> blockDesign(const Pose &pose, const std::array<double, 3> &sizes,
                               const std::array<Color, 3> &colours, int32_t unit)
{
    const auto size = [&sizes](Dim d) { return sizes[static_cast<size_t>(d)]; };
    const auto colour = [&colours](Face f) { return colours[static_cast<size_t>(f)]; };
    constexpr double k = Drafting::isoCos;
    const double a = size(pose.a), b = size(pose.b), c = size(pose.c);
    auto design = makeRef<GraphicDesign>();

    // Two opposite edges of each face; the figure's closing joins them.
    auto left = Drafting::newPen(unit, 1, Color {0}, 100, colour(pose.left), 100);
    left->AddLine(0, 0, 0, -c);
    left->AddLine(b * k, -c + b * 0.5, b * k, b * 0.5);
    design->FSclosed.push_back(left);

    auto right = Drafting::newPen(unit, 1, Color {0}, 100, colour(pose.right), 100);
    right->AddLine(b * k, b * 0.5, b * k, -c + b * 0.5);
    right->AddLine((a + b) * k, -c + (b - a) * 0.5, (a + b) * k, (b - a) * 0.5);
    design->FSclosed.push_back(right);

    auto top = Drafting::newPen(unit, 1, Color {0}, 100, colour(pose.top), 100);
    top->AddLine(0, -c, a * k, -c - a * 0.5);
    top->AddLine((a + b) * k, -c + (b - a) * 0.5, b * k, -c + b * 0.5);
    design->FSclosed.push_back(top);
    return design;
}

// Left, right, top: the faces paint in the order they were made.
void addShapeEntries(GraphicDesign &design)
{
    for (int32_t j = 0; j <= lastIndex(design.FSclosed); ++j)
        design.appendEntry(EntryKind::Shape, j);
}

} // namespace

void Package::drawRectangle()
{
    disenho.clear();
    for (const Pose &pose : poses)
        disenho.push_back(blockDesign(pose, {length, width, height}, {c1, c2, c3}, unit));
    for (const auto &design : disenho)
        addShapeEntries(*design);
}

Ref<GraphicDesign> Package::lyingRectBottle(int32_t code) const
{
    if (code < 1 || code > 6)
        return nullptr;
    Ref<GraphicDesign> design = blockDesign(poses[static_cast<size_t>(code - 1)],
                                            {length, width, height}, {c1, c4, c4}, unit);
    addShapeEntries(*design);
    return design;
}
