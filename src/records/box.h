#pragma once

// The shipping case: a case type read from a report, or the same record placed on the pallet.

#include "platform/ref.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <vector>

class FolderItem;
class GraphicDesign;
class Group2D;
class MemoryBlock;
class Package;
class Picture;
class ProgressBar;
class RectObject;
class StraightShape;
class TurnedViewsRecord;
class XmlNode;

class Box
{
public:
    Box();

    // Properties, in registration order.
    int32_t amount = 0;
    std::string bayPreference;
    double board = 0;
    double boardHeight = 0;
    double boardLength = 0;
    int32_t boardType = 0;
    double boardWeight = 0;
    double boardWidth = 0;
    std::vector<double> border; // x min, y min, z min, x max, y max, z max; empty until refreshed
    std::vector<Ref<Group2D>> boxSketch2D;
    std::vector<Ref<Group2D>> boxSketch3D;
    std::string boxstring;
    int32_t box_id = 0;
    std::vector<Ref<Box>> cajas;
    std::vector<Ref<GraphicDesign>> cintas;
    std::vector<Ref<Group2D>> closedRSCdwg; // six entries, one per orientation code
    std::string code;
    Color colour;
    double compression = 0;
    std::vector<int32_t> couldntLoad;
    int32_t count = 0;
    std::string currency;
    std::string description;
    std::vector<Ref<GraphicDesign>> disenho; // box views by orientation code; six Nil when new
    std::string divider;
    bool drawTapes = false;
    bool emptyTrays = false;
    bool enabled = false;
    double extheight = 0;
    double extlength = 0;
    double extwidth = 0;
    std::string filePath;
    int32_t group = 0;
    bool hasTape = false;
    bool heavyBox = false;
    Ref<MemoryBlock> heightMB;
    Ref<Picture> heightPicture;
    double heightSlack = 0;
    std::string ISOClass;
    int32_t ISOType = 0;
    std::vector<std::string> kdfDimensions;
    int32_t layer = 0;
    Ref<MemoryBlock> lengthMB;
    Ref<Picture> lengthPicture;
    double lengthSlack = 0;
    double maxCompHeight = 0;
    double maxCompLength = 0;
    double maxCompWidth = 0;
    double maxSlackHeight = 0;
    double maxSlackLength = 0;
    double maxSlackWidth = 0;
    int32_t order = 0;
    int32_t orientation = 0;
    int32_t origin = -1;
    std::vector<Ref<Picture>> Pic3D;
    std::vector<Ref<Package>> PP;
    int32_t PPinHeight = 0;
    int32_t PPinLength = 0;
    int32_t PPinWidth = 0;
    std::string request;
    std::vector<double> rot; // three entries
    double safetyFactor = 0;
    double shippingCost = 0;
    std::vector<std::string> slimPacks;
    bool standard = false;
    int32_t tag = -1;
    Color tape_col;
    double tape_w = 0;
    double thick_ = 0;
    double trayHeight = 0;
    int32_t type = 0;
    int32_t unit = 0;
    int32_t usage = 0;
    bool verticalBoxHeight = false;
    bool verticalBoxLength = false;
    bool verticalBoxWidth = false;
    bool visible = false;
    double volEfficiency = 0;
    double volume = 0;
    double weight = 0;
    double weightconstraint = 0;
    Ref<MemoryBlock> widthMB;
    Ref<Picture> widthPicture;
    double widthSlack = 0;
    double x = 0;
    double x1 = 0;
    double x2 = 0;
    double x3 = 0;
    double y = 0;
    double y1 = 0;
    double y2 = 0;
    double y3 = 0;
    double z = 0;

    // Not properties of the record: what copies of a box share so that a box placed many times
    // does not cost its packages and drawings again for every placement.

    // True while PP holds packages that other boxes hold too (a placed copy and the box it was
    // placed from): a routine that changes a package of PP calls ownPackages first.
    bool sharesPackages = false;
    // The turned views that drawing this box's contents built, kept for its placed copies.
    Ref<TurnedViewsRecord> keptTurnedViews;

    // --- Record, extents, comparison, slim pack entries (records) ---

