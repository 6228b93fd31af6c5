#pragma once

// Kept apart from the other painting guards so that the shapes can hold one without the Qt types
// those read.

// Bounds around an outline's points, kept by the shape as it is built so that a paint need not
// look at every point to know it lies near the canvas. Rounded outward to single precision; not
// `usable` while any coordinate is NaN, infinite or beyond 1e38.
class OutlineBox
{
public:
    void clear() { *this = OutlineBox(); }
    void add(double x, double y);
    bool usable() const { return usable_ && !empty_; }
    float left() const { return left_; }
    float top() const { return top_; }
    float right() const { return right_; }
    float bottom() const { return bottom_; }

private:
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool empty_ = true;
    bool usable_ = true;
};
