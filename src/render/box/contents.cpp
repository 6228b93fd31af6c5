// The packages of a tray or see-through case merged into its six box views: view 0 in the box's
// own frame, views 1 to 5 from a turned copy of the box.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"
#include "render/box/turned_views.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Fields of a slim pack entry: package index, x, y, z, package orientation code.
struct SlimEntry
{
    int32_t index;
    double x, y, z;
    int32_t code;
};

SlimEntry readEntry(const std::string &entry)
{
    return {toInt32(Val(NthField(entry, " ", 1))), Val(NthField(entry, " ", 2)),
            Val(NthField(entry, " ", 3)), Val(NthField(entry, " ", 4)),
            toInt32(Val(NthField(entry, " ", 5)))};
}

// The package an index names, or Nil when it names none.
Ref<Package> packageAt(const std::vector<Ref<Package>> &packages, int32_t index)
{
    if (index < 0 || index > lastIndex(packages))
        return nullptr;
    return packages[static_cast<size_t>(index)];
}

bool isRound(const Package &p)
{
    return p.type == 1 || p.type == 2;
}

// The design index of a round package's pose: upright 0, along x 1, along y 2; -1 for a code
// without a pose.
int32_t roundDesignIndex(int32_t code)
{
    switch (code) {
    case 1:
    case 3:
    case 4:
        return 0;
    case 5:
        return 1;
    case 6:
        return 2;
    default:
        return -1;
    }
}

// Entry `index` of the package's designs; an index outside the list is a failure.
const Ref<GraphicDesign> &designAt(const Package &p, int64_t index)
{
    if (index < 0 || index > lastIndex(p.disenho))
        throw std::out_of_range("package design index");
    return p.disenho[static_cast<size_t>(index)];
}

// The design of a rectangular pack or bottle in pose `code`; a design index outside its designs
// is a failure. A rectangular bottle's own designs stand upright (codes 3 and 4): lying down, it
// is drawn as the plain pack of its pose.
Ref<GraphicDesign> rectangularDesign(const Package &p, int32_t code)
{
    if (p.type == 3 && (code == 1 || code == 2 || code == 5 || code == 6))
        return p.lyingRectBottle(code);
    return designAt(p, int64_t {code} - 1);
}

// The design of a round package in pose `code`, drawn first when it is missing (index past the
// end, or an empty entry): the package takes the code, an upright round bottle gets its bottle
// drawing, every other pose the cylinder of that pose. Nil for a code without a pose.
Ref<GraphicDesign> roundDesign(Package &p, int32_t code)
{
    const int32_t index = roundDesignIndex(code);
    if (index < 0)
        return nullptr;
    if (index > lastIndex(p.disenho) || !p.disenho[static_cast<size_t>(index)]) {
        p.orientation = code;
        if (p.type == 2 && index == 0)
            p.drawBottle();
        else
            p.drawCylinder();
    }
    return designAt(p, index);
}

// View 0: a round package with fewer than three designs is drawn for its own code first (a code 0
// becomes 3).
void prepareRoundDesigns(Package &p)
{
    if (lastIndex(p.disenho) < 2) {
        if (p.type == 1)
            p.drawCylinder();
        else if (p.type == 2)
            p.drawBottle();
    }
}

// View 0, a package that is not rectangular in pose `code`: its design, Nil when the pose merges
// nothing.
Ref<GraphicDesign> poseDesign(Package &p, int32_t code)
{
    // Another package type has no drawings of its own: lying along y it is drawn as the cylinder
    // of that pose, any other pose with a design index is a failure.
    if (isRound(p) || code == 6)
        return roundDesign(p, code);
    const int32_t index = roundDesignIndex(code);
    return index < 0 ? nullptr : designAt(p, index);
}

// Positions reach the merge in single precision.
void mergeAt(GraphicDesign &view, const Ref<GraphicDesign> &design, double x, double y, double z)
{
    view.add(design, float(x), float(y), float(z));
}

