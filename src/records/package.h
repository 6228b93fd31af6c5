#pragma once

// One primary package inside a box: a rectangular pack, a cylinder, a round or rectangular bottle.

#include "platform/ref.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Box;
class Crow;
class GraphicDesign;
class RectObject;
class SQLiteDatabase;
class XmlNode;

// Shares its own ownership so that wrapInBox can put the very package into a box.
class Package : public std::enable_shared_from_this<Package>
{
public:
    Package();

    // Properties, in registration order.
    int32_t amount = 0;
    double body = 0; // share of the height taken by a bottle's body
    std::vector<double> border; // x min, y min, z min, x max, y max, z max; six zeros when new
    Ref<Box> boxPack;
    Color c1; // faces spanned by length and width, end discs, caps
    Color c2; // faces spanned by width and height
    Color c3; // faces spanned by length and height
    Color c4; // body of round packages and rectangular bottles
    double cap = 0; // share of the height taken by neck and cap
    double cap_diam = 0; // cap diameter as a share of the diameter
    std::string code;
    std::string currency;
    std::string description;
    double diameter = 0;
    std::vector<Ref<GraphicDesign>> disenho; // one design per package design index
    double height = 0;
    bool heightAllowed = false;
    double length = 0;
    bool lengthAllowed = false;
    int32_t orientation = 0; // package orientation code, 1 to 6
    std::string parent;
    double shippingCost = 0;
    int32_t type = 0; // 0 rectangular pack, 1 cylinder, 2 round bottle, 3 rectangular bottle
    int32_t unit = 0;
    double volume = 0;
    double weight = 0;
    double width = 0;
    bool widthAllowed = false;
    double x = 0;
    double x1 = 0; // projected extents
    double x2 = 0;
    double y = 0;
    double y1 = 0;
    double y2 = 0;
    double z = 0;

    // --- Record, geometry, orientation and comparison (records) ---

    // A copy sharing nothing; never fails (a default package instead). Empty design slots are
    // left out.
    Ref<Package> clone() const;
    // The same copy holding the very designs of this package instead of copies: the drawing
    // routines put new designs in place and never change one, so the two packages cannot tell.
    Ref<Package> cloneSharingDrawings() const;
    // Fills disenho by package type code.
    void initDrawings();

    // Rewrites border from the position, the sizes and the package orientation code.
    void refreshBorders();
    // Sets the package orientation code for an orientation code.
    void altOrientation(int32_t o);
    // The orientation code of the package's pose.
    int32_t objectOrientation() const;
    // Equal within the unit accuracy of this package's unit.
    bool comparePack(const Ref<Package> &other) const;
    // A new load item that stands for the package.
    Ref<RectObject> createObject();
    // Pushes the package along y behind the listed packages whose x range overlaps its own.
    void checkPacked(const std::vector<Ref<Package>> &packages);

    // --- Report values, lines, database row, one-package box (records) ---

    // Fills the package from a package element of the report vocabulary, its lengths and weight
    // converted into unit code `unit` and held in single precision. Makes no drawings.
    void loadFromNode(const XmlNode &node, int32_t unit);
    // One field as text, asked for by its report element name; "" for any other key.
    std::string valor(const std::string &key, const std::string &measureFormat,
                      const std::string &weightFormat, const std::string &costFormat) const;
    // Thirteen fields joined by the separator; fields are never quoted.
    std::string reportLine(const std::string &separator) const;
    // Writes the package as a new row of the table pack_list, its values bound as parameters.
    // The row's id; 0 when nothing was written or no id came back. Nil throws.
    int32_t dumpToDatabase(const Ref<SQLiteDatabase> &db) const;
    // A new box around this very package (which must be held by a Ref), sized to it, with its
    // fingerprint and one slim pack entry at the origin. Turns a rectangular pack to code 3 or 4.
    Ref<Box> wrapInBox();

    // --- Package drawings (render/package) ---

    // Rectangular pack: six designs, entry k for package orientation code k + 1.
    void drawRectangle();
    // Rectangular bottle: seven designs, entries 2 and 3 drawn.
    void drawRectBottle();
    // A rectangular bottle lying down: the rectangular pack design of package orientation code
    // `code` (Nil outside 1 to 6), with c1 on the two length-by-width faces and c4 on the others.
    // Its own designs stay as they are.
    Ref<GraphicDesign> lyingRectBottle(int32_t code) const;
    // The sixteen points "X Y" of the isometric image of a circle of diameter d: plane 0 the base
    // (z = 0), 1 the end x = 0, 2 the end y = 0; empty for another plane.
    Ref<Crow> getCylinderPoints(double d, int32_t plane) const;
    // Cylinder: the one design of the pose that the current package orientation code names
    // (0 is stored as 3; 1, 3, 4 upright in entry 0, 5 along x in 1, 6 along y in 2).
    void drawCylinder();
    // Round bottle: the upright design in entry 0.
    void drawBottle();

    // --- Package outlines on a box face (render/package) ---

    // Appends to FSclosed, without an element entry, the flat outline of a rectangular pack or
    // bottle on face `face` (0 to 5) of its box in outline view `view` (0 to 2), moved by the
    // offsets. Other package types append nothing. A face and view whose row lies outside the face
    // table throw std::out_of_range; failures pass on.
    void drawPackFace(const Ref<GraphicDesign> &design, const Ref<Box> &box, int32_t face,
                      double offsetX, double offsetY, int32_t view);
    // The same for a cylinder or round bottle, snapped to whole length units: a circle, or the side
    // with shading lines or a bottle's profile, each shape with its element entry. Ends quietly at
    // any failure, keeping what it appended.
    void drawCylFace(const Ref<GraphicDesign> &design, const Ref<Box> &box, int32_t face,
                     int32_t offsetX, int32_t offsetY, int32_t view);

private:
    // clone, or with shareDrawings the copy of cloneSharingDrawings.
    Ref<Package> copy(bool shareDrawings) const;
};
