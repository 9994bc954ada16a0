#include "core/forms/BusyCursor.h"

#include "platform/PilotAction.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

namespace tv {

void showBusyWhileDataFilesWait()
{
    // A modal dialog runs its own event loop inside the handler that opened it: each of its
    // handlers is an action of its own.
    if (auto* loop = QAbstractEventDispatcher::instance())
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock,
                         [] { PilotAction::loopIdle(); });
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
