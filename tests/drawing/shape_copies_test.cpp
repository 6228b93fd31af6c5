// Copies of a figure share its points and work their own out as they read them: whatever order
// copies, moves and added segments come in, every figure must read to the last bit what it would
// hold with points of its own, paint exactly that, and no change to one figure may reach another.

#include "../platform/plain_polygon.h"
#include "drawing/shapes.h"
#include "platform/gui_context.h"
#include "platform/object2d.h"
#include "platform/picture.h"
#include "platform/text.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A figure by the plain rules: AddLine and AddQuad store each coordinate rounded to single
// precision, a move adds the change to every start, end and control point, and a copy stands at
// X = Y = 0 holding its source's segments added again one by one.
struct Model
{
    std::vector<Segment> segments;
    double x = 0, y = 0;
};

Segment added(double x1, double y1, double x2, double y2, bool quad, double cx, double cy)
{
    Segment s;
    s.x1 = toSingle(x1);
    s.y1 = toSingle(y1);
    s.x2 = toSingle(x2);
    s.y2 = toSingle(y2);
    if (quad) {
        s.order = 1;
        s.cx = toSingle(cx);
        s.cy = toSingle(cy);
    }
    return s;
}

Model copied(const Model &from)
{
    Model m;
    for (const Segment &s : from.segments)
        m.segments.push_back(added(s.x1, s.y1, s.x2, s.y2, s.order > 0, s.cx, s.cy));
    return m;
}

// Moved to x along x, then to y along y; an axis not asked for is left alone.
void moveModel(Model &m, double x, double y, bool alongX = true, bool alongY = true)
{
    auto move = [&m](double Segment::*a, double Segment::*b, double Segment::*c, double d) {
        for (Segment &s : m.segments) {
            s.*a += d;
            s.*b += d;
            s.*c += d;
        }
    };
    if (alongX) {
        move(&Segment::x1, &Segment::x2, &Segment::cx, x - m.x);
        m.x = x;
    }
    if (alongY) {
        move(&Segment::y1, &Segment::y2, &Segment::cy, y - m.y);
        m.y = y;
    }
}

// Equal to the bit; any NaN equals any other (which one an addition gives depends on the order
// the compiler puts its operands in).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::string differences(const StraightShape &f, const Model &m)
{
    if (size_t(f.Count()) != m.segments.size())
        return "count " + std::to_string(f.Count()) + " instead of "
            + std::to_string(m.segments.size());
    for (size_t i = 0; i < m.segments.size(); ++i) {
        const Segment got = f.segments()[i], want = m.segments[i];
        if (!(sameBits(got.x1, want.x1) && sameBits(got.y1, want.y1) && sameBits(got.x2, want.x2)
              && sameBits(got.y2, want.y2) && got.order == want.order && sameBits(got.cx, want.cx)
              && sameBits(got.cy, want.cy))) {
            char buf[400];
            std::snprintf(buf, sizeof buf,
                          "segment %zu: got %a %a %a %a %d %a %a want %a %a %a %a %d %a %a", i,
                          got.x1, got.y1, got.x2, got.y2, got.order, got.cx, got.cy, want.x1,
                          want.y1, want.x2, want.y2, want.order, want.cx, want.cy);
            return buf;
        }
    }
    // Read all at once, and their ends alone, as a paint reads them.
    size_t i = 0;
    std::string each;
    f.points().forEach([&](const Segment &got) {
        const Segment &want = m.segments[i++];
        if (!(sameBits(got.x1, want.x1) && sameBits(got.y2, want.y2) && got.order == want.order
              && sameBits(got.cy, want.cy)))
            each = "segment " + std::to_string(i - 1) + " read in turn";
    });
    if (!each.empty())
        return each;
    std::vector<double> ends(4 * m.segments.size());
    f.points().ends(ends.data());
    for (size_t k = 0; k < m.segments.size(); ++k) {
        const Segment &want = m.segments[k];
        if (!(sameBits(ends[4 * k], want.x1) && sameBits(ends[4 * k + 1], want.y1)
              && sameBits(ends[4 * k + 2], want.x2) && sameBits(ends[4 * k + 3], want.y2))) {
            char buf[300];
            std::snprintf(buf, sizeof buf, "ends %zu: %a %a %a %a want %a %a %a %a", k, ends[4 * k],
                          ends[4 * k + 1], ends[4 * k + 2], ends[4 * k + 3], want.x1, want.y1,
                          want.x2, want.y2);
            return buf;
        }
    }
    if (!f.points().curved() && !m.segments.empty()
        && m.segments.size() <= FigurePoints::keptLimit) {
        // The polygon a paint draws through them, and the bounds of their ends.
        QPointF points[2 * FigurePoints::keptLimit];
        double bounds[4];
        const int n = f.points().polygon(points, bounds);
        const QPolygonF want = plainPolygon(m.segments);
        if (n != want.size())
            return "polygon of " + std::to_string(n) + " points instead of "
                + std::to_string(want.size());
        for (int k = 0; k < n; ++k)
            if (!(sameBits(points[k].x(), want[k].x()) && sameBits(points[k].y(), want[k].y())))
                return "polygon point " + std::to_string(k);
        if (f.points().finite()) {
            double left = want[0].x(), top = want[0].y(), right = left, bottom = top;
            for (const Segment &s : m.segments)
                for (const QPointF p : {QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)}) {
                    left = std::min(left, p.x());
                    top = std::min(top, p.y());
                    right = std::max(right, p.x());
                    bottom = std::max(bottom, p.y());
                }
            if (!(bounds[0] == left && bounds[1] == top && bounds[2] == right
                  && bounds[3] == bottom))
                return "polygon bounds";
        }
    }
    if (!m.segments.empty()) {
        // What a segment reports as a curve comes from the same points.
        const Ref<CurveShape> last = f.Item(f.Count() - 1);
        const Segment &want = m.segments.back();
        if (!(sameBits(last->X(), want.x1) && sameBits(last->Y2, want.y2)))
            return "item";
    }
    return "";
}

