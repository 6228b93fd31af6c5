/*
 * Tests the geometry and copying of RectObject and the defaults and copying of Crow.
 * refreshBorders fills border: the near corner in entries 0 to 2 and the far corner in entries 3
 * to 5, from position, sizes and orientation code. The tests cover rounding, flipObject's per-code
 * sizes and permission flags, and the fits check against border. The clone tests use an X-macro
 * field list to confirm that every property is copied and that vectors get their own storage.
 */
#include "platform/text.h"
#include "records/crow.h"
#include "records/rect_object.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds an item at the origin with type left at its default, so refreshBorders treats it as a
// rectangular block.
Ref<RectObject> block(double L, double W, double H, int32_t orientation)
{
    auto r = makeRef<RectObject>();
    r->length = L;
    r->width = W;
    r->height = H;
    r->orientation = orientation;
    return r;
}

} // namespace

TEST(RectObject, NewObject)
{
    RectObject r;
    EXPECT_EQ(r.border, std::vector<double>(6, 0.0));
    EXPECT_TRUE(r.ID2.empty());
    EXPECT_TRUE(r.occ.empty());
    // With all borders zero, the near corner is not negative and the far corner fits within 0, 0,
    // 0.
    EXPECT_TRUE(r.fits(0, 0, 0));
}

// Each code permutes length 400, width 300 and height 200 into the far corner; for example, code 3
// gives (200, 400, 300), height along x.
TEST(RectObject, BlockExtentByOrientationCode)
{
    struct Case
    {
        int32_t code;
        std::array<double, 3> far;
    };
    const Case cases[] = {
        {0, {400, 300, 200}}, {1, {300, 400, 200}}, {2, {400, 200, 300}}, {3, {200, 400, 300}},
        {4, {300, 200, 400}}, {5, {200, 300, 400}}, {6, {7, 8, 9}}, // unknown code: the far corner
                                                                    // stays
    };
    for (const auto &c : cases) {
        auto r = block(400, 300, 200, c.code);
        r->border = {0, 0, 0, 7, 8, 9};
        // Code 6 still rewrites the near corner to 0 but leaves the far corner at the 7, 8, 9 set
        // before the call.
        r->refreshBorders();
        EXPECT_EQ(r->border, (std::vector<double> {0, 0, 0, c.far[0], c.far[1], c.far[2]}))
            << "code " << c.code;
    }
}

TEST(RectObject, BlockCornersRoundedToSingleThousandths)
{
    auto r = block(400, 300, 200, 0);
    r->x = 0.1;
    r->y = 2.00049;
    r->z = 0.0625;
    r->refreshBorders();
    // 0.1 to the thousandth is 0.1, then stored at single precision, which widens back to
    // 0.10000000149011612.
    EXPECT_EQ(r->border[0], 0.10000000149011612);
    EXPECT_EQ(r->border[1], toSingle(2.0));
    EXPECT_EQ(r->border[2], toSingle(0.063)); // an exact half goes away from zero
    EXPECT_EQ(r->border[3], toSingle(400.1));
    EXPECT_EQ(r->border[4], 302); // 302.00049 to the thousandth
    EXPECT_EQ(r->border[5], toSingle(200.063));
}

// For type 1 the near corner is rounded (10.0001 becomes 10), but border[3] is x + diameter with
// no rounding.
TEST(RectObject, CylinderFarCornerIsExact)
{
    auto r = makeRef<RectObject>();
    r->type = 1;
    r->x = 10.0001;
    r->diameter = 100;
    r->height = 50;
    r->refreshBorders();
    EXPECT_EQ(r->border[0], 10);
    EXPECT_EQ(r->border[3], 10.0001 + 100);
    EXPECT_EQ(r->border[5], 50);

    struct Case
    {
        int32_t code;
        std::array<double, 3> far;
    };
    // Only codes 0, 3 and 4 set a cylinder's far corner: diameter, diameter, height permuted;
    // codes 1, 2 and 5 leave 7, 8, 9.
    const Case cases[] = {
        {0, {100, 100, 50}}, {3, {50, 100, 100}}, {4, {100, 50, 100}},
        {1, {7, 8, 9}},      {2, {7, 8, 9}},      {5, {7, 8, 9}},
    };
    for (const auto &c : cases) {
        r->x = 0;
        r->orientation = c.code;
        r->border = {0, 0, 0, 7, 8, 9};
        r->refreshBorders();
        EXPECT_EQ(r->border, (std::vector<double> {0, 0, 0, c.far[0], c.far[1], c.far[2]}))
            << "code " << c.code;
    }
}

