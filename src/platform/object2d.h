#pragma once

// The retained-mode 2D vector objects of the framework: shapes and groups in drawing coordinates,
// drawn by Graphics::DrawObject with Y growing downward.

#include "platform/figure_points.h"
#include "platform/font_name.h"
#include "platform/ref.h"
#include "platform/shape_text.h"
#include "platform/text.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class CurveShape;
struct CanvasState;
struct OutlineBounds;
struct RepeatPlan;

class Object2D
{
public:
    virtual ~Object2D() = default;

    double X() const { return x_; }
    double Y() const { return y_; }
    // Shapes that store points in drawing coordinates move them along (see FigureShape,
    // CurveShape).
    virtual void setX(double x) { x_ = x; }
    virtual void setY(double y) { y_ = y; }

    double Rotation = 0; // radians
    double Scale = 1;
    double Fill = 100; // opacity 0..100 (clamped when drawn)
    double Border = 100; // opacity 0..100 (clamped when drawn)
    Color FillColor;
    Color BorderColor;
    double BorderWidth = 1; // drawing units; 0 draws no outline

    // Paints the object in drawing coordinates; the painter already carries the origin and scale.
    virtual void paint(QPainter &painter) const = 0;
    // Paints with the object's own transform added (a group's Scale); what Graphics.DrawObject and
    // groups call.
    virtual void draw(QPainter &painter) const { paint(painter); }
    // Asks for what a paint reads beyond the object itself to be fetched from memory ahead.
    virtual void warm() const { }

protected:
    double x_ = 0;
    double y_ = 0;
};

class FigureShape;

// The segments of a figure as they stand, read one at a time (a copy works its points out from
// those it shares as they are read), for as long as the figure is unchanged.
class SegmentList
{
public:
    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Segment;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Segment;

        iterator(const FigurePoints *points, size_t i)
            : points_(points)
            , i_(i)
        { }
        Segment operator*() const { return points_->segment(i_); }
        iterator &operator++()
        {
            ++i_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator &other) const { return i_ == other.i_; }

    private:
        const FigurePoints *points_;
        size_t i_;
    };

    explicit SegmentList(const FigurePoints &points)
        : points_(&points)
    { }
    size_t size() const { return points_->size(); }
    bool empty() const { return points_->empty(); }
    Segment operator[](size_t i) const { return points_->segment(i); }
    // Out of range throws std::out_of_range.
    Segment at(size_t i) const;
    Segment front() const { return at(0); }
    Segment back() const { return at(size() - 1); }
    iterator begin() const { return iterator(points_, 0); }
    iterator end() const { return iterator(points_, size()); }
    operator std::vector<Segment>() const { return std::vector<Segment>(begin(), end()); }

private:
    const FigurePoints *points_;
};

// A closed outline through its segments in the order added: each segment's end joins the next
// segment's start, the last end joins the first start. Filled with the winding rule.
class FigureShape : public Object2D
{
public:
    // Coordinates are Single: each is rounded to single precision.
    void AddLine(double x1, double y1, double x2, double y2);
    // Start, end, then the control point.
    void AddQuad(double x1, double y1, double x2, double y2, double cx, double cy);
    int32_t Count() const { return static_cast<int32_t>(points_.size()); }
    // A curve reporting the segment's current coordinates; out of range throws std::out_of_range.
    Ref<CurveShape> Item(int32_t i) const;
    SegmentList segments() const { return SegmentList(points_); }
    const FigurePoints &points() const { return points_; }

    // Moves every segment point (start, end, control) by the change.
    void setX(double x) override;
    void setY(double y) override;

    void paint(QPainter &painter) const override;
    void warm() const override;

protected:
    // The figure's segments become those of `from`, each rounded to single precision as AddLine
    // and AddQuad store them. The two share their points until either changes them.
    void roundedSegmentsOf(const FigureShape &from);

private:
    // With curved segments or more than FigurePoints works out ahead, pen and brush set.
    void paintLong(QPainter &painter, const CanvasState *canvas, double pen) const;
    // With curved segments: through a path, pen and brush set.
    void paintPath(QPainter &painter) const;
    // The polygon, cut first where it reaches far off the canvas.
    static void paintPolygon(QPainter &painter, const CanvasState *canvas, double pen,
                             const OutlineBounds &bounds, const QPointF *points, int n);

    FigurePoints points_;
};

// An open stroke from (X, Y) to (X2, Y2), straight when Order is 0, else through its control
// points (one: quadratic, two: cubic).
class CurveShape : public Object2D
{
public:
    double X2 = 0;
    double Y2 = 0;
    int32_t Order = 0;

    int32_t ControlCount() const { return static_cast<int32_t>(controls_.size()); }
    double ControlX(int32_t i) const { return controls_.at(i).first; }
    double ControlY(int32_t i) const { return controls_.at(i).second; }
    void setControl(int32_t i, double x, double y);

    // Moves the end and the control points by the same change.
    void setX(double x) override;
    void setY(double y) override;

    void paint(QPainter &painter) const override;

private:
    std::vector<std::pair<double, double>> controls_;
};

// An axis-aligned rectangle of Width by Height centred on (X, Y).
class RectShape : public Object2D
{
public:
    double Width = 0;
    double Height = 0;
    void paint(QPainter &painter) const override;
};

// An ellipse of Width by Height centred on (X, Y).
class OvalShape : public RectShape
{
public:
    void paint(QPainter &painter) const override;
};

// Text centred horizontally on X with its baseline at Y, painted in FillColor; TextSize in drawing
// units. The label families "Courier New" and "courier" map to a monospace font. A label is one
// shape a letter, so a shape holds nothing of its layout: that is shared by all alike.
class StringShape : public Object2D
{
public:
    ShapeText Text;
    FontName TextFont;
    double TextSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t HorizontalAlignment = 0;
    int32_t VerticalAlignment = 0;
    int32_t TextUnit = 0;

    void paint(QPainter &painter) const override;
};

// Children painted in order, later over earlier. Scale is absolute and applied when drawn, about
// the group's origin; border widths and text sizes scale with it.
class Group2D : public Object2D
{
public:
    Group2D();
    ~Group2D() override;
    Group2D(const Group2D &other);
    Group2D &operator=(const Group2D &other);

    void Append(Ref<Object2D> item);
    // Room for `count` items in all, so that appending that many allocates once.
    void reserve(size_t count) { items_.reserve(count); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    Ref<Object2D> Item(int32_t i) const { return items_.at(i); }
    const std::vector<Ref<Object2D>> &items() const { return items_; }

    void paint(QPainter &painter) const override;
    // Applies Scale about the origin; a non-finite or non-positive scale draws nothing.
    void draw(QPainter &painter) const override;

private:
    std::vector<Ref<Object2D>> items_;
    // Where the items repeat, found on the first paint into an image and again after an Append;
    // an item changed since is checked on every paint.
    mutable std::unique_ptr<RepeatPlan> plan_;
};
