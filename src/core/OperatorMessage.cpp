/*
 * Maps an SQLSTATE and the server's text to the operator's first line. States are tested from the
 * specific to the general: empty and data-layer states, then connection loss, integrity and data,
 * privilege, authentication, concurrency, cancel and resources. For a missing privilege, the table
 * named in the server's text chooses which part of the program is named.
 */
#include "OperatorMessage.h"

#include "db/ConnectionLoss.h"
#include "db/DatabaseError.h"

#include <QRegularExpression>

namespace {
// The server names the table a privilege is missing on; the operator reads
// what that table is to him.
QString refusedTableHeadline(const QString& serverText)
{
    // Takes the word after "permission denied for table", with or without an opening quote. No
    // match gives an empty name, which falls to the general advice.
    static const QRegularExpression table(QStringLiteral(R"(permission denied for table "?(\w+))"));
    const QString name = table.match(serverText).captured(1);
    if (name == QStringLiteral("oper") || name == QStringLiteral("norm") ||
        name == QStringLiteral("vid_oper") || name == QStringLiteral("izdel"))
        return QStringLiteral("Ваша роль не позволяет изменять справочники.");
    if (name == QStringLiteral("h_tabel"))
        return QStringLiteral("Ваша роль не позволяет изменять табель по времени.");
    if (name == QStringLiteral("smena") || name == QStringLiteral("smena_gds_use") ||
        name == QStringLiteral("person_temp"))
        return QStringLiteral("Ваша роль не позволяет изменять записи выработки.");
    if (name == QStringLiteral("history") || name == QStringLiteral("closed_month"))
        return QStringLiteral("Историю изменений и закрытые месяцы не может изменить никто.");
    return QStringLiteral("Недостаточно прав для этого действия. Обратитесь к администратору.");
}
} // namespace

QString errorHeadline(const QString& sqlState, const QString& serverText)
{
    // Upper-casing lets a lower-case "40p01" match "40P01".
    const QString state = sqlState.toUpper();
    // The program's own refusals on the server and a lock not granted are
    // already written for the operator by the data layer.
    if (state.isEmpty() || state == QLatin1String(db::serverRefusalState) ||
        state == QLatin1String(db::lockNotAvailableState))
        return {};
    // Tested before any class prefix, so a state that isConnectionLoss accepts gets the network
    // advice whatever later branch it would match.
    if (db::isConnectionLoss(state, serverText))
        return QStringLiteral("Нет связи с сервером. Проверьте сеть и повторите действие.");
    if (state == QStringLiteral("23503")) {
        // The server names the statement in English in every language: a
        // refused insert points to something missing, a refused delete is still in use.
        if (serverText.contains(QStringLiteral("INSERT"), Qt::CaseInsensitive))
            return QStringLiteral("Запись ссылается на данные, которых уже нет. Обновите окно и "
                                  "повторите действие.");
        return QStringLiteral("Запись нельзя удалить: на неё ссылаются другие данные.");
    }
    // Exact 23xxx states are tested before the class prefixes below. For example, 23505 gets its
    // own line, while 23514 or 22001 falls to the general bad-value line.
    if (state == QStringLiteral("23505"))
        return QStringLiteral("Такая запись уже есть. Проверьте введённые значения.");
    if (state == QStringLiteral("23502"))
        return QStringLiteral("Не заполнено обязательное значение. Заполните все поля и повторите "
                              "действие.");
    if (state.startsWith(QStringLiteral("23")) || state.startsWith(QStringLiteral("22")))
        return QStringLiteral(
            "Значение не подходит для базы данных. Проверьте введённые значения.");
    // For example, "permission denied for table h_tabel" gives the time-sheet line.
    if (state == QStringLiteral("42501"))
        return refusedTableHeadline(serverText);
    if (state.startsWith(QStringLiteral("28")))
        return QStringLiteral("Сервер не принял имя пользователя или пароль.");
    if (state == QStringLiteral("40001") || state == QStringLiteral("40P01"))
        return QStringLiteral("Действие совпало с работой другого пользователя и отменено. "
                              "Повторите действие.");
    if (state == QStringLiteral("57014"))
        return QStringLiteral("Сервер прервал выполнение запроса. Повторите действие.");
    if (state.startsWith(QStringLiteral("53")))
        return QStringLiteral("Серверу не хватает ресурсов. Повторите действие позже или "
                              "обратитесь к администратору.");
    // Any state not matched above, such as 42P01, gets the general refusal.
    return QStringLiteral("Сервер отказал в выполнении действия.");
}
