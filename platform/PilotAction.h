#pragma once

// One action of the pilot's: a click, a key, a window switch, a timer's tick. Data files held
// by another program make every statement wait up to the lock wait (Connection::BusyWaitMs);
// an action that reads ten times would keep the pilot waiting ten times as long. So within
// one action a data file is waited for once: after a statement of the action waited the whole
// lock wait and still found the file held, later statements of the same action on that file
// try once without waiting (they still go through when the lock has ended meanwhile) and fail
// as Locked otherwise. Only time waited counts: a short try (Connection::ShortWait) or a
// statement that did not wait leaves the next statement its whole wait.
//
// Actions nest (a handler that runs another handler); the outermost one ends the action.
// `guarded` (core/HandlerGuard.h) opens one around every handler, so windows need not. A modal
// dialog that a handler opens runs an event loop of its own: each handler in it is an action
// of its own, and when the dialog closes the handler that opened it goes on as the action it
// was (a file it waited out is not waited for again after its message box).

#include <functional>
#include <string>

namespace tv {

class Connection;

class PilotAction
{
public:
    PilotAction() noexcept;
    ~PilotAction();
    PilotAction(const PilotAction&) = delete;
    PilotAction& operator=(const PilotAction&) = delete;

    // The event loop waits for the next event: whatever handler runs next is an action of its
    // own, also one that the running action lets in (processing events itself).
    static void loopIdle() noexcept;

    // A statement of the running action waited the whole lock wait for `connection`'s file and
    // still found it held: the action has told the pilot (or will) and reads no more of that
    // file; its next action reads again. False outside an action and for a closed connection.
    static bool waitedOut(const Connection& connection);

private:
    bool ownsBook_ = false; // this action began the book of waited-out files
};

// Called when a statement begins to wait for another program's lock, before it waits (the
// windows show the busy cursor). Empty: nothing is called. Set once at start.
void setLockWaitNotifier(std::function<void()> notifier);

} // namespace tv
