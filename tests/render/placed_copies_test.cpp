// Placed copies of a box share its packages, their drawings and its turned views until something
// changes them: they must draw exactly as full copies do, and a change to one must reach no other.

#include "../read_report.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "records/box.h"
#include "records/package.h"
#include "records/pallet.h"
#include "render/box/turned_views.h"
#include "render/pallet/draw_pallet.h"

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path examples = std::filesystem::path(PALLET_TEST_DATA) / ".." / "examples";

std::string readText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every number in full, so that a difference in the last bit shows.
std::string hex(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

void describeStyle(std::ostringstream &s, const Object2D &o)
{
    s << " X" << hex(o.X()) << " Y" << hex(o.Y()) << " r" << hex(o.Rotation) << " s" << hex(o.Scale)
      << " f" << hex(o.Fill) << " b" << hex(o.Border) << " fc" << o.FillColor.rgb << " bc"
      << o.BorderColor.rgb << " w" << hex(o.BorderWidth);
}

// The design as its entries paint it: each entry with the whole state of its shape.
std::string describe(const GraphicDesign &d)
{
    std::ostringstream s;
    for (const std::string &text : d.elements) {
        const ElementEntry e = GraphicDesign::readEntry(text);
        s << text << ":";
        switch (e.kind) {
        case EntryKind::Shape: {
            const StraightShape &f = *d.FSclosed.at(e.index);
            describeStyle(s, f);
            for (const Segment &g : f.segments())
                s << " [" << g.order << " " << hex(g.x1) << " " << hex(g.y1) << " " << hex(g.x2)
                  << " " << hex(g.y2) << " " << hex(g.cx) << " " << hex(g.cy) << "]";
            break;
        }
        case EntryKind::Oval: {
            const CircleShape &c = *d.CSclosed.at(e.index);
            describeStyle(s, c);
            s << " " << hex(c.Width) << " " << hex(c.Height);
            break;
        }
        case EntryKind::Line: {
            const LineShape &l = *d.theLines.at(e.index);
            describeStyle(s, l);
            s << " " << hex(l.X2) << " " << hex(l.Y2);
            break;
        }
        case EntryKind::Text: {
            const TextShape &t = *d.texto.at(e.index);
            describeStyle(s, t);
            s << " '" << t.Text << "' " << t.TextFont << " " << hex(t.TextSize) << t.Bold
              << t.Italic << t.Underline;
            break;
        }
        case EntryKind::Other:
            break;
        }
        s << "\n";
    }
    return s.str();
}

// The two pallet views composed, and the views of every box that drew its own.
std::string composed(Pallet &pallet)
{
    std::string out;
    for (int32_t view : {0, 1}) {
        for (const Ref<Box> &b : pallet.caixa)
            b->visible = true;
        pallet.fullPallet(view, true);
        out += "pallet view " + std::to_string(view) + "\n" + describe(*pallet.disenho.at(view));
    }
    for (size_t i = 0; i < pallet.caixa.size(); ++i)
        for (size_t k = 0; k < pallet.caixa[i]->disenho.size(); ++k)
            if (const Ref<GraphicDesign> &v = pallet.caixa[i]->disenho[k])
                out +=
                    "box " + std::to_string(i) + " view " + std::to_string(k) + "\n" + describe(*v);
    return out;
}

class PlacedCopies : public testing::Test
{
protected:
    void SetUp() override { Globals::setStandardColours(); }

    Ref<Pallet> readReport(const std::string &text)
    {
        return testfiles::readReport(text, "placed_copies.xml");
    }

    RecordingHost host;
    ScopedHost scope {&host};
};

// The example of trays and see-through cases of every package type, turned every way, also in the
// older layout (the package elements are the packages), and two made to fail.
std::vector<std::pair<std::string, std::string>> reports()
{
    const std::string trays = readText(examples / "trays_and_see_through_cases.xml");
    std::string older = trays;
    for (size_t at = older.find("version=\"4.2\""); at != std::string::npos;
         at = older.find("version=\"4.2\"", at))
        older.replace(at, 13, "version=\"4.1\"");
    // A package whose design index is missing in a turned view: the drawing fails.
    const std::string failing = "<pallet><box version=\"4.2\"><box_type>1</box_type>"
                                "<extlength>400</extlength><extwidth>300</extwidth>"
                                "<extheight>200</extheight><count>2</count>"
                                "<package type=\"0\"><length>100</length><width>100</width>"
                                "<height>100</height></package>"
                                "<slimpack>0 0 0 0 9</slimpack><slimpack>0 100 0 0 3</slimpack>"
                                "</box><slimBoxes id=\"0\" o=\"1\"/><slimBoxes id=\"0\" x=\"400\"/>"
                                "</pallet>";
    return {{"trays and see-through cases", trays},
            {"older layout", older},
            {"block orientations", readText(examples / "block_pallet_orientations.xml")},
            {"one layer", readText(examples / "one_layer.xml")},
            {"failing contents", failing}};
}

} // namespace

