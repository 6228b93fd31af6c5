// Box code labels: where the labels are cut from the code, one text shape per character, their
// sizes and places on the end and side faces.

#include "box_test_support.h"
#include "render/box/box_geometry.h"

#include <gtest/gtest.h>

using namespace boxtest;

namespace {

std::vector<std::string> texts(const GraphicDesign &d)
{
    // The characters of the view's text shapes, in the order they were added.
    std::vector<std::string> v;
    for (const auto &t : d.texto)
        v.push_back(t->Text);
    return v;
}

} // namespace

TEST(BoxLabels, LabelsCutFromTheCode)
{
    struct Case
    {
        const char *code, *bracket, *parenthesis;
    };
    // As traced by these cases, only the text before the first closing mark is searched, and the
    // label is what follows the first opening mark up to the next one. So "A]B[C]" gives nothing
    // and "A[B[C]" gives "B". The parenthesis label works the same way with ( and ).
    const Case cases[] = {
        {"", "", ""},
        {"A[12](345)", "12", "345"},
        {"(345)x[12]", "12", "345"},
        {"[12", "12", ""},
        {"12]", "", ""},
        {"x(1)y(2)", "", "1"},
        {"(9)", "", "9"},
        {"A]B[C]", "", ""},
        {"A[BC", "BC", ""},
        {"A[B[C]", "B", ""},
        {"AB[12]CD", "12", ""},
        {"[]()", "", ""},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.code);
        EXPECT_EQ(BoxGeometry::bracketLabel(t.code), t.bracket);
        EXPECT_EQ(BoxGeometry::parenthesisLabel(t.code), t.parenthesis);
    }
}

TEST(BoxLabels, WorkedExampleViewZero)
{
    // The bracket label AB goes on the end face and the parenthesis label CDE on the side face.
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3), "A[AB](CDE)");
    box->initBoxSketches();
    const GraphicDesign &v = *box->disenho[0];
    ASSERT_EQ(texts(v), (std::vector<std::string> {"A", "B", "C", "D", "E"}));
    // The five text entries come last, after the box's shapes and line.
    const std::vector<std::string> tail(v.elements.end() - 5, v.elements.end());
    EXPECT_EQ(tail, (std::vector<std::string> {"text 0", "text 1", "text 2", "text 3", "text 4"}));

    // AB on the left face (the end face).
    const double S1 = 1.25 * ((c * 300) / 2);
    const double X01 = 300 * 0.4330127015;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(v.texto[i]->TextSize, S1);
        EXPECT_EQ(v.texto[i]->TextFont, "Courier New");
        EXPECT_EQ(v.texto[i]->FillColor, Color {0});
        EXPECT_EQ(v.texto[i]->BorderColor, Color {0});
        EXPECT_EQ(v.texto[i]->Rotation, 0);
        EXPECT_EQ(v.texto[i]->Scale, 1);
    }
    // With two characters, X steps by c * S / 3 on either side of the face centre, and Y rises by
    // S / 3 from one character to the next.
    EXPECT_NEAR(v.texto[0]->X(), X01 - c * S1 / 3, 1e-9);
    EXPECT_NEAR(v.texto[0]->Y(), -25, 1e-9);
    EXPECT_NEAR(v.texto[1]->X(), X01 + c * S1 / 3, 1e-9);
    EXPECT_NEAR(v.texto[1]->Y(), -25 + S1 / 3, 1e-9);

    // CDE on the right face (the side face).
    const double S2 = 1.25 * ((c * 400) / 3);
    const double X02 = 500 * c;
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(v.texto[i]->TextSize, S2);
    // With three characters the step is c * S / 1.5, so the middle character sits on the centre.
    EXPECT_NEAR(v.texto[2]->X(), X02 - c * S2 / 1.5, 1e-9);
    EXPECT_NEAR(v.texto[2]->Y(), -50 + S2 / 1.5, 1e-9);
    EXPECT_NEAR(v.texto[3]->X(), X02, 1e-9);
    EXPECT_NEAR(v.texto[3]->Y(), -50 + S2 / 3, 1e-9);
    EXPECT_NEAR(v.texto[4]->X(), X02 + c * S2 / 1.5, 1e-9);
    EXPECT_NEAR(v.texto[4]->Y(), -50, 1e-9);
    // Exactly as the drawing computes the first character.
    EXPECT_EQ(v.texto[2]->X(), X02 + ((c * S2) * (1 - 0.5 * 4)) / 1.5);
}

