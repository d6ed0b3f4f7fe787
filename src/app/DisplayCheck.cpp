#include "DisplayCheck.h"

#include <QStringList>
#include <cstring>

bool graphicalDisplayFound(int argc, const char* const* argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    return graphicalDisplayFound(platform, qEnvironmentVariable("DISPLAY"),
                                 qEnvironmentVariable("WAYLAND_DISPLAY"));
}

bool graphicalDisplayFound(const QString& platform, const QString& x11Display,
                           const QString& waylandDisplay)
{
    // A list of platforms to try in turn, each with options after a colon.
    QStringList names;
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    if (names.isEmpty())
        names = {QStringLiteral("wayland"), QStringLiteral("xcb")};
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
