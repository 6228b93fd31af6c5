/*
 * Tests SQLiteDatabase and the SQL text helpers sqlNumber, sqlQuoted, sqlIdentifier and
 * SQLDateTime against real database files made by TempDatabase. The tests cover when Connect opens
 * or refuses a file, how bound values come back, and how a failed statement sets Error and
 * ErrorMessage without running anything. They also cover quoting of texts and table names,
 * RowsChanged, the text length limit and the date-time text. Error reports only the last
 * operation, so each check reads it right after the call it is about.
 */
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
    // An empty path is among the refused ones, and after each attempt the check below confirms
    // Connect made no file.
    for (const std::string &path : {missing, inMissingFolder, std::string()}) {
        SQLiteDatabase db {FolderItem(path)};
        EXPECT_FALSE(db.Connect()) << path;
        EXPECT_TRUE(db.Error());
        EXPECT_FALSE(db.ErrorMessage().empty());
        EXPECT_FALSE(db.isConnected());
        EXPECT_FALSE(std::filesystem::exists(missing)) << "Connect made a file";
    }

    // test.sqlite is the file TempDatabase already holds in this folder, so Connect opens it. A
    // second Connect on the open connection also returns true.
    SQLiteDatabase again {FolderItem((t.folder / "test.sqlite").string())};
    EXPECT_TRUE(again.Connect());
    EXPECT_FALSE(again.Error());
    EXPECT_TRUE(again.Connect()); // already connected
}

TEST(Database, BoundValuesComeBackAsStored)
{
    TempDatabase t;
    t.exec("CREATE TABLE v (i INTEGER, r REAL, s TEXT, n TEXT)");
    // The text carries quotes, a statement separator and a comment. As a bound value it must be
    // stored verbatim and never parsed as SQL.
    const std::string tricky = "it's a \"quote\"'); DROP TABLE v; --";
    // std::monostate binds SQL NULL, which reads back through isNull.
    t.exec("INSERT INTO v VALUES (?,?,?,?)", {int64_t {-7}, 0.1, tricky, std::monostate {}});
    t.exec("INSERT INTO v VALUES (?,?,?,?)", {int64_t {8}, 2.5, std::string("b"), int64_t {1}});

    auto rs = t.db->SQLSelect("SELECT i, r, s, n FROM v WHERE i < ? ORDER BY i", {int64_t {100}});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldCount(), 4);
    // IdxField counts columns from 1, so 0 and 5 throw for four columns. Any index also throws
    // once the cursor is past the last row.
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
    // Each case must be refused before anything runs. A second statement counts even when it sits
    // behind a NUL, which the explicit length 50 (24 characters, the NUL, 25 more) keeps in the
    // string. Wrong value counts, a missing table, broken syntax and blank text are refused too.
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
        // SQLSelect reports the same failure by returning an empty result.
        EXPECT_FALSE(t.db->SQLSelect(c.sql, c.values)) << c.sql;
    }
    // No case inserted a row, not even those whose first statement was valid.
    EXPECT_EQ(t.single("SELECT count(*) FROM v").IntegerValue(), 0);

    // The flag tells about the last operation only.
    t.db->SQLExecute("INSERT INTO v VALUES (3);  ");
    // A trailing semicolon and blanks do not count as a second statement, and this success clears
    // the flag left by the last failing case.
    EXPECT_FALSE(t.db->Error());

    // After Close both calls fail instead of reopening the file.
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
    // A whole value that int64 can hold binds as an integer and a fractional one as a double.
    // 1e300 is whole but out of int64 range, so it stays a double.
    const Case cases[] = {
        {1, int64_t {1}}, {-300, int64_t {-300}}, {0, int64_t {0}},
        {0.1, 0.1},       {-2.5, -2.5},           {1e300, 1e300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlNumber(c.value), c.expected) << c.value;
}