void merge(GraphicDesign &view, const Ref<GraphicDesign> &design, const Package &at)
{
    mergeAt(view, design, at.x, at.y, at.z);
}

void closeGroup(GraphicDesign &view)
{
    if (!view.elements.empty())
        view.markGroupEnd();
}

// View 0 from the slim pack entries: each entry places a working copy of the prototype it names.
void viewZeroFromSlimPacks(Box &box)
{
    GraphicDesign &view = *box.disenho.at(0);
    for (const std::string &text : box.slimPacks) {
        const SlimEntry e = readEntry(text);
        const Ref<Package> prototype = packageAt(box.PP, e.index);
        // An entry that names no package, or gives no pose, places nothing.
        if (e.code == 0 || !prototype) {
            Yield();
            continue;
        }
        const Ref<Package> copy = prototype->clone();
        if (int64_t {lastIndex(copy->disenho)} < int64_t {e.code} - 1)
            copy->initDrawings();
        if (copy->type == 0 || copy->type == 3) {
            mergeAt(view, rectangularDesign(*copy, e.code), e.x, e.y, e.z);
        } else if (copy->type >= 1) {
            prepareRoundDesigns(*copy);
            if (const Ref<GraphicDesign> design = poseDesign(*copy, e.code))
                mergeAt(view, design, e.x, e.y, e.z);
        }
        closeGroup(view);
        Yield();
    }
}

// For each package k of the box, the slim pack entry that placed it: the first entry that names
// k. A box read with its packages already placed may have entries that name none of them; its
// package k then takes entry k.
std::vector<size_t> placingEntries(const Box &box)
{
    const size_t packages = box.PP.size();
    std::vector<size_t> placing(packages);
    std::vector<bool> named(packages, false);
    for (size_t i = 0; i < box.slimPacks.size(); ++i) {
        const int32_t k = readEntry(box.slimPacks[i]).index;
        if (k >= 0 && k <= lastIndex(box.PP) && !named[static_cast<size_t>(k)]) {
            named[static_cast<size_t>(k)] = true;
            placing[static_cast<size_t>(k)] = i;
        }
    }
    for (size_t k = 0; k < packages; ++k) {
        if (!named[k])
            placing[k] = k;
    }
    return placing;
}

// View 0 from the box's own placed packages; codes raised and designs drawn stay in the packages.
void viewZeroFromPlacedPackages(Box &box)
{
    box.ownPackages();
    GraphicDesign &view = *box.disenho.at(0);
    const std::vector<size_t> placing = placingEntries(box);
    for (int32_t i = 0; i <= lastIndex(box.PP); ++i) {
        Package &p = *box.PP[static_cast<size_t>(i)];
        if (p.type == 0 || p.type == 3) {
            // Field 6 of the entry that placed the package opens with its minimum package
            // orientation code.
            const std::string &entry = box.slimPacks.at(placing[static_cast<size_t>(i)]);
            const int32_t minimum = toInt32(Val(NthField(NthField(entry, " ", 6), "||", 1)));
            if (p.orientation < minimum)
                p.orientation = minimum;
            // Without a pose (code 0) it places nothing, as its entry does in the turned views.
            if (p.orientation != 0) {
                if (int64_t {lastIndex(p.disenho)} < int64_t {p.orientation} - 1)
                    p.initDrawings();
                merge(view, rectangularDesign(p, p.orientation), p);
            }
        } else {
            prepareRoundDesigns(p);
            if (const Ref<GraphicDesign> design = poseDesign(p, p.orientation))
                merge(view, design, p);
        }
        closeGroup(view);
        Yield();
    }
}

