#pragma once

// One action of the pilot's: a click, a key, a window switch, a timer's tick. Data files held
// by another program make every statement wait up to the lock wait (Connection::BusyWaitMs);
// an action that reads ten times would keep the pilot waiting ten times as long. So within
// one action a data file is waited for once: after a statement of the action found a file held,
// later statements of the same action on that file try once without waiting (they still go
// through when the lock has ended meanwhile) and fail as Locked otherwise.
//
// Actions nest (a handler that runs another handler); the outermost one ends the action.
// `guarded` (core/HandlerGuard.h) opens one around every handler, so windows need not.

#include <functional>

namespace tv {

class PilotAction
{
public:
    PilotAction() noexcept;
    ~PilotAction();
    PilotAction(const PilotAction&) = delete;
    PilotAction& operator=(const PilotAction&) = delete;

    // The event loop waits for the next event: whatever handler runs next is an action of its
    // own, also inside a modal dialog that a handler opened (whose action would otherwise last
    // as long as the dialog).
    static void loopIdle() noexcept;
};

// Called when a statement begins to wait for another program's lock, before it waits (the
// windows show the busy cursor). Empty: nothing is called. Set once at start.
void setLockWaitNotifier(std::function<void()> notifier);

} // namespace tv
