#include "plain_polygon.h"
#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

TEST(FigureShape, AddLineAndAddQuadRoundToSingle)
{
    FigureShape f;
    f.AddLine(0.1, 1.0 / 3, 2.5, -0.7);
    f.AddQuad(0.2, 0.3, 1e-7, 4, 0.6, 1.1);
    const Segment &a = f.segments()[0];
    EXPECT_EQ(a.x1, 0.10000000149011612);
    EXPECT_EQ(a.y1, double(float(1.0 / 3)));
    EXPECT_EQ(a.x2, 2.5);
    EXPECT_EQ(a.y2, double(-0.7f));
    const Segment &q = f.segments()[1];
    EXPECT_EQ(q.order, 1);
    EXPECT_EQ(q.x2, double(1e-7f));
    EXPECT_EQ(q.cx, double(0.6f));
    EXPECT_EQ(q.cy, double(1.1f));
}

TEST(FigureShape, MovingXAndYMovesEverySegmentPointAndItemReportsThem)
{
    FigureShape f;
    f.AddLine(1, 2, 3, 4);
    f.AddQuad(5, 6, 7, 8, 9, 10);
    f.setX(10);
    f.setY(-5);
    f.setX(f.X() + 1); // a second move adds to the first
    EXPECT_EQ(f.X(), 11);
    EXPECT_EQ(f.Y(), -5);
    ASSERT_EQ(f.Count(), 2);

    Ref<CurveShape> line = f.Item(0);
    EXPECT_EQ(line->Order, 0);
    EXPECT_EQ(line->X(), 12);
    EXPECT_EQ(line->Y(), -3);
    EXPECT_EQ(line->X2, 14);
    EXPECT_EQ(line->Y2, -1);

    Ref<CurveShape> quad = f.Item(1);
    EXPECT_EQ(quad->Order, 1);
    EXPECT_EQ(quad->X(), 16);
    EXPECT_EQ(quad->Y(), 1);
    EXPECT_EQ(quad->X2, 18);
    EXPECT_EQ(quad->Y2, 3);
    EXPECT_EQ(quad->ControlX(0), 20);
    EXPECT_EQ(quad->ControlY(0), 5);

    // The item is a copy: changing it leaves the figure alone.
    quad->setX(0);
    EXPECT_EQ(f.segments()[1].x1, 16);

    EXPECT_THROW(f.Item(2), std::out_of_range);
    EXPECT_THROW(f.Item(-1), std::out_of_range);
}

TEST(CurveShape, MovingStartMovesEndAndControlsButNotTheOtherWay)
{
    CurveShape c;
    c.X2 = 5;
    c.Y2 = 7;
    c.Order = 1;
    c.setControl(0, 2, 3);
    c.setX(1);
    c.setY(-2);
    EXPECT_EQ(c.X2, 6);
    EXPECT_EQ(c.Y2, 5);
    EXPECT_EQ(c.ControlX(0), 3);
    EXPECT_EQ(c.ControlY(0), 1);
    c.X2 = 100;
    EXPECT_EQ(c.X(), 1);
    EXPECT_THROW(c.ControlX(1), std::out_of_range);
    EXPECT_THROW(c.setControl(-1, 0, 0), std::out_of_range);
}

TEST(Object2D, NewShapesHaveVisibleDefaults)
{
    FigureShape f;
    EXPECT_EQ(f.X(), 0);
    EXPECT_EQ(f.Scale, 1);
    EXPECT_EQ(f.Fill, 100);
    EXPECT_EQ(f.Border, 100);
    EXPECT_EQ(f.BorderWidth, 1);
    EXPECT_EQ(f.FillColor, Color {});
    EXPECT_EQ(CurveShape().Order, 0);
}

namespace {

// An isometric face (corners of 60 and 120 degrees) 40 by 20 units, in a group drawn at (10, 30) of
// a 60 by 40 picture at the group's scale.
struct WideOutline
{
    static constexpr double scale = 1000;

    Ref<FigureShape> face = makeRef<FigureShape>();
    Group2D group;

    explicit WideOutline(double width)
    {
        const double s = 1 / scale;
        face->AddLine(0, 0, 20 * s, -10 * s);
        face->AddLine(20 * s, -10 * s, 40 * s, 0);
        face->AddLine(40 * s, 0, 20 * s, 10 * s);
        face->AddLine(20 * s, 10 * s, 0, 0);
        face->FillColor = RGB(200, 100, 50);
        face->BorderColor = RGB(0, 0, 128);
        face->Border = 40;
        face->BorderWidth = width / scale;
        group.Append(face);
        group.Scale = scale;
    }

