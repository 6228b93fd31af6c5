/*
 * Each test builds a Box, either through caseOf or by setting its fields one by one, then calls
 * one of the Box's report methods and compares the result with numbers or text worked out by hand.
 * Many of the expected numbers pass through toSingle because the method stores a single-precision
 * result, and they are compared exactly. The tests cover board area, the shape handed to the
 * layout, lookups of values by key, the report line, and the '&'-separated fingerprint.
 */
#include "platform/text.h"
#include "records/box.h"
#include "records/package.h"
#include "records/rect_object.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Sets only the outer measures, the unit code and the type; every other field keeps its Box
// default.
Ref<Box> caseOf(double L, double W, double H, int32_t unit, int32_t type)
{
    auto b = makeRef<Box>();
    b->extlength = L;
    b->extwidth = W;
    b->extheight = H;
    b->unit = unit;
    b->type = type;
    return b;
}

// The tests use type 1 as a cylinder with diameter and height, and type 0 as a block with length,
// width and height.
Ref<Package> package(int32_t type, double length, double width, double height, double diameter)
{
    auto p = makeRef<Package>();
    p->type = type;
    p->length = length;
    p->width = width;
    p->height = height;
    p->diameter = diameter;
    return p;
}

// CountFields and NthField count from 1, so out[0] holds field 1; the fingerprint tests below
// index into this vector.
std::vector<std::string> fields(const std::string &text, const std::string &separator)
{
    std::vector<std::string> out;
    for (int32_t i = 1; i <= CountFields(text, separator); ++i)
        out.push_back(NthField(text, separator, i));
    return out;
}

} // namespace

TEST(BoxReport, BoardArea)
{
    struct Case
    {
        double L, W, H;
        int32_t unit, type;
        double expected;
    };
    // None of the formulas gives 9.5, so finding board still at 9.5 shows that getBoardArea left
    // it unchanged for that unit or type.
    const double kept = 9.5;
    // Type 2 is the whole closed surface 2(LW+LH+WH). In millimetres that is 2(120000+80000+60000)
    // = 520000 mm2 = 0.52 m2, and in inches 2(80+60+48) = 376 square inches over 144. Centimetres
    // give the same square metres as millimetres.
    const Case cases[] = {
        {400, 300, 200, 0, 0, toSingle(0.707)}, // (300 + 200) x 1400 + 200 x 35, per m2
        {400, 300, 200, 0, 1, toSingle(0.3535)}, // a tray: half of it
        {400, 300, 200, 0, 2, toSingle(0.52)}, // see-through case, no glue flap
        {40, 30, 20, 1, 0, toSingle(0.707)},
        {40, 30, 20, 1, 1, toSingle(0.3535)},
        {40, 30, 20, 1, 2, toSingle(0.52)},
        {10, 8, 6, 2, 0, toSingle(512.25 / 144)}, // square feet, glue flap 1.375 inches
        {10, 8, 6, 2, 2, toSingle(376.0 / 144)},
        {400, 300, 200, 0, 3, kept},
        {400, 300, 200, 0, 4, kept},
        {400, 300, 200, 3, 0, kept}, // no divisor for an unknown unit code
        {400, 300, 200, -1, 1, kept},
    };
    for (const auto &c : cases) {
        auto b = caseOf(c.L, c.W, c.H, c.unit, c.type);
        b->board = kept;
        b->getBoardArea();
        EXPECT_EQ(b->board, c.expected) << "unit " << c.unit << " type " << c.type;
    }
}