TEST(BoxLabels, ViewOneTradesTheFaces)
{
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3), "[AB]");
    box->initBoxSketches();
    const GraphicDesign &v = *box->disenho[1];
    ASSERT_EQ(texts(v), (std::vector<std::string> {"A", "B"}));
    const double S = 1.25 * ((c * 300) / 2);
    const double X0 = 550 * c;
    EXPECT_EQ(v.texto[0]->TextSize, S);
    EXPECT_NEAR(v.texto[0]->X(), X0 - c * S / 3, 1e-9);
    // In view 1 the end face is on the right, so the same two characters move to the X0 of view 1.
    EXPECT_NEAR(v.texto[0]->Y(), 25 + 0.5 * S, 1e-9);
    EXPECT_NEAR(v.texto[1]->X(), X0 + c * S / 3, 1e-9);
    EXPECT_NEAR(v.texto[1]->Y(), 25 + S / 6, 1e-9);

    // The parenthesis label goes to the left face, here the side face along the length.
    auto both = makeBox(0, 400, 300, 200, RGB(1, 2, 3), "[AB](CD)");
    both->initBoxSketches();
    const GraphicDesign &w = *both->disenho[1];
    ASSERT_EQ(texts(w), (std::vector<std::string> {"A", "B", "C", "D"}));
    EXPECT_NEAR(w.texto[0]->X(), X0 - c * S / 3, 1e-9); // AB as before
    const double S2 = 1.25 * ((c * 400) / 2);
    const double X02 = 400 * 0.4330127015;
    EXPECT_EQ(w.texto[2]->TextSize, S2);
    EXPECT_NEAR(w.texto[2]->X(), X02 - c * S2 / 3, 1e-9);
    EXPECT_NEAR(w.texto[2]->Y(), 0, 1e-9);
    EXPECT_NEAR(w.texto[3]->X(), X02 + c * S2 / 3, 1e-9);
    EXPECT_NEAR(w.texto[3]->Y(), S2 / 3, 1e-9);
}

TEST(BoxLabels, SizeLimitedByTheFaceHeightAndEqualForEveryCharacter)
{
    auto box = makeBox(0, 400, 300, 20, RGB(1, 2, 3));
    auto design = makeRef<GraphicDesign>();
    // The last argument numbers the text entries, here from 4.
    box->addText(design, 0, "XYZ", 1, 4);
    ASSERT_EQ(design->texto.size(), 3u);
    for (const auto &t : design->texto)
        EXPECT_EQ(t->TextSize, 1.25 * 20);
    EXPECT_EQ(design->elements, (std::vector<std::string> {"text 4", "text 5", "text 6"}));

    // Ten characters on a face 300 wide.
    auto tall = makeBox(0, 400, 300, 2000, RGB(1, 2, 3));
    auto d2 = makeRef<GraphicDesign>();
    tall->addText(d2, 0, "0123456789", 1, 0);
    ASSERT_EQ(d2->texto.size(), 10u);
    const double S = 1.25 * ((c * 300) / 10);
    EXPECT_EQ(d2->texto[9]->TextSize, S);
    // With ten characters, consecutive ones step c * S / 1.5 in X and 0.5 * S / 1.5 in Y.
    EXPECT_NEAR(d2->texto[1]->X() - d2->texto[0]->X(), c * S / 1.5, 1e-9);
    EXPECT_NEAR(d2->texto[1]->Y() - d2->texto[0]->Y(), 0.5 * S / 1.5, 1e-9);
}

TEST(BoxLabels, SingleCharacterAndMultiByteText)
{
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3));
    auto d = makeRef<GraphicDesign>();
    box->addText(d, 0, "Q", 2, 0);
    // One character on face 2 of view 0: the width 400 over 1 character is set against the height
    // 200.
    const double S = 1.25 * Min(200, (c * 400) / 1);
    const double Y0 = (-0.5 * 200) + 0.5 * (300 - 0.5 * 400);
    ASSERT_EQ(d->texto.size(), 1u);
    EXPECT_NEAR(d->texto[0]->X(), c * (300 + 0.5 * 400), 1e-9);
    EXPECT_NEAR(d->texto[0]->Y(), Y0 + S / 3, 1e-9);

    auto u = makeRef<GraphicDesign>();
    box->addText(u, 0, "ÄÖ", 1, 0);
    // Each multi-byte character stays whole, one shape per character rather than per byte.
    ASSERT_EQ(u->texto.size(), 2u);
    EXPECT_EQ(u->texto[0]->Text, "Ä");
    EXPECT_EQ(u->texto[1]->Text, "Ö");
}