QImage painted(const Ref<StraightShape> &f)
{
    Picture picture(90, 70);
    Group2D group;
    group.Append(f);
    picture.graphics().DrawObject(group, 5, 5);
    return picture.image();
}

QImage paintedPlainly(const Model &m, double width)
{
    QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFFu);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(5, 5);
    p.setPen(QPen(QColor(0, 0, 128), width));
    p.setBrush(QColor(200, 100, 50));
    p.drawPolygon(plainPolygon(m.segments), Qt::WindingFill);
    return image;
}

// Figures made, copied, moved and added to at random, each checked against its model after every
// step. `value` gives a coordinate or a position.
template<class Value>
void playAtRandom(unsigned seed, int steps, Value value, bool curves,
                  std::vector<Ref<StraightShape>> &figures, std::vector<Model> &models)
{
    std::mt19937 random(seed);
    auto pick = [&random](size_t n) { return size_t(random() % n); };
    for (int step = 0; step < steps; ++step) {
        const int what = figures.empty() ? 0 : int(random() % 11);
        if (what == 0 || (what == 1 && figures.size() < 3)) {
            figures.push_back(makeRef<StraightShape>());
            figures.back()->FillColor = RGB(200, 100, 50);
            figures.back()->BorderColor = RGB(0, 0, 128);
            figures.back()->BorderWidth = 1.5;
            models.emplace_back();
        } else if (what <= 3) {
            // A segment added, now and then to a figure that shares its points.
            const size_t k = pick(figures.size());
            const double x1 = value(random), y1 = value(random), x2 = value(random),
                         y2 = value(random), cx = value(random), cy = value(random);
            const bool quad = curves && random() % 3 == 0;
            if (quad)
                figures[k]->AddQuad(x1, y1, x2, y2, cx, cy);
            else
                figures[k]->AddLine(x1, y1, x2, y2);
            models[k].segments.push_back(added(x1, y1, x2, y2, quad, cx, cy));
        } else if (what <= 6) {
            const size_t k = pick(figures.size());
            figures.push_back(figures[k]->clone());
            models.push_back(copied(models[k]));
            // A copy holds points as AddLine and AddQuad store them: one built of them finds the
            // same polygon points and extreme ends.
            StraightShape built;
            for (const Segment &g : models.back().segments) {
                if (g.order > 0)
                    built.AddQuad(g.x1, g.y1, g.x2, g.y2, g.cx, g.cy);
                else
                    built.AddLine(g.x1, g.y1, g.x2, g.y2);
            }
            const FigurePoints &a = figures.back()->points(), &b = built.points();
            ASSERT_TRUE(a.kept() == b.kept() && a.closes() == b.closes() && a.curved() == b.curved()
                        && a.finite() == b.finite()
                        && (!b.finite()
                            || (a.left() == b.left() && a.top() == b.top() && a.right() == b.right()
                                && a.bottom() == b.bottom())))
                << "copy " << figures.size() - 1 << " at step " << step << " (seed " << seed << ")";
        } else if (what == 7) {
            // A figure dropped: those that shared its points may hold them alone now.
            const size_t k = pick(figures.size());
            figures.erase(figures.begin() + std::ptrdiff_t(k));
            models.erase(models.begin() + std::ptrdiff_t(k));
        } else {
            // Moved along one axis or both, by a change or to a place.
            const size_t k = pick(figures.size());
            const double x = random() % 4 == 0 ? models[k].x : models[k].x + value(random);
            const double y = random() % 4 == 0 ? models[k].y : value(random);
            const unsigned axes = 1 + random() % 3;
            if (axes & 1)
                figures[k]->setX(x);
            if (axes & 2)
                figures[k]->setY(y);
            moveModel(models[k], x, y, axes & 1, axes & 2);
        }
        for (size_t k = 0; k < figures.size(); ++k)
            ASSERT_EQ(differences(*figures[k], models[k]), "")
                << "figure " << k << " after step " << step << " (seed " << seed << ")";
    }
}

} // namespace

