/*
 * Sends every event through a catch-all, so an exception thrown while handling it goes to the
 * error guard and never unwinds into Qt's event loop. It also names the window in front, for error
 * logs.
 */
#include "GuardedApplication.h"

#include "core/ErrorGuard.h"

#include <QWidget>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_guard)
            m_guard->report(std::current_exception());
        // A caught exception makes the event count as not handled; with no guard set, the
        // exception is dropped silently.
        return false;
    }
}

QString GuardedApplication::activeWindowName()
{
    // A modal widget wins over the active window. The result reads as name «title», or is empty
    // when no window is active.
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return {};
    return window->objectName() + QStringLiteral(" «") + window->windowTitle() +
           QStringLiteral("»");
}
