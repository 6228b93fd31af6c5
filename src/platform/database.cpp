/*
 * Wraps an SQLite connection whose statements take their values as bound parameters. SQLExecute
 * and SQLSelect both go through run, which resets the error state, checks the connection, lengths,
 * statement count and parameter count, and then steps the statement and collects rows. Connect or
 * CreateDatabaseFile must succeed first, and statements are refused once DatabaseFile names
 * another path than the opened one. Results are held as SQLValue variants, which DatabaseField
 * turns into integers, doubles or text. Helpers quote identifiers and literals for SQL text and
 * format times.
 */
#include "platform/database.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>

SQLValue sqlNumber(double value)
{
    // When Str writes the double as an optional minus and digits only (for example 3.0 as "3"), it
    // is passed as the integer 3 and SQLite stores an INTEGER. Fractions, exponent forms and
    // wholes beyond int64, which from_chars rejects, stay doubles.
    const std::string text = Str(value);
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digitsOnly = text.size() > digitsFrom;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
    int64_t whole = 0;
    if (digitsOnly) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (ec == std::errc() && end == text.data() + text.size())
            return whole;
    }
    return value;
}

namespace {

// The text between two quote characters, each quote character inside doubled.
std::string enclosed(std::string_view text, char quote)
{
    // For O'Brien with the quote ' this gives 'O''Brien'.
    std::string out(1, quote);
    for (const char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

// Letters, digits and "_", not starting with a digit, and no keyword: a name that needs no quotes.
bool plainName(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    // No keyword is longer than this; the test needs an int length.
    constexpr size_t longestKeyword = 32;
    // For example "order" is a keyword and gets quoted, while "order_id" passes as it stands.
    return name.size() > longestKeyword
        || !sqlite3_keyword_check(name.data(), static_cast<int>(name.size()));
}

std::string namePart(std::string_view part)
{
    return plainName(part) ? std::string(part) : enclosed(part, '"');
}

} // namespace

std::string sqlIdentifier(const std::string &name)
{
    const size_t dot = name.find('.');
    // Only a name with exactly one dot is split, each side quoted on its own: "data.my table"
    // gives data."my table". A name with no dot or several dots is quoted whole, dots included.
    if (dot != std::string::npos && name.find('.', dot + 1) == std::string::npos) {
        const std::string_view whole(name);
        return namePart(whole.substr(0, dot)) + "." + namePart(whole.substr(dot + 1));
    }
    return namePart(name);
}

std::string sqlQuoted(const std::string &text)
{
    return enclosed(text, '\'');
}

int64_t DatabaseField::IntegerValue() const
{
    if (const auto *i = std::get_if<int64_t>(&value_))
        return *i;
    // Doubles and text go through DoubleValue. NaN (d != d) gives 0, and values outside int64 are
    // clamped rather than cast. 9223372036854775807.0 rounds to 2^63, so the >= test catches the
    // first double that is out of range.
    const double d = DoubleValue();
    if (!(d == d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

double DatabaseField::DoubleValue() const
{
    if (const auto *i = std::get_if<int64_t>(&value_))
        return static_cast<double>(*i);
    if (const auto *d = std::get_if<double>(&value_))
        return *d;
    // Text is read through Val, and a null value gives 0.
    if (const auto *s = std::get_if<std::string>(&value_))
        return Val(*s);
    return 0;
}

std::string DatabaseField::StringValue() const
{
    if (const auto *i = std::get_if<int64_t>(&value_))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&value_))
        return Str(*d);
    if (const auto *s = std::get_if<std::string>(&value_))
        return *s;
    // A null value gives the empty string.
    return {};
}

DatabaseField RecordSet::IdxField(int32_t i) const
{
    // The index is 1-based like SQL columns: i = 1 reads element 0 of the current row. at() still
    // throws if current_ is past the last row.
    if (i < 1 || i > fieldCount_)
        throw std::out_of_range("record set field index");
    return DatabaseField(rows_.at(current_).at(static_cast<size_t>(i - 1)));
}

void SQLiteDatabase::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

SQLiteDatabase::SQLiteDatabase() = default;

SQLiteDatabase::SQLiteDatabase(FolderItem file)
    : DatabaseFile(std::move(file))
{ }

SQLiteDatabase::~SQLiteDatabase() = default;

bool SQLiteDatabase::CreateDatabaseFile()
{
    // Closing first drops any handle on another path. CREATE makes the file when it is missing.
    Close();
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SQLiteDatabase::Connect()
{
    // Reconnecting to the same path keeps the open handle and only clears the error. Any other
    // path is closed and then opened without SQLITE_OPEN_CREATE, so a missing file fails instead
    // of being created.
    if (db_ && openedPath_ == DatabaseFile.path()) {
        error_ = false;
        errorMessage_.clear();
        return true;
    }
    Close();
    return open(SQLITE_OPEN_READWRITE);
}

void SQLiteDatabase::Close()
{
    db_.reset();
    openedPath_.clear();
}

bool SQLiteDatabase::open(int flags)
{
    error_ = false;
    errorMessage_.clear();
    rowsChanged_ = 0;
    const std::string &path = DatabaseFile.path();
    if (path.empty()) {
        fail("No database file was chosen.");
        return false;
    }
    // SQLite would stop reading the name at the NUL and open another file.
    if (path.find('\0') != std::string::npos) {
        fail("The database file name holds a NUL character.");
        return false;
    }
    // A name is always a file name: one that starts with "file:" would be read as a URI with
    // options, ":memory:" as no file at all.
    const std::string fileName = path.front() == '/' ? path : "./" + path;
    sqlite3 *handle = nullptr;
    const int rc = sqlite3_open_v2(fileName.c_str(), &handle, flags, nullptr);
    // The handle is released on every path, also when opening failed.
    std::unique_ptr<sqlite3, Closer> owned(handle);
    if (rc != SQLITE_OK) {
        fail(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    db_ = std::move(owned);
    // The path is stored as chosen, not in its "./" form, so run and Connect can compare it with
    // DatabaseFile.path().
    openedPath_ = path;
    return true;
}

bool SQLiteDatabase::limitTextLength(int32_t bytes)
{
    if (!db_)
        return false;
    // Values and statements are capped at the same byte count. run reads both limits back through
    // lengthLimit and refuses longer input before preparing.
    sqlite3_limit(db_.get(), SQLITE_LIMIT_LENGTH, bytes);
    sqlite3_limit(db_.get(), SQLITE_LIMIT_SQL_LENGTH, bytes);
    return true;
}

void SQLiteDatabase::fail(std::string message)
{
    error_ = true;
    errorMessage_ = std::move(message);
}

void SQLiteDatabase::SQLExecute(const std::string &sql, const std::vector<SQLValue> &values)
{
    run(sql, values, nullptr, nullptr);
}

Ref<RecordSet> SQLiteDatabase::SQLSelect(const std::string &sql,
                                         const std::vector<SQLValue> &values)
{
    std::vector<std::vector<SQLValue>> rows;
    int32_t fieldCount = 0;
    // A failed run yields null, with the reason left in error_ and errorMessage_.
    if (!run(sql, values, &rows, &fieldCount))
        return nullptr;
    return makeRef<RecordSet>(std::move(rows), fieldCount);
}

namespace {

struct Finalizer
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};

// SQLite stops reading at a NUL, so the rest is checked up to the end of the text: a statement
// hidden behind a NUL is refused too, not silently dropped.
bool onlyBlanks(std::string_view rest)
{
    for (const char c : rest) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != ';')
            return false;
    }
    return true;
}

int bind(sqlite3_stmt *stmt, int index, const SQLValue &value)
{
    if (const auto *i = std::get_if<int64_t>(&value))
        return sqlite3_bind_int64(stmt, index, *i);
    if (const auto *d = std::get_if<double>(&value))
        return sqlite3_bind_double(stmt, index, *d);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call. A
    // monostate value binds NULL.
    if (const auto *s = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    return sqlite3_bind_null(stmt, index);
}

// The longest text the connection takes for this limit; never above 2 GiB - 1.
size_t lengthLimit(sqlite3 *db, int limit)
{
    // A limit of -1 only reads the current value; max turns a negative result into 0.
    return static_cast<size_t>(std::max(0, sqlite3_limit(db, limit, -1)));
}

SQLValue column(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_NULL:
        return std::monostate {};
    // Text and blobs both come back as a string of column_bytes bytes, read after column_text. A
    // null pointer gives an empty string.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    }
    }
}

} // namespace

bool SQLiteDatabase::run(const std::string &sql, const std::vector<SQLValue> &values,
                         std::vector<std::vector<SQLValue>> *rows, int32_t *fieldCount)
{
    // Every call starts clean, so error_, errorMessage_ and rowsChanged_ describe only this
    // statement.
    error_ = false;
    errorMessage_.clear();
    rowsChanged_ = 0;
    if (!db_) {
        fail("The database is not connected.");
        return false;
    }
    // A statement goes to the file the caller chose, never to the one connected before.
    if (openedPath_ != DatabaseFile.path()) {
        fail("The database file was changed; connect to it first.");
        return false;
    }
    // Checked before any length is handed on as an int, which would cut a longer text short.
    if (sql.size() > lengthLimit(db_.get(), SQLITE_LIMIT_SQL_LENGTH)) {
        fail("The statement is longer than the database takes.");
        return false;
    }
    for (const SQLValue &value : values) {
        const auto *text = std::get_if<std::string>(&value);
        if (text && text->size() > lengthLimit(db_.get(), SQLITE_LIMIT_LENGTH)) {
            fail("A text of " + std::to_string(text->size())
                 + " bytes is longer than the database takes.");
            return false;
        }
    }
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int prepared =
        sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt(raw);
    if (prepared != SQLITE_OK) {
        fail(sqlite3_errmsg(db_.get()));
        return false;
    }
    // A text of only blanks or comments prepares without error but gives no statement.
    if (!stmt) {
        fail("The statement is empty.");
        return false;
    }
    // One statement per call: a text that goes on after it is refused, not half run.
    if (!onlyBlanks(std::string_view(sql).substr(tail ? static_cast<size_t>(tail - sql.data())
                                                      : sql.size()))) {
        fail("The text holds more than one statement.");
        return false;
    }
    // A count mismatch is refused rather than letting unbound parameters run as NULL.
    if (static_cast<size_t>(sqlite3_bind_parameter_count(stmt.get())) != values.size()) {
        fail("The statement takes " + std::to_string(sqlite3_bind_parameter_count(stmt.get()))
             + " values, " + std::to_string(values.size()) + " were given.");
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // Parameters are numbered from 1, so value 0 binds to index 1.
        if (bind(stmt.get(), static_cast<int>(i + 1), values[i]) != SQLITE_OK) {
            fail(sqlite3_errmsg(db_.get()));
            return false;
        }
    }
    const int columns = sqlite3_column_count(stmt.get());
    if (fieldCount)
        *fieldCount = columns;
    // total_changes64 counts every change on the connection, so comparing it before and after
    // shows whether this statement changed anything.
    const int64_t changesBefore = sqlite3_total_changes64(db_.get());
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) {
            // SQLite keeps the count of the last INSERT, UPDATE or DELETE through any other
            // statement; a statement that changed no row at all takes 0.
            if (sqlite3_total_changes64(db_.get()) != changesBefore)
                rowsChanged_ = sqlite3_changes64(db_.get());
            return true;
        }
        if (rc != SQLITE_ROW) {
            fail(sqlite3_errmsg(db_.get()));
            return false;
        }
        // SQLExecute passes no row vector, so its result rows are stepped through and dropped.
        if (rows) {
            std::vector<SQLValue> row;
            row.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                row.push_back(column(stmt.get(), i));
            rows->push_back(std::move(row));
        }
    }
}

std::string SQLDateTime(std::chrono::system_clock::time_point when)
{
    // The local time is cut to whole seconds and written as year-month-day and 24-hour time, 19
    // characters in all.
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local {};
    localtime_r(&t, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}
