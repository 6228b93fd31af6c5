// The tape of a closed slotted case: a seam strip along the flap face and an end strip folded
// down the visible end face to half the height, one tape design per box view.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "render/box/box_geometry.h"

#include <array>

using namespace BoxGeometry;

namespace {

// The two strips of each view, in painting order; corners in the frame of the box view.
using TapeView = std::array<std::array<Vertex, 4>, 2>;

constexpr Ext O = Ext::Zero;
constexpr Ext a = Ext::TapeA;
constexpr Ext b = Ext::TapeB;
constexpr Ext h = Ext::HalfH;
constexpr Ext L = Ext::L;
constexpr Ext H = Ext::H;

constexpr std::array<TapeView, 6> tapeViews = {{
    // 0 (L, W, H): end strip on the left face, then the seam strip on top
    {{{{{O, a, h}, {O, a, H}, {O, b, H}, {O, b, h}}},
      {{{O, a, H}, {L, a, H}, {L, b, H}, {O, b, H}}}}},
    // 1 (W, L, H): seam strip on top, then the end strip on the right face
    {{{{{a, O, H}, {a, L, H}, {b, L, H}, {b, O, H}}},
      {{{a, L, h}, {a, L, H}, {b, L, H}, {b, L, h}}}}},
    // 2 (L, H, W): end strip on the left face, then the seam strip on the right face
    {{{{{O, h, a}, {O, h, b}, {O, H, b}, {O, H, a}}},
      {{{O, H, a}, {O, H, b}, {L, H, b}, {L, H, a}}}}},
    // 3 (H, L, W): seam strip on the left face, then the end strip on the right face
    {{{{{O, O, a}, {O, O, b}, {O, L, b}, {O, L, a}}},
      {{{O, L, a}, {O, L, b}, {h, L, b}, {h, L, a}}}}},
    // 4 (W, H, L): end strip on top, then the seam strip on the right face
    {{{{{a, h, L}, {b, h, L}, {b, H, L}, {a, H, L}}},
      {{{a, H, O}, {a, H, L}, {b, H, L}, {b, H, O}}}}},
    // 5 (H, W, L): seam strip on the left face, then the end strip on top
    {{{{{O, a, O}, {O, a, L}, {O, b, L}, {O, b, O}}},
      {{{O, a, L}, {h, a, L}, {h, b, L}, {O, b, L}}}}},
}};

} // namespace

void Box::tapeBox()
{
    try {
        Lengths lengths;
        lengths.L = extlength;
        lengths.W = extwidth;
        lengths.H = extheight;
        lengths.tapeA = (lengths.W - tape_w) / 2;
        lengths.tapeB = (lengths.W + tape_w) / 2;
        lengths.halfH = lengths.H / 2;

        // Built aside and swapped in, so a rebuild replaces the six designs.
        std::vector<Ref<GraphicDesign>> designs;
        for (const TapeView &view : tapeViews) {
            Ref<GraphicDesign> design = makeRef<GraphicDesign>();
            for (const auto &strip : view) {
                Ref<StraightShape> pen = Drafting::newPen(unit, 1, Color {0}, 100, tape_col, 75);
                addFace(*pen, strip, lengths);
                design->appendShape(pen);
            }
            designs.push_back(design);
        }
        cintas = std::move(designs);
    } catch (...) {
        WorkLimits::passStop();
        // The tape designs stay as they were.
    }
}
