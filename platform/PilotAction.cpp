#include "platform/PilotAction.h"

#include "platform/Connection.h"
#include "platform/Log.h"
#include "platform/SqlStatement.h"

#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tv {
namespace {

// The data files (as SQLite names them) that a statement of an action waited out, kept by the
// outermost action of an event-loop level: a handler inside a modal dialog keeps its own book
// above the one of the handler that opened the dialog. Innermost last.
struct Book
{
    int loopLevel = 0;
    std::vector<std::string> waitedOut;
};
std::vector<Book> gBooks;
std::function<void()> gNotifier;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// The book of the action running now; none outside an action, and none for code that an
// event loop opened inside an action runs outside any handler.
Book* currentBook()
{
    if (gBooks.empty() || gBooks.back().loopLevel != loopLevel())
        return nullptr;
    return &gBooks.back();
}

} // namespace

PilotAction::PilotAction() noexcept
{
    const int level = loopLevel();
    if (!gBooks.empty() && gBooks.back().loopLevel == level)
        return; // nested: part of the running action
    try {
        gBooks.push_back({level, {}});
        ownsBook_ = true;
    } catch (const std::exception& e) {
        logIgnoredFault(e, "this action waits for a held data file at each statement");
    }
}

PilotAction::~PilotAction()
{
    if (ownsBook_)
        gBooks.pop_back();
}

void PilotAction::loopIdle() noexcept
{
    if (Book* book = currentBook())
        book->waitedOut.clear();
}

bool PilotAction::waitedOut(const Connection& connection)
{
    const char* file =
        connection.IsOpen() ? sqlite3_db_filename(connection.handle(), "main") : nullptr;
    return file != nullptr && detail::waitedOutInAction(file);
}

void setLockWaitNotifier(std::function<void()> notifier)
{
    gNotifier = std::move(notifier);
}

namespace detail {

void noteWaitedOut(const std::string& file) noexcept
{
    Book* book = currentBook();
    if (book == nullptr ||
        std::find(book->waitedOut.begin(), book->waitedOut.end(), file) != book->waitedOut.end())
        return;
    // Called from inside SQLite, which no exception may cross.
    try {
        book->waitedOut.push_back(file);
    } catch (const std::exception& e) {
        logIgnoredFault(e, "the action may wait for the file again");
    }
}

bool waitedOutInAction(const std::string& file)
{
    const Book* book = gBooks.empty() ? nullptr : currentBook();
    return book != nullptr &&
           std::find(book->waitedOut.begin(), book->waitedOut.end(), file) != book->waitedOut.end();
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
