/*
 * Installs one event filter per window and shares it across the given controls. Mouse button
 * presses and key presses consult `unread`; when it answers true, `read` runs inside `guarded`.
 * The press is swallowed only when `read` then answers false.
 */
#include "core/forms/ReadOnInput.h"

#include "core/HandlerGuard.h"

#include <QEvent>
#include <QObject>

#include <utility>

namespace tv {
namespace {

class ReadOnInputWatch : public QObject
{
public:
    ReadOnInputWatch(QWidget* window, std::function<bool()> unread, std::function<bool()> read)
        : QObject(window), unread_(std::move(unread)), read_(std::move(read))
    {
    }

protected:
    // Every event type other than a mouse button press or a key press passes straight through
    // without calling either callback.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
            return false;
        bool taken = false;
        // `read_` runs only when `unread_` answers true (short-circuit). `taken` stays false
        // unless `read_` ran and answered false, so the press goes on to the control in every
        // other case.
        guarded([&] { taken = unread_() && !read_(); });
        return taken;
    }

private:
    std::function<bool()> unread_;
    std::function<bool()> read_;
};

} // namespace

void readUnreadOnInput(QWidget* window, const std::vector<QWidget*>& controls,
                       std::function<bool()> unread, std::function<bool()> read)
{
    // The watch is parented to the window, so it is deleted with it. One watch serves every
    // control, so a single press is judged once per control it reaches.
    auto* watch = new ReadOnInputWatch(window, std::move(unread), std::move(read));
    for (QWidget* control : controls)
        control->installEventFilter(watch);
}

std::vector<QWidget*> windowAndControls(QWidget* window)
{
    // The window comes first, then every descendant widget found recursively at the moment of the
    // call. Controls created later are not part of the list.
    std::vector<QWidget*> all{window};
    for (QWidget* control : window->findChildren<QWidget*>())
        all.push_back(control);
    return all;
}

} // namespace tv
