/*
 * Decides from a platform list and the two display variables whether a display can be found. Names
 * are taken before any colon, and wayland then xcb are used when none is named. The answer is true
 * at the first name whose display variable is set, or at the first name that is neither xcb nor
 * wayland. noDisplayText gives the message printed when there is none.
 */
#include "DisplayCheck.h"

#include <QStringList>

bool graphicalDisplayFound(const QString& platform, const QString& x11Display,
                           const QString& waylandDisplay)
{
    // A list of platforms to try in turn, each with options after a colon.
    QStringList names;
    // For "wayland:opt;xcb", the names are "wayland" and "xcb"; empty entries and blank names are
    // dropped.
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    if (names.isEmpty())
        names = {QStringLiteral("wayland"), QStringLiteral("xcb")};
    // The first deciding name wins: "offscreen;xcb" is true without looking at the X11 display.
    for (const QString& name : std::as_const(names)) {
        if (name == QStringLiteral("xcb")) {
            if (!x11Display.isEmpty())
                return true;
        } else if (name.startsWith(QStringLiteral("wayland"))) {
            if (!waylandDisplay.isEmpty())
                return true;
        } else {
            return true;
        }
    }
    return false;
}

QString noDisplayText()
{
    return QStringLiteral("piecework: программе нужен графический дисплей (X11 или Wayland), а он "
                          "не найден. Запустите программу в графическом сеансе рабочего стола.\n");
}
