#pragma once

// Pieces shared by the records' report values, report lines and listings.

#include "platform/text.h"

#include <cstddef>
#include <span>
#include <string>
#include <variant>

// The line break of the debug texts.
inline constexpr const char *EndOfLine = "\n";

// The fields with the separator between neighbours, none at either end; nothing is quoted.
std::string joinFields(std::span<const std::string> fields, const std::string &separator);

// A flag as the reports write it: "True" or "False".
std::string flagText(bool flag);

// How a report value by key writes a Double.
enum class ValueForm { Measure, Weight, Cost, PerCent };

// The caller's Format masks of a report value by key.
struct ValueMasks
{
    const std::string &measure;
    const std::string &weight;
    const std::string &cost;
};

// One key of a record's report values: the property it names and, for a Double, its form.
template<class R> struct ValueKey
{
    const char *key;
    std::variant<int32_t R::*, double R::*, bool R::*, std::string R::*, Color R::*> property;
    ValueForm form = ValueForm::Measure;
};

// Integers as CStr, Doubles by their form, flags "True"/"False", texts as stored, colours as hex
// colour text (two digits per channel, so that the reader gets the same colour back).
std::string valueText(int32_t value, ValueForm form, const ValueMasks &masks);
std::string valueText(double value, ValueForm form, const ValueMasks &masks);
std::string valueText(bool value, ValueForm form, const ValueMasks &masks);
std::string valueText(const std::string &value, ValueForm form, const ValueMasks &masks);
std::string valueText(Color value, ValueForm form, const ValueMasks &masks);

// The text of the first key equal to `key` (shared text equality); "" when there is none.
template<class R, size_t N>
std::string reportValue(const R &record, const ValueKey<R> (&keys)[N], const std::string &key,
                        const ValueMasks &masks)
{
    for (const auto &k : keys) {
        if (textEquals(key, k.key)) {
            return std::visit(
                [&](auto property) { return valueText(record.*property, k.form, masks); },
                k.property);
        }
    }
    return {};
}
