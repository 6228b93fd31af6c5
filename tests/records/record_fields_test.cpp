// Field-by-field tables for the operations of Box and Package that walk the whole record: a field
// left out of one of them, or compared or converted as the wrong kind, shows up here by name.

#include "drawing/graphic_design.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/units.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of a field table. The tests walk a table, change a single field on a fresh record
// through change, and check compare and clone against kind, reporting name on failure.
template<class Record> struct Field
{
    const char *name;
    // 'D' measured (equal within the accuracy), 'X' compared exactly, 'A' amount (only with
    // checkAmount), '-' never compared.
    char kind;
    // Moves the field away from its default (measured fields by the given amount).
    std::function<void(Record &, double)> change;
};

// Each table defines Record before it uses these.
// clang-format off
#define MEASURED(f) Field<Record>{#f, 'D', [](Record &b, double d) { b.f += d; }}
// Unlike MEASURED, these ignore the amount argument: a number gains 1, a flag is negated, text
// gains "x", and a colour becomes RGB(1, 2, 3).
#define NUMBER(f, kind) Field<Record>{#f, kind, [](Record &b, double) { b.f += 1; }}
#define FLAG(f, kind) Field<Record>{#f, kind, [](Record &b, double) { b.f = !b.f; }}
#define TEXT(f, kind) Field<Record>{#f, kind, [](Record &b, double) { b.f += "x"; }}
#define COLOUR(f, kind) Field<Record>{#f, kind, [](Record &b, double) { b.f = RGB(1, 2, 3); }}
// OTHER rows are always kind '-'. Their statements refer to the record as b, the lambda's
// parameter, so each can change a container, a reference or a coordinate in its own way.
#define OTHER(f, ...) Field<Record>{#f, '-', [](Record &b, double) { __VA_ARGS__; }}
// clang-format on

