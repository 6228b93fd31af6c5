#include "input/plain_text.h"

#include "input/package_checks.h"
#include "input/report_checks.h"
#include "input/report_cost.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/box_labels.h"
#include "records/package.h"
#include "records/pallet.h"
#include "records/units.h"

#include <cmath>

namespace Globals {

namespace {

// The value field of a line: the text after the first "= ", up to a second one.
std::string field(const std::string &line)
{
    return NthField(line, "= ", 2);
}

double dbl(const std::string &v)
{
    // The text is narrowed to single precision first. Infinity or NaN throws InvalidReport, which
    // the loaders catch and turn into a null result.
    return finiteValue(toSingle(Val(v)));
}

int32_t whole(const std::string &v)
{
    return toInt32(Val(v));
}

bool flag(const std::string &v)
{
    // Only exactly 1 counts as true; 0, 2 or non-numeric text all give false.
    return toInt32(Val(v)) == 1;
}

Color colour(const std::string &v)
{
    // The value is "r,g,b", and only its first three comma fields are read.
    return RGB(toInt32(Val(NthField(v, ",", 1))), toInt32(Val(NthField(v, ",", 2))),
               toInt32(Val(NthField(v, ",", 3))));
}

std::vector<std::string> values(const std::vector<std::string> &lines, size_t count)
{
    // A block shorter than its count throws. Callers pass whole blocks, so lines past the count
    // are not there to ignore.
    if (lines.size() < count)
        throw InvalidReport("block cut short");
    std::vector<std::string> v;
    v.reserve(count);
    for (size_t i = 0; i < count; ++i)
        v.push_back(field(lines[i]));
    return v;
}

// A count of blocks: a whole number at least 0.
bool validCount(double n)
{
    // For example, 2.5, -1 and NaN fail, while 0 passes and means no blocks follow.
    return std::isfinite(n) && n >= 0 && std::floor(n) == n;
}

// The lines of one box block and of its package blocks.
struct BoxBlock
{
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> packages;
};

// What the report asks for, from its lines as the loaders will read them. The packages are held
// without drawings.
ReportWork plainReportWork(const std::vector<std::string> &palletLines,
                           const std::vector<BoxBlock> &blocks, int32_t unit)
{
    // Past the end of a block this gives an empty string rather than throwing, so the estimate
    // never fails on a short block.
    auto value = [](const std::vector<std::string> &lines, size_t i) {
        return i < lines.size() ? field(lines[i]) : std::string();
    };
    auto number = [&value](const std::vector<std::string> &lines, size_t i) {
        return toSingle(Val(value(lines, i)));
    };
    // These are the same pallet line indices that loadonepallet reads as palletlength, palletwidth
    // and palletheight.
    ReportWork work(unit, number(palletLines, 17), number(palletLines, 20),
                    number(palletLines, 16));
    for (const BoxBlock &b : blocks) {
        BoxWork box;
        const std::string code = value(b.lines, 6);
        // Counted without a list of the letters: a long label's would take a while to fill.
        box.labelLetters = size_t(Len(BoxGeometry::bracketLabel(code)))
            + size_t(Len(BoxGeometry::parenthesisLabel(code)));
        box.height = number(b.lines, 12);
        box.length = number(b.lines, 13);
        box.width = number(b.lines, 14);
        box.orientation = whole(value(b.lines, 19));
        box.type = whole(value(b.lines, 25));
        box.x = number(b.lines, 30);
        box.y = number(b.lines, 31);
        box.z = number(b.lines, 32);
        // Package blocks carry no drawings here, so each is counted only as a record.
        box.undrawnPackages = b.packages.size();
        work.addBox(box);
    }
    return work;
}

} // namespace

Ref<Pallet> loadonepallet(const std::vector<std::string> &lines)
{
    try {
        const std::vector<std::string> v = values(lines, 29);
        Ref<Pallet> p = makeRef<Pallet>();
        p->areaefficiency = dbl(v[1]);
        p->boxorder = whole(v[2]);
        p->boxperheight = whole(v[3]);
        p->boxperlayer = whole(v[4]);
        p->boxperlength = whole(v[5]);
        p->boxperpallet = whole(v[6]);
        p->boxperwidth = whole(v[7]);
        p->heightconstraint = dbl(v[9]);
        p->lengthconstraint = dbl(v[10]);
        p->loadheight = dbl(v[11]);
        p->loadlength = dbl(v[12]);
        p->loadweight = dbl(v[13]);
        p->loadwidth = dbl(v[14]);
        p->palletcolor = colour(v[15]);
        p->palletheight = dbl(v[16]);
        p->palletlength = dbl(v[17]);
        p->pallettype = whole(v[18]);
        p->palletweight = dbl(v[19]);
        p->palletwidth = dbl(v[20]);
        p->PPperpallet = whole(v[21]);
        p->slipthickness = dbl(v[22]);
        p->type = v[23];
        p->unit = whole(v[24]);
        p->volumeefficiency = dbl(v[25]);
        p->weightconstraint = dbl(v[26]);
        p->weightefficiency = dbl(v[27]);
        p->widthconstraint = dbl(v[28]);
        return p;
    } catch (...) {
        WorkLimits::passStop();
        return nullptr;
    }
}

Ref<Box> loadonebox(const std::vector<std::string> &lines)
{
    try {
        const std::vector<std::string> v = values(lines, 34);
        Ref<Box> b = makeRef<Box>();
        b->board = dbl(v[0]);
        b->boardHeight = dbl(v[1]);
        b->boardLength = dbl(v[2]);
        b->boardType = whole(v[3]);
        b->boardWidth = dbl(v[4]);
        b->boxstring = v[5];
        b->code = v[6];
        b->colour = colour(v[7]);
        b->updateFaces();
        b->compression = dbl(v[8]);
        b->count = whole(v[9]);
        b->description = v[10];
        b->divider = v[11];
        b->extheight = dbl(v[12]);
        b->extlength = dbl(v[13]);
        b->extwidth = dbl(v[14]);
        b->group = whole(v[15]);
        b->heightSlack = dbl(v[16]);
        b->ISOType = whole(v[17]);
        b->lengthSlack = dbl(v[18]);
        b->orientation = whole(v[19]);
        b->PPinHeight = whole(v[21]);
        b->PPinLength = whole(v[22]);
        b->PPinWidth = whole(v[23]);
        if (flag(v[24]))
            b->standard = true;
        b->type = whole(v[25]);
        b->unit = whole(v[26]);
        if (flag(v[27]))
            b->visible = true;
        b->weight = dbl(v[28]);
        b->widthSlack = dbl(v[29]);
        b->x = dbl(v[30]);
        b->y = dbl(v[31]);
        b->z = dbl(v[32]);
        b->layer = whole(v[33]);
        // This runs last, once sizes, type, colour and orientation are all stored.
        b->initBoxSketches();
        return b;
    } catch (...) {
        WorkLimits::passStop();
        return nullptr;
    }
}

Ref<Package> loadonepp(const std::vector<std::string> &lines)
{
    try {
        const std::vector<std::string> v = values(lines, 17);
        Ref<Package> p = makeRef<Package>();
        p->c1 = colour(v[0]);
        p->c2 = colour(v[1]);
        p->c3 = colour(v[2]);
        p->c4 = colour(v[3]);
        p->diameter = dbl(v[4]);
        p->height = dbl(v[5]);
        p->length = dbl(v[6]);
        p->orientation = whole(v[7]);
        p->type = whole(v[8]);
        p->unit = whole(v[9]);
        p->weight = dbl(v[10]);
        p->width = dbl(v[11]);
        p->x = dbl(v[12]);
        p->y = dbl(v[13]);
        p->z = dbl(v[14]);
        p->body = dbl(v[15]);
        p->cap = dbl(v[16]);
        // Type 0 is a block. Any other type uses diameter squared times 0.25 times height: with
        // diameter 2 and height 10, that is 4 × 0.25 × 10 = 10.
        if (p->type == 0)
            p->volume = p->length * p->width * p->height;
        else
            p->volume = toSingle(Pow(p->diameter, 2) * 0.25 * p->height);
        // A product that overflows to infinity throws here, so the package is refused.
        finiteValue(p->volume);
        return p;
    } catch (...) {
        WorkLimits::passStop();
        return nullptr;
    }
}

Ref<Pallet> readPlainTextReport(const std::string &bytes, const std::string &path, int32_t unit,
                                bool &shown)
{
    // It is reset so that a true value always comes from this call's own message.
    shown = false;

    // Lines are read as the blocks ask for them, so a large file that is no report costs nothing
    // beyond its first line. Takes the next n lines; false when the file ends first.
    WorkLimits::checkRoom(bytes.size());
    TextInputStream stream(bytes);
    auto take = [&stream](size_t n, std::vector<std::string> &out) {
        out.clear();
        WorkLimits::check();
        for (size_t i = 0; i < n; ++i) {
            if (stream.EndOfFile())
                return false;
            out.push_back(stream.ReadLine());
        }
        return true;
    };

    std::vector<std::string> palletLines, block, dropped;
    // A file shorter than 29 lines still has its header and unit checked first, so a short report
    // in another unit still gets the unit message.
    const bool wholePalletBlock = take(29, palletLines);
    if (palletLines.empty() || !textEquals(palletLines[0], plainTextHeader))
        return nullptr;
    if (palletLines.size() < 25)
        return nullptr;

    // The unit is checked as the pallet loader stores it.
    const int32_t reportUnit = whole(field(palletLines[24]));
    if (reportUnit != unit) {
        // Only codes 0 to 2 have a name. Any other code returns null with `shown` left false.
        const char *name = reportUnit == 0 ? "mm"
            : reportUnit == 1              ? "cm"
            : reportUnit == 2              ? "inches"
                                           : nullptr;
        if (name) {
            MsgBox(std::string("Please change the units to ") + name
                   + " in order to open this report.");
            shown = true;
        }
        return nullptr;
    }

    // Ten lines between the pallet block and the first box block are read and dropped.
    if (!wholePalletBlock || !take(10, dropped))
        return nullptr;

    const double boxCount = CDbl(field(palletLines[6]));
    if (!validCount(boxCount))
        return nullptr;

    // Every block is taken before any box is built, so that what the report asks for is counted
    // first. A report is too large once it is seen to hold more boxes than the viewer reads; one
    // that only counts them is cut short.
    std::vector<BoxBlock> blocks;
    // The counter is a double, like the count. With a count of 3 it runs for i = 0, 1 and 2; with
    // a count of 0 the first test already stops it, since 0 > -1.
    for (double i = 0; !(i > boxCount - 1); i += 1) {
        BoxBlock b;
        if (!take(34, b.lines) || !take(4, dropped))
            return nullptr;
        // The test comes after the block's lines are taken. A report with exactly maxReportBoxes
        // blocks passes, and one that only claims more but ends early returns null instead.
        if (blocks.size() == maxReportBoxes)
            throw ReportTooLarge(limitPassed(Limit::Boxes, boxCount));
        // This is the package count of the box, the same line that loadonebox stores as count.
        const double packCount = CDbl(field(b.lines[9]));
        if (!validCount(packCount))
            return nullptr;
        for (double j = 0; !(j > packCount - 1); j += 1) {
            if (!take(17, block) || !take(3, dropped))
                return nullptr;
            b.packages.push_back(block);
        }
        blocks.push_back(std::move(b));
    }
    const ReportWork work = plainReportWork(palletLines, blocks, unit);
    // The estimate is the larger of its time and memory shares. Refusing here means no box is
    // built for a report that could not be drawn.
    if (work.share() > certainlyTooLarge)
        throw ReportTooLarge(work.limitPassed());

    std::vector<Ref<Box>> boxes;
    for (const BoxBlock &b : blocks) {
        WorkLimits::check();
        Ref<Box> box = loadonebox(b.lines);
        if (!box)
            return nullptr;
        std::vector<Ref<Package>> packs;
        for (const std::vector<std::string> &lines : b.packages) {
            Ref<Package> pack = loadonepp(lines);
            // Lengths compared in the box's unit; each block keeps its own.
            const double factor =
                Val(NthField(getUnitConverters(pack ? pack->unit : 0, box->unit), " ", 1));
            // A null package makes the factor use unit 0, but it is refused on this line before
            // the factor is used.
            if (!pack || !packageFits(*box, *pack, factor))
                return nullptr;
            packs.push_back(pack);
        }
        // Packages are attached only once every one of them has loaded and fits.
        box->PP = std::move(packs);
        boxes.push_back(box);
    }

    // The pallet is built from the same lines that were checked above, after all boxes succeed.
    Ref<Pallet> pallet = loadonepallet(palletLines);
    if (!pallet)
        return nullptr;
    pallet->caixa = std::move(boxes);

    // One line is dropped and the next is the comment. A file ending before either is refused even
    // with every box read.
    if (!take(1, dropped) || !take(1, block))
        return nullptr;
    pallet->comment = block[0];
    pallet->filePath = path;
    return pallet;
}

} // namespace Globals
