// Package designs merged into the box views of trays and see-through cases: which design, where,
// in which order, with which group end marks, and what a failure shows.

#include "box_test_support.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/keep_turned_views.h"
#include "records/package.h"
#include "records/pallet.h"
#include "render/box/turned_views.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string_view>

using namespace boxtest;

namespace {

const Color boxColour = RGB(200, 180, 140);
const std::string failure = "Error in adding package drawings.";

Ref<Package> rectPack(int32_t code, double L = 200, double W = 150, double H = 100)
{
    auto p = makeRef<Package>();
    p->type = 0;
    p->orientation = code;
    p->length = L;
    p->width = W;
    p->height = H;
    p->c1 = RGB(200, 40, 40);
    p->c2 = RGB(40, 200, 40);
    p->c3 = RGB(40, 40, 200);
    p->initDrawings();
    return p;
}

Ref<Package> roundPack(int32_t type, int32_t code, double D = 80, double H = 200)
{
    auto p = makeRef<Package>();
    p->type = type;
    p->orientation = code;
    p->diameter = D;
    p->height = H;
    p->body = 0.6;
    p->cap = 0.2;
    p->cap_diam = 0.45;
    p->c1 = RGB(220, 30, 30);
    p->c4 = RGB(30, 160, 60);
    p->initDrawings();
    return p;
}

// A box of the given type with six fresh views, its prototypes and slim pack entries.
Ref<Box> contentsBox(int32_t type, int32_t count, std::vector<Ref<Package>> packages,
                     std::vector<std::string> entries)
{
    auto box = makeBox(type, 400, 300, 200, boxColour);
    box->count = count;
    box->PP = std::move(packages);
    box->slimPacks = std::move(entries);
    box->disenho.clear();
    for (int k = 0; k < 6; ++k)
        box->disenho.push_back(makeRef<GraphicDesign>());
    return box;
}

struct Placed
{
    Ref<GraphicDesign> design;
    double x, y, z;
};

// What merging these designs at these positions into an empty view gives.
GraphicDesign merged(const std::vector<Placed> &placed)
{
    GraphicDesign d;
    for (const auto &p : placed)
        d.add(p.design, float(p.x), float(p.y), float(p.z));
    return d;
}

std::vector<std::string> withoutMarks(std::vector<std::string> entries)
{
    for (auto &e : entries)
        while (e.size() >= 2 && e.compare(e.size() - 2, 2, " ~") == 0)
            e.erase(e.size() - 2);
    return entries;
}

// The view's figures from index `from` on are exactly those of `want`, point for point; followed by
// nothing else unless `more` is set.
void expectFigures(const GraphicDesign &view, size_t from, const GraphicDesign &want,
                   bool more = false)
{
    if (more)
        ASSERT_GE(view.FSclosed.size(), from + want.FSclosed.size());
    else
        ASSERT_EQ(view.FSclosed.size(), from + want.FSclosed.size());
    for (size_t i = 0; i < want.FSclosed.size(); ++i) {
        const auto &a = view.FSclosed[from + i]->segments();
        const auto &b = want.FSclosed[i]->segments();
        ASSERT_EQ(a.size(), b.size()) << "figure " << i;
        for (size_t s = 0; s < a.size(); ++s) {
            EXPECT_EQ(a[s].x1, b[s].x1) << "figure " << i << " segment " << s;
            EXPECT_EQ(a[s].y1, b[s].y1) << "figure " << i << " segment " << s;
            EXPECT_EQ(a[s].x2, b[s].x2) << "figure " << i << " segment " << s;
            EXPECT_EQ(a[s].y2, b[s].y2) << "figure " << i << " segment " << s;
        }
        EXPECT_EQ(view.FSclosed[from + i]->FillColor, want.FSclosed[i]->FillColor);
    }
}

int marks(const GraphicDesign &d)
{
    int n = 0;
    for (const auto &e : d.elements)
        for (size_t p = e.find(" ~"); p != std::string::npos; p = e.find(" ~", p + 2))
            ++n;
    return n;
}

// A see-through case of the given sizes with six fresh views, its prototypes and entries.
Ref<Box> caseOf(double L, double W, double H, std::vector<Ref<Package>> packages,
                std::vector<std::string> entries)
{
    const auto count = static_cast<int32_t>(entries.size());
    auto box = contentsBox(2, count, std::move(packages), std::move(entries));
    box->extlength = L;
    box->extwidth = W;
    box->extheight = H;
    return box;
}

// Every point drawn in every view lies within the case turned to that view, and every view shows
// packages.
void expectInsideTheCase(const Box &box)
{
    const double L = box.extlength, W = box.extwidth, H = box.extheight;
    // The case's sizes along x, y and z of each view.
    const std::array<std::array<double, 3>, 6> sizes = {{
        {L, W, H},
        {W, L, H},
        {L, H, W},
        {H, L, W},
        {W, H, L},
        {H, W, L},
    }};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        const auto [X, Y, Z] = sizes[k];
        const GraphicDesign &view = *box.disenho[k];
        ASSERT_FALSE(view.FSclosed.empty());
        // Screen extents of the case, a pixel's slack for single precision.
        const double left = -1, right = (X + Y) * c + 1;
        const double top = -0.5 * X - Z - 1, bottom = 0.5 * Y + 1;
        for (const auto &figure : view.FSclosed) {
            for (const Segment &s : figure->segments()) {
                for (auto [px, py] : {std::pair {s.x1, s.y1}, std::pair {s.x2, s.y2}}) {
                    EXPECT_GE(px, left);
                    EXPECT_LE(px, right);
                    EXPECT_GE(py, top);
                    EXPECT_LE(py, bottom);
                }
            }
        }
    }
}

} // namespace