const std::vector<Field<Box>> &boxFields()
{
    using Record = Box;
    // Built once on the first call and reused by every test; the row order is the order in which
    // failures are reported.
    static const std::vector<Field<Box>> fields = {
        NUMBER(amount, 'A'),
        TEXT(bayPreference, '-'),
        MEASURED(board),
        MEASURED(boardHeight),
        MEASURED(boardLength),
        NUMBER(boardType, 'X'),
        MEASURED(boardWeight),
        MEASURED(boardWidth),
        OTHER(border, b.border = {1, 2, 3, 4, 5, 6}),
        OTHER(boxSketch2D, b.boxSketch2D.push_back(makeRef<Group2D>())),
        OTHER(boxSketch3D, b.boxSketch3D.push_back(makeRef<Group2D>())),
        TEXT(boxstring, '-'),
        NUMBER(box_id, '-'),
        OTHER(cajas, b.cajas.push_back(makeRef<Box>())),
        OTHER(cintas, b.cintas.push_back(makeRef<GraphicDesign>())),
        OTHER(closedRSCdwg, b.closedRSCdwg[0] = makeRef<Group2D>()),
        TEXT(code, 'X'),
        COLOUR(colour, 'X'),
        MEASURED(compression),
        OTHER(couldntLoad, b.couldntLoad.push_back(1)),
        NUMBER(count, 'X'),
        TEXT(currency, 'X'),
        TEXT(description, 'X'),
        OTHER(disenho, b.disenho[0] = makeRef<GraphicDesign>()),
        TEXT(divider, 'X'),
        FLAG(drawTapes, 'X'),
        FLAG(emptyTrays, '-'),
        FLAG(enabled, 'X'),
        MEASURED(extheight),
        MEASURED(extlength),
        MEASURED(extwidth),
        TEXT(filePath, '-'),
        NUMBER(group, 'X'),
        FLAG(hasTape, '-'),
        FLAG(heavyBox, 'X'),
        OTHER(heightMB, b.heightMB = makeRef<MemoryBlock>(1)),
        OTHER(heightPicture, b.heightPicture = makeRef<Picture>(1, 1)),
        MEASURED(heightSlack),
        TEXT(ISOClass, 'X'),
        NUMBER(ISOType, 'X'),
        OTHER(kdfDimensions, b.kdfDimensions.push_back("k")),
        NUMBER(layer, '-'),
        OTHER(lengthMB, b.lengthMB = makeRef<MemoryBlock>(1)),
        OTHER(lengthPicture, b.lengthPicture = makeRef<Picture>(1, 1)),
        MEASURED(lengthSlack),
        MEASURED(maxCompHeight),
        MEASURED(maxCompLength),
        MEASURED(maxCompWidth),
        MEASURED(maxSlackHeight),
        MEASURED(maxSlackLength),
        MEASURED(maxSlackWidth),
        NUMBER(order, 'X'),
        NUMBER(orientation, '-'),
        NUMBER(origin, '-'),
        OTHER(Pic3D, b.Pic3D.push_back(makeRef<Picture>(1, 1))),
        NUMBER(PPinHeight, 'X'),
        NUMBER(PPinLength, 'X'),
        NUMBER(PPinWidth, 'X'),
        TEXT(request, '-'),
        OTHER(rot, b.rot[1] = 5),
        MEASURED(safetyFactor),
        MEASURED(shippingCost),
        FLAG(standard, 'X'),
        NUMBER(tag, '-'),
        COLOUR(tape_col, '-'),
        OTHER(tape_w, b.tape_w += 1),
        MEASURED(thick_),
        OTHER(trayHeight, b.trayHeight += 1),
        NUMBER(type, 'X'),
        NUMBER(unit, 'X'),
        NUMBER(usage, 'X'),
        FLAG(verticalBoxHeight, 'X'),
        FLAG(verticalBoxLength, 'X'),
        FLAG(verticalBoxWidth, 'X'),
        FLAG(visible, 'X'),
        MEASURED(volEfficiency),
        MEASURED(volume),
        MEASURED(weight),
        MEASURED(weightconstraint),
        OTHER(widthMB, b.widthMB = makeRef<MemoryBlock>(1)),
        OTHER(widthPicture, b.widthPicture = makeRef<Picture>(1, 1)),
        MEASURED(widthSlack),
        OTHER(x, b.x += 1),
        OTHER(x1, b.x1 += 1),
        OTHER(x2, b.x2 += 1),
        OTHER(x3, b.x3 += 1),
        OTHER(y, b.y += 1),
        OTHER(y1, b.y1 += 1),
        OTHER(y2, b.y2 += 1),
        OTHER(y3, b.y3 += 1),
        OTHER(z, b.z += 1),
    };
    // A reference to the function-local static, which outlives each test.
    return fields;
}

// The Package table has no 'A' kind: its amount is '-', because comparePack takes no checkAmount
// switch.
const std::vector<Field<Package>> &packageFields()
{
    using Record = Package;
    // Built once on first use, like the Box table.
    static const std::vector<Field<Package>> fields = {
        NUMBER(amount, '-'),
        MEASURED(body),
        OTHER(border, b.border = {1, 2, 3, 4, 5, 6}),
        OTHER(boxPack, b.boxPack = makeRef<Box>()),
        COLOUR(c1, 'X'),
        COLOUR(c2, 'X'),
        COLOUR(c3, 'X'),
        COLOUR(c4, 'X'),
        MEASURED(cap),
        MEASURED(cap_diam),
        TEXT(code, 'X'),
        TEXT(currency, 'X'),
        TEXT(description, 'X'),
        MEASURED(diameter),
        OTHER(disenho, b.disenho.push_back(makeRef<GraphicDesign>())),
        MEASURED(height),
        FLAG(heightAllowed, 'X'),
        MEASURED(length),
        FLAG(lengthAllowed, 'X'),
        NUMBER(orientation, '-'),
        TEXT(parent, '-'),
        MEASURED(shippingCost),
        NUMBER(type, 'X'),
        NUMBER(unit, 'X'),
        MEASURED(volume),
        MEASURED(weight),
        MEASURED(width),
        FLAG(widthAllowed, 'X'),
        OTHER(x, b.x += 1),
        OTHER(x1, b.x1 += 1),
        OTHER(x2, b.x2 += 1),
        OTHER(y, b.y += 1),
        OTHER(y1, b.y1 += 1),
        OTHER(y2, b.y2 += 1),
        OTHER(z, b.z += 1),
    };
    return fields;
}

