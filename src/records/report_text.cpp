/*
 * Turns record values into report text. joinFields concatenates fields with a separator, and
 * flagText writes flags. reportValue picks one of the valueText overloads through the property's
 * type, and that overload formats the value.
 */
#include "records/report_text.h"

#include "drawing/drafting.h"

std::string joinFields(std::span<const std::string> fields, const std::string &separator)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before every field except the first, so a single field gives no
        // separator and an empty list gives empty text.
        if (i > 0)
            line += separator;
        line += fields[i];
    }
    return line;
}

std::string flagText(bool flag)
{
    return flag ? "True" : "False";
}

std::string valueText(int32_t value, ValueForm, const ValueMasks &)
{
    return CStr(value);
}

std::string valueText(double value, ValueForm form, const ValueMasks &masks)
{
    switch (form) {
    case ValueForm::Weight:
        return Format(value, masks.weight);
    case ValueForm::Cost:
        return Format(value, masks.cost);
    case ValueForm::PerCent:
        return Format(value, "#.00%");
    case ValueForm::Measure:
        // Measure leaves the switch and is formatted with the length mask below.
        break;
    }
    return Format(value, masks.measure);
}

std::string valueText(bool value, ValueForm, const ValueMasks &)
{
    return flagText(value);
}

std::string valueText(const std::string &value, ValueForm, const ValueMasks &)
{
    return value;
}

std::string valueText(Color value, ValueForm, const ValueMasks &)
{
    return Drafting::hxColor(value);
}
