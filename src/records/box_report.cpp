/*
 * Derives report values from a case record: its board area, the load item that stands for it, its
 * divider name, single fields looked up by report key, a report line, a fingerprint string and a
 * debug listing. The methods read the record's fields directly. getBoardArea and dividerFromIndex
 * write back to the record, and makeBoxString stores its result in boxstring.
 */
#include "drawing/drafting.h"
#include "records/box.h"
#include "records/package.h"
#include "records/rect_object.h"
#include "records/report_text.h"
#include "records/units.h"

#include <numbers>
#include <string>
#include <utility>
#include <vector>

void Box::getBoardArea()
{
    // Divisor to square metres (square feet for inches) and the glue flap allowance.
    double d = 0, g = 0;
    // The unit code picks the divisor d and the glue flap allowance g, each in that unit's
    // measure.
    switch (unit) {
    case 0:
        d = 1000000, g = 35;
        break;
    case 1:
        d = 10000, g = 3.5;
        break;
    case 2:
        d = 144, g = 1.375;
        break;
    default:
        return; // no divisor: board stays as it is
    }
    const double L = extlength, W = extwidth, H = extheight;
    const double P = 2 * L + 2 * W;
    // P is the girth. Example for unit 0, type 0, L 400, W 300, H 200: P is 1400, W·P 420000, H·P
    // 280000 and H·g 7000, so the total is 707000 / 1000000 = 0.707. Type 1 takes half of that,
    // and type 2 sums twice each of the three face areas.
    switch (type) {
    case 0:
        board = toSingle((W * P + H * P + H * g) / d);
        break;
    case 1:
        board = toSingle(((W * P + H * P + H * g) * 0.5) / d);
        break;
    case 2:
        board = toSingle((L * (2 * W) + L * (2 * H) + H * (2 * W)) / d);
        break;
    default:
        break;
    }
}

Ref<RectObject> Box::createObject(int32_t a, int32_t b, int32_t c) const
{
    auto r = makeRef<RectObject>();
    r->amount = amount;
    r->colour = colour;
    r->length = extlength;
    r->width = extwidth;
    r->height = extheight;
    // One counted package that is not rectangular turns the item into a cylinder. Its width is set
    // to its length and its volume is height·π·d²/4: diameter 10 and height 20 give about 1570.8,
    // rounded to single precision.
    if (count == 1 && lastIndex(PP) == 0 && PP[0]->type > 0) {
        const Package &p = *PP[0];
        r->diameter = p.diameter;
        r->width = r->length;
        r->type = 1;
        r->volume = toSingle(r->height * (r->diameter * r->diameter * 0.25 * std::numbers::pi));
        // A cylinder takes its orientation from the package, a block from the box.
        r->orientation = p.objectOrientation();
    } else {
        r->volume = (r->length * r->width) * r->height;
        r->orientation = orientation;
    }
    r->weight = weight;
    r->heightallowed = verticalBoxHeight;
    r->lengthAllowed = verticalBoxLength;
    r->widthAllowed = verticalBoxWidth;
    r->lengthlength = true;
    r->unit = unit;
    r->widthlength = true;
    r->x = x;
    r->y = y;
    r->z = z;
    r->refreshBorders();
    // Example: createObject(1, 2, 3) gives the ID "Box 1 2 3".
    r->ID = "Box " + Str(a) + " " + Str(b) + " " + Str(c);
    // Dumped last, so the snapshot includes the ID and the refreshed borders.
    r->props = r->dumpProperties();
    return r;
}

void Box::dividerFromIndex(int32_t index)
{
    static const char *const names[] = {
        "None",
        "Length Single Divider",
        "Width Single Divider",
        "Z in Length",
        "Z in Width",
        "Single Omega",
        "Double Omega",
        "Cell Partition",
        "Square Liner",
        "Double Z",
        "Length H",
        "Width H",
        "Height Divider",
    };
    // A negative or too large index reads nothing from the table and leaves divider as it was.
    if (index >= 0 && index < int32_t(std::size(names)))
        divider = names[index];
}