TEST(BoxReport, CreateObjectOfAOneCylinderBox)
{
    auto b = caseOf(120, 110, 250, 1, 2);
    b->count = 1;
    b->amount = 7;
    b->colour = RGB(1, 2, 3);
    b->weight = 12.5;
    b->x = 10;
    b->y = 20.5;
    b->z = 0.1;
    b->orientation = 2;
    b->verticalBoxHeight = true;
    b->verticalBoxWidth = true;
    auto cylinder = package(1, 0, 0, 240, 100);
    cylinder->orientation = 5; // lying along x
    b->PP.push_back(cylinder);

    // The three arguments appear in order in the ID. The border is position plus extents: x 10+250
    // = 260, y 20.5+100 = 120.5, z 0.1+100 = 100.1, so the height runs along x and the diameter
    // spans y and z.
    auto r = b->createObject(3, 0, 12);
    EXPECT_EQ(r->ID, "Box 3 0 12");
    EXPECT_EQ(r->type, 1);
    EXPECT_EQ(r->diameter, 100);
    EXPECT_EQ(r->length, 120);
    EXPECT_EQ(r->width, 120); // the length again
    EXPECT_EQ(r->height, 250);
    // The volume is the height times the circle area of diameter 100: 250 x 2500π, about 1963495,
    // rounded to single.
    EXPECT_EQ(r->volume, toSingle(250 * (100.0 * 100 * 0.25 * std::numbers::pi)));
    EXPECT_EQ(r->orientation, 3);
    EXPECT_EQ(r->amount, 7);
    EXPECT_EQ(r->colour, RGB(1, 2, 3));
    EXPECT_EQ(r->weight, 12.5);
    EXPECT_EQ(r->unit, 1);
    EXPECT_TRUE(r->heightallowed);
    EXPECT_FALSE(r->lengthAllowed);
    EXPECT_TRUE(r->widthAllowed);
    EXPECT_TRUE(r->lengthlength);
    EXPECT_TRUE(r->widthlength);
    // Lying along x: height along x, diameter across; the near corner in single thousandths.
    EXPECT_EQ(r->border, (std::vector<double> {10, 20.5, toSingle(0.1), 260, 120.5, 100.1}));
    // props is stored at creation and matches a fresh dumpProperties call; it carries the ID
    // between spaces.
    EXPECT_EQ(r->props, r->dumpProperties());
    EXPECT_NE(r->props.find(" id:Box 3 0 12 "), std::string::npos);
}

TEST(BoxReport, CreateObjectGivesABlockOtherwise)
{
    // Every box gets the same 400.5 x 300 x 200 measures and orientation 4, so the entries below
    // differ only in count and packages.
    auto withPackages = [](int32_t count, std::vector<Ref<Package>> packs) {
        auto b = caseOf(400.5, 300, 200, 0, 0);
        b->count = count;
        b->orientation = 4;
        b->verticalBoxWidth = true;
        b->PP = std::move(packs);
        return b;
    };
    // None of these is one box holding one cylinder: two cylinders, a block package, a count of 2,
    // or no package at all. Each must give a block.
    const Ref<Box> boxes[] = {
        withPackages(1, {package(1, 0, 0, 100, 80), package(1, 0, 0, 100, 80)}),
        withPackages(1, {package(0, 100, 80, 50, 0)}),
        withPackages(2, {package(1, 0, 0, 100, 80)}),
        withPackages(1, {}),
    };
    for (const auto &b : boxes) {
        auto r = b->createObject(0, 0, 0);
        EXPECT_EQ(r->type, 0);
        EXPECT_EQ(r->diameter, 0);
        EXPECT_EQ(r->width, 300);
        EXPECT_EQ(r->volume, 400.5 * 300 * 200); // no single rounding
        EXPECT_EQ(r->orientation, 4);
        EXPECT_FALSE(r->heightallowed);
        EXPECT_FALSE(r->lengthAllowed);
        EXPECT_TRUE(r->widthAllowed);
        // From the origin, the far corner is width 300, height 200 and length 400.5, in that
        // order, for orientation 4.
        EXPECT_EQ(r->border, (std::vector<double> {0, 0, 0, 300, 200, 400.5}));
    }

    // A null first package is read and raises NilObjectException instead of giving a shape.
    auto nil = withPackages(1, {nullptr});
    EXPECT_THROW(nil->createObject(0, 0, 0), NilObjectException);
}

