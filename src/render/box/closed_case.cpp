// The closed slotted case in its six box views: upright (views 0 and 1) with the flap seam and
// the code labels, and on its side (views 2 to 5) with the flap face split into two panels.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "records/box.h"
#include "render/box/box_geometry.h"

#include <array>

using namespace BoxGeometry;

namespace {

constexpr Color black {0};

// Upright views: left, top and right face.
using UprightView = std::array<FaceFigure, 3>;

constexpr UprightView uprightView0 = {{
    {CaseFace::End,
     {{{Ext::Zero, Ext::Zero, Ext::Zero},
       {Ext::Zero, Ext::Zero, Ext::H},
       {Ext::Zero, Ext::W, Ext::H},
       {Ext::Zero, Ext::W, Ext::Zero}}}},
    {CaseFace::Flap,
     {{{Ext::Zero, Ext::Zero, Ext::H},
       {Ext::L, Ext::Zero, Ext::H},
       {Ext::L, Ext::W, Ext::H},
       {Ext::Zero, Ext::W, Ext::H}}}},
    {CaseFace::Side,
     {{{Ext::Zero, Ext::W, Ext::Zero},
       {Ext::Zero, Ext::W, Ext::H},
       {Ext::L, Ext::W, Ext::H},
       {Ext::L, Ext::W, Ext::Zero}}}},
}};

constexpr UprightView uprightView1 = {{
    {CaseFace::Side,
     {{{Ext::Zero, Ext::Zero, Ext::Zero},
       {Ext::Zero, Ext::Zero, Ext::H},
       {Ext::Zero, Ext::L, Ext::H},
       {Ext::Zero, Ext::L, Ext::Zero}}}},
    {CaseFace::Flap,
     {{{Ext::Zero, Ext::Zero, Ext::H},
       {Ext::W, Ext::Zero, Ext::H},
       {Ext::W, Ext::L, Ext::H},
       {Ext::Zero, Ext::L, Ext::H}}}},
    {CaseFace::End,
     {{{Ext::Zero, Ext::L, Ext::Zero},
       {Ext::Zero, Ext::L, Ext::H},
       {Ext::W, Ext::L, Ext::H},
       {Ext::W, Ext::L, Ext::Zero}}}},
}};

// Views on the side: end face, side face and the two flap panels, in each view's painting order.
using SideView = std::array<FaceFigure, 4>;

constexpr std::array<SideView, 4> sideViews = {{
    // view 2 (L, H, W): flap face on the right (y = H), split along z
    {{
        {CaseFace::End,
         {{{Ext::Zero, Ext::Zero, Ext::Zero},
           {Ext::Zero, Ext::Zero, Ext::W},
           {Ext::Zero, Ext::H, Ext::W},
           {Ext::Zero, Ext::H, Ext::Zero}}}},
        {CaseFace::Side,
         {{{Ext::Zero, Ext::Zero, Ext::W},
           {Ext::L, Ext::Zero, Ext::W},
           {Ext::L, Ext::H, Ext::W},
           {Ext::Zero, Ext::H, Ext::W}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::H, Ext::W52},
           {Ext::Zero, Ext::H, Ext::W},
           {Ext::L, Ext::H, Ext::W},
           {Ext::L, Ext::H, Ext::W52}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::H, Ext::Zero},
           {Ext::Zero, Ext::H, Ext::W48},
           {Ext::L, Ext::H, Ext::W48},
           {Ext::L, Ext::H, Ext::Zero}}}},
    }},
    // view 3 (H, L, W): flap face on the left (x = 0), split along z
    {{
        {CaseFace::Side,
         {{{Ext::Zero, Ext::Zero, Ext::W},
           {Ext::H, Ext::Zero, Ext::W},
           {Ext::H, Ext::L, Ext::W},
           {Ext::Zero, Ext::L, Ext::W}}}},
        {CaseFace::End,
         {{{Ext::Zero, Ext::L, Ext::Zero},
           {Ext::Zero, Ext::L, Ext::W},
           {Ext::H, Ext::L, Ext::W},
           {Ext::H, Ext::L, Ext::Zero}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::Zero, Ext::W52},
           {Ext::Zero, Ext::Zero, Ext::W},
           {Ext::Zero, Ext::L, Ext::W},
           {Ext::Zero, Ext::L, Ext::W52}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::Zero, Ext::Zero},
           {Ext::Zero, Ext::Zero, Ext::W48},
           {Ext::Zero, Ext::L, Ext::W48},
           {Ext::Zero, Ext::L, Ext::Zero}}}},
    }},
    // view 4 (W, H, L): flap face on the right (y = H), split along x
    {{
        {CaseFace::End,
         {{{Ext::Zero, Ext::Zero, Ext::L},
           {Ext::W, Ext::Zero, Ext::L},
           {Ext::W, Ext::H, Ext::L},
           {Ext::Zero, Ext::H, Ext::L}}}},
        {CaseFace::Side,
         {{{Ext::Zero, Ext::Zero, Ext::Zero},
           {Ext::Zero, Ext::Zero, Ext::L},
           {Ext::Zero, Ext::H, Ext::L},
           {Ext::Zero, Ext::H, Ext::Zero}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::H, Ext::Zero},
           {Ext::Zero, Ext::H, Ext::L},
           {Ext::W48, Ext::H, Ext::L},
           {Ext::W48, Ext::H, Ext::Zero}}}},
        {CaseFace::Flap,
         {{{Ext::W52, Ext::H, Ext::Zero},
           {Ext::W52, Ext::H, Ext::L},
           {Ext::W, Ext::H, Ext::L},
           {Ext::W, Ext::H, Ext::Zero}}}},
    }},
    // view 5 (H, W, L): flap face on the left (x = 0), split along y
    {{
        {CaseFace::End,
         {{{Ext::Zero, Ext::Zero, Ext::L},
           {Ext::H, Ext::Zero, Ext::L},
           {Ext::H, Ext::W, Ext::L},
           {Ext::Zero, Ext::W, Ext::L}}}},
        {CaseFace::Side,
         {{{Ext::Zero, Ext::W, Ext::Zero},
           {Ext::Zero, Ext::W, Ext::L},
           {Ext::H, Ext::W, Ext::L},
           {Ext::H, Ext::W, Ext::Zero}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::Zero, Ext::Zero},
           {Ext::Zero, Ext::Zero, Ext::L},
           {Ext::Zero, Ext::W48, Ext::L},
           {Ext::Zero, Ext::W48, Ext::Zero}}}},
        {CaseFace::Flap,
         {{{Ext::Zero, Ext::W52, Ext::Zero},
           {Ext::Zero, Ext::W52, Ext::L},
           {Ext::Zero, Ext::W, Ext::L},
           {Ext::Zero, Ext::W, Ext::Zero}}}},
    }},
}};