    // A copy that shares only the face textures and pictures; never fails (a default box instead).
    Ref<Box> clone() const;
    // The copy that a placement makes: the same as clone, except that the copy and this box share
    // their packages until one of them changes them (sharesPackages on both), and the copy's own
    // packages share their drawings. A package that clone would change (an empty design slot left
    // out) is copied at once.
    Ref<Box> placedCopy();
    // When PP is shared: replaces each package with a copy of its own (sharing only its drawings,
    // which no routine changes in place), so that changing it changes no other box.
    void ownPackages();
    // Puts the box at the origin and empties its extent.
    void zero();

    // Sets border to the six entries of the box's own extent.
    void refreshBorders();
    // One entry of the extent the box would have under orientation code o (relative: signed size).
    double getBorder(int32_t o, int32_t k, bool relative) const;
    // The same for the position and orientation code of a box placement node.
    double borderFromSB(const XmlNode &node, int32_t k, bool relative) const;

    // Equal within the unit accuracy of this box's unit.
    bool compareBox(const Ref<Box> &other, bool checkAmount) const;
    // Converts the box's own measured values between unit codes; its packages and slim pack
    // entries keep theirs.
    void ConvertWithFactor(int32_t from, int32_t to);

    // The package of one slim pack entry: a placed clone of the prototype it names.
    Ref<Package> expandPP(const std::string &entry,
                          const std::vector<Ref<Package>> &prototypes) const;
    // When PP holds fewer than count packages: appends prototype k placed at the first entry that
    // names k, for k from the end of PP on, while prototype k exists and an entry names it. Ends
    // quietly at any failure.
    void CheckPacks(const std::vector<Ref<Package>> &prototypes);
    // When PP holds fewer than count packages: replaces PP with one placed package per slim pack
    // entry that names a prototype. Ends quietly at any failure.
    void CheckPacks2(const std::vector<Ref<Package>> &prototypes);

    // --- Board area, load item, divider names, report values and lines (records) ---

    // Sets board to the board area of the case's blank (square metres, square feet for inches)
    // for box types 0 to 2; other box types and unit codes leave it.
    void getBoardArea();
    // A new load item for the box, with the ID "Box a b c": a cylinder when the box holds one
    // package that is not a rectangular pack, else a block.
    Ref<RectObject> createObject(int32_t a, int32_t b, int32_t c) const;
    // Sets divider to the name of divider index 0 to 12; any other index leaves it.
    void dividerFromIndex(int32_t index);
    // One field as text, asked for by its report element name; "" for any other key. Measures,
    // weights (and compression) and costs are written with the caller's Format masks.
    std::string valor(const std::string &key, const std::string &measureFormat,
                      const std::string &weightFormat, const std::string &costFormat) const;
    // Thirteen fields joined by the separator; fields are never quoted.
    std::string reportLine(const std::string &separator) const;
    // Stores the box fingerprint (23 fields joined by "&") in boxstring. A Nil first package
    // throws NilObjectException and keeps the old boxstring.
    void makeBoxString();
    // Board, colour and outer size, one labelled value per line.
    std::string createDebugString() const;

    // --- Box drawings (render/box) ---

    // Rebuilds the six box views (and for a slotted case the tape designs) by box type code.
    // Ends quietly at any failure, keeping what was built.
    void initBoxSketches();
    // The closed slotted case in box views 0 to 5; each replaces its view and appends its shapes
    // to closedRSCdwg of that view.
    void closedRSC0();
    void closedRSC1();
    void closedRSC2();
    void closedRSC3();
    void closedRSC4();
    void closedRSC5();
    // One text shape per character of a code label on face 1 (end face) or 2 (side face) of view
    // 0 or 1; the entries count from firstIndex.
    void addText(const Ref<GraphicDesign> &design, int32_t view, const std::string &text,
                 int32_t face, int32_t firstIndex);
    // The three visible faces appended to every view (or only to the view of the box's own
    // orientation), in copies of the pen or in the face shades; labels in views 0 and 1.
    void addRectangularCovers(const Ref<StraightShape> &pen, bool allViews, bool shaded);
    // Two lines per view at a quarter of the height from the visible flap face.
    void addPackoutLines();
    // Replaces cintas with the six tape designs.
    void tapeBox();
    // The three face textures (heightMB, lengthMB, and widthMB while it is Nil).
    void updateFaces();

