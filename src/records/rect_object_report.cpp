#include "drawing/drafting.h"
#include "platform/database.h"
#include "platform/work_limits.h"
#include "records/rect_object.h"
#include "records/report_text.h"

#include <utility>

std::string RectObject::dumpProperties() const
{
    std::string text = "amount:" + Str(amount) + " borders:";
    for (size_t k = 0; k < 6; ++k)
        text += (k ? " " : "") + Str(border.at(k));
    text += " diamallowed:" + flagText(diamallowed);
    text += " diameter:" + Str(diameter);
    text += " height:" + Str(height);
    text += " heightallowed:" + flagText(heightallowed);
    text += " id:" + ID;
    text += " index:" + Str(index);
    text += " length:" + Str(length);
    text += " lengthAllowed:" + flagText(lengthAllowed);
    text += " orientation:" + Str(orientation);
    text += " type:" + Str(type);
    text += " unit:" + Str(unit);
    text += " volume:" + Str(volume);
    text += " weight:" + Str(weight);
    text += " width:" + Str(width);
    text += " widthAllowed:" + flagText(widthAllowed);
    text += " x:" + Str(x);
    text += " y:" + Str(y);
    text += " z:" + Str(z);
    return text;
}

std::string RectObject::editAxleSQLRecord(const std::string &parent, const std::string &table,
                                          const Ref<SQLiteDatabase> &database,
                                          const std::string &mode)
{
    try {
        // The table name cannot be bound; a name that is not a plain one is quoted, so that no
        // name can change what the statement does.
        const std::string tableName = sqlIdentifier(table);
        const std::string colour = Drafting::hxColor(this->colour);
        if (textEquals(mode, "INSERT")) {
            return "INSERT INTO " + tableName + " (parent,id,x,y,z,wt,colour) VALUES ("
                + sqlQuoted(parent) + "," + sqlQuoted(ID) + "," + Str(x) + "," + Str(y) + ","
                + Str(z) + "," + Str(weight) + "," + sqlQuoted(colour) + ");";
        }
        if (textEquals(mode, "UPDATE")) {
            // One statement per column, each by itself: a rejected one does not stop the others.
            const std::pair<const char *, SQLValue> columns[] = {
                {"parent", parent},  {"id", ID},          {"x", sqlNumber(x)},
                {"y", sqlNumber(y)}, {"z", sqlNumber(z)}, {"wt", sqlNumber(weight)},
                {"colour", colour},
            };
            for (const auto &[name, value] : columns) {
                database->SQLExecute("UPDATE " + tableName + " SET " + name + "=? WHERE id=?",
                                     {value, ID});
            }
        }
    } catch (...) {
        WorkLimits::passStop();
        // Whatever ran before the failure stays; the caller gets the empty text.
    }
    return {};
}
