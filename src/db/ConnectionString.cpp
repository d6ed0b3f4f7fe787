#include "ConnectionString.h"

namespace db {

QString connectionValue(const QString& value)
{
    const bool needsBraces =
        value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
        (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString buildConnectionString(const ConnectionParams& params)
{
    QString s;
    s += QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + connectionValue(params.database);
    s += QStringLiteral(";SERVER=") + connectionValue(params.server);
    s += QStringLiteral(";PORT=5432;UID=") + connectionValue(params.login);
    s += QStringLiteral(";PWD=") + connectionValue(params.password);
    s += QStringLiteral(";SSLmode=allow;");
    s += QStringLiteral("ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;"
                        "ShowSystemTables=0;Fetch=100;UnknownSizes=0;MaxVarcharSize=255;"
                        "MaxLongVarcharSize=8190;");
    s += QStringLiteral("Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;"
                        "UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;"
                        "LFConversion=1;UpdatableCursors=1;");
    s += QStringLiteral("TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;"
                        "LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1");
    return s;
}

ConnectionParams builtInConnection(const QString& defaultServer)
{
    return {QString::fromLatin1(builtInDatabase), defaultServer, QString::fromLatin1(builtInLogin),
            QString::fromLatin1(builtInPassword)};
}

ConnectionParams startupConnection(const QString& defaultServer, const QString& serverArgument,
                                   const QString& databaseArgument)
{
    ConnectionParams params = builtInConnection(defaultServer);
    if (!serverArgument.isEmpty() && !databaseArgument.isEmpty()) {
        params.server = serverArgument;
        params.database = databaseArgument;
    }
    return params;
}

} // namespace db
