#pragma once

// A load item (package, box or loaded pallet) reduced to a block or a cylinder.

#include "platform/ref.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <vector>

class SQLiteDatabase;

class RectObject
{
public:
    RectObject();

    // Properties, in registration order.
    int32_t amount = 0;
    std::vector<double> border; // x min, y min, z min, x max, y max, z max; six zeros when new
    bool cantStack = false;
    Color colour;
    bool diamallowed = false;
    double diameter = 0;
    double fitHeight = 0;
    double fitLength = 0;
    double fitWidth = 0;
    double height = 0;
    bool heightallowed = false;
    std::string ID;
    std::vector<std::string> ID2;
    int32_t index = 0;
    int32_t layer = 0;
    double length = 0;
    bool lengthAllowed = false;
    bool lengthlength = false;
    std::vector<bool> occ;
    int32_t orientation = 0;
    std::string props;
    int32_t sequence = 0;
    int32_t type = 0; // 0 block, any other value a cylinder
    int32_t unit = 0;
    bool visible = false;
    double volume = 0;
    double weight = 0;
    double width = 0;
    bool widthAllowed = false;
    bool widthlength = false;
    double x = 0;
    double x1 = 0; // projected extents
    double x2 = 0;
    double y = 0;
    double y1 = 0;
    double y2 = 0;
    double z = 0;

    // --- Record and extents (records) ---

    // A copy of every property; shares no array.
    Ref<RectObject> clone() const;
    // Whether border lies inside a container of that size with its corner at the origin.
    bool fits(double length, double width, double height) const;
    // Sets the fit extents for an orientation code and tells whether the item may take it.
    bool flipObject(int32_t code);
    // Recomputes border from the position, the own sizes, type and orientation.
    void refreshBorders();

    // --- Listing and statements (records) ---

    // The main fields on one line: "amount:0 borders:0 0 0 0 0 0 diamallowed:False ... z:0".
    std::string dumpProperties() const;
    // Mode "INSERT": the INSERT statement of the item's row of `table` as text, the database
    // untouched. Mode "UPDATE": one UPDATE of the row whose id is ID per column, on the database;
    // the result is "". Any other mode does nothing. Ends quietly at any failure with "".
    std::string editAxleSQLRecord(const std::string &parent, const std::string &table,
                                  const Ref<SQLiteDatabase> &database, const std::string &mode);
};