// The name of the first field in which two boxes differ, looking at every field but the
// packages, the slim pack entries and the box views; "" when they agree.
std::string firstDifference(const Box &a, const Box &b)
{
// SAME compares the two values with ==. SAME_SIZE checks only counts, so two lists of equal length
// holding different objects pass.
#define SAME(f) std::pair<const char *, bool>(#f, a.f == b.f)
#define SAME_SIZE(f) std::pair<const char *, bool>(#f, a.f.size() == b.f.size())
    // These are fields that compareBox leaves out or that the tests treat as never compared. Each
    // is checked directly here, and compareBox covers the rest afterwards.
    const std::pair<const char *, bool> fields[] = {SAME(bayPreference),
                                                    SAME(border),
                                                    SAME_SIZE(boxSketch2D),
                                                    SAME_SIZE(boxSketch3D),
                                                    SAME(boxstring),
                                                    SAME(box_id),
                                                    SAME_SIZE(cajas),
                                                    SAME_SIZE(cintas),
                                                    SAME(closedRSCdwg),
                                                    SAME(couldntLoad),
                                                    SAME(emptyTrays),
                                                    SAME(filePath),
                                                    SAME(hasTape),
                                                    SAME(heightMB),
                                                    SAME(heightPicture),
                                                    SAME(kdfDimensions),
                                                    SAME(layer),
                                                    SAME(lengthMB),
                                                    SAME(lengthPicture),
                                                    SAME(orientation),
                                                    SAME(origin),
                                                    SAME_SIZE(Pic3D),
                                                    SAME(request),
                                                    SAME(rot),
                                                    SAME(tag),
                                                    SAME(tape_col),
                                                    SAME(tape_w),
                                                    SAME(trayHeight),
                                                    SAME(widthMB),
                                                    SAME(widthPicture),
                                                    SAME(x),
                                                    SAME(x1),
                                                    SAME(x2),
                                                    SAME(x3),
                                                    SAME(y),
                                                    SAME(y1),
                                                    SAME(y2),
                                                    SAME(y3),
                                                    SAME(z)};
#undef SAME
#undef SAME_SIZE
    // Returns the first mismatch in table order, so when two fields differ only the earlier one is
    // named.
    for (const auto &[name, same] : fields) {
        if (!same)
            return name;
    }
    // Everything else that the copy carries, the amount included.
    if (!a.compareBox(makeRef<Box>(b), true))
        return "a compared field";
    // The boxes agree on every field checked here and in compareBox with the amount included.
    return "";
}

} // namespace

// Every field is tried with checkAmount off and on, each time on a fresh pair, so no change
// carries over between rows.
TEST(BoxFields, CompareBoxFieldByField)
{
    for (const Field<Box> &f : boxFields()) {
        for (bool checkAmount : {false, true}) {
            auto a = makeRef<Box>();
            auto b = makeRef<Box>();
            bool equal = true;
            // A measured field is stepped twice by 0.5: after the first step the boxes still
            // compare equal; after the second they differ by 1.
            if (f.kind == 'D') {
                // Within the millimetre accuracy, then exactly at it.
                f.change(*b, 0.5);
                EXPECT_TRUE(a->compareBox(b, checkAmount)) << f.name;
                // After the second step the difference is exactly 1, and compareBox must report
                // unequal. A difference that reaches the accuracy therefore counts as a
                // difference.
                f.change(*b, 0.5);
                equal = false;
            } else {
                f.change(*b, 1);
                // Only '-' fields, and the amount while checkAmount is off, may stay equal. For
                // example, amount + 1 with checkAmount false is equal; any 'X' change is unequal
                // in both passes.
                equal = f.kind == '-' || (f.kind == 'A' && !checkAmount);
            }
            EXPECT_EQ(a->compareBox(b, checkAmount), equal) << f.name << " " << checkAmount;
        }
    }
}

