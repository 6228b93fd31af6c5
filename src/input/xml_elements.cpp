/*
 * Turns a package element and a box element of an XML report into Package and Box records, scaling
 * sizes from the element's own unit code into the requested one. NodeToBox walks the box element's
 * children in order and calls NodeToPack for each package child, which walks its own children the
 * same way. WorkLimits::check runs before each child, so a long element can be stopped part way.
 * Values pass through finiteValue as they are read, and a repeated element keeps its last value.
 * Once every child is read, the box is checked against its packages and gets its defaults and
 * sketches; the package gets its drawings.
 */
#include "input/colour_table.h"
#include "input/package_checks.h"
#include "input/report_checks.h"
#include "input/xml_readers.h"
#include "input/xml_text.h"
#include "platform/work_limits.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"
#include "records/units.h"

#include <string>

namespace Globals {

namespace {

// Conversion factors for one pair of unit codes. Length starts at 0 and the others at 1, so a pair
// that boxFactors does not list reads every length as 0 and leaves weights, volumes and areas
// unscaled.
struct BoxFactors
{
    double length = 0;
    double weight = 1;
    double volume = 1;
    double area = 1;
};

// The box reader's own factors, several of them held in single precision.
BoxFactors boxFactors(int32_t from, int32_t to)
{
    BoxFactors f;
    // Same unit: only length needs setting, because the other three factors already start at 1.
    if (from == to) {
        f.length = 1;
    } else if (from == 0 && to == 1) {
        // Between codes 0 and 1 only length changes, while weight, volume and area stay 1.
        // double(0.1f) is the single-precision value widened, slightly above 0.1, so converted
        // lengths carry the float's small error.
        f.length = double(0.1f);
    } else if (from == 0 && to == 2) {
        f.length = double(0.03937008f);
        f.weight = double(2.205f);
        f.volume = double(35.31467f);
        // The area factor is the square of 3.2808399 rounded to single precision by toSingle.
        f.area = toSingle(Pow(3.2808399, 2));
    } else if (from == 1 && to == 0) {
        f.length = 10;
    } else if (from == 1 && to == 2) {
        f.length = double(0.39370078f);
        f.weight = double(2.205f);
        f.volume = double(35.31467f);
        f.area = toSingle(Pow(3.2808399, 2));
    } else if (from == 2 && to == 0) {
        // This pair keeps its weight, volume and area factors in double precision, unlike the
        // single-precision ones of the other converting pairs.
        f.length = 25.4;
        f.weight = 0.4535147392290249;
        f.volume = 0.02831685;
        f.area = Pow(0.304799999536704, 2);
    } else if (from == 2 && to == 1) {
        f.length = double(2.54f);
        f.weight = double(0.4535147392290249f);
        f.volume = double(0.02831685f);
        f.area = toSingle(Pow(0.304799999536704, 2));
    }
    return f;
}

// The x, y and z of a slim pack entry must be finite once converted and read back in single
// precision, as the packages placed from the entry hold them.
void checkSlimPack(const std::string &entry, double factor)
{
    // Fields 2 to 4 of the blank-separated entry. Each converted value is used only for the check
    // finiteValue makes; nothing is stored.
    for (int32_t k = 2; k <= 4; ++k)
        finiteValue(toSingle(Val(NthField(entry, " ", k)) * factor));
}

} // namespace

Ref<Package> NodeToPack(const XmlNode &node, int32_t unit)
{
    Ref<Package> pack = makeRef<Package>();
    // The package's own unit code is read first so the factors below can be chosen from it. Once
    // they are chosen, it is replaced by the requested unit.
    pack->unit = knownUnit(toInt32(Val(node.GetAttribute("unit"))));

    // Factors are kept in double precision, unlike the box reader's single-precision ones. A pair
    // not listed keeps lengthFactor 0 and weightFactor 1.
    double lengthFactor = 0;
    double weightFactor = 1;
    const int32_t from = pack->unit;
    if (from == unit) {
        lengthFactor = 1;
    } else if (from == 0 && unit == 1) {
        lengthFactor = 0.1;
    } else if (from == 0 && unit == 2) {
        lengthFactor = 0.03937007874015748;
        weightFactor = 2.205;
    } else if (from == 1 && unit == 0) {
        lengthFactor = 10;
    } else if (from == 1 && unit == 2) {
        lengthFactor = 0.39370078740157477;
        weightFactor = 2.205;
    } else if (from == 2 && unit == 0) {
        lengthFactor = 25.4;
        weightFactor = 0.4535147392290249;
    } else if (from == 2 && unit == 1) {
        lengthFactor = 2.54;
        weightFactor = 0.4535147392290249;
    }

    // The type comes from the attribute before any child is read, so the volume formula in the
    // loop is the same for the whole element.
    pack->type = toInt32(Val(node.GetAttribute("type")));
    pack->unit = unit;
    // Set before the children so that a cap_diam element replaces it.
    pack->cap_diam = 0.45;

    // Only sizes and coordinates are scaled by the unit factor; body, cap, cap_diam and shipping
    // cost are read as given.
    auto length = [&](const std::string &text) { return finiteValue(lengthFactor * Val(text)); };

    // Unknown names are ignored, and a repeated element overwrites the earlier value.
    for (const XmlNode &child : node.children()) {
        WorkLimits::check();
        const std::string name = child.Name();
        const std::string text = getValue(child.ToString());
        if (textEquals(name, "amount"))
            pack->amount = toInt32(Val(text));
        if (textEquals(name, "body"))
            pack->body = finiteValue(Val(text));
        if (textEquals(name, "c1"))
            pack->c1 = colourElement(child, text);
        if (textEquals(name, "c2"))
            pack->c2 = colourElement(child, text);
        if (textEquals(name, "c3"))
            pack->c3 = colourElement(child, text);
        if (textEquals(name, "c4"))
            pack->c4 = colourElement(child, text);
        if (textEquals(name, "cap"))
            pack->cap = finiteValue(Val(text));
        if (textEquals(name, "cap_diam"))
            pack->cap_diam = finiteValue(Val(text));
        if (textEquals(name, "code"))
            pack->code = text;
        if (textEquals(name, "pp_currency"))
            pack->currency = text;
        if (textEquals(name, "description"))
            pack->description = text;
        if (textEquals(name, "diameter"))
            pack->diameter = length(text);
        if (textEquals(name, "height"))
            pack->height = length(text);
        // Only the exact text True sets a flag; any other text leaves the flag unchanged.
        if (textEquals(name, "heightallowed") && textEquals(text, "True"))
            pack->heightAllowed = true;
        if (textEquals(name, "length"))
            pack->length = length(text);
        if (textEquals(name, "lengthallowed") && textEquals(text, "True"))
            pack->lengthAllowed = true;
        if (textEquals(name, "orientation"))
            pack->orientation = toInt32(Val(text));
        if (textEquals(name, "pp_shippingcost"))
            pack->shippingCost = finiteValue(Val(text));
        if (textEquals(name, "weight"))
            pack->weight = finiteValue(weightFactor * Val(text));
        if (textEquals(name, "width"))
            pack->width = length(text);
        if (textEquals(name, "widthallowed") && textEquals(text, "True"))
            pack->widthAllowed = true;
        if (textEquals(name, "x"))
            pack->x = length(text);
        if (textEquals(name, "y"))
            pack->y = length(text);
        if (textEquals(name, "z"))
            pack->z = length(text);

        // The volume is recomputed after every child, so the last child leaves the volume of the
        // final sizes. Type 0 multiplies length, width and height; other types take diameter
        // squared over four times height. For example, diameter 10 and height 20 give 100 × 0.25 ×
        // 20 = 500.
        if (pack->type == 0)
            pack->volume = (pack->length * pack->width) * pack->height;
        else
            pack->volume = (Pow(pack->diameter, 2) * 0.25) * pack->height;
    }
    // Finite sizes can still multiply out of range.
    finiteValue(pack->volume);

    // All four colours equal to a default Color means no colour was given; only then are they
    // replaced by the first four ppc entries.
    const Color black;
    if (pack->c1 == black && pack->c2 == black && pack->c3 == black && pack->c4 == black) {
        pack->c1 = ppc.at(0);
        pack->c2 = ppc.at(1);
        pack->c3 = ppc.at(2);
        pack->c4 = ppc.at(3);
    }

    // Drawings are built last, from the final sizes and colours.
    pack->initDrawings();
    return pack;
}

Ref<Box> NodeToBox(const XmlNode &node, int32_t unit)
{
    Ref<Box> box = makeRef<Box>();
    std::vector<Ref<Package>> templates;
    // The accuracy of the requested unit is used at the end as the floor for the safety factor.
    const double accuracy = getAccuracyFromUnit(unit);

    box->unit = knownUnit(toInt32(Val(node.GetAttribute("unit"))));
    const int32_t elementUnit = box->unit;
    // The factors come from the element's unit code, which is read before the box's unit is set to
    // the requested one.
    const BoxFactors f = boxFactors(elementUnit, unit);

    box->standard = textEquals(node.GetAttribute("std"), "yes");

    const std::string version = node.GetAttribute("version");
    // The first two dot-separated fields are joined as text, not added: "4.2" reads as 42 and
    // "4.1" as 41.
    const double versionNumber =
        toSingle(Val(NthField(version, ".", 1) + NthField(version, ".", 2)));
    // True when the number is at least 41.5, so 42 counts as newer and 41 as older. Newer reports
    // keep packages as templates for CheckPacks; older ones put them straight into PP.
    const bool newerLayout = !(versionNumber + 0.5 < 42);

    box->unit = unit;
    // These defaults are set before the children. The elements can only turn visible and
    // verticalBoxHeight off, and can replace the safety factor.
    box->visible = true;
    box->verticalBoxHeight = true;
    box->safetyFactor = 1.0;

    // measure scales, rounds to single precision, then checks the value is finite; number does the
    // same without a factor.
    auto measure = [](double factor, const std::string &text) {
        return finiteValue(toSingle(factor * Val(text)));
    };
    auto number = [](const std::string &text) { return finiteValue(toSingle(Val(text))); };

    bool recoloured = false;
    // Each child is tested against every name without else. Where aliases such as box_amount and
    // amount both appear, the later one wins.
    for (const XmlNode &child : node.children()) {
        WorkLimits::check();
        const std::string name = child.Name();
        const std::string text = getValue(child.ToString());
        auto is = [&name](const char *a) { return textEquals(name, a); };

        if (is("box_amount") || is("amount"))
            box->amount = toInt32(Val(text));
        if (is("baypreference"))
            box->bayPreference = text;
        if (is("boardarea"))
            box->board = measure(f.area, text);
        if (is("boardheight"))
            box->boardHeight = measure(f.length, text);
        if (is("boardlength"))
            box->boardLength = measure(f.length, text);
        if (is("boardtype"))
            box->boardType = toInt32(Val(text));
        if (is("boardweight"))
            box->boardWeight = measure(f.weight, text);
        if (is("boardwidth"))
            box->boardWidth = measure(f.length, text);
        if (is("box_code"))
            box->code = toUnicode(text);
        if (is("colour")) {
            box->colour = colourElement(child, text);
            // The first colour makes all three textures, and the width texture stays as made
            // then; the other two follow the colour, so they are made once, for the last one.
            if (box->widthMB.isNil())
                box->updateFaces();
            else
                recoloured = true;
        }
        // Compression is scaled by the weight factor but not rounded to single precision.
        if (is("compression"))
            box->compression = finiteValue(f.weight * Val(text));
        if (is("box_currency"))
            box->currency = text;
        if (is("box_description"))
            box->description = toUnicode(text);
        if (is("boxstring"))
            box->boxstring = toUnicode(text);
        if (is("enabled") && textEquals(text, "True"))
            box->enabled = true;
        if (is("extheight"))
            box->extheight = measure(f.length, text);
        if (is("extlength"))
            box->extlength = measure(f.length, text);
        if (is("extwidth"))
            box->extwidth = measure(f.length, text);
        if (is("isoclass"))
            box->ISOClass = text;
        if (is("maxcompheight"))
            box->maxCompHeight = measure(f.length, text);
        if (is("maxcomplength"))
            box->maxCompLength = measure(f.length, text);
        if (is("maxcompwidth"))
            box->maxCompWidth = measure(f.length, text);
        if (is("maxSlackHeight"))
            box->maxSlackHeight = measure(f.length, text);
        if (is("maxSlackLength"))
            box->maxSlackLength = measure(f.length, text);
        if (is("maxSlackWidth"))
            box->maxSlackWidth = measure(f.length, text);
        if (is("box_order") || is("order"))
            box->order = toInt32(Val(text));
        if (is("box_shippingcost"))
            box->shippingCost = number(text);
        if (is("safetyfactor"))
            box->safetyFactor = number(text);
        if (is("trayHeight"))
            box->trayHeight = number(text);
        if (is("box_type") || is("type"))
            box->type = toInt32(Val(text));
        if ((is("verticalBoxLength") || is("verticalboxlength")) && textEquals(text, "True"))
            box->verticalBoxLength = true;
        if ((is("verticalBoxWidth") || is("verticalboxwidth")) && textEquals(text, "True"))
            box->verticalBoxWidth = true;
        if ((is("verticalBoxHeight") || is("verticalboxheight")) && textEquals(text, "False"))
            box->verticalBoxHeight = false;
        if (is("box_volume"))
            box->volume = measure(f.volume, text);
        if (is("box_count") || is("count"))
            box->count = toInt32(Val(text));
        if (is("divider"))
            box->divider = text;
        if (is("box_group") || is("group"))
            box->group = toInt32(Val(text));
        if (is("isotype"))
            box->ISOType = toInt32(Val(text));
        if (is("heightslack"))
            box->heightSlack = measure(f.length, text);
        if (is("lengthslack"))
            box->lengthSlack = measure(f.length, text);
        if (is("ppinheight"))
            box->PPinHeight = toInt32(Val(text));
        if (is("ppinlength"))
            box->PPinLength = toInt32(Val(text));
        if (is("ppinwidth"))
            box->PPinWidth = toInt32(Val(text));
        if (is("box_usage"))
            box->usage = toInt32(Val(text));
        if (is("box_volEfficiency"))
            box->volEfficiency = number(text);
        if (is("box_weight"))
            box->weight = measure(f.weight, text);
        if (is("widthslack"))
            box->widthSlack = measure(f.length, text);
        if (is("x0") || is("x"))
            box->x = measure(f.length, text);
        if (is("y0") || is("y"))
            box->y = measure(f.length, text);
        if (is("z0") || is("z"))
            box->z = measure(f.length, text);
        if (is("layer"))
            box->layer = toInt32(Val(text));
        if (is("orientation0") || is("orientation"))
            box->orientation = toInt32(Val(text));
        if (is("visible") && textEquals(text, "False"))
            box->visible = false;
        if (is("package") || is("vekpackage")) {
            // Each package converts from its own unit attribute into the requested unit.
            Ref<Package> pack = NodeToPack(child, unit);
            if (newerLayout)
                templates.push_back(pack);
            else
                box->PP.push_back(pack);
        }
        if (is("slimpack")) {
            // The entry is checked with slimPackFactor's factor for this pair. It is stored as the
            // text itself when the units match, or as convertSlimPack's rewrite otherwise.
            checkSlimPack(text, slimPackFactor(unit, elementUnit));
            box->slimPacks.push_back(
                elementUnit == unit ? text : convertSlimPack(text, unit, elementUnit));
        }

        // Borders are refreshed after every child, so they match the sizes read so far.
        box->refreshBorders();
    }
    if (recoloured)
        box->updateFaces();

    // The code the box keeps, when the element gives several.
    knownBoxOrientation(box->orientation);
    // Sizes as the box keeps them, whatever order the element gives them in.
    for (const std::vector<Ref<Package>> *packs : {&templates, &box->PP})
        for (const Ref<Package> &pack : *packs)
            if (!packageFits(*box, *pack))
                throw InvalidReport("a package far larger than its box");
    // A layer of 0, from the element or never set, becomes layer 1.
    if (box->layer == 0)
        box->layer = 1;
    // A fixed value, not read from the element.
    box->weightconstraint = 15.0;
    // Only newer layouts hold templates; older ones already placed their packages in PP.
    if (newerLayout)
        box->CheckPacks(templates);

    // The views are built for orientation code 0; the box keeps its own code.
    const int32_t kept = box->orientation;
    box->orientation = 0;
    box->initBoxSketches();
    box->orientation = kept;

    // A safety factor below the unit's accuracy, including 0 given by an element, falls back to 1.
    if (box->safetyFactor < accuracy)
        box->safetyFactor = 1.0;
    return box;
}

} // namespace Globals
