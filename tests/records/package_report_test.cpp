/*
 * Tests for Package cover four areas: reading one XML element with unit conversion and
 * single-precision rounding, formatting fields for reports through valor and reportLine, writing a
 * pack_list row through dumpToDatabase, and wrapping a package in a Box with wrapInBox. The
 * database tests run on temporary SQLite files from TempDatabase, with the table created by the
 * PackList fixture. They check the stored row, the returned row id and the database's error state.
 * The reading and wrapping tests build packages from XML text or by setting fields, then assert on
 * single fields.
 */
#include "../platform/temp_database.h"
#include "drawing/graphic_design.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "records/box.h"
#include "records/package.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The package read from one package element for the requested unit code.
Ref<Package> read(const std::string &xml, int32_t unit)
{
    XmlDocument doc;
    doc.LoadXml(xml);
    // A fresh package for each call, so fields the element leaves out show the Package defaults,
    // such as cap_diam.
    auto p = makeRef<Package>();
    p->loadFromNode(doc.FirstChild(), unit);
    return p;
}

} // namespace

TEST(PackageElement, ValuesConvertedAndHeldInSinglePrecision)
{
    struct Case
    {
        const char *xml;
        int32_t unit;
        double Package::*property;
        double expected;
    };
    // The cm element is marked unit 1. Reading it for unit 0 multiplies lengths and positions by
    // 10, so width 20 becomes 200 and x 1.5 becomes 15. Weight, body, cap and cost are only
    // rounded to single precision.
    const char *cm = "<package unit=\"1\" type=\"0\"><width>20</width><x>1.5</x>"
                     "<weight>0.1</weight><body>0.3</body><pp_shippingcost>0.2</pp_shippingcost>"
                     "<length>2</length><length>3</length></package>";
    const char *inches = "<package unit=\"2\"><length>12.3</length><weight>0.1</weight></package>";
    // Expected doubles such as 0.10000000149011612 are the single-precision values of the decimal
    // text, so EXPECT_EQ can compare them exactly.
    const Case cases[] = {
        {cm, 0, &Package::width, 200},
        {cm, 0, &Package::x, 15},
        {cm, 0, &Package::weight, 0.10000000149011612}, // same weight unit: only rounded
        {cm, 0, &Package::body, 0.30000001192092896}, // fractions are not converted
        {cm, 0, &Package::shippingCost, 0.20000000298023224},
        {cm, 0, &Package::length, 30}, // a repeated element: the last one holds
        {cm, 0, &Package::cap_diam, 0.44999998807907104}, // no "cap_diam"
        {cm, 1, &Package::width, 20},
        {cm, 7, &Package::width, 20}, // unknown unit codes: every factor is 1
        // The factors themselves are held in single precision.
        {inches, 0, &Package::length, 312.41998291015625},
        {inches, 0, &Package::weight, 0.04535147175192833},
        {inches, 2, &Package::length, toSingle(12.3)},
        {"<p><cap_diam>0.5</cap_diam><cap>0.1</cap></p>", 0, &Package::cap_diam, 0.5},
        {"<p><cap_diam>0.5</cap_diam><cap>0.1</cap></p>", 0, &Package::cap, toSingle(0.1)},
        {"<p><diameter>1.1</diameter><height>abc</height></p>", 0, &Package::diameter,
         toSingle(1.1)},
        {"<p><y>0.7</y><z>-0.3</z></p>", 0, &Package::y, toSingle(0.7)},
        {"<p><y>0.7</y><z>-0.3</z></p>", 0, &Package::z, toSingle(-0.3)},
        // Volumes: a rectangular pack's product is not rounded; round packages without pi.
        {"<p type=\"1\"><diameter>10</diameter><height>10</height></p>", 0, &Package::volume, 250},
        {"<p><length>2</length><width>3</width><height>4</height></p>", 0, &Package::volume, 24},
        {"<p><length>0.1</length><width>0.2</width><height>0.3</height></p>", 0, &Package::volume,
         0.006000000417232522},
        {"<p type=\"2\"><diameter>0.3</diameter><height>0.7</height></p>", 0, &Package::volume,
         0.01575000025331974},
        {"<p type=\"3\"><diameter>0.3</diameter><height>0.7</height><length>5</length>"
         "<width>5</width></p>",
         0, &Package::volume, 0.01575000025331974},
    };
    // Volume traces: type 1 with diameter 10 and height 10 gives 10 * 10 * 10 / 4 = 250. Types 2
    // and 3 give 0.3 * 0.3 * 0.7 / 4 = 0.01575 from single values, ignoring length and width. The
    // rectangular 0.1 * 0.2 * 0.3 is a product of single-rounded sides, hence 0.0060000004 rather
    // than 0.006.
    for (const auto &c : cases)
        EXPECT_EQ(read(c.xml, c.unit).get()->*c.property, c.expected) << c.xml << " " << c.unit;
}

