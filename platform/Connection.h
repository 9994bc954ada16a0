#pragma once

#include "platform/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct stat;

namespace tv {

namespace detail {
// The open database, shared by the connection and the recordsets opened on it, so that a
// recordset outliving its connection object fails cleanly instead of touching a freed handle.
struct ConnectionState
{
    sqlite3* db = nullptr;
    std::string path;
    // The file `db` has open (device and inode), to tell when another file took its path.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t generation = 1; // how often the file was opened: 1, +1 at each reopening
    int shortTries = 0;           // ShortWait guards alive
    int appliedWaitMs = -1;       // the lock wait set on `db`
    std::int64_t waitStartMs = 0; // steady clock at the start of the current wait for a lock
    int transactions = 0;         // Transaction guards open (savepoints)
    // The file's size and modification time when a statement last began: a file copied over
    // in place may carry the change counter that SQLite trusts its page cache by.
    std::int64_t seenSize = -1;
    std::int64_t seenModifiedNs = 0;
    // The stamp proved nothing when it was seen: a whole second (a file system that keeps
    // seconds or two) no more than two seconds before it was looked at. A file copied over in
    // place within the same step keeps the stamp, so until the stamp is older the cached pages
    // are read again at every statement.
    bool seenStampUnsure = false;

    // What changed since a list was read, in ticks of one clock: a list remembers the clock
    // when it was read (readClock) and asks what happened after. Another program's change, or
    // another file in place, sets `outsideChange`; a row that this connection wrote sets its
    // table's tick in `ownChanges`, and a change whose table is unknown `ownChangeAnyTable`.
    std::uint64_t clock = 0;
    std::uint64_t outsideChange = 0;
    std::uint64_t ownChangeAnyTable = 0;
    std::vector<std::pair<std::string, std::uint64_t>> ownChanges; // by table, names ignoring case
    std::uint64_t rowsWritten = 0; // rows written through the update hook, for Execute

    std::uint64_t readClock() const { return clock; }
    bool changedOutsideSince(std::uint64_t readAt) const { return outsideChange > readAt; }
    // This program changed `table` (unquoted) after `readAt`.
    bool changedHereSince(std::string_view table, std::uint64_t readAt) const;
    void noteOwnChange(std::string_view table);
    // Remembers the file as this connection's own commit left it: its next statement finds the
    // same size and stamp, and keeps the cached pages.
    void noteOwnCommit();
    // Looks at the file before a statement: a change of size or stamp since it was last seen is
    // another program's (the own commits were noted), and the cached pages are read again.
    void lookAtFile(const struct stat& st);
    // noteOwnCommit when a write left no transaction open.
    void noteWriteDone();
    // The table was changed since `readAt` by this program and by nothing else.
    bool changedOnlyHere(std::string_view table, std::uint64_t readAt) const;
    // Hooks `db` so that every row it writes is noted (noteOwnChange).
    void watchOwnChanges();

