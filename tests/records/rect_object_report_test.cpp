/*
 * Tests two RectObject outputs: the text listing from dumpProperties, and editAxleSQLRecord, which
 * either returns INSERT text or runs UPDATE statements against a database. The AxleTable fixture
 * holds one row whose id matches item(). A trigger on that table logs every updated row, so
 * updates() counts how many row updates each call made. The tests also pin how quotes, keywords,
 * dotted names and odd mode strings are handled.
 */
#include "../platform/temp_database.h"
#include "records/rect_object.h"

#include <gtest/gtest.h>

TEST(RectObjectReport, DumpPropertiesOfANewObject)
{
    // Keys appear in alphabetical order ignoring case, flags print as False or True, an empty id
    // leaves nothing after its colon, and borders prints all six entries.
    EXPECT_EQ(RectObject().dumpProperties(),
              "amount:0 borders:0 0 0 0 0 0 diamallowed:False diameter:0 height:0 "
              "heightallowed:False id: index:0 length:0 lengthAllowed:False orientation:0 type:0 "
              "unit:0 volume:0 weight:0 width:0 widthAllowed:False x:0 y:0 z:0");
}

TEST(RectObjectReport, DumpPropertiesListsTheCurrentFields)
{
    RectObject r;
    r.amount = 3;
    r.border = {0.1, 1, 2, 3, 4, 5.5};
    r.x = 0.1; // not refreshed: the listing shows border as it stands
    r.y = 0.2;
    r.z = 0.3;
    r.diamallowed = true;
    r.diameter = 80;
    r.height = 250.5;
    r.heightallowed = true;
    r.ID = "Box 3 0 12";
    r.index = 4;
    r.length = 400;
    r.lengthAllowed = true;
    r.orientation = 5;
    r.type = 1;
    r.unit = 2;
    r.volume = 0.25;
    r.weight = 12.5;
    r.width = 300;
    r.widthAllowed = true;
    r.colour = RGB(1, 2, 3); // not listed
    // Like colour, layer never appears in the listing, so setting it changes nothing in the
    // expected text.
    r.layer = 9;
    EXPECT_EQ(r.dumpProperties(),
              "amount:3 borders:0.1 1 2 3 4 5.5 diamallowed:True diameter:80 height:250.5 "
              "heightallowed:True id:Box 3 0 12 index:4 length:400 lengthAllowed:True "
              "orientation:5 type:1 unit:2 volume:0.25 weight:12.5 width:300 widthAllowed:True "
              "x:0.1 y:0.2 z:0.3");

    // Each flag is listed under its own name.
    const std::pair<bool RectObject::*, const char *> flags[] = {
        {&RectObject::diamallowed, " diamallowed:True "},
        {&RectObject::heightallowed, " heightallowed:True "},
        {&RectObject::lengthAllowed, " lengthAllowed:True "},
        {&RectObject::widthAllowed, " widthAllowed:True "},
    };
    // Sets one flag at a time on a fresh object to show that each flag is printed under its own
    // key and not under another flag's.
    for (const auto &[flag, listed] : flags) {
        RectObject one;
        one.*flag = true;
        const std::string text = one.dumpProperties();
        EXPECT_NE(text.find(listed), std::string::npos) << listed;
        // Equal first and last positions mean "True" occurs exactly once, so no other key picked
        // up the flag.
        EXPECT_EQ(text.find("True"), text.rfind("True")) << listed;
    }

    // The listing reads all six border entries; with only five it throws std::out_of_range instead
    // of printing a short list.
    r.border.resize(5);
    EXPECT_THROW(r.dumpProperties(), std::out_of_range);
}

