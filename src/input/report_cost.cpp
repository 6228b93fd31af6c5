#include "input/report_cost.h"

#include "drawing/drafting.h"
#include "records/orientation.h"
#include "records/report_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace Globals {

namespace {

// The weights below were measured on a release build, one core: hostile_reports --calibrate
// (bench/) prints, for reports that grow in one thing at a time, what one more of it costs, as
// measured (the median of three runs) and as estimated. Runs of one report vary up to threefold
// with the machine's other work; each weight is set at or a little above what a busy machine
// measures, so that the estimate is seldom below what a report takes and not much above it, and a
// report that fits is not refused. Memory varies least: each family's memory is estimated at 1 to
// 1.25 times its measure.

constexpr double KiB = 1024;
constexpr double MiB = 1024 * KiB;
constexpr double c = Drafting::isoCos;

// What the limit allows: the promise (30 s for the read and the first paint, 1 GiB) less a margin
// for what the estimate leaves out: on the busiest runs seen, placed copies took up to a third more
// than their weights; the pallet and its accessories; the slack of each weight.
constexpr double secondsAllowed = 25.5;
constexpr double bytesAllowed = 980 * MiB;

// The process before it reads anything (libraries, fonts: 40 MiB), and a file of 1 MB held as
// text, as an XML document and as the text handed to the parser (a dozen bytes a byte), and
// parsed (60 ns a byte).
constexpr double baseBytes = 52 * MiB;
constexpr double baseSeconds = 0.06;

// A box built from its element or block: the record, its tape designs, face textures and the
// groups of a slotted case (17 KiB, 60 us); each child element read (5 us, and the 0.25 KiB its
// node and text hold in the document); each figure its six views hold (0.19 KiB straight,
// 0.28 KiB curved, 2.3 us) and each label character (0.22 KiB, 3 us).
constexpr double boxBytes = 17 * KiB;
constexpr double boxSeconds = 60e-6;
constexpr double childBytes = 0.25 * KiB;
constexpr double childSeconds = 5e-6;
constexpr double builtStraightBytes = 0.19 * KiB;
constexpr double builtCurvedBytes = 0.28 * KiB;
constexpr double builtFigureSeconds = 2.3e-6;
constexpr double builtLetterBytes = 0.22 * KiB;
constexpr double builtLetterSeconds = 3e-6;
// Each slim pack entry of a tray or see-through case in each of its six views: a copy of its
// package placed and merged, 7.5 us beside its figures; while a view is turned, every package of
// it is a copy with all its designs (8 KiB an entry, for one box at a time).
constexpr double entryViewSeconds = 7.5e-6;
constexpr double turnedEntryBytes = 8 * KiB;
// A package element by type (pack, cylinder, round bottle, rectangular bottle): its designs (six
// of three figures for a pack, three of up to seventeen for a round bottle), and the time to
// draw them.
constexpr double packageBytes[4] = {9 * KiB, 9.5 * KiB, 9.5 * KiB, 7.3 * KiB};
constexpr double packageSeconds[4] = {70e-6, 115e-6, 85e-6, 30e-6};
// A package without drawings: its record.
constexpr double undrawnPackageBytes = 0.6 * KiB;
// The probe of a rectangular bottle: per bottle, and per pixel of probe width, thin or square
// alike: 15 ms a bottle at the widest.
constexpr double probeSeconds = 50e-6;
constexpr double probePixelSeconds = 3.7e-6;
// The packages of a tray or see-through case are put in painting order in each of its five
// turned views by testing every pair of them: 110 ns a pair.
constexpr double pairSeconds = 110e-9;
// The turned views a box element keeps for its placed copies: for each entry in each turned
// view the package design merged there (a copy of its figures).
constexpr double keptMergeBytes = 2.2 * KiB;
// The copy a placement makes before its shapes: the box record and its lists (1.5 KiB, 12 us),
// each slim pack entry as a text of its own (96 bytes), each shared package (16 bytes), each byte
// of its texts; comparing it with the box whose views it borrows reads its packages and entries
// (20 ns each).
constexpr double placementBytes = 1.5 * KiB;
constexpr double placementSeconds = 12e-6;
constexpr double entryBytes = 96;
constexpr double sharedPackageBytes = 16;
constexpr double comparedSeconds = 20e-9;
constexpr double copiedByteSeconds = 1e-9;
// Each shape a drawn box adds to the pallet's design and its cached group, to copy and paint,
// beside its pixels (below): a figure of the box itself 0.38 KiB and 5 us; a figure of a package
// in it 0.3 KiB and 3.5 us (a copy of the package's design merged into the box's view first); a
// figure of a round package (curved, up to seventeen segments) 0.34 KiB and 4.5 us; a label
// character 0.36 KiB and 5 us. A copied figure shares the points of the one it copies, so its
// bytes are its own record's.
struct DrawnCost
{
    double bytes, seconds;
};
constexpr DrawnCost boxFigure = {0.38 * KiB, 5e-6};
constexpr DrawnCost packageFigure = {0.3 * KiB, 3.5e-6};
constexpr DrawnCost curvedFigure = {0.34 * KiB, 4.5e-6};
constexpr DrawnCost letter = {0.36 * KiB, 5e-6};
// The pixels of a figure, at 600 x 400 with edges smoothed: the rasterizer walks every pixel
// along its outline, 70 ns each, and fills those within, 1 ns each; the pen's stroke along
// each side covers 2.6 ns a pixel, most where a pen of about a millimetre at a large scale covers
// the canvas. A translucent figure (the faces of a see-through case) blends every pixel with what
// lies below: 3.1 times as dear. A curved figure's outline is walked in many short pieces. A
// figure reaches at most the canvas: its fill the canvas, its outline four sides of it (the paint
// cuts what lies far off).
constexpr double outlinePixelSeconds = 70e-9;
constexpr double thinOutlineFactor = 2;
constexpr double fillPixelSeconds = 1e-9;
constexpr double strokePixelSeconds = 2.6e-9;
constexpr double translucentFactor = 3.1;
constexpr double curvedFactor = 1.7;
constexpr double canvasPixels = 600.0 * 400.0;
constexpr double outlineReach = 4 * (600.0 + 400.0);
// A box drawn again just where the one before it stands is copied into the drawing (half the time
// of a drawn one); the paint finds the repeated block (of at most 64 items) and paints it again
// only while that changes pixels, each time copying and comparing the pixels the block can reach
// (20 ns each): an opaque block once (a run of fewer than four repeats is painted whole), a
// translucent one until its blending settles, a unit at a time at its edges.
constexpr double repeatShare = 0.5;
constexpr size_t longestRepeatedBlock = 64;
constexpr int32_t opaqueRepeatsPainted = 3;
constexpr int32_t translucentRepeatsPainted = 256;
constexpr double comparedPixelSeconds = 20e-9;
// A slip sheet: three faces over the load's footprint, drawn afresh (0.55 KiB each, with their
// points).
constexpr double sheetFigures = 3;
constexpr double sheetFigureBytes = 0.55 * KiB;

// The figures and label characters of box view k of a box, as the view builders draw them: a
// slotted case 4 figures, a tray 8 (walls and floor), a see-through case 8 (its faces and more),
// a solid block 3, a lined case 5; an empty tray or see-through case the faces of its colour in
// its own view too (an empty see-through case has only faces: 3, and 6 in its own view); the
// labels in views 0 and 1 (twice in view 0 of a see-through case); the packages of a tray or
// see-through case in every view.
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

// A tray or see-through case without packages: the faces of its colour, translucent, stand in
// its own view (view 0, where its views are built).
bool emptyCase(const BoxWork &b)
{
    return b.slimPacks == 0 && b.packages == 0;
}

Shapes viewShapes(const BoxWork &b, int32_t k)
{
    const double letters = k == 0 || k == 1 ? double(b.labelLetters) : 0;
    const bool empty = emptyCase(b);
    const double contents = contentEntries(b) * double(b.shapesPerPackage);
    switch (b.type) {
    case 0:
        return {4, letters};
    case 1:
        return {8 + contents + (empty && k == 0 ? 3 : 0), 0};
    case 2:
        return {empty ? (k == 0 ? 6.0 : 3.0) : 8 + contents, 2 * letters};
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

// v, or `cap` when v is larger or not a number.
double capped(double v, double cap)
{
    return v < cap ? v : cap;
}

// The area of a block's three visible faces in the drawing.
double drawnArea(double a, double b, double h)
{
    a = std::abs(a), b = std::abs(b), h = std::abs(h);
    return c * (a * b + a * h + b * h);
}

// The rasterizer's time for one face u x v at `scale` pixels a unit, drawn with a pen `penPixels`
// wide: its outline walked (twice as dear for a face thinner than a pixel, whose long sides fall
// in the same pixels), its fill, and the pen's stroke along each side; each within its reach.
double faceSeconds(double u, double v, double scale, double penPixels)
{
    const double outline = 2 * (u + v) * scale;
    const double thin = std::min(u, v) * scale < 1 ? thinOutlineFactor : 1;
    const double fill = c * u * v * scale * scale;
    const double stroke = 2
        * (capped((u * scale + penPixels) * penPixels, canvasPixels)
           + capped((v * scale + penPixels) * penPixels, canvasPixels));
    return thin * outlinePixelSeconds * capped(outline, outlineReach)
        + fillPixelSeconds * capped(fill, canvasPixels) + strokePixelSeconds * stroke;
}

// The same for the three visible faces of a block a x b x h.
double blockPixelSeconds(double a, double b, double h, double scale, double pen)
{
    if (!(scale > 0))
        return 0;
    a = std::abs(a), b = std::abs(b), h = std::abs(h);
    return faceSeconds(a, b, scale, pen * scale) + faceSeconds(b, h, scale, pen * scale)
        + faceSeconds(a, h, scale, pen * scale);
}

// The same for one package of the box: its figures together cover its drawn area and draw its
// outline, each figure within its reach.
double packagePixelSeconds(const BoxWork &b, double scale, double pen)
{
    if (!(scale > 0))
        return 0;
    const double figures = double(b.shapesPerPackage);
    const double outline = b.packageOutline * scale;
    const double fill = b.packageArea * scale * scale;
    const double stroke = outline * pen * scale;
    return (b.roundPackages ? curvedFactor : 1)
        * (outlinePixelSeconds * capped(outline, figures * outlineReach)
           + fillPixelSeconds * capped(fill, figures * canvasPixels)
           + strokePixelSeconds * capped(stroke, 4 * figures * canvasPixels));
}

// The pixels a block can reach in the drawing, which the repeat skip copies and compares.
double reachedPixels(double a, double b, double h, double scale, double pen)
{
    a = std::abs(a), b = std::abs(b), h = std::abs(h);
    const double wide = (c * (a + b) + 2 * pen) * scale;
    const double high = (0.5 * (a + b) + h + 2 * pen) * scale;
    return capped(wide * high, canvasPixels);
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
    // The outlines of a block's three faces; a round package's side and its bands run along its
    // height, its ends and rings around it.
    const double outline = round ? 8 * std::abs(height) + 6 * std::abs(diameter)
                                 : 4 * (std::abs(length) + std::abs(width) + std::abs(height));
    packageOutline = std::max(
        packageOutline, std::isfinite(outline) ? outline : std::numeric_limits<double>::max());

    drawingSeconds += known ? packageSeconds[packageType] : 0;
    if (known)
        designBytes += packageBytes[packageType];
    if (packageType == 3 && probeWidth > 0)
        drawingSeconds += probeSeconds + probeWidth * probePixelSeconds;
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

void ReportWork::addPlacement(size_t box, double x, double y, double z, int32_t orientation,
                              int32_t layer)
{
    placements_.push_back({box, x, y, z, orientation, layer});
}

void ReportWork::setSlipSheets(double thickness, std::vector<bool> flags)
{
    slipThickness_ = thickness;
    sheetFlags_ = std::move(flags);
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
        t.seconds += viewSeconds + b.drawingSeconds + double(b.children) * childSeconds
            + (entries > 0 ? 5 * ordered * ordered * pairSeconds : 0);
        if (entries > 0)
            turning = std::max(turning, ordered * turnedEntryBytes);
        t.bytes += b.designBytes + double(b.undrawnPackages) * undrawnPackageBytes
            + double(b.children) * childBytes;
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
        int32_t layer;
        // A slip sheet on top of the layer this box closes.
        bool sheet;
    };
    std::vector<Drawn> drawn;
    if (placed) {
        drawn.reserve(placements_.size());
        for (const Placement &p : placements_)
            if (p.box < boxes_.size())
                drawn.push_back({&boxes_[p.box], p.x, p.y, p.z, p.orientation, p.layer, false});
    } else {
        for (const BoxWork &b : boxes_)
            drawn.push_back({&b, b.x, b.y, b.z, b.orientation, b.layer, false});
    }
    // The last box of each layer with a sheet flag closes it with a sheet.
    double sheets = 0;
    {
        std::vector<size_t> last(sheetFlags_.size(), SIZE_MAX);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const int32_t L = drawn[i].layer;
            if (L >= 0 && L <= maxLayers && size_t(L) < sheetFlags_.size() && sheetFlags_[L])
                last[size_t(L)] = i;
        }
        for (size_t i : last)
            if (i != SIZE_MAX) {
                drawn[i].sheet = true;
                ++sheets;
            }
    }
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    std::vector<OrientedSizes> sizes;
    sizes.reserve(drawn.size());
    for (const Drawn &d : drawn) {
        OrientedSizes s;
        if (!orientedSizes(d.orientation, d.box->length, d.box->width, d.box->height, s))
            s = {d.box->length, d.box->width, d.box->height};
        sizes.push_back(s);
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
        // Room for what the sheets lift the load by.
        const double H = palletHeight_ + (hi[2] - lo[2]) + sheets * slipThickness_;
        scale = std::min(590 / (c * (L + W)), 390 / (0.5 * (L + W) + H));
    }

    // The pen of the drawing: a millimetre in its unit.
    const double pen = Drafting::lineWidthFactor(unit_);
    // Each sheet covers the load's footprint.
    const double sheetSeconds = drawn.empty()
        ? 0
        : blockPixelSeconds(hi[0] - lo[0], hi[1] - lo[1], slipThickness_, scale, pen);
    t.bytes += sheets * sheetFigures * sheetFigureBytes;
    t.seconds += sheets * (sheetFigures * boxFigure.seconds + sheetSeconds);

    const Drawn *previous = nullptr;
    // Repeats of the same block in a row, and the sheet items since the box before.
    int32_t run = 0;
    double between = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn &d = drawn[i];
        const BoxWork &b = *d.box;
        const OrientedSizes &s = sizes[i];
        const Shapes v = viewShapes(b, d.orientation);
        const double packageFigures = contentEntries(b) * double(b.shapesPerPackage);
        const double boxFigures = v.figures - packageFigures;
        const DrawnCost &figure = b.roundPackages ? curvedFigure : packageFigure;
        t.bytes +=
            boxFigures * boxFigure.bytes + packageFigures * figure.bytes + v.letters * letter.bytes;
        const double seconds = boxFigures * boxFigure.seconds + packageFigures * figure.seconds
            + v.letters * letter.seconds;

        // The faces: a tray's floor and walls behind its packages and walls before them; a
        // see-through case's translucent faces, twice over in its own view when it is empty (its
        // colour's too); an empty tray has those of its colour in its own view.
        const bool empty = emptyCase(b);
        const double faces = blockPixelSeconds(s.x, s.y, s.z, scale, pen);
        double pixels = 0;
        switch (b.type) {
        case 0:
        case 3:
        case 4:
            pixels = faces;
            break;
        case 1:
            pixels = 2 * faces + (empty && d.orientation == 0 ? translucentFactor * faces : 0);
            break;
        case 2:
            pixels = translucentFactor * faces * (empty && d.orientation == 0 ? 2 : 1);
            break;
        default:
            break;
        }
        pixels += contentEntries(b) * packagePixelSeconds(b, scale, pen);

        // The same block again at the same spot, nothing lifted in between.
        const bool repeat = previous && previous->box == d.box && previous->x == d.x
            && previous->y == d.y && previous->z == d.z && previous->orientation == d.orientation
            && (between == 0 || slipThickness_ == 0)
            && v.figures + v.letters + between <= double(longestRepeatedBlock);
        run = repeat ? run + 1 : 0;
        previous = &d;
        between = d.sheet ? sheetFigures : 0;
        const bool translucent = b.type == 2 || (b.type == 1 && empty);
        if (run == 0)
            t.seconds += seconds + pixels;
        else if (run <= (translucent ? translucentRepeatsPainted : opaqueRepeatsPainted))
            t.seconds +=
                seconds + pixels + comparedPixelSeconds * reachedPixels(s.x, s.y, s.z, scale, pen);
        else
            t.seconds += repeatShare * seconds;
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

double ReportWork::share() const
{
    const Totals t = totals();
    const double s = std::max(t.seconds / secondsAllowed, t.bytes / bytesAllowed);
    // A sum that is not finite asks for more than any machine has.
    return std::isnan(s) ? std::numeric_limits<double>::infinity() : s;
}

std::string ReportWork::limitPassed() const
{
    const Totals t = totals();
    // Not a number asks for more than any limit allows.
    auto of = [](double share) {
        return std::isnan(share) ? std::numeric_limits<double>::infinity() : share;
    };
    const double seconds = of(t.seconds / secondsAllowed), bytes = of(t.bytes / bytesAllowed);
    return bytes >= seconds ? Globals::limitPassed(Limit::Memory, bytes)
                            : Globals::limitPassed(Limit::Seconds, seconds);
}

namespace {

// A whole number with its thousands grouped: 12,000.
std::string grouped(double whole)
{
    const std::string digits = std::to_string(static_cast<long long>(whole));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// A count as the user reads it; a count beyond any file's is only said to be large.
std::string count(double n)
{
    return n < 1e12 ? grouped(std::floor(n)) : "more than " + grouped(1e12);
}

// An estimate above a limit, rounded up to two digits, so that it reads above the limit too:
// about 31 seconds where 30 are allowed, 1.1 GiB where 1 GiB is.
std::string about(double value)
{
    if (!(value < 1e6))
        return "more than " + grouped(1e6);
    double step = 0.1;
    while (value >= 100 * step)
        step *= 10;
    const double up = std::ceil(value / step - 1e-9) * step;
    if (step >= 1)
        return "about " + grouped(up);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", up);
    return std::string("about ") + text;
}

} // namespace

std::string limitPassed(Limit limit, double countOrShare)
{
    const double n = countOrShare;
    switch (limit) {
    case Limit::Boxes:
        return "It holds " + count(n) + " boxes where the viewer reads " + grouped(maxReportBoxes)
            + ".";
    case Limit::Placements:
        return "It places boxes " + count(n) + " times where the viewer places them "
            + grouped(maxPlacedBoxes) + " times.";
    case Limit::Seconds:
        return "Reading and drawing it would take " + about(30 * n)
            + " seconds where the viewer allows 30.";
    case Limit::Memory:
        return "Drawing it would take " + about(n)
            + " GiB of memory where the viewer allows 1 GiB.";
    }
    return std::string();
}

} // namespace Globals