TEST(BoxLabels, LongLabelShapesHoldTheirOwnCharacterOnly)
{
    // A shape that kept the label's buffer would make memory grow with the square of the label.
    std::string label;
    for (int i = 0; i < 3000; ++i)
        label += i % 3 == 0 ? "\xC3\x84" : std::string(1, char('a' + i % 26));
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3));
    auto d = makeRef<GraphicDesign>();
    box->addText(d, 0, label, 1, 0);
    ASSERT_EQ(d->texto.size(), 3000u);
    for (size_t i = 0; i < d->texto.size(); ++i) {
        const std::string &t = d->texto[i]->Text;
        // Mid counts characters, so each shape holds exactly the character at its position.
        ASSERT_EQ(t, Mid(label, int32_t(i) + 1, 1)) << i;
        ASSERT_LT(t.capacity(), 16u) << i;
    }
}

TEST(BoxLabels, NothingAddedOutsideViewsZeroAndOneOrFacesOneAndTwo)
{
    auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3));
    // Only views 0 and 1 and faces 1 and 2 draw anything; every other pair leaves the design
    // untouched.
    const std::pair<int32_t, int32_t> calls[] = {{2, 1}, {5, 2}, {-1, 1}, {0, 0},
                                                 {0, 3}, {1, 0}, {1, 3}};
    for (auto [view, face] : calls) {
        auto d = makeRef<GraphicDesign>();
        box->addText(d, view, "AB", face, 0);
        EXPECT_TRUE(d->texto.empty());
        EXPECT_TRUE(d->elements.empty());
    }
    auto d = makeRef<GraphicDesign>();
    box->addText(d, 0, "", 1, 0);
    // An empty text adds no entries.
    EXPECT_TRUE(d->elements.empty());
    // A call that draws nothing never touches the design; a Nil one fails at the first append.
    box->addText(nullptr, 3, "AB", 1, 0);
    EXPECT_THROW(box->addText(nullptr, 0, "AB", 1, 0), NilObjectException);
}

TEST(BoxLabels, CodeWithoutLabelsGivesFourEntries)
{
    for (const char *code : {"", "plain", "12]"}) {
        auto box = makeBox(0, 400, 300, 200, RGB(1, 2, 3), code);
        box->initBoxSketches();
        // Without labels view 0 gets three shapes and a line, and no text.
        EXPECT_EQ(box->disenho[0]->elements,
                  (std::vector<std::string> {"shape 0", "shape 1", "shape 2", "line 0"}));
        EXPECT_TRUE(box->disenho[1]->texto.empty());
    }
    auto only = makeBox(0, 400, 300, 200, RGB(1, 2, 3), "(9)");
    only->initBoxSketches();
    // A parenthesis label alone still labels view 0.
    EXPECT_EQ(only->disenho[0]->elements.back(), "text 0");
}

TEST(BoxLabels, CoversLabelOnlyViewsZeroAndOne)
{
    auto box = makeBox(3, 400, 300, 200, RGB(1, 2, 3), "[AB](CDE)");
    box->disenho.clear();
    for (int k = 0; k < 6; ++k)
        box->disenho.push_back(makeRef<GraphicDesign>());
    box->orientation = 3;
    auto pen = Drafting::newPen(0, 1, Color {0}, 100, RGB(1, 2, 3), 100);
    // Without all views, covers go only to the view of the box's orientation. View 3 gets faces
    // but no labels.
    box->addRectangularCovers(pen, false, false);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(box->disenho[k]->FSclosed.size(), k == 3 ? 3u : 0u);
    EXPECT_TRUE(box->disenho[3]->texto.empty());

    box->orientation = 1;
    box->addRectangularCovers(pen, false, false);
    EXPECT_EQ(texts(*box->disenho[1]), (std::vector<std::string> {"A", "B", "C", "D", "E"}));
    // AB on the end face, which is the right face in view 1.
    EXPECT_GT(box->disenho[1]->texto[0]->X(), 400 * c);
}
