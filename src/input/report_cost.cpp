#include "input/report_cost.h"

#include "drawing/drafting.h"
#include "records/orientation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Globals {

namespace {

// The weights below were measured on a release build, one core: hostile_reports --calibrate
// (bench/) prints, for reports that grow in one thing at a time, what one more of it costs, as
// measured and as estimated. Each weight is set a little above the dearest measure it covers.

constexpr double KiB = 1024;
constexpr double MiB = 1024 * KiB;
constexpr double c = Drafting::isoCos;

// What the limit allows: the promise (10 s for the read and the first paint, 1 GiB, 2 s for a
// repaint) less a margin for what the estimate leaves out (the machine's other work, the pallet
// and its accessories, the slack of each weight). Memory varies least from run to run.
constexpr double secondsAllowed = 7;
constexpr double bytesAllowed = 900 * MiB;
constexpr double repaintAllowed = 1.4;

// The process before it reads anything (libraries, fonts: 40 MiB), and a file of 1 MB held as
// text, as an XML document and as the text handed to the parser (a dozen bytes a byte), and
// parsed (60 ns a byte).
constexpr double baseBytes = 52 * MiB;
constexpr double baseSeconds = 0.06;

// A box built from its element or block: the record, its tape designs, face textures and the
// groups of a slotted case (17 KiB, 60 us); each figure its six views hold (0.26 KiB straight,
// 0.42 KiB curved, 1.5 us) and each label character (0.2 KiB, 0.5 us).
constexpr double boxBytes = 17 * KiB;
constexpr double boxSeconds = 60e-6;
constexpr double builtStraightBytes = 0.26 * KiB;
constexpr double builtCurvedBytes = 0.42 * KiB;
constexpr double builtFigureSeconds = 1.5e-6;
constexpr double builtLetterBytes = 0.2 * KiB;
constexpr double builtLetterSeconds = 0.5e-6;
// Each slim pack entry of a tray or see-through case in each of its six views: a copy of its
// package placed and merged, 5 us beside its figures; while a view is turned, every package of
// it is a copy with all its designs (8 KiB an entry, for one box at a time).
constexpr double entryViewSeconds = 5e-6;
constexpr double turnedEntryBytes = 8 * KiB;
// A package element: its designs (six of three figures for a pack, three of up to seventeen for
// a round bottle: 9.5 KiB at most), and the time to draw them by package type.
constexpr double packageBytes = 9.5 * KiB;
constexpr double packageSeconds[4] = {25e-6, 70e-6, 42e-6, 20e-6};
// A package without drawings: its record.
constexpr double undrawnPackageBytes = 0.6 * KiB;
// The probe of a rectangular bottle: per bottle, and per pixel of probe width; a thin outline
// (its narrow side under 16 pixels in the probe) costs Qt three times as much to draw, 10 ms a
// bottle at the widest against 4.6 ms for a square one.
constexpr double probeSeconds = 50e-6;
constexpr double probePixelSeconds = 1.1e-6;
constexpr double thinProbePixelSeconds = 2.5e-6;
constexpr double thinProbeSide = 16;
// The packages of a tray or see-through case are put in painting order in each of its five
// turned views by testing every pair of them: 70 ns a pair.
constexpr double pairSeconds = 70e-9;
// The turned views a box element keeps for its placed copies: for each entry in each turned
// view the package design merged there (a copy of its figures).
constexpr double keptMergeBytes = 2 * KiB;
// The copy a placement makes before its shapes: the box record and its lists (1.5 KiB, 18 us),
// each slim pack entry as a text of its own (96 bytes), each shared package (16 bytes), each byte
// of its texts; comparing it with the box whose views it borrows reads its packages and entries
// (20 ns each).
constexpr double placementBytes = 1.5 * KiB;
constexpr double placementSeconds = 18e-6;
constexpr double entryBytes = 96;
constexpr double sharedPackageBytes = 16;
constexpr double comparedSeconds = 20e-9;
constexpr double copiedByteSeconds = 1e-9;
// Each shape a drawn box adds to the pallet's design and its cached group: a straight figure
// 1.05 KiB, 2.5 us to copy and paint and 1.2 us to repaint; a figure of a round package (curved,
// up to seventeen segments; a cylinder's bands the dearest to paint) 1.3 KiB, 3.5 and 2 us; a
// label character 0.7 KiB, 2.2 and 0.35 us. Times of the same report vary by half from run to run
// on a shared machine; these are the slowest seen.
struct DrawnCost
{
    double bytes, seconds, repaint;
};
constexpr DrawnCost straightFigure = {1.05 * KiB, 2.5e-6, 1.2e-6};
constexpr DrawnCost curvedFigure = {1.3 * KiB, 3.5e-6, 2e-6};
constexpr DrawnCost letter = {0.7 * KiB, 2.2e-6, 0.35e-6};
// A box drawn again just where the one before it stands paints nothing new (the paint finds the
// repeated block and stops); it is only copied into the drawing, half the time of a drawn one.
constexpr double repeatShare = 0.5;
// Filling and stroking the pixels a figure covers, at 600 x 400: 3.5 to 7 ns a pixel for boxes
// drawn over each other, 6 ns for figures that cover the whole canvas with their outline; a figure
// covers at most the canvas. Outlines are drawn with a pen of about a millimetre, which at a large
// scale covers more than the figure itself.
constexpr double pixelSeconds = 8e-9;
constexpr double pixelRepaint = 8e-9;
constexpr double canvasPixels = 600.0 * 400.0;

// The figures and label characters of box view k of a box, as the view builders draw them: a
// slotted case 4 figures, a tray 8 (walls and floor), a see-through case 8 (faces, and those of
// its own view), a solid block 3, a lined case 5; the labels in views 0 and 1 (twice in view 0 of
// a see-through case); the packages of a tray or see-through case in every view.
struct Shapes
{
    double figures = 0;
    double letters = 0;
};

// The packages a tray or see-through case draws in each view: its entries, or its packages
// where they place themselves.
double contentEntries(const BoxWork &b)
{
    return b.type == 1 || b.type == 2 ? double(std::max(b.slimPacks, b.packages)) : 0;
}

Shapes viewShapes(const BoxWork &b, int32_t k)
{
    const double letters = k == 0 || k == 1 ? double(b.labelLetters) : 0;
    const double contents = contentEntries(b) * double(b.shapesPerPackage);
    switch (b.type) {
    case 0:
        return {4, letters};
    case 1:
        return {8 + contents, 0};
    case 2:
        return {8 + contents, 2 * letters};
    case 3:
        return {3, letters};
    case 4:
        return {5, letters};
    default:
        return {0, 0};
    }
}

Shapes allViews(const BoxWork &b)
{
    Shapes s;
    for (int32_t k = 0; k <= 5; ++k) {
        const Shapes v = viewShapes(b, k);
        s.figures += v.figures;
        s.letters += v.letters;
    }
    return s;
}

// The pen of a drawing in its unit: about a millimetre.
double penWidth(int32_t unit)
{
    return unit == 1 ? 0.1 : unit == 2 ? 0.03937008 : 1.0;
}

// The pixels `count` figures cover together, drawn over `area` (in the unit squared) at `scale`
// pixels a unit: each figure a square of its share of the area, its outline the pen wide.
double coveredPixels(double count, double area, double scale, double pen)
{
    if (!(count > 0) || !(scale > 0) || !std::isfinite(scale))
        return 0;
    const double side = std::sqrt(std::max(0.0, area) / count) * scale + pen * scale;
    const double each = std::min(canvasPixels, side * side);
    return count * (std::isfinite(each) ? each : canvasPixels);
}

// The area of a block's three visible faces in the drawing.
double drawnArea(double a, double b, double h)
{
    a = std::abs(a), b = std::abs(b), h = std::abs(h);
    return c * (a * b + a * h + b * h);
}

} // namespace

