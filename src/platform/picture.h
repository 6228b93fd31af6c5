#pragma once

// Raster pictures and the drawing context that paints vector objects and pictures into them or
// into a window's canvas.

#include "platform/object2d.h"
#include "platform/ref.h"
#include "platform/text.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class Picture;

// Draws into a picture (persistently) or through a painter that someone else owns (a canvas).
class Graphics
{
public:
    // Over a painter owned by the caller, for a surface of width by height pixels.
    Graphics(QPainter &painter, int32_t width, int32_t height);
    // Over an image; the painter lives as long as this object.
    explicit Graphics(QImage &image);
    ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The object's drawing origin lands on pixel (x, y). A group's Scale applies about its origin;
    // a non-finite or non-positive scale draws nothing.
    void DrawObject(const Object2D &object, int32_t x, int32_t y);
    void DrawObject(const Ref<Object2D> &object, int32_t x, int32_t y)
    {
        DrawObject(*object, x, y);
    }
    // The whole picture at its own size, top-left at (x, y); white pixels are skipped when the
    // picture's Transparent is 1.
    void DrawPicture(const Picture &picture, int32_t x, int32_t y);
    void DrawPicture(const Ref<Picture> &picture, int32_t x, int32_t y)
    {
        DrawPicture(*picture, x, y);
    }

    Color ForeColor;
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height);

    QPainter &painter() { return *painter_; }

private:
    std::unique_ptr<QPainter> owned_;
    QPainter *painter_;
    int32_t width_;
    int32_t height_;
};

// Reads pixels of a picture as they are now; colours come without alpha. A surface of a shared
// picture keeps the picture alive.
class RGBSurface
{
public:
    explicit RGBSurface(const QImage &image)
        : image_(&image)
    { }
    RGBSurface(std::shared_ptr<const Picture> owner, const QImage &image)
        : owner_(std::move(owner))
        , image_(&image)
    { }
    Color Pixel(int32_t x, int32_t y) const;

private:
    std::shared_ptr<const Picture> owner_;
    const QImage *image_;
};

// Fills a fresh image with one colour a band of rows at a time, a step of the work between two: a
// picture of 3840 x 2160 took up to half a second to fill at once, its memory touched for the
// first time.
void fillInSteps(QImage &image, const QColor &colour);

// A 32-bit picture, opaque white when made. A size of 0 or less is a PlatformException.
class Picture : public std::enable_shared_from_this<Picture>
{
public:
    Picture(int32_t width, int32_t height, int32_t depth = 32);
    ~Picture();
    // Its painter points at the image: a picture is a reference object, never copied.
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    int32_t Width() const { return image_.width(); }
    int32_t Height() const { return image_.height(); }
    // The picture's own drawing context, made on first use and kept.
    Graphics &graphics();
    // The mask picture, made (white) on first use.
    Ref<Picture> Mask();
    RGBSurface rgbSurface() const;
    // 1: white pixels are not drawn when this picture is drawn onto another.
    int32_t Transparent = 0;

    // The pixels; drawing through graphics() lands here at once.
    const QImage &image() const { return image_; }
    QImage &image() { return image_; }

private:
    QImage image_;
    std::unique_ptr<Graphics> graphics_;
    Ref<Picture> mask_;
};

// A white picture of width by height pixels of which only a window is made: drawing leaves the
// window's pixels exactly as it leaves them in a whole Picture of that size, and time and memory
// go to the window alone. The rest of the picture is never filled nor read.
class PictureWindow
{
public:
    // A size of 0 or less is a PlatformException.
    PictureWindow(int32_t width, int32_t height);
    ~PictureWindow();
    PictureWindow(const PictureWindow &) = delete;
    PictureWindow &operator=(const PictureWindow &) = delete;

    int32_t Width() const { return image_.width(); }
    int32_t Height() const { return image_.height(); }
    // Makes the window (cut to the picture) white, with nothing drawn, and the only part that
    // drawing changes.
    void setWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    // As Graphics.DrawObject on the whole picture.
    void DrawObject(const Object2D &object, int32_t x, int32_t y);
    // The first column from `from` up to `to` (exclusive) in row y whose pixel RGBSurface.Pixel
    // would not read as white, or -1; only pixels of the window are looked at.
    int32_t firstNonWhite(int32_t y, int32_t from, int32_t to) const;

private:
    QImage image_;
    std::unique_ptr<Graphics> graphics_;
    QRect window_;
};

// A byte buffer; stores 24-bit colours (three bytes, no alpha). A copy is a block of its own
// whose bytes are shared with the original until either of them is written.
class MemoryBlock
{
public:
    explicit MemoryBlock(int32_t size);
    // Declared so that a move copies too: no block is ever left without its bytes.
    MemoryBlock(const MemoryBlock &) = default;
    MemoryBlock &operator=(const MemoryBlock &) = default;
    int32_t Size() const { return static_cast<int32_t>(bytes_->size()); }
    // Red, green, blue at the byte offset; out of range throws std::out_of_range.
    void setColor(int32_t offset, Color c);
    Color colorAt(int32_t offset) const;
    const std::vector<uint8_t> &bytes() const { return *bytes_; }

private:
    std::shared_ptr<std::vector<uint8_t>> bytes_;
};