TEST(Database, QuotedTextsAndTableNames)
{
    // The text is wrapped in single quotes and each inner single quote is doubled.
    EXPECT_EQ(sqlQuoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(sqlQuoted(""), "''");

    struct Case
    {
        std::string name;
        std::string expected;
    };
    // A plain name stays bare; any other is wrapped in double quotes with inner ones doubled. One
    // dot splits schema from table and each part is judged alone, so "main.group" quotes only the
    // keyword. A second dot, a blank, a leading digit, an empty name or a keyword in any case
    // forces quotes, while "orders" stays bare.
    const Case cases[] = {
        {"t", "t"},
        {"pack_list", "pack_list"},
        {"main.axle2", "main.axle2"},
        {"t; DROP TABLE t", "\"t; DROP TABLE t\""},
        {"a\"b", "\"a\"\"b\""},
        {"2t", "\"2t\""},
        {"a.b.c", "\"a.b.c\""},
        {"", "\"\""},
        // A blank would let the name carry words of the statement ("UPDATE OR REPLACE t").
        {"OR REPLACE t", "\"OR REPLACE t\""},
        {"t WHERE 0", "\"t WHERE 0\""},
        // Keywords, in any case, in either part.
        {"order", "\"order\""},
        {"Select", "\"Select\""},
        {"main.group", "main.\"group\""},
        {"temp.t", "\"temp\".t"},
        {"orders", "orders"},
        {"x.y z", "x.\"y z\""},
        {"a b.c", "\"a b\".c"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlIdentifier(c.name), c.expected) << c.name;

    // A quoted name names a table, whatever it holds.
    TempDatabase t;
    // The name holds quotes, a blank and a semicolon. Once quoted, it creates and fills one table
    // of exactly that name, which the count reads back through its hand-quoted form.
    t.exec("CREATE TABLE " + sqlIdentifier("odd \"name\"; x") + " (i)");
    t.exec("INSERT INTO " + sqlIdentifier("odd \"name\"; x") + " VALUES (1)");
    EXPECT_EQ(t.single("SELECT count(*) FROM \"odd \"\"name\"\"; x\"").IntegerValue(), 1);
}

TEST(Database, TableNamesNameOnlyTheirTable)
{
    TempDatabase t;
    // "OR REPLACE t" unquoted would turn the UPDATE of that table into an UPDATE OR REPLACE of t.
    for (const std::string name : {"t", "OR REPLACE t", "order", "group"})
        t.exec("CREATE TABLE " + sqlIdentifier(name) + " (id INTEGER, v TEXT)");
    // The unique index makes a leak visible. "UPDATE OR REPLACE t SET v = 'a' WHERE id = 2" would
    // delete row 1 of t, leaving "2a" instead of "1a 2b".
    t.exec("CREATE UNIQUE INDEX one_v ON t (v)");
    t.exec("INSERT INTO t VALUES (1, 'a'), (2, 'b')");

    for (const std::string name : {"OR REPLACE t", "order", "main.group"}) {
        SCOPED_TRACE(name);
        // Each other table gets the row (2, 'b'), and exactly one of its own rows must change.
        t.exec("INSERT INTO " + sqlIdentifier(name) + " VALUES (2, 'b')");
        t.exec("UPDATE " + sqlIdentifier(name) + " SET v = ? WHERE id = ?",
               {std::string("a"), int64_t {2}});
        EXPECT_EQ(t.db->RowsChanged(), 1);
    }
    EXPECT_EQ(t.single("SELECT group_concat(id || v, ' ') FROM t").StringValue(), "1a 2b");
    EXPECT_EQ(t.single("SELECT v FROM \"OR REPLACE t\"").StringValue(), "a");
    EXPECT_EQ(t.single("SELECT v FROM \"order\"").StringValue(), "a");
    EXPECT_EQ(t.single("SELECT v FROM \"group\"").StringValue(), "a");
}

namespace {

// Runs in a folder and goes back to the one it came from.
class InFolder
{
public:
    // Saves the current folder before switching, so the destructor can return to it. Copying is
    // deleted so that only one object restores it.
    explicit InFolder(const std::filesystem::path &folder)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace

TEST(Database, PathsAreFileNamesNeverURIs)
{
    TempDatabase t;
    t.exec("CREATE TABLE v (i)");
    t.exec("INSERT INTO v VALUES (1)");
    // Relative names below resolve inside the temp folder, where test.sqlite already holds table v
    // with one row.
    InFolder here(t.folder);

    // Read as a URI, the first would open test.sqlite read-only and the second no file at all.
    for (const std::string name : {"file:test.sqlite?mode=ro", ":memory:", "file::memory:"}) {
        SCOPED_TRACE(name);
        // Each name, though shaped like a URI or the in-memory name, is taken as a plain relative
        // file name. Connect refuses it as missing, CreateDatabaseFile makes a file of exactly
        // that name, and a fresh connection later finds the row.
        SQLiteDatabase db {FolderItem(name)};
        EXPECT_FALSE(db.Connect()); // no file of that name yet
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage();
        db.SQLExecute("CREATE TABLE w (i)");
        EXPECT_FALSE(db.Error()) << db.ErrorMessage();
        db.SQLExecute("INSERT INTO w VALUES (2)");
        EXPECT_FALSE(db.Error()) << db.ErrorMessage();
        db.Close();
        EXPECT_TRUE(std::filesystem::is_regular_file(t.folder / name));

        SQLiteDatabase again {FolderItem(name)};
        ASSERT_TRUE(again.Connect());
        auto rs = again.SQLSelect("SELECT i FROM w");
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RecordCount(), 1);
    }
    // The file the URI would have named is untouched.
    EXPECT_EQ(t.single("SELECT count(*) FROM v").IntegerValue(), 1);
    EXPECT_EQ(t.single("SELECT count(*) FROM sqlite_master WHERE name = 'w'").IntegerValue(), 0);
}

TEST(Database, PathWithANulIsRefused)
{
    TempDatabase t;
    // The NUL splits the path. The last check confirms that the part before it, where a C-string
    // API would stop, was not created.
    const std::string path = (t.folder / "nul").string() + std::string(1, '\0') + "tail.sqlite";
    SQLiteDatabase db {FolderItem(path)};
    EXPECT_FALSE(db.CreateDatabaseFile());
    EXPECT_TRUE(db.Error());
    EXPECT_FALSE(db.ErrorMessage().empty());
    EXPECT_FALSE(db.Connect());
    EXPECT_FALSE(db.isConnected());
    EXPECT_FALSE(std::filesystem::exists(t.folder / "nul"));
}

TEST(Database, AChangedFileIsOpenedAnew)
{
    TempDatabase a, b;
    a.exec("CREATE TABLE v (i)");
    b.exec("CREATE TABLE v (i)");

    // db is a second connection to a's file, besides the one TempDatabase holds.
    SQLiteDatabase db {a.db->DatabaseFile};
    ASSERT_TRUE(db.Connect());
    db.SQLExecute("INSERT INTO v VALUES (1)");
    ASSERT_FALSE(db.Error());

    // Until it is connected, the new file gets nothing, and neither does the old one.
    db.DatabaseFile = b.db->DatabaseFile;
    db.SQLExecute("INSERT INTO v VALUES (2)");
    EXPECT_TRUE(db.Error());
    EXPECT_FALSE(db.SQLSelect("SELECT 1"));

    // Connect picks up the changed DatabaseFile and opens b. Only row 3 reaches b, and a keeps
    // just row 1.
    ASSERT_TRUE(db.Connect());
    db.SQLExecute("INSERT INTO v VALUES (3)");
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(a.single("SELECT group_concat(i) FROM v").StringValue(), "1");
    EXPECT_EQ(b.single("SELECT group_concat(i) FROM v").StringValue(), "3");

    // A file that cannot be opened leaves no connection to the old one.
    db.DatabaseFile = FolderItem((a.folder / "missing.sqlite").string());
    EXPECT_FALSE(db.Connect());
    EXPECT_FALSE(db.isConnected());
    // Pointing back at b without calling Connect still fails, and b keeps its single row.
    db.DatabaseFile = b.db->DatabaseFile;
    db.SQLExecute("INSERT INTO v VALUES (4)");
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(b.single("SELECT count(*) FROM v").IntegerValue(), 1);
}

TEST(Database, RowsChangedCountsTheStatementsOwnRows)
{
    TempDatabase t;
    // ON CONFLICT IGNORE drops duplicates silently, and the trigger writes to log on each insert.
    // Neither the skipped rows nor the trigger's rows may be counted.
    t.exec("CREATE TABLE v (i UNIQUE ON CONFLICT IGNORE)");
    t.exec("CREATE TABLE log (n)");
    t.exec("CREATE TRIGGER logged AFTER INSERT ON v BEGIN INSERT INTO log VALUES (1); END");

    struct Case
    {
        const char *sql;
        int64_t rows;
    };
    // Traced: the multi-row INSERT leaves rows 1, 2, 3. The UPDATE moves 2 and 3 to 12 and 13 (2
    // rows), and DELETE removes all 3. A SELECT, a CREATE and a failed INSERT report 0, not the
    // previous count.
    const Case cases[] = {
        {"INSERT INTO v VALUES (1)", 1},
        {"SELECT * FROM v", 0}, // not the count of the INSERT before it
        {"INSERT INTO v VALUES (1)", 0}, // ignored
        {"INSERT INTO v VALUES (2), (3), (1)", 2},
        {"CREATE TABLE w (i)", 0},
        {"UPDATE v SET i = i + 10 WHERE i > 1", 2},
        {"UPDATE v SET i = 0 WHERE i < 0", 0},
        {"INSERT INTO nosuchtable VALUES (1)", 0},
        {"DELETE FROM v", 3},
    };
    for (const Case &c : cases) {
        t.db->SQLExecute(c.sql);
        EXPECT_EQ(t.db->RowsChanged(), c.rows) << c.sql;
    }
}

TEST(Database, TextsLongerThanTheDatabaseTakesAreRefused)
{
    // The same test guards texts beyond 2 GiB, whose length an int cannot hold, under the
    // default limit; a lowered one shows it without gigabytes.
    TempDatabase t;
    t.exec("CREATE TABLE v (s TEXT)");
    // limitTextLength lowers the longest text this connection accepts. It returns false when there
    // is no connection.
    ASSERT_TRUE(t.db->limitTextLength(1000));

    t.exec("INSERT INTO v VALUES (?)", {std::string(900, 'a')});
    // A bound text over the limit is refused with its length named in the message.
    t.db->SQLExecute("INSERT INTO v VALUES (?)", {std::string(1001, 'b')});
    EXPECT_TRUE(t.db->Error());
    EXPECT_NE(t.db->ErrorMessage().find("1001"), std::string::npos) << t.db->ErrorMessage();
    // A statement carrying a 1000-character literal is refused too, with the message checked next.
    t.db->SQLExecute("INSERT INTO v VALUES ('" + std::string(1000, 'c') + "')");
    EXPECT_TRUE(t.db->Error());
    EXPECT_NE(t.db->ErrorMessage().find("longer than the database takes"), std::string::npos)
        << t.db->ErrorMessage();

    t.db->limitTextLength(1000000);
    // Only the 900-character row was stored.
    EXPECT_EQ(t.single("SELECT group_concat(length(s)) FROM v").StringValue(), "900");

    SQLiteDatabase closed;
    EXPECT_FALSE(closed.limitTextLength(100));
}

TEST(Database, DateTimeText)
{
    // SQLDateTime gives local time in the form YYYY-MM-DD HH:MM:SS.
    const std::string text = SQLDateTime(std::chrono::system_clock::now());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << text;

    // Local time: in a zone five hours ahead of UTC, 23:31:30 UTC is 04:31:30 the next day.
    const char *zone = std::getenv("TZ");
    const std::string oldZone = zone ? zone : "";
    // POSIX TZ inverts the offset sign, so XYZ-5 is five hours east of UTC. tzset makes the C time
    // functions take up the new zone.
    setenv("TZ", "XYZ-5", 1);
    tzset();
    const std::string ahead = SQLDateTime(std::chrono::system_clock::from_time_t(1234567890));
    // The old zone is restored before the check, so a failure leaves no changed TZ for later
    // tests.
    if (zone)
        setenv("TZ", oldZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(ahead, "2009-02-14 04:31:30");
}
