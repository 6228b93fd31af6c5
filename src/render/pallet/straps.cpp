// The strapping of a loaded pallet: four L-shaped top edge boards over the middle seven ninths of
// the load's top edges, and four grey straps (two along x, two along y) across the top that run
// down the visible sides to the footprint's top edge, and on a pallet at least as large as the
// load further down the pallet's own sides.
//
// Load points are measured from the load origin, footprint points from the footprint's minimum
// corner on the floor (the origin of the loaded pallet's design).

#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "platform/text.h"
#include "records/pallet.h"
#include "render/pallet/load_frame.h"

#include <vector>

using load_frame::Vertex;

namespace {

const Color strapGrey = RGB(179, 179, 179);

enum class Frame { Load, Footprint, BackEdgeEnd };

struct Point
{
    Frame frame;
    Vertex v;
};

Point L(double x, double y, double z)
{
    return {Frame::Load, {x, y, z}};
}

Point F(double x, double y, double z)
{
    return {Frame::Footprint, {x, y, z}};
}

struct Figure
{
    Point p[4];
};

// Draws one four-vertex figure P1-P2, P3-P4.
class StrapSink
{
public:
    StrapSink(Pallet &pallet, GraphicDesign &design, double originX, double originY, double Wy,
              double D)
        : pallet_(pallet)
        , design_(design)
        , originX_(originX)
        , originY_(originY)
        , Wy_(Wy)
        , D_(D)
    { }

    void figure(Color fill, const Point (&p)[4])
    {
        Ref<StraightShape> pen = pallet_.newPen(pallet_.unit, 1, RGB(0, 0, 0), 100, fill, 100);
        double X[4], Y[4];
        for (int k = 0; k < 4; ++k)
            project(p[k], X[k], Y[k]);
        pen->addDLine(X[0], Y[0], X[1], Y[1]);
        pen->addDLine(X[2], Y[2], X[3], Y[3]);
        design_.FSclosed.push_back(pen);
    }

private:
    void project(const Point &p, double &X, double &Y) const
    {
        switch (p.frame) {
        case Frame::Load:
            X = load_frame::screenX(originX_, p.v);
            Y = load_frame::screenY(originY_, p.v);
            break;
        case Frame::Footprint:
            X = load_frame::screenX(0, p.v);
            Y = load_frame::screenY(0, p.v);
            break;
        case Frame::BackEdgeEnd:
            // The load point (0, 8Wy/9, D), with its constants premultiplied (8 times the cosine).
            X = originX_ + 6.928203224 * Wy_ / 9;
            Y = originY_ - D_ + 4 * Wy_ / 9;
            break;
        }
    }

    Pallet &pallet_;
    GraphicDesign &design_;
    double originX_, originY_, Wy_, D_;
};

} // namespace