TEST(BoxReport, DividerFromIndex)
{
    Box b;
    const std::pair<int32_t, const char *> named[] = {
        {0, "None"},
        {1, "Length Single Divider"},
        {2, "Width Single Divider"},
        {3, "Z in Length"},
        {4, "Z in Width"},
        {5, "Single Omega"},
        {6, "Double Omega"},
        {7, "Cell Partition"},
        {8, "Square Liner"},
        {9, "Double Z"},
        {10, "Length H"},
        {11, "Width H"},
        {12, "Height Divider"},
    };
    for (const auto &[index, name] : named) {
        b.dividerFromIndex(index);
        EXPECT_EQ(b.divider, name) << index;
    }
    // Any index past the table, including negative ones, gives the last name.
    for (int32_t index : {13, -1, 1000}) {
        b.dividerFromIndex(index);
        EXPECT_EQ(b.divider, "Height Divider") << index;
    }
}

TEST(BoxReport, ValorByKey)
{
    Box b;
    b.amount = 21;
    b.board = 0.707;
    b.boardHeight = 3.25;
    b.boardLength = 4.25;
    b.boardType = 5;
    b.boardWeight = 0.1234;
    b.boardWidth = 6.25;
    b.code = "C-1";
    b.colour = RGB(1, 2, 171);
    b.compression = 123.4567;
    b.currency = "EUR";
    b.description = "a \"case\"";
    b.enabled = true;
    b.extheight = 200.25;
    b.extlength = 400.75;
    b.extwidth = 300.05;
    b.ISOClass = "K";
    b.maxSlackHeight = 1.25;
    b.maxSlackLength = 2.25;
    b.maxSlackWidth = 3.35;
    b.shippingCost = 1.005;
    b.type = 2;
    b.verticalBoxLength = true;
    b.verticalBoxHeight = true;
    b.volume = 0.0240625;
    b.count = 12;
    b.divider = "Double Z";
    b.group = 6;
    b.ISOType = 9;
    b.heightSlack = 0.5;
    b.lengthSlack = 0.25;
    b.PPinHeight = 8;
    b.PPinLength = 3;
    b.PPinWidth = 4;
    b.volEfficiency = 0.8534;
    b.weight = 7.125;
    b.widthSlack = 0.75;
    b.x = 10.05;
    b.y = 20.45;
    b.z = 30.15;
    b.layer = 3;
    b.orientation = 1;

    // The three masks are passed in the order measure, weight, cost. boardweight 0.1234 under
    // "0.000" gives 0.123, box_shippingcost 1.005 under "0.00" gives 1.01, and extwidth 300.05
    // under "0.0" gives 300.1. layer, orientation, unit and the empty key give empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"box_amount", "21"},
        {"boardarea", "0.7"}, // measure mask
        {"boardheight", "3.3"},
        {"boardlength", "4.3"},
        {"boardtype", "5"},
        {"boardweight", "0.123"}, // weight mask
        {"boardwidth", "6.3"},
        {"box_code", "C-1"},
        {"colour", "#0102AB"}, // two digits per channel
        {"compression", "123.457"}, // weight mask
        {"box_currency", "EUR"},
        {"box_description", "a \"case\""},
        {"enabled", "True"},
        {"extheight", "200.3"},
        {"extlength", "400.8"},
        {"extwidth", "300.1"},
        {"isoclass", "K"},
        {"maxSlackHeight", "1.3"},
        {"maxSlackLength", "2.3"},
        {"maxSlackWidth", "3.4"},
        {"box_shippingcost", "1.01"}, // cost mask
        {"type", "2"},
        {"verticalBoxLength", "True"},
        {"verticalboxlength", "True"},
        {"verticalBoxWidth", "False"},
        {"verticalboxwidth", "False"},
        {"verticalboxheight", "True"},
        {"verticalBoxHeight", "True"}, // text equality ignores letter case
        {"box_volume", "0.0"}, // measure mask, as the lengths
        {"count", "12"},
        {"divider", "Double Z"},
        {"group", "6"},
        {"isotype", "9"},
        {"heightslack", "0.5"},
        {"lengthslack", "0.3"},
        {"ppinheight", "8"},
        {"ppinlength", "3"},
        {"ppinwidth", "4"},
        {"box_volEfficiency", "85.34%"}, // the masks do not apply
        {"box_weight", "7.125"},
        {"widthslack", "0.8"},
        {"x0", "10.1"},
        {"y0", "20.5"},
        {"z0", "30.2"},
        {"layer", ""},
        {"orientation0", ""},
        {"orientation", ""},
        {"unit", ""},
        {"", ""},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(b.valor(key, "0.0", "0.000", "0.00"), expected) << key;

    // Each flag key names its own flag.
    const std::pair<bool Box::*, std::vector<std::string>> flagKeys[] = {
        {&Box::enabled, {"enabled"}},
        {&Box::verticalBoxLength, {"verticalBoxLength", "verticalboxlength"}},
        {&Box::verticalBoxWidth, {"verticalBoxWidth", "verticalboxwidth"}},
        {&Box::verticalBoxHeight, {"verticalboxheight"}},
    };
    // With exactly one flag set on a fresh Box, every key of that flag must read True and every
    // key of the other flags False, so no key reads the wrong member.
    for (const auto &[flag, keys] : flagKeys) {
        Box one;
        one.*flag = true;
        for (const auto &[other, otherKeys] : flagKeys) {
            for (const auto &key : otherKeys)
                EXPECT_EQ(one.valor(key, "", "", ""), other == flag ? "True" : "False") << key;
        }
    }

    // On a default Box the code stays empty, the colour reads black, and the efficiency is 0
    // formatted as a percentage.
    EXPECT_EQ(Box().valor("box_code", "0.0", "0.000", "0.00"), "");
    EXPECT_EQ(Box().valor("colour", "", "", ""), "#000000");
    EXPECT_EQ(Box().valor("box_volEfficiency", "", "", ""), Format(0, "#.00%"));
}

