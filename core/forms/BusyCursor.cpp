#include "core/forms/BusyCursor.h"

#include "platform/PilotAction.h"

#include <QTimer>

namespace tv {

void showBusyWhileDataFilesWait()
{
    static bool shown = false;
    setLockWaitNotifier([] {
        if (shown)
            return;
        shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait blocks the event loop: this runs once the handler that waited is done.
        QTimer::singleShot(0, [] {
            QApplication::restoreOverrideCursor();
            shown = false;
        });
    });
}

} // namespace tv
