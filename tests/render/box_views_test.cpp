// Box views by box type: which shapes and entries each view gets, group end marks, tape defaults
// and face shades.

#include "box_test_support.h"
#include "render/box/box_geometry.h"

#include <gtest/gtest.h>
#include <limits>

using namespace boxtest;

namespace {

// Box colour for most tests; the seam fill and the see-through case's own faces are checked
// against it.
const Color colour = RGB(200, 100, 50);

// Builds the expected element names in view order, e.g. n = 3 gives "shape 0", "shape 1", "shape
// 2".
std::vector<std::string> shapeEntries(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("shape " + std::to_string(i));
    return v;
}

// Appends "text from" up to "text from+n-1", so from = 5, n = 5 adds "text 5" to "text 9",
// continuing view 0's numbering after its second group.
void appendTexts(std::vector<std::string> &v, int from, int n)
{
    for (int i = from; i < from + n; ++i)
        v.push_back("text " + std::to_string(i));
}

// Expected sizes of a view's figure, line and text lists.
struct Counts
{
    size_t figures, lines, texts;
};

// Every view checked here must also leave CSclosed empty; the trace tags each failure with the
// view index.
void expectCounts(const GraphicDesign &d, Counts want, int view)
{
    SCOPED_TRACE("view " + std::to_string(view));
    EXPECT_EQ(d.FSclosed.size(), want.figures);
    EXPECT_EQ(d.theLines.size(), want.lines);
    EXPECT_EQ(d.texto.size(), want.texts);
    EXPECT_TRUE(d.CSclosed.empty());
}

} // namespace

TEST(BoxViews, SlottedCaseViewsAndTape)
{
    // Type 0 is the slotted case; this code string gives views 0 and 1 the five texts counted
    // below.
    auto box = makeBox(0, 400, 300, 200, colour, "A[12](345)");
    box->initBoxSketches();

    ASSERT_EQ(box->disenho.size(), 6u);
    // Views 0 and 1 list three figures, then the seam line, then five texts, in that order.
    for (int k = 0; k < 2; ++k) {
        const GraphicDesign &d = *box->disenho[k];
        expectCounts(d, {3, 1, 5}, k);
        auto want = shapeEntries(3);
        want.push_back("line 0");
        appendTexts(want, 0, 5);
        EXPECT_EQ(d.elements, want);
        // Nine group items: 3 figures + 1 line + 5 texts.
        EXPECT_EQ(box->closedRSCdwg[k]->Count(), 9);
        // The group holds the view's own seam and labels (nothing reads it), copies of the rest.
        EXPECT_EQ(box->closedRSCdwg[k]->Item(3).get(), d.theLines[0].get());
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(box->closedRSCdwg[k]->Item(4 + t).get(), d.texto[t].get());
        // The group's first figure is a separate object from the view's own, unlike the seam and
        // texts above.
        EXPECT_NE(box->closedRSCdwg[k]->Item(0).get(), d.FSclosed[0].get());
    }
    // Views 2 to 5 carry four figures and nothing else, and their groups hold exactly those four.
    for (int k = 2; k < 6; ++k) {
        const GraphicDesign &d = *box->disenho[k];
        expectCounts(d, {4, 0, 0}, k);
        EXPECT_EQ(d.elements, shapeEntries(4));
        EXPECT_EQ(box->closedRSCdwg[k]->Count(), 4);
    }

    // One tape design per view, each of two strips.
    ASSERT_EQ(box->cintas.size(), 6u);
    for (const auto &tape : box->cintas) {
        EXPECT_EQ(tape->elements, shapeEntries(2));
        for (const auto &strip : tape->FSclosed) {
            // Strips are filled at 75 with the tape colour and outlined in black at 100, 1 wide in
            // unit 0.
            EXPECT_EQ(strip->Fill, 75);
            EXPECT_EQ(strip->FillColor, box->tape_col);
            EXPECT_EQ(strip->BorderColor, Color {0});
            EXPECT_EQ(strip->Border, 100);
            EXPECT_EQ(strip->BorderWidth, 1);
        }
    }
    // The seam line: 5 mm wide, black over the box colour.
    const LineShape &seam = *box->disenho[0]->theLines[0];
    EXPECT_EQ(seam.BorderWidth, 5);
    EXPECT_EQ(seam.BorderColor, Color {0});
    EXPECT_EQ(seam.FillColor, colour);
}

