#pragma once

// The SQLite database object: a database file chosen by the caller, statements run one at a time
// with their values bound as parameters, an error flag and the text of the last error.

#include "platform/folder_item.h"
#include "platform/ref.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// A value bound to a "?" of a statement, or read from a column: NULL, integer, real or text.
using SQLValue = std::variant<std::monostate, int64_t, double, std::string>;

// The value that SQLite would store for a number written with Str into the statement text: an
// integer when the text has only digits, else a real.
SQLValue sqlNumber(double value);

// Text between single quotes, each quote inside doubled: a value written into a statement text.
std::string sqlQuoted(const std::string &text);
// A table name as it can stand in a statement text, so that it can only ever name a table. A name
// with one "." is a schema name and a table name, any other name is one part. A part that is a
// plain name (letters, digits and "_", not starting with a digit) and no SQL keyword stays as it
// is; any other part stands between double quotes, each double quote inside doubled.
std::string sqlIdentifier(const std::string &name);

class DatabaseField
{
public:
    explicit DatabaseField(SQLValue value = {})
        : value_(std::move(value))
    { }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    // A real is truncated toward zero; text is read as a number; NULL gives 0.
    int64_t IntegerValue() const;
    double DoubleValue() const;
    // A number as its Str text; NULL gives "".
    std::string StringValue() const;
    const SQLValue &value() const { return value_; }

private:
    SQLValue value_;
};

// Every row of a query, read at once; the current row starts at the first.
class RecordSet
{
public:
    RecordSet(std::vector<std::vector<SQLValue>> rows, int32_t fieldCount)
        : rows_(std::move(rows))
        , fieldCount_(fieldCount)
    { }

    int32_t RecordCount() const { return static_cast<int32_t>(rows_.size()); }
    int32_t FieldCount() const { return fieldCount_; }
    // Column i of the current row, counted from 1; an index out of range, or no current row,
    // throws std::out_of_range.
    DatabaseField IdxField(int32_t i) const;
    bool EndOfFile() const { return current_ >= rows_.size(); }
    void MoveNext()
    {
        if (current_ < rows_.size())
            ++current_;
    }

private:
    std::vector<std::vector<SQLValue>> rows_;
    int32_t fieldCount_ = 0;
    size_t current_ = 0;
};

class SQLiteDatabase
{
public:
    SQLiteDatabase();
    explicit SQLiteDatabase(FolderItem file);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase &) = delete;
    SQLiteDatabase &operator=(const SQLiteDatabase &) = delete;

    FolderItem DatabaseFile;

    // DatabaseFile's path is always a plain file name, never a URI or ":memory:"; a path holding
    // a NUL is refused.

    // Creates the file (or opens it when it is there) and connects; false on failure.
    bool CreateDatabaseFile();
    // Opens the file that DatabaseFile names, which must exist; true when connected to that file
    // (also when it already was). A connection to a file DatabaseFile no longer names is closed
    // and the new file opened. Never creates a file.
    bool Connect();
    void Close();
    bool isConnected() const { return db_ != nullptr; }

    // Runs one statement with its values bound in order. A failure, a second statement in the
    // text, a text longer than the database takes, or no connection to the file DatabaseFile
    // names sets Error and runs nothing further.
    void SQLExecute(const std::string &sql, const std::vector<SQLValue> &values = {});
    // Runs one query; Nil (and Error set) when it fails.
    Ref<RecordSet> SQLSelect(const std::string &sql, const std::vector<SQLValue> &values = {});

    // The rows the last statement inserted, updated or deleted itself (not through triggers); 0
    // after any other statement or a failure.
    int64_t RowsChanged() const { return rowsChanged_; }

    // Set when the last operation failed.
    bool Error() const { return error_; }
    std::string ErrorMessage() const { return errorMessage_; }
    // Sets Error: for a caller that finds what the database gave unusable.
    void fail(std::string message);

    // Lowers the longest text the connection takes in a value or a statement (never above
    // 2 GiB - 1 bytes, SQLite's own ceiling); false when not connected.
    bool limitTextLength(int32_t bytes);

private:
    bool open(int flags);
    // Prepares, binds and steps one statement; the rows go to `rows` when given.
    bool run(const std::string &sql, const std::vector<SQLValue> &values,
             std::vector<std::vector<SQLValue>> *rows, int32_t *fieldCount);

    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::string openedPath_; // the file db_ was opened for
    int64_t rowsChanged_ = 0;
    bool error_ = false;
    std::string errorMessage_;
};

// A moment as SQL date-and-time text in local time: "YYYY-MM-DD HH:MM:SS".
std::string SQLDateTime(std::chrono::system_clock::time_point when);