void BoxWork::addPackage(int32_t packageType, double length, double width, double height,
                         double diameter, double probeWidth)
{
    ++packages;
    // The shapes of its largest design: a pack or a rectangular bottle 3, a cylinder 5, a round
    // bottle 17 (standing); other types draw nothing.
    static const size_t shapes[4] = {3, 5, 17, 3};
    const bool known = packageType >= 0 && packageType <= 3;
    if (known)
        shapesPerPackage = std::max(shapesPerPackage, shapes[packageType]);
    const bool round = packageType == 1 || packageType == 2;
    roundPackages = roundPackages || round;
    const double area =
        round ? drawnArea(diameter, diameter, height) : drawnArea(length, width, height);
    if (std::isfinite(area))
        packageArea = std::max(packageArea, area);
    else
        packageArea = std::numeric_limits<double>::max();

    drawingSeconds += known ? packageSeconds[packageType] : 0;
    if (packageType == 3 && probeWidth > 0) {
        // The probe's scale is its width over the footprint's drawn size.
        const double size = (std::abs(length) + std::abs(width)) * c;
        const double narrow = std::min(std::abs(length), std::abs(width)) * probeWidth / size;
        const bool thin = !(narrow >= thinProbeSide);
        drawingSeconds +=
            probeSeconds + probeWidth * (thin ? thinProbePixelSeconds : probePixelSeconds);
    }
}