// Which way fills view 0, by the number of packages, slim pack entries and count.
TEST(BoxContents, StageChoice)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto proto = rectPack(3);
    // The prototypes stand at the origin; the entries place them at x = 1000.
    const std::string entry = "0 1000 0 0 3";
    struct Case
    {
        const char *name;
        int packages, entries, count;
        const char *way;
    } cases[] = {
        {"fewer packages than count", 1, 3, 3, "entries"},
        {"all placed", 3, 3, 3, "placed"},
        {"entries short", 3, 2, 3, "none"},
        {"more packages than count", 3, 3, 2, "none"},
        {"entries beyond count", 1, 4, 3, "none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<Package>> packages;
        for (int i = 0; i < c.packages; ++i)
            packages.push_back(proto->clone());
        auto box = contentsBox(1, c.count, packages, std::vector<std::string>(c.entries, entry));
        box->addPackDrawings();
        const GraphicDesign &view = *box->disenho[0];
        const std::string way = c.way;
        if (way == "none") {
            EXPECT_TRUE(view.elements.empty());
            continue;
        }
        const double x = way == "entries" ? 1000 : 0;
        std::vector<Placed> want;
        for (int i = 0; i < c.count; ++i)
            want.push_back({proto->disenho[2], x, 0, 0});
        expectFigures(view, 0, merged(want));
        EXPECT_EQ(marks(view), c.count);
    }
    EXPECT_TRUE(host.messages().empty());
}

// One prototype named by three entries: three copies at the three positions, one group each, the
// prototype unchanged; positions pass through single precision.
TEST(BoxContents, EntriesPlaceCopiesOfTheirPrototype)
{
    auto proto = rectPack(3);
    proto->x = 7;
    auto box = contentsBox(2, 3, {proto}, {"0 0.1 0 0 3", "0 200 0 0 1 3||6", "0 0 150 100.3 6"});
    box->addPackDrawings();

    const GraphicDesign &view = *box->disenho[0];
    expectFigures(view, 0,
                  merged({{proto->disenho[2], toSingle(0.1), 0, 0},
                          {proto->disenho[0], 200, 0, 0},
                          {proto->disenho[5], 0, 150, toSingle(100.3)}}));
    EXPECT_EQ(view.elements,
              (std::vector<std::string> {"shape 0", "shape 1", "shape 2 ~", "shape 3", "shape 4",
                                         "shape 5 ~", "shape 6", "shape 7", "shape 8 ~"}));
    EXPECT_EQ(proto->x, 7);
    EXPECT_EQ(proto->orientation, 3);
    EXPECT_EQ(box->PP.size(), 1u);

    // A prototype without designs is drawn on each copy and stays without.
    auto bare = rectPack(3);
    bare->disenho.clear();
    auto drawnBox = contentsBox(2, 2, {bare}, {"0 0 0 0 3", "0 100 0 0 3"});
    drawnBox->addPackDrawings();
    EXPECT_TRUE(bare->disenho.empty());
    expectFigures(*drawnBox->disenho[0], 0,
                  merged({{proto->disenho[2], 0, 0, 0}, {proto->disenho[2], 100, 0, 0}}));
}

// Entries that place nothing: code 0 and an index that names no package are skipped in every view;
// a pose without a design (a cylinder at code 2) merges nothing but closes its group.
TEST(BoxContents, EntriesThatPlaceNothing)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto pack = rectPack(3);
    auto cyl = roundPack(1, 3);
    auto box = contentsBox(
        2, 6, {pack, cyl},
        {"0 0 0 0 0", "5 0 0 0 3", "-1 0 0 0 3", "0 0 0 0 3", "1 300 0 0 2", "0 200 0 0 3"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());

    const GraphicDesign &view0 = *box->disenho[0];
    expectFigures(view0, 0, merged({{pack->disenho[2], 0, 0, 0}, {pack->disenho[2], 200, 0, 0}}));
    EXPECT_EQ(withoutMarks(view0.elements).size(), 6u);
    EXPECT_EQ(view0.elements[2], "shape 2 ~ ~"); // the cylinder's mark lands on the pack's
    EXPECT_EQ(marks(view0), 3);
    // The turned views show the two packs, turned.
    expectFigures(*box->disenho[1], 0,
                  merged({{pack->disenho[3], 0, 0, 0}, {pack->disenho[3], 0, 200, 0}}));
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), 6u) << "view " << k;
        EXPECT_EQ(marks(*box->disenho[k]), 0);
    }
}