TEST_F(PlacedCopies, DrawExactlyAsFullCopies)
{
    for (const auto &[name, text] : reports()) {
        Ref<Pallet> shared = readReport(text);
        ASSERT_FALSE(shared.isNil()) << name;
        // Full copies of every placed box: their own packages and designs, nothing replayed.
        Ref<Pallet> full = shared->clone();
        for (const Ref<Box> &b : full->caixa)
            ASSERT_FALSE(b->sharesPackages) << name;

        host.clear();
        const std::string fromShared = composed(*shared);
        const std::vector<std::string> sharedMessages = host.messages();
        host.clear();
        const std::string fromFull = composed(*full);
        EXPECT_EQ(sharedMessages, host.messages()) << name;
        EXPECT_EQ(fromShared, fromFull) << name;
        EXPECT_GT(fromShared.size(), 1000u) << name;
    }
}

TEST_F(PlacedCopies, ShareThePackagesAndTurnedViewsOfTheirBox)
{
    Ref<Pallet> p = readReport(readText(examples / "trays_and_see_through_cases.xml"));
    ASSERT_FALSE(p.isNil());
    // Placements 1 and 7 copy box element 1, a see-through case.
    const Ref<Box> a = p->caixa.at(1), b = p->caixa.at(7);
    ASSERT_EQ(a->type, 2);
    ASSERT_TRUE(a->sharesPackages);
    ASSERT_EQ(a->PP.size(), b->PP.size());
    for (size_t i = 0; i < a->PP.size(); ++i) {
        EXPECT_EQ(a->PP[i].get(), b->PP[i].get());
        // Equal to what a full copy holds, value by value and design by design.
        const Ref<Package> own = a->PP[i]->clone();
        EXPECT_TRUE(own->comparePack(a->PP[i]));
        EXPECT_EQ(own->disenho.size(), a->PP[i]->disenho.size());
    }
    ASSERT_FALSE(a->keptTurnedViews.isNil());
    EXPECT_EQ(a->keptTurnedViews.get(), b->keptTurnedViews.get());

    // The copies draw their turned views from the kept record: emptied, it empties them all,
    // while a full copy draws its packages.
    const Ref<Box> full = a->clone();
    const_cast<std::vector<TurnedViewsRecord::Merge> &>(a->keptTurnedViews->merges()).clear();
    a->initBoxSketches();
    full->initBoxSketches();
    for (size_t k = 1; k <= 5; ++k)
        EXPECT_LT(a->disenho.at(k)->elements.size(), full->disenho.at(k)->elements.size()) << k;
    // Drawing left the packages shared (view 0 is drawn from the slim pack entries).
    EXPECT_EQ(a->PP.at(0).get(), b->PP.at(0).get());
}