TEST(ShapeCopies, EveryFigureReadsWhatItWouldHoldWithPointsOfItsOwn)
{
    // Fractions that single precision rounds, signed zeros, and values past what a float holds
    // (their sums and roundings take the careful way), NaN among them.
    const double special[] = {-0.0,
                              0.0,
                              1e-45,
                              3.4028234e38,
                              -3.4028235e38,
                              1e39,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    auto value = [&special](std::mt19937 &random) {
        const unsigned r = random() % 20;
        if (r < 3)
            return special[random() % std::size(special)];
        return (double(int(random() % 20001)) - 10000) / 7.3 + 0.1;
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<Ref<StraightShape>> figures;
        std::vector<Model> models;
        playAtRandom(seed, 300, value, true, figures, models);
    }
}

TEST(ShapeCopies, EveryFigurePaintsThePolygonOfWhatItReads)
{
    ASSERT_TRUE(ensureGuiContext());
    // Figures of straight segments, with outlines short and longer than a paint works out ahead,
    // copied and moved in every order up to four steps, then placed in the picture: each paints
    // the polygon through the ends it reads.
    std::vector<std::pair<Ref<StraightShape>, Model>> start;
    for (int segments : {2, 5, 16, 17, 20}) {
        auto f = makeRef<StraightShape>();
        f->FillColor = RGB(200, 100, 50);
        f->BorderColor = RGB(0, 0, 128);
        f->BorderWidth = 1.5;
        Model m;
        for (int i = 0; i < segments; ++i) {
            const double x1 = 10.1 + 2.3 * i, y1 = i % 2 ? 10.3 : 40.9;
            const double x2 = 11.2 + 2.3 * i, y2 = i % 2 ? 40.7 : 10.6;
            f->AddLine(x1, y1, x2, y2);
            m.segments.push_back(added(x1, y1, x2, y2, false, 0, 0));
        }
        start.emplace_back(f, m);
    }
    // Moves that single precision cannot hold.
    const double moves[][2] = {{3.7 / 3, 0}, {0, -2.9 / 7}, {0.35 * 0.866, 1.1 / 3}};
    int compared = 0;
    std::function<void(Ref<StraightShape>, Model, int)> walk = [&](Ref<StraightShape> f, Model m,
                                                                   int depth) {
        // Placed so that it starts inside the picture, and painted.
        const Ref<StraightShape> placed = f->clone();
        Model p = copied(m);
        placed->setX(10.3 - p.segments[0].x1);
        placed->setY(20.7 - p.segments[0].y1);
        moveModel(p, 10.3 - p.segments[0].x1, 20.7 - p.segments[0].y1);
        ASSERT_EQ(differences(*placed, p), "");
        EXPECT_EQ(painted(placed), paintedPlainly(p, 1.5)) << "after " << 4 - depth << " steps";
        ++compared;
        if (depth == 0)
            return;
        walk(f->clone(), copied(m), depth - 1);
        for (const auto &move : moves) {
            // The same figure moved on: each branch starts from a copy with the same history.
            const Ref<StraightShape> g = f->clone();
            Model n = copied(m);
            g->setX(move[0]);
            g->setY(move[1]);
            moveModel(n, move[0], move[1]);
            if (move[1] > 0) {
                // Moved again along x.
                g->setX(2 * move[0]);
                moveModel(n, 2 * move[0], move[1]);
            }
            walk(g, n, depth - 1);
        }
    };
    for (const auto &[f, m] : start)
        walk(f, m, 4);
    EXPECT_GT(compared, 1000);
}

TEST(ShapeCopies, CopiesReachingFarOffTheCanvasPaintAsTheirFigure)
{
    // Drawn at a huge scale a figure runs far off the canvas and is cut by its extreme ends before
    // Qt strokes it: a copy works those ends out from the points it reads, and must cut the same.
    ASSERT_TRUE(ensureGuiContext());
    const std::vector<std::vector<QPointF>> figures = {
        {{-5, 20}, {30000.3, -17300.1}, {52000.7, -5000.2}, {21995.1, 12300.4}},
        {{-2.5, -31.7}, {41569.2, 23968.3}},
        {{-9000, 35.5}, {9000.25, 2.5}, {30.5, -7000}, {20.5, 8000}, {-9000, -12.25}},
        // Far off on one side only: the other ends alone would place it on the canvas.
        {{-5.5, 10.3}, {40000.7, 12.1}, {30.2, 30.9}},
        {{50.5, 10.3}, {-40000.7, 12.1}, {30.2, 30.9}},
        {{5.5, 30.3}, {20.7, -30000.1}, {50.2, 35.9}},
        {{5.5, 3.3}, {20.7, 30000.1}, {50.2, 5.9}},
    };
    constexpr double scale = 1000;
    auto paint = [](const Ref<StraightShape> &f) {
        Picture picture(60, 40);
        Group2D group;
        group.Append(f);
        group.Scale = scale;
        picture.graphics().DrawObject(group, 10, 30);
        return picture.image();
    };
    for (size_t k = 0; k < figures.size(); ++k) {
        auto figure = makeRef<StraightShape>();
        const auto &points = figures[k];
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF a = points[i] / scale, b = points[(i + 1) % points.size()] / scale;
            figure->AddLine(a.x(), a.y(), b.x(), b.y());
        }
        figure->FillColor = RGB(200, 100, 50);
        figure->Fill = 70;
        figure->BorderColor = RGB(0, 0, 128);
        figure->BorderWidth = 7.5 / scale;
        // Moved by nothing: the copy reads the figure's very points, worked out as it paints.
        const Ref<StraightShape> copy = figure->clone();
        copy->setX(0);
        copy->setY(0);
        ASSERT_EQ(copy->points().plain(), nullptr);
        EXPECT_EQ(paint(copy), paint(figure)) << k;
    }
}