    // Throws DbError (Missing) unless the file at `path` is the one `db` has open.
    void requireSameFile() const;
    // Sets how long statements on `db` wait for another program's lock.
    void applyWait(int waitMs);
    // The rowid of the row that the last successful INSERT on `db` added; 0 before any.
    std::int64_t lastInsertId() const;
    // `db` for the next statement. Outside a transaction the file at `path` is checked first:
    // a missing file throws DbError (Missing); a file put in place of the one open, or a file
    // opened read-only that can now be written, is opened again. Throws DbError.
    sqlite3* current();
};
} // namespace detail

namespace detail {
class Statement;
}

// A row as the pilot was shown it: the table (unquoted), then each column with the value that
// was read, the key first. A write by the key goes ahead only while the file still holds a row
// with exactly these values (Connection::RequireRow), as a client-side cursor compares what it
// read before it writes.
//
// Made only from what was read (Recordset::RowAsRead, QueryRow::rowAsRead), never by hand, so
// that Null stays Null and every value keeps the kind it was read with.
struct ShownRow
{
    std::string table;
    std::vector<std::pair<std::string, Value>> columns;
    // The connection's clock when the row was read (Connection::ReadClock): a row that differs
    // only because this program changed it since is told apart from another program's change.
    std::uint64_t readAt = 0;
};

// The row a query stands on (Connection::ForEachRow), read in place: each column as its Value
// would give it, without making the Value. Valid only while the row is handed on.
class QueryRow
{
public:
    int columnCount() const;
    Value value(int column) const;
    bool isNull(int column) const;
    // As Value::asNumber.
    std::optional<double> number(int column) const;
    // As Value::toString.
    std::string text(int column) const;
    // The row as read, for a write by its key: every column that comes from the table the
    // query reads (the key among them), under its column name. Throws DbError when the query's
    // columns come from no table or from more than one.
    ShownRow rowAsRead() const;

private:
    friend class Connection;
    QueryRow(const detail::Statement& statement, std::uint64_t readAt)
        : statement_(statement), readAt_(readAt)
    {
    }
    const detail::Statement& statement_;
    std::uint64_t readAt_;
};

// A connection to one of our data files (SQLite), standing in for an ADO connection with a
// client-side cursor. Opening never creates a file.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing data file for reading and writing. A missing file, a file that is no
    // SQLite database, or a database without any table throws DbError and creates nothing.
    // Registers the case-insensitive collation TVNOCASE and a LIKE that ignores case the same
    // way (umlauts included; wildcards % and _). An open connection is closed first.
    //
    // The file is watched from then on: before each statement outside a transaction, a file
    // that was replaced (a backup put back) or that opened read-only and can now be written is
    // opened again, and a file that is gone fails the statement as Missing (DbError::fault).
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // The file could only be opened for reading (no permission to write it): every change
    // fails until it can be written again.
    bool IsReadOnly() const;
    // Counts the openings of the file, the first included: a list read under another count
    // was read from a file that is no longer there (a backup was put back), and is read again.
    std::uint64_t FileGeneration() const;
    // The clock a list remembers when it is read (see ChangedSince).
    std::uint64_t ReadClock() const;
    // `table` (unquoted) may hold other rows than a list read at `readAt` shows: this program
    // wrote it since, another program changed the file, or another file was put in its place.
    bool ChangedSince(std::uint64_t readAt, std::string_view table) const;

    // How long a statement waits for another program's lock before it fails as Locked: 2 s
    // unless a test sets less (for every connection, from its next statement on).
    static void SetBusyWaitMs(int ms);
    static int BusyWaitMs();

    // For code that must not keep the pilot waiting (the moving map, the track recorder): while
    // it lives, statements of `connection` wait at most a short try for another program's lock.
    class ShortWait
    {
    public:
        static constexpr int kShortTryMs = 20;
        explicit ShortWait(Connection& connection);
        ~ShortWait();
        ShortWait(const ShortWait&) = delete;
        ShortWait& operator=(const ShortWait&) = delete;

    private:
        std::shared_ptr<detail::ConnectionState> state_;
    };

    // Runs one SQL statement with its "?" parameters bound in order; returns the number of
    // rows it changed. Throws DbError when the database refuses it.
    int Execute(const std::string& sql, const std::vector<Value>& params = {});
    // Runs a query (a statement that changes nothing) and hands its rows to `row` one at a
    // time in the order the database gives them. Nothing is kept: for readers that build their
    // own structures from tens of thousands of rows, which a Recordset would first copy whole.
    // Throws DbError, also half-way; what `row` throws passes through.
    void ForEachRow(const std::string& sql, const std::vector<Value>& params,
                    const std::function<void(const QueryRow& row)>& row);
    // Throws DbError (DataFault::Changed, naming the file) unless the file holds a row with
    // every value of `row` (texts byte for byte, numbers by value, Null as Null). When only this
    // program changed the table since the row was read, the error says so (changedHere()). Writers
    // by a key call it inside the transaction of their write, so nothing lands on a row that took
    // the shown one's key in a file replaced or changed since it was read.
    void RequireRow(const ShownRow& row);
    // The autonumber (rowid) of the row that the last successful INSERT on this connection
    // added; 0 before any.
    std::int64_t LastInsertId() const;

    sqlite3* handle() const;
    const std::string& path() const;

    // All-or-nothing for changes that touch several rows: rolled back when the guard is
    // destroyed without commit(). Guards nest (each is a savepoint). The outermost commit
    // first checks that the file at the path is still the one written: a file renamed away or
    // replaced meanwhile would take the changes with it, so the commit fails as Missing and the
    // guard rolls back.
    class Transaction
    {
    public:
        explicit Transaction(Connection& connection);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        std::shared_ptr<detail::ConnectionState> state_;
        bool done_ = false;
    };

private:
    friend class Recordset;
    std::shared_ptr<detail::ConnectionState> state_;
};

} // namespace tv