TEST_F(PlacedCopies, AChangeToOneCopyReachesNoOther)
{
    const std::string trays = readText(examples / "trays_and_see_through_cases.xml");

    // Each routine that changes a box's packages, run on placement 1 only; placement 7 is a copy
    // of the same box and must stay as a fresh read gives it.
    struct Case
    {
        const char *name;
        void (*change)(Pallet &p, Box &box);
    };
    const Case cases[] = {
        {"reorderBox3D",
         [](Pallet &, Box &box) {
             box.orientation = 3;
             box.count = static_cast<int32_t>(box.PP.size());
             box.reorderBox3D();
         }},
        {"flipPP",
         [](Pallet &, Box &box) {
             box.orientation = 5;
             box.count = static_cast<int32_t>(box.PP.size());
             box.flipPP();
         }},
        {"eraseDrawings",
         [](Pallet &p, Box &) {
             p.caixa.resize(2);
             p.eraseDrawings();
         }},
        {"contents of aligned packages",
         [](Pallet &, Box &box) {
             // One entry per package, so view 0 is drawn from the packages themselves.
             box.slimPacks.resize(box.PP.size(), "0 0 0 0 3||6");
             for (std::string &entry : box.slimPacks)
                 entry = "0 0 0 0 1||6";
             box.count = static_cast<int32_t>(box.PP.size());
             box.addPackDrawings();
         }},
        {"ownPackages then a direct change",
         [](Pallet &, Box &box) {
             box.ownPackages();
             box.PP.at(0)->length = 1.5;
             box.PP.at(0)->orientation = 2;
         }},
    };
    for (const Case &c : cases) {
        Ref<Pallet> p = readReport(trays);
        Ref<Pallet> fresh = readReport(trays);
        ASSERT_FALSE(p.isNil());
        const Ref<Box> changed = p->caixa.at(1), other = p->caixa.at(7);
        const std::vector<Ref<Package>> before = other->PP;
        c.change(*p, *changed);

        ASSERT_EQ(other->PP.size(), fresh->caixa.at(7)->PP.size()) << c.name;
        for (size_t i = 0; i < other->PP.size(); ++i) {
            const Package &now = *other->PP[i];
            const Package &expected = *fresh->caixa.at(7)->PP[i];
            EXPECT_EQ(other->PP[i].get(), before[i].get()) << c.name;
            EXPECT_EQ(now.orientation, expected.orientation) << c.name;
            EXPECT_EQ(now.length, expected.length) << c.name;
            EXPECT_EQ(now.border, expected.border) << c.name;
            ASSERT_EQ(now.disenho.size(), expected.disenho.size()) << c.name;
            for (size_t k = 0; k < now.disenho.size(); ++k)
                EXPECT_EQ(describe(*now.disenho[k]), describe(*expected.disenho[k])) << c.name;
        }
        // The changed copy holds packages of its own now.
        EXPECT_FALSE(changed->sharesPackages) << c.name;
        EXPECT_NE(changed->PP.at(0).get(), other->PP.at(0).get()) << c.name;

        // And the other copy still draws as a fresh read does.
        other->initBoxSketches();
        const Ref<Box> reference = fresh->caixa.at(7);
        reference->initBoxSketches();
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(describe(*other->disenho.at(k)), describe(*reference->disenho.at(k)))
                << c.name << " view " << k;
    }
}

TEST_F(PlacedCopies, AChangedCopyDrawsItsOwnTurnedViews)
{
    Ref<Pallet> p = readReport(readText(examples / "trays_and_see_through_cases.xml"));
    ASSERT_FALSE(p.isNil());
    // Packs stacked in a see-through case: how they hide each other when turned depends on
    // their sizes.
    Ref<Pallet> stacked = readReport(
        "<pallet><box version=\"4.2\"><box_type>2</box_type><extlength>400</extlength>"
        "<extwidth>300</extwidth><extheight>200</extheight><count>3</count>"
        "<package type=\"0\"><length>100</length><width>100</width><height>100</height></package>"
        "<slimpack>0 0 0 0 3</slimpack><slimpack>0 0 0 100 3</slimpack>"
        "<slimpack>0 100 100 0 3</slimpack></box><slimBoxes/></pallet>");
    ASSERT_FALSE(stacked.isNil());

    // Changed after the record was kept: a package size, a design drawn anew or swapped, an entry
    // moved, a package code.
    const std::vector<void (*)(Box &)> changes = {
        [](Box &b) { b.PP.at(0)->height = 300.5; },
        [](Box &b) { b.PP.at(0)->drawRectangle(); },
        [](Box &b) { b.PP.at(0)->disenho.at(2) = b.PP.at(0)->disenho.at(0); },
        [](Box &b) { b.slimPacks.at(0) = "0 0.3 0 0 3"; },
        [](Box &b) { b.PP.at(0)->orientation = 4; },
    };
    // A tray of packs, a see-through case of cans and the stacked packs.
    for (const Ref<Box> &box : {p->caixa.at(2), p->caixa.at(1), stacked->caixa.at(0)})
        for (size_t n = 0; n < changes.size(); ++n) {
            ASSERT_FALSE(box->keptTurnedViews.isNil());
            const Ref<Box> copy = box->placedCopy();
            copy->ownPackages();
            changes[n](*copy);
            // The same change on a full copy, which has no record to draw from.
            const Ref<Box> full = box->clone();
            full->keptTurnedViews = nullptr;
            changes[n](*full);
            copy->initBoxSketches();
            full->initBoxSketches();
            for (size_t k = 1; k <= 5; ++k)
                EXPECT_EQ(describe(*copy->disenho.at(k)), describe(*full->disenho.at(k)))
                    << box->code << " change " << n << " view " << k;
        }
}