TEST(PackageElement, CodesTextsFlagsAndColours)
{
    // amount 2.7 becomes 2, so it is truncated. c3's attributes are clamped to 0 to 255 and
    // truncated: 300 to 255, -4 to 0, 16.9 to 16. Attributes a colour element lacks, such as c4's
    // red, read as 0.
    auto p = read("<package type=\"1\" unit=\"0\"><amount>2.7</amount><orientation>5</orientation>"
                  "<code>A&amp;B</code><pp_currency>EUR</pp_currency>"
                  "<description> two  blanks </description>"
                  "<c1>FF0000</c1><c2 red=\"255\" green=\"0\" blue=\"0\"/>"
                  "<c3 red=\"300\" green=\"-4\" blue=\"16.9\">00FF00</c3><c4 green=\"2\"/>"
                  "<unknown>9</unknown></package>",
                  0);
    EXPECT_EQ(p->type, 1);
    EXPECT_EQ(p->unit, 0);
    EXPECT_EQ(p->amount, 2);
    EXPECT_EQ(p->orientation, 5);
    EXPECT_EQ(p->code, "A&amp;B"); // raw element text
    EXPECT_EQ(p->currency, "EUR");
    EXPECT_EQ(p->description, " two  blanks ");
    EXPECT_EQ(p->c1, Color {}); // hex text is not read: black
    EXPECT_EQ(p->c2, RGB(255, 0, 0));
    EXPECT_EQ(p->c3, RGB(255, 0, 16));
    EXPECT_EQ(p->c4, RGB(0, 2, 0));
    EXPECT_TRUE(p->disenho.empty()); // no drawings

    // The extent stays as it was: the reader does not refresh it.
    XmlDocument doc;
    doc.LoadXml("<p><length>100</length><width>50</width><height>20</height><x>5</x></p>");
    Package placed;
    placed.border = {1, 2, 3, 4, 5, 6};
    placed.loadFromNode(doc.FirstChild(), 0);
    EXPECT_EQ(placed.border, (std::vector<double> {1, 2, 3, 4, 5, 6}));

    // Without a type attribute, type stays 0.
    EXPECT_EQ(read("<p/>", 0)->type, 0);

    struct Flags
    {
        const char *xml;
        bool length, width, height;
    };
    // The texts True and true set a flag, but yes does not, and the last repeated element wins.
    // When none of the three flags ends up set, heightAllowed is turned on, so a lone False or a
    // last False still allows height.
    const Flags flags[] = {
        {"<p/>", false, false, true}, // none set: it may stand upright
        {"<p><heightallowed>False</heightallowed></p>", false, false, true},
        {"<p><lengthallowed>True</lengthallowed></p>", true, false, false},
        {"<p><widthallowed>true</widthallowed><heightallowed>yes</heightallowed></p>", false, true,
         false},
        {"<p><heightallowed>True</heightallowed><heightallowed>False</heightallowed></p>", false,
         false, true},
    };
    for (const auto &f : flags) {
        auto q = read(f.xml, 0);
        EXPECT_EQ(q->lengthAllowed, f.length) << f.xml;
        EXPECT_EQ(q->widthAllowed, f.width) << f.xml;
        EXPECT_EQ(q->heightAllowed, f.height) << f.xml;
    }

    Package nil;
    // A Nil node throws NilObjectException.
    EXPECT_THROW(nil.loadFromNode(XmlNode(), 0), NilObjectException);
}

