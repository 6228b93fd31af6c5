#pragma once

// The polygon a figure of straight segments stands for, by the plain rule: every segment end
// unless it equals the point before it, and the last point not again the first. What a figure's
// own paint must draw.

#include "platform/figure_points.h"

#include <QPointF>
#include <QPolygonF>

template<class Segments> QPolygonF plainPolygon(const Segments &segments)
{
    QPolygonF points;
    for (const Segment &s : segments)
        for (const QPointF p : {QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)})
            if (points.isEmpty() || points.back() != p)
                points << p;
    if (points.size() > 1 && points.back() == points.front())
        points.removeLast();
    return points;
}
