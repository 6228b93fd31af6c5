// The empty pallet base: a block pallet (dwgType 0, 45 faces) or a plain block (dwgType 1, 3
// faces), in pallet view 0 (length along x) or 1 (width along x).
//
// Every vertex is computed in screen coordinates directly, with the groupings and premultiplied
// constants below; projecting the 3D corners instead can differ in the last bits, and the faces
// are compared bit for bit after the Single rounding of addDLine.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/text.h"
#include "records/pallet.h"

namespace {

constexpr double c = Drafting::isoCos;
constexpr double c4_9 = 0.3849001791111111; // 4/9 of c
constexpr double c5_9 = 0.48112522388888884; // 5/9 of c
constexpr double h4_9 = 0.2222222222222222; // 4/9 of 0.5
constexpr double h5_9 = 0.2777777777777778; // 5/9 of 0.5
constexpr double f4_9 = 0.4444444444444444;
constexpr double f5_9 = 0.5555555555555556;

struct Pt
{
    double x;
    double y;
};

// Appends one pallet face P1-P2, P3-P4 to the scratch design.
class FaceSink
{
public:
    // Holds a reference to the pallet, so a sink must not outlive it, and its own handle to the
    // design being filled.
    FaceSink(Pallet &pallet, const Ref<GraphicDesign> &design)
        : pallet_(pallet)
        , design_(design)
    { }

