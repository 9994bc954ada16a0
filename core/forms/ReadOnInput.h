#pragma once

// A window whose lists a data file held by another program left unread reads them again on the
// pilot's next click or key in it, not only when he leaves and comes back: a click on an empty
// list, a picture or a box that has no action of its own reads as well as one on a row. The read
// runs before the control under the hand acts, so the click finds the window read.

#include <QWidget>

#include <functional>
#include <vector>

namespace tv {

// Watches `controls` (those of `window`, which owns the watch) for a mouse button or a key
// pressed while `unread` says something is unread; `read` then reads it, showing what it read
// and telling the pilot when the file still fails, as one action of the pilot's (`guarded`).
// `read` answers whether the press goes on to the control: false takes it, so that a click
// that was told the file is still held does nothing else (and reaches no parent, which would
// read again). A press that goes on with something still unread is read again by a watched
// parent the control passes it to: watch such parents only when `read` takes failed presses.
void readUnreadOnInput(QWidget* window, const std::vector<QWidget*>& controls,
                       std::function<bool()> unread, std::function<bool()> read);

// `window` and every control in it: a watch over the whole window.
std::vector<QWidget*> windowAndControls(QWidget* window);

} // namespace tv
