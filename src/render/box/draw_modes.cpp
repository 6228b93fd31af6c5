// The box views by box drawing mode: packages only, closed, open, back half, or the flat top-down
// plan with the outline of every package.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/package.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr Color black {0};

// The routines a mode runs, in call order.
enum class Step : uint8_t {
    None,
    PackDrawings,
    ClosedCase, // closedRSC0: box view 0 only
    BackTrays, // AddTrays(0)
    FrontTrays, // AddTrays(1)
    WhiteCovers, // translucent white faces in every view
    ShadedCovers, // faces in the face shades, every view
    PlainCovers, // faces in the box colour, every view
    PackoutLines,
    OpenBackHalf, // openBox(0)
    OpenFrontHalf, // openBox(1)
    FullHeightTrays, // trayHeight = 1.0, kept in the box
    TopDown,
};

constexpr int32_t anyType = -1;

struct ModeRow
{
    int32_t mode;
    int32_t type; // box type code, or anyType
    std::array<Step, 4> steps;
};

// Mode 0 packages only, 1 closed, 2 open, 3 back half, 4 top-down; a pair not listed leaves the
// six views empty.
constexpr std::array<ModeRow, 12> modes = {{
    {0, anyType, {Step::PackDrawings}},
    {1, 0, {Step::ClosedCase}},
    {1, 1, {Step::BackTrays, Step::PackDrawings, Step::FrontTrays}},
    {1, 2, {Step::PackDrawings, Step::WhiteCovers}},
    {1, 3, {Step::ShadedCovers}},
    {1, 4, {Step::PlainCovers, Step::PackoutLines}},
    {2, 0, {Step::OpenBackHalf, Step::PackDrawings, Step::OpenFrontHalf}},
    {2, 1, {Step::BackTrays, Step::FrontTrays}},
    {2, 4, {Step::FullHeightTrays, Step::BackTrays, Step::PackDrawings, Step::FrontTrays}},
    {3, 0, {Step::OpenBackHalf, Step::PackDrawings}},
    {3, 1, {Step::BackTrays, Step::PackDrawings}},
    {4, anyType, {Step::TopDown}},
}};

const ModeRow *findMode(int32_t mode, int32_t type)
{
    for (const ModeRow &row : modes)
        if (row.mode == mode && (row.type == anyType || row.type == type))
            return &row;
    return nullptr;
}

} // namespace

void Box::drawViews(int32_t mode)
{
    // The builders draw every view from the box's own frame: orientation code 0 while they run.
    const int32_t kept = orientation;
    orientation = 0;
    try {
        disenho.clear();
        for (int32_t k = 0; k <= 5; ++k)
            disenho.push_back(makeRef<GraphicDesign>());

        const ModeRow *row = findMode(mode, type);
        if (row) {
            for (Step step : row->steps) {
                switch (step) {
                case Step::None:
                    break;
                case Step::PackDrawings:
                    addPackDrawings();
                    break;
                case Step::ClosedCase:
                    closedRSC0();
                    break;
                case Step::BackTrays:
                    AddTrays(0);
                    break;
                case Step::FrontTrays:
                    AddTrays(1);
                    break;
                case Step::WhiteCovers:
                    addRectangularCovers(
                        Drafting::newPen(unit, 1, RGB(255, 255, 255), 100, RGB(255, 255, 255), 25),
                        true, false);
                    break;
                case Step::ShadedCovers:
                    addRectangularCovers(Drafting::newPen(unit, 1, black, 100, colour, 100), true,
                                         true);
                    break;
                case Step::PlainCovers:
                    addRectangularCovers(Drafting::newPen(unit, 1, black, 100, colour, 100), true,
                                         false);
                    break;
                case Step::PackoutLines:
                    addPackoutLines();
                    break;
                case Step::OpenBackHalf:
                    openBox(0);
                    break;
                case Step::OpenFrontHalf:
                    openBox(1);
                    break;
                case Step::FullHeightTrays:
                    trayHeight = 1.0;
                    break;
                case Step::TopDown:
                    topDownDrawing();
                    break;
                }
            }
        }
    } catch (...) {
        WorkLimits::passStop();
        // The views built up to the failure stay.
    }
    orientation = kept;
}

void Box::topDownDrawing()
{
    disenho.at(0) = makeRef<GraphicDesign>();
    const Ref<GraphicDesign> plan = disenho.at(0);
    // The package outlines read the box; a non-owning reference is enough for these calls.
    const Ref<Box> self(std::shared_ptr<Box>(std::shared_ptr<Box>(), this));

    Ref<StraightShape> pen = Drafting::newPen(unit, 1, black, 100, colour, 100);
    pen->addDLine(0, 0, 0, extwidth);
    pen->addDLine(extlength, extwidth, extlength, 0);
    plan->appendShape(pen);

    for (const std::string &entry : slimPacks) {
        const int32_t k = toInt32(Val(NthField(entry, " ", 1)));
        if (k < 0 || k > lastIndex(PP))
            throw std::out_of_range("package index " + Str(k));
        const Ref<Package> &prototype = PP[static_cast<size_t>(k)];
        Ref<Package> p = prototype->clone();
        p->x = Val(NthField(entry, " ", 2));
        p->y = Val(NthField(entry, " ", 3));
        p->z = Val(NthField(entry, " ", 4));
        p->orientation = toInt32(Val(NthField(entry, " ", 5)));
        if (prototype->type == 0 || prototype->type == 3) {
            p->drawPackFace(plan, self, 0, 0, 0, 2);
            plan->appendEntry(EntryKind::Shape, lastIndex(plan->FSclosed));
        } else {
            p->drawCylFace(plan, self, 0, 0, 0, 2);
        }
    }
    closedRSCdwg.at(0) = plan->spitGroup2D(closedRSCdwg.at(0));
}