    // The corners are passed in order round the face: P1-P2 is one edge and P3-P4 the edge
    // opposite it, running back.
    void face(Pt p1, Pt p2, Pt p3, Pt p4)
    {
        // Style read per face: nothing changes it during a build.
        Ref<StraightShape> pen =
            pallet_.newPen(pallet_.unit, 1, RGB(0, 0, 0), 100, pallet_.palletcolor, pallet_.opac_);
        pen->addDLine(p1.x, p1.y, p2.x, p2.y);
        pen->addDLine(p3.x, p3.y, p4.x, p4.y);
        // The shape is pushed before its entry is written, so lastIndex gives this shape's own
        // index; the first face of a build is "shape 0".
        design_->FSclosed.push_back(pen);
        design_->elements.push_back("shape " + Str(lastIndex(design_->FSclosed)));
    }

private:
    Pallet &pallet_;
    Ref<GraphicDesign> design_;
};

// Three bottom boards in view 0, each W/9 wide at 4i/9 of W, running the whole length L and H/8
// high. Each board gets its end at x = 0, its side at y = (4i+1)W/9 and its top. For i = 2 the
// board spans 8W/9 to 9W/9, flush with the far edge.
void bottomBoards0(FaceSink &s, double L, double W, double H)
{
    for (int32_t i = 0; i <= 2; ++i) {
        const double di = i;
        // k is the board's far edge in ninths of W, and i4 its near edge.
        const double k = 4 * i + 1;
        const double i4 = 4 * i;
        const double a = (((di * c) * 4) / 9) * W;
        const double b = (((di * 0.5) * 4) / 9) * W;
        const double p = ((k / 9) * c) * W;
        const double q = ((k / 9) * 0.5) * W;
        const double r = (L + (k / 9) * W) * c;
        const double sy = ((k / 9) * W - L) * 0.5;
        const double r0 = (L + (i4 / 9) * W) * c;
        const double s0 = ((i4 / 9) * W - L) * 0.5;
        const double e = 0.125 * H;
        s.face({a, b}, {a, b - e}, {p, q - e}, {p, q});
        s.face({p, q}, {p, q - e}, {r, sy - e}, {r, sy});
        s.face({a, b - e}, {r0, s0 - e}, {r, sy - e}, {p, q - e});
        Yield();
    }
}

// The same boards in view 1, where W runs along x and L along y. Each board gets its side at x =
// 4iW/9, its end at y = L and its top.
void bottomBoards1(FaceSink &s, double L, double W, double H)
{
    for (int32_t i = 0; i <= 2; ++i) {
        const double di = i;
        const double k = 4 * i + 1;
        const double i4 = 4 * i;
        const double e = 0.125 * H;
        const double a = (((di * c) * 4) / 9) * W;
        const double b1 = (((double(-i) * 0.5) * 4) / 9) * W;
        // b2 and (g2, t2) equal b1 − e and (g, t − e) in exact arithmetic. They stay separate
        // expressions because merging them could move the last bits.
        const double b2 = (-0.125 * H) - (((di * 0.5) * 4) / 9) * W;
        const double g = ((f4_9 * W) * di + L) * c;
        const double t = (L - (f4_9 * W) * di) * 0.5;
        const double g2 = (L + (f4_9 * di) * W) * c;
        const double t2 = (L - (i4 / 9) * W) * 0.5 - 0.125 * H;
        const double u = ((k * W) / 9 + L) * c;
        const double v = (L - (k * W) / 9) * 0.5;
        const double m = ((c * k) * W) / 9;
        const double n = (-0.125 * H) - ((0.5 * k) * W) / 9;
        s.face({a, b1}, {a, b1 - e}, {g, t - e}, {g, t});
        s.face({g, t}, {g, t - e}, {u, v - e}, {u, v});
        s.face({a, b2}, {m, n}, {u, v - e}, {g2, t2});
        Yield();
    }
}

// The nine blocks; view 1 is view 0 with the pallet's length and width exchanged (A along x,
// B along y).
void blocks(FaceSink &s, double A, double B, double H)
{
    // Blocks stand from H/8, the top of the bottom boards, up to 3H/4, where the cross boards
    // start. Only two faces are drawn: the side at x = 4iA/9 and the side at y = (4j+1)B/9.
    const double Yb = -0.125 * H;
    const double Yt = -0.75 * H;
    // X and D give the screen x and y offset of the ground point (mA/9, nB/9). For m = 5, n = 9
    // they give ((5A + 9B)·c/9, (9B − 5A)/18).
    auto X = [&](int32_t m, int32_t n) { return ((double(m) * A + double(n) * B) * c) / 9; };
    auto D = [&](int32_t m, int32_t n) { return ((double(n) * B - double(m) * A) * 0.5) / 9; };
    for (int32_t i = 0; i <= 2; ++i) {
        for (int32_t j = 0; j <= 2; ++j) {
            const double p = i;
            const double q = j;
            // The same projection for (4iA/9, 4jB/9), computed through the premultiplied
            // constants.
            const double a = (p * A + q * B) * c4_9;
            const double b = (q * B - p * A) * h4_9;
            const double x0 = X(4 * i, 4 * j + 1);
            const double d0 = D(4 * i, 4 * j + 1);
            const double x1 = X(4 * i + 1, 4 * j + 1);
            const double d1 = D(4 * i + 1, 4 * j + 1);
            s.face({a, Yb + b}, {a, Yt + b}, {x0, Yt + d0}, {x0, Yb + d0});
            s.face({x0, Yb + d0}, {x0, Yt + d0}, {x1, Yt + d1}, {x1, Yb + d1});
            Yield();
        }
        Yield();
    }
}

// Three boards from 3H/4 to 7H/8, one over each row of blocks, at 4i/9 to (4i+1)/9 of L and
// running the whole W. In view 0 the faces are the side at x = 4iL/9, the end at y = W and the
// top. In view 1, with L along y, they are the end at x = 0, the side at y = (4i+1)L/9 and the
// top.
void crossBoards(FaceSink &s, int32_t view, double L, double W, double H)
{
    const double Yb = -0.75 * H;
    const double Yt = -0.875 * H;
    for (int32_t i = 0; i <= 2; ++i) {
        const double k = i;
        const double n = 4 * i + 1;
        const double a = (k * c4_9) * L;
        const double b = (k * h4_9) * L;
        const double cc = (k * f4_9) * L;
        const double d = (n * L) / 9;
        const double e = ((c * n) * L) / 9;
        const double f = ((0.5 * n) * L) / 9;
        // Screen x of the board's far end, across W, at its near and its far edge.
        const double xc = c * (cc + W);
        const double xd = c * (d + W);
        if (view == 0) {
            const double yc = 0.5 * (W - cc);
            const double yd = 0.5 * (W - d);
            s.face({a, Yb - b}, {a, Yt - b}, {xc, Yt + yc}, {xc, Yb + yc});
            s.face({xc, Yb + yc}, {xc, Yt + yc}, {xd, Yt + yd}, {xd, Yb + yd});
            s.face({a, Yt - b}, {e, Yt - f}, {xd, Yt + yd}, {xc, Yt + yc});
        } else {
            const double yc = 0.5 * (cc - W);
            const double yd = 0.5 * (d - W);
            s.face({a, Yb + b}, {a, Yt + b}, {e, Yt + f}, {e, Yb + f});
            s.face({e, Yb + f}, {e, Yt + f}, {xd, Yt + yd}, {xd, Yb + yd});
            s.face({a, Yt + b}, {xc, Yt + yc}, {xd, Yt + yd}, {e, Yt + f});
        }
        Yield();
    }
}

// Deck boards from 7H/8 to H, running the whole L. There are two outer ones of width W/4, at 0 to
// 1/4 of W for ii = 0 and 3/4 to 1 for ii = 1, plus a middle one. In view 0 the faces are the end
// at x = 0, the side at y = bW and the top. In view 1 they are the side at x = aW, the end at y =
// L and the top.
void topDeck(FaceSink &s, int32_t view, double L, double W, double H)
{
    const double h7 = -0.875 * H; // z = 7H/8
    const double hH = -H; // z = H
    for (int32_t ii = 0; ii <= 1; ++ii) {
        const double i = ii;
        const double a = 0.75 * i;
        const double b = (0.75 * i) + 0.25;
        // Corner at the board's start (x or y = 0) on the side of fraction a, at height term h.
        const double xa = (0.64951905225 * i) * W;
        const double xaTop = ((i * c) * 0.75) * W;
        const double xb = (c * b) * W;
        // Screen x of the point at fraction f of W and at the far end L.
        auto far = [&](double f) { return c * (f * W + L); };
        if (view == 0) {
            auto ya = [&](double h) { return h + (0.375 * i) * W; };
            auto yb = [&](double h) { return h + (0.5 * b) * W; };
            auto yf = [&](double f, double h) { return h + 0.5 * (f * W - L); };
            s.face({xa, ya(h7)}, {xa, ya(hH)}, {xb, yb(hH)}, {xb, yb(h7)});
            s.face({xb, yb(h7)}, {xb, yb(hH)}, {far(b), yf(b, hH)}, {far(b), yf(b, h7)});
            s.face({xaTop, ya(hH)}, {far(a), yf(a, hH)}, {far(b), yf(b, hH)}, {xb, yb(hH)});
        } else {
            auto ya = [&](double h) { return h - (0.375 * i) * W; };
            auto yb = [&](double h) { return h - (0.5 * b) * W; };
            auto yf = [&](double f, double h) { return h + 0.5 * (L - f * W); };
            s.face({xa, ya(h7)}, {xa, ya(hH)}, {far(a), yf(a, hH)}, {far(a), yf(a, h7)});
            s.face({far(a), yf(a, h7)}, {far(a), yf(a, hH)}, {far(b), yf(b, hH)},
                   {far(b), yf(b, h7)});
            s.face({xaTop, ya(hH)}, {far(a), yf(a, hH)}, {far(b), yf(b, hH)}, {xb, yb(hH)});
        }
        Yield();
    }

    // The middle deck board, from 4W/9 to 5W/9.
    const double x4 = c4_9 * W;
    const double x5 = c5_9 * W;
    const double xL4 = c * (f4_9 * W + L);
    const double xL5 = c * (f5_9 * W + L);
    if (view == 0) {
        auto y4 = [&](double h) { return h + h4_9 * W; };
        auto y5 = [&](double h) { return h + h5_9 * W; };
        auto yL4 = [&](double h) { return h + 0.5 * (f4_9 * W - L); };
        auto yL5 = [&](double h) { return h + 0.5 * (f5_9 * W - L); };
        s.face({x4, y4(h7)}, {x4, y4(hH)}, {x5, y5(hH)}, {x5, y5(h7)});
        s.face({x5, y5(h7)}, {x5, y5(hH)}, {xL5, yL5(hH)}, {xL5, yL5(h7)});
        s.face({x4, y4(hH)}, {xL4, yL4(hH)}, {xL5, yL5(hH)}, {x5, y5(hH)});
    } else {
        auto y4 = [&](double h) { return h - h4_9 * W; };
        auto y5 = [&](double h) { return h - h5_9 * W; };
        auto yL4 = [&](double h) { return h + 0.5 * (L - f4_9 * W); };
        auto yL5 = [&](double h) { return h + 0.5 * (L - f5_9 * W); };
        s.face({x4, y4(h7)}, {x4, y4(hH)}, {xL4, yL4(hH)}, {xL4, yL4(h7)});
        s.face({xL4, yL4(h7)}, {xL4, yL4(hH)}, {xL5, yL5(hH)}, {xL5, yL5(h7)});
        // Traced across the board first.
        s.face({x4, y4(hH)}, {x5, y5(hH)}, {xL5, yL5(hH)}, {xL4, yL4(hH)});
    }
}

// A solid block X0 along x, Y0 along y and H high. It gets the side at x = 0, the side at y = Y0
// and the top, in that order.
void plainBlock(FaceSink &s, double X0, double Y0, double H)
{
    s.face({0, 0}, {0, -H}, {Y0 * c, Y0 * 0.5 - H}, {Y0 * c, Y0 * 0.5});
    s.face({Y0 * c, Y0 * 0.5}, {Y0 * c, Y0 * 0.5 - H}, {(Y0 + X0) * c, (Y0 - X0) * 0.5 - H},
           {(Y0 + X0) * c, (Y0 - X0) * 0.5});
    s.face({0, -H}, {X0 * c, -H - X0 * 0.5}, {(X0 + Y0) * c, (Y0 - X0) * 0.5 - H},
           {Y0 * c, Y0 * 0.5 - H});
}

void buildEmptyPallet(Pallet &pallet, int32_t v)
{
    // The design goes into slot 2 + v, replacing what was there. A dwgType other than 0 and 1
    // leaves it empty and still yields a group.
    pallet.disenho.at(2 + v) = makeRef<GraphicDesign>();
    const double L = pallet.palletlength;
    const double W = pallet.palletwidth;
    const double H = pallet.palletheight;
    // The raised opacity is written back to the pallet, so it holds for later builds too; 50
    // itself is kept.
    if (pallet.opac_ < 50)
        pallet.opac_ = 100;

    FaceSink sink(pallet, pallet.disenho.at(2 + v));
    // Parts are appended from the ground up: bottom boards, blocks, cross boards, deck.
    if (pallet.dwgType == 0) {
        if (v == 0)
            bottomBoards0(sink, L, W, H);
        else
            bottomBoards1(sink, L, W, H);
        // In view 1 the blocks take W as A, the extent along x, and L as B.
        if (v == 0)
            blocks(sink, L, W, H);
        else
            blocks(sink, W, L, H);
        crossBoards(sink, v, L, W, H);
        topDeck(sink, v, L, W, H);
    } else if (pallet.dwgType == 1) {
        if (v == 0)
            plainBlock(sink, L, W, H);
        else
            plainBlock(sink, W, L, H);
    }

    // The group is made only once every face is in.
    pallet.emptyPalletDWG.at(v) = pallet.disenho.at(2 + v)->spitGroup2D(nullptr);
}

} // namespace

// Builds view 0, with length along x, into design slot 2 and emptyPalletDWG 0.
void Pallet::emptyPallet0()
{
    buildEmptyPallet(*this, 0);
}

// Builds view 1 into design slot 3 and emptyPalletDWG 1.
void Pallet::emptyPallet1()
{
    buildEmptyPallet(*this, 1);
}
