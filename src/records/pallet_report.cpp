/*
 * Looks up and formats a pallet's report values by key, and builds its one-line report record.
 * valor hands the key and the caller's masks to reportValue, which walks reportKeys in order. The
 * first entry whose key matches is formatted by its property's type and form, and a key with no
 * entry gives empty text. reportLine joins a fixed list of fields with the caller's delimiter.
 */
#include "drawing/drafting.h"
#include "records/pallet.h"
#include "records/report_text.h"

namespace {

using F = ValueForm;

// In the order the keys are tested. Lengths, positions and volumes take the measure mask.
const ValueKey<Pallet> reportKeys[] = {
    {"pallet_amount", &Pallet::amount},
    {"areaefficiency", &Pallet::areaefficiency, F::PerCent},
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
    {"heightconstraint", &Pallet::heightconstraint},
    {"lengthconstraint", &Pallet::lengthconstraint},
    {"loadheight", &Pallet::loadheight},
    {"loadlength", &Pallet::loadlength},
    {"loadweight", &Pallet::loadweight, F::Weight},
    {"loadwidth", &Pallet::loadwidth},
    {"name", &Pallet::name},
    {"pallet_orientation", &Pallet::orientation},
    {"palletcolor", &Pallet::palletcolor},
    {"palletheight", &Pallet::palletheight},
    {"palletlength", &Pallet::palletlength},
    {"cubevolume", &Pallet::cubevolume},
    {"loadvolume", &Pallet::loadvolume},
    {"palletvolume", &Pallet::palletvolume},
    {"palletweight", &Pallet::palletweight, F::Weight},
    {"palletwidth", &Pallet::palletwidth},
    {"ppperpallet", &Pallet::PPperpallet},
    {"pallet_shippingcost", &Pallet::shippingCost, F::Cost},
    {"slipthickness", &Pallet::slipthickness},
    {"loadtype", &Pallet::type}, // the type code, not loadtype
    {"volumeefficiency", &Pallet::volumeefficiency, F::PerCent},
    {"waytype", &Pallet::waytype},
    {"weightconstraint", &Pallet::weightconstraint, F::Weight},
    {"weightefficiency", &Pallet::weightefficiency, F::PerCent},
    {"widthconstraint", &Pallet::widthconstraint},
    {"pallet_x", &Pallet::x},
    {"pallet_y", &Pallet::y},
    {"pallet_z", &Pallet::z},
};

} // namespace

// The three masks are Format masks for lengths, weights and costs; a PerCent entry ignores all
// three and always uses its fixed percentage mask.
std::string Pallet::valor(const std::string &key, const std::string &lengthMask,
                          const std::string &weightMask, const std::string &costMask) const
{
    // ValueMasks holds references to the three mask parameters, which stay alive for the whole
    // call, so nothing is copied into it.
    return reportValue(*this, reportKeys, key, ValueMasks {lengthMask, weightMask, costMask});
}

// The field order is fixed, with code first and orientation thirteenth, so a reader that splits on
// the delimiter finds each field by its position.
std::string Pallet::reportLine(const std::string &delimiter) const
{
    // The load's sizes and weight, not the base's; the volume field is the cube volume.
    const std::string fields[] = {
        code,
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
        CStr(orientation),
    };
    // The fields are joined exactly as they are, without quoting, and the delimiter appears only
    // between neighbouring fields.
    return joinFields(fields, delimiter);
}

void Pallet::showBoxes() const
{
    // Nothing: the listing of box extents it once made was kept nowhere.
}
