/*
 * Recognises a lone --version, --help or -h argument and gives the text to print for it: the
 * version line with its build stamp, or the usage.
 */
#include "EarlyRequest.h"

#include <cstring>

EarlyRequest earlyRequest(int argc, const char* const* argv)
{
    // Exactly one argument is required, so "--version x" and the server-and-database pair both
    // give None.
    if (argc != 2)
        return EarlyRequest::None;
    if (std::strcmp(argv[1], "--version") == 0)
        return EarlyRequest::Version;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        return EarlyRequest::Help;
    return EarlyRequest::None;
}

QString earlyRequestText(EarlyRequest request, const QString& version, const QString& buildStamp)
{
    switch (request) {
    case EarlyRequest::Version:
        // Fills the version and build stamp into the one-line answer.
        return QStringLiteral("piecework %1 (сборка %2)\n").arg(version, buildStamp);
    case EarlyRequest::Help:
        return QStringLiteral(
            "Использование: piecework [СЕРВЕР БАЗА]\n"
            "\n"
            "Без аргументов программа подключается встроенной учётной записью к серверу\n"
            "из файла настроек, а логин выбирает роль оператора. С обоими аргументами\n"
            "логин и пароль, введённые при входе, — учётная запись базы БАЗА\n"
            "на сервере СЕРВЕР.\n"
            "\n"
            "  --version   номер версии и сборки\n"
            "  --help      эта справка\n");
    case EarlyRequest::None:
        break;
    }
    // Reached for None, and for any value outside the three cases, giving an empty string.
    return {};
}