TEST(PackageReport, ValorByKey)
{
    Package p;
    p.type = 2;
    p.unit = 1;
    p.amount = 24;
    p.body = 0.8;
    p.c1 = RGB(1, 2, 3);
    p.c2 = RGB(255, 255, 255);
    p.c3 = RGB(16, 0, 15);
    p.c4 = RGB(0, 160, 0);
    p.cap = 0.125;
    p.cap_diam = 0.45;
    p.code = "B-7";
    p.currency = "USD";
    p.description = "bottle";
    p.diameter = 8.25;
    p.height = 25.05;
    p.heightAllowed = true;
    p.length = 1.25;
    p.lengthAllowed = false;
    p.orientation = 3;
    p.shippingCost = 0.125;
    p.volume = 0.0015;
    p.weight = 0.4567;
    p.width = 2.35;
    p.widthAllowed = true;
    p.x = 0.05;
    p.y = 10.25;
    p.z = 100;

    // The three format arguments serve, in order, lengths, positions and volume; weight; and cost.
    // So diameter 8.25 with "0.0" gives 8.3, and weight 0.4567 with "0.000" gives 0.457. Fractions
    // appear as percentages with two decimals (0.8 as 80.00%), colours as upper-case #RRGGBB
    // (RGB(16, 0, 15) as #10000F), and flags as True or False. Unknown keys, plain type among
    // them, give an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"package_type", "2"},
        {"package_unit", "1"},
        {"amount", "24"},
        {"body", "80.00%"},
        {"c1", "#010203"},
        {"c2", "#FFFFFF"},
        {"c3", "#10000F"},
        {"c4", "#00A000"},
        {"cap", "12.50%"},
        {"cap_diam", "45.00%"},
        {"code", "B-7"},
        {"pp_currency", "USD"},
        {"description", "bottle"},
        {"diameter", "8.3"},
        {"height", "25.1"},
        {"heightallowed", "True"},
        {"length", "1.3"},
        {"lengthallowed", "False"},
        {"orientation", "3"},
        {"pp_shippingcost", "0.13"},
        {"volume", "0.0"},
        {"weight", "0.457"},
        {"width", "2.4"},
        {"widthallowed", "True"},
        {"x", "0.1"},
        {"y", "10.3"},
        {"z", "100.0"},
        {"volume_unit", ""},
        {"type", ""},
        {"parent", ""},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(p.valor(key, "0.0", "0.000", "0.00"), expected) << key;

    // Each flag key names its own flag.
    const std::pair<bool Package::*, const char *> flagKeys[] = {
        {&Package::heightAllowed, "heightallowed"},
        {&Package::lengthAllowed, "lengthallowed"},
        {&Package::widthAllowed, "widthallowed"},
    };
    // Each flag is set alone on a fresh package, so a key that read the wrong flag would show True
    // under another key.
    for (const auto &[flag, key] : flagKeys) {
        Package one;
        one.*flag = true;
        for (const auto &[other, otherKey] : flagKeys)
            EXPECT_EQ(one.valor(otherKey, "", "", ""), other == flag ? "True" : "False") << key;
    }
}

TEST(PackageReport, ReportLine)
{
    Package p;
    p.code = "P;1";
    p.description = "can";
    p.shippingCost = 0.3;
    p.length = 0;
    p.diameter = 80;
    p.width = 80.5;
    p.height = 120.1;
    p.weight = 0.35;
    p.volume = 0.025;
    p.c1 = RGB(0, 15, 255);
    p.x = 0.1;
    p.y = 0.2;
    p.z = 0.4;
    p.orientation = 6;
    // The fields, in order, are code, description, cost, the larger of length and diameter, width,
    // height, weight, volume, c1, x, y, z and orientation. The separator is not escaped, so the
    // code P;1 splits under ";", which is why the next check uses a tab.
    EXPECT_EQ(p.reportLine(";"), "P;1;can;0.3;80;80.5;120.1;0.35;0.025;#000FFF;0.1;0.2;0.4;6");
    p.length = 120.5; // field 4 is the larger of length and diameter
    EXPECT_EQ(NthField(p.reportLine("\t"), "\t", 4), "120.5");
    // A default package gives an empty code and description, zeros, and colour #000000.
    EXPECT_EQ(Package().reportLine(", "), ", , 0, 0, 0, 0, 0, 0, #000000, 0, 0, 0, 0");
}