// An entry with code 0 takes no part in the turned views: it cannot hold up the painting order of
// the packages that are drawn. Here it would lock the pack at the origin in a cycle.
TEST(BoxContents, EntryWithoutPoseLeavesTheTurnedOrderAlone)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto pack = rectPack(3);
    auto flat = rectPack(3, 200, 150, 30);
    auto box = contentsBox(2, 3, {pack, flat}, {"0 200 0 0 3", "0 0 0 0 3", "1 0 0 25 0"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    // View 1: the pack turned to y = 0 lies behind the one at y = 200 and is painted first.
    expectFigures(*box->disenho[1], 0,
                  merged({{pack->disenho[3], 0, 0, 0}, {pack->disenho[3], 0, 200, 0}}));
}

// A see-through case whose first entry merges nothing writes no mark for it.
TEST(BoxContents, NoMarkOnAnEmptyView)
{
    auto box = contentsBox(2, 2, {roundPack(1, 3)}, {"0 0 0 0 2", "0 100 0 0 3"});
    box->addPackDrawings();
    const auto &elements = box->disenho[0]->elements;
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(marks(*box->disenho[0]), 1);
    EXPECT_EQ(elements.back().substr(elements.back().size() - 2), " ~");
}

// Round packages in view 0: the design of their pose, drawn when it is missing.
TEST(BoxContents, RoundPosesInViewZero)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto bottle = roundPack(2, 3);
    auto cyl = roundPack(1, 3);
    auto box = contentsBox(2, 4, {bottle, cyl},
                           {"0 0 0 0 5", "0 0 200 0 6", "0 200 0 0 4", "1 0 0 300 6"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());

    // A bottle lying down is shown as the cylinder of that pose.
    auto lyingX = bottle->clone();
    lyingX->orientation = 5;
    lyingX->drawCylinder();
    auto lyingY = bottle->clone();
    lyingY->orientation = 6;
    lyingY->drawCylinder();
    expectFigures(*box->disenho[0], 0,
                  merged({{lyingX->disenho.at(1), 0, 0, 0},
                          {lyingY->disenho.at(2), 0, 200, 0},
                          {bottle->disenho[0], 200, 0, 0},
                          {cyl->disenho[2], 0, 0, 300}}));
    EXPECT_EQ(marks(*box->disenho[0]), 4);
    // The prototypes keep their designs.
    EXPECT_TRUE(bottle->disenho[1].isNil());
    EXPECT_EQ(bottle->orientation, 3);
}

// A package of a type above 3 has no drawings: lying along y it is drawn in view 0 as the
// cylinder of that pose, from an entry or placed; the turned views leave it out.
TEST(BoxContents, OtherTypeLyingAlongYInViewZero)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto odd = makeRef<Package>();
    odd->type = 4;
    odd->orientation = 3;
    odd->diameter = 60;
    odd->height = 150;
    odd->c1 = RGB(10, 20, 30);
    odd->c4 = RGB(200, 100, 50);
    auto lying = odd->clone();
    lying->orientation = 6;
    lying->drawCylinder();
    const auto want = merged({{lying->disenho.at(2), 0, 0, 0}, {lying->disenho.at(2), 100, 0, 0}});

    auto fromEntries = contentsBox(2, 2, {odd}, {"0 0 0 0 6", "0 100 0 0 6"});
    fromEntries->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectFigures(*fromEntries->disenho[0], 0, want);
    EXPECT_EQ(marks(*fromEntries->disenho[0]), 2);
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(fromEntries->disenho[k]->elements.empty()) << "view " << k;
    EXPECT_TRUE(odd->disenho.empty());

    auto a = odd->clone(), b = odd->clone();
    a->orientation = b->orientation = 6;
    b->x = 100;
    auto placed = contentsBox(2, 2, {a, b}, {"0 0 0 0 6", "1 100 0 0 6"});
    placed->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectFigures(*placed->disenho[0], 0, want);
}

// A failure shows the message once and ends the operation: later entries, turned views and
// covers are skipped, what was merged stays.
TEST(BoxContents, FailureShowsTheMessage)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto pack = rectPack(3);
    auto box = contentsBox(2, 3, {pack}, {"0 0 0 0 3", "0 200 0 0 7", "0 0 150 0 3"});
    box->addPackDrawings();
    EXPECT_EQ(host.messages(), std::vector<std::string> {failure});
    expectFigures(*box->disenho[0], 0, merged({{pack->disenho[2], 0, 0, 0}}));
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(box->disenho[k]->elements.empty());

    // A package type without designs fails too.
    host.clear();
    auto odd = makeRef<Package>();
    odd->type = 5;
    auto oddBox = contentsBox(2, 2, {odd}, {"0 0 0 0 1", "0 10 0 0 1"});
    oddBox->addPackDrawings();
    EXPECT_EQ(host.messages(), std::vector<std::string> {failure});
}