TEST(BoxReport, ReportLine)
{
    auto b = caseOf(400.5, 300.25, 200.1, 0, 0);
    b->code = "C|1";
    b->description = "case";
    b->shippingCost = 0.1;
    b->weight = 7.3;
    b->volume = 0.024;
    b->colour = RGB(255, 1, 16);
    b->x = 0.2;
    b->y = 1200;
    b->z = 0.3;
    b->orientation = 5;
    // Field order: code, description, shipping cost, length, width, height, weight, volume,
    // colour, x, y, z, orientation. Numbers are written without padding: 1200, not 1200.0.
    EXPECT_EQ(b->reportLine(";"),
              "C|1;case;0.1;400.5;300.25;200.1;7.3;0.024;#FF0110;0.2;1200;0.3;5");
    // The separator is written as it is, also where it occurs in a field.
    EXPECT_EQ(b->reportLine("|"),
              "C|1|case|0.1|400.5|300.25|200.1|7.3|0.024|#FF0110|0.2|1200|0.3|5");
    // With an empty separator, a default Box gives empty code and description, six zeros (cost
    // through volume), #000000, then four zeros for x, y, z and orientation.
    EXPECT_EQ(Box().reportLine(""), "000000#0000000000");
}

TEST(BoxReport, FingerprintOfABoxWithoutPackages)
{
    Box b;
    b.type = 4;
    b.boxstring = "old";
    b.makeBoxString();
    const auto f = fields(b.boxstring, "&");
    // There are always 23 fields, even with no packages; the earlier "old" text is replaced.
    ASSERT_EQ(f.size(), 23u);
    EXPECT_EQ(f[7], "4");
    // The type is written twice, as fields 8 and 12.
    EXPECT_EQ(f[11], f[7]);
    // Fields 16 to 20 describe the first package and read 0 when there is none.
    for (size_t i = 15; i < 20; ++i)
        EXPECT_EQ(f[i], "0") << "field " << i + 1;
    EXPECT_EQ(b.boxstring, "0&0&0&0&0&0&0&4&0&0&0&4&0&0&0&0&0&0&0&0&0&0&0");
}

