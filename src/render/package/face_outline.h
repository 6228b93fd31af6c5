#pragma once

// Where a flat package outline lies on a face of its box: the face code of a face/orientation
// table and the start and base of the figure. Shared by the rectangular and the round outlines.
// Private to render/package.

#include "platform/ref.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace FaceOutline {

// Row face + 6 x view; each row holds six face codes, field n for package orientation code n.
using FaceTable = std::array<std::string_view, 18>;

// The two letters for package orientation code n (empty outside 1 to 6). A row outside the table
// throws std::out_of_range.
inline std::string faceCode(const FaceTable &table, int32_t face, int32_t view, int32_t code)
{
    const int64_t row = int64_t(face) + 6 * int64_t(view);
    if (row < 0 || row >= int64_t(table.size()))
        throw std::out_of_range("outline row " + std::to_string(row));
    return NthField(table[size_t(row)], " ", code);
}

// One entry of a position table: a start (the figure's left edge) or a base (its lower edge)
// before the offsets, from the package position x, y, z, the box sizes L, W, H, the board width and
// the figure's sizes hs (across) and vs (down).
enum class Term : uint8_t {
    Zero,
    X, // x
    Y, // y
    Z, // z
    NegX, // -x
    NegY, // -y
    NegZ, // -z
    YUpFromW, // y - W + vs
    YUpFromWSizeFirst, // y + vs - W
    XUpFromL, // x - L + vs
    YDown, // y + vs
    XDown, // x + vs
    ZDown, // z + vs
    WLessBoardFromY, // W - boardWidth / 2 - hs - y
    HFromZ, // H - z - hs
    WFromY, // W - y - hs
    WLessY, // W - y
};

struct Position
{
    Term start;
    Term base;
};

// Row face + 6 x view, as the face tables.
using PositionTable = std::array<Position, 18>;

// Where a rectangular package's outline lies.
constexpr PositionTable packPositions = {{
    {Term::X, Term::NegZ}, // view 0
    {Term::Y, Term::NegZ},
    {Term::X, Term::YUpFromW},
    {Term::Z, Term::NegY},
    {Term::WLessBoardFromY, Term::XUpFromL},
    {Term::Z, Term::NegX},
    {Term::Y, Term::NegZ}, // view 1
    {Term::X, Term::NegZ},
    {Term::Z, Term::YUpFromW},
    {Term::X, Term::YUpFromW},
    {Term::Z, Term::XUpFromL},
    {Term::Y, Term::XUpFromL},
    {Term::X, Term::YDown}, // view 2
    {Term::Y, Term::XDown},
    {Term::X, Term::ZDown},
    {Term::HFromZ, Term::XDown},
    {Term::WFromY, Term::ZDown},
    {Term::HFromZ, Term::WLessY},
}};

// The same for a round package, whose view 0 face 2 sums its base in another order.
constexpr PositionTable roundPositions = [] {
    PositionTable t = packPositions;
    t[2].base = Term::YUpFromWSizeFirst;
    return t;
}();

// The value of one term; the box is read only where the term needs it (a Nil box throws
// NilObjectException there).
inline double termValue(Term t, const Package &p, const Ref<Box> &box, double hs, double vs)
{
    switch (t) {
    case Term::Zero:
        return 0;
    case Term::X:
        return p.x;
    case Term::Y:
        return p.y;
    case Term::Z:
        return p.z;
    case Term::NegX:
        return -p.x;
    case Term::NegY:
        return -p.y;
    case Term::NegZ:
        return -p.z;
    case Term::YUpFromW:
        return p.y - box->extwidth + vs;
    case Term::YUpFromWSizeFirst:
        return p.y + vs - box->extwidth;
    case Term::XUpFromL:
        return p.x - box->extlength + vs;
    case Term::YDown:
        return p.y + vs;
    case Term::XDown:
        return p.x + vs;
    case Term::ZDown:
        return p.z + vs;
    case Term::WLessBoardFromY:
        return box->extwidth - box->boardWidth / 2 - hs - p.y;
    case Term::HFromZ:
        return box->extheight - p.z - hs;
    case Term::WFromY:
        return box->extwidth - p.y - hs;
    case Term::WLessY:
        return box->extwidth - p.y;
    }
    return 0;
}

struct StartBase
{
    double start = 0;
    double base = 0;
};

// Start and base for a face 0 to 5 in a view 0 to 2; any other pair lies at 0, 0 (even where its
// row index falls inside the table).
inline StartBase startBase(const PositionTable &table, const Package &p, const Ref<Box> &box,
                           int32_t face, int32_t view, double hs, double vs)
{
    if (face < 0 || face > 5 || view < 0 || view > 2)
        return {0, 0};
    const Position &pos = table[size_t(face + 6 * view)];
    return {termValue(pos.start, p, box, hs, vs), termValue(pos.base, p, box, hs, vs)};
}

} // namespace FaceOutline
