/*
 * Graphics paints through a QPainter: one it owns and keeps active on a QImage, or one a caller
 * lends. Picture holds an opaque white premultiplied ARGB32 image and makes its Graphics and mask
 * on first use. PictureWindow whitens and clips only one window of its image, and firstNonWhite
 * reads back inside that window alone. RGBSurface reads colours without alpha. MemoryBlock stores
 * three-byte colours in a vector that copies share until one of them writes.
 */
#include "platform/picture.h"

#include "platform/work_limits.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

QColor opaque(Color c)
{
    return QColor(c.Red(), c.Green(), c.Blue());
}

// Integer rectangles from caller values that may overflow when added; far beyond any surface.
QRect clampedRect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    // lim is 2^29, so a clamped width or height is at most 2^30 and fits an int; x = 2147483647
    // with w = 10 sums in int64 without overflow, both ends clamp to 2^29, and the width is 0.
    constexpr int64_t lim = int64_t(1) << 29;
    const int64_t x0 = std::clamp<int64_t>(x, -lim, lim);
    const int64_t y0 = std::clamp<int64_t>(y, -lim, lim);
    const int64_t x1 = std::clamp<int64_t>(x + w, -lim, lim);
    const int64_t y1 = std::clamp<int64_t>(y + h, -lim, lim);
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// Restores the painter however the drawing ends.
struct PainterState
{
    explicit PainterState(QPainter &p)
        : p(p)
    {
        // Saved here and restored in the destructor, so an exception from drawing still gives the
        // painter back its transform and hints.
        p.save();
    }
    ~PainterState() { p.restore(); }
    QPainter &p;
};

} // namespace

// --- Graphics ---

Graphics::Graphics(QPainter &painter, int32_t width, int32_t height)
    : painter_(&painter)
    , width_(width)
    , height_(height)
{ }

Graphics::Graphics(QImage &image)
    : owned_(std::make_unique<QPainter>())
    , painter_(owned_.get())
    , width_(image.width())
    , height_(image.height())
{
    // If begin fails the constructor throws, the destructor never runs, and owned_ is freed as a
    // constructed member.
    if (!owned_->begin(&image))
        throw PlatformException("Cannot draw into the picture");
    owned_->setRenderHint(QPainter::Antialiasing, true);
}

Graphics::~Graphics()
{
    // owned_ is null for a Graphics over a borrowed painter, which is left to its owner.
    if (owned_ && owned_->isActive())
        owned_->end();
}

void Graphics::DrawObject(const Object2D &object, int32_t x, int32_t y)
{
    // The state is saved before the hint and translation, so both are undone after the object
    // draws.
    PainterState state(*painter_);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->translate(x, y);
    object.draw(*painter_);
}

void Graphics::DrawPicture(const Picture &picture, int32_t x, int32_t y)
{
    const QImage *source = &picture.image();
    QImage copy;
    // Drawing a picture onto itself reads pixels while they are written.
    if (painter_->device() == static_cast<const QPaintDevice *>(source)) {
        copy = source->copy();
        source = &copy;
    }
    // Only words that are exactly opaque white become 0, fully transparent in the premultiplied
    // format; near-white pixels stay.
    if (picture.Transparent == 1) {
        copy = source->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < copy.height(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(copy.scanLine(row));
            for (int col = 0; col < copy.width(); ++col) {
                if (line[col] == 0xFFFFFFFFu)
                    line[col] = 0;
            }
        }
        source = &copy;
    }
    PainterState state(*painter_);
    // SourceOver lets the zeroed pixels show what lies beneath; the saved state restores the
    // previous mode.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(QPoint(x, y), *source);
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    painter_->fillRect(clampedRect(x, y, width, height), opaque(ForeColor));
}

void Graphics::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    // A one-pixel ring on the rectangle's outermost pixels.
    const QColor c = opaque(ForeColor);
    // Summed in int64 so that x + width - 1 cannot overflow int32.
    const int64_t right = int64_t(x) + width - 1;
    const int64_t bottom = int64_t(y) + height - 1;
    painter_->fillRect(clampedRect(x, y, width, 1), c);
    // For x = 10, y = 20, width 5, height 4: rows 20 and 23 span columns 10 to 14, and rows 21 to
    // 22 get columns 10 and 14; a height of 1 or 2 needs no sides.
    if (height > 1)
        painter_->fillRect(clampedRect(x, bottom, width, 1), c);
    if (height > 2) {
        painter_->fillRect(clampedRect(x, int64_t(y) + 1, 1, height - 2), c);
        if (width > 1)
            painter_->fillRect(clampedRect(right, int64_t(y) + 1, 1, height - 2), c);
    }
}

// --- RGBSurface ---

Color RGBSurface::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        throw std::out_of_range("RGBSurface.Pixel outside the picture");
    // pixel() gives the colour unpremultiplied; the mask keeps red, green and blue as 0xRRGGBB.
    return Color {image_->pixel(x, y) & 0xFFFFFFu};
}

// --- Picture ---

namespace {

// The pixels of a picture, not yet filled.
QImage newImage(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        throw PlatformException("Cannot make a picture of " + std::to_string(width) + " by "
                                + std::to_string(height) + " pixels");
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw PlatformException("Not enough memory for a picture of " + std::to_string(width)
                                + " by " + std::to_string(height) + " pixels");
    return image;
}

// In a premultiplied format, opaque white keeps every byte at FF, so one word compares for it.
constexpr QRgb opaqueWhite = 0xFFFFFFFFu;

} // namespace

