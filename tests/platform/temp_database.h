#pragma once

// A database file in a folder of its own under the system's temporary folder, removed with it.

#include "platform/database.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

class TempDatabase
{
public:
    TempDatabase()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pallet-db-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
        db = makeRef<SQLiteDatabase>(FolderItem((folder / "test.sqlite").string()));
        EXPECT_TRUE(db->CreateDatabaseFile()) << db->ErrorMessage();
        db->SQLExecute("PRAGMA synchronous = OFF"); // the tests need no durable writes
    }
    ~TempDatabase()
    {
        db->Close();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    // Runs a statement that the test relies on.
    void exec(const std::string &sql, const std::vector<SQLValue> &values = {})
    {
        db->SQLExecute(sql, values);
        ASSERT_FALSE(db->Error()) << sql << ": " << db->ErrorMessage();
    }
    // The one value a query gives.
    DatabaseField single(const std::string &sql)
    {
        auto rs = db->SQLSelect(sql);
        EXPECT_TRUE(rs) << sql << ": " << db->ErrorMessage();
        if (!rs || rs->RecordCount() == 0)
            return DatabaseField();
        return rs->IdxField(1);
    }

    std::filesystem::path folder;
    Ref<SQLiteDatabase> db;
};
