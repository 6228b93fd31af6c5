// The box as a plain closed block: the three visible faces appended to existing box views, in
// copies of a pen or in the shades of the box colour.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "render/box/box_geometry.h"

#include <array>

using namespace BoxGeometry;

namespace {

// The visible faces of a block with extents A, B, C along x, y, z.
constexpr std::array<Vertex, 4> leftFace = {{{Ext::Zero, Ext::Zero, Ext::Zero},
                                             {Ext::Zero, Ext::Zero, Ext::H},
                                             {Ext::Zero, Ext::W, Ext::H},
                                             {Ext::Zero, Ext::W, Ext::Zero}}};
constexpr std::array<Vertex, 4> rightFace = {{{Ext::Zero, Ext::W, Ext::Zero},
                                              {Ext::Zero, Ext::W, Ext::H},
                                              {Ext::L, Ext::W, Ext::H},
                                              {Ext::L, Ext::W, Ext::Zero}}};
constexpr std::array<Vertex, 4> topFace = {{{Ext::Zero, Ext::Zero, Ext::H},
                                            {Ext::L, Ext::Zero, Ext::H},
                                            {Ext::L, Ext::W, Ext::H},
                                            {Ext::Zero, Ext::W, Ext::H}}};

// The case face that the left, right and top face of each view shows.
constexpr std::array<std::array<CaseFace, 3>, 6> coverFaces = {{
    {CaseFace::End, CaseFace::Side, CaseFace::Flap},
    {CaseFace::Side, CaseFace::End, CaseFace::Flap},
    {CaseFace::End, CaseFace::Flap, CaseFace::Side},
    {CaseFace::Flap, CaseFace::End, CaseFace::Side},
    {CaseFace::Side, CaseFace::Flap, CaseFace::End},
    {CaseFace::Flap, CaseFace::Side, CaseFace::End},
}};

} // namespace

void Box::addRectangularCovers(const Ref<StraightShape> &pen, bool allViews, bool shaded)
{
    try {
        FaceShades shades;
        if (shaded)
            shades = faceShades(colour);

        const int32_t last = static_cast<int32_t>(disenho.size()) - 1;
        int32_t first = 0;
        int32_t stop = last;
        if (!allViews) {
            if (orientation > last)
                return;
            first = orientation;
            stop = orientation;
        }

        const Lengths box = [this] {
            Lengths l;
            l.L = extlength;
            l.W = extwidth;
            l.H = extheight;
            return l;
        }();

        for (int32_t k = first; k <= stop; ++k) {
            const Ref<GraphicDesign> view = disenho.at(k);
            // The block's extents in this view stand in for L, W and H of the face tables.
            Lengths frame;
            const auto &axes = viewAxes.at(k);
            frame.L = box.of(axes[0]);
            frame.W = box.of(axes[1]);
            frame.H = box.of(axes[2]);

            const std::array<const std::array<Vertex, 4> *, 3> faces = {&leftFace, &rightFace,
                                                                        &topFace};
            for (size_t f = 0; f < 3; ++f) {
                Ref<StraightShape> facePen = shaded
                    ? Drafting::newPen(unit, 1, Color {0}, 100, shades.of(coverFaces.at(k)[f]), 100)
                    : Drafting::copyPen(pen);
                addFace(*facePen, *faces[f], frame);
                view->appendShape(facePen);
            }

            if (k == 0 || k == 1) {
                const std::string bracket = bracketLabel(code);
                if (!bracket.empty())
                    addText(view, k, bracket, 1, static_cast<int32_t>(view->texto.size()));
                const std::string parenthesis = parenthesisLabel(code);
                if (!parenthesis.empty())
                    addText(view, k, parenthesis, 2, static_cast<int32_t>(view->texto.size()));
            }
        }
    } catch (...) {
        WorkLimits::passStop();
        // A partial drawing stays; the caller goes on.
    }
}