// Placed packages: the box's own records, codes raised to the minimum in field 6.
TEST(BoxContents, PlacedPackagesInViewZero)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto raised = rectPack(2);
    auto kept = rectPack(5);
    kept->x = 250;
    auto plain = makeRef<Package>(); // no designs yet
    plain->type = 0;
    plain->orientation = 3;
    plain->length = 100;
    plain->width = 100;
    plain->height = 50;
    plain->z = 0.1;
    auto cyl = roundPack(1, 5);
    cyl->y = 40;
    auto box = contentsBox(1, 4, {raised, kept, plain, cyl},
                           {"0 9 9 9 2 4||6", "1 9 9 9 5 3||6", "2 9 9 9 3", "3 9 9 9 5 6"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());

    EXPECT_EQ(raised->orientation, 4);
    EXPECT_EQ(kept->orientation, 5);
    EXPECT_EQ(cyl->orientation, 5);
    ASSERT_EQ(plain->disenho.size(), 6u);
    expectFigures(*box->disenho[0], 0,
                  merged({{raised->disenho[3], 0, 0, 0},
                          {kept->disenho[4], 250, 0, 0},
                          {plain->disenho[2], 0, 0, toSingle(0.1)},
                          {cyl->disenho[1], 0, 40, 0}}));
    EXPECT_EQ(marks(*box->disenho[0]), 4);

    // A rectangular package without a pose (code 0, raised by nothing) places nothing, as its
    // entry does in the turned views; the other packages are drawn in every view.
    auto none = rectPack(0);
    auto next = rectPack(3);
    next->x = 200;
    auto withNone = contentsBox(2, 2, {none, next}, {"0 0 0 0 0", "1 200 0 0 3"});
    withNone->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectFigures(*withNone->disenho[0], 0, merged({{next->disenho[2], 200, 0, 0}}));
    expectFigures(*withNone->disenho[1], 0, merged({{next->disenho[3], 0, 200, 0}}));
}

// Entries that name the packages out of order (1, 2, 0): each package takes its minimum package
// orientation code from the entry that placed it, not from the entry at its own index.
TEST(BoxContents, PlacedPackageRaisedByItsOwnEntry)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    Globals::setStandardColours();
    const Ref<Pallet> pallet = Globals::readPallet(
        FolderItem(std::string(PALLET_FIXTURES) + "/reports/entries_out_of_order.xml"), 0);
    ASSERT_FALSE(pallet.isNil());
    EXPECT_TRUE(host.messages().empty());
    ASSERT_EQ(pallet->caixa.size(), 1u);
    const Box &box = *pallet->caixa[0];
    ASSERT_EQ(box.PP.size(), 3u);
    const Package &p0 = *box.PP[0], &p1 = *box.PP[1], &p2 = *box.PP[2];
    EXPECT_EQ(p0.code, "P0");
    EXPECT_EQ(p1.code, "P1");
    EXPECT_EQ(p2.code, "P2");
    // P0 placed by the third entry with code 5, at least 6; P1 by the first with code 2, at least
    // 4; P2 by the second with code 3 and no minimum.
    EXPECT_EQ(p0.orientation, 6);
    EXPECT_EQ(p1.orientation, 4);
    EXPECT_EQ(p2.orientation, 3);
    // View 0 in the order of the packages, each in its pose, then the case's covers.
    expectFigures(*box.disenho.at(0), 0,
                  merged({{p0.disenho.at(5), 0, 150, 0},
                          {p1.disenho.at(3), 0, 0, 0},
                          {p2.disenho.at(2), 200, 0, 0}}),
                  true);

    // Packages that came placed (an older report) with entries that do not name each of them:
    // package k takes entry k.
    auto first = rectPack(3);
    auto second = rectPack(2);
    auto older = contentsBox(2, 2, {first, second}, {"0 0 0 0 3 5||6", "0 250 0 0 2 4"});
    older->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(first->orientation, 5);
    EXPECT_EQ(second->orientation, 4);
}

