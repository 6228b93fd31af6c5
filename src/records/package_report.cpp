/*
 * Turns a package into report text and a database row. valor looks a report element name up in a
 * table of fields with optional value forms and leaves the formatting to reportValue. reportLine
 * joins thirteen fields in a fixed order. dumpToDatabase inserts one pack_list row and reads its
 * id back on the same connection.
 */
#include "drawing/drafting.h"
#include "platform/database.h"
#include "records/package.h"
#include "records/report_text.h"

#include <chrono>
#include <cstdint>
#include <string>

std::string Package::valor(const std::string &key, const std::string &measureFormat,
                           const std::string &weightFormat, const std::string &costFormat) const
{
    using enum ValueForm;
    // Entries without a form use reportValue's default for their type; body, cap and cap_diam use
    // the PerCent form, shipping cost the cost format and weight the weight format.
    static const ValueKey<Package> keys[] = {
        {"package_type", &Package::type},
        {"package_unit", &Package::unit},
        {"amount", &Package::amount},
        {"body", &Package::body, PerCent},
        {"c1", &Package::c1},
        {"c2", &Package::c2},
        {"c3", &Package::c3},
        {"c4", &Package::c4},
        {"cap", &Package::cap, PerCent},
        {"cap_diam", &Package::cap_diam, PerCent},
        {"code", &Package::code},
        {"pp_currency", &Package::currency},
        {"description", &Package::description},
        {"diameter", &Package::diameter},
        {"height", &Package::height},
        {"heightallowed", &Package::heightAllowed},
        {"length", &Package::length},
        {"lengthallowed", &Package::lengthAllowed},
        {"orientation", &Package::orientation},
        {"pp_shippingcost", &Package::shippingCost, Cost},
        {"volume", &Package::volume},
        {"weight", &Package::weight, Weight},
        {"width", &Package::width},
        {"widthallowed", &Package::widthAllowed},
        {"x", &Package::x},
        {"y", &Package::y},
        {"z", &Package::z},
    };
    return reportValue(*this, keys, key, {measureFormat, weightFormat, costFormat});
}

std::string Package::reportLine(const std::string &separator) const
{
    // The length column takes the larger of length and diameter, so a cylinder of diameter 8 and
    // length 0 reports 8; the colour column is c1 only.
    const std::string fields[] = {
        code,         description,  CStr(shippingCost), CStr(Max(length, diameter)), CStr(width),
        CStr(height), CStr(weight), CStr(volume),       Drafting::hxColor(c1),       CStr(x),
        CStr(y),      CStr(z),      CStr(orientation),
    };
    return joinFields(fields, separator);
}

int32_t Package::dumpToDatabase(const Ref<SQLiteDatabase> &db) const
{
    // The updated column holds the time of this call.
    const std::string updated = SQLDateTime(std::chrono::system_clock::now());
    // Values are bound, never written into the text: a quote in a code or a description is
    // stored as it is and cannot change the statement.
    const std::string insert =
        "INSERT INTO pack_list (id,pp_code,site,pp_allowlength,pp_allowwidth,pp_allowheight,"
        "pp_body,pp_cap,pp_capdiam,pp_length,pp_diameter,pp_width,pp_height,pp_weight,pp_c1,"
        "pp_c2,pp_c3,pp_c4,pp_description,pp_type,pp_unit,updated) VALUES "
        "(NULL,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // Flags are stored as the integers 1 and 0.
    const auto flag = [](bool set) { return SQLValue(int64_t {set ? 1 : 0}); };
    const std::vector<SQLValue> values = {
        code,
        flag(lengthAllowed),
        flag(widthAllowed),
        flag(heightAllowed),
        sqlNumber(body),
        sqlNumber(cap),
        sqlNumber(cap_diam),
        sqlNumber(length),
        sqlNumber(diameter),
        sqlNumber(width),
        sqlNumber(height),
        sqlNumber(weight),
        Drafting::hxColor(c1),
        Drafting::hxColor(c2),
        Drafting::hxColor(c3),
        Drafting::hxColor(c4),
        description,
        int64_t {type},
        int64_t {unit},
        updated,
    };

    if (!db->Connect())
        return 0;
    db->SQLExecute(insert, values);
    if (db->Error())
        return 0;
    // A table that ignores the row (ON CONFLICT IGNORE, a trigger) leaves the id of an earlier
    // row behind.
    if (db->RowsChanged() != 1) {
        db->fail("The package row was not written.");
        return 0;
    }
    // last_insert_rowid is per connection, so it names the row this insert just wrote.
    const Ref<RecordSet> rs = db->SQLSelect("SELECT last_insert_rowid()");
    if (!rs || rs->RecordCount() <= 0)
        return 0;
    const int64_t id = rs->IdxField(1).IntegerValue();
    // An id cut to fit would name another row.
    if (id < INT32_MIN || id > INT32_MAX) {
        db->fail("The row id " + std::to_string(id) + " does not fit the result.");
        return 0;
    }
    return static_cast<int32_t>(id);
}
