/*
 * Copies, measures, compares and fills in shipping case records. copy builds clones and placement
 * copies, and it guards against a case that holds itself with a thread-local stack of the boxes
 * being copied. placedCopy and ownPackages let a copy and its source share one package list until
 * either one must change it, and sharesPackages tracks that state. Extents come from the box's
 * position and its oriented outer size; refreshBorders stores them in border, and getBorder and
 * borderFromSB compute single entries for another orientation or for a placement node. When PP
 * holds fewer than count packages, CheckPacks or CheckPacks2 expand slim pack entries into placed
 * clones of prototype packages.
 */
#include "records/box.h"

#include "drawing/graphic_design.h"
#include "platform/work_limits.h"
#include "platform/xml.h"
#include "records/orientation.h"
#include "records/package.h"
#include "records/units.h"

#include <algorithm>

// Six Nil slots for the closed drawings and the box views, one per orientation code, and three
// zero rotation entries; copy writes rot by index into these three slots.
Box::Box()
    : closedRSCdwg(6)
    , disenho(6)
    , rot(3, 0.0)
{ }

namespace {

// Raised when a box turns out to hold itself; only the outermost copy answers it.
struct SelfContainingBox
{ };

// The boxes being copied right now, outermost first.
thread_local std::vector<const Box *> boxesInCopy;

// One entry of the extent of a block at (px, py, pz) under orientation code o.
double extentEntry(double px, double py, double pz, double L, double W, double H, int32_t o,
                   int32_t k, bool relative)
{
    // Entries 0 to 2 are the corner at the position and 3 to 5 the far corner, which stays at 0
    // when orientedSizes rejects the code.
    double b[6] = {px, py, pz, 0, 0, 0};
    OrientedSizes s;
    if (orientedSizes(o, L, W, H, s)) {
        b[3] = px + s.x;
        b[4] = py + s.y;
        b[5] = pz + s.z;
    }
    if (!relative) {
        if (k < 0 || k > 5)
            throw std::out_of_range("border entry index");
        return b[k];
    }
    // Relative entries are signed sizes: with px 10 and an oriented length of 40, k 0 gives 10 -
    // 50 = -40 and k 3 gives 50 - 10 = 40. An index outside 0 to 5 gives 0 here, while the
    // absolute form throws.
    if (k >= 0 && k <= 2)
        return b[k] - b[k + 3];
    if (k >= 3 && k <= 5)
        return b[k] - b[k - 3];
    return 0;
}

// The package index a slim pack entry names (field 1).
int32_t packageIndex(const std::string &entry)
{
    // Entry fields are separated by spaces: field 1 is the prototype index, fields 2 to 4 the
    // position and field 5 the orientation code, as expandPP reads them.
    return toInt32(Val(NthField(entry, " ", 1)));
}

const Ref<Package> &prototypeAt(const std::vector<Ref<Package>> &prototypes, int32_t k)
{
    // A negative index and one past the end both throw, and the CheckPacks routines catch that as
    // the end of their expansion.
    if (k < 0 || k > lastIndex(prototypes))
        throw std::out_of_range("package index");
    return prototypes[static_cast<size_t>(k)];
}

// PP already holds count packages or more. In 64 bits, so that count - 1 cannot overflow for the
// smallest count a report can give.
bool holdsAllPackages(const Box &box)
{
    // Example: three packages in PP (last index 2) against count 3 gives 2 >= 2, so nothing is
    // expanded; an empty PP with count 0 gives -1 >= -1 and also counts as complete.
    return int64_t {lastIndex(box.PP)} >= int64_t {box.count} - 1;
}

} // namespace

