#pragma once

#include <QString>

// The first line the operator reads about a database error: what happened and
// what to do, chosen by the SQLSTATE the server or the driver reported. The
// server's own text goes below it. Empty without an SQLSTATE: the client's own
// refusals are already written for the operator and are shown as they are, and
// so are the server's refusals of the program's rules (SQLSTATE PW001) and a
// lock another session held too long (55P03), which the data layer words.
[[nodiscard]] QString errorHeadline(const QString& sqlState, const QString& serverText);

namespace operator_message {
inline const QString connectionRestored =
    QStringLiteral("Связь с сервером была потеряна и восстановлена. Повторите действие.");
inline const QString outcomeUnknown =
    QStringLiteral("Связь с сервером прервалась во время записи, и неизвестно, сохранены ли "
                   "изменения. Обновите окно и проверьте данные, прежде чем повторять действие.");
inline const QString saveNotMade =
    QStringLiteral("Связь с сервером прервалась во время записи. Запись не сохранена: повторите "
                   "действие.");
inline const QString savedAfterBreak = QStringLiteral("Запись сохранена");
inline const QString serverUnreachable =
    QStringLiteral("Сервер базы данных недоступен. Проверьте сеть и повторите действие через "
                   "несколько минут; если связь не появится, обратитесь к администратору.");
} // namespace operator_message