namespace {

struct PackList : TempDatabase
{
    // Creates pack_list with 22 columns in the order the row test reads them: id first and the
    // updated timestamp last.
    PackList()
    {
        exec("CREATE TABLE pack_list (id INTEGER PRIMARY KEY, pp_code TEXT, site INTEGER, "
             "pp_allowlength INTEGER, pp_allowwidth INTEGER, pp_allowheight INTEGER, pp_body, "
             "pp_cap, pp_capdiam, pp_length, pp_diameter, pp_width, pp_height, pp_weight, pp_c1 "
             "TEXT, pp_c2 TEXT, pp_c3 TEXT, pp_c4 TEXT, pp_description TEXT, pp_type INTEGER, "
             "pp_unit INTEGER, updated TEXT)");
    }
};

// A package with a distinct value for each column it fills, including a description full of quotes
// and SQL text that must come back verbatim from the row.
Ref<Package> fixturePackage()
{
    auto p = makeRef<Package>();
    p->code = "P-1";
    p->lengthAllowed = true;
    p->heightAllowed = true;
    p->body = 0.8;
    p->cap = 0.1;
    p->cap_diam = toSingle(0.45);
    p->length = 200.5;
    p->diameter = 0;
    p->width = 100;
    p->height = 250.25;
    p->weight = 0.5;
    p->c1 = RGB(1, 2, 3);
    p->c3 = RGB(255, 255, 255);
    p->c4 = RGB(16, 32, 48);
    p->description = "it's a \"pack\"'); DROP TABLE pack_list; --";
    p->type = 2;
    p->unit = 1;
    return p;
}

std::string now()
{
    // updated is compared as text against these bounds; the test also expects the stored timestamp
    // to be 19 characters long.
    return SQLDateTime(std::chrono::system_clock::now());
}

} // namespace

TEST(PackageDatabase, RowReadBackColumnByColumn)
{
    PackList t;
    auto p = fixturePackage();
    // A database object that is not connected yet: the method connects it.
    auto db = makeRef<SQLiteDatabase>(t.db->DatabaseFile);
    const std::string before = now();
    const int32_t id = p->dumpToDatabase(db);
    const std::string after = now();
    EXPECT_EQ(id, 1);

    auto rs = t.db->SQLSelect("SELECT * FROM pack_list");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    // Expected values per column: site is 0, and the flags for length, width and height are 1 0 1.
    // Whole numbers such as diameter 0 and width 100 come back as integers, while 200.5 stays
    // real. Colours come back as #RRGGBB text, with the unset c2 as #000000, and the description
    // is unchanged.
    const SQLValue expected[] = {
        int64_t {1},
        std::string("P-1"),
        int64_t {0},
        int64_t {1},
        int64_t {0},
        int64_t {1},
        0.8,
        0.1,
        toSingle(0.45),
        200.5,
        int64_t {0},
        int64_t {100},
        250.25,
        0.5,
        std::string("#010203"),
        std::string("#000000"),
        std::string("#FFFFFF"),
        std::string("#102030"),
        SQLValue(p->description),
        int64_t {2},
        int64_t {1},
    };
    for (int32_t i = 1; i <= 21; ++i)
        EXPECT_EQ(rs->IdxField(i).value(), expected[i - 1]) << "column " << i;
    // Column 22, updated, holds the time of the write.
    const std::string updated = rs->IdxField(22).StringValue();
    EXPECT_GE(updated, before);
    EXPECT_LE(updated, after);
    EXPECT_EQ(updated.size(), 19u);
}

TEST(PackageDatabase, EveryCallAddsARow)
{
    PackList t;
    auto p = fixturePackage();
    // There is no duplicate check: writing the same package again adds a new row with a larger id.
    const int32_t first = p->dumpToDatabase(t.db);
    const int32_t second = p->dumpToDatabase(t.db);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(t.single("SELECT count(*) FROM pack_list").IntegerValue(), 2);
    EXPECT_EQ(t.single("SELECT count(DISTINCT pp_description) FROM pack_list").StringValue(), "1");
}

TEST(PackageDatabase, EachFlagHasItsColumn)
{
    PackList t;
    struct Case
    {
        bool length, width, height;
        const char *columns;
    };
    const Case cases[] = {
        {true, false, false, "100"},
        {false, true, false, "010"},
        {false, false, true, "001"},
    };
    // Setting one flag at a time shows that each flag lands in its own column, in the order
    // length, width, height.
    for (const auto &c : cases) {
        auto p = fixturePackage();
        p->lengthAllowed = c.length;
        p->widthAllowed = c.width;
        p->heightAllowed = c.height;
        const int32_t id = p->dumpToDatabase(t.db);
        EXPECT_EQ(t.single("SELECT pp_allowlength || pp_allowwidth || pp_allowheight FROM "
                           "pack_list WHERE id = "
                           + Str(id))
                      .StringValue(),
                  c.columns);
    }
}

