#pragma once

// The record of one pallet load: the pallet base, the limits the load had to respect, the load that
// was achieved (boxes, extents, efficiencies), accessory flags, drawing caches and report fields.

#include "platform/object2d.h"
#include "platform/ref.h"
#include "platform/text.h"
#include "platform/work_limits.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Box;
class FolderItem;
class GraphicDesign;
class Picture;
class ProgressBar;
class StraightShape;

// The pallet's picture cache: pallet picture key to picture.
using PictureDictionary = std::map<std::string, Ref<Picture>>;

class Pallet
{
public:
    Pallet();
    virtual ~Pallet() = default;

    // Properties, in their declared order (alphabetical, then the three "show" flags).
    int32_t amount = 0;
    double areaefficiency = 0;
    double bayalpha = 0;
    bool blackandwhite = false;
    std::vector<double> border; // x min, y min, z min, x max, y max, z max
    int32_t boxorder = 0;
    int32_t boxperheight = 0; // number of layers; layer mode of the drawing
    int32_t boxperlayer = 0;
    int32_t boxperlength = 0;
    int32_t boxperpallet = 0;
    int32_t boxperwidth = 0;
    std::vector<Ref<Box>> caixa; // the boxes in report order, which is the drawing order
    std::string code;
    std::string comment;
    std::vector<int32_t> couldntLoad;
    double cubevolume = 0;
    std::string currency;
    std::string currentPictKey;
    std::string description;
    // 0, 1: loaded pallet per pallet view; 2, 3: empty pallet per pallet view.
    std::vector<Ref<GraphicDesign>> disenho;
    std::vector<bool> divider; // slip sheet on top of layer i
    bool dontStack = false;
    int32_t dwgType = 0; // 0 block pallet, 1 plain block
    std::vector<Ref<Group2D>> emptyPalletDWG;
    std::string filePath;
    std::vector<Ref<Group2D>> fullPalletDWG;
    std::string gravity_xyz; // "x y z", empty when none is set
    bool hasCorners = false;
    bool hasStraps = false;
    bool hasTopCap = false;
    bool hasWrap = false;
    double heightconstraint = 0;
    std::vector<std::string> layer;
    double lengthconstraint = 0;
    bool lengthlength = true;
    double loadheight = 0;
    double loadlength = 0;
    std::string loadtype;
    double loadvolume = 0;
    double loadweight = 0;
    double loadwidth = 0;
    double minloadheight = 0;
    double minloadlength = 0;
    double minloadwidth = 0;
    std::string name;
    std::vector<std::string> oldCoords; // saved placements "x y z orientation"
    double opac_ = 0;
    int32_t orientation = 0; // 0 pallet length along x, 1 turned by 90 degrees
    Color palletcolor;
    double palletheight = 0;
    double palletlength = 0;
    int32_t pallettype = 0;
    double palletvolume = 0;
    double palletweight = 0;
    double palletwidth = 0;
    std::string parent;
    Ref<PictureDictionary> Pic3D; // shared with clones
    int32_t PPperpallet = 0;
    int32_t s = 0;
    double shippingCost = 0;
    std::vector<std::string> slimBoxes;
    double slipthickness = 0;
    SharedArray<std::string> subPics; // the same array object is shared with clones
    double SUFactor = 0;
    int32_t tag = -1;
    double tightness = 0;
    std::string type;
    int32_t unit = 0; // unit code
    bool visible = false;
    double volumeefficiency = 0;
    int32_t waytype = 0;
    double weightconstraint = 0;
    double weightefficiency = 0;
    double widthconstraint = 0;
    bool widthlength = true;
    double x = 0;
    double x1 = 0;
    double x2 = 0;
    double y = 0;
    double y1 = 0;
    double y2 = 0;
    double z = 0;
    bool showCorners = false;
    bool showTopCap = false;
    bool showStraps = false;
    // What reading the report took: its first paint is held to the limits of its work with it.
    WorkLimits::Spent readWork;

    // Load extents and efficiencies
    // One entry of the extent of pallet and load for pallet orientation o (0 for an index outside
    // 0..5).
    virtual double getBorder(int32_t o, int32_t index);
    // One entry of the block reaching from the pallet position by the size of pallet and load in
    // both directions.
    virtual double getGap(int32_t o, int32_t index);
    // Load sizes, load weight, border and the three efficiencies from the boxes in caixa.
    virtual void refreshBorders();

