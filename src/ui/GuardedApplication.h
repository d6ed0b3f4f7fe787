#pragma once

#include <QApplication>

class ErrorGuard;

// The one place where an error that escaped every handler ends: Qt virtual
// overrides and event filters run outside the per-handler guards, and an
// exception must never unwind into Qt's event loop.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    void setErrorGuard(ErrorGuard* guard) { m_guard = guard; }
    bool notify(QObject* receiver, QEvent* event) override;

    // The window the operator works in, for the error log.
    static QString activeWindowName();

private:
    ErrorGuard* m_guard = nullptr;
};