Ref<Box> Box::copy(bool sharePackages) const
{
    // Taken before the push, so only the first copy on this thread's stack turns a self-containing
    // box into a default box, while nested copies rethrow to it.
    const bool outermost = boxesInCopy.empty();
    // A nested box is copied by calling clone on each entry of cajas, so finding this box already
    // on the stack means it holds itself, directly or further down. This throw lies outside this
    // call's try, so the enclosing copy catches it.
    if (std::find(boxesInCopy.begin(), boxesInCopy.end(), this) != boxesInCopy.end())
        throw SelfContainingBox();
    boxesInCopy.push_back(this);
    // The guard pops the stack on every exit, thrown ones included, so the stack is empty again
    // once the outermost copy returns.
    struct Pop
    {
        ~Pop() { boxesInCopy.pop_back(); }
    } pop;

    try {
        auto b = makeRef<Box>();
        b->amount = amount;
        b->bayPreference = bayPreference;
        b->board = board;
        b->boardHeight = boardHeight;
        b->boardLength = boardLength;
        b->boardType = boardType;
        b->boardWeight = boardWeight;
        b->boardWidth = boardWidth;
        b->border.assign(border.begin(), border.end());
        b->boxstring = boxstring;
        for (const auto &c : cajas) {
            if (c)
                b->cajas.push_back(c->clone());
        }
        for (const auto &t : cintas) {
            if (t)
                b->cintas.push_back(t->clone());
        }
        b->code = code;
        b->colour = colour;
        b->compression = compression;
        b->count = count;
        b->currency = currency;
        b->description = description;
        b->disenho.clear(); // a copy has no box views of its own
        b->divider = divider;
        b->drawTapes = drawTapes;
        b->enabled = enabled;
        b->extheight = extheight;
        b->extlength = extlength;
        b->extwidth = extwidth;
        b->filePath = filePath;
        b->group = group;
        b->hasTape = hasTape;
        b->heightMB = heightMB;
        b->heightPicture = heightPicture;
        b->heightSlack = heightSlack;
        b->ISOClass = ISOClass;
        b->ISOType = ISOType;
        b->layer = layer;
        b->lengthMB = lengthMB;
        b->lengthPicture = lengthPicture;
        b->lengthSlack = lengthSlack;
        b->maxCompHeight = maxCompHeight;
        b->maxCompLength = maxCompLength;
        b->maxCompWidth = maxCompWidth;
        b->maxSlackHeight = maxSlackHeight;
        b->maxSlackLength = maxSlackLength;
        b->maxSlackWidth = maxSlackWidth;
        b->order = order;
        b->orientation = orientation;
        b->origin = origin;
        // count tells the box contents what PP holds; without it the copy carries no packages.
        if (count > 0) {
            if (sharePackages) {
                // The copy gets the same package references; placedCopy then decides which of them
                // stay shared.
                b->PP = PP;
                b->sharesPackages = true;
            } else {
                for (const auto &p : PP)
                    b->PP.push_back(p->clone());
            }
            b->slimPacks = slimPacks;
        }
        // Checked against the packages before any use, so a copy may carry it whatever it holds.
        b->keptTurnedViews = keptTurnedViews;
        b->PPinHeight = PPinHeight;
        b->PPinLength = PPinLength;
        b->PPinWidth = PPinWidth;
        b->request = request;
        // at indexes into the three slots the constructor made, so a source rot with more entries
        // throws and ends in a default box.
        for (size_t i = 0; i < rot.size(); ++i)
            b->rot.at(i) = rot[i];
        b->safetyFactor = safetyFactor;
        b->shippingCost = shippingCost;
        b->standard = standard;
        b->tag = tag;
        b->tape_col = tape_col;
        b->tape_w = tape_w;
        b->thick_ = thick_;
        b->trayHeight = trayHeight;
        b->type = type;
        b->unit = unit;
        b->usage = usage;
        b->verticalBoxHeight = verticalBoxHeight;
        b->verticalBoxLength = verticalBoxLength;
        b->verticalBoxWidth = verticalBoxWidth;
        b->visible = visible;
        b->volEfficiency = volEfficiency;
        b->volume = volume;
        b->weight = weight;
        b->widthPicture = widthPicture;
        b->widthSlack = widthSlack;
        b->x = x;
        b->x1 = x1;
        b->x2 = x2;
        b->x3 = x3;
        b->y = y;
        b->y1 = y1;
        b->y2 = y2;
        b->y3 = y3;
        b->z = z;
        return b;
    } catch (const SelfContainingBox &) {
        // A box that holds itself cannot be copied: the whole copy gives way, not just the nested
        // part.
        if (!outermost)
            throw;
        // The outermost copy answers with a default box, so the caller still gets a box.
        return makeRef<Box>();
    } catch (...) {
        // Any other failure is reported through WorkLimits::passStop and also gives a default box,
        // not a partial copy.
        WorkLimits::passStop();
        return makeRef<Box>();
    }
}

