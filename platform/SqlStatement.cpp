/*
 * Wraps SQLite's C calls: a Statement prepares one SQL text on a caller's connection, binds Values
 * to its "?" marks, steps it and turns columns back into Values. Every failure goes through
 * throwSqlError, which builds a DbError from the connection's extended code, errno, message and
 * main file name, with the fault that faultOf picks. Calls run in order: construct, bind, step,
 * then column only while step has just returned true.
 */
#include "platform/SqlStatement.h"

#include "platform/AtomicFile.h"
#include "platform/DbError.h"

#include <sqlite3.h>

#include <cerrno>

namespace tv::detail {

DataFault faultOf(int extendedCode, int systemErrno)
{
    // What the system said under SQLite's code, where it says more.
    const auto byErrno = [systemErrno](DataFault otherwise) {
        const DataFault fault = writeFault(systemErrno);
        return fault != DataFault::None ? fault : otherwise;
    };
    // The low byte is the primary code, so each extended code lands on its family:
    // SQLITE_IOERR_WRITE (778) masks to SQLITE_IOERR (10).
    switch (extendedCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DataFault::Locked;
    case SQLITE_READONLY:
        // SQLite refuses writes once the file it opened is no longer the file at its path.
        return extendedCode == SQLITE_READONLY_DBMOVED ? DataFault::Missing
                                                       : DataFault::NoPermission;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DataFault::NoPermission;
    case SQLITE_CANTOPEN:
        return byErrno(DataFault::Missing);
    case SQLITE_FULL:
        return DataFault::DiskFull;
    case SQLITE_IOERR:
        return byErrno(DataFault::DiskError);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DataFault::Damaged;
    case SQLITE_NOMEM:
        return DataFault::OutOfMemory;
    // Other codes, SQLITE_CONSTRAINT among them, are no fault of the data file.
    default:
        return DataFault::None;
    }
}

void throwSqlError(sqlite3* db, const std::string& what)
{
    if (db == nullptr)
        throw DbError(what + ": no database");
    const int code = sqlite3_extended_errcode(db);
    const char* file = sqlite3_db_filename(db, "main");
    const DataFault fault = faultOf(code, sqlite3_system_errno(db));
    // The DbError carries the primary code, while faultOf above saw the full extended one; a null
    // file name becomes an empty one.
    throw DbError(what + ": " + sqlite3_errmsg(db), code & 0xFF, fault,
                  file != nullptr ? file : "");
}

std::string quoteIdentifier(std::string_view name)
{
    // The name a"b gives "a""b", quotes included.
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql)
{
    if (db_ == nullptr)
        throw DbError("database is not open");
    const char* tail = nullptr;
    // The length counts the NUL that c_str ends with, so tail points into sql_ and the scan below
    // stops at that NUL.
    if (sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size()) + 1, &stmt_, &tail) !=
        SQLITE_OK) {
        // A failed prepare may leave a null handle; finalizing null does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throwSqlError(db_, "SQL refused (" + sql_ + ")");
    }
    // A text of only blanks or comments prepares without error but yields no statement.
    if (stmt_ == nullptr)
        throw DbError("empty SQL text");
    // Only semicolons and blanks may follow the first statement: "SELECT 1; SELECT 2" stops at the
    // second S and is refused, and so is a trailing comment.
    for (const char* p = tail; p != nullptr && *p != '\0'; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError("more than one SQL statement (" + sql_ + ")");
        }
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(const std::vector<Value>& params)
{
    if (sqlite3_bind_parameter_count(stmt_) != static_cast<int>(params.size()))
        throw DbError("SQL expects " + std::to_string(sqlite3_bind_parameter_count(stmt_)) +
                      " parameters, " + std::to_string(params.size()) + " given (" + sql_ + ")");
    for (size_t i = 0; i < params.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Value& v = params[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Value::Kind::Null:
            rc = sqlite3_bind_null(stmt_, n);
            break;
        case Value::Kind::Integer:
            rc = sqlite3_bind_int64(stmt_, n, v.integer());
            break;
        case Value::Kind::Real:
            rc = sqlite3_bind_double(stmt_, n, v.real());
            break;
        case Value::Kind::Text:
            // SQLITE_TRANSIENT has SQLite copy the bytes, so the Value need not outlive the
            // binding.
            rc = sqlite3_bind_text64(stmt_, n, v.text().data(), v.text().size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        case Value::Kind::Blob:
            // A BLOB again, so that `IS ?` finds the BLOB it was read from.
            rc =
                sqlite3_bind_blob64(stmt_, n, v.bytes().data(), v.bytes().size(), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            throwSqlError(db_, "binding parameter " + std::to_string(n));
    }
}

bool Statement::step()
{
    // Any result but a row or done, such as busy or a constraint failure, throws with the SQL
    // text.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqlError(db_, "SQL failed (" + sql_ + ")");
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

Value Statement::column(int index) const
{
    // The type is that of the current row's value, so one column can give different kinds row by
    // row; NULL gives an empty Value.
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt_, index));
    case SQLITE_TEXT: {
        // The pointer comes before the byte count, the order SQLite documents; the count keeps
        // inner NUL bytes.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        const int n = sqlite3_column_bytes(stmt_, index);
        return Value(std::string(p != nullptr ? p : "", static_cast<size_t>(n)));
    }
    case SQLITE_BLOB: {
        // A BLOB stays a BLOB: a write by this row binds it as one again.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
        const int n = sqlite3_column_bytes(stmt_, index);
        return Value::blob(std::string(p != nullptr ? p : "", static_cast<size_t>(n)));
    }
    default:
        return Value();
    }
}

} // namespace tv::detail
