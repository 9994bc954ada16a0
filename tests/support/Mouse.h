#pragma once

// The pilot's hand on the mouse: a press and a release, sent to the control under it.

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace tvtest {

// The pilot's click at `at` in `widget`.
inline void clickAt(QWidget* widget, QPointF at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace tvtest