// A placed round bottle lying along x gets its cylinder pose, kept in its own record.
TEST(BoxContents, PlacedBottleLyingGetsItsPose)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto bottle = roundPack(2, 5);
    auto box = contentsBox(2, 1, {bottle}, {"0 0 0 0 5"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    ASSERT_FALSE(bottle->disenho.at(1).isNil());
    expectFigures(*box->disenho[0], 0, merged({{bottle->disenho[1], 0, 0, 0}}));
}

// The packs of the worked example in view 1: turned into the frame, back to front, code 3 shown
// with the design for code 4.
TEST(BoxContents, TurnedViewsFromTurnedCopies)
{
    auto pack = rectPack(3);
    auto box = contentsBox(1, 2, {pack}, {"0 0 0 0 3", "0 200 0 0 3"});
    box->addPackDrawings();
    expectFigures(*box->disenho[1], 0,
                  merged({{pack->disenho[3], 0, 0, 0}, {pack->disenho[3], 0, 200, 0}}));
    // View 3 (height, length, width): code 3 becomes 5, the packs rest on the tray's floor at
    // x = 200, so from x = 100, and y = 0, 200.
    expectFigures(*box->disenho[3], 0,
                  merged({{pack->disenho[4], 100, 0, 0}, {pack->disenho[4], 100, 200, 0}}));
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(marks(*box->disenho[k]), 0) << "view " << k;
    // The box and its prototype are unchanged.
    EXPECT_EQ(box->orientation, 0);
    EXPECT_EQ(pack->orientation, 3);
    ASSERT_EQ(box->PP.size(), 1u);

    // Alone in its box, the pack at x = 200 is turned too.
    auto alone = contentsBox(1, 1, {pack}, {"0 200 0 0 3"});
    alone->addPackDrawings();
    expectFigures(*alone->disenho[1], 0, merged({{pack->disenho[3], 0, 200, 0}}));

    // A box whose own orientation is a view still turns that view.
    auto turned = contentsBox(1, 2, {pack}, {"0 0 0 0 3", "0 200 0 0 3"});
    turned->orientation = 1;
    turned->addPackDrawings();
    expectFigures(*turned->disenho[1], 0,
                  merged({{pack->disenho[3], 0, 0, 0}, {pack->disenho[3], 0, 200, 0}}));
}

// Round packages in the turned views: cans and bottles alike lie as the turn lays them.
TEST(BoxContents, RoundPackagesInTurnedViews)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto cyl = roundPack(1, 3, 80, 200);
    auto bottle = roundPack(2, 3, 80, 200);
    auto box = contentsBox(2, 2, {cyl, bottle}, {"0 0 0 0 3", "1 100 0 0 3"});
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    // View 2 (length, height, width): both lie along y, the bottle drawn as the cylinder of that
    // pose. Turned frame: the can at (0, 0, 0), the bottle at (100, 0, 0), farther back and so
    // painted first.
    auto lying = bottle->clone();
    lying->orientation = 6;
    lying->drawCylinder();
    expectFigures(*box->disenho[2], 0,
                  merged({{lying->disenho.at(2), 100, 0, 0}, {cyl->disenho[2], 0, 0, 0}}));
    // View 1 keeps them upright: the bottle with its bottle drawing.
    expectFigures(*box->disenho[1], 0,
                  merged({{cyl->disenho[0], 0, 0, 0}, {bottle->disenho[0], 0, 100, 0}}));
    // The prototype keeps its own designs and code.
    EXPECT_EQ(bottle->orientation, 3);
    EXPECT_TRUE(bottle->disenho[2].isNil());
}

// A see-through case filled with round bottles, turned in every way: every point drawn lies within
// the turned case. Standing in a case laid on its side, they stuck out through its top.
TEST(BoxContents, RoundBottlesStayInsideTheTurnedCase)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto bottle = roundPack(2, 3, 100, 240);
    std::vector<std::string> entries;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            entries.push_back("0 " + std::to_string(100 * i) + " " + std::to_string(100 * j)
                              + " 0 3");
    auto box = caseOf(400, 300, 250, {bottle}, entries);
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectInsideTheCase(*box);
}

TEST(BoxContents, TurnedViewsOnlyForTraysAndSeeThroughCases)
{
    auto pack = rectPack(3);
    auto box = contentsBox(0, 1, {pack}, {"0 0 0 0 3"});
    box->addPackDrawings();
    EXPECT_FALSE(box->disenho[0]->elements.empty());
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(box->disenho[k]->elements.empty());
}

// A box without packages or entries gets translucent covers in its own view only.
TEST(BoxContents, EmptyBoxGetsCoversInItsOwnView)
{
    auto box = contentsBox(1, 0, {}, {});
    box->orientation = 2;
    box->addPackDrawings();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.empty(), k != 2) << "view " << k;
    for (const auto &face : box->disenho[2]->FSclosed) {
        EXPECT_EQ(face->FillColor, boxColour);
        EXPECT_EQ(face->BorderColor, Color {0});
        EXPECT_EQ(face->Fill, 25);
    }

    // Entries without packages, or packages without entries: no covers.
    for (auto box : {contentsBox(1, 2, {}, {"0 0 0 0 3", "0 100 0 0 3"}),
                     contentsBox(1, 1, {rectPack(3)}, {})}) {
        box->addPackDrawings();
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(box->disenho[k]->FSclosed.empty()) << "view " << k;
    }
}

// Views of a tray: back walls, then one group per package, then the front walls.
TEST(BoxContents, TrayGroupsInViewZero)
{
    auto pack = rectPack(3, 100, 100, 50);
    for (bool empty : {false, true}) {
        auto box = makeBox(1, 400, 300, 200, boxColour);
        box->count = 3;
        box->PP = {pack};
        box->slimPacks = {"0 0 0 0 3", "0 100 0 0 3", "0 200 0 0 3"};
        box->emptyTrays = empty;
        box->initBoxSketches();
        const GraphicDesign &view0 = *box->disenho[0];
        EXPECT_EQ(marks(view0), empty ? 2 : 5);
        EXPECT_EQ(view0.FSclosed.size(), empty ? 5u : 14u);
        EXPECT_EQ(view0.elements[2], "shape 2 ~");
        EXPECT_EQ(view0.elements.back(),
                  "shape " + std::to_string(view0.FSclosed.size() - 1) + " ~");
        for (int k = 1; k < 6; ++k) {
            EXPECT_EQ(box->disenho[k]->FSclosed.size(), empty ? 5u : 14u);
            EXPECT_EQ(marks(*box->disenho[k]), 0);
        }
    }
}