Ref<Box> Box::clone() const
{
    return copy(false);
}

Ref<Box> Box::placedCopy()
{
    // A Nil package fails clone as a whole.
    if (count <= 0 || std::any_of(PP.begin(), PP.end(), [](const Ref<Package> &p) { return !p; }))
        return clone();
    Ref<Box> b = copy(true);
    // A failed copy is a default box that shares nothing.
    if (!b->sharesPackages)
        return b;
    // A package is shared where it reads exactly as the copy clone would make of it; clone leaves
    // out empty design slots, copies the box a package is wrapped in and leaves parent empty.
    bool shared = false;
    // Packages that pass the test stay the same objects as in this box; the others are replaced in
    // the copy only, so this box keeps its originals.
    for (Ref<Package> &p : b->PP) {
        const bool asCloned = p->boxPack.isNil() && p->parent.empty()
            && std::none_of(p->disenho.begin(), p->disenho.end(),
                            [](const Ref<GraphicDesign> &d) { return d.isNil(); });
        if (asCloned)
            shared = true;
        else
            p = p->cloneSharingDrawings();
    }
    // This box gets the flag only when at least one package is really shared; otherwise the copy
    // is marked as owning all it holds. Example: with two packages, one of which has a Nil design
    // slot, the other stays shared and both boxes carry the flag.
    if (shared)
        sharesPackages = true;
    else
        b->sharesPackages = false;
    return b;
}

void Box::ownPackages()
{
    if (!sharesPackages)
        return;
    // The flag is cleared first, so a second call does nothing; Nil entries stay Nil.
    sharesPackages = false;
    for (Ref<Package> &p : PP)
        if (p)
            p = p->cloneSharingDrawings();
}

void Box::zero()
{
    x = 0.0;
    y = 0.0;
    z = 0.0;
    // border is emptied rather than zeroed, so refreshBorders must run before any extent is read
    // from it again.
    border.clear();
}

void Box::refreshBorders()
{
    // resize keeps earlier values, so when orientedSizes rejects the orientation the far corner
    // keeps what border held before, or 0 if border was empty.
    border.resize(6, 0.0);
    border[0] = x;
    border[1] = y;
    border[2] = z;
    OrientedSizes s;
    if (orientedSizes(orientation, extlength, extwidth, extheight, s)) {
        border[3] = x + s.x;
        border[4] = y + s.y;
        border[5] = z + s.z;
    }
}

double Box::getBorder(int32_t o, int32_t k, bool relative) const
{
    // Uses the stored position with any orientation code, so a caller can ask about a turn without
    // changing orientation or border.
    return extentEntry(x, y, z, extlength, extwidth, extheight, o, k, relative);
}

double Box::borderFromSB(const XmlNode &node, int32_t k, bool relative) const
{
    // The node gives the orientation and position through attributes o, x, y and z, while the
    // sizes are this box's outer size; toSingle rounds the coordinates to single precision.
    const int32_t o = toInt32(Val(node.GetAttribute("o")));
    const double px = toSingle(Val(node.GetAttribute("x")));
    const double py = toSingle(Val(node.GetAttribute("y")));
    const double pz = toSingle(Val(node.GetAttribute("z")));
    return extentEntry(px, py, pz, extlength, extwidth, extheight, o, k, relative);
}