TEST(BoxViews, RebuildDrawsTheSameViewsAndKeepsSixTapeDesigns)
{
    auto box = makeBox(0, 400, 300, 200, colour, "[7]");
    box->initBoxSketches();
    // Values from the first build, which the second must leave as they are.
    const double tapeWidth = box->tape_w;
    const Color tapeColour = box->tape_col;
    const auto firstTape = box->cintas[0];

    box->initBoxSketches();
    EXPECT_EQ(box->tape_w, tapeWidth);
    EXPECT_EQ(box->tape_col, tapeColour);
    ASSERT_EQ(box->cintas.size(), 6u);
    // A second build must not grow the list beyond six.
    EXPECT_NE(box->cintas[0], firstTape); // replaced, not appended
    EXPECT_EQ(box->disenho[2]->FSclosed.size(), 4u);
    // The vector groups collect a second copy of the shapes.
    EXPECT_EQ(box->closedRSCdwg[2]->Count(), 8);
    EXPECT_EQ(box->closedRSCdwg[0]->Count(), 5 + 5);
}

TEST(BoxViews, TapeWidthDefaultsPerUnitAndCapAtWidth)
{
    struct Case
    {
        int32_t unit;
        double tapeWidth, width, expected;
    };
    // Traced: unit 0 with no preset gives 50.8 at width 300 but 40 at width 40, capped at the
    // width; presets 0.05 in unit 1 and 0.03 in unit 2 become 5.08 and 2.0, while 0.5 in unit 2
    // and 1 in unit 0 stay; unit 3 gives 0 unless preset, and its preset 500 is capped to 300.
    const Case cases[] = {
        {0, 0, 40, 40}, {0, 0, 300, 50.8},  {1, 0.05, 30, 5.08}, {2, 0.03, 12, 2.0}, {0, 1, 300, 1},
        {3, 0, 300, 0}, {3, 500, 300, 300}, {0, 0, 0, 0},        {2, 0.5, 12, 0.5},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << t.unit << " tape_w " << t.tapeWidth << " extwidth " << t.width);
        // The case width is passed as extwidth, the size that caps the tape.
        auto box = makeBox(0, 400, t.width, 200, colour, "", t.unit);
        box->tape_w = t.tapeWidth;
        box->initBoxSketches();
        EXPECT_EQ(box->tape_w, t.expected);
    }
}

TEST(BoxViews, TapeColourDefaultsFromTheBoxColour)
{
    auto box = makeBox(0, 400, 300, 200, RGB(200, 100, 20));
    box->initBoxSketches();
    // Here each channel of the default comes out at 0.85 of the box's: 200, 100, 20 gives 170, 85,
    // 17.
    EXPECT_EQ(box->tape_col, RGB(170, 85, 17));

    auto blackBox = makeBox(0, 400, 300, 200, Color {0});
    blackBox->initBoxSketches();
    EXPECT_EQ(blackBox->tape_col, Color {0});

    auto taped = makeBox(0, 400, 300, 200, RGB(200, 100, 20));
    // A preset tape colour survives the build unchanged.
    taped->tape_col = RGB(1, 2, 3);
    taped->initBoxSketches();
    EXPECT_EQ(taped->tape_col, RGB(1, 2, 3));
}

TEST(BoxViews, FaceShades)
{
    struct Case
    {
        Color colour, dark, light;
    };
    // In these cases dark is 0.9 of each channel with fractions dropped, so 255 gives 229, and
    // light is 1.1 capped at 255, so 250 gives 255.
    const Case cases[] = {
        {RGB(100, 200, 250), RGB(90, 180, 225), RGB(110, 220, 255)},
        {RGB(255, 200, 10), RGB(229, 180, 9), RGB(255, 220, 11)},
        {RGB(240, 120, 60), RGB(216, 108, 54), RGB(255, 132, 66)},
        {Color {0}, Color {0}, Color {0}},
    };
    for (const Case &t : cases) {
        // plain must be the input colour itself.
        const auto shades = BoxGeometry::faceShades(t.colour);
        EXPECT_EQ(shades.dark, t.dark);
        EXPECT_EQ(shades.plain, t.colour);
        EXPECT_EQ(shades.light, t.light);
    }
}

