/*
 * Closes all top-level windows first, then tells the event loops to exit with exitCode.
 */
#include "ApplicationLifetime.h"

#include <QApplication>

void ApplicationLifetime::onTerminate(int exitCode)
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(exitCode);
}
