#pragma once

// Counts the statements of a connection that found its file held by another program and would
// have waited for it (the program's lock wait), while this lives; each fails at once instead.
// Make it after the HeldDataFile: that sets the wait the connection then takes.

#include "platform/Connection.h"

#include <sqlite3.h>

namespace tvtest {

class LockWaits
{
public:
    explicit LockWaits(tv::Connection& connection) : db_(connection.handle())
    {
        connection.Execute("SELECT 1"); // the connection takes the wait now, reading nothing
        sqlite3_busy_handler(db_, &LockWaits::onBusy, this);
    }
    ~LockWaits() { sqlite3_busy_handler(db_, nullptr, nullptr); }
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;

    int count() const { return count_; }

private:
    static int onBusy(void* self, int tries)
    {
        if (tries == 0)
            ++static_cast<LockWaits*>(self)->count_;
        return 0;
    }
    sqlite3* db_;
    int count_ = 0;
};

} // namespace tvtest
