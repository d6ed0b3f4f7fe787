/*
 * Parses comma-separated hosts and ports into ServerAddress pairs. It stops at the first problem,
 * checked in this order: no hosts, an empty host, no ports, an empty port, a port out of range,
 * then a port count that is neither one nor the host count. portsText and setServers turn
 * ConnectionParams back into text and fill it from typed text.
 */
#include "ServerList.h"

#include "ConnectionString.h"

#include <QStringList>

namespace db {

namespace {
// The same words for missing ports and for any port outside 1 to 65535.
const QString portRange = QStringLiteral("Порт сервера должен быть числом от 1 до 65535.");

QStringList trimmedParts(const QString& text)
{
    QStringList parts = text.split(u',');
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// A port as typed, or 0 when it is no number; the range is the check's.
int portNumber(const QString& text)
{
    bool isNumber = false;
    const int port = text.trimmed().toInt(&isNumber);
    return isNumber ? port : 0;
}
} // namespace

ServerList parseServerList(const QString& hosts, const QString& ports)
{
    ServerList list;
    if (hosts.trimmed().isEmpty()) {
        list.problem = QStringLiteral("Укажите адрес сервера базы данных.");
        return list;
    }
    const QStringList hostParts = trimmedParts(hosts);
    // "db1,,db2" or a trailing comma leaves an empty part.
    if (hostParts.contains(QString())) {
        list.problem = QStringLiteral("В списке серверов «%1» пропущен адрес: лишняя запятая.")
                           .arg(hosts.trimmed());
        return list;
    }
    if (ports.trimmed().isEmpty()) {
        list.problem = portRange;
        return list;
    }
    const QStringList portParts = trimmedParts(ports);
    if (portParts.contains(QString())) {
        list.problem = QStringLiteral("В списке портов «%1» пропущен порт: лишняя запятая.")
                           .arg(ports.trimmed());
        return list;
    }
    QList<int> numbers;
    for (const QString& part : portParts) {
        const int port = portNumber(part);
        if (port < 1 || port > 65535) {
            list.problem = portRange;
            return list;
        }
        numbers << port;
    }
    // One port serves every host. Three hosts with "5432,5433" give two ports against three hosts
    // and are refused.
    if (numbers.size() != 1 && numbers.size() != hostParts.size()) {
        list.problem = QStringLiteral("Портов указано %1, а серверов %2: укажите один порт для "
                                      "всех серверов или по порту на каждый, через запятую в том "
                                      "же порядке.")
                           .arg(numbers.size())
                           .arg(hostParts.size());
        return list;
    }
    for (qsizetype i = 0; i < hostParts.size(); ++i)
        list.servers.append({hostParts[i], numbers.size() == 1 ? numbers[0] : numbers[i]});
    return list;
}

QString portsText(const ConnectionParams& params)
{
    // An empty ports list means every server shares params.port.
    if (params.ports.isEmpty())
        return QString::number(params.port);
    QStringList texts;
    for (const int port : params.ports)
        texts << QString::number(port);
    return texts.join(u',');
}

void setServers(ConnectionParams& params, const QString& hosts, const QString& ports)
{
    const ServerList list = parseServerList(hosts, ports);
    if (!list.problem.isEmpty()) {
        params.server = hosts.trimmed();
        QList<int> numbers;
        // split returns at least one part even for empty text, so first() below has a value; empty
        // text gives port 0.
        for (const QString& part : ports.split(u','))
            numbers << portNumber(part);
        params.port = numbers.first();
        params.ports = numbers.size() > 1 ? numbers : QList<int>{};
        return;
    }
    QStringList names;
    QList<int> numbers;
    for (const ServerAddress& server : list.servers) {
        names << server.host;
        numbers << server.port;
    }
    params.server = names.join(u',');
    params.port = numbers.first();
    // The list is kept only when the ports differ: "db1,db2" with "5432,5432" keeps 5432 and an
    // empty list.
    params.ports = numbers.count(numbers.first()) == numbers.size() ? QList<int>{} : numbers;
}

} // namespace db