TEST(RectObject, FlipObjectTable)
{
    struct Case
    {
        int32_t code;
        std::array<double, 3> fit;
    };
    // length 1, width 2, height 3
    const Case cases[] = {
        {0, {1, 2, 3}}, {1, {2, 1, 3}}, {2, {1, 3, 2}},
        {3, {3, 1, 2}}, {4, {2, 3, 1}}, {5, {3, 2, 1}},
    };
    for (const auto &c : cases) {
        auto r = block(1, 2, 3, 0);
        // The fit sizes are written for every valid code even when permission is refused, so they
        // can be read after a false return.
        EXPECT_FALSE(r->flipObject(c.code)) << c.code; // no permission set
        EXPECT_EQ(r->fitLength, c.fit[0]) << c.code;
        EXPECT_EQ(r->fitWidth, c.fit[1]) << c.code;
        EXPECT_EQ(r->fitHeight, c.fit[2]) << c.code;
    }

    auto r = block(1, 2, 3, 0);
    r->heightallowed = true;
    // Flags are added one by one: code 0 passes once lengthlength joins heightallowed, and code 1
    // needs widthlength as well.
    EXPECT_FALSE(r->flipObject(0)); // needs lengthlength as well
    EXPECT_FALSE(r->flipObject(1));
    r->lengthlength = true;
    EXPECT_TRUE(r->flipObject(0));
    EXPECT_FALSE(r->flipObject(1));
    r->widthlength = true;
    EXPECT_TRUE(r->flipObject(1));
    r->widthAllowed = true;
    EXPECT_TRUE(r->flipObject(2));
    EXPECT_TRUE(r->flipObject(3));
    EXPECT_FALSE(r->flipObject(4));
    r->lengthAllowed = true;
    EXPECT_TRUE(r->flipObject(5));

    // Resets the fit sizes to 1, 2, 3 so the next checks can show that codes 6 and -1 return false
    // without changing them.
    r->flipObject(0);
    EXPECT_FALSE(r->flipObject(6));
    EXPECT_FALSE(r->flipObject(-1));
    EXPECT_EQ(r->fitLength, 1);
    EXPECT_EQ(r->fitWidth, 2);
    EXPECT_EQ(r->fitHeight, 3);
}

// fits is inclusive at the far corner: 100 passes against 100, but 99.999 fails.
TEST(RectObject, Fits)
{
    auto r = makeRef<RectObject>();
    r->border = {0, 0, 0, 100, 80, 60};
    EXPECT_TRUE(r->fits(100, 80, 60));
    EXPECT_FALSE(r->fits(99.999, 80, 60));
    EXPECT_FALSE(r->fits(100, 79.999, 60));
    EXPECT_FALSE(r->fits(100, 80, 59.999));
    // A negative near corner fails even though the far corner lies well inside.
    r->border = {-0.001, 0, 0, 1, 1, 1};
    EXPECT_FALSE(r->fits(100, 80, 60));
    r->border = {0, 0, -0.001, 1, 1, 1};
    EXPECT_FALSE(r->fits(100, 80, 60));
}

TEST(RectObject, CloneIsIndependent)
{
    auto r = block(1, 2, 3, 4);
    r->border = {1, 2, 3, 4, 5, 6};
    r->ID = "Box 1 2 3";
    r->ID2 = {"a", "b"};
    r->occ = {true, false};
    r->colour = RGB(10, 20, 30);
    r->props = "p";
    r->sequence = 7;
    r->fitHeight = 9;
    r->diamallowed = true;
    auto c = r->clone();
    EXPECT_EQ(c->border, r->border);
    EXPECT_EQ(c->ID2, r->ID2);
    EXPECT_EQ(c->occ, r->occ);
    EXPECT_EQ(c->colour, r->colour);
    EXPECT_EQ(c->ID, "Box 1 2 3");
    EXPECT_EQ(c->props, "p");
    EXPECT_EQ(c->sequence, 7);
    EXPECT_EQ(c->fitHeight, 9);
    EXPECT_EQ(c->orientation, 4);
    EXPECT_TRUE(c->diamallowed);

    // Editing the clone's vectors leaves the original's entries as they were, so the clone has its
    // own copies.
    c->border[0] = 99;
    c->ID2[0] = "z";
    c->occ[0] = false;
    EXPECT_EQ(r->border[0], 1);
    EXPECT_EQ(r->ID2[0], "a");
    EXPECT_TRUE(r->occ[0]);
}

