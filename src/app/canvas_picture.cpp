/*
 * Draws a pallet into a fresh image shaped like the canvas, in device pixels at its pixel ratio
 * over its background colour. drawPicture checks the image's room against the work limits before
 * allocating, asks for huge pages, fills the background, paints the pallet, and returns a null
 * image when the drawing refuses it.
 */
#include "app/canvas_picture.h"

#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace {

// Asks for huge pages for the memory of a fresh image, before anything touches it: its first
// touch otherwise costs a page fault for each 4 KiB, on some virtual machines 90 ms for
// 3840 x 2160, against one for each 2 MiB.
void adviseHugePages(const QImage &image)
{
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const auto start = reinterpret_cast<uintptr_t>(image.constBits());
    // Only whole 2 MiB pages inside the image are advised. For example, an 8 MiB image at 1 MiB
    // gives from 2 MiB and to 8 MiB: 6 MiB advised.
    const uintptr_t from = (start + huge - 1) & ~(huge - 1);
    const uintptr_t to = (start + uintptr_t(image.sizeInBytes())) & ~(huge - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

CanvasShape shapeOf(const QWidget &canvas)
{
    return {canvas.size(), canvas.devicePixelRatioF(),
            canvas.palette().color(canvas.backgroundRole())};
}

void adviseHugePages(QWidget &widget)
{
    QBackingStore *store = widget.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        adviseHugePages(*static_cast<const QImage *>(device));
}

QImage drawPicture(const Ref<Pallet> &pallet, const CanvasShape &canvas)
{
    const QSize pixels = canvas.pixels();
    // Four bytes a pixel, in 64 bits so that a large canvas cannot overflow int: 3840 x 2160 asks
    // for 33,177,600 bytes.
    WorkLimits::checkRoom(uint64_t(pixels.width()) * uint64_t(pixels.height()) * 4);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::bad_alloc();
    adviseHugePages(image);
    image.setDevicePixelRatio(canvas.ratio);
    WorkLimits::check();
    fillInSteps(image, canvas.background);
    bool drawn = true;
    {
        QPainter painter(&image);
        Graphics g(painter, canvas.size.width(), canvas.size.height());
        try {
            drawn = Drafting::drawNewPallet(g, pallet, pallet->boxperheight, 0);
        } catch (const std::out_of_range &) {
            // The exception becomes a message, and drawn stays true, so the image painted so far
            // is returned.
            MsgBox("Crashed when drawing a pallet");
        }
    }
    return drawn ? image : QImage();
}