// Each listed member is set to its own value, converted from unit 0 to unit 2, and expected to be
// multiplied by its factor. Members with factor 1 must come through unchanged.
TEST(BoxFields, ConvertWithFactorConvertsTheListedFields)
{
    // Millimetres to inches, where every factor differs from the others and from 1.
    const std::string s = Globals::getUnitConverters(0, 2);
    // The first four space-separated fields of the converter text are read as the length, weight,
    // volume and area factors.
    const double fL = Val(NthField(s, " ", 1)), fW = Val(NthField(s, " ", 2));
    const double fV = Val(NthField(s, " ", 3)), fA = Val(NthField(s, " ", 4));
    struct Case
    {
        const char *name;
        // A pointer to member lets one loop both set and check each field.
        double Box::*field;
        double factor;
    };
#define CONVERTED(f, factor) Case(#f, &Box::f, factor)
    const Case cases[] = {CONVERTED(board, fA),
                          CONVERTED(boardHeight, fL),
                          CONVERTED(boardLength, fL),
                          CONVERTED(boardWeight, fW),
                          CONVERTED(boardWidth, fL),
                          CONVERTED(compression, fW),
                          CONVERTED(extheight, fL),
                          CONVERTED(extlength, fL),
                          CONVERTED(extwidth, fL),
                          CONVERTED(heightSlack, fL),
                          CONVERTED(lengthSlack, fL),
                          CONVERTED(maxSlackHeight, fL),
                          CONVERTED(maxSlackLength, fL),
                          CONVERTED(maxSlackWidth, fL),
                          CONVERTED(volume, fV),
                          CONVERTED(weight, fW),
                          CONVERTED(widthSlack, fL),
                          CONVERTED(x, fL),
                          CONVERTED(x1, fL),
                          CONVERTED(x2, fL),
                          CONVERTED(x3, fL),
                          CONVERTED(y, fL),
                          CONVERTED(y1, fL),
                          CONVERTED(y2, fL),
                          CONVERTED(y3, fL),
                          CONVERTED(z, fL),
                          CONVERTED(maxCompHeight, 1),
                          CONVERTED(maxCompLength, 1),
                          CONVERTED(maxCompWidth, 1),
                          CONVERTED(thick_, 1),
                          CONVERTED(tape_w, 1),
                          CONVERTED(trayHeight, 1),
                          CONVERTED(weightconstraint, 1),
                          CONVERTED(shippingCost, 1),
                          CONVERTED(safetyFactor, 1),
                          CONVERTED(volEfficiency, 1)};
#undef CONVERTED
    Box b;
    // Values 100, 101, 102 and so on give every field its own start, so a field converted with
    // another's factor or value shows up as a mismatch.
    double v = 100;
    for (const auto &c : cases)
        b.*c.field = v++;
    // The border is checked separately, since it is a vector: each of its six entries must be
    // scaled by the length factor.
    b.border = {1, 2, 3, 4, 5, 6};
    // A package and a slim pack entry are attached to show that the conversion leaves them alone.
    auto pack = makeRef<Package>();
    pack->length = 300;
    b.PP.push_back(pack);
    b.slimPacks = {"0 10 20 30 3"};

    b.ConvertWithFactor(0, 2);
    v = 100;
    for (const auto &c : cases) {
        // The expected value is the same single multiplication, so exact equality holds.
        EXPECT_EQ(b.*c.field, v * c.factor) << c.name;
        ++v;
    }
    EXPECT_EQ(b.border, (std::vector<double> {1 * fL, 2 * fL, 3 * fL, 4 * fL, 5 * fL, 6 * fL}));
    // The box takes the target unit.
    EXPECT_EQ(b.unit, 2);
    // The packages and the slim pack entries keep their own values.
    EXPECT_EQ(pack->length, 300);
    // The attached package keeps unit 0.
    EXPECT_EQ(pack->unit, 0);
    EXPECT_EQ(b.slimPacks, std::vector<std::string> {"0 10 20 30 3"});
}