    // --- Open box, drawing modes, sketches (render/box); slim pack rewrites (render/order) ---

    // Appends six quick sketches to boxSketch3D, one per orientation code: the bare block as three
    // flat faces in the box colour.
    void createBoxSketches();
    // Renders box view `view` at `scale` pixels per length unit into Pic3D(view) and keeps the
    // group it drew in boxSketch3D(view). Builds the views first when they are missing. A view
    // outside 0 to 5 throws std::out_of_range.
    void quickPic(double scale, int32_t view);
    // One slim pack entry with the package orientation code it gets when the box is shown in
    // box view boxOrientation (kind 0: rectangular packages, any other: round ones). Fields 1 to 4
    // are copied as written, fields after 5 are dropped; code 0 changes nothing and a code without
    // a pair is kept. Any failure shows "box.flipSlimPack" and gives "".
    std::string flipSlimPack(const std::string &entry, int32_t boxOrientation, int32_t kind) const;
    // Appends a clone of every package to the shared list and moves the entries' package indices
    // onto those clones; an entry that names no package stays as it is. Failures pass on.
    void nudgeSlimPacks(std::vector<Ref<Package>> &shared);
    // Draws box view 0 as an open slotted case: part 0 the back half (inner walls, floor, back and
    // far flaps), part 1 the front half (outer walls, left and right flaps with their board
    // edges), part 4 a full-height tray around the packages; any other part draws nothing. Sets
    // thick_ from boardLength when it has none. Ends quietly at any failure, keeping what it drew.
    void openBox(int32_t part);
    // Replaces the six box views with those of box drawing mode `mode` (0 packages only, 1 closed,
    // 2 open, 3 back half, 4 top-down; others leave them empty), built at orientation code 0. Ends
    // quietly at any failure, keeping what it drew.
    void drawViews(int32_t mode);
    // Box view 0 as a flat plan seen from above: the box outline and the outline of the package
    // of every slim pack entry; its shapes are appended to closedRSCdwg(0). Failures pass on.
    void topDownDrawing();

    // --- Box contents and trays (render/box) ---

    // Merges the package designs into the box views: view 0 from the slim pack entries or the
    // placed packages (one element group per package), views 1 to 5 of a tray or see-through case
    // from a turned copy each; a box without packages gets translucent covers in the view of its
    // own orientation. Any failure shows "Error in adding package drawings." and ends it.
    void addPackDrawings();
    // Whether addPackDrawings draws view 0 from the placed packages themselves: one package per
    // package counted, and one slim pack entry each.
    bool drawsPlacedPackages() const;
    // Tray walls in every view: part 0 the floor and far walls, part 1 the near walls. An unset
    // trayHeight (0 or below) becomes 0.5 first. Ends quietly at any failure.
    void AddTrays(int32_t part);

    // --- Package orientation and painting order (render/order) ---

    // Replaces PP with copies of its packages in the frame of the box turned to `orientation`,
    // in back-to-front painting order (those that cannot be ordered last, by index). In a tray
    // turned to 3 or 5 the packages rest on its floor in the far plane x = extheight. Nothing
    // happens while PP holds fewer than count packages.
    void reorderBox3D();
    // reorderBox3D, then each package orientation code remapped for `orientation` (code 0 turns
    // nothing). Ends quietly at any failure.
    void flipPP();
    // The package orientation code after the turn of `orientation`; codes without a table entry
    // stay.
    int32_t flipOnePP(int32_t type, int32_t code) const;

    // --- Movie and pictures (export) ---

    // The movie of box view `view` built up one element group per frame, fitted to the box's outer
    // size. Any failure gives False; it shows no message.
    bool createMovie(const FolderItem &file, int32_t width, int32_t height, int32_t view,
                     const Ref<ProgressBar> &bar);

private:
    // clone, or with sharePackages the copy of placedCopy.
    Ref<Box> copy(bool sharePackages) const;
};