namespace {

// A group's figures as they paint, one line each.
std::vector<std::string> describeFigures(const Group2D &group)
{
    std::vector<std::string> out;
    for (const Ref<Object2D> &item : group.items()) {
        std::ostringstream s;
        if (const auto *f = dynamic_cast<const StraightShape *>(item.get())) {
            describeStyle(s, *f);
            for (const Segment &g : f->segments())
                s << " [" << g.order << " " << hex(g.x1) << " " << hex(g.y1) << " " << hex(g.x2)
                  << " " << hex(g.y2) << " " << hex(g.cx) << " " << hex(g.cy) << "]";
        }
        out.push_back(s.str());
    }
    return out;
}

// The figures of each element group of a pallet design, by the entry that paints each (the
// group's item of the same number paints it too): the empty pallet first, then one group per box.
std::vector<std::vector<size_t>> figuresByGroup(const GraphicDesign &d)
{
    std::vector<std::vector<size_t>> groups(1);
    for (size_t i = 0; i < d.elements.size(); ++i) {
        const ElementEntry e = GraphicDesign::readEntry(d.elements[i]);
        if (e.kind == EntryKind::Shape)
            groups.back().push_back(i);
        if (e.marked)
            groups.emplace_back();
    }
    return groups;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Round bottles in a tray placed four times side by side, and once turned.
const char *placedBottleTrays =
    "<pallet unit=\"0\"><palletlength>1200</palletlength><palletwidth>800</palletwidth>"
    "<palletheight>144</palletheight><box version=\"4.2\"><box_type>1</box_type>"
    "<extlength>400</extlength><extwidth>300</extwidth><extheight>260</extheight><count>3</count>"
    "<package type=\"2\"><height>250.3</height><diameter>66.1</diameter><body>0.6</body>"
    "<cap>0.2</cap></package><slimpack>0 0 0 0 3</slimpack><slimpack>0 66.1 0 0 3</slimpack>"
    "<slimpack>0 132.2 75.3 0 3</slimpack></box><slimBoxes x=\"0\"/><slimBoxes x=\"400.1\"/>"
    "<slimBoxes x=\"800.2\"/><slimBoxes x=\"0\" y=\"300.3\"/><slimBoxes x=\"400.1\" "
    "y=\"300.3\" o=\"2\"/></pallet>";

} // namespace

TEST_F(PlacedCopies, DrawnCopiesShareTheirPointsAndChangeApart)
{
    // The pallet's design and the group the window paints hold a copy of every figure of every
    // placed tray: the copies of one figure read one block of points, and a change to any of
    // them, or to the figure of the tray's view they come from, reaches no other.
    enum Where { Painted, Design, View };
    for (Where where : {Painted, Design, View}) {
        SCOPED_TRACE(where);
        Ref<Pallet> p = readReport(placedBottleTrays);
        ASSERT_FALSE(p.isNil());
        Picture picture(600, 400);
        Drafting::drawNewPallet(picture.graphics(), p, p->boxperheight, 0);
        GraphicDesign &design = *p->disenho.at(0);
        const Group2D &group = *p->fullPalletDWG.at(0);
        auto figure = [&design](size_t entry) {
            return design.FSclosed.at(GraphicDesign::readEntry(design.elements.at(entry)).index);
        };
        const std::vector<std::vector<size_t>> trays = figuresByGroup(design);
        ASSERT_GE(trays.size(), 6u);
        const std::vector<size_t> &first = trays[1];
        ASSERT_GT(first.size(), 20u);

        // The trays placed alike: figure by figure, every copy reads the same points.
        for (size_t t : {2, 3, 4}) {
            ASSERT_EQ(trays[t].size(), first.size());
            for (size_t j = 0; j < first.size(); ++j) {
                const void *points = figure(first[j])->points().address();
                EXPECT_EQ(figure(trays[t][j])->points().address(), points) << t << " " << j;
                const auto *painted =
                    dynamic_cast<const StraightShape *>(group.Item(int32_t(trays[t][j])).get());
                ASSERT_NE(painted, nullptr);
                EXPECT_EQ(painted->points().address(), points) << t << " " << j;
            }
        }

        const Ref<GraphicDesign> view = p->caixa.at(0)->disenho.at(0);
        const std::vector<std::string> designBefore = lines(describe(design));
        const std::vector<std::string> groupBefore = describeFigures(group);
        const std::string viewBefore = describe(*view);
        const size_t j = first.size() / 2;
        switch (where) {
        case Painted: {
            const Ref<Object2D> item = group.Item(int32_t(first[j]));
            item->setX(item->X() + 3.3);
            break;
        }
        case Design:
            figure(first[j])->AddLine(1, 2, 3, 4);
            break;
        case View:
            view->FSclosed.at(j % view->FSclosed.size())->setY(-7.1);
            break;
        }

        // Only what was changed reads anything new.
        const std::vector<std::string> designAfter = lines(describe(design));
        const std::vector<std::string> groupAfter = describeFigures(group);
        ASSERT_EQ(groupAfter.size(), groupBefore.size());
        for (size_t i = 0; i < groupAfter.size(); ++i) {
            if (!(where == Painted && i == first[j])) {
                EXPECT_EQ(groupAfter[i], groupBefore[i]) << "item " << i;
            }
            if (!(where == Design && i == first[j])) {
                EXPECT_EQ(designAfter.at(i), designBefore.at(i)) << "entry " << i;
            }
        }
        if (where != View) {
            EXPECT_EQ(describe(*view), viewBefore);
        }
    }
}

namespace {

// The load of a report whose boxes are all placed ("slimBoxes" with every attribute), with each
// placement turned into a box element of its own at that place: the same boxes, unplaced.
std::string unplaced(const std::string &placed)
{
    std::vector<std::string> boxes;
    for (size_t at = placed.find("<box "); at != std::string::npos; at = placed.find("<box ", at)) {
        const size_t end = placed.find("</box>", at);
        boxes.push_back(placed.substr(at, end - at));
        at = end;
    }
    std::string out = placed.substr(0, placed.find("<box "));
    const std::regex placement("<slimBoxes id=\"(\\d+)\" x=\"([^\"]*)\" y=\"([^\"]*)\" "
                               "z=\"([^\"]*)\" o=\"(\\d)\" l=\"(\\d+)\"/>");
    for (std::sregex_iterator m(placed.begin(), placed.end(), placement), end; m != end; ++m)
        out += boxes.at(std::stoul((*m)[1])) + "<x0>" + (*m)[2].str() + "</x0><y0>" + (*m)[3].str()
            + "</y0><z0>" + (*m)[4].str() + "</z0><orientation0>" + (*m)[5].str()
            + "</orientation0><layer>" + (*m)[6].str() + "</layer></box>";
    return out + "</pallet>";
}

const std::string palletHead = "<pallet unit=\"0\"><palletlength>1200</palletlength>"
                               "<palletwidth>800</palletwidth><palletheight>144</palletheight>";

// Six placements of box elements 0 and 1 in turns: side by side, upright, laid on their sides and
// stacked.
std::string placedTwice(const std::string &first, const std::string &second)
{
    return palletHead + first + second
        + "<slimBoxes id=\"0\" x=\"0\" y=\"0\" z=\"0\" o=\"0\" l=\"1\"/>"
          "<slimBoxes id=\"1\" x=\"400\" y=\"0\" z=\"0\" o=\"0\" l=\"1\"/>"
          "<slimBoxes id=\"0\" x=\"0\" y=\"300\" z=\"0\" o=\"3\" l=\"1\"/>"
          "<slimBoxes id=\"1\" x=\"400\" y=\"300\" z=\"0\" o=\"3\" l=\"1\"/>"
          "<slimBoxes id=\"1\" x=\"0\" y=\"0\" z=\"300\" o=\"2\" l=\"2\"/>"
          "<slimBoxes id=\"0\" x=\"400\" y=\"0\" z=\"300\" o=\"2\" l=\"2\"/></pallet>";
}

// A tray of four packs whose walls reach `height` of its own.
std::string tray(const char *height)
{
    return std::string("<box unit=\"0\" version=\"4.2\"><box_code>[T]</box_code>")
        + "<box_type>1</box_type><extlength>400</extlength><extwidth>300</extwidth>"
        + "<extheight>150</extheight><colour>#B48C5A</colour><count>4</count>" + "<trayHeight>"
        + height + "</trayHeight>"
        + "<package unit=\"0\" type=\"0\"><length>100</length><width>100</width>"
        + "<height>140</height><orientation>3</orientation></package>"
        + "<slimpack>0 300 0 0 3</slimpack><slimpack>0 300 200 0 3</slimpack>"
        + "<slimpack>0 0 0 0 3</slimpack><slimpack>0 0 200 0 3</slimpack></box>";
}

// A see-through case of the older layout: its package elements are its packages, at their own
// places and codes, whatever its slim pack entries say.
struct Placed
{
    const char *x, *y, *z, *code;
};
std::string olderCase(int type, const std::vector<Placed> &packages)
{
    std::string s = "<box unit=\"0\" version=\"4.1\"><box_code>[C]</box_code>"
                    "<box_type>2</box_type><extlength>400</extlength><extwidth>300</extwidth>"
                    "<extheight>250</extheight><colour>#A0A0A0</colour><count>"
        + std::to_string(packages.size()) + "</count>";
    for (const Placed &p : packages)
        s += "<package unit=\"0\" type=\"" + std::to_string(type)
            + "\"><length>100</length><width>80</width><height>140</height>"
              "<diameter>90</diameter><body>0.6</body><cap>0.2</cap><cap_diam>0.45</cap_diam>"
              "<orientation>"
            + p.code + "</orientation><x>" + p.x + "</x><y>" + p.y + "</y><z>" + p.z + "</z>"
            + "</package>";
    for (size_t k = 0; k < packages.size(); ++k)
        s += "<slimpack>0 " + std::to_string(k * 100) + " 0 0 3</slimpack>";
    return s + "</box>";
}

QImage painted(const Ref<Pallet> &pallet, int32_t view)
{
    Picture picture(700, 500);
    Drafting::drawNewPallet(picture.graphics(), pallet, 0, view);
    return picture.image().copy();
}

} // namespace

TEST_F(PlacedCopies, DrawExactlyAsTheSameBoxesUnplaced)
{
    // A placed box without views of its own borrows those of an equal box drawn before it only
    // where they are what it would draw itself.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"trays whose walls differ", placedTwice(tray("0.3"), tray("1.0"))},
        {"trays of the default walls and of walls half as high",
         placedTwice(tray("0"), tray("0.5"))},
        {"packs of the older layout at other places",
         placedTwice(olderCase(0, {{"0", "0", "0", "3"}, {"100", "0", "0", "3"}}),
                     olderCase(0, {{"200", "100", "0", "3"}, {"0", "150", "0", "3"}}))},
        {"packs of the older layout in another pose",
         placedTwice(olderCase(0, {{"0", "0", "0", "3"}, {"200", "0", "0", "3"}}),
                     olderCase(0, {{"0", "0", "0", "1"}, {"200", "0", "0", "2"}}))},
        {"round bottles of the older layout in other poses",
         placedTwice(olderCase(2, {{"0", "0", "0", "6"}, {"200", "0", "0", "5"}}),
                     olderCase(2, {{"0", "0", "0", "6"}, {"200", "0", "0", "3"}}))},
        {"rectangular bottles of the older layout in other poses",
         placedTwice(olderCase(3, {{"0", "0", "0", "6"}, {"200", "0", "0", "1"}}),
                     olderCase(3, {{"0", "0", "0", "6"}, {"200", "0", "0", "3"}}))},
        {"cans of the older layout at other places and poses",
         placedTwice(olderCase(1, {{"0", "0", "0", "3"}, {"200", "0", "0", "5"}}),
                     olderCase(1, {{"0", "100", "0", "3"}, {"200", "0", "0", "6"}}))},
    };
    // The examples, whose placements give every attribute.
    for (const auto &report : reports())
        if (report.first != "failing contents")
            cases.push_back(report);
    // One package moved by a tenth along one axis.
    const Placed tenth[] = {{"0.1", "0", "0", "3"}, {"0", "0.1", "0", "3"}, {"0", "0", "0.1", "3"}};
    for (const Placed &moved : tenth)
        cases.emplace_back(std::string("packs of the older layout a tenth apart: ") + moved.x + " "
                               + moved.y + " " + moved.z,
                           placedTwice(olderCase(0, {{"0", "0", "0", "3"}, {"200", "0", "0", "3"}}),
                                       olderCase(0, {moved, {"200", "0", "0", "3"}})));
    for (const auto &[name, text] : cases) {
        Ref<Pallet> placed = readReport(text);
        Ref<Pallet> own = readReport(unplaced(text));
        ASSERT_FALSE(placed.isNil()) << name;
        ASSERT_FALSE(own.isNil()) << name;
        ASSERT_EQ(placed->caixa.size(), own->caixa.size()) << name;
        for (int32_t view : {0, 1}) {
            EXPECT_TRUE(painted(placed, view) == painted(own, view)) << name << ", view " << view;
            EXPECT_EQ(describe(*placed->disenho.at(view)), describe(*own->disenho.at(view)))
                << name << ", view " << view;
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

namespace {

// A see-through case of a pack, a can, a round and a rectangular bottle, placed from its slim pack
// entries (one laid down), as a report with placements gives it: with the record of its turned
// views.
const std::string mixedCase =
    "<pallet><box version=\"4.2\"><box_type>2</box_type><extlength>400</extlength>"
    "<extwidth>300</extwidth><extheight>250</extheight><count>5</count>"
    "<package type=\"0\"><length>100</length><width>80</width><height>140</height></package>"
    "<package type=\"1\"><diameter>90</diameter><height>140</height></package>"
    "<package type=\"2\"><diameter>90</diameter><height>200</height><body>0.6</body>"
    "<cap>0.2</cap><cap_diam>0.45</cap_diam></package>"
    "<package type=\"3\"><length>90</length><width>70</width><height>200</height>"
    "<body>0.6</body><cap>0.2</cap><cap_diam>0.45</cap_diam></package>"
    "<slimpack>0 0 0 0 3</slimpack><slimpack>1 100 0 0 3</slimpack>"
    "<slimpack>2 200 0 0 3</slimpack><slimpack>3 300 0 0 3</slimpack>"
    "<slimpack>0 0 100 0 1</slimpack></box><slimBoxes/></pallet>";

// Box views 1 to 5, drawn.
std::string turnedViewsOf(Box &box)
{
    box.initBoxSketches();
    std::string out;
    for (size_t k = 1; k <= 5; ++k)
        out += "view " + std::to_string(k) + "\n" + describe(*box.disenho.at(k));
    return out;
}

void eachPackage(Box &box, const std::function<void(Package &)> &change)
{
    for (const Ref<Package> &p : box.PP)
        change(*p);
}

} // namespace

TEST_F(PlacedCopies, AChangeToAnyInputOfTheTurnedViewsDrawsThemAfresh)
{
    Ref<Pallet> p = readReport(mixedCase);
    ASSERT_FALSE(p.isNil());
    const Ref<Box> box = p->caixa.at(0);
    ASSERT_FALSE(box->keptTurnedViews.isNil());
    ASSERT_EQ(box->PP.size(), 4u);
    // The record of the box as read, without its merges: replayed, it draws no package, so a
    // replay shows whether or not the change shows in the views.
    auto hollowRecord = [&box] {
        return makeRef<TurnedViewsRecord>(box->keptTurnedViews->inputs(),
                                          std::vector<TurnedViewsRecord::Merge>());
    };
    auto fresh = [&box] {
        const Ref<Box> full = box->clone();
        full->keptTurnedViews = nullptr;
        return full;
    };
    {
        // Unchanged, a copy replays it.
        const Ref<Box> copy = box->placedCopy();
        copy->keptTurnedViews = hollowRecord();
        ASSERT_NE(turnedViewsOf(*copy), turnedViewsOf(*fresh()));
    }

    // Each input the record keeps, changed on a placed copy and on a full copy that has no record.

    using Change = std::function<void(Box &)>;
    auto package = [](void (*change)(Package &)) -> Change {
        return [change](Box &b) { eachPackage(b, change); };
    };
    const std::vector<std::pair<const char *, Change>> changes = {
        {"box length", [](Box &b) { b.extlength += 0.1; }},
        {"box width", [](Box &b) { b.extwidth += 0.1; }},
        {"box height", [](Box &b) { b.extheight += 0.1; }},
        {"box type", [](Box &b) { b.type = 1; }},
        {"box unit", [](Box &b) { b.unit = 1; }},
        {"count", [](Box &b) { b.count = 4; }},
        {"a package more", [](Box &b) { b.PP.push_back(b.PP.at(1)->clone()); }},
        {"a package less", [](Box &b) { b.PP.pop_back(); }},
        {"amount", package([](Package &q) { q.amount = 2; })},
        {"c1", package([](Package &q) { q.c1 = RGB(10, 20, 30); })},
        {"c2", package([](Package &q) { q.c2 = RGB(10, 20, 30); })},
        {"c3", package([](Package &q) { q.c3 = RGB(10, 20, 30); })},
        {"c4", package([](Package &q) { q.c4 = RGB(10, 20, 30); })},
        {"heightAllowed", package([](Package &q) { q.heightAllowed = !q.heightAllowed; })},
        {"lengthAllowed", package([](Package &q) { q.lengthAllowed = !q.lengthAllowed; })},
        {"widthAllowed", package([](Package &q) { q.widthAllowed = !q.widthAllowed; })},
        {"package orientation code", package([](Package &q) { q.orientation = 1; })},
        {"package type", package([](Package &q) { q.type = q.type == 0 ? 3 : 0; })},
        {"package unit", package([](Package &q) { q.unit = 1; })},
        {"box of the package", package([](Package &q) { q.boxPack = makeRef<Box>(); })},
        {"body", package([](Package &q) { q.body += 0.1; })},
        {"cap", package([](Package &q) { q.cap += 0.1; })},
        {"cap_diam", package([](Package &q) { q.cap_diam += 0.1; })},
        {"diameter", package([](Package &q) { q.diameter += 0.1; })},
        {"package height", package([](Package &q) { q.height += 0.1; })},
        {"package length", package([](Package &q) { q.length += 0.1; })},
        {"package width", package([](Package &q) { q.width += 0.1; })},
        {"shippingCost", package([](Package &q) { q.shippingCost += 0.1; })},
        {"volume", package([](Package &q) { q.volume += 0.1; })},
        {"weight", package([](Package &q) { q.weight += 0.1; })},
        {"x", package([](Package &q) { q.x += 0.1; })},
        {"x1", package([](Package &q) { q.x1 += 0.1; })},
        {"x2", package([](Package &q) { q.x2 += 0.1; })},
        {"y", package([](Package &q) { q.y += 0.1; })},
        {"y1", package([](Package &q) { q.y1 += 0.1; })},
        {"y2", package([](Package &q) { q.y2 += 0.1; })},
        {"z", package([](Package &q) { q.z += 0.1; })},
        {"package extent", package([](Package &q) { q.border.assign(6, 0.1); })},
        {"package extent emptied", package([](Package &q) { q.border.clear(); })},
        {"package code", package([](Package &q) { q.code = "P"; })},
        {"package currency", package([](Package &q) { q.currency = "EUR"; })},
        {"package description", package([](Package &q) { q.description = "D"; })},
        {"a design drawn anew",
         package([](Package &q) { q.disenho.at(0) = q.disenho.at(0)->clone(); })},
        {"a design less", package([](Package &q) { q.disenho.pop_back(); })},
        {"an empty design slot before the designs",
         package([](Package &q) { q.disenho.insert(q.disenho.begin(), nullptr); })},
        {"a design handed to the next package",
         [](Box &b) {
             std::vector<Ref<GraphicDesign>> &from = b.PP.at(0)->disenho;
             std::vector<Ref<GraphicDesign>> &to = b.PP.at(1)->disenho;
             to.insert(to.begin(), from.back());
             from.pop_back();
         }},
        {"a slim pack entry", [](Box &b) { b.slimPacks.at(1) = "1 100.5 0 0 3"; }},
        {"a slim pack entry more", [](Box &b) { b.slimPacks.push_back("1 0 200 0 3"); }},
    };
    for (const auto &[name, change] : changes) {
        const Ref<Box> copy = box->placedCopy();
        copy->ownPackages();
        change(*copy);
        copy->keptTurnedViews = hollowRecord();
        const Ref<Box> full = fresh();
        change(*full);
        EXPECT_TRUE(turnedViewsOf(*copy) == turnedViewsOf(*full)) << name;
    }
}
