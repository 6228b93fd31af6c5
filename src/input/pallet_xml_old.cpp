// The older reader of a pallet element: the pallet's own values only, each element found by name.

#include "input/xml_text.h"
#include "platform/xml.h"
#include "records/pallet.h"
#include "records/units.h"

#include <type_traits>
#include <variant>

namespace {

// How an element's text becomes a value.
enum class Reading {
    Whole, // Val, stored into an Int32
    Number, // Val, not converted
    Length, // Val times the length factor
    Weight, // Val times the weight factor
    Volume, // Val times the volume factor
    Text, // unchanged, character references still encoded
    Colour, // hex colour text
    SetByTrue, // True when the text is "true"; any other text leaves the flag alone
};

// One table row holds the element name looked up under the pallet element, the Pallet member it
// fills, and how its text is read.
struct Element
{
    const char *name;
    // A pointer to a Pallet member of one of five types; std::visit in initFromXML dispatches on
    // whichever one is held.
    std::variant<int32_t Pallet::*, double Pallet::*, bool Pallet::*, std::string Pallet::*,
                 Color Pallet::*>
        field;
    Reading reading;
};

// In the order they are read.
const Element elements[] = {
    {"areaefficiency", &Pallet::areaefficiency, Reading::Number},
    {"boxorder", &Pallet::boxorder, Reading::Whole},
    {"boxperheight", &Pallet::boxperheight, Reading::Whole},
    {"boxperlayer", &Pallet::boxperlayer, Reading::Whole},
    {"boxperlength", &Pallet::boxperlength, Reading::Whole},
    {"boxperpallet", &Pallet::boxperpallet, Reading::Whole},
    {"boxperwidth", &Pallet::boxperwidth, Reading::Whole},
    {"pallet_code", &Pallet::code, Reading::Text},
    {"pallet_amount", &Pallet::amount, Reading::Whole},
    {"comment", &Pallet::comment, Reading::Text},
    {"pallet_currency", &Pallet::currency, Reading::Text},
    {"pallet_description", &Pallet::description, Reading::Text},
    {"dontstack", &Pallet::dontStack, Reading::SetByTrue},
    {"dwgType", &Pallet::dwgType, Reading::Whole},
    {"heightconstraint", &Pallet::heightconstraint, Reading::Length},
    {"lengthconstraint", &Pallet::lengthconstraint, Reading::Length},
    {"lengthlength", &Pallet::lengthlength, Reading::SetByTrue},
    {"loadheight", &Pallet::loadheight, Reading::Length},
    {"loadlength", &Pallet::loadlength, Reading::Length},
    {"loadweight", &Pallet::loadweight, Reading::Weight},
    {"loadwidth", &Pallet::loadwidth, Reading::Length},
    {"minloadheight", &Pallet::minloadheight, Reading::Length},
    {"minloadlength", &Pallet::minloadlength, Reading::Length},
    {"minloadwidth", &Pallet::minloadwidth, Reading::Length},
    {"pallet_name", &Pallet::name, Reading::Text},
    {"palletcolor", &Pallet::palletcolor, Reading::Colour},
    {"palletheight", &Pallet::palletheight, Reading::Length},
    {"palletlength", &Pallet::palletlength, Reading::Length},
    {"cubevolume", &Pallet::cubevolume, Reading::Volume},
    {"loadvolume", &Pallet::loadvolume, Reading::Volume},
    {"palletvolume", &Pallet::palletvolume, Reading::Volume},
    {"palletweight", &Pallet::palletweight, Reading::Weight},
    {"palletwidth", &Pallet::palletwidth, Reading::Length},
    {"ppperpallet", &Pallet::PPperpallet, Reading::Whole},
    {"pallet_shippingcost", &Pallet::shippingCost, Reading::Number},
    {"slipthickness", &Pallet::slipthickness, Reading::Length},
    {"loadtype", &Pallet::loadtype, Reading::Text},
    {"volumeefficiency", &Pallet::volumeefficiency, Reading::Number},
    {"waytype", &Pallet::waytype, Reading::Whole},
    {"weightconstraint", &Pallet::weightconstraint, Reading::Weight},
    {"weightefficiency", &Pallet::weightefficiency, Reading::Number},
    {"widthconstraint", &Pallet::widthconstraint, Reading::Length},
    {"widthlength", &Pallet::widthlength, Reading::SetByTrue},
    {"pallet_visible", &Pallet::visible, Reading::SetByTrue},
};

} // namespace

// Fills the pallet's listed members from a pallet element, converting lengths, weights and volumes
// from the unit named on the element into requestedUnit.
void Pallet::initFromXML(const XmlDocument &doc, int32_t requestedUnit, const XmlNode &node)
{
    // The document is asked for its first child even when an element is given.
    const XmlNode first = doc.Child(0);
    // A Nil node makes the document's first child the element read.
    const XmlNode e = node.isNil() ? first : node;

    // The report's unit is an integer code read from the element's unit attribute, and
    // getUnitConverters turns it into space-separated factors toward requestedUnit.
    const int32_t reportUnit = toInt32(Val(e.GetAttribute("unit")));
    const std::string factors = Globals::getUnitConverters(reportUnit, requestedUnit);
    // Fields 1, 2 and 3 are the length, weight and volume factors; with factors "10 1 1000", a
    // loadlength text of 120 is stored as 1200.
    const double fL = Val(NthField(factors, " ", 1));
    const double fW = Val(NthField(factors, " ", 2));
    const double fV = Val(NthField(factors, " ", 3));
    // The pallet is marked with the requested unit, since every length, weight and volume below is
    // converted into it.
    unit = requestedUnit;

    for (const Element &element : elements) {
        // Only the first node found is used, so a repeated element name yields its first
        // occurrence.
        const XmlNodeList found = e.Xql(element.name);
        // An element that is not found is skipped, and the member keeps whatever value it held
        // before the call.
        if (found.Length() == 0)
            continue;
        const std::string text = Globals::getValue(found.Item(0).ToString());
        // The branch follows the member's type, not its Reading; Reading only picks the factor for
        // double members.
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                T &v = this->*member;
                if constexpr (std::is_same_v<T, int32_t>) {
                    // Whole readings go through Val and then toInt32, so the text "12" stores 12
                    // in an Int32 member.
                    v = toInt32(Val(text));
                } else if constexpr (std::is_same_v<T, double>) {
                    // Only double members are scaled, and Number keeps factor 1: areaefficiency is
                    // stored as read, while loadheight is multiplied by fL.
                    const double factor = element.reading == Reading::Length ? fL
                        : element.reading == Reading::Weight                 ? fW
                        : element.reading == Reading::Volume                 ? fV
                                                                             : 1;
                    v = Val(text) * factor;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Any other text, "false" included, leaves the flag unchanged, so a flag that
                    // was already true before the call stays true.
                    if (textEquals(text, "true"))
                        v = true;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // Strings are stored exactly as getValue returned them, with no unit
                    // conversion.
                    v = text;
                } else {
                    // The only remaining member type is Color, which is read from hex text by
                    // makeColorFromHex.
                    v = Globals::makeColorFromHex(text);
                }
            },
            element.field);
    }
}