TEST(Crow, DefaultsAndClone)
{
    Crow fresh;
    // A new Crow has an empty info list, whose last index is -1.
    EXPECT_EQ(lastIndex(fresh.info), -1);
    EXPECT_EQ(fresh.amount, 0);
    EXPECT_EQ(fresh.type, 0);
    EXPECT_TRUE(fresh.name.empty());
    EXPECT_EQ(fresh.valor, 0.0f);

    auto row = makeRef<Crow>();
    for (int i = 0; i < 16; ++i)
        row->info.push_back(Str(i * 1.5) + " " + Str(-i * 0.25));
    row->amount = 2;
    row->name = "ring";
    row->type = 3;
    row->valor = 0.1f;

    auto c = row->clone();
    EXPECT_EQ(c->info, row->info);
    EXPECT_EQ(c->amount, 2);
    EXPECT_EQ(c->name, "ring");
    EXPECT_EQ(c->type, 3);
    // A bytewise comparison checks that the float copy is bit-for-bit identical, not merely equal.
    EXPECT_EQ(std::memcmp(&c->valor, &row->valor, sizeof(float)), 0);
    EXPECT_EQ(double(c->valor), 0.10000000149011612);

    c->info[0] = "changed";
    c->info.push_back("more");
    EXPECT_EQ(row->info.size(), 16u);
    EXPECT_EQ(row->info[0], "0 0");

    // A point string splits on its one blank into the two coordinates.
    EXPECT_EQ(Val(NthField(row->info[3], " ", 1)), 4.5);
    EXPECT_EQ(Val(NthField(row->info[3], " ", 2)), -0.75);
    // A point string has only two fields, so asking for a third gives "".
    EXPECT_EQ(NthField(row->info[3], " ", 3), "");
}

namespace {

// clang-format off
// Every property of a load item, in registration order.
#define RECT_OBJECT_FIELDS(X) \
    X(amount) X(border) X(cantStack) X(colour) X(diamallowed) X(diameter) X(fitHeight) \
    X(fitLength) X(fitWidth) X(height) X(heightallowed) X(ID) X(ID2) X(index) X(layer) X(length) \
    X(lengthAllowed) X(lengthlength) X(occ) X(orientation) X(props) X(sequence) X(type) X(unit) \
    X(visible) X(volume) X(weight) X(width) X(widthAllowed) X(widthlength) X(x) X(x1) X(x2) \
    X(y) X(y1) X(y2) X(z)

// Moves a value away from its default.
void bump(double &v) { v += 1.5; }
// Each overload moves a value of its type away from its default, so a changed field can be told
// apart from a new object.
void bump(int32_t &v) { v += 1; }
void bump(bool &v) { v = !v; }
void bump(std::string &v) { v += "x"; }
void bump(Color &v) { v = RGB(1, 2, 3); }
// Appending makes any vector differ by size: even border, which starts with six zeros, gets a
// seventh entry.
template<class T> void bump(std::vector<T> &v) { v.push_back(T {}); }

// The first property in which two load items differ; "" when they agree.
std::string firstDifference(const RectObject &a, const RectObject &b)
{
// Each listed field is compared with ==; the first mismatch returns that field's name, made into
// text by #f.
#define SAME(f) if (!(a.f == b.f)) return #f;
    RECT_OBJECT_FIELDS(SAME)
#undef SAME
    return "";
}
// clang-format on

} // namespace

TEST(RectObject, CloneCopiesEveryProperty)
{
#define BUMP(f)                                                                                    \
    std::pair<std::string, void (*)(RectObject &)>(#f, [](RectObject &r) { bump(r.f); }),
    // Builds one named function per field, each changing only that field.
    const std::pair<std::string, void (*)(RectObject &)> fields[] = {RECT_OBJECT_FIELDS(BUMP)};
#undef BUMP
    for (const auto &[name, change] : fields) {
        auto source = makeRef<RectObject>();
        change(*source);
        // The bumped field must be the first one found to differ, so every field listed before it
        // still matches the default.
        EXPECT_EQ(firstDifference(*source, RectObject()), name);
        // The clone must match its source on every listed field, including the one that was just
        // changed.
        EXPECT_EQ(firstDifference(*source->clone(), *source), "") << name;
    }
}
