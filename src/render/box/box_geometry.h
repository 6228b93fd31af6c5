#pragma once

// Shared arithmetic of the box views: the isometric projection of a box point, the face shades
// and the box code labels. Private to render/box.

#include "drawing/drafting.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "records/box_labels.h"

#include <array>
#include <cstdint>
#include <string>

namespace BoxGeometry {

// Half the isometric cosine, written as the decimal it is.
inline constexpr double isoCosHalf = 0.4330127015;

struct DrawnPoint
{
    double X = 0;
    double Y = 0;
};

// Where the box point (x, y, z) is drawn; Y grows downward.
inline DrawnPoint project(double x, double y, double z)
{
    return {(x + y) * Drafting::isoCos, (y - x) * 0.5 - z};
}

// The physical faces of a case; each keeps its shade whichever way the case lies.
enum class CaseFace { End, Side, Flap };

struct FaceShades
{
    Color dark; // end faces
    Color plain; // side faces
    Color light; // flap faces

    Color of(CaseFace face) const
    {
        switch (face) {
        case CaseFace::End:
            return dark;
        case CaseFace::Flap:
            return light;
        case CaseFace::Side:
            break;
        }
        return plain;
    }
};

// Each channel times the factor, through the Int32 conversion, recombined with RGB.
Color scaleColour(Color colour, double factor);
// Dark (x 0.9), plain and light (x 1.1, at most 255) shades of the box colour, step 0.1.
FaceShades faceShades(Color colour);

// Named lengths that the vertex tables use; resolved against one box.
enum class Ext : uint8_t {
    Zero,
    L, // extlength
    W, // extwidth
    H, // extheight
    W48, // 0.48 x W: edge of the near flap panel
    W52, // 0.52 x W: edge of the far flap panel
    TapeA, // (W - tape_w) / 2
    TapeB, // (W + tape_w) / 2
    HalfH, // H / 2: where the tape ends on the end face
};

struct Vertex
{
    Ext x, y, z;
};

// One closed figure of a view: the case face it shows and its corners, drawn as the segments
// 1 -> 2 and 3 -> 4.
struct FaceFigure
{
    CaseFace face;
    std::array<Vertex, 4> corners;
};

struct Lengths
{
    double L = 0, W = 0, H = 0;
    double W48 = 0, W52 = 0;
    double tapeA = 0, tapeB = 0, halfH = 0;

    double of(Ext e) const;
};

// The extents along x, y and z in the box view of each orientation code.
inline constexpr std::array<std::array<Ext, 3>, 6> viewAxes = {{
    {Ext::L, Ext::W, Ext::H},
    {Ext::W, Ext::L, Ext::H},
    {Ext::L, Ext::H, Ext::W},
    {Ext::H, Ext::L, Ext::W},
    {Ext::W, Ext::H, Ext::L},
    {Ext::H, Ext::W, Ext::L},
}};

// Adds the two segments 1 -> 2 and 3 -> 4 to the pen.
void addSegments(StraightShape &pen, const std::array<DrawnPoint, 4> &p);
// Adds the figure's two segments to the pen, each corner at its projection.
void addFace(StraightShape &pen, const std::array<Vertex, 4> &corners, const Lengths &lengths);

} // namespace BoxGeometry
