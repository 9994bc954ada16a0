#pragma once

// Counts the statements that began to wait for a data file held by another program, while
// this lives; the wait is cut to a few milliseconds meanwhile. Make it after the HeldDataFile,
// which cuts the wait to nothing (and so to no wait that could be counted).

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
        if (tv::Connection::BusyWaitMs() == kWaitMs) // not set back by the other program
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