// A see-through case: packages, then the white covers, one mark closing them.
TEST(BoxContents, SeeThroughCaseCoversItsPackages)
{
    auto pack = rectPack(3, 100, 100, 50);
    auto box = makeBox(2, 400, 300, 200, boxColour);
    box->count = 2;
    box->PP = {pack};
    box->slimPacks = {"0 0 0 0 3", "0 100 0 0 3"};
    box->initBoxSketches();
    const GraphicDesign &view0 = *box->disenho[0];
    EXPECT_EQ(marks(view0), 3);
    ASSERT_EQ(view0.FSclosed.size(), 9u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(view0.FSclosed[i]->FillColor, RGB(255, 255, 255));
    for (size_t i = 6; i < 9; ++i)
        EXPECT_EQ(view0.FSclosed[i]->FillColor, RGB(255, 255, 255));
}

// A tray turned onto its end (views 3 and 5) has its floor in the far plane x = extheight and opens
// towards the viewer: its load rests on that floor, each package within the walls and on the one
// below it, and the farthest is painted first. Laid down by the turn with their bottoms at x = 0,
// the packages of a tray taller than its load floated outside its walls. A see-through case keeps
// its load against its face x = 0.
TEST(BoxContents, TrayOnItsEndHoldsItsLoad)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto pack = rectPack(3, 100.5, 80.2, 60.1);
    auto can = roundPack(1, 3, 80, 60.1);
    auto bottle = roundPack(2, 3, 80, 60.1);
    auto lyingCan = roundPack(1, 5, 60.1, 150.3);
    auto rectBottle = rectPack(3, 100.5, 80.2, 60.1);
    rectBottle->type = 3;
    rectBottle->cap = 0.2;
    rectBottle->initDrawings();
    // Each load is `depth` deep along the box's height, which views 3 and 5 lay along x.
    struct Case
    {
        const char *name;
        Ref<Package> package;
        double depth;
        std::vector<std::string> entries;
    } cases[] = {
        {"one pack", pack, 60.1, {"0 10 20 0 3"}},
        {"packs in two layers",
         pack,
         60.1,
         {"0 0 0 0 3", "0 0 0 60.1 3", "0 100.5 0 0 3", "0 100.5 0 60.1 3"}},
        {"packs, the top one listed first", pack, 60.1, {"0 0 0 60.1 3", "0 0 0 0 3"}},
        {"one can", can, 60.1, {"0 10 20 0 3"}},
        {"cans in two layers",
         can,
         60.1,
         {"0 0 0 60.1 3", "0 0 0 0 3", "0 80 0 0 3", "0 80 0 60.1 3"}},
        {"one round bottle", bottle, 60.1, {"0 10 20 0 3"}},
        {"round bottles in two layers", bottle, 60.1, {"0 0 0 60.1 3", "0 0 0 0 3"}},
        {"lying cans in two layers", lyingCan, 60.1, {"0 0 0 0 5", "0 0 0 60.1 5"}},
        {"rectangular bottles in two layers", rectBottle, 60.1, {"0 0 0 0 3", "0 0 0 60.1 3"}},
    };
    const double H = 300.3, wallHeight = 0.45;
    for (const auto &cs : cases) {
        for (int32_t type : {1, 2}) {
            const bool tray = type == 1;
            auto box = makeBox(type, 400, 300, H, boxColour);
            box->trayHeight = wallHeight;
            box->count = static_cast<int32_t>(cs.entries.size());
            box->PP = {cs.package};
            box->slimPacks = cs.entries;
            {
                // The record of the turned views holds where each package was merged.
                KeepTurnedViews keep;
                box->initBoxSketches();
            }
            EXPECT_TRUE(host.messages().empty());
            ASSERT_FALSE(box->keptTurnedViews.isNil()) << cs.name;
            for (int32_t k : {3, 5}) {
                SCOPED_TRACE(std::string(cs.name) + (tray ? " in a tray" : " in a case") + ", view "
                             + std::to_string(k));
                std::vector<TurnedViewsRecord::Merge> merges;
                for (const auto &m : box->keptTurnedViews->merges())
                    if (m.view == k)
                        merges.push_back(m);
                ASSERT_EQ(merges.size(), cs.entries.size());
                for (size_t i = 0; i < merges.size(); ++i) {
                    const auto &m = merges[i];
                    // In its column (same y and z): the packages between it and the floor, and
                    // every farther one painted before it, every nearer one after.
                    int below = 0;
                    for (size_t j = 0; j < merges.size(); ++j) {
                        const auto &n = merges[j];
                        if (j == i || n.y != m.y || n.z != m.z)
                            continue;
                        below += tray ? n.x > m.x : n.x < m.x;
                        const bool farther = n.x > m.x;
                        EXPECT_EQ(j < i, farther) << "package " << j << " and " << i;
                    }
                    const double x = tray ? H - (below + 1) * cs.depth : below * cs.depth;
                    EXPECT_NEAR(m.x, x, 1e-3) << "package " << i;
                    if (tray) {
                        EXPECT_GE(m.x, H * (1 - wallHeight) - 1e-3) << "package " << i;
                        EXPECT_LE(m.x + cs.depth, H + 1e-3) << "package " << i;
                    }
                }
                if (!tray)
                    continue;
                // Drawn there: between the back and the front walls.
                std::vector<Placed> placed;
                for (const auto &m : merges)
                    placed.push_back({m.design, m.x, m.y, m.z});
                const GraphicDesign want = merged(placed);
                expectFigures(*box->disenho[k], 3, want, true);
                EXPECT_EQ(box->disenho[k]->FSclosed.size(), 3 + want.FSclosed.size() + 2);
            }
        }
    }
}