    // A figure through the given points of the canvas, its fill 70 percent opaque.
    WideOutline(const std::vector<QPointF> &onCanvas, double width)
    {
        for (size_t i = 0; i < onCanvas.size(); ++i) {
            const QPointF a = onCanvas[i], b = onCanvas[(i + 1) % onCanvas.size()];
            face->AddLine((a.x() - 10) / scale, (a.y() - 30) / scale, (b.x() - 10) / scale,
                          (b.y() - 30) / scale);
        }
        face->FillColor = RGB(200, 100, 50);
        face->Fill = 70;
        face->BorderColor = RGB(0, 0, 128);
        face->Border = 40;
        face->BorderWidth = width / scale;
        group.Append(face);
        group.Scale = scale;
    }

    QImage painted() const
    {
        Picture picture(60, 40);
        picture.graphics().DrawObject(group, 10, 30);
        return picture.image();
    }

    // The same through QPainter alone.
    QImage direct() const
    {
        QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFFu);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(10, 30);
        p.scale(scale, scale);
        p.setPen(QPen(QColor(0, 0, 128, 102), face->BorderWidth));
        p.setBrush(QColor(200, 100, 50, int(std::lround(face->Fill * 2.55))));
        QPolygonF points;
        for (const Segment &seg : face->segments())
            points << QPointF(seg.x1, seg.y1);
        p.drawPolygon(points, Qt::WindingFill);
        return image;
    }
};

} // namespace

TEST(Object2D, OutlinesUpToSeveralCanvasDiagonalsWidePaintAsQtPaintsThem)
{
    ASSERT_TRUE(ensureGuiContext());
    const double diagonal = std::hypot(60.0, 40.0);
    for (double width : {1.0, 7.5, diagonal, 3.9 * diagonal}) {
        SCOPED_TRACE(width);
        const WideOutline outline(width);
        EXPECT_EQ(outline.painted(), outline.direct());
    }
}

TEST(Object2D, FiguresReachingFarOffTheCanvasPaintAsQtPaintsThem)
{
    // A drawing fitted at a huge scale runs far off the canvas; the parts out there are cut away
    // before Qt strokes them, and the canvas shows the same figure. Each figure is given by its
    // points on the 60 by 40 canvas.
    ASSERT_TRUE(ensureGuiContext());
    const std::vector<std::vector<QPointF>> figures = {
        // An isometric face crossing the canvas, its far corners hundreds of diagonals out.
        {{-5, 20}, {30000.3, -17300.1}, {52000.7, -5000.2}, {21995.1, 12300.4}},
        // A line of a case with no length or height, there and back.
        {{-2.5, -31.7}, {41569.2, 23968.3}},
        // Wholly outside: nothing shows.
        {{-500, -500}, {-400.5, -900}, {-100, -20000}},
        // Round the whole canvas: the fill covers it.
        {{-30000, -30000}, {30000, -30000}, {30000, 30000}, {-30000, 30000}},
        // Crossing itself, corners on every side.
        {{-9000, 35.5}, {9000.25, 2.5}, {30.5, -7000}, {20.5, 8000}, {-9000, -12.25}},
    };
    for (size_t k = 0; k < figures.size(); ++k) {
        for (double width : {1.0, 7.5, 250.0}) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(width));
            const WideOutline outline(figures[k], width);
            const QImage painted = outline.painted(), direct = outline.direct();
            // Qt rounds the antialiased edges of far-reaching figures a little differently: a
            // channel may differ by one step, no more.
            int worst = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x) {
                    const QRgb a = painted.pixel(x, y), b = direct.pixel(x, y);
                    worst =
                        std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(worst, 1);
        }
    }
}

TEST(Object2D, FarWiderOutlineCoversTheWholeCanvasAtOnce)
{
    // A pallet a few atoms long is fitted at such a scale that its pens are 1e30 pixels wide: the
    // outline covers every pixel, partly transparent over white, instead of costing Qt minutes or
    // leaving pixels it cannot reach in its fixed-point arithmetic.
    ASSERT_TRUE(ensureGuiContext());
    WideOutline outline(1e30);
    outline.face->Fill = 0;
    const QImage image = outline.painted();
    const QRgb covered = image.pixel(0, 0);
    EXPECT_EQ(qBlue(covered), 204);
    EXPECT_EQ(qRed(covered), 153);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), covered) << x << ", " << y;
}

