#include "platform/database.h"
#include "temp_database.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

TEST(Database, ConnectOpensOnlyAnExistingFile)
{
    TempDatabase t;
    const std::string missing = (t.folder / "missing.sqlite").string();
    const std::string inMissingFolder = (t.folder / "no" / "such" / "folder.sqlite").string();
    for (const std::string &path : {missing, inMissingFolder, std::string()}) {
        SQLiteDatabase db {FolderItem(path)};
        EXPECT_FALSE(db.Connect()) << path;
        EXPECT_TRUE(db.Error());
        EXPECT_FALSE(db.ErrorMessage().empty());
        EXPECT_FALSE(db.isConnected());
        EXPECT_FALSE(std::filesystem::exists(missing)) << "Connect made a file";
    }

    SQLiteDatabase again {FolderItem((t.folder / "test.sqlite").string())};
    EXPECT_TRUE(again.Connect());
    EXPECT_FALSE(again.Error());
    EXPECT_TRUE(again.Connect()); // already connected
}

TEST(Database, BoundValuesComeBackAsStored)
{
    TempDatabase t;
    t.exec("CREATE TABLE v (i INTEGER, r REAL, s TEXT, n TEXT)");
    const std::string tricky = "it's a \"quote\"'); DROP TABLE v; --";
    t.exec("INSERT INTO v VALUES (?,?,?,?)", {int64_t {-7}, 0.1, tricky, std::monostate {}});
    t.exec("INSERT INTO v VALUES (?,?,?,?)", {int64_t {8}, 2.5, std::string("b"), int64_t {1}});

    auto rs = t.db->SQLSelect("SELECT i, r, s, n FROM v WHERE i < ? ORDER BY i", {int64_t {100}});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), -7);
    EXPECT_EQ(rs->IdxField(2).DoubleValue(), 0.1);
    EXPECT_EQ(rs->IdxField(3).StringValue(), tricky);
    EXPECT_TRUE(rs->IdxField(4).isNull());
    EXPECT_THROW(rs->IdxField(0), std::out_of_range);
    EXPECT_THROW(rs->IdxField(5), std::out_of_range);
    rs->MoveNext();
    EXPECT_FALSE(rs->EndOfFile());
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 8);
    EXPECT_EQ(rs->IdxField(2).IntegerValue(), 2); // a real read as an integer is truncated
    rs->MoveNext();
    EXPECT_TRUE(rs->EndOfFile());
    EXPECT_THROW(rs->IdxField(1), std::out_of_range);
}

TEST(Database, FailuresSetTheErrorAndRunNothing)
{
    TempDatabase t;
    t.exec("CREATE TABLE v (i INTEGER)");

    struct Case
    {
        std::string sql;
        std::vector<SQLValue> values;
    };
    const Case cases[] = {
        {"INSERT INTO v VALUES (1); INSERT INTO v VALUES (2)", {}}, // a second statement
        {std::string("INSERT INTO v VALUES (1)\0 INSERT INTO v VALUES (2)", 50), {}}, // behind NUL
        {"INSERT INTO v VALUES (?)", {}}, // too few values
        {"INSERT INTO v VALUES (?)", {int64_t {1}, int64_t {2}}}, // too many
        {"INSERT INTO nosuchtable VALUES (1)", {}},
        {"INSERT INTO", {}},
        {"  ", {}},
    };
    for (const auto &c : cases) {
        t.db->SQLExecute(c.sql, c.values);
        EXPECT_TRUE(t.db->Error()) << c.sql;
        EXPECT_FALSE(t.db->ErrorMessage().empty()) << c.sql;
        EXPECT_FALSE(t.db->SQLSelect(c.sql, c.values)) << c.sql;
    }
    EXPECT_EQ(t.single("SELECT count(*) FROM v").IntegerValue(), 0);

    // The flag tells about the last operation only.
    t.db->SQLExecute("INSERT INTO v VALUES (3);  ");
    EXPECT_FALSE(t.db->Error());

    t.db->Close();
    t.db->SQLExecute("INSERT INTO v VALUES (4)");
    EXPECT_TRUE(t.db->Error());
    EXPECT_FALSE(t.db->SQLSelect("SELECT 1"));
}

TEST(Database, NumbersBindAsTheirTextWouldRead)
{
    struct Case
    {
        double value;
        SQLValue expected;
    };
    const Case cases[] = {
        {1, int64_t {1}}, {-300, int64_t {-300}}, {0, int64_t {0}},
        {0.1, 0.1},       {-2.5, -2.5},           {1e300, 1e300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlNumber(c.value), c.expected) << c.value;
}

TEST(Database, QuotedTextsAndTableNames)
{
    EXPECT_EQ(sqlQuoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(sqlQuoted(""), "''");

    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"t", "t"},
        {"pack_list", "pack_list"},
        {"main.axle2", "main.axle2"},
        {"t; DROP TABLE t", "\"t; DROP TABLE t\""},
        {"a\"b", "\"a\"\"b\""},
        {"2t", "\"2t\""},
        {"a.b.c", "\"a.b.c\""},
        {"", "\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlIdentifier(c.name), c.expected) << c.name;

    // A quoted name names a table, whatever it holds.
    TempDatabase t;
    t.exec("CREATE TABLE " + sqlIdentifier("odd \"name\"; x") + " (i)");
    t.exec("INSERT INTO " + sqlIdentifier("odd \"name\"; x") + " VALUES (1)");
    EXPECT_EQ(t.single("SELECT count(*) FROM \"odd \"\"name\"\"; x\"").IntegerValue(), 1);
}

TEST(Database, DateTimeText)
{
    const std::string text = SQLDateTime(std::chrono::system_clock::now());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << text;

    // Local time: in a zone five hours ahead of UTC, 23:31:30 UTC is 04:31:30 the next day.
    const char *zone = std::getenv("TZ");
    const std::string oldZone = zone ? zone : "";
    setenv("TZ", "XYZ-5", 1);
    tzset();
    const std::string ahead = SQLDateTime(std::chrono::system_clock::from_time_t(1234567890));
    if (zone)
        setenv("TZ", oldZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(ahead, "2009-02-14 04:31:30");
}
