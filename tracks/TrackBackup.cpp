#include "tracks/TrackBackup.h"

#include "platform/AtomicFile.h"
#include "platform/Connection.h"
#include "platform/DbError.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

// The backup could not be written: told as the backup file's fault (the disk is full, the
// folder read-only, ...), with the errno of the failed step.
[[noreturn]] void unwritten(const std::string& what, int error, const std::filesystem::path& backup)
{
    throw DbError(what + ": " + std::strerror(error), 0, writeFault(error), backup.string());
}

// A failed step of the copy into the temporary file: the disk full or failing, or no database
// could be made there.
[[noreturn]] void copyFailed(const std::string& what, sqlite3* dest, int rc,
                             const std::filesystem::path& backup)
{
    const int error = sqlite3_system_errno(dest);
    const DataFault fault = (rc & 0xFF) == SQLITE_FULL ? DataFault::DiskFull
                            : error != 0               ? writeFault(error)
                                                       : DataFault::DiskError;
    throw DbError(what + ": " + sqlite3_errstr(rc), rc & 0xFF, fault, backup.string());
}

// The temporary copy: removed with its journal unless it was renamed into place.
class TempCopy
{
public:
    explicit TempCopy(const std::filesystem::path& backup)
    {
        fd_ = createTemporaryFile(backup, path_);
        if (fd_ < 0) {
            const int error = errno;
            path_.clear();
            unwritten("cannot create a temporary file beside " + backup.string(), error, backup);
        }
    }
    ~TempCopy()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty()) {
            ::unlink(path_.c_str());
            ::unlink((path_ + "-journal").c_str());
        }
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;

    const std::string& path() const { return path_; }

    // Syncs the finished copy and renames it over `backup`. A replaced backup keeps its mode; a
    // new one keeps that of a new file (0666 less the umask), as every file the program saves.
    void commit(const std::filesystem::path& backup)
    {
        struct stat old = {};
        const bool replaces = ::stat(backup.c_str(), &old) == 0;
        if ((replaces && ::fchmod(fd_, old.st_mode & 07777) != 0) || ::fsync(fd_) != 0)
            unwritten("cannot write " + path_, errno, backup);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            unwritten("cannot write " + path_, errno, backup);
        if (std::rename(path_.c_str(), backup.c_str()) != 0)
            unwritten("cannot rename " + path_ + " to " + backup.string(), errno, backup);
        path_.clear();
        // The rename itself is on disk once the folder is synced.
        const std::filesystem::path folder =
            backup.has_parent_path() ? backup.parent_path() : std::filesystem::path(".");
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

// The destination database, closed on every path.
struct Destination
{
    sqlite3* db = nullptr;
    ~Destination() { sqlite3_close_v2(db); }
};

} // namespace

void backupTrackDb(Connection& from, const std::filesystem::path& backup)
{
    if (!from.IsOpen())
        throw DbError("the track file is not open");
    // The copy is taken under a read lock that a statement took, so that a file held by another
    // program is waited for as by every statement, and the copy is what that statement saw.
    const Connection::Transaction reading(from);
    from.ForEachRow("SELECT count(*) FROM sqlite_master", {}, [](const QueryRow&) {});
    TempCopy copy(backup);
    {
        Destination dest;
        const int opened =
            sqlite3_open_v2(copy.path().c_str(), &dest.db, SQLITE_OPEN_READWRITE, nullptr);
        if (opened != SQLITE_OK)
            copyFailed("cannot open " + copy.path(), dest.db, opened, backup);
        sqlite3_backup* job = sqlite3_backup_init(dest.db, "main", from.handle(), "main");
        if (job == nullptr)
            throw DbError("cannot start the copy of " + from.path() + ": " +
                          sqlite3_errmsg(dest.db));
        // The copy reads inside the read transaction taken above, so it never waits itself.
        const int rc = sqlite3_backup_step(job, -1);
        sqlite3_backup_finish(job);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DbError("cannot copy " + from.path() + ": " + sqlite3_errstr(rc), rc,
                          DataFault::Locked, from.path());
        const int primary = rc & 0xFF;
        if (primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
            const int code = sqlite3_extended_errcode(dest.db);
            copyFailed("cannot copy " + from.path() + " to " + copy.path(), dest.db,
                       (code & 0xFF) == primary ? code : rc, backup);
        }
        if (rc != SQLITE_DONE)
            throw DbError("cannot copy " + from.path() + ": " + sqlite3_errstr(rc));
        if (sqlite3_errcode(dest.db) != SQLITE_OK)
            copyFailed("cannot copy " + from.path() + " to " + copy.path(), dest.db,
                       sqlite3_extended_errcode(dest.db), backup);
        if (sqlite3_close(dest.db) != SQLITE_OK)
            copyFailed("cannot close " + copy.path(), dest.db, sqlite3_extended_errcode(dest.db),
                       backup);
        dest.db = nullptr;
    }
    copy.commit(backup);
}

} // namespace tv
