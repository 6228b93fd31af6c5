#pragma once

// A group that paints its items one by one: no repeated block is skipped and each outline works
// out the painter's state for itself. What a group's own paint must match pixel for pixel.

#include "platform/object2d.h"

#include <QPainter>

class ItemByItem : public Group2D
{
public:
    void paint(QPainter &painter) const override
    {
        for (const auto &item : items())
            if (item)
                item->draw(painter);
    }
};