Lengths caseLengths(const Box &box)
{
    Lengths lengths;
    lengths.L = box.extlength;
    lengths.W = box.extwidth;
    lengths.H = box.extheight;
    lengths.W48 = 0.48 * lengths.W;
    lengths.W52 = 0.52 * lengths.W;
    return lengths;
}

// View 5 draws its split points with products of W and constants formed once, not from the
// split point's coordinates.
struct SplitProducts
{
    double isoCos48 = Drafting::isoCos * 0.48;
    double isoCos52 = Drafting::isoCos * 0.52;
    double half48 = 0.5 * 0.48;
    double half52 = 0.5 * 0.52;
};

DrawnPoint projectView5(const Vertex &v, const Lengths &lengths, const SplitProducts &k)
{
    // In view 5 every split point lies on the left face (x = 0) with the split along y.
    if (v.y == Ext::W48)
        return {lengths.W * k.isoCos48, lengths.W * k.half48 - lengths.of(v.z)};
    if (v.y == Ext::W52)
        return {lengths.W * k.isoCos52, lengths.W * k.half52 - lengths.of(v.z)};
    return project(lengths.of(v.x), lengths.of(v.y), lengths.of(v.z));
}

void buildUpright(Box &box, int32_t view, const UprightView &faces)
{
    const FaceShades shades = faceShades(box.colour);
    box.disenho.at(view) = makeRef<GraphicDesign>();
    const Ref<GraphicDesign> design = box.disenho.at(view);
    const Lengths lengths = caseLengths(box);
    const double L = lengths.L;
    const double W = lengths.W;
    const double H = lengths.H;
    const double c = Drafting::isoCos;

    for (const FaceFigure &figure : faces) {
        Ref<StraightShape> pen =
            Drafting::newPen(box.unit, 1, black, 100, shades.of(figure.face), 100);
        addFace(*pen, figure.corners, lengths);
        design->appendShape(pen);
    }

    // The flap seam runs along the length at half the width of the top face.
    Ref<LineShape> seam;
    if (view == 0)
        seam = Drafting::drawVectorLine(W * isoCosHalf, -H + W * 0.25, (L + W * 0.5) * c,
                                        -H + (W * 0.5 - L) * 0.5, box.unit, 5, black, 100,
                                        box.colour, 100);
    else
        seam = Drafting::drawVectorLine(W * isoCosHalf, -H - W * 0.25, (L + W * 0.5) * c,
                                        -H + (L - W * 0.5) * 0.5, box.unit, 5, black, 100,
                                        box.colour, 100);
    design->appendLine(seam);

    const std::string bracket = bracketLabel(box.code);
    if (!bracket.empty())
        box.addText(design, view, bracket, 1, 0);
    const std::string parenthesis = parenthesisLabel(box.code);
    if (!parenthesis.empty())
        box.addText(design, view, parenthesis, 2, static_cast<int32_t>(design->texto.size()));

    // Nothing reads the group: it holds the view's own labels rather than every letter again.
    box.closedRSCdwg.at(view) = design->spitGroup2DSharingTexts(box.closedRSCdwg.at(view));
}

