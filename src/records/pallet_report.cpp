#include "drawing/drafting.h"
#include "records/pallet.h"

#include <type_traits>
#include <variant>

namespace {

// How a value is written.
enum class Text {
    Stored, // Int32 in decimal, texts unchanged
    Percent, // an efficiency: "#.00%"
    Length, // lengths, positions and volumes: the caller's length mask
    Weight, // the caller's weight mask
    Cost, // the caller's cost mask
};

struct ReportValue
{
    const char *key;
    std::variant<int32_t Pallet::*, double Pallet::*, std::string Pallet::*, Color Pallet::*> field;
    Text text = Text::Stored;
};

// In the order the keys are tested.
const ReportValue reportValues[] = {
    {"pallet_amount", &Pallet::amount},
    {"areaefficiency", &Pallet::areaefficiency, Text::Percent},
    {"boxorder", &Pallet::boxorder},
    {"boxperheight", &Pallet::boxperheight},
    {"boxperlayer", &Pallet::boxperlayer},
    {"boxperlength", &Pallet::boxperlength},
    {"boxperpallet", &Pallet::boxperpallet},
    {"boxperwidth", &Pallet::boxperwidth},
    {"pallet_code", &Pallet::code},
    {"comment", &Pallet::comment},
    {"pallet_currency", &Pallet::currency},
    {"pallet_description", &Pallet::description},
    {"heightconstraint", &Pallet::heightconstraint, Text::Length},
    {"lengthconstraint", &Pallet::lengthconstraint, Text::Length},
    {"loadheight", &Pallet::loadheight, Text::Length},
    {"loadlength", &Pallet::loadlength, Text::Length},
    {"loadweight", &Pallet::loadweight, Text::Weight},
    {"loadwidth", &Pallet::loadwidth, Text::Length},
    {"name", &Pallet::name},
    {"pallet_orientation", &Pallet::orientation},
    {"palletcolor", &Pallet::palletcolor},
    {"palletheight", &Pallet::palletheight, Text::Length},
    {"palletlength", &Pallet::palletlength, Text::Length},
    {"cubevolume", &Pallet::cubevolume, Text::Length},
    {"loadvolume", &Pallet::loadvolume, Text::Length},
    {"palletvolume", &Pallet::palletvolume, Text::Length},
    {"palletweight", &Pallet::palletweight, Text::Weight},
    {"palletwidth", &Pallet::palletwidth, Text::Length},
    {"ppperpallet", &Pallet::PPperpallet},
    {"pallet_shippingcost", &Pallet::shippingCost, Text::Cost},
    {"slipthickness", &Pallet::slipthickness, Text::Length},
    {"loadtype", &Pallet::type}, // the type code, not loadtype
    {"volumeefficiency", &Pallet::volumeefficiency, Text::Percent},
    {"waytype", &Pallet::waytype},
    {"weightconstraint", &Pallet::weightconstraint, Text::Weight},
    {"weightefficiency", &Pallet::weightefficiency, Text::Percent},
    {"widthconstraint", &Pallet::widthconstraint, Text::Length},
    {"pallet_x", &Pallet::x, Text::Length},
    {"pallet_y", &Pallet::y, Text::Length},
    {"pallet_z", &Pallet::z, Text::Length},
};

} // namespace

std::string Pallet::valor(const std::string &key, const std::string &lengthMask,
                          const std::string &weightMask, const std::string &costMask) const
{
    for (const ReportValue &value : reportValues) {
        if (!textEquals(key, value.key))
            continue;
        return std::visit(
            [&](auto member) -> std::string {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                const T &v = this->*member;
                if constexpr (std::is_same_v<T, int32_t>) {
                    return CStr(v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return v;
                } else if constexpr (std::is_same_v<T, Color>) {
                    // Two digits per channel, so that the text reads back as the same colour.
                    return Drafting::hxColor(v);
                } else {
                    switch (value.text) {
                    case Text::Percent:
                        return Format(v, "#.00%");
                    case Text::Weight:
                        return Format(v, weightMask);
                    case Text::Cost:
                        return Format(v, costMask);
                    default:
                        return Format(v, lengthMask);
                    }
                }
            },
            value.field);
    }
    return "";
}

std::string Pallet::reportLine(const std::string &delimiter) const
{
    const std::string fields[] = {code,
                                  description,
                                  CStr(shippingCost),
                                  CStr(loadlength),
                                  CStr(loadwidth),
                                  CStr(loadheight),
                                  CStr(loadweight),
                                  CStr(cubevolume),
                                  Drafting::hxColor(palletcolor),
                                  CStr(x),
                                  CStr(y),
                                  CStr(z),
                                  CStr(orientation)};
    std::string line;
    for (const std::string &field : fields) {
        if (&field != fields)
            line += delimiter;
        line += field;
    }
    return line;
}

void Pallet::showBoxes() const
{
    // Nothing: the listing of box extents it once made was kept nowhere.
}
