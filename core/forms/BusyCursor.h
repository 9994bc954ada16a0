#pragma once

#include <QApplication>

namespace tv {

// The hourglass while a port check runs. Restores the pointer when it goes out of scope or
// when release() is called, whichever comes first, so no path can leave the hourglass behind.
class BusyCursor
{
public:
    BusyCursor() = default;
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void acquire()
    {
        if (!active_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            active_ = true;
        }
    }
    void release()
    {
        if (active_) {
            QApplication::restoreOverrideCursor();
            active_ = false;
        }
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// From now on a statement that waits for a data file held by another program shows the
// hourglass; it goes when the event loop runs again, after the handler that waited. Each time
// the event loop waits for events, the pilot's action has ended (platform/PilotAction.h).
void showBusyWhileDataFilesWait();

} // namespace tv