Ref<GraphicDesign> Pallet::createStraps(int32_t view, double originX, double originY,
                                        double loadTop)
{
    auto design = makeRef<GraphicDesign>();
    const load_frame::Lumber wood = load_frame::lumber(unit);
    const double T = wood.thickness, G = wood.leg, S = wood.strapWidth;
    double Lx, Wy;
    load_frame::footprint(*this, view, Lx, Wy);
    const double D = loadTop;
    const double H = palletheight;
    double Mx = 0, My = 0;
    if (view == 0) {
        Mx = Max(palletlength, loadlength);
        My = Max(palletwidth, loadwidth);
    } else if (view == 1) {
        Mx = Max(palletwidth, loadwidth);
        My = Max(palletlength, loadlength);
    }

    const double x1 = Lx / 9, x8 = 8 * Lx / 9, y1 = Wy / 9, y8 = 8 * Wy / 9;
    const double top = D + T, foot = D + T - G; // the boards' top; the hanging legs' foot
    const Point backEnd {Frame::BackEdgeEnd, {0, y8, D}};
    const std::vector<Figure> boards = {
        // back edge board (y = 0): top, end, inner side
        {{L(x1, -T, top), L(x8, -T, top), L(x8, G - T, top), L(x1, G - T, top)}},
        {{L(x1, 0, D), L(x1, -T, top), L(x1, G - T, top), L(x1, G - T, D)}},
        {{L(x1, G - T, D), L(x1, G - T, top), L(x8, G - T, top), L(x8, G - T, D)}},
        // far edge board (x = Lx): top, inner side, end
        {{L(Lx - G + T, y1, top), L(Lx + T, y1, top), L(Lx + T, y8, top), L(Lx - G + T, y8, top)}},
        {{L(Lx - G + T, y1, D), L(Lx - G + T, y1, top), L(Lx - G + T, y8, top),
          L(Lx - G + T, y8, D)}},
        {{L(Lx - G + T, y8, D), L(Lx - G + T, y8, top), L(Lx + T, y8, top), L(Lx, y8, D)}},
        // right edge board (y = Wy): top, lying leg's end, hanging leg's end and outer face
        {{L(x1, Wy - G + T, top), L(x8, Wy - G + T, top), L(x8, Wy + T, top), L(x1, Wy + T, top)}},
        {{L(x1, Wy - G + T, D), L(x1, Wy - G + T, top), L(x1, Wy + T, top), L(x1, Wy, D)}},
        {{L(x1, Wy, D), L(x1, Wy + T, top), L(x1, Wy + T, foot), L(x1, Wy, foot)}},
        {{L(x1, Wy + T, foot), L(x1, Wy + T, top), L(x8, Wy + T, top), L(x8, Wy + T, foot)}},
        // left edge board (x = 0): top, lying leg's end, hanging leg's end and outer face
        {{L(-T, y1, top), L(G - T, y1, top), L(G - T, y8, top), L(-T, y8, top)}},
        {{L(-T, y8, top), backEnd, L(G - T, y8, D), L(G - T, y8, top)}},
        {{L(-T, y8, top), backEnd, L(0, y8, foot), L(-T, y8, foot)}},
        {{L(-T, y8, top), L(-T, y8, foot), L(-T, y1, foot), L(-T, y1, top)}},
    };

    std::vector<Figure> straps;
    for (double f : {2.5, 6.5}) { // top bands across y
        const double x = f * Lx / 9;
        straps.push_back({{L(x - S / 2, -T, top), L(x - S / 2, Wy + T, top),
                           L(x + S / 2, Wy + T, top), L(x + S / 2, -T, top)}});
    }
    for (double f : {2.5, 6.5}) { // top bands across x
        const double y = f * Wy / 9;
        straps.push_back({{L(-T, y - S / 2, top), L(Lx + T, y - S / 2, top),
                           L(Lx + T, y + S / 2, top), L(-T, y + S / 2, top)}});
    }
    for (double f : {2.5, 6.5}) { // side bands of the straps along x, on the left face side
        const double y = f * Wy / 9, m = f * My / 9;
        straps.push_back({{F(0, m - S / 2, H), L(-T, y - S / 2, top), L(-T, y + S / 2, top),
                           F(0, m + S / 2, H)}});
    }
    for (double f : {2.5, 6.5}) { // side bands of the straps along y, on the right face side
        const double x = f * Lx / 9, m = f * Mx / 9;
        straps.push_back({{F(m - S / 2, My, H), L(x - S / 2, Wy + T, top),
                           L(x + S / 2, Wy + T, top), F(m + S / 2, My, H)}});
    }

    StrapSink sink(*this, *design, originX, originY, Wy, D);
    for (const auto &b : boards)
        sink.figure(Globals::ppc.at(6), b.p);
    for (const auto &s : straps)
        sink.figure(strapGrey, s.p);

    // Down the pallet's own sides only where the footprint is the pallet.
    if (palletlength >= loadlength && palletwidth >= loadwidth)
        createStrapDetails(design, S, Mx, My, palletheight);

    load_frame::listFigures(*design);
    return design;
}

void Pallet::createStrapDetails(const Ref<GraphicDesign> &design, double strapWidth, double extentX,
                                double extentY, double deckHeight)
{
    const double S = strapWidth, H = deckHeight;
    std::vector<Figure> pieces;
    for (double f : {2.5, 6.5}) { // straps along x, down the left side to the cross boards
        const double y = f * extentY / 9;
        pieces.push_back({{F(0, y - S / 2, 0.75 * H), F(0, y - S / 2, H), F(0, y + S / 2, H),
                           F(0, y + S / 2, 0.75 * H)}});
    }
    for (double f : {2.5, 6.5}) { // straps along y, down the right side to the deck's underside
        const double x = f * extentX / 9;
        pieces.push_back({{F(x - S / 2, extentY, 0.875 * H), F(x - S / 2, extentY, H),
                           F(x + S / 2, extentY, H), F(x + S / 2, extentY, 0.875 * H)}});
    }
    StrapSink sink(*this, *design, 0, 0, 0, 0);
    for (const auto &p : pieces)
        sink.figure(strapGrey, p.p);
}
