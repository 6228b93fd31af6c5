/*
 * Fills a Package from a report element by looking up each child's name in a fixed table that says
 * which field it sets and how its text is read. Lengths and the weight are scaled by the factors
 * that convert the element's "unit" attribute into the asked unit; fractions, counts and text are
 * taken as they stand. The volume and the allowed axes are then derived from what was read, for
 * example diameter 10 and height 20 give a round volume of 500.
 */
#include "platform/xml.h"
#include "records/element_text.h"
#include "records/package.h"
#include "records/units.h"

#include <variant>

namespace {

// How the value of a child element is stored.
enum class Read {
    Count, // Val as an Int32
    Fraction, // Val, single precision, not converted
    Length, // length factor x Val, single precision
    Weight, // weight factor x Val, single precision
    Text, // the element text as it stands
    Flag, // set when the text is "True"; any other text leaves it
    Colour, // from the attributes "red", "green" and "blue"
};

// The read kind must match the member type held in property, or std::get throws
// std::bad_variant_access: Count uses int32_t, Flag bool, Text string, Colour Color and the rest
// double.
struct ChildElement
{
    const char *name;
    Read read;
    std::variant<int32_t Package::*, double Package::*, std::string Package::*, bool Package::*,
                 Color Package::*>
        property;
};

// Child names outside this table are skipped; a name that appears twice leaves the last value
// read, except for flags, which are only ever set.
const ChildElement childElements[] = {
    {"amount", Read::Count, &Package::amount},
    {"body", Read::Fraction, &Package::body},
    {"c1", Read::Colour, &Package::c1},
    {"c2", Read::Colour, &Package::c2},
    {"c3", Read::Colour, &Package::c3},
    {"c4", Read::Colour, &Package::c4},
    {"cap", Read::Fraction, &Package::cap},
    {"cap_diam", Read::Fraction, &Package::cap_diam},
    {"code", Read::Text, &Package::code},
    {"pp_currency", Read::Text, &Package::currency},
    {"description", Read::Text, &Package::description},
    {"diameter", Read::Length, &Package::diameter},
    {"height", Read::Length, &Package::height},
    {"heightallowed", Read::Flag, &Package::heightAllowed},
    {"length", Read::Length, &Package::length},
    {"lengthallowed", Read::Flag, &Package::lengthAllowed},
    {"orientation", Read::Count, &Package::orientation},
    {"pp_shippingcost", Read::Fraction, &Package::shippingCost},
    {"weight", Read::Weight, &Package::weight},
    {"width", Read::Length, &Package::width},
    {"widthallowed", Read::Flag, &Package::widthAllowed},
    {"x", Read::Length, &Package::x},
    {"y", Read::Length, &Package::y},
    {"z", Read::Length, &Package::z},
};

int32_t intAttribute(const XmlNode &node, const char *name)
{
    return toInt32(Val(node.GetAttribute(name)));
}

} // namespace

void Package::loadFromNode(const XmlNode &node, int32_t unit)
{
    // The converter text holds two space-separated factors, length first, weight second.
    const std::string factors = Globals::getUnitConverters(intAttribute(node, "unit"), unit);
    const double lengthFactor = toSingle(Val(NthField(factors, " ", 1)));
    const double weightFactor = toSingle(Val(NthField(factors, " ", 2)));
    type = intAttribute(node, "type");
    this->unit = unit;
    // Set before the children are read, so that a cap_diam element overrides it.
    cap_diam = toSingle(0.45);

    const int32_t children = node.ChildCount();
    for (int32_t i = 0; i < children; ++i) {
        const XmlNode child = node.Child(i);
        const std::string name = child.Name();
        const std::string v = Globals::getValue(child.ToString());
        // The whole table is searched for each child; its names are distinct, so at most one entry
        // matches.
        for (const ChildElement &e : childElements) {
            if (!textEquals(name, e.name))
                continue;
            switch (e.read) {
            case Read::Count:
                this->*std::get<int32_t Package::*>(e.property) = toInt32(Val(v));
                break;
            case Read::Fraction:
                this->*std::get<double Package::*>(e.property) = toSingle(Val(v));
                break;
            case Read::Length:
                this->*std::get<double Package::*>(e.property) = toSingle(lengthFactor * Val(v));
                break;
            case Read::Weight:
                this->*std::get<double Package::*>(e.property) = toSingle(weightFactor * Val(v));
                break;
            case Read::Text:
                this->*std::get<std::string Package::*>(e.property) = v;
                break;
            case Read::Flag:
                if (textEquals(v, "True"))
                    this->*std::get<bool Package::*>(e.property) = true;
                break;
            case Read::Colour:
                this->*std::get<Color Package::*>(e.property) =
                    RGB(intAttribute(child, "red"), intAttribute(child, "green"),
                        intAttribute(child, "blue"));
                break;
            }
        }
    }

    // Round packages without pi, as the report readers store it.
    if (type == 0)
        volume = (length * width) * height;
    else
        volume = toSingle((diameter * diameter * 0.25) * height);
    // A package allowing no axis is given height, so at least one axis is always allowed.
    if (!lengthAllowed && !widthAllowed && !heightAllowed)
        heightAllowed = true;
}
