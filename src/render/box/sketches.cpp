// Light-weight products of a box beside its views: bare-block sketches per orientation code and a
// raster picture of one box view.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "records/box.h"
#include "records/orientation.h"

#include <stdexcept>

namespace {

// The box's extents along x, y and z in the view of orientation code k.
OrientedSizes viewExtents(const Box &box, int32_t k)
{
    OrientedSizes s;
    if (!orientedSizes(k, box.extlength, box.extwidth, box.extheight, s))
        throw std::out_of_range("box view " + std::to_string(k));
    return s;
}

// One unshaded face of a sketch: three segments, closed by the figure.
Ref<StraightShape> sketchFace(Color colour, double x0, double y0, double x1, double y1, double x2,
                              double y2, double x3, double y3)
{
    auto face = makeRef<StraightShape>();
    face->addDLine(x0, y0, x1, y1);
    face->addDLine(x1, y1, x2, y2);
    face->addDLine(x2, y2, x3, y3);
    face->Border = 100;
    face->BorderColor = Color {0};
    face->FillColor = colour;
    return face;
}

// Holds the box's orientation code at 0 while its views are built: the builders draw every view
// from the box's own frame.
void buildViewsUnturned(Box &box)
{
    const int32_t kept = box.orientation;
    box.orientation = 0;
    box.initBoxSketches();
    box.orientation = kept;
}

} // namespace

void Box::createBoxSketches()
{
    const double c = Drafting::isoCos;
    for (int32_t k = 0; k <= 5; ++k) {
        const OrientedSizes s = viewExtents(*this, k);
        const double g = s.x, f = s.y, d = s.z;
        auto group = makeRef<Group2D>();
        boxSketch3D.push_back(group);
        // Left face (x = 0), right face (y = f), top face (z = d).
        group->Append(sketchFace(colour, 0, 0, 0, -d, c * f, 0.5 * f - d, c * f, 0.5 * f));
        group->Append(sketchFace(colour, c * f, 0.5 * f, c * f, 0.5 * f - d, c * (f + g),
                                 0.5 * (f - g) - d, c * (f + g), 0.5 * (f - g)));
        group->Append(sketchFace(colour, 0, -d, c * g, -d - 0.5 * g, c * (g + f),
                                 -d - 0.5 * (g - f), c * f, -d + 0.5 * f));
    }
}

void Box::quickPic(double scale, int32_t view)
{
    if (lastIndex(disenho) < 5)
        buildViewsUnturned(*this);
    if (!disenho.at(view))
        buildViewsUnturned(*this);
    const GraphicDesign &design = *disenho.at(view);

    // Sized by the view's own extents, so that views lying on a side are not clipped.
    const OrientedSizes s = viewExtents(*this, view);
    const int32_t width = toInt32(((s.x + s.y) * Drafting::isoCos) * scale);
    const int32_t height = toInt32(scale * (0.5 * (s.x + s.y) + s.z));
    auto picture = makeRef<Picture>(width, height, 32);
    picture->Transparent = 1;
    Ref<Group2D> drawing = design.spitGroup2D(nullptr);
    drawing->Scale = scale;

    if (lastIndex(Pic3D) < view)
        redim(Pic3D, view);
    Pic3D.at(view) = picture;
    if (lastIndex(boxSketch3D) < view)
        redim(boxSketch3D, view);
    boxSketch3D.at(view) = drawing;

    if (lastIndex(border) < 5)
        refreshBorders();
    const int32_t top = toInt32(height - (0.5 * scale) * (border.at(4) - border.at(1)));
    picture->graphics().DrawObject(*drawing, 0, top);
}