// End faces dark, side faces plain, flap faces light, in every view of a slotted case and of a
// solid block.
TEST(BoxViews, ShadesFollowTheFaceOfTheCase)
{
    // Shades of the base by the rule above: 255 stays 255 in light, 100 becomes 90 or 110, 50
    // becomes 45 or 55.
    const Color base = RGB(255, 100, 50);
    const Color dark = RGB(229, 90, 45);
    const Color light = RGB(255, 110, 55);

    auto slotted = makeBox(0, 400, 300, 200, base);
    slotted->initBoxSketches();
    // Views 0 and 1 have three faces, views 2 to 5 four, matching the figure counts of the slotted
    // case.
    const std::vector<std::vector<Color>> slottedFills = {
        {dark, light, base},        {base, light, dark},        {dark, base, light, light},
        {base, dark, light, light}, {dark, base, light, light}, {dark, base, light, light},
    };
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("slotted view " + std::to_string(k));
        const auto &figs = slotted->disenho[k]->FSclosed;
        ASSERT_EQ(figs.size(), slottedFills[k].size());
        for (size_t i = 0; i < figs.size(); ++i) {
            EXPECT_EQ(figs[i]->FillColor, slottedFills[k][i]);
            // Fully filled with a black outline, unlike the see-through case's fill of 25.
            EXPECT_EQ(figs[i]->Fill, 100);
            EXPECT_EQ(figs[i]->BorderColor, Color {0});
        }
    }

    // Type 3 is the solid block, three faces in every view.
    auto block = makeBox(3, 400, 300, 200, base);
    block->initBoxSketches();
    // Left, right and top face of each view.
    const std::vector<std::vector<Color>> blockFills = {
        {dark, base, light}, {base, dark, light}, {dark, light, base},
        {light, dark, base}, {base, light, dark}, {light, base, dark},
    };
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("block view " + std::to_string(k));
        const auto &figs = block->disenho[k]->FSclosed;
        ASSERT_EQ(figs.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(figs[i]->FillColor, blockFills[k][i]);
    }
}

TEST(BoxViews, EmptySeeThroughCaseIsATranslucentCaseWithOneGroup)
{
    // Type 2 with the same code as the slotted case: view 0 gets two cover groups with texts.
    auto box = makeBox(2, 400, 300, 200, colour, "A[12](345)");
    box->initBoxSketches();
    ASSERT_EQ(box->disenho.size(), 6u);

    // View 0: the box contents' covers of a box without packages, then the white covers.
    std::vector<std::string> view0 = shapeEntries(3);
    // The first group's texts are 0 to 4; the second group's are 5 to 9, so numbering does not
    // restart.
    appendTexts(view0, 0, 5);
    for (int i = 3; i < 6; ++i)
        view0.push_back("shape " + std::to_string(i));
    appendTexts(view0, 5, 5);
    // Only the last entry of the view carries the " ~" group end mark.
    view0.back() += " ~";
    EXPECT_EQ(box->disenho[0]->elements, view0);
    // View 1 is not checked here; views 2 to 5 hold three shapes only.
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->elements, shapeEntries(3));
    for (int k = 0; k < 6; ++k) {
        const auto &faces = box->disenho[k]->FSclosed;
        for (size_t i = 0; i < faces.size(); ++i) {
            // Only view 0's first three faces take the box colour with a black outline; every
            // other face is white on white, and all are at fill 25.
            const bool own = k == 0 && i < 3;
            EXPECT_EQ(faces[i]->FillColor, own ? colour : RGB(255, 255, 255));
            EXPECT_EQ(faces[i]->BorderColor, own ? Color {0} : RGB(255, 255, 255));
            EXPECT_EQ(faces[i]->Fill, 25);
            EXPECT_EQ(faces[i]->Border, 100);
        }
    }
    // No tape for anything but a slotted case.
    EXPECT_TRUE(box->cintas.empty());
}

