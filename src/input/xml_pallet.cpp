/*
 * Reads an XML report's pallet element into a Pallet, after estimating from its text what reading
 * and painting it would cost. NodeToPallet calls readPalletElement, which first has countXmlReport
 * count the box and slimBoxes elements and build a ReportWork, and refuses with ReportTooLarge
 * when the estimate's share passes certainlyTooLarge. A first pass then reads the box elements and
 * the pallet's own values. Missing constraints get defaults, and a second pass makes one placed
 * copy of a template box per slimBoxes element. The counting helpers read sizes the way the record
 * readers do.
 */
#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "input/report_checks.h"
#include "input/report_cost.h"
#include "input/xml_readers.h"
#include "input/xml_text.h"
#include "platform/work_limits.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/box_labels.h"
#include "records/keep_turned_views.h"
#include "records/package.h"
#include "records/pallet.h"
#include "records/probe_frame.h"
#include "records/units.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Globals {

namespace {

// The width of the probe picture that drawing this package element will take: none unless it is
// a rectangular bottle. Read as the package reader reads it, a repeated size counting with its
// last value.
double probeWidth(const XmlNode &package, int32_t unit)
{
    // Only package type 3 has a probe picture; every other type gives width 0 without reading the
    // children.
    if (toInt32(Val(package.GetAttribute("type"))) != 3)
        return 0;
    const int32_t from = toInt32(Val(package.GetAttribute("unit")));
    // The factor is the first field of getUnitConverters. The unit attribute is taken as given,
    // not passed through knownUnit.
    const double factor = Val(NthField(getUnitConverters(from, unit), " ", 1));
    double length = 0, width = 0;
    for (const XmlNode &child : package.children()) {
        const std::string name = child.Name();
        if (textEquals(name, "length"))
            length = factor * Val(getValue(child.ToString()));
        else if (textEquals(name, "width"))
            width = factor * Val(getValue(child.ToString()));
    }
    return probeFrame(length, width).width;
}

// The length factor from a unit code to the requested one; a unit code the readers refuse gives
// what getUnitConverters gives, as the refusal comes later.
double lengthFactor(int32_t from, int32_t unit)
{
    return Val(NthField(getUnitConverters(from, unit), " ", 1));
}

// A package element as the estimate counts it, read as the package reader reads it: a repeated
// size counts with its last value.
void countPackage(BoxWork &work, const XmlNode &package, int32_t unit)
{
    // Type and unit come from attributes, and only the four size elements among the children are
    // read. The probe width then takes a second walk over the same children.
    const int32_t type = toInt32(Val(package.GetAttribute("type")));
    const double factor = lengthFactor(toInt32(Val(package.GetAttribute("unit"))), unit);
    double length = 0, width = 0, height = 0, diameter = 0;
    for (const XmlNode &child : package.children()) {
        const std::string name = child.Name();
        // Points at the size the child names, or is null for any other element, which is then
        // skipped.
        double *size = textEquals(name, "length") ? &length
            : textEquals(name, "width")           ? &width
            : textEquals(name, "height")          ? &height
            : textEquals(name, "diameter")        ? &diameter
                                                  : nullptr;
        if (size)
            *size = factor * Val(getValue(child.ToString()));
    }
    work.addPackage(type, length, width, height, diameter, probeWidth(package, unit));
}

// A box element as the estimate counts it, read as the box reader reads it.
BoxWork countBox(const XmlNode &box, int32_t unit)
{
    BoxWork work;
    // The factor comes from the box element's own unit attribute.
    const double factor = lengthFactor(toInt32(Val(box.GetAttribute("unit"))), unit);
    std::string code;
    for (const XmlNode &child : box.children()) {
        // Every child is counted, packages included, before its name is looked at.
        ++work.children;
        const std::string name = child.Name();
        auto is = [&name](const char *a) { return textEquals(name, a); };
        // Package children skip the limit check and the text read below.
        if (is("package") || is("vekpackage")) {
            countPackage(work, child, unit);
            continue;
        }
        WorkLimits::check();
        const std::string text = getValue(child.ToString());
        if (is("slimpack")) {
            ++work.slimPacks;
            // The text of a slim pack entry counts toward the bytes each placed copy carries.
            work.copiedBytes += text.size();
        } else if (is("box_type") || is("type")) {
            work.type = toInt32(Val(text));
        } else if (is("extlength")) {
            work.length = factor * Val(text);
        } else if (is("extwidth")) {
            work.width = factor * Val(text);
        } else if (is("extheight")) {
            work.height = factor * Val(text);
        } else if (is("x0") || is("x")) {
            work.x = factor * Val(text);
        } else if (is("y0") || is("y")) {
            work.y = factor * Val(text);
        } else if (is("z0") || is("z")) {
            work.z = factor * Val(text);
        } else if (is("orientation0") || is("orientation")) {
            work.orientation = toInt32(Val(text));
        } else if (is("layer")) {
            work.layer = toInt32(Val(text));
        } else if (is("box_code")) {
            // The code is measured after toUnicode. A repeated box_code adds its bytes each time,
            // but only the last code feeds the labels.
            code = toUnicode(text);
            work.copiedBytes += code.size();
        } else if (is("baypreference") || is("box_currency") || is("box_description")
                   || is("boxstring") || is("divider") || is("isoclass")) {
            work.copiedBytes += text.size();
        }
    }
    // Counted without a list of the letters: a long label's would take a while to fill.
    work.labelLetters = size_t(Len(BoxGeometry::bracketLabel(code)))
        + size_t(Len(BoxGeometry::parenthesisLabel(code)));
    // Layer 0 becomes layer 1, as in NodeToBox.
    if (work.layer == 0)
        work.layer = 1;
    return work;
}

// "pallet_dividers": "1" appends True, "0" False, anything else nothing; the list ends at the
// first empty field (two blanks in a row), and at most 9,999 fields are looked at.
void readDividers(std::vector<bool> &divider, const std::string &text)
{
    // Cleared first, so a second pallet_dividers element replaces the list read from the first.
    divider.clear();
    size_t pos = 0;
    // For "1 0", the first field ends at the blank and pos moves to 2. The second ends at the
    // text's end and pos moves to 4, past length 3, leaving true, false. Empty text yields an
    // empty first field and an empty list.
    for (int32_t k = 1; k < 10000; ++k) {
        // pos passes the size only after the field that ended at the text's end.
        if (pos > text.size())
            break;
        size_t blank = text.find(' ', pos);
        if (blank == std::string::npos)
            blank = text.size();
        const std::string field = text.substr(pos, blank - pos);
        if (field.empty())
            break;
        if (field == "1")
            divider.push_back(true);
        else if (field == "0")
            divider.push_back(false);
        pos = blank + 1;
    }
}

Ref<Pallet> readPalletElement(const XmlNode &node, int32_t unit)
{
    Ref<Pallet> pallet = makeRef<Pallet>();
    // Placed copies of the box elements in document order; a placement names its box by index in
    // this list.
    std::vector<Ref<Box>> templates;

    pallet->unit = knownUnit(toInt32(Val(node.GetAttribute("unit"))));
    // Accuracy comes from the element's own unit code, before that code is replaced by the
    // requested one. Constraints below it count as missing.
    const double accuracy = getAccuracyFromUnit(pallet->unit);

    // The pallet's own values are converted into the requested unit, like its boxes.
    const std::string factors = getUnitConverters(pallet->unit, unit);
    // The first three fields of the converter string are the length, weight and volume factors.
    const double lf = Val(NthField(factors, " ", 1));
    const double wf = Val(NthField(factors, " ", 2));
    const double vf = Val(NthField(factors, " ", 3));
    pallet->unit = unit;

    pallet->visible = true;
    // Default true; only an element with text False turns these, or visible, off.
    pallet->lengthlength = true;
    pallet->widthlength = true;

    auto number = [](const std::string &text) { return finiteValue(Val(text)); };
    auto length = [lf](const std::string &text) { return finiteValue(lf * Val(text)); };
    auto weight = [wf](const std::string &text) { return finiteValue(wf * Val(text)); };
    auto volume = [vf](const std::string &text) { return finiteValue(vf * Val(text)); };
    auto whole = [](const std::string &text) { return toInt32(Val(text)); };

    // Taken once and walked twice: first for boxes and pallet values, then for placements.
    const std::vector<XmlNode> children = node.children();

    // What the report asks for is counted before any box is built or copied.
    const ReportWork work = countXmlReport(node, unit);
    if (work.share() > certainlyTooLarge)
        throw ReportTooLarge(work.limitPassed());
    // Any slimBoxes element switches the whole pallet to placed copies.
    const bool placements = work.placements() > 0;

    for (const XmlNode &child : children) {
        WorkLimits::check();
        const std::string name = child.Name();
        auto is = [&name](const char *a) { return textEquals(name, a); };
        if (is("box")) {
            Ref<Box> box;
            {
                // The placed copies draw the turned views of their box from what it drew here.
                std::optional<KeepTurnedViews> keep;
                // KeepTurnedViews exists only while this one box is read, and only when there are
                // placements.
                if (placements)
                    keep.emplace();
                box = NodeToBox(child, unit);
            }
            // With placements the pallet holds only the placed copies of the boxes; without, the
            // boxes themselves, and no copy is made.
            if (placements) {
                // The template is itself a placed copy of the box just read.
                templates.push_back(box->placedCopy());
                // Tape designs go with the box views, which a placed copy borrows from an equal
                // box or builds when it is drawn: the copies need neither, and tens of thousands
                // of them would otherwise each hold six.
                templates.back()->cintas.clear();
            } else {
                pallet->caixa.push_back(box);
            }
            continue;
        }
        // Placements are read in the second pass, once every template exists.
        if (is("slimBoxes"))
            continue;
        // Branches are else-if: a repeated element keeps its last value, and an unknown name is
        // ignored.
        const std::string text = getValue(child.ToString());
        if (is("pallet_amount"))
            pallet->amount = whole(text);
        else if (is("areaefficiency"))
            pallet->areaefficiency = number(text);
        else if (is("boxorder"))
            pallet->boxorder = whole(text);
        else if (is("boxperheight"))
            pallet->boxperheight = whole(text);
        else if (is("boxperlayer"))
            pallet->boxperlayer = whole(text);
        else if (is("boxperlength"))
            pallet->boxperlength = whole(text);
        else if (is("boxperpallet"))
            pallet->boxperpallet = whole(text);
        else if (is("boxperwidth"))
            pallet->boxperwidth = whole(text);
        else if (is("pallet_code"))
            pallet->code = toUnicode(text);
        else if (is("comment"))
            pallet->comment = toUnicode(text);
        else if (is("cubevolume"))
            pallet->cubevolume = number(text);
        else if (is("dwgType"))
            pallet->dwgType = whole(text);
        else if (is("pallet_currency"))
            pallet->currency = text;
        else if (is("pallet_description"))
            pallet->description = toUnicode(text);
        else if (is("pallet_dividers"))
            readDividers(pallet->divider, text);
        else if (is("dontstack")) {
            // Only the exact text True sets dontStack; any other text leaves it unchanged.
            if (textEquals(text, "True"))
                pallet->dontStack = true;
        } else if (is("heightconstraint"))
            pallet->heightconstraint = length(text);
        else if (is("lengthconstraint"))
            pallet->lengthconstraint = length(text);
        else if (is("lengthlength")) {
            if (textEquals(text, "False"))
                pallet->lengthlength = false;
        } else if (is("loadheight"))
            pallet->loadheight = length(text);
        else if (is("loadlength"))
            pallet->loadlength = length(text);
        else if (is("loadtype") || is("type"))
            pallet->type = text;
        else if (is("loadweight"))
            pallet->loadweight = weight(text);
        else if (is("loadvolume"))
            pallet->loadvolume = volume(text);
        else if (is("loadwidth"))
            pallet->loadwidth = length(text);
        else if (is("minloadheight"))
            pallet->minloadheight = length(text);
        else if (is("minloadlength"))
            pallet->minloadlength = length(text);
        else if (is("minloadwidth"))
            pallet->minloadwidth = length(text);
        else if (is("name") || is("pallet_name"))
            pallet->name = nodeValue(child);
        else if (is("orientation") || is("pallet_orientation"))
            pallet->orientation = whole(text);
        else if (is("pallet_visible")) {
            if (textEquals(text, "False"))
                pallet->visible = false;
        } else if (is("palletcolor")) {
            // A colour still equal to a default Color after reading is replaced by ppc entry 6 at
            // the end.
            pallet->palletcolor = colourElement(child, text);
        } else if (is("palletheight"))
            pallet->palletheight = length(text);
        else if (is("palletlength"))
            pallet->palletlength = length(text);
        else if (is("palletvolume"))
            pallet->palletvolume = volume(text);
        else if (is("palletweight"))
            pallet->palletweight = weight(text);
        else if (is("palletwidth"))
            pallet->palletwidth = length(text);
        else if (is("ppperpallet"))
            pallet->PPperpallet = whole(text);
        else if (is("pallet_shippingcost"))
            pallet->shippingCost = number(text);
        else if (is("slipthickness"))
            pallet->slipthickness = length(text);
        else if (is("volumeefficiency"))
            pallet->volumeefficiency = number(text);
        else if (is("waytype"))
            pallet->waytype = whole(text);
        else if (is("weightconstraint"))
            pallet->weightconstraint = weight(text);
        else if (is("weightefficiency"))
            pallet->weightefficiency = number(text);
        else if (is("widthconstraint"))
            pallet->widthconstraint = length(text);
        else if (is("widthlength")) {
            if (textEquals(text, "False"))
                pallet->widthlength = false;
        } else if (is("pallet_x") || is("x"))
            pallet->x = length(text);
        else if (is("pallet_y") || is("y"))
            pallet->y = length(text);
        else if (is("pallet_z") || is("z"))
            pallet->z = length(text);
    }

    // Missing constraints: defaults chosen by the pallet's (requested) unit.
    if (pallet->lengthconstraint < accuracy)
        pallet->lengthconstraint = pallet->palletlength;
    // A constraint below accuracy, such as 0 from an absent element, takes the pallet's own length
    // or width.
    if (pallet->widthconstraint < accuracy)
        pallet->widthconstraint = pallet->palletwidth;
    if (pallet->heightconstraint < accuracy) {
        // Code 1's height is code 0's over ten, matching the factor 10 between them. Any other
        // code leaves the constraint as read.
        if (pallet->unit == 0)
            pallet->heightconstraint = 1345;
        else if (pallet->unit == 1)
            pallet->heightconstraint = 134.5;
        else if (pallet->unit == 2)
            pallet->heightconstraint = 53;
    }
    // Code 2 gets 1500, every other code 3000.
    if (pallet->weightconstraint < accuracy)
        pallet->weightconstraint = pallet->unit == 2 ? 1500 : 3000;

    // Cleared before the placement pass, which appends one saved placement per copy, in step with
    // caixa.
    pallet->oldCoords.clear();

    // Room for one copy per placement. With no placements, reserve(0) leaves the boxes already in
    // caixa untouched.
    pallet->caixa.reserve(work.placements());
    pallet->oldCoords.reserve(work.placements());
    for (const XmlNode &child : children) {
        if (!textEquals(child.Name(), "slimBoxes"))
            continue;
        WorkLimits::check();
        // The id indexes templates in box element order. countXmlReport has already refused any id
        // outside 0 to one less than the box element count, and templates has one entry per box
        // element.
        const int32_t id = whole(child.GetAttribute("id"));
        Ref<Box> copy = templates.at(static_cast<size_t>(id))->placedCopy();
        pallet->caixa.push_back(copy);
        copy->x = length(child.GetAttribute("x"));
        copy->y = length(child.GetAttribute("y"));
        copy->z = length(child.GetAttribute("z"));
        copy->orientation = whole(child.GetAttribute("o"));
        // Saved once position and orientation are set, but before the layer is.
        pallet->oldCoords.push_back(Pallet::savedPlacement(*copy));
        copy->layer = whole(child.GetAttribute("l"));
    }

    // Checked before the divider list is sized by boxperheight, so redim never gets a count above
    // maxLayers.
    if (pallet->boxperheight > maxLayers)
        throw InvalidReport("too many layers");
    if (lastIndex(pallet->divider) < pallet->boxperheight)
        redim(pallet->divider, pallet->boxperheight);

    // Borders are refreshed only when the pallet holds boxes.
    if (!pallet->caixa.empty())
        pallet->refreshBorders();

    if (pallet->palletcolor == Color())
        pallet->palletcolor = ppc.at(6);
    return pallet;
}

} // namespace