TEST(ShapeCopies, AChangeToOneFigureReachesNoOther)
{
    auto figure = makeRef<StraightShape>();
    figure->AddLine(0.1, 0.2, 10.3, 0.2);
    figure->AddQuad(10.3, 0.2, 0.1, 5.7, 4.4, 8.8);
    const Ref<StraightShape> copy = figure->clone();
    const Ref<StraightShape> copyOfCopy = copy->clone();
    const std::vector<Segment> before(figure->segments());

    // The source moved and grown: the copies keep what they read.
    figure->setX(3.3);
    figure->AddLine(1, 2, 3, 4);
    for (const Ref<StraightShape> &c : {copy, copyOfCopy}) {
        ASSERT_EQ(c->Count(), 2);
        EXPECT_EQ(c->segments()[0].x1, before[0].x1);
        EXPECT_EQ(c->segments()[1].cy, before[1].cy);
    }
    // A copy moved and grown: neither the source nor the other copy follows.
    copy->setY(-7.1);
    copy->AddLine(5, 6, 7, 8);
    EXPECT_EQ(figure->Count(), 3);
    EXPECT_EQ(figure->segments()[0].y1, before[0].y1);
    EXPECT_EQ(figure->segments()[0].x1, before[0].x1 + 3.3);
    ASSERT_EQ(copyOfCopy->Count(), 2);
    EXPECT_EQ(copyOfCopy->segments()[0].y1, before[0].y1);
}