TEST(BoxReport, FingerprintFieldsInOrder)
{
    auto b = caseOf(400.5, 300.25, 200.1, 0, 1);
    b->group = 7;
    b->PPinLength = 3;
    b->PPinWidth = 4;
    b->PPinHeight = 5;
    b->lengthSlack = 0.1;
    b->widthSlack = 0.2;
    b->heightSlack = 0.3;
    b->boardLength = 1.5;
    b->boardWidth = 2.5;
    b->boardHeight = 3.5;
    b->board = toSingle(0.707);
    b->weight = 9.75;
    b->ISOType = 6;
    auto first = package(2, 0, 0, 120.5, 80);
    first->weight = 0.35;
    b->PP = {first, package(0, 999, 999, 999, 0)};
    b->makeBoxString();
    // After the measures come group 7, the pack counts 3/4/5, type 1, the three slacks, type
    // again, and the three boards. Then the first package follows as type 2, diameter 80, 0,
    // height 120.5 and weight 0.35. The board 0.707, held as a single, is written with all digits
    // of its double widening. Weight and ISO type come last, and the second package's 999s appear
    // nowhere.
    EXPECT_EQ(b->boxstring,
              "400.5&300.25&200.1&7&3&4&5&1&0.1&0.2&0.3&1&1.5&2.5&3.5&2&80&0&120.5&"
              "0.35&0.7070000171661377&9.75&6");

    // Count, code, description, colour and the packages after the first leave it alone.
    auto other = b->clone();
    other->count = 9;
    other->code = "X";
    other->description = "Y";
    other->colour = RGB(9, 9, 9);
    other->PP = {first};
    other->makeBoxString();
    // The fingerprint is unchanged, so two boxes that differ only in these fields compare as equal
    // through boxstring.
    EXPECT_EQ(other->boxstring, b->boxstring);

    // A Nil first package fails before anything is stored.
    b->PP = {nullptr};
    EXPECT_THROW(b->makeBoxString(), NilObjectException);
    // The string still holds the earlier package diameter 80 as field 17, so the failing call
    // replaced nothing.
    EXPECT_EQ(fields(b->boxstring, "&").at(16), "80");
}

TEST(BoxReport, DebugText)
{
    // The labels are fixed and come one per line in this order; "color" is written without the u,
    // whatever the field is called.
    EXPECT_EQ(Box().createDebugString(),
              "Amount: 0\nboard: 0\nboardHeight: 0\nboardLength: 0\nboardType: 0\n"
              "boardWeight: 0\nboardWidth: 0\ncolor: #000000\ncompression: 0\nlength: 0\n"
              "width: 0\nheight: 0\n");

    auto b = caseOf(400.5, 300.25, 200.1, 0, 0);
    b->amount = 6;
    b->board = 0.1;
    b->boardHeight = 1;
    b->boardLength = 2;
    b->boardType = 4;
    b->boardWeight = 0.5;
    b->boardWidth = 3;
    b->colour = RGB(10, 200, 1);
    b->compression = 150.5;
    // RGB(10,200,1) becomes #0AC801: two upper-case hex digits per channel, red first.
    EXPECT_EQ(b->createDebugString(),
              "Amount: 6\nboard: 0.1\nboardHeight: 1\nboardLength: 2\nboardType: 4\n"
              "boardWeight: 0.5\nboardWidth: 3\ncolor: #0AC801\ncompression: 150.5\n"
              "length: 400.5\nwidth: 300.25\nheight: 200.1\n");
}