namespace {

// A canvas that keeps the polygons handed to it, in the painter's logical coordinates.
class PolygonCanvas : public QPaintDevice
{
public:
    PolygonCanvas(int width, int height)
        : width_(width)
        , height_(height)
    { }
    QPaintEngine *paintEngine() const override { return &engine_; }
    const std::vector<QPolygonF> &polygons() const { return engine_.polygons; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine()
            : QPaintEngine(AllFeatures)
        { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *points, int n, PolygonDrawMode) override
        {
            polygons.emplace_back(QList<QPointF>(points, points + n));
        }
        Type type() const override { return User; }
        std::vector<QPolygonF> polygons;
    };
    int width_, height_;
    mutable Engine engine_;
};

} // namespace

TEST(Object2D, OnlyOutlinesReachingFarOffTheCanvasAreCutBeforeQtStrokesThem)
{
    // Qt's cost of a stroke grows with its length on and off the canvas: an outline whose points
    // lie farther off than its stroke can reach back reaches Qt cut to a rectangle around the
    // canvas; every other reaches Qt as it is. The cut leaves the pixels as they were, so only
    // what Qt is handed shows it. Figures are given by their points on a 60 by 40 canvas.
    const struct
    {
        const char *name;
        std::vector<QPointF> onCanvas;
        double rotation; // of the canvas, in degrees
        bool cut;
    } cases[] = {
        {"on the canvas", {{5.5, 20.5}, {30.3, 2.1}, {55.7, 20.2}, {30.1, 38.4}}, 0, false},
        {"a little off every side", {{-60.5, -50.5}, {120.3, -60.1}, {110.7, 90.2}}, 0, false},
        {"far off to the right", {{5.5, 20.5}, {30000.3, 2.1}, {30.1, 38.4}}, 0, true},
        {"far off to the left", {{55.5, 20.5}, {-30000.3, 2.1}, {30.1, 38.4}}, 0, true},
        {"far off upwards", {{5.5, 20.5}, {30.3, -30000.1}, {55.7, 20.2}}, 0, true},
        {"far off downwards", {{5.5, 20.5}, {30.3, 30000.1}, {55.7, 20.2}}, 0, true},
        {"far off, the canvas turned a quarter",
         {{5.5, 20.5}, {30000.3, 2.1}, {30.1, 38.4}},
         90,
         true},
        {"on the canvas turned a quarter", {{25.5, 20.5}, {30.3, 12.1}, {35.7, 20.2}}, 90, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WideOutline outline(c.onCanvas, 1.5);
        PolygonCanvas canvas(60, 40);
        QPainter painter(&canvas);
        painter.translate(10, 30);
        painter.rotate(c.rotation);
        outline.group.draw(painter);
        painter.end();
        ASSERT_EQ(canvas.polygons().size(), 1u);
        const QPolygonF &handed = canvas.polygons()[0];
        const QPolygonF own = plainPolygon(outline.face->segments());
        if (!c.cut) {
            EXPECT_EQ(handed, own);
            continue;
        }
        EXPECT_NE(handed, own);
        // Within a few canvas diagonals of the canvas.
        const QTransform toCanvas = QTransform()
                                        .translate(10, 30)
                                        .rotate(c.rotation)
                                        .scale(WideOutline::scale, WideOutline::scale);
        for (const QPointF p : handed) {
            const QPointF q = toCanvas.map(p);
            EXPECT_TRUE(std::abs(q.x() - 30) < 300 && std::abs(q.y() - 20) < 300)
                << q.x() << ", " << q.y();
        }
    }
}

namespace {

// A text painted the plain way: its own font, laid out afresh, through a saved and restored
// painter.
QImage plainText(const StringShape &s, double scale)
{
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFFu);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(20, 60);
    p.scale(scale, scale);
    QFont font;
    if (s.TextFont == "Courier New") {
        font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                          QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    }
    font.setPixelSize(100);
    font.setBold(s.Bold);
    const QString text = QString::fromStdString(s.Text);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    p.translate(s.X(), s.Y());
    p.scale(s.TextSize / 100, s.TextSize / 100);
    p.setFont(font);
    p.setPen(QColor(s.FillColor.Red(), s.FillColor.Green(), s.FillColor.Blue()));
    p.drawText(QPointF(-width / 2, 0), text);
    return image;
}

QImage shapeText(const StringShape &s, double scale)
{
    Group2D group;
    group.Append(makeRef<StringShape>(s));
    group.Scale = scale;
    Picture picture(120, 80);
    picture.graphics().DrawObject(group, 20, 60);
    return picture.image();
}

} // namespace