bool Box::compareBox(const Ref<Box> &other, bool checkAmount) const
{
    const Box &o = *other;
    // Example: with a tolerance of 0.01, lengths of 100.004 and 100 are equal and 100.02 and 100
    // are not; the test is strict.
    const double tol = Globals::getAccuracyFromUnit(unit);
    auto D = [tol](double a, double b) { return Abs(a - b) < tol; };
    auto S = [](const std::string &a, const std::string &b) { return textEquals(a, b); };

    // The position, tag and drawing fields are not compared, so two placements of one case type
    // can match.
    if (checkAmount && amount != o.amount)
        return false;
    if (!(D(board, o.board) && D(boardHeight, o.boardHeight) && D(boardLength, o.boardLength)
          && boardType == o.boardType && D(boardWeight, o.boardWeight)
          && D(boardWidth, o.boardWidth) && S(code, o.code) && colour == o.colour
          && D(compression, o.compression) && count == o.count && S(currency, o.currency)
          && S(description, o.description) && S(divider, o.divider) && drawTapes == o.drawTapes
          && enabled == o.enabled && D(extheight, o.extheight) && D(extlength, o.extlength)
          && D(extwidth, o.extwidth) && group == o.group && heavyBox == o.heavyBox
          && D(heightSlack, o.heightSlack) && S(ISOClass, o.ISOClass) && ISOType == o.ISOType
          && D(lengthSlack, o.lengthSlack) && D(maxCompHeight, o.maxCompHeight)
          && D(maxCompLength, o.maxCompLength) && D(maxCompWidth, o.maxCompWidth)
          && D(maxSlackHeight, o.maxSlackHeight) && D(maxSlackLength, o.maxSlackLength)
          && D(maxSlackWidth, o.maxSlackWidth) && order == o.order))
        return false;

    // The packages count in both modes, so that a box never borrows the view of a box with other
    // contents.
    if (lastIndex(PP) != lastIndex(o.PP))
        return false;
    // Packages are compared in pairs by index, so the same packages in another order do not match.
    for (size_t i = 0; i < PP.size(); ++i) {
        if (!PP[i]->comparePack(o.PP[i]))
            return false;
    }

    if (!(PPinHeight == o.PPinHeight && PPinLength == o.PPinLength && PPinWidth == o.PPinWidth
          && D(safetyFactor, o.safetyFactor) && D(shippingCost, o.shippingCost)))
        return false;

    if (lastIndex(slimPacks) != lastIndex(o.slimPacks))
        return false;
    // Slim pack entries are compared as text with textEquals, in order.
    for (size_t i = 0; i < slimPacks.size(); ++i) {
        if (!S(slimPacks[i], o.slimPacks[i]))
            return false;
    }

    return standard == o.standard && D(thick_, o.thick_) && type == o.type && unit == o.unit
        && usage == o.usage && verticalBoxHeight == o.verticalBoxHeight
        && verticalBoxLength == o.verticalBoxLength && verticalBoxWidth == o.verticalBoxWidth
        && visible == o.visible && D(volEfficiency, o.volEfficiency) && D(volume, o.volume)
        && D(weight, o.weight) && D(weightconstraint, o.weightconstraint)
        && D(widthSlack, o.widthSlack);
}