std::string Box::valor(const std::string &key, const std::string &measureFormat,
                       const std::string &weightFormat, const std::string &costFormat) const
{
    using enum ValueForm;
    // Both spellings of the vertical box length and width keys read the same field. Entries
    // without a form are written by reportValue in its default form.
    static const ValueKey<Box> keys[] = {
        {"box_amount", &Box::amount},
        {"boardarea", &Box::board},
        {"boardheight", &Box::boardHeight},
        {"boardlength", &Box::boardLength},
        {"boardtype", &Box::boardType},
        {"boardweight", &Box::boardWeight, Weight},
        {"boardwidth", &Box::boardWidth},
        {"box_code", &Box::code},
        {"colour", &Box::colour},
        {"compression", &Box::compression, Weight},
        {"box_currency", &Box::currency},
        {"box_description", &Box::description},
        {"enabled", &Box::enabled},
        {"extheight", &Box::extheight},
        {"extlength", &Box::extlength},
        {"extwidth", &Box::extwidth},
        {"isoclass", &Box::ISOClass},
        {"maxSlackHeight", &Box::maxSlackHeight},
        {"maxSlackLength", &Box::maxSlackLength},
        {"maxSlackWidth", &Box::maxSlackWidth},
        {"box_shippingcost", &Box::shippingCost, Cost},
        {"type", &Box::type},
        {"verticalBoxLength", &Box::verticalBoxLength},
        {"verticalboxlength", &Box::verticalBoxLength},
        {"verticalBoxWidth", &Box::verticalBoxWidth},
        {"verticalboxwidth", &Box::verticalBoxWidth},
        {"verticalboxheight", &Box::verticalBoxHeight},
        {"box_volume", &Box::volume},
        {"count", &Box::count},
        {"divider", &Box::divider},
        {"group", &Box::group},
        {"isotype", &Box::ISOType},
        {"heightslack", &Box::heightSlack},
        {"lengthslack", &Box::lengthSlack},
        {"ppinheight", &Box::PPinHeight},
        {"ppinlength", &Box::PPinLength},
        {"ppinwidth", &Box::PPinWidth},
        {"box_volEfficiency", &Box::volEfficiency, PerCent},
        {"box_weight", &Box::weight, Weight},
        {"widthslack", &Box::widthSlack},
        {"x0", &Box::x},
        {"y0", &Box::y},
        {"z0", &Box::z},
    };
    return reportValue(*this, keys, key, {measureFormat, weightFormat, costFormat});
}

std::string Box::reportLine(const std::string &separator) const
{
    // The field order is fixed: code, description, cost, the three outer sizes, weight, volume,
    // colour in hex, position and orientation. A separator inside the code or description is not
    // escaped.
    const std::string fields[] = {
        code,
        description,
        CStr(shippingCost),
        CStr(extlength),
        CStr(extwidth),
        CStr(extheight),
        CStr(weight),
        CStr(volume),
        Drafting::hxColor(colour),
        CStr(x),
        CStr(y),
        CStr(z),
        CStr(orientation),
    };
    return joinFields(fields, separator);
}

void Box::makeBoxString()
{
    // Fifteen box fields, then five package fields, then board, weight and ISO type make 23 fields
    // in all.
    std::vector<std::string> fields = {
        CStr(extlength),   CStr(extwidth),   CStr(extheight),   CStr(group),
        CStr(PPinLength),  CStr(PPinWidth),  CStr(PPinHeight),  CStr(type),
        CStr(lengthSlack), CStr(widthSlack), CStr(heightSlack), CStr(type),
        CStr(boardLength), CStr(boardWidth), CStr(boardHeight),
    };
    if (PP.empty()) {
        // An empty PP adds five zeros, so the field count stays at 23.
        fields.insert(fields.end(), 5, "0");
    } else {
        const Package &p = *PP[0];
        // The larger of length and diameter fills the length slot, so a round package is keyed by
        // its diameter when that is larger.
        fields.insert(fields.end(),
                      {CStr(p.type), CStr(Max(p.length, p.diameter)), CStr(p.width), CStr(p.height),
                       CStr(p.weight)});
    }
    fields.insert(fields.end(), {CStr(board), CStr(weight), CStr(ISOType)});
    boxstring = joinFields(fields, "&");
}

std::string Box::createDebugString() const
{
    // Each colour channel is written by Globals::Hix, and the three are joined without separators
    // after the "#" label.
    const std::string colourText =
        Globals::Hix(colour.Red()) + Globals::Hix(colour.Green()) + Globals::Hix(colour.Blue());
    const std::pair<const char *, std::string> lines[] = {
        {"Amount: ", Str(amount)},           {"board: ", Str(board)},
        {"boardHeight: ", Str(boardHeight)}, {"boardLength: ", Str(boardLength)},
        {"boardType: ", Str(boardType)},     {"boardWeight: ", Str(boardWeight)},
        {"boardWidth: ", Str(boardWidth)},   {"color: #", colourText},
        {"compression: ", Str(compression)}, {"length: ", Str(extlength)},
        {"width: ", Str(extwidth)},          {"height: ", Str(extheight)},
    };
    std::string text;
    // Each label and value pair ends with EndOfLine, so the text ends with a line break.
    for (const auto &[label, value] : lines)
        text += label + value + EndOfLine;
    return text;
}