TEST(StringShape, PaintsEveryTextExactlyAsLaidOutAfresh)
{
    ASSERT_TRUE(ensureGuiContext());
    for (const char *font : {"Courier New", "System"})
        for (const char *text : {"A", "g", "\xE2\x82\xAC", "\xC3\x84", "xyz", " "})
            for (double size : {7.3, 40.0, 260.0}) {
                SCOPED_TRACE(std::string(font) + " " + text + " " + std::to_string(size));
                StringShape s;
                s.TextFont = font;
                s.Text = text;
                s.TextSize = size / 2;
                s.setX(17.25);
                s.setY(-3.5);
                s.FillColor = RGB(10, 20, 200);
                EXPECT_EQ(shapeText(s, 2), plainText(s, 2));
                // A changed text or style is laid out anew.
                Ref<StringShape> shown = makeRef<StringShape>(s);
                Group2D group;
                group.Append(shown);
                Picture picture(120, 80);
                picture.graphics().DrawObject(group, 20, 60);
                shown->Text = "W";
                shown->Bold = true;
                picture.image().fill(0xFFFFFFFFu);
                picture.graphics().DrawObject(group, 20, 60);
                EXPECT_EQ(picture.image(), plainText(*shown, 1));
            }
}

namespace {

// A figure that counts its paints.
class CountedFigure : public FigureShape
{
public:
    static inline int paints = 0;
    void paint(QPainter &painter) const override
    {
        ++paints;
        FigureShape::paint(painter);
    }
};

// A block of a translucent face, its outline, a line and a label, as one box placed at one place
// shows.
void appendBlock(Group2D &group, double shift, int fill)
{
    auto face = makeRef<CountedFigure>();
    face->AddLine(0, 0, 20, -10);
    face->AddLine(20, -10, 40 + shift, 0);
    face->AddLine(40 + shift, 0, 20, 10);
    face->AddLine(20, 10, 0, 0);
    face->FillColor = RGB(200, 100, 50);
    face->Fill = fill;
    face->BorderColor = RGB(0, 0, 128);
    face->Border = 40;
    face->BorderWidth = 0.7;
    group.Append(face);
    auto line = makeRef<CurveShape>();
    line->setX(3);
    line->setY(4);
    line->X2 = 37 + shift;
    line->Y2 = -2;
    line->BorderColor = RGB(10, 200, 10);
    line->Border = 30;
    group.Append(line);
    auto text = makeRef<StringShape>();
    text->Text = "Ag";
    text->TextFont = "Courier New";
    text->TextSize = 12;
    text->setX(55); // right of the face and the line
    text->setY(4);
    text->FillColor = RGB(0, 0, 0);
    text->Fill = fill;
    group.Append(text);
}

QImage eachItemPainted(const Group2D &group)
{
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFFu);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(10, 20);
    p.scale(group.Scale, group.Scale);
    for (const auto &item : group.items())
        item->draw(p);
    return image;
}

} // namespace

TEST(Group2D, RepeatedBlocksPaintAsEachItemPaintedInTurn)
{
    ASSERT_TRUE(ensureGuiContext());
    // Translucent faces reach a settled picture only after several repetitions; a block that
    // differs in the middle starts a new run.
    for (int fill : {100, 12}) {
        SCOPED_TRACE(fill);
        Group2D group;
        group.Scale = 1.1;
        for (int k = 0; k < 2000; ++k)
            appendBlock(group, k == 1000 ? 0.5 : 0, fill);
        Picture picture(100, 40);
        CountedFigure::paints = 0;
        picture.graphics().DrawObject(group, 10, 20);
        EXPECT_LT(CountedFigure::paints, 200);
        EXPECT_EQ(picture.image(), eachItemPainted(group));
    }

    // A translucent label alone, repeated: its glyphs settle after many repetitions.
    Group2D labels;
    labels.Scale = 1.1;
    for (int k = 0; k < 500; ++k) {
        auto text = makeRef<StringShape>();
        text->Text = "Ag";
        text->TextSize = 20;
        text->setX(40);
        text->setY(8);
        text->Fill = 8;
        labels.Append(text);
    }
    Picture picture(100, 40);
    picture.graphics().DrawObject(labels, 10, 20);
    EXPECT_EQ(picture.image(), eachItemPainted(labels));
}