void fillInSteps(QImage &image, const QColor &colour)
{
    // One row in the image's own format is filled once; every line is then that row's bytes copied
    // whole.
    QImage row(image.width(), 1, image.format());
    row.fill(colour);
    const auto bytes = size_t(row.bytesPerLine());
    constexpr int band = 128;
    for (int y = 0; y < image.height(); ++y) {
        // WorkLimits::check runs every 128 rows, never before row 0: a 2160-row picture checks 16
        // times.
        if (y > 0 && y % band == 0)
            WorkLimits::check();
        std::memcpy(image.scanLine(y), row.constScanLine(0), bytes);
    }
}

// The depth is ignored; every picture is 32-bit premultiplied.
Picture::Picture(int32_t width, int32_t height, int32_t /*depth*/)
    : image_(newImage(width, height))
{
    fillInSteps(image_, QColor::fromRgba(opaqueWhite));
}

Picture::~Picture() = default;

RGBSurface Picture::rgbSurface() const
{
    // lock() yields the owning shared_ptr only when one holds the picture; otherwise the surface
    // just points at the image.
    return RGBSurface(weak_from_this().lock(), image_);
}

Graphics &Picture::graphics()
{
    // The Graphics keeps a painter active on image_ for as long as the picture keeps it.
    if (!graphics_)
        graphics_ = std::make_unique<Graphics>(image_);
    return *graphics_;
}

Ref<Picture> Picture::Mask()
{
    // Made once at the picture's size, white from the Picture constructor; later calls return the
    // same mask.
    if (!mask_)
        mask_ = makeRef<Picture>(Width(), Height(), 32);
    return mask_;
}

// --- PictureWindow ---

PictureWindow::PictureWindow(int32_t width, int32_t height)
    : image_(newImage(width, height)) // never filled: memory that is not written is not mapped
    , graphics_(std::make_unique<Graphics>(image_))
{ }

PictureWindow::~PictureWindow() = default;

void PictureWindow::setWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    QPainter &painter = graphics_->painter();
    // Clipping goes off first, so an empty window leaves drawing unclipped, and DrawObject then
    // draws nothing.
    painter.setClipping(false);
    window_ = clampedRect(x, y, width, height) & image_.rect();
    if (window_.isEmpty())
        return;

    // Qt blends a thin pen's pixels with another rounding when the clip is a single rectangle.
    // A clip of two, the window and a spare pixel outside it, blends as an unclipped picture does.
    QRegion clip;
    QRect spare;
    if (window_ != image_.rect()) {
        const QRect r = image_.rect();
        // The first corner pixel outside the window that does not merge with it into one rectangle
        // becomes the spare: for a 100 by 100 image with window (0, 0, 50, 50), that is (99, 99).
        for (const QPoint &corner : {r.bottomRight(), r.topLeft(), r.topRight(), r.bottomLeft()}) {
            const QRect pixel(corner, QSize(1, 1));
            const QRegion both = QRegion(window_) + QRegion(pixel);
            if (!window_.contains(corner) && both.rectCount() > 1) {
                clip = both;
                spare = pixel;
                break;
            }
        }
        // No such pixel in a picture this small: the whole of it is the window.
        if (clip.isEmpty())
            window_ = r;
    }

    // With no spare, QRect() has bottom -1 and width 0, so it whitens nothing.
    for (const QRect &white : {window_, spare}) {
        for (int row = white.top(); row <= white.bottom(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(image_.scanLine(row));
            std::fill(line + white.left(), line + white.left() + white.width(), opaqueWhite);
        }
    }
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
}

void PictureWindow::DrawObject(const Object2D &object, int32_t x, int32_t y)
{
    if (!window_.isEmpty())
        graphics_->DrawObject(object, x, y);
}

int32_t PictureWindow::firstNonWhite(int32_t y, int32_t from, int32_t to) const
{
    // Columns are cut to the window: from 0 to 500 with a window spanning columns 10 to 59 looks
    // at 10 through 59.
    if (y < window_.top() || y > window_.bottom())
        return -1;
    const int32_t begin = std::max(from, window_.left());
    const int32_t end = std::min(to, window_.left() + window_.width());
    const auto *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
    for (int32_t x = begin; x < end; ++x) {
        // Only an opaque white word is surely white; any other is read as RGBSurface reads it.
        if (line[x] != opaqueWhite && (image_.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
            return x;
    }
    return -1;
}

// --- MemoryBlock ---

MemoryBlock::MemoryBlock(int32_t size)
{
    if (size < 0)
        throw std::out_of_range("MemoryBlock size " + std::to_string(size));
    // The bytes start as zeros.
    bytes_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size), uint8_t(0));
}

namespace {
void checkColorOffset(int32_t offset, size_t size)
{
    // Summed as uint64 so that a large offset cannot wrap; a block of 6 bytes accepts offsets 0 to
    // 3.
    if (offset < 0 || static_cast<uint64_t>(offset) + 3 > size)
        throw std::out_of_range("MemoryBlock offset " + std::to_string(offset));
}
} // namespace

void MemoryBlock::setColor(int32_t offset, Color c)
{
    checkColorOffset(offset, bytes_->size());
    // A shared vector is copied before writing, so other blocks keep their bytes.
    if (bytes_.use_count() > 1)
        bytes_ = std::make_shared<std::vector<uint8_t>>(*bytes_);
    std::vector<uint8_t> &b = *bytes_;
    const size_t i = static_cast<size_t>(offset);
    b[i] = static_cast<uint8_t>(c.Red());
    b[i + 1] = static_cast<uint8_t>(c.Green());
    b[i + 2] = static_cast<uint8_t>(c.Blue());
}

Color MemoryBlock::colorAt(int32_t offset) const
{
    checkColorOffset(offset, bytes_->size());
    const std::vector<uint8_t> &b = *bytes_;
    const size_t i = static_cast<size_t>(offset);
    return Color {(uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2]};
}