    // Moves, copies, comparison, conversion, layout, mirroring, totals, report texts (records)
    // Moves the boxes by one common offset so that the smallest x, y and z over their extents
    // become 0.
    virtual void zeroBoxes();
    // The same in the plan only; returns "length width" of the load, "0 0" without boxes.
    virtual std::string setLengthWidthFromBorders();
    // A full copy: boxes and designs copied, Pic3D and subPics shared, drawing caches and the
    // "show" flags left at their defaults. Never fails: a default pallet instead.
    virtual Ref<Pallet> clone() const;
    // A copy whose load is one see-through case over the pallet base, as high as the load,
    // holding one rectangular pack of its own size.
    virtual Ref<Pallet> cloneSimple() const;
    // Equal field by field and box by box, measures within this pallet's unit accuracy.
    virtual bool comparePallet(const Ref<Pallet> &other) const;
    // Rescales the pallet, its extent and its boxes from one unit code to another.
    virtual void convertFromUnit(int32_t from, int32_t to);
    // Replaces the load by copies of the first box placed by a one-layer layout
    // "n x x1 x y1 x l1 x w1 ..." (optionally a blank and a type code), repeated in layers.
    // A layout that asks for more than a load may hold (std::length_error) or holds a number
    // that is not finite (std::invalid_argument) is refused, and any failure leaves the pallet
    // as it was.
    virtual void editWithLayout(const std::string &layout);
    // Mirrors the boxes across the load footprint, saving their placements in oldCoords; when
    // placements are saved, puts the boxes back instead.
    virtual void flipBoxes();
    // loadvolume from the box volumes, in cubic metres or cubic feet.
    virtual void makeVolumes();
    // The centre of gravity of load and pallet base into gravity_xyz.
    virtual void markGravity();
    // Spreads a new total load weight over the boxes.
    virtual void updateBoxWeights(double newLoadWeight);
    // The pallet with its load as one block; its ID is "Pallet a b c".
    virtual Ref<class RectObject> createObject(int32_t a, int32_t b, int32_t c) const;
    // One value by its report key, formatted; "" for an unknown key.
    virtual std::string valor(const std::string &key, const std::string &lengthMask,
                              const std::string &weightMask, const std::string &costMask) const;
    // Code, description, shipping cost, load sizes and weight, cube volume, colour, position and
    // orientation joined by the delimiter.
    virtual std::string reportLine(const std::string &delimiter) const;
    // Has no effect.
    virtual void showBoxes() const;
    // Fills the pallet's own values from a pallet element of the older vocabulary (the document's
    // first child unless an element is given), converted into the unit code asked for.
    virtual void initFromXML(const class XmlDocument &doc, int32_t unit, const class XmlNode &node);
    // Drops the pallet's designs, vector groups and picture cache, and redraws every package and
    // box view (render/pallet).
    virtual void eraseDrawings();
    // The saved placement of a box: "x y z orientation".
    static std::string savedPlacement(const Box &box);

    // A pen as the drawing model makes it; reads nothing of the pallet.
    virtual Ref<StraightShape> newPen(int32_t unit, double width, Color borderColor,
                                      double borderOpacity, Color fillColor, double fillOpacity);

    // Empty pallet drawings (render/pallet)
    // The pallet base of pallet view 0 (1) into disenho(2) (disenho(3)) and emptyPalletDWG(0) (1).
    virtual void emptyPallet0();
    virtual void emptyPallet1();

    // Loaded pallet and accessories (render/pallet)
    // Composes the loaded pallet of pallet view 0 or 1 into disenho(view) and, with makeGroup,
    // caches its vector group in fullPalletDWG(view). Held to the limits of a report's work: past
    // one it throws WorkLimits::Stop.
    virtual void fullPallet(int32_t view, bool makeGroup);
    // A slab of slipthickness over the load footprint, its underside z above the pallet deck,
    // drawn from the load origin's screen point (dx, dy): a slip sheet or the top cap.
    virtual Ref<GraphicDesign> makeDivider(int32_t view, double dx, double dy, double z);
    // How far the slip sheets raise the top of the load in fullPallet: slipthickness once for
    // each layer that ends in a sheet. The fits of the window and the movie make room for it.
    virtual double slipLift();
    // The stretch wrap: the visible faces of the load's block, translucent white.
    virtual Ref<GraphicDesign> wrapPallet(int32_t view, double dx, double dy);
    // The corner boards on the load's four vertical edges: part 0 the pieces behind the load,
    // part 1 those in front (nine figures each), any other part none. A comment "incomplete n"
    // lowers them by n. Nil on any failure.
    virtual Ref<GraphicDesign> makeCorner(int32_t view, int32_t part, double dx, double dy);
    // The top edge boards and the four straps over the load, whose top is loadTop above the
    // deck; with a pallet at least as large as the load also the straps' pieces down its sides.
    // Failures pass on.
    virtual Ref<GraphicDesign> createStraps(int32_t view, double originX, double originY,
                                            double loadTop);
    // Appends (without entries) the four pieces of the straps down the pallet's visible sides,
    // from deckHeight down to 3/4 (straps along x) or 7/8 (along y) of it.
    virtual void createStrapDetails(const Ref<GraphicDesign> &design, double strapWidth,
                                    double extentX, double extentY, double deckHeight);
    // The centre-of-gravity marker: a bar out of each visible face of the load's block towards
    // gravity_xyz, a dot at both ends. Nil on any failure.
    virtual Ref<GraphicDesign> createGravityArrows(int32_t view, double originX, double originY);

    // Movie and pictures (export)
    // The movie of the pallet being built from disenho(view): one frame per element group, width by
    // height pixels, 32 frames a second, the bar one step further per element entry. False, with
    // a message, when the movie cannot be made or written or has no frame; False without one when
    // the user cancels the compression settings.
    virtual bool createMovie(const FolderItem &file, int32_t width, int32_t height, int32_t view,
                             const Ref<ProgressBar> &bar);
    // A raster picture of the empty pallet of pallet view `view` (0 or 1) with the visible boxes
    // first to last pasted over it, each from the picture that the lead box of its sub-picture
    // group has for the box's orientation code. Failures pass to the caller.
    virtual Ref<Picture> initISOPicture(int32_t first, int32_t last, double scale, int32_t view);
    // One sub-picture entry per box: at the index of a lead box the indices of the boxes still
    // ungrouped at its turn that draw like it, each " " and eight digits. Ends quietly at any
    // failure.
    virtual void defineSubPics();
    // Draws the loaded pallet of its own view at `scale` into a new picture filed in Pic3D under
    // "<view> full <scale> <field 4>", and remembers that key. Failures pass to the caller.
    virtual void quickPic(double scale);
    // Every box but a see-through case holding one cylinder gets a plain carton as the view of its
    // orientation code: three faces in its colour, its labels. Failures pass to the caller.
    virtual void rectBoxes();
    // A weight for the drawing work: the base, each box by type, the packages of boxes that show
    // them.
    virtual int32_t estimateCount();
};