// Each field is changed on its own source, and the clone is checked against the source, or against
// a new Box where that field is in notCopied.
TEST(BoxFields, CloneCopiesSharesOrSkipsEachField)
{
    // Each field changed away from its default: the copy carries the change (the same object for
    // the face textures and pictures), or keeps the default of a new box where the field is not
    // copied.
    const std::vector<std::string> notCopied = {
        "box_id",   "boxSketch2D",   "boxSketch3D", "closedRSCdwg",     "couldntLoad", "emptyTrays",
        "heavyBox", "kdfDimensions", "Pic3D",       "weightconstraint", "widthMB"};
    for (const Field<Box> &f : boxFields()) {
        auto source = makeRef<Box>();
        f.change(*source, 1);
        auto copy = source->clone();
        // disenho is never carried over: the copy's list stays empty even when the source has an
        // entry.
        if (std::string(f.name) == "disenho") {
            EXPECT_TRUE(copy->disenho.empty());
            continue;
        }
        // No other field's change puts anything into the copy's disenho either.
        EXPECT_TRUE(copy->disenho.empty()) << f.name;
        const bool copied =
            std::find(notCopied.begin(), notCopied.end(), f.name) == notCopied.end();
        // For a copied field the clone must match the changed source. For an uncopied one it must
        // match a default Box, so the change must not show. firstDifference also runs compareBox
        // with the amount included.
        EXPECT_EQ(firstDifference(*copy, copied ? *source : Box()), "") << f.name;
    }
}

// A single pass per field, since comparePack has no amount switch.
TEST(PackageFields, ComparePackFieldByField)
{
    for (const Field<Package> &f : packageFields()) {
        auto a = makeRef<Package>();
        auto b = makeRef<Package>();
        bool equal = true;
        if (f.kind == 'D') {
            // The same two half steps as for boxes: equal at 0.5, unequal at a total of 1.
            f.change(*b, 0.5);
            EXPECT_TRUE(a->comparePack(b)) << f.name;
            f.change(*b, 0.5);
            equal = false;
        } else {
            f.change(*b, 1);
            // Only '-' fields may still compare equal after a change of 1.
            equal = f.kind == '-';
        }
        EXPECT_EQ(a->comparePack(b), equal) << f.name;
    }
}

// Checks that clone copies every field except parent, which stays at a new package's default.
TEST(PackageFields, CloneCopiesEachFieldButParent)
{
    for (const Field<Package> &f : packageFields()) {
        auto source = makeRef<Package>();
        f.change(*source, 1);
        auto copy = source->clone();
        // The conditional yields a prvalue, so expected is a temporary Package, either a copy of
        // source or a default one. Binding it to a const reference keeps it alive for this
        // iteration.
        const Package &expected = std::string(f.name) == "parent" ? Package() : *source;
        // comparePack covers the 'D' and 'X' fields. The checks below cover the fields it leaves
        // out, including the coordinates.
        EXPECT_TRUE(copy->comparePack(makeRef<Package>(expected))) << f.name;
        EXPECT_EQ(copy->amount, expected.amount) << f.name;
        EXPECT_EQ(copy->border, expected.border) << f.name;
        // For the boxPack reference, only whether it is set is compared.
        EXPECT_EQ(copy->boxPack.isNil(), expected.boxPack.isNil()) << f.name;
        EXPECT_EQ(copy->disenho.size(), expected.disenho.size()) << f.name;
        EXPECT_EQ(copy->orientation, expected.orientation) << f.name;
        EXPECT_EQ(copy->parent, expected.parent) << f.name;
        // copy is a Ref, so it is read through get() with ->*. expected is a plain object, so it
        // uses .*.
        for (double Package::*m : {&Package::x, &Package::x1, &Package::x2, &Package::y,
                                   &Package::y1, &Package::y2, &Package::z})
            EXPECT_EQ(copy.get()->*m, expected.*m) << f.name;
    }
}