void buildOnSide(Box &box, int32_t view)
{
    const FaceShades shades = faceShades(box.colour);
    box.disenho.at(view) = makeRef<GraphicDesign>();
    const Ref<GraphicDesign> design = box.disenho.at(view);
    const Lengths lengths = caseLengths(box);
    const SplitProducts products;

    for (const FaceFigure &figure : sideViews.at(view - 2)) {
        Ref<StraightShape> pen =
            Drafting::newPen(box.unit, 1, black, 100, shades.of(figure.face), 100);
        if (view == 5) {
            std::array<DrawnPoint, 4> p;
            for (size_t i = 0; i < 4; ++i)
                p[i] = projectView5(figure.corners[i], lengths, products);
            addSegments(*pen, p);
        } else {
            addFace(*pen, figure.corners, lengths);
        }
        design->FSclosed.push_back(pen);
    }
    // The figures first, then one entry each.
    for (size_t i = design->elements.size(); i < design->FSclosed.size(); ++i) {
        design->appendEntry(EntryKind::Shape, static_cast<int32_t>(i));
        Yield();
    }

    box.closedRSCdwg.at(view) = design->spitGroup2D(box.closedRSCdwg.at(view));
}

} // namespace

void Box::closedRSC0()
{
    buildUpright(*this, 0, uprightView0);
}

void Box::closedRSC1()
{
    buildUpright(*this, 1, uprightView1);
}

void Box::closedRSC2()
{
    buildOnSide(*this, 2);
}

void Box::closedRSC3()
{
    buildOnSide(*this, 3);
}

void Box::closedRSC4()
{
    buildOnSide(*this, 4);
}

void Box::closedRSC5()
{
    buildOnSide(*this, 5);
}
