/*
 * Colour shading and point projection for the box views. faceShades derives the end, side and flap
 * colours from one colour. Lengths resolves a vertex's named lengths for one box, and addFace
 * projects four corners and draws them as two separate segments.
 */
#include "render/box/box_geometry.h"

namespace BoxGeometry {

Color scaleColour(Color colour, double factor)
{
    return RGB(toInt32(colour.Red() * factor), toInt32(colour.Green() * factor),
               toInt32(colour.Blue() * factor));
}

FaceShades faceShades(Color colour)
{
    const double step = 0.1;
    const double darkFactor = 1.0 - step;
    const double lightFactor = 1.0 + step;
    FaceShades shades;
    shades.plain = colour;
    shades.dark = scaleColour(colour, darkFactor);
    // Only the light shade is clamped. A channel of 240 gives 216 when darkened, while lightening
    // it gives 264, which is clamped to 255.
    shades.light = RGB(toInt32(Min(colour.Red() * lightFactor, 255)),
                       toInt32(Min(colour.Green() * lightFactor, 255)),
                       toInt32(Min(colour.Blue() * lightFactor, 255)));
    return shades;
}

double Lengths::of(Ext e) const
{
    switch (e) {
    case Ext::Zero:
        return 0;
    case Ext::L:
        return L;
    case Ext::W:
        return W;
    case Ext::H:
        return H;
    case Ext::W48:
        return W48;
    case Ext::W52:
        return W52;
    case Ext::TapeA:
        return tapeA;
    case Ext::TapeB:
        return tapeB;
    case Ext::HalfH:
        return halfH;
    }
    // Reached only for a value outside the enum's named members, which resolves to length 0.
    return 0;
}

void addSegments(StraightShape &pen, const std::array<DrawnPoint, 4> &p)
{
    // Corners 2 and 3 are not joined, so each face is drawn as two parallel edges rather than a
    // closed outline.
    pen.addDLine(p[0].X, p[0].Y, p[1].X, p[1].Y);
    pen.addDLine(p[2].X, p[2].Y, p[3].X, p[3].Y);
}

void addFace(StraightShape &pen, const std::array<Vertex, 4> &corners, const Lengths &lengths)
{
    std::array<DrawnPoint, 4> p;
    for (size_t i = 0; i < 4; ++i)
        p[i] =
            project(lengths.of(corners[i].x), lengths.of(corners[i].y), lengths.of(corners[i].z));
    addSegments(pen, p);
}

} // namespace BoxGeometry