TEST(PackageDatabase, NothingWrittenGivesZero)
{
    PackList t;
    // The file's folder does not exist: the write gives 0, sets Error and creates no folder.
    const std::string inMissingFolder = (t.folder / "missing" / "db.sqlite").string();
    auto unreachable = makeRef<SQLiteDatabase>(FolderItem(inMissingFolder));
    EXPECT_EQ(fixturePackage()->dumpToDatabase(unreachable), 0);
    EXPECT_TRUE(unreachable->Error());
    EXPECT_FALSE(std::filesystem::exists(t.folder / "missing"));
    EXPECT_EQ(t.single("SELECT count(*) FROM pack_list").IntegerValue(), 0);

    TempDatabase noTable;
    // A reachable file without pack_list also gives 0, with the error set.
    EXPECT_EQ(fixturePackage()->dumpToDatabase(noTable.db), 0);
    EXPECT_TRUE(noTable.db->Error());

    // A null database throws NilObjectException.
    EXPECT_THROW(fixturePackage()->dumpToDatabase(nullptr), NilObjectException);
}

TEST(PackageDatabase, AnIgnoredRowGivesZero)
{
    // Each table takes the first row and ignores the second: the id of the first must not come
    // back for it.
    struct Case
    {
        const char *name;
        std::vector<std::string> schema;
        int32_t otherCode; // the result for a package with another code
    };
    // With a UNIQUE code that is ignored on conflict, a second P-1 is dropped but P-2 gets id 2.
    // With the trigger, every insert after the first is dropped, so P-2 gets 0 as well. In both
    // cases a dropped insert gives 0 and a non-empty error message, never an earlier row's id.
    const Case cases[] = {
        {"unique code",
         {"DROP TABLE pack_list",
          "CREATE TABLE pack_list (id INTEGER PRIMARY KEY, pp_code TEXT UNIQUE ON CONFLICT "
          "IGNORE, site, pp_allowlength, pp_allowwidth, pp_allowheight, pp_body, pp_cap, "
          "pp_capdiam, pp_length, pp_diameter, pp_width, pp_height, pp_weight, pp_c1, pp_c2, "
          "pp_c3, pp_c4, pp_description, pp_type, pp_unit, updated)"},
         2},
        {"trigger",
         {"CREATE TABLE log (n)",
          "CREATE TRIGGER only_one BEFORE INSERT ON pack_list WHEN (SELECT count(*) FROM "
          "pack_list) > 0 BEGIN INSERT INTO log VALUES (1); SELECT RAISE(IGNORE); END"},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PackList t;
        for (const std::string &sql : c.schema)
            t.exec(sql);
        EXPECT_EQ(fixturePackage()->dumpToDatabase(t.db), 1);
        EXPECT_EQ(fixturePackage()->dumpToDatabase(t.db), 0);
        EXPECT_TRUE(t.db->Error());
        EXPECT_FALSE(t.db->ErrorMessage().empty());
        EXPECT_EQ(t.single("SELECT count(*) FROM pack_list").IntegerValue(), 1);
        auto other = fixturePackage();
        other->code = "P-2";
        EXPECT_EQ(other->dumpToDatabase(t.db), c.otherCode);
    }
}

TEST(PackageDatabase, RowIdsBeyondInt32GiveZeroAndTheError)
{
    struct Case
    {
        int64_t before; // the id of a row already there
        int32_t expected;
    };
    // SQLite assigns the largest existing id plus one. 2147483647 still fits in int32_t and comes
    // back; anything larger gives 0 and an error message that names the new id.
    const Case cases[] = {
        {2147483646, 2147483647},
        {2147483647, 0},
        {2999999999, 0}, // 3000000000 would come back as 2147483647
        {4294967296, 0}, // 4294967297 would come back as 1 when cut to 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        PackList t;
        t.exec("INSERT INTO pack_list (id) VALUES (?)", {c.before});
        EXPECT_EQ(fixturePackage()->dumpToDatabase(t.db), c.expected);
        EXPECT_EQ(t.db->Error(), c.expected == 0);
        if (c.expected == 0) {
            EXPECT_NE(t.db->ErrorMessage().find(std::to_string(c.before + 1)), std::string::npos)
                << t.db->ErrorMessage();
        }
    }
}

TEST(PackageDatabase, WritesToTheFileChosenLast)
{
    PackList a, b;
    auto db = makeRef<SQLiteDatabase>(a.db->DatabaseFile);
    EXPECT_EQ(fixturePackage()->dumpToDatabase(db), 1);
    // Changing DatabaseFile on an object already used sends the next write to the new file. b
    // already holds id 41, so the row gets 42, and a keeps its single row.
    db->DatabaseFile = b.db->DatabaseFile;
    b.exec("INSERT INTO pack_list (id) VALUES (41)");
    EXPECT_EQ(fixturePackage()->dumpToDatabase(db), 42);
    EXPECT_EQ(a.single("SELECT count(*) FROM pack_list").IntegerValue(), 1);
    EXPECT_EQ(b.single("SELECT count(*) FROM pack_list").IntegerValue(), 2);
}

TEST(PackageWrap, RectangularPacksStandInASolidBlock)
{
    struct Case
    {
        double length, width;
        double extlength, extwidth;
        int32_t code;
    };
    // extlength takes the larger of length and width. When width is the larger (200 by 300) the
    // orientation code becomes 4, otherwise 3, equal sides included. The box's single slimPacks
    // entry ends in that code.
    const Case cases[] = {
        {200, 300, 300, 200, 4},
        {300, 200, 300, 200, 3},
        {250.5, 250.5, 250.5, 250.5, 3},
    };
    for (const auto &c : cases) {
        auto p = makeRef<Package>();
        p->length = c.length;
        p->width = c.width;
        p->height = 150.5;
        p->orientation = 1;
        auto box = p->wrapInBox();
        EXPECT_EQ(box->type, 3);
        EXPECT_EQ(box->extlength, c.extlength);
        EXPECT_EQ(box->extwidth, c.extwidth);
        EXPECT_EQ(box->extheight, 150.5);
        EXPECT_EQ(p->orientation, c.code);
        EXPECT_EQ(box->slimPacks, std::vector<std::string> {"0 0 0 0 " + Str(c.code)});
    }
}

TEST(PackageWrap, RoundPackagesStandInASeeThroughCase)
{
    // Types 1 to 3 give a type 2 box with the diameter as both length and width and the package's
    // height. Orientation 5 is kept, not rewritten as it is for rectangular packs.
    for (int32_t type : {1, 2, 3}) {
        auto p = makeRef<Package>();
        p->type = type;
        p->diameter = 80;
        p->length = 100;
        p->width = 90;
        p->height = 120;
        p->orientation = 5;
        auto box = p->wrapInBox();
        EXPECT_EQ(box->type, 2) << type;
        EXPECT_EQ(box->extlength, 80);
        EXPECT_EQ(box->extwidth, 80);
        EXPECT_EQ(box->extheight, 120);
        EXPECT_EQ(p->orientation, 5);
        EXPECT_EQ(box->slimPacks, std::vector<std::string> {"0 0 0 0 5"});
    }
}

TEST(PackageWrap, TheBoxHoldsTheVeryPackage)
{
    auto p = makeRef<Package>();
    p->length = 200;
    p->width = 300;
    p->height = 100;
    p->weight = 0.75;
    p->volume = 0.006;
    p->unit = 1;
    p->lengthAllowed = true;
    p->heightAllowed = true;
    // wrapInBox puts p itself into PP, not a copy, so later edits to p show through box->PP[0].
    auto box = p->wrapInBox();
    ASSERT_EQ(box->PP.size(), 1u);
    EXPECT_EQ(box->PP[0], p);
    p->code = "changed later";
    EXPECT_EQ(box->PP[0]->code, "changed later");

    // The box takes count 1, one package along each axis, the package's unit, weight and volume,
    // and a volume efficiency of 1. lengthAllowed true carries over to verticalBoxLength.
    EXPECT_EQ(box->count, 1);
    EXPECT_EQ(box->unit, 1);
    EXPECT_EQ(box->weight, 0.75);
    EXPECT_EQ(box->volume, 0.006);
    EXPECT_EQ(box->group, 1);
    EXPECT_EQ(box->PPinLength, 1);
    EXPECT_EQ(box->PPinWidth, 1);
    EXPECT_EQ(box->PPinHeight, 1);
    EXPECT_EQ(box->volEfficiency, 1.0);
    EXPECT_TRUE(box->enabled);
    EXPECT_TRUE(box->visible);
    EXPECT_FALSE(box->standard);
    EXPECT_TRUE(box->verticalBoxLength);
    EXPECT_FALSE(box->verticalBoxWidth);
    EXPECT_TRUE(box->verticalBoxHeight); // follows the package, so the box may stand upright
    EXPECT_EQ(box->boxstring, "300&200&100&1&1&1&1&3&0&0&0&3&0&0&0&0&200&300&100&0.75&0&0.75&0");

    // A package that no reference holds cannot be put into a box.
    Package loose;
    EXPECT_THROW(loose.wrapInBox(), std::bad_weak_ptr);
}
