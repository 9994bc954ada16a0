/*
 * Turns Qt key presses into the program's own key codes, then maps those codes to flight-window
 * actions or to the state of a typed course entry; flightKey and courseEntryKey take the codes
 * vbKeyCode returns.
 */
#include "flight/FlightKeys.h"

#include "map/MapView.h"
#include "map/NumberText.h"

namespace tv {
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Digits of the numeric keypad have codes of their own.
        const int digit = qtKey - Qt::Key_0;
        // The keypad modifier tells keypad digits apart, so keypad 3 gives kKeypad0 + 3 and the
        // top-row 3 gives kKey0 + 3.
        return (modifiers & Qt::KeypadModifier) ? kKeypad0 + digit : kKey0 + digit;
    }
    // Letters keep their order, e.g. Qt::Key_C gives kKeyA + 2.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return kKeyA + (qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return kKeyBack;
    case Qt::Key_Tab:
        return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Delete:
        return kKeyDelete;
    // Any other key yields 0.
    default:
        return 0;
    }
}

FlightKey flightKey(int keyCode, bool chartStepping, int sliderValue)
{
    using Action = FlightKey::Action;
    if (keyCode == kKeySpace && chartStepping)
        return {Action::NextChart};
    if (keyCode == kKeyRight)
        return {Action::NextPoint};
    if (keyCode == kKeyLeft)
        return {Action::PreviousPoint};
    // Zoom moves the slider by 10 unless it is already at its limit.
    if (keyCode == kKeyDown)
        return {Action::Zoom, sliderValue > MapView::kSliderMin ? sliderValue - 10 : sliderValue};
    if (keyCode == kKeyUp)
        return {Action::Zoom, sliderValue < MapView::kSliderMax ? sliderValue + 10 : sliderValue};
    // Any other code, including space without chart stepping, asks for wind entry.
    return {Action::WindEntry};
}

CourseEntryKey courseEntryKey(int keyCode, QString typed)
{
    CourseEntryKey entry;
    if (keyCode == kKeyEscape) {
        typed.clear();
        entry.visible = false;
    }
    // Typing past three characters restarts the entry; with Enter, "1234" commits an empty course.
    if (typed.size() > 3) {
        typed.clear();
        entry.visible = true;
    }
    if (keyCode == kKeyEnter) {
        entry.visible = false;
        entry.course = typed;
    }
    const double value = leadingNumber(typed);
    // A number outside 0 to 360, e.g. 361, is cleared from the shown text.
    if (value > 360.0 || value < 0.0)
        typed.clear();
    entry.text = typed;
    return entry;
}

} // namespace tv
