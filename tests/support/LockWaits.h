#pragma once

// Counts the statements that begin to wait for a data file held by another program while this
// lives, the wait cut to a few milliseconds. Make it after the HeldDataFile (which cuts it to
// no wait at all, which nothing counts).

#include "platform/Connection.h"
#include "platform/PilotAction.h"

namespace tvtest {

class LockWaits
{
public:
    static constexpr int kWaitMs = 5;
    LockWaits() : waitMs_(tv::Connection::BusyWaitMs())
    {
        tv::Connection::SetBusyWaitMs(kWaitMs);
        tv::setLockWaitNotifier([this] { ++count_; });
    }
    ~LockWaits()
    {
        tv::setLockWaitNotifier({});
        if (tv::Connection::BusyWaitMs() == kWaitMs) // the other program has not let go
            tv::Connection::SetBusyWaitMs(waitMs_);
    }
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;
    int count() const { return count_; }

private:
    int waitMs_;
    int count_ = 0;
};

} // namespace tvtest
