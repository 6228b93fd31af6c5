#pragma once

// The canvas's picture: the pallet drawn on the worker into an image of the canvas's size, which
// every repaint then copies.

#include "platform/ref.h"

#include <QColor>
#include <QImage>
#include <QSize>

class Pallet;
class QWidget;

// What the canvas is drawn at, read on the window's thread and handed to the worker.
struct CanvasShape
{
    QSize size;
    qreal ratio;
    QColor background;
    QSize pixels() const { return (QSizeF(size) * ratio).toSize(); }
};

// Read on the window's thread.
CanvasShape shapeOf(const QWidget &canvas);

// A window made larger gets a new backing store, which the window would stall on as it first
// touches it. A store that the platform keeps elsewhere than in an image of ours is left as it is.
void adviseHugePages(QWidget &widget);

// The pallet as the canvas shows it: drawn into a picture of the canvas's size in device pixels,
// on the canvas's background. Null when the drawing was refused or cancelled. On the worker.
QImage drawPicture(const Ref<Pallet> &pallet, const CanvasShape &canvas);
