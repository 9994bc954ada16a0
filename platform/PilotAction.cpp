#include "platform/PilotAction.h"

#include "platform/Log.h"
#include "platform/SqlStatement.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tv {
namespace {

int gDepth = 0;
// The data files (as SQLite names them) that a statement of the running action found held.
std::vector<std::string> gHeld;
std::function<void()> gNotifier;

} // namespace

PilotAction::PilotAction() noexcept
{
    ++gDepth;
}

PilotAction::~PilotAction()
{
    if (--gDepth == 0)
        gHeld.clear();
}

void PilotAction::loopIdle() noexcept
{
    gHeld.clear();
}

void setLockWaitNotifier(std::function<void()> notifier)
{
    gNotifier = std::move(notifier);
}

namespace detail {

void noteFileHeld(const std::string& file)
{
    if (gDepth > 0 && std::find(gHeld.begin(), gHeld.end(), file) == gHeld.end())
        gHeld.push_back(file);
}

bool fileHeldInAction(const std::string& file)
{
    return gDepth > 0 && std::find(gHeld.begin(), gHeld.end(), file) != gHeld.end();
}

void notifyLockWait() noexcept
{
    if (!gNotifier)
        return;
    // Called from inside SQLite, which no exception may cross.
    try {
        gNotifier();
    } catch (const std::exception& e) {
        logIgnoredFault(e, "the statement waits without the busy cursor");
    }
}

} // namespace detail
} // namespace tv