namespace {

// An axle table with one row for the item "Pack 0 0 0", and a log of every row update.
struct AxleTable : TempDatabase
{
    // Table t has the seven columns the generated statements name, plus one seeded row with parent
    // 'old'.
    AxleTable()
    {
        exec("CREATE TABLE t (parent TEXT, id TEXT, x, y, z, wt, colour TEXT)");
        exec("CREATE TABLE log (n)");
        // The trigger fires once per updated row, so the log counts row updates across all
        // statements, not statements.
        exec("CREATE TRIGGER logged AFTER UPDATE ON t BEGIN INSERT INTO log VALUES (1); END");
        exec("INSERT INTO t VALUES ('old', 'Pack 0 0 0', 0, 0, 0, 0, '')");
    }
    int64_t updates() { return single("SELECT count(*) FROM log").IntegerValue(); }
};

// The ID matches the seeded row and colour stays at its default, which is why the expected INSERT
// text ends with '#000000'.
Ref<RectObject> item()
{
    auto r = makeRef<RectObject>();
    r->ID = "Pack 0 0 0";
    r->x = 1;
    r->y = 2;
    r->z = 3;
    r->weight = 4;
    return r;
}

} // namespace

TEST(RectObjectReport, InsertTextLeavesTheDatabaseAlone)
{
    AxleTable t;
    auto r = item();
    const std::string insert =
        "INSERT INTO t (parent,id,x,y,z,wt,colour) VALUES ('p','Pack 0 0 0',1,2,3,4,'#000000');";
    // INSERT mode only returns the statement text, whether or not a database is given, and the
    // table still holds one row.
    EXPECT_EQ(r->editAxleSQLRecord("p", "t", t.db, "INSERT"), insert);
    EXPECT_EQ(r->editAxleSQLRecord("p", "t", nullptr, "INSERT"), insert);
    EXPECT_EQ(t.single("SELECT count(*) FROM t").IntegerValue(), 1);

    // Quotes are doubled, so the text stores the parent unchanged when it is run.
    r->x = 0.1;
    r->colour = RGB(1, 2, 3);
    // Lowercase "insert" is accepted; x = 0.1 prints as 0.1 and RGB(1,2,3) as #010203.
    const std::string quoted = r->editAxleSQLRecord("O'Brien's", "t", t.db, "insert");
    EXPECT_EQ(quoted,
              "INSERT INTO t (parent,id,x,y,z,wt,colour) VALUES ('O''Brien''s','Pack 0 0 "
              "0',0.1,2,3,4,'#010203');");
    t.exec(quoted);
    EXPECT_EQ(t.single("SELECT parent FROM t WHERE x = 0.1").StringValue(), "O'Brien's");

    // A table name that is not a plain name can only name a table.
    EXPECT_EQ(r->editAxleSQLRecord("p", "t; DROP TABLE t", t.db, "INSERT").substr(0, 30),
              "INSERT INTO \"t; DROP TABLE t\" ");
}

// Each column is written by its own UPDATE, so one matching row gives seven logged updates:
// parent, id, x, y, z, wt and colour.
TEST(RectObjectReport, UpdateRunsOneStatementPerColumn)
{
    AxleTable t;
    auto r = item();
    r->x = 0.1;
    r->colour = RGB(255, 0, 16);
    EXPECT_EQ(r->editAxleSQLRecord("it's mine", "t", t.db, "UPDATE"), "");
    EXPECT_EQ(t.updates(), 7);

    auto rs = t.db->SQLSelect("SELECT parent, id, x, y, z, wt, colour FROM t");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->IdxField(1).StringValue(), "it's mine");
    EXPECT_EQ(rs->IdxField(2).StringValue(), "Pack 0 0 0");
    EXPECT_EQ(rs->IdxField(3).DoubleValue(), 0.1);
    // The whole number y = 2 comes back as an SQLite integer, so it is written without a decimal
    // part.
    EXPECT_EQ(rs->IdxField(4).value(), SQLValue(int64_t {2}));
    EXPECT_EQ(rs->IdxField(5).DoubleValue(), 3);
    EXPECT_EQ(rs->IdxField(6).DoubleValue(), 4);
    // RGB(255, 0, 16) is written as #FF0010: two hex digits per channel.
    EXPECT_EQ(rs->IdxField(7).StringValue(), "#FF0010");

    // An identifier with a quote finds its own row and keeps its quote.
    t.exec("INSERT INTO t VALUES ('', 'Pack ''1''', 0, 0, 0, 0, '')");
    r->ID = "Pack '1'";
    EXPECT_EQ(r->editAxleSQLRecord("q", "t", t.db, "UPDATE"), "");
    EXPECT_EQ(t.single("SELECT parent FROM t WHERE id = 'Pack ''1'''").StringValue(), "q");
    EXPECT_EQ(t.single("SELECT parent FROM t WHERE id = 'Pack 0 0 0'").StringValue(), "it's mine");
    // Seven more updates, all on the row whose id holds quotes; the other row keeps parent "it's
    // mine".
    EXPECT_EQ(t.updates(), 14);
}