// Two cans, and two round bottles, stacked along their axis in a see-through case turned every
// way: in each turned view the farther one is painted first, whichever entry is listed first.
// Laid down by the turn, they were ordered as if they stood (listed bottom first, views 3 and 5
// were wrong; top first, views 2 and 4).
TEST(BoxContents, StackedRoundPackagesFartherFirstInEveryTurnedView)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    const std::string lowerEntry = "0 0 0 0 3", upperEntry = "1 0 0 120.3 3";
    // The box's z lies along the turned x in views 3 and 5 (the upper one farther back), along
    // y or z in the others (the lower one farther back, or below).
    const std::array<bool, 6> upperFarther = {false, false, false, true, false, true};
    for (int32_t type : {1, 2}) {
        auto lower = roundPack(type, 3, 100, 120.3);
        auto upper = roundPack(type, 3, 100, 120.3);
        upper->c1 = RGB(240, 240, 40);
        upper->c4 = RGB(40, 40, 240);
        // Each one alone, at the same place: its turned views.
        auto lowerAlone = caseOf(400, 300, 250, {lower, upper}, {lowerEntry});
        auto upperAlone = caseOf(400, 300, 250, {lower, upper}, {upperEntry});
        lowerAlone->addPackDrawings();
        upperAlone->addPackDrawings();
        for (bool bottomFirst : {true, false}) {
            SCOPED_TRACE("type " + std::to_string(type) + (bottomFirst ? " bottom" : " top")
                         + " listed first");
            auto both = caseOf(400, 300, 250, {lower, upper},
                               bottomFirst ? std::vector {lowerEntry, upperEntry}
                                           : std::vector {upperEntry, lowerEntry});
            both->addPackDrawings();
            EXPECT_TRUE(host.messages().empty());
            for (int k = 1; k <= 5; ++k) {
                SCOPED_TRACE("view " + std::to_string(k));
                const GraphicDesign &farther =
                    *(upperFarther[k] ? upperAlone : lowerAlone)->disenho[k];
                const GraphicDesign &nearer =
                    *(upperFarther[k] ? lowerAlone : upperAlone)->disenho[k];
                expectFigures(*both->disenho[k], 0, farther, true);
                expectFigures(*both->disenho[k], farther.FSclosed.size(), nearer);
            }
        }
    }
}

// Rectangular bottles in a see-through case turned every way, standing and laid down by the
// report: every one is drawn in every view, within the case. A lying one is the plain pack of its
// pose, c1 on its length-by-width faces and c4 on the others; its own designs stay upright only.
TEST(BoxContents, RectangularBottlesLieAsPacksOfTheirPose)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto bottle = rectPack(3, 150.5, 100, 140);
    bottle->type = 3;
    bottle->cap = 0.2;
    bottle->c4 = RGB(230, 150, 40);
    bottle->initDrawings();
    // The pack of each pose, coloured as a lying bottle is.
    auto asPack = bottle->clone();
    asPack->c2 = asPack->c4;
    asPack->c3 = asPack->c4;
    asPack->drawRectangle();

    const std::vector<std::string> entries = {"0 0 0 0 3",     "0 200 0 0 4", "0 0 149.5 0 5",
                                              "0 200 160 0 6", "0 0 0 150 1", "0 200 0 150 2"};
    auto box = caseOf(400, 300, 310, {bottle}, entries);
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectInsideTheCase(*box);
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), 3 * entries.size()) << "view " << k;
    // A case just as wide as a bottle and little higher: standing through any turn, the bottles
    // would stick out of it in every view but 0 and 1.
    auto narrow = caseOf(400, 100, 145, {bottle}, {"0 0 0 0 3", "0 200 0 0 3"});
    narrow->addPackDrawings();
    expectInsideTheCase(*narrow);
    expectFigures(*box->disenho[0], 0,
                  merged({{bottle->disenho[2], 0, 0, 0},
                          {bottle->disenho[3], 200, 0, 0},
                          {asPack->disenho[4], 0, 149.5, 0},
                          {asPack->disenho[5], 200, 160, 0},
                          {asPack->disenho[0], 0, 0, 150},
                          {asPack->disenho[1], 200, 0, 150}}));

    // Placed, and turned: view 2 (length, height, width) lays a standing one along y (code 6) at
    // turned (0, 0, 0) and stands up one lying along y (code 3) at turned (200, 0, 160).
    auto standing = bottle->clone();
    auto lying = bottle->clone();
    lying->orientation = 6;
    lying->x = 200;
    lying->y = 160;
    auto placed = caseOf(400, 300, 310, {standing, lying}, {"0 0 0 0 3", "1 200 160 0 6"});
    placed->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    expectFigures(*placed->disenho[0], 0,
                  merged({{bottle->disenho[2], 0, 0, 0}, {asPack->disenho[5], 200, 160, 0}}));
    expectFigures(*placed->disenho[2], 0,
                  merged({{asPack->disenho[5], 0, 0, 0}, {bottle->disenho[2], 200, 0, 160}}));
    ASSERT_EQ(lying->disenho.size(), 7u);
    for (int d : {0, 1, 4, 5, 6})
        EXPECT_TRUE(lying->disenho[d]->FSclosed.empty()) << "design " << d;
}

