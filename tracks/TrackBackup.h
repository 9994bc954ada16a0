#pragma once

#include "platform/DbError.h"

#include <filesystem>

namespace tv {

class Connection;

// Copies the track file open on `from` to `backup` (track.bak beside it) with SQLite's online
// backup API, which gives a consistent copy also while another connection, the flight window's
// recorder, has the file open. The copy is the file as `from` reads it: called inside a
// transaction of `from` (which must not have written yet), the file as that transaction sees it.
// The copy is written to a temporary file beside `backup`, synced to disk and then renamed over
// `backup`: a failed backup leaves the previous `backup` as it was and no temporary file. A
// replaced backup keeps its mode, a new one gets 0666 less the umask.
// Throws DbError naming what failed; when the backup itself cannot be written (the disk full,
// the folder read-only, ...), its fault() says why and its file() is `backup`. A track file
// held by another program is waited for as every statement waits (once per action).
void backupTrackDb(Connection& from, const std::filesystem::path& backup);

// The backup before a deletion could not be made (any DbError of backupTrackDb): nothing was
// deleted.
class BackupFailed : public DbError
{
public:
    explicit BackupFailed(const DbError& cause) : DbError(cause) {}
};

} // namespace tv
