#pragma once

// The guards that keep a hostile drawing as cheap to paint as an ordinary one without changing a
// pixel of it: the pen-width cap and the cut of outlines that reach far off the canvas, both read
// from the painter's state, which a group works out once for all its items.

#include <QPointF>
#include <QTransform>
#include <vector>

class QPainter;

// What the outline guards read of the painter: the device's size and the transform with its
// stretches. The same inputs always give the same values.
struct CanvasState
{
    const QPainter *painter = nullptr;
    int width = 0;
    int height = 0;
    QTransform transform;
    bool affineAndInvertible = false;
    double diagonal = 0;
    double stretch = 0; // the root of the sum of the squared entries: at least the widest stretch
    double widest = 0;
    double narrowest = 0;
};

// The state of the painter now; nil without a device. Inside a CanvasScope of the same painter
// it is the scope's, worked out once.
const CanvasState *canvasState(const QPainter &painter);

// While it lives, the painter's canvas state is worked out once: a group paints thousands of
// outlines under one state. Its items leave the painter's transform as they found it.
class CanvasScope
{
public:
    explicit CanvasScope(const QPainter &painter);
    ~CanvasScope();
    CanvasScope(const CanvasScope &) = delete;
    CanvasScope &operator=(const CanvasScope &) = delete;

private:
    CanvasState state_;
    bool made_ = false;
    const CanvasState *outer_;
};

// The width to stroke an outline of `width` drawing units with under `canvas` (nil: no device):
// held at a few canvas diagonals.
double strokeWidth(const CanvasState *canvas, double width);

// Bounds around an outline's points, found as they are gathered so that the canvas check need not
// look at every point again; not `finite` when any coordinate is NaN or infinite (the bounds then
// skip it).
struct OutlineBounds
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool finite = true;
};

// The closed outline through `points`, cut to a rectangle far around the canvas when it reaches
// farther out than its stroke (`pen` wide, 0 for none) can reach back in; false when nothing
// needs cutting. `bounds` hold every point. The points of `cut` are the
// figure's own.
bool cutFarOutline(const CanvasState *canvas, double pen, const OutlineBounds &bounds,
                   const QPointF *points, int n, std::vector<QPointF> &cut);