TEST(Group2D, RepeatedTextOfStrayBytesPaintsAsEachItemPaintedInTurn)
{
    ASSERT_TRUE(ensureGuiContext());
    // Stray continuation bytes count as no character but are each drawn as a replacement
    // character, so the label reaches far beyond one letter. A black face under the middle of
    // the label keeps the pixels there from changing, while the translucent glyphs outside it
    // keep darkening with every repetition.
    Group2D group;
    auto face = makeRef<FigureShape>();
    face->AddLine(15, -20, 65, -20);
    face->AddLine(65, -20, 65, 20);
    face->AddLine(65, 20, 15, 20);
    face->AddLine(15, 20, 15, -20);
    face->FillColor = RGB(0, 0, 0);
    face->BorderWidth = 0;
    group.Append(face);
    for (int k = 0; k < 6; ++k) {
        auto text = makeRef<StringShape>();
        text->Text = std::string(12, '\x80') + "a";
        text->TextSize = 6;
        text->setX(40);
        text->setY(4);
        text->Fill = 30;
        group.Append(text);
    }
    Picture picture(100, 40);
    picture.graphics().DrawObject(group, 10, 20);
    EXPECT_EQ(picture.image(), eachItemPainted(group));
}

namespace {

QImage figureImage(const Ref<FigureShape> &f, bool plain)
{
    if (plain) {
        QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFFu);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(5, 5);
        p.setPen(QPen(QColor(0, 0, 128, 153), f->BorderWidth));
        p.setBrush(QColor(200, 100, 50));
        p.drawPolygon(plainPolygon(f->segments()), Qt::WindingFill);
        return image;
    }
    Picture picture(80, 60);
    Group2D group;
    group.Append(f);
    picture.graphics().DrawObject(group, 5, 5);
    return picture.image();
}

} // namespace

TEST(FigureShape, PaintsThePolygonThroughItsEndsWithRepeatsDropped)
{
    ASSERT_TRUE(ensureGuiContext());
    // Each figure as chains of points: a chain is joined end to start into segments, and a figure
    // of several chains jumps from one to the next.
    struct Case
    {
        const char *name;
        std::vector<std::vector<QPointF>> chains;
        double moveX = 0, moveY = 0;
    };
    std::vector<QPointF> zigzag; // 20 segments: past what a figure works out ahead
    for (int k = 0; k <= 20; ++k)
        zigzag.push_back({3.1 + 3.3 * k, k % 2 == 0 ? 10.2 : 40.7});
    const std::vector<Case> cases = {
        {"joined", {{{10.1, 10.2}, {50.3, 12.7}, {40.6, 45.1}, {10.1, 10.2}}}},
        {"jumps", {{{10.1, 10.2}, {50.3, 12.7}}, {{60.2, 30.3}, {20.4, 48.6}}}},
        {"back where it started", {{{10.1, 10.2}, {30.3, 40.7}}, {{30.3, 40.7}, {10.1, 10.2}}}},
        {"a repeat one part in 1e14 away",
         {{{10.1, 10.2}, {50.3, 12.7}}, {{50.3 * (1 + 1e-14), 12.7}, {40.6, 45.1}}}},
        {"zero-length segments",
         {{{10.1, 10.2}, {10.1, 10.2}, {50.3, 12.7}, {50.3, 12.7}, {40.6, 45.1}}}},
        {"moved", {{{10.1, 10.2}, {50.3, 12.7}, {40.6, 45.1}}}, 7.3, -4.1},
        {"past the worked-out length", {zigzag}},
        {"past the worked-out length, moved", {zigzag}, -2.2, 3.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = makeRef<FigureShape>();
        for (const auto &chain : c.chains)
            for (size_t i = 0; i + 1 < chain.size(); ++i)
                f->AddLine(chain[i].x(), chain[i].y(), chain[i + 1].x(), chain[i + 1].y());
        f->FillColor = RGB(200, 100, 50);
        f->BorderColor = RGB(0, 0, 128);
        f->Border = 60;
        f->BorderWidth = 3.5;
        if (c.moveX != 0 || c.moveY != 0) {
            f->setX(c.moveX);
            f->setY(c.moveY);
        }
        EXPECT_EQ(figureImage(f, false), figureImage(f, true));
    }
}