// Quoting rules for table names are checked against a separate table per name, while t itself must
// never be touched.
TEST(RectObjectReport, KeywordsAndNamesWithBlanksNameTheirTable)
{
    // Unquoted, "order" is a syntax error in every statement, and "OR REPLACE t" updates t.
    AxleTable t;
    for (const std::string table : {"order", "OR REPLACE t", "main.order"}) {
        SCOPED_TRACE(table);
        // "main.order" is split at the dot into schema main and table order, so it reaches the
        // table made for "order" and needs no table of its own.
        if (table != "main.order")
            t.exec("CREATE TABLE " + sqlIdentifier(table) + " AS SELECT * FROM t");
        EXPECT_EQ(item()->editAxleSQLRecord(table, table, t.db, "UPDATE"), "");
        EXPECT_FALSE(t.db->Error()) << t.db->ErrorMessage();
        t.exec(item()->editAxleSQLRecord(table, table, t.db, "INSERT"));
        EXPECT_EQ(t.db->RowsChanged(), 1);
    }
    // "order" gets parent "order" from its own pass, then main.order's UPDATE rewrites both rows
    // and its INSERT adds a third.
    EXPECT_EQ(t.single("SELECT group_concat(parent, '|') FROM \"order\"").StringValue(),
              "main.order|main.order|main.order");
    EXPECT_EQ(t.single("SELECT group_concat(parent, '|') FROM \"OR REPLACE t\"").StringValue(),
              "OR REPLACE t|OR REPLACE t");
    EXPECT_EQ(t.single("SELECT parent FROM t").StringValue(), "old");
    // The logging trigger is only on t, so zero here proves that no statement reached t.
    EXPECT_EQ(t.updates(), 0);
}

// The table has no wt column; that one UPDATE fails, yet the following colour UPDATE still runs
// and the call returns "".
TEST(RectObjectReport, UpdateGoesOnAfterARejectedStatement)
{
    TempDatabase t;
    t.exec("CREATE TABLE t (parent TEXT, id TEXT, x, y, z, colour TEXT)"); // no wt
    t.exec("INSERT INTO t VALUES ('old', 'Pack 0 0 0', 0, 0, 0, '')");
    EXPECT_EQ(item()->editAxleSQLRecord("new", "t", t.db, "UPDATE"), "");
    EXPECT_EQ(t.single("SELECT parent FROM t").StringValue(), "new");
    EXPECT_EQ(t.single("SELECT colour FROM t").StringValue(), "#000000");
}

TEST(RectObjectReport, OtherModesAndNoDatabaseDoNothing)
{
    AxleTable t;
    auto r = item();
    for (const char *mode : {"DELETE", "", "INSERT ", "SELECT"})
        EXPECT_EQ(r->editAxleSQLRecord("p", "t", t.db, mode), "") << mode;
    EXPECT_EQ(t.updates(), 0);
    EXPECT_EQ(t.single("SELECT parent FROM t").StringValue(), "old");

    // UPDATE without a database returns "" and has nothing to run.
    EXPECT_EQ(r->editAxleSQLRecord("p", "t", nullptr, "UPDATE"), "");
}