TEST(ShapeCopies, PointsWorkedOutForCopiesAreWorkedOutAnewOnceTheirSourceChanges)
{
    // The rounded points of copies moved alike are kept with the points they come from; those
    // change in place once no copy reads them any more, and copies moved alike again must read
    // the new points, not the kept ones. The figure is moved in place first, so that its points
    // are never as AddLine stores them and the copies ask for the very same rounding each time.
    auto placeTwice = [](const Ref<StraightShape> &f) {
        const Ref<StraightShape> inView = f->clone();
        inView->setX(1.1);
        const Ref<StraightShape> placed = inView->clone();
        placed->setX(5.3);
        return placed;
    };
    const std::vector<std::string> changes = {"grown", "grown past its room", "moved",
                                              "moved while copied, then grown"};
    for (const std::string &change : changes) {
        SCOPED_TRACE(change);
        auto figure = makeRef<StraightShape>();
        Model model;
        // Three segments leave room for a fourth, two none for a third.
        const int segments = change == "grown past its room" ? 2 : 3;
        for (int i = 0; i < segments; ++i) {
            figure->AddLine(10 * i, 1, 10 * i + 4, 8);
            model.segments.push_back(added(10 * i, 1, 10 * i + 4, 8, false, 0, 0));
        }
        figure->setX(0.5);
        moveModel(model, 0.5, 0);
        if (change == "moved while copied, then grown") {
            const Ref<StraightShape> copy = figure->clone();
            figure->setX(2.5);
            moveModel(model, 2.5, 0);
            placeTwice(copy);
        } else {
            placeTwice(figure);
        }
        if (change == "moved") {
            figure->setX(2.9);
            moveModel(model, 2.9, 0);
        } else {
            figure->AddLine(1, 2, 3, 4);
            model.segments.push_back(added(1, 2, 3, 4, false, 0, 0));
        }
        Model expected = copied(model);
        moveModel(expected, 1.1, 0);
        expected = copied(expected);
        moveModel(expected, 5.3, 0);
        EXPECT_EQ(differences(*placeTwice(figure), expected), "");
    }
}

TEST(ShapeCopies, CopiesMovedAlikeReadOnePointBlock)
{
    // A case's figure moved into its box view, the view's copies moved to two places on the
    // pallet, and the copies of those the window paints: what each reads comes from the points
    // of the first, and the rounded points moved on are worked out once for both places.
    auto figure = makeRef<StraightShape>();
    figure->AddLine(0.1, 0.2, 10.3, 0.2);
    figure->AddLine(10.3, 0.2, 5.5, 8.1);
    figure->setX(0.7); // its own points moved in place: no longer as AddLine stores them
    const Ref<StraightShape> inView = figure->clone();
    inView->setX(120.3);
    inView->setY(-40.1);
    EXPECT_EQ(inView->points().address(), figure->points().address());

    const Ref<StraightShape> first = inView->clone(), second = inView->clone();
    first->setX(400.7);
    second->setX(800.9);
    second->setY(-3.3);
    EXPECT_NE(first->points().address(), figure->points().address());
    EXPECT_EQ(first->points().address(), second->points().address());
    for (const Ref<StraightShape> &placed : {first, second})
        EXPECT_EQ(placed->clone()->points().address(), placed->points().address());
}