ReportWork::ReportWork(int32_t unit, double palletLength, double palletWidth, double palletHeight)
    : unit_(unit)
    , palletLength_(palletLength)
    , palletWidth_(palletWidth)
    , palletHeight_(palletHeight)
{ }

size_t ReportWork::addBox(const BoxWork &box)
{
    boxes_.push_back(box);
    return boxes_.size() - 1;
}

void ReportWork::addPlacement(size_t box, double x, double y, double z, int32_t orientation)
{
    placements_.push_back({box, x, y, z, orientation});
}

ReportWork::Totals ReportWork::totals() const
{
    Totals t;
    t.bytes = baseBytes;
    t.seconds = baseSeconds;

    const bool placed = !placements_.empty();
    double turning = 0;
    // Every box element is built as it is read; with placements it is let go once its template
    // is made, and the first copy of it that is drawn builds its views again (its turned views
    // from what the element kept, without ordering them again).
    std::vector<size_t> copies(boxes_.size(), 0);
    for (const Placement &p : placements_)
        if (p.box < copies.size())
            ++copies[p.box];
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const BoxWork &b = boxes_[i];
        const Shapes views = allViews(b);
        const double entries = contentEntries(b);
        const double packageFigures = 6 * entries * double(b.shapesPerPackage);
        const double viewBytes = boxBytes + (views.figures - packageFigures) * builtStraightBytes
            + packageFigures * (b.roundPackages ? builtCurvedBytes : builtStraightBytes)
            + views.letters * builtLetterBytes;
        const double viewSeconds = boxSeconds + views.figures * builtFigureSeconds
            + views.letters * builtLetterSeconds + 6 * entries * entryViewSeconds;
        const double ordered = double(b.slimPacks);
        t.seconds += viewSeconds + b.drawingSeconds
            + (entries > 0 ? 5 * ordered * ordered * pairSeconds : 0);
        if (entries > 0)
            turning = std::max(turning, ordered * turnedEntryBytes);
        t.bytes +=
            double(b.packages) * packageBytes + double(b.undrawnPackages) * undrawnPackageBytes;
        if (!placed) {
            t.bytes += viewBytes;
        } else {
            t.bytes += entries > 0 ? 5 * ordered * keptMergeBytes : 0;
            if (copies[i] > 0) {
                t.bytes += viewBytes;
                t.seconds += viewSeconds;
            }
        }
    }

    t.bytes += turning;

    // Where the drawn boxes stand, for the scale of the first paint.
    struct Drawn
    {
        const BoxWork *box;
        double x, y, z;
        int32_t orientation;
    };
    std::vector<Drawn> drawn;
    if (placed) {
        drawn.reserve(placements_.size());
        for (const Placement &p : placements_)
            if (p.box < boxes_.size())
                drawn.push_back({&boxes_[p.box], p.x, p.y, p.z, p.orientation});
    } else {
        for (const BoxWork &b : boxes_)
            drawn.push_back({&b, b.x, b.y, b.z, b.orientation});
    }
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (const Drawn &d : drawn) {
        OrientedSizes s;
        if (!orientedSizes(d.orientation, d.box->length, d.box->width, d.box->height, s))
            s = {d.box->length, d.box->width, d.box->height};
        const double from[3] = {d.x, d.y, d.z}, size[3] = {s.x, s.y, s.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min({lo[k], from[k], from[k] + size[k]});
            hi[k] = std::max({hi[k], from[k], from[k] + size[k]});
        }
    }
    double scale = 0;
    if (!drawn.empty()) {
        const double L = std::max(palletLength_, hi[0] - lo[0]);
        const double W = std::max(palletWidth_, hi[1] - lo[1]);
        const double H = palletHeight_ + (hi[2] - lo[2]);
        scale = std::min(590 / (c * (L + W)), 390 / (0.5 * (L + W) + H));
    }

    const double pen = penWidth(unit_);
    const Drawn *previous = nullptr;
    for (const Drawn &d : drawn) {
        const BoxWork &b = *d.box;
        const Shapes v = viewShapes(b, d.orientation);
        const double packageFigures = contentEntries(b) * double(b.shapesPerPackage);
        const double boxFigures = v.figures - packageFigures;
        const DrawnCost &figure = b.roundPackages ? curvedFigure : straightFigure;
        t.bytes += boxFigures * straightFigure.bytes + packageFigures * figure.bytes
            + v.letters * letter.bytes;
        const bool repeat = previous && previous->box == d.box && previous->x == d.x
            && previous->y == d.y && previous->z == d.z && previous->orientation == d.orientation;
        previous = &d;
        if (repeat) {
            t.seconds += repeatShare
                * (boxFigures * straightFigure.seconds + packageFigures * figure.seconds
                   + v.letters * letter.seconds);
        } else {
            const double pixels =
                coveredPixels(boxFigures, drawnArea(b.length, b.width, b.height), scale, pen)
                + coveredPixels(packageFigures, b.packageArea * contentEntries(b), scale, pen);
            t.seconds += boxFigures * straightFigure.seconds + packageFigures * figure.seconds
                + v.letters * letter.seconds + pixels * pixelSeconds;
            t.repaint += boxFigures * straightFigure.repaint + packageFigures * figure.repaint
                + v.letters * letter.repaint + pixels * pixelRepaint;
        }
        if (placed) {
            t.seconds += placementSeconds + double(b.packages + b.slimPacks) * comparedSeconds
                + double(b.copiedBytes) * copiedByteSeconds;
            t.bytes += placementBytes + double(b.slimPacks) * entryBytes
                + double(b.packages) * sharedPackageBytes + double(b.copiedBytes);
        }
    }
    return t;
}

double ReportWork::seconds() const
{
    return totals().seconds;
}

double ReportWork::bytes() const
{
    return totals().bytes;
}

double ReportWork::repaintSeconds() const
{
    return totals().repaint;
}

double ReportWork::share() const
{
    const Totals t = totals();
    const double s =
        std::max({t.seconds / secondsAllowed, t.bytes / bytesAllowed, t.repaint / repaintAllowed});
    // A sum that is not finite asks for more than any machine has.
    return std::isnan(s) ? std::numeric_limits<double>::infinity() : s;
}

} // namespace Globals