void Box::ConvertWithFactor(int32_t from, int32_t to)
{
    try {
        if (from == to)
            return;
        // The converter string holds factors separated by spaces: field 1 for lengths, 2 for
        // weights, 3 for volumes and 4 for areas. board is an area and takes field 4.
        const std::string s = Globals::getUnitConverters(from, to);
        const double fL = Val(NthField(s, " ", 1));
        const double fW = Val(NthField(s, " ", 2));
        const double fA = Val(NthField(s, " ", 4));
        const double fV = Val(NthField(s, " ", 3));

        board *= fA;
        boardHeight *= fL;
        boardLength *= fL;
        boardWeight *= fW;
        boardWidth *= fL;
        // border entries are coordinates, so they scale by the length factor like x, y and z.
        for (double &v : border)
            v *= fL;
        compression *= fW;
        extheight *= fL;
        extlength *= fL;
        extwidth *= fL;
        heightSlack *= fL;
        lengthSlack *= fL;
        maxSlackHeight *= fL;
        maxSlackLength *= fL;
        maxSlackWidth *= fL;
        unit = to;
        volume *= fV;
        weight *= fW;
        widthSlack *= fL;
        x *= fL;
        x1 *= fL;
        x2 *= fL;
        x3 *= fL;
        y *= fL;
        y1 *= fL;
        y2 *= fL;
        y3 *= fL;
        z *= fL;
    } catch (...) {
        // All four factors are read before any field is scaled, so a failure while fetching or
        // parsing them leaves the box unchanged.
        WorkLimits::passStop();
    }
}

Ref<Package> Box::expandPP(const std::string &entry,
                           const std::vector<Ref<Package>> &prototypes) const
{
    const int32_t k = packageIndex(entry);
    // Example: the entry "2 10 0 5 3" gives a clone of prototype 2 at x 10, y 0, z 5 with
    // orientation code 3; toSingle rounds the coordinates.
    Ref<Package> p = prototypeAt(prototypes, k)->clone();
    p->x = toSingle(Val(NthField(entry, " ", 2)));
    p->y = toSingle(Val(NthField(entry, " ", 3)));
    p->z = toSingle(Val(NthField(entry, " ", 4)));
    p->orientation = toInt32(Val(NthField(entry, " ", 5)));
    return p;
}

void Box::CheckPacks(const std::vector<Ref<Package>> &prototypes)
{
    try {
        if (holdsAllPackages(*this))
            return;
        // Index by index rather than entry by entry, so that PP(k) is prototype k even when the
        // entries name the prototypes out of order.
        std::vector<int32_t> firstEntry(prototypes.size(), -1);
        // Only the first entry for each prototype counts; indices out of range are ignored, and
        // later entries for the same index are never expanded.
        for (size_t i = 0; i < slimPacks.size(); ++i) {
            const int32_t k = packageIndex(slimPacks[i]);
            if (k >= 0 && k <= lastIndex(prototypes) && firstEntry[k] < 0)
                firstEntry[k] = static_cast<int32_t>(i);
        }
        // Example: PP holds one package, there are three prototypes and the entries name 2, then
        // 1; k 1 takes entry 1 and k 2 takes entry 0. If no entry named 1, the loop would stop at
        // k 1 and add nothing.
        for (int32_t k = lastIndex(PP) + 1; k <= lastIndex(prototypes); ++k) {
            if (!prototypes[k] || firstEntry[k] < 0)
                break;
            PP.push_back(expandPP(slimPacks.at(firstEntry[k]), prototypes));
            // Each new package gets its extent at once, from the position and orientation that
            // expandPP gave it.
            PP.back()->refreshBorders();
        }
    } catch (...) {
        // Packages appended before a failure stay in PP.
        WorkLimits::passStop();
    }
}

void Box::CheckPacks2(const std::vector<Ref<Package>> &prototypes)
{
    try {
        if (holdsAllPackages(*this))
            return;
        // Unlike CheckPacks, this drops the existing packages and rebuilds them, one per entry in
        // entry order, repeated indices included.
        PP.clear();
        for (size_t i = 0; i < slimPacks.size(); ++i) {
            const std::string &entry = slimPacks[i];
            const int32_t k = packageIndex(entry);
            // A negative index is an out-of-bounds failure, which ends the expansion here.
            if (k > lastIndex(prototypes) || !prototypeAt(prototypes, k))
                continue;
            PP.push_back(expandPP(entry, prototypes));
            PP.back()->refreshBorders();
        }
    } catch (...) {
        // Packages built before a failure stay in PP; later entries are not expanded.
        WorkLimits::passStop();
    }
}