TEST(ShapeCopies, FiguresCopiedWholeHoldTheirPointsAsOneMoreFigure)
{
    // A figure copied or assigned as a whole reads its source's very points, as one more holder
    // of them: either may then change, or go, and the other reads on what it read before.
    struct Source
    {
        const char *name;
        std::function<Ref<StraightShape>(Model &)> make;
    };
    auto ownPoints = [](Model &m) {
        auto f = makeRef<StraightShape>();
        f->AddLine(0.1, 0.2, 10.3, 0.7);
        f->AddQuad(10.3, 0.7, 0.1, 5.7, 4.4, 8.8);
        m.segments = {added(0.1, 0.2, 10.3, 0.7, false, 0, 0),
                      added(10.3, 0.7, 0.1, 5.7, true, 4.4, 8.8)};
        return f;
    };
    const Source sources[] = {
        {"points of its own", ownPoints},
        {"moved in place",
         [&](Model &m) {
             auto f = ownPoints(m);
             f->setX(0.35);
             f->setY(-1.45);
             moveModel(m, 0.35, -1.45);
             return f;
         }},
        {"a copy moved along",
         [&](Model &m) {
             Model own;
             const Ref<StraightShape> f = ownPoints(own)->clone();
             m = copied(own);
             f->setX(3.3);
             f->setY(-0.7);
             moveModel(m, 3.3, -0.7);
             return f;
         }},
        {"a copy of a copy moved along",
         [&](Model &m) {
             Model own;
             const Ref<StraightShape> moved = ownPoints(own)->clone();
             Model was = copied(own);
             moved->setX(7.1);
             moveModel(was, 7.1, 0);
             const Ref<StraightShape> f = moved->clone();
             m = copied(was);
             return f;
         }},
    };
    const char *ways[] = {"constructed", "assigned", "assigned over points of its own"};
    for (const Source &source : sources)
        for (const char *way : ways)
            for (bool copyChanges : {true, false}) {
                SCOPED_TRACE(std::string(source.name) + ", " + way
                             + (copyChanges ? ", the copy changes" : ", the source changes"));
                Model model;
                Ref<StraightShape> from = source.make(model);
                std::unique_ptr<StraightShape> copy;
                if (std::string(way) == "constructed") {
                    copy = std::make_unique<StraightShape>(*from);
                } else {
                    copy = std::make_unique<StraightShape>();
                    if (std::string(way) != "assigned")
                        copy->AddLine(5.5, 6.6, 7.7, 8.8);
                    *copy = *from;
                }
                EXPECT_EQ(copy->points().address(), from->points().address());
                ASSERT_EQ(differences(*copy, model), "");

                // One moves and grows: the other reads what it read.
                StraightShape &changed = copyChanges ? *copy : *from;
                const StraightShape &other = copyChanges ? *from : *copy;
                Model moved = model;
                changed.setX(model.x + 2.3);
                changed.setY(model.y - 0.9);
                changed.AddLine(1.1, 2.2, 3.3, 4.4);
                moveModel(moved, model.x + 2.3, model.y - 0.9);
                moved.segments.push_back(added(1.1, 2.2, 3.3, 4.4, false, 0, 0));
                EXPECT_EQ(differences(changed, moved), "");
                EXPECT_EQ(differences(other, model), "");

                // The one changed goes; the other reads on, and is moved in turn.
                if (copyChanges)
                    copy.reset();
                else
                    from = nullptr;
                StraightShape &left = copyChanges ? *from : *copy;
                EXPECT_EQ(differences(left, model), "");
                left.setX(model.x - 4.1);
                moveModel(model, model.x - 4.1, model.y, true, false);
                EXPECT_EQ(differences(left, model), "");
            }

    // Assigned to itself, a figure keeps its points.
    Model model;
    auto figure = ownPoints(model);
    StraightShape &same = *figure;
    *figure = same;
    EXPECT_EQ(differences(*figure, model), "");
}