ReportWork countXmlReport(const XmlNode &node, int32_t unit)
{
    // Two passes over the same children: the cheap count first, then the reading.
    const std::vector<XmlNode> children = node.children();
    // The counts first: a report beyond them is refused before anything else of it is read.
    size_t boxElements = 0, placements = 0;
    size_t n = 0;
    for (const XmlNode &child : children) {
        // Steps every few hundred elements: a report holds up to a million.
        if (++n % 256 == 0)
            WorkLimits::check();
        const std::string name = child.Name();
        if (textEquals(name, "box"))
            ++boxElements;
        else if (textEquals(name, "slimBoxes"))
            ++placements;
    }
    // The count limits are tested before any box is read, and the count itself goes into the
    // message.
    if (boxElements > maxReportBoxes)
        throw ReportTooLarge(limitPassed(Limit::Boxes, double(boxElements)));
    if (placements > maxPlacedBoxes)
        throw ReportTooLarge(limitPassed(Limit::Placements, double(placements)));

    // The unit attribute is taken as given. Placement coordinates and pallet sizes are scaled here
    // without the finite checks the pallet reader makes.
    const double lf = lengthFactor(toInt32(Val(node.GetAttribute("unit"))), unit);
    auto whole = [](const std::string &text) { return toInt32(Val(text)); };
    std::vector<BoxWork> boxes;
    struct Placement
    {
        int32_t id;
        double x, y, z;
        int32_t o, l;
    };
    std::vector<Placement> placed;
    double palletSizes[3] = {0, 0, 0};
    double slipThickness = 0;
    // Holds one false flag when no pallet_dividers element is given; readDividers replaces it when
    // one is.
    std::vector<bool> dividers {false};
    boxes.reserve(boxElements);
    placed.reserve(placements);
    // n carries on from the first pass, so the check every 256 elements continues across both.
    // Each box element also gets its own check, since counting it reads all its children.
    for (const XmlNode &child : children) {
        if (++n % 256 == 0)
            WorkLimits::check();
        const std::string name = child.Name();
        if (textEquals(name, "box")) {
            WorkLimits::check();
            boxes.push_back(countBox(child, unit));
        } else if (textEquals(name, "slimBoxes")) {
            // The id is kept as read and checked only once every box is counted, so a placement
            // may come before the box it names.
            placed.push_back({whole(child.GetAttribute("id")), lf * Val(child.GetAttribute("x")),
                              lf * Val(child.GetAttribute("y")), lf * Val(child.GetAttribute("z")),
                              whole(child.GetAttribute("o")), whole(child.GetAttribute("l"))});
        } else if (textEquals(name, "palletlength")) {
            palletSizes[0] = lf * Val(getValue(child.ToString()));
        } else if (textEquals(name, "palletwidth")) {
            palletSizes[1] = lf * Val(getValue(child.ToString()));
        } else if (textEquals(name, "palletheight")) {
            palletSizes[2] = lf * Val(getValue(child.ToString()));
        } else if (textEquals(name, "slipthickness")) {
            slipThickness = lf * Val(getValue(child.ToString()));
        } else if (textEquals(name, "pallet_dividers")) {
            readDividers(dividers, getValue(child.ToString()));
        }
    }
    // Pallet sizes, slip sheets and boxes go in before any placement, since addPlacement refers to
    // boxes by addBox's numbering.
    ReportWork work(unit, palletSizes[0], palletSizes[1], palletSizes[2]);
    work.setSlipSheets(slipThickness, std::move(dividers));
    for (const BoxWork &box : boxes) {
        WorkLimits::check();
        work.addBox(box);
    }
    for (const Placement &p : placed) {
        if (++n % 256 == 0)
            WorkLimits::check();
        // Ids run from 0 to one less than the box element count; with 3 boxes, id 3 or −1 is
        // refused.
        if (p.id < 0 || size_t(p.id) >= boxes.size())
            throw InvalidReport("no such box");
        work.addPlacement(size_t(p.id), p.x, p.y, p.z, p.o, p.l);
    }
    return work;
}

Ref<Pallet> NodeToPallet(const XmlNode &node, int32_t unit)
{
    try {
        return readPalletElement(node, unit);
    } catch (const ReportTooLarge &) {
        // The user is told why.
        throw;
    } catch (...) {
        // Every other exception ends here: passStop is called and the caller gets nullptr instead
        // of an exception.
        WorkLimits::passStop();
        return nullptr;
    }
}

} // namespace Globals