TEST(BoxViews, LinedCaseHasCoversThenTwoPackoutLines)
{
    // Type 4 is the lined case; its code gives views 0 and 1 a single text.
    auto box = makeBox(4, 400, 300, 200, colour, "(9)");
    box->initBoxSketches();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("view " + std::to_string(k));
        auto want = shapeEntries(3);
        if (k < 2)
            appendTexts(want, 0, 1);
        // Every view ends with the two packout lines, after the texts where there are any.
        want.push_back("line 0");
        want.push_back("line 1");
        EXPECT_EQ(box->disenho[k]->elements, want);
        for (const auto &face : box->disenho[k]->FSclosed)
            EXPECT_EQ(face->FillColor, colour);
    }
}

TEST(BoxViews, UnknownTypesGiveSixEmptyViews)
{
    // Types outside those handled, above and below.
    for (int32_t type : {5, -1}) {
        SCOPED_TRACE("type " + std::to_string(type));
        auto box = makeBox(type, 400, 300, 200, colour, "[1]");
        // A preset width must stay untouched and no defaulting may happen for these types.
        box->tape_w = 7;
        box->initBoxSketches();
        ASSERT_EQ(box->disenho.size(), 6u);
        for (const auto &view : box->disenho) {
            ASSERT_FALSE(view.isNil());
            EXPECT_TRUE(view->elements.empty());
            EXPECT_TRUE(view->FSclosed.empty());
        }
        EXPECT_EQ(box->tape_w, 7);
        EXPECT_EQ(box->tape_col, Color {0});
        EXPECT_TRUE(box->cintas.empty());
        // No group is built for view 0 either.
        EXPECT_TRUE(box->closedRSCdwg[0].isNil());
    }
}

TEST(BoxViews, ZeroSizedCaseDrawsFlatFigures)
{
    // Zero sizes still give the usual figure counts; the tape width defaults to 0 since the zero
    // width caps it.
    auto box = makeBox(0, 0, 0, 0, colour);
    box->initBoxSketches();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), k < 2 ? 3u : 4u);
    EXPECT_EQ(box->tape_w, 0);
    EXPECT_EQ(box->cintas.size(), 6u);
}

TEST(BoxViews, OddSizesStillGiveEveryViewItsShapes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Negative, NaN, infinite and huge sizes; none may drop a figure or a text.
    const std::array<double, 3> sizes[] = {
        {-400, -300, -200}, {nan, 300, 200}, {400, inf, 200}, {1e300, 1e300, 1e300}};
    // Figures per view for the slotted case, solid block and lined case.
    const std::pair<int32_t, std::array<size_t, 6>> types[] = {
        {0, {3, 3, 4, 4, 4, 4}}, {3, {3, 3, 3, 3, 3, 3}}, {4, {3, 3, 3, 3, 3, 3}}};
    for (const auto &[L, W, H] : sizes)
        for (const auto &[type, figures] : types) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << " sizes " << L << " " << W << " " << H);
            auto box = makeBox(type, L, W, H, colour, "[AB](CDE)");
            box->initBoxSketches();
            ASSERT_EQ(box->disenho.size(), 6u);
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(box->disenho[k]->FSclosed.size(), figures[k]) << "view " << k;
            // The code yields five texts in view 0 for each of the three types.
            EXPECT_EQ(box->disenho[0]->texto.size(), 5u);
            // Tapes exist only for the slotted case, whatever the sizes.
            EXPECT_EQ(box->cintas.size(), type == 0 ? 6u : 0u);
        }
}

TEST(BoxViews, OutlineWidthFollowsTheUnit)
{
    // Outline width per unit; unit 3 gives 0.
    const std::pair<int32_t, double> cases[] = {{0, 1}, {1, 0.1}, {2, 0.03937007874015748}, {3, 0}};
    for (auto [unit, width] : cases) {
        auto box = makeBox(0, 400, 300, 200, colour, "", unit);
        box->initBoxSketches();
        // The same width for a view 3 face and a tape strip, while the seam is always 5 times it.
        EXPECT_EQ(box->disenho[3]->FSclosed[0]->BorderWidth, width);
        EXPECT_EQ(box->disenho[0]->theLines[0]->BorderWidth, 5 * width);
        EXPECT_EQ(box->cintas[1]->FSclosed[0]->BorderWidth, width);
    }
}
