#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "input/report_checks.h"
#include "input/xml_readers.h"
#include "input/xml_text.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"
#include "records/units.h"
#include "render/box/turned_views.h"
#include "render/package/package_figures.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Globals {

namespace {

// Slip sheet flags grow to at most this many layers.
constexpr int32_t maxLayers = 10000;
// Placements copy their box with its packages, so a small file could ask for more copies than
// memory holds; a report beyond these sizes is refused.
constexpr size_t maxPlacedBoxes = 100000;
constexpr size_t maxPlacedPackages = 250000;
// The copies carry their box's texts and slim pack entries too, which the counts above do not
// bound: a long description placed many times would ask for gigabytes. Each entry counts with the
// text object that holds it, so that many short entries are bounded too.
constexpr size_t maxPlacedTextBytes = size_t {64} << 20;
constexpr size_t entryObjectBytes = 32;
// Each placed copy is drawn in the view of its box, one shape per entry: a box code of a thousand
// letters placed a few thousand times would ask for gigabytes when the pallet is drawn.
constexpr size_t maxPlacedViewEntries = 1000000;
// The packages of a tray or see-through case are put in painting order for each turned view by
// comparing every pair of them, so a box of n slim pack entries costs n * n; beyond this many in
// all a small file would take minutes to read.
constexpr size_t maxSlimPackPairs = 2000000;

// Every package is drawn as it is read, and a rectangular bottle finds its outline's tangent in a
// probe picture up to 4,096 pixels wide, a few milliseconds for a large one: a small report of
// thousands of huge bottles would freeze the window for minutes. Their probe widths may add up to
// at most this many pixels (about 1,460 bottles at the widest, 15,000 of 300 by 150 mm).
constexpr double maxProbeWidths = 6e6;

// The width of the probe picture that drawing this package element will take: none unless it is
// a rectangular bottle. Read as the package reader reads it, a repeated size counting with its
// last value.
double probeWidth(const XmlNode &package, int32_t unit)
{
    if (toInt32(Val(package.GetAttribute("type"))) != 3)
        return 0;
    const int32_t from = toInt32(Val(package.GetAttribute("unit")));
    const double factor = Val(NthField(getUnitConverters(from, unit), " ", 1));
    double length = 0, width = 0;
    for (const XmlNode &child : package.children()) {
        const std::string name = child.Name();
        if (textEquals(name, "length"))
            length = factor * Val(getValue(child.ToString()));
        else if (textEquals(name, "width"))
            width = factor * Val(getValue(child.ToString()));
    }
    return std::max(0, PackageFigures::probeFrame(length, width).width);
}

// What reading and drawing a box element will cost, counted before it is read.
struct BoxElementCost
{
    // The packages it draws in its turned views: its slim pack entries when it is a tray or a
    // see-through case (type 1 or 2), else none.
    size_t orderedSlimPacks = 0;
    double probeWidths = 0;
};

BoxElementCost boxElementCost(const XmlNode &box, int32_t unit)
{
    BoxElementCost cost;
    size_t entries = 0;
    int32_t type = 0;
    for (const XmlNode &child : box.children()) {
        const std::string name = child.Name();
        if (textEquals(name, "slimpack"))
            ++entries;
        else if (textEquals(name, "box_type") || textEquals(name, "type"))
            type = toInt32(Val(getValue(child.ToString())));
        else if (textEquals(name, "package") || textEquals(name, "vekpackage"))
            cost.probeWidths += probeWidth(child, unit);
    }
    cost.orderedSlimPacks = type == 1 || type == 2 ? entries : 0;
    return cost;
}

// The entries that one placed copy of the box can add to the pallet's design: its largest view
// and its largest tape design.
size_t viewEntries(const Box &box)
{
    size_t view = 0, tape = 0;
    for (const Ref<GraphicDesign> &d : box.disenho)
        if (d)
            view = std::max(view, d->elements.size());
    for (const Ref<GraphicDesign> &d : box.cintas)
        if (d)
            tape = std::max(tape, d->elements.size());
    return view + tape;
}

// The bytes of text that one copy of the box carries: its texts, its slim pack entries and its
// packages' texts.
size_t copiedTextBytes(const Box &box)
{
    size_t n = box.bayPreference.size() + box.boxstring.size() + box.code.size()
        + box.currency.size() + box.description.size() + box.divider.size() + box.filePath.size()
        + box.ISOClass.size() + box.request.size();
    for (const std::string &entry : box.slimPacks)
        n += entry.size() + entryObjectBytes;
    for (const Ref<Package> &p : box.PP)
        if (p)
            n += p->code.size() + p->currency.size() + p->description.size();
    return n;
}

// "pallet_dividers": "1" appends True, "0" False, anything else nothing; the list ends at the
// first empty field (two blanks in a row), and at most 9,999 fields are looked at.
void readDividers(std::vector<bool> &divider, const std::string &text)
{
    divider.clear();
    size_t pos = 0;
    for (int32_t k = 1; k < 10000; ++k) {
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
    std::vector<Ref<Box>> templates;
    std::vector<size_t> templateTextBytes;
    std::vector<size_t> templateViewEntries;

    pallet->unit = knownUnit(toInt32(Val(node.GetAttribute("unit"))));
    const double accuracy = getAccuracyFromUnit(pallet->unit);

    // The pallet's own values are converted into the requested unit, like its boxes.
    const std::string factors = getUnitConverters(pallet->unit, unit);
    const double lf = Val(NthField(factors, " ", 1));
    const double wf = Val(NthField(factors, " ", 2));
    const double vf = Val(NthField(factors, " ", 3));
    pallet->unit = unit;

    pallet->visible = true;
    pallet->lengthlength = true;
    pallet->widthlength = true;

    auto number = [](const std::string &text) { return finiteValue(Val(text)); };
    auto length = [lf](const std::string &text) { return finiteValue(lf * Val(text)); };
    auto weight = [wf](const std::string &text) { return finiteValue(wf * Val(text)); };
    auto volume = [vf](const std::string &text) { return finiteValue(vf * Val(text)); };
    auto whole = [](const std::string &text) { return toInt32(Val(text)); };

    const std::vector<XmlNode> children = node.children();
    size_t boxElements = 0;
    size_t slimPackPairs = 0;
    bool placements = false;
    double probeWidths = 0;
    for (const XmlNode &child : children) {
        const std::string name = child.Name();
        if (textEquals(name, "box")) {
            ++boxElements;
            const BoxElementCost cost = boxElementCost(child, unit);
            const size_t entries = cost.orderedSlimPacks;
            slimPackPairs += std::min(entries * entries, maxSlimPackPairs + 1);
            probeWidths += cost.probeWidths;
        } else if (textEquals(name, "slimBoxes")) {
            placements = true;
        }
    }
    if (boxElements > maxReportBoxes)
        throw InvalidReport("too many box elements");
    if (slimPackPairs > maxSlimPackPairs)
        throw InvalidReport("too many slim pack entries");
    if (probeWidths > maxProbeWidths)
        throw InvalidReport("too many large rectangular bottles");

    for (const XmlNode &child : children) {
        const std::string name = child.Name();
        auto is = [&name](const char *a) { return textEquals(name, a); };
        if (is("box")) {
            Ref<Box> box;
            {
                // The placed copies draw the turned views of their box from what it drew here.
                std::optional<TurnedViewsRecord::KeepForCopies> keep;
                if (placements)
                    keep.emplace();
                box = NodeToBox(child, unit);
            }
            // With placements the pallet holds only the placed copies of the boxes; without, the
            // boxes themselves, and no copy is made.
            if (placements) {
                templates.push_back(box->placedCopy());
                // Tape designs go with the box views, which a placed copy borrows from an equal
                // box or builds when it is drawn: the copies need neither, and tens of thousands
                // of them would otherwise each hold six.
                templates.back()->cintas.clear();
                templateTextBytes.push_back(copiedTextBytes(*templates.back()));
                templateViewEntries.push_back(viewEntries(*box));
            } else {
                pallet->caixa.push_back(box);
            }
            continue;
        }
        if (is("slimBoxes"))
            continue;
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
    if (pallet->widthconstraint < accuracy)
        pallet->widthconstraint = pallet->palletwidth;
    if (pallet->heightconstraint < accuracy) {
        if (pallet->unit == 0)
            pallet->heightconstraint = 1345;
        else if (pallet->unit == 1)
            pallet->heightconstraint = 134.5;
        else if (pallet->unit == 2)
            pallet->heightconstraint = 53;
    }
    if (pallet->weightconstraint < accuracy)
        pallet->weightconstraint = pallet->unit == 2 ? 1500 : 3000;

    pallet->oldCoords.clear();

    // The whole load is counted before any box is copied.
    size_t placedBoxes = 0;
    size_t placedPackages = 0;
    size_t placedTextBytes = 0;
    size_t placedViewEntries = 0;
    for (const XmlNode &child : children) {
        if (!textEquals(child.Name(), "slimBoxes"))
            continue;
        const int32_t id = whole(child.GetAttribute("id"));
        if (id < 0 || id > lastIndex(templates))
            throw InvalidReport("no such box");
        ++placedBoxes;
        placedPackages += templates[static_cast<size_t>(id)]->PP.size();
        placedTextBytes += templateTextBytes[static_cast<size_t>(id)];
        placedViewEntries += templateViewEntries[static_cast<size_t>(id)];
        if (placedBoxes > maxPlacedBoxes || placedPackages > maxPlacedPackages
            || placedTextBytes > maxPlacedTextBytes || placedViewEntries > maxPlacedViewEntries)
            throw InvalidReport("too many boxes, packages, texts or shapes");
    }
    pallet->caixa.reserve(placedBoxes);
    pallet->oldCoords.reserve(placedBoxes);
    for (const XmlNode &child : children) {
        if (!textEquals(child.Name(), "slimBoxes"))
            continue;
        const int32_t id = whole(child.GetAttribute("id"));
        Ref<Box> placed = templates[static_cast<size_t>(id)]->placedCopy();
        pallet->caixa.push_back(placed);
        placed->x = length(child.GetAttribute("x"));
        placed->y = length(child.GetAttribute("y"));
        placed->z = length(child.GetAttribute("z"));
        placed->orientation = whole(child.GetAttribute("o"));
        pallet->oldCoords.push_back(Pallet::savedPlacement(*placed));
        placed->layer = whole(child.GetAttribute("l"));
    }

    if (pallet->boxperheight > maxLayers)
        throw InvalidReport("too many layers");
    if (lastIndex(pallet->divider) < pallet->boxperheight)
        redim(pallet->divider, pallet->boxperheight);

    if (!pallet->caixa.empty())
        pallet->refreshBorders();

    if (pallet->palletcolor == Color())
        pallet->palletcolor = ppc.at(6);
    return pallet;
}

} // namespace

Ref<Pallet> NodeToPallet(const XmlNode &node, int32_t unit)
{
    try {
        return readPalletElement(node, unit);
    } catch (...) {
        return nullptr;
    }
}

} // namespace Globals