// A round bottle lying along y in a box whose view 0 comes from its placed packages: view 0
// leaves its designs as [bottle, empty, lying along y], and a copy leaves the empty slot out.
// Each turned view still draws it with the design of its pose: along x in views 1 and 4, as the
// same packages give from slim pack entries. So for a bottle lying along x, and a cylinder whose
// only design is its own pose's.
TEST(BoxContents, PlacedRoundPackagesTurnedWithTheDesignOfTheirPose)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto alongY = roundPack(2, 6, 80, 200.5);
    auto alongX = roundPack(2, 5, 80, 200.5);
    auto cylinder = roundPack(1, 6, 80, 200.5);
    const std::vector<Ref<Package>> prototypes = {alongY, alongX, cylinder};
    const std::vector<std::string> entries = {"0 0 0 0 6", "1 0 200.5 0 5", "2 80 0 0 6",
                                              "0 160 0 0 6"};
    auto unplaced = contentsBox(2, 4, prototypes, entries);

    // Placed: one package per entry at its place; view 0 draws the bottles' lying designs into
    // their own records.
    std::vector<Ref<Package>> packages;
    for (const std::string &entry : entries)
        packages.push_back(unplaced->expandPP(entry, prototypes));
    packages[2]->disenho.clear();
    packages[2]->drawCylinder(); // [empty, empty, lying along y]
    auto placed = contentsBox(2, 4, packages, entries);
    unplaced->addPackDrawings();
    placed->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    ASSERT_TRUE(packages[0]->disenho.at(1).isNil());
    ASSERT_FALSE(packages[0]->disenho.at(2).isNil());
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        expectFigures(*placed->disenho[k], 0, *unplaced->disenho[k]);
    }

    // Alone, at the origin: the cylinder along x in views 1 and 4.
    auto lyingX = alongY->clone();
    lyingX->orientation = 5;
    lyingX->drawCylinder();
    auto alone = contentsBox(2, 1, {roundPack(2, 6, 80, 200.5)}, {"0 0 0 0 6"});
    alone->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    for (int k : {1, 4})
        expectFigures(*alone->disenho[k], 0, merged({{lyingX->disenho.at(1), 0, 0, 0}}));
}

// A kept record of the turned views is replayed only for packages whose designs sit in the same
// slots: a package holding the same designs without the empty slot before them draws its own.
TEST(BoxContents, TurnedViewsReplayedOnlyForTheSameDesignSlots)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    auto bottle = roundPack(2, 6, 80, 200.5);
    bottle->drawCylinder(); // [bottle, empty, lying along y]
    const std::vector<std::string> entries = {"0 0 0 0 6", "0 100 0 0 6"};
    auto kept = contentsBox(2, 2, {bottle}, entries);
    {
        KeepTurnedViews keep;
        kept->addPackDrawings();
    }
    ASSERT_FALSE(kept->keptTurnedViews.isNil());

    // The same designs, closed up: a copy of the package holding the very designs.
    auto closedUp = contentsBox(2, 2, {bottle->cloneSharingDrawings()}, entries);
    closedUp->keptTurnedViews = kept->keptTurnedViews;
    auto unrecorded = contentsBox(2, 2, {bottle->cloneSharingDrawings()}, entries);
    closedUp->addPackDrawings();
    unrecorded->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    for (int k = 1; k <= 5; ++k)
        expectFigures(*closedUp->disenho[k], 0, *unrecorded->disenho[k]);
}

// Thousands of packages take tenths of a second to record for the placed copies and to free in
// the turned views: a step at every package recorded and every few hundred freed.
TEST(BoxContents, TurnedViewsRecordAndFreeThousandsOfPackagesInSteps)
{
    RecordingHost host;
    ScopedHost scoped(&host);
    const int n = 1000;
    std::vector<Ref<Package>> packs;
    std::vector<std::string> entries;
    for (int i = 0; i < n; ++i) {
        packs.push_back(rectPack(3, 10, 10, 10));
        entries.push_back(std::to_string(i) + " " + Str(i % 40 * 10) + " " + Str(i / 40 * 10)
                          + " 0.5 3");
    }
    auto box = contentsBox(2, n, packs, entries);
    WorkLimits::Meter meter;
    KeepTurnedViews keep;
    int recording = 0, freeing = 0;
    WorkLimits::ScopedStepTrace trace([&](WorkLimits::Mark, const std::source_location &where) {
        const std::string_view f = where.function_name();
        recording += f.find("Inputs::of") != std::string_view::npos;
        freeing += f.find("releaseInSteps") != std::string_view::npos;
    });
    box->addPackDrawings();
    EXPECT_TRUE(host.messages().empty());
    ASSERT_FALSE(box->keptTurnedViews.isNil());
    EXPECT_GE(recording, n);
    // In each of the five views: the copies placed, once in the turned frame and once before it,
    // and the box's copies of its packages.
    EXPECT_GE(freeing, 5 * 3 * n / 256);
}