// A copy leaves out empty design slots, so a copy of a round package whose designs have a gap reads
// another pose's design at an index: a bottle lying along y in view 0 holds [bottle, empty, lying
// along y], its copy [bottle, lying along y]. For such a package: its designs with every empty
// slot before the last design filled with the design of that pose, drawn as the turned views draw
// a missing one. Empty for a package without a gap.
std::vector<Ref<GraphicDesign>> designsByPose(const Package &p)
{
    if (!isRound(p))
        return {};
    std::vector<Ref<GraphicDesign>> designs = p.disenho;
    while (!designs.empty() && designs.back().isNil())
        designs.pop_back();
    if (std::none_of(designs.begin(), designs.end(),
                     [](const Ref<GraphicDesign> &d) { return d.isNil(); }))
        return {};
    constexpr int32_t poseCodes[3] = {3, 5, 6};
    for (size_t slot = 0; slot < designs.size() && slot < 3; ++slot) {
        if (designs[slot].isNil()) {
            const Ref<Package> drawn = p.clone();
            drawn->disenho.clear();
            designs[slot] = roundDesign(*drawn, poseCodes[slot]);
        }
    }
    return designs;
}

// Views 1 to 5: for each, a copy of the box turned to the view, its packages placed from the slim
// pack entries, then turned into the view's frame, ordered back to front and remapped.
void turnedViews(Box &box)
{
    TurnedViewsDrawing drawing(box);
    if (drawing.replay())
        return;
    // A copy of a box without a count, or with a Nil package, holds no packages.
    std::vector<std::vector<Ref<GraphicDesign>>> byPose;
    if (box.count > 0) {
        for (const Ref<Package> &p : box.PP)
            byPose.push_back(p ? designsByPose(*p) : std::vector<Ref<GraphicDesign>> {});
    }
    for (int32_t k = 1; k <= 5; ++k) {
        const Ref<Box> turned = box.clone();
        turned->orientation = k;
        std::vector<Ref<Package>> prototypes = turned->PP;
        // The copy holds the box's packages in their order.
        for (size_t j = 0; j < prototypes.size() && j < byPose.size(); ++j) {
            if (!byPose[j].empty())
                prototypes[j]->disenho = byPose[j];
        }
        std::vector<Ref<Package>> placed;
        for (const std::string &entry : turned->slimPacks) {
            // An entry that names no package, or gives no pose, places nothing: it takes no part
            // in the painting order either.
            const SlimEntry e = readEntry(entry);
            if (e.code != 0 && packageAt(prototypes, e.index))
                placed.push_back(turned->expandPP(entry, prototypes));
            Yield();
        }
        turned->PP = std::move(placed);
        // Every package placed is turned, also when some entry named no package.
        turned->count = static_cast<int32_t>(turned->PP.size());
        turned->flipPP();

        GraphicDesign &view = *box.disenho.at(static_cast<size_t>(k));
        for (const Ref<Package> &p : turned->PP) {
            if (p->type == 0 || p->type == 3) {
                drawing.merge(view, k, rectangularDesign(*p, p->orientation), p->x, p->y, p->z);
            } else if (isRound(*p)) {
                if (const Ref<GraphicDesign> design = roundDesign(*p, p->orientation))
                    drawing.merge(view, k, design, p->x, p->y, p->z);
            }
            Yield();
        }
        Yield();
        // The turned copies go before the next view's are made.
        WorkLimits::releaseInSteps(turned->PP);
        WorkLimits::releaseInSteps(prototypes);
    }
    drawing.finish();
}

} // namespace

bool Box::drawsPlacedPackages() const
{
    const int64_t lastPackage = lastIndex(PP);
    return lastPackage == int64_t {count} - 1 && lastPackage == lastIndex(slimPacks);
}

void Box::addPackDrawings()
{
    try {
        const int64_t lastCounted = int64_t {count} - 1;
        if (lastIndex(PP) < lastCounted && lastIndex(slimPacks) == lastCounted)
            viewZeroFromSlimPacks(*this);
        else if (drawsPlacedPackages())
            viewZeroFromPlacedPackages(*this);

        if (type > 0)
            turnedViews(*this);

        if (PP.empty() && slimPacks.empty()) {
            Ref<StraightShape> pen = Drafting::newPen(unit, 1.0, Color {0}, 100.0, colour, 25.0);
            addRectangularCovers(pen, false, false);
        }
    } catch (...) {
        WorkLimits::passStop();
        MsgBox("Error in adding package drawings.");
    }
}
