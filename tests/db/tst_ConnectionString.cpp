/*
 * Checks the ODBC connection string that db::buildConnectionString writes from
 * db::ConnectionParams, and the helpers that fill those params. Most tests start from
 * builtInConnection, change a field or two, render the string and compare its head, some middle
 * runs and its fixed tail with literal text, so the order of keys is part of what is tested. A
 * value holding a semicolon, a brace or an edge blank is braced, with its closing braces doubled.
 * libpq options share one pqopt key, with their quotes and backslashes escaped by a backslash.
 * Later tests cover several servers, report reading through reportConnection, and how
 * startupConnection and loginConnection merge configured settings with command-line arguments and
 * the account mode.
 */
#include "db/ConnectionString.h"
#include "db/ServerList.h"

#include <QtTest>

// These declarations let both types be QTest data columns and be read back with QFETCH; addColumn
// of either type needs them.
Q_DECLARE_METATYPE(db::ConnectionParams)
Q_DECLARE_METATYPE(db::ServerAddress)

class TestConnectionString : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a raw value with the text connectionValue must give back. A plain name, an
    // empty value, a path and non-Latin letters need no protection, so they come back unchanged.
    void valuesGoInAsTheyAreOrBraced_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "vesna_dev"
                               << "vesna_dev";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("socket folder") << "/var/run/postgresql"
                                       << "/var/run/postgresql";
        QTest::newRow("cyrillic") << "пароль"
                                  << "пароль";
        // Unbraced, the semicolon would end the value and start a new key. So "a;UID=evil" comes
        // back whole as "{a;UID=evil}".
        QTest::newRow("semicolon") << "a;UID=evil"
                                   << "{a;UID=evil}";
        // An open brace alone is enough to brace the value, but it is not doubled; only closing
        // braces are.
        QTest::newRow("open brace") << "a{b"
                                    << "{a{b}";
        // The inner "}" is doubled so it cannot close the braced value early. "x};PWD=y" becomes
        // "{x}};PWD=y}", still one value.
        QTest::newRow("close brace doubled") << "x};PWD=y"
                                             << "{x}};PWD=y}";
        // A leading blank also braces the value, so the blank stays part of it.
        QTest::newRow("surrounding blank") << " pw"
                                           << "{ pw}";
    }
    void valuesGoInAsTheyAreOrBraced()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(db::connectionValue(value), written);
    }

    // The four values fill database, server, login and password in that order. Port 5432 and
    // SSLmode=allow come in by default.
    void fragmentsComeInTheirOrder()
    {
        const QString s = db::buildConnectionString({"base", "srv", "user", "pw"});
        // Only the head, two middle runs and the end are pinned; other fragments between them may
        // change without failing this test.
        QVERIFY(s.startsWith("DRIVER={PostgreSQL UNICODE};DATABASE=base;SERVER=srv;PORT=5432;"
                             "UID=user;PWD=pw;SSLmode=allow;ReadOnly=0;Protocol=7.4;"));
        QVERIFY(s.contains(";MaxLongVarcharSize=8190;Debug=0;CommLog=0;UseDeclareFetch=0;"));
        QVERIFY(s.contains(";UpdatableCursors=1;TrueIsMinus1=0;BI=0;"));
        QVERIFY(s.endsWith("LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1"));
    }

    void bracedPasswordCannotAddKeys()
    {
        // A semicolon in the password would otherwise end PWD and add a second UID key.
        const QString s = db::buildConnectionString({"base", "srv", "user", "x;UID=sys"});
        QVERIFY(s.contains("UID=user;PWD={x;UID=sys};SSLmode"));
        // One "UID=user" and no bare UID=sys key show the braced password was read as a value, not
        // as keys.
        QCOMPARE(s.count("UID=user"), 1);
    }

    void builtInConnectionUsesTheServiceAccount()
    {
        // builtInConnection takes only the server. The database, account and password in the
        // expected head all come from it.
        const QString s = db::buildConnectionString(db::builtInConnection("10.0.0.5"));
        QVERIFY(s.startsWith("DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=10.0.0.5;"
                             "PORT=5432;UID=sys;PWD=qowmzat;SSLmode=allow;"));
    }

    // Settings change only their own fragments, in the places they had; with
    // none set the string is the one every copy of the client has sent so far.
    void settingsGoIntoTheirFragments_data()
    {
        QTest::addColumn<db::ConnectionParams>("params");
        QTest::addColumn<QString>("head");
        // The tail is the run that follows SSLmode, or pqopt when there is one. A head ending in
        // it shows nothing else was put in between.
        const QString tail = "ReadOnly=0;Protocol=7.4;";
        // The "defaults" row pins the head when no setting is changed.
        const db::ConnectionParams defaults = db::builtInConnection("localhost");
        QTest::newRow("defaults")
            << defaults
            << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
               "UID=sys;PWD=qowmzat;SSLmode=allow;" +
                   tail;
        db::ConnectionParams port = defaults;
        // Only the PORT fragment changes; its place in the string stays the same.
        port.port = 6432;
        QTest::newRow("port") << port
                              << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;"
                                 "PORT=6432;UID=sys;PWD=qowmzat;SSLmode=allow;" +
                                     tail;
        // One row per mode that sslModes lists. The mode goes into SSLmode as given and also names
        // the row.
        for (const QString& mode : db::sslModes()) {
            db::ConnectionParams ssl = defaults;
            ssl.sslMode = mode;
            QTest::newRow(qPrintable(mode))
                << ssl
                << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
                   "UID=sys;PWD=qowmzat;SSLmode=" +
                       mode + ";" + tail;
        }
        db::ConnectionParams rootCert = defaults;
        rootCert.sslMode = "verify-full";
        // A root certificate adds a pqopt key between SSLmode and ReadOnly, with the path in
        // libpq's single quotes.
        rootCert.sslRootCert = "/etc/piecework/root.crt";
        QTest::newRow("root certificate")
            << rootCert
            << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
               "UID=sys;PWD=qowmzat;SSLmode=verify-full;pqopt=sslrootcert='/etc/piecework/"
               "root.crt';" +
                   tail;
        // Blanks and quotes are libpq's to read inside its quotes; a semicolon or
        // a brace would end the driver's key, so the whole option is braced.
        rootCert.sslRootCert = "/home/мастер/my certs;x/it's{1}.crt";
        // The apostrophe is escaped as \' for libpq, and the closing brace of "{1}" is doubled.
        // The whole pqopt is braced because of the semicolon and braces. The open brace and the
        // blanks stay as they are.
        QTest::newRow("root certificate with blanks, semicolon, quote and braces")
            << rootCert
            << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
               "UID=sys;PWD=qowmzat;SSLmode=verify-full;pqopt={sslrootcert='/home/мастер/my "
               "certs;x/it\\'s{1}}.crt'};" +
                   tail;
        // Each backslash is doubled for libpq, so C:\certs is written C:\\certs. No semicolon or
        // brace is present, so there are no outer braces.
        rootCert.sslRootCert = "C:\\certs\\root.crt";
        QTest::newRow("root certificate with backslashes")
            << rootCert
            << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
               "UID=sys;PWD=qowmzat;SSLmode=verify-full;pqopt=sslrootcert='C:\\\\certs\\\\root.crt'"
               ";" +
                   tail;
        db::ConnectionParams smuggled = defaults;
        // A mode holding a semicolon is braced like any other value, so the second PWD stays
        // inside SSLmode.
        smuggled.sslMode = "disable;PWD=x";
        QTest::newRow("a mode cannot add keys")
            << smuggled
            << "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;PORT=5432;"
               "UID=sys;PWD=qowmzat;SSLmode={disable;PWD=x};" +
                   tail;
    }
    void settingsGoIntoTheirFragments()
    {
        QFETCH(db::ConnectionParams, params);
        QFETCH(QString, head);
        const QString s = db::buildConnectionString(params);
        // The built string is printed on failure, to show where it left the expected head.
        QVERIFY2(s.startsWith(head), qPrintable(s));
        QVERIFY(s.endsWith("LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1"));
    }

    // The driver passes one pqopt key to libpq: the root certificate, the
    // session's application name and the login setting share it, each quoted
    // in libpq's way (the login's blanks escaped for the server's options as
    // well), the whole braced when it holds what would end the driver's key.
    void applicationNameGoesIntoTheOnePqopt_data()
    {
        // An empty column means the field is left empty for that row.
        QTest::addColumn<QString>("rootCert");
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<QString>("pqopt");
        // With neither set, no pqopt is written at all and ReadOnly follows SSLmode directly.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
        // An application name gives two options: application_name, and a server start-up option
        // that sets piecework.login to the same text.
        QTest::newRow("plain login")
            << ""
            << "petrov"
            << R"(pqopt=application_name='petrov' options='-c piecework.login=petrov';)";
        // The root certificate comes first; the options are separated by single blanks.
        QTest::newRow("with root certificate")
            << "/etc/ca.crt"
            << "otk1"
            << R"(pqopt=sslrootcert='/etc/ca.crt' application_name='otk1' )"
               R"(options='-c piecework.login=otk1';)";
        // In application_name the blank needs nothing. In the login it becomes backslash-blank so
        // the server reads one -c value, and libpq quoting then doubles that backslash.
        QTest::newRow("blanks escaped for the server's options")
            << ""
            << "Иван Петров"
            << R"(pqopt=application_name='Иван Петров' options='-c piecework.login=Иван\\ Петров';)";
        // application_name escapes the quote and the backslash once: o\'brien\\x. The login first
        // doubles the backslash for the server, and libpq doubles both again, giving four.
        QTest::newRow("quote and backslash")
            << ""
            << R"(o'brien\x)"
            << R"(pqopt=application_name='o\'brien\\x' options='-c piecework.login=o\'brien\\\\x';)";
        // The semicolon inside libpq's quotes still ends the driver's key, so the whole pqopt
        // value is braced.
        QTest::newRow("semicolon cannot add a key")
            << ""
            << "a;UID=sys"
            << R"(pqopt={application_name='a;UID=sys' options='-c piecework.login=a;UID=sys'};)";
        // Inside the braced pqopt the closing brace is doubled in both options. The login's blank
        // is also escaped for the server.
        QTest::newRow("braces with a root certificate")
            << "/etc/ca.crt"
            << "x} PWD={y"
            << R"(pqopt={sslrootcert='/etc/ca.crt' application_name='x}} PWD={y' )"
               R"(options='-c piecework.login=x}}\\ PWD={y'};)";
        // The escaped quote cannot close application_name, so "dbname" stays text and not a libpq
        // option. Without a semicolon or brace the value is not braced.
        QTest::newRow("an option smuggled in stays the name")
            << ""
            << "x' dbname='other"
            << R"(pqopt=application_name='x\' dbname=\'other' )"
               R"(options='-c piecework.login=x\'\\ dbname=\'other';)";
        // Escaping both blanks keeps "-c role=admin" inside the piecework.login value instead of
        // setting a second server option.
        QTest::newRow("a server option smuggled in stays the login")
            << ""
            << "a -c role=admin"
            << R"(pqopt=application_name='a -c role=admin' )"
               R"(options='-c piecework.login=a\\ -c\\ role=admin';)";
    }
    void applicationNameGoesIntoTheOnePqopt()
    {
        QFETCH(QString, rootCert);
        QFETCH(QString, applicationName);
        QFETCH(QString, pqopt);
        db::ConnectionParams params = db::builtInConnection("localhost");
        params.sslRootCert = rootCert;
        params.applicationName = applicationName;
        const QString s = db::buildConnectionString(params);
        const QString head = "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=localhost;"
                             "PORT=5432;UID=sys;PWD=qowmzat;SSLmode=allow;";
        // The pqopt must sit exactly between SSLmode and ReadOnly.
        QVERIFY2(s.startsWith(head + pqopt + "ReadOnly=0;"), qPrintable(s));
        // One pqopt key at most: every option shares it, and none at all when there is nothing to
        // pass.
        QCOMPARE(s.count("pqopt="), pqopt.isEmpty() ? 0 : 1);
    }

    // A session's lock wait goes to the server with its start-up options, after
    // the login setting when there is one.
    void lockTimeoutGoesIntoTheServerOptions_data()
    {
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<int>("lockTimeoutMs");
        QTest::addColumn<QString>("pqopt");
        // A zero wait adds no lock_timeout, so the options hold only the login.
        QTest::newRow("server's own wait") << "petrov" << 0
                                           << R"(pqopt=application_name='petrov' )"
                                              R"(options='-c piecework.login=petrov';)";
        // With no name there is no application_name and no login setting, so the options hold only
        // the lock wait.
        QTest::newRow("alone") << "" << 5000 << R"(pqopt=options='-c lock_timeout=5000';)";
        // lock_timeout is a separate -c after the login inside the same quotes. Its blanks are not
        // escaped; only the login's are.
        QTest::newRow("after the login")
            << "Иван Петров" << 300
            << R"(pqopt=application_name='Иван Петров' )"
               R"(options='-c piecework.login=Иван\\ Петров -c lock_timeout=300';)";
    }
    void lockTimeoutGoesIntoTheServerOptions()
    {
        QFETCH(QString, applicationName);
        QFETCH(int, lockTimeoutMs);
        QFETCH(QString, pqopt);
        db::ConnectionParams params = db::builtInConnection("localhost");
        params.applicationName = applicationName;
        params.lockTimeoutMs = lockTimeoutMs;
        const QString s = db::buildConnectionString(params);
        // Checked as a run between SSLmode and ReadOnly, so the head before it is not pinned here.
        QVERIFY2(s.contains(";SSLmode=allow;" + pqopt + "ReadOnly=0;"), qPrintable(s));
    }

    // Several servers share the driver's one server key; libpq gets the wish
    // for the one that takes writes, a connect timeout and keepalives in the
    // same pqopt as the root certificate and the login, and the ports there
    // when they differ, the driver's port key then left out. One server keeps
    // the string it always had.
    void severalServersGoIntoServerAndPqopt_data()
    {
        QTest::addColumn<db::ConnectionParams>("params");
        QTest::addColumn<QString>("head");
        // Written only when there are several servers, always last in pqopt, after any
        // certificate, login and ports.
        const QString failover = "target_session_attrs=read-write connect_timeout=5 keepalives=1 "
                                 "keepalives_idle=10 keepalives_interval=5 keepalives_count=3 "
                                 "tcp_user_timeout=25000";
        const QString account = "UID=sys;PWD=qowmzat;SSLmode=allow;";
        const QString driver = "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;";
        // One server gets no failover options and no pqopt.
        QTest::newRow("one server, as always")
            << db::builtInConnection("db1") << driver + "SERVER=db1;PORT=5432;" + account;
        // Two servers on one port keep the PORT key, and the failover options go into pqopt.
        QTest::newRow("two servers, one port")
            << db::builtInConnection("db1,db2")
            << driver + "SERVER=db1,db2;PORT=5432;" + account + "pqopt=" + failover + ";";
        db::ConnectionParams perServer = db::builtInConnection("db1,db2");
        // With a port per server, PORT is dropped and "port=5432,5433" goes into pqopt before the
        // failover options.
        perServer.ports = {5432, 5433};
        QTest::newRow("a port each")
            << perServer
            << driver + "SERVER=db1,db2;" + account + "pqopt=port=5432,5433 " + failover + ";";
        // Blanks around names are trimmed before the list is written.
        QTest::newRow("blanks around commas")
            << db::builtInConnection(" db1 , db2 ")
            << driver + "SERVER=db1,db2;PORT=5432;" + account + "pqopt=" + failover + ";";
        // A socket folder counts as a server like a host name.
        QTest::newRow("a socket folder and a host")
            << db::builtInConnection("/var/run/postgresql,db2")
            << driver + "SERVER=/var/run/postgresql,db2;PORT=5432;" + account +
                   "pqopt=" + failover + ";";
        // Order inside pqopt: sslrootcert, application_name, options, port, then the failover
        // options.
        db::ConnectionParams everything = perServer;
        everything.sslRootCert = "/etc/ca.crt";
        everything.applicationName = "Иван Петров";
        everything.lockTimeoutMs = 5000;
        QTest::newRow("with the root certificate, login and lock wait")
            << everything
            << driver + "SERVER=db1,db2;" + account +
                   R"(pqopt=sslrootcert='/etc/ca.crt' application_name='Иван Петров' )"
                   R"(options='-c piecework.login=Иван\\ Петров -c lock_timeout=5000' )" +
                   "port=5432,5433 " + failover + ";";
        db::ConnectionParams braced = db::builtInConnection("db1,db2");
        braced.applicationName = "x} PWD={y";
        // Braces in the login brace the whole pqopt, failover options included. Closing braces are
        // doubled.
        QTest::newRow("a login with braces braces the whole value")
            << braced
            << driver + "SERVER=db1,db2;PORT=5432;" + account +
                   R"(pqopt={application_name='x}} PWD={y' options='-c piecework.login=x}}\\ PWD={y' )" +
                   failover + "};";
        // The comma still makes two servers, so the failover options appear. The semicolon braces
        // the SERVER value.
        QTest::newRow("a semicolon in a server cannot add a key")
            << db::builtInConnection("db1,db2;UID=evil")
            << driver + "SERVER={db1,db2;UID=evil};PORT=5432;" + account + "pqopt=" + failover +
                   ";";
    }
    void severalServersGoIntoServerAndPqopt()
    {
        QFETCH(db::ConnectionParams, params);
        QFETCH(QString, head);
        const QString s = db::buildConnectionString(params);
        // Cutting at "ReadOnly=0;" makes this an exact match of everything before it, which
        // startsWith would not be.
        QCOMPARE(s.left(s.indexOf("ReadOnly=0;")), head);
        QVERIFY(s.endsWith("LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1"));
    }

    // The reports' reading: the report servers first, then the session's own
    // servers not among them, each with its port, keeping a standby when one
    // answers; account, database and options stay the session's.
    void reportReadingPutsTheReportServersFirst_data()
    {
        QTest::addColumn<QString>("sessionServers");
        QTest::addColumn<QList<int>>("sessionPorts");
        QTest::addColumn<QList<db::ServerAddress>>("reportServers");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("portOption");
        QTest::addColumn<int>("port");
        // The standby comes first, then the session's server. All use 5432, so there is no port
        // option and the port stays 5432.
        QTest::newRow("a standby beside one primary")
            << "db1" << QList<int>{} << QList<db::ServerAddress>{{"db2", 5432}} << "db2,db1"
            << "" << 5432;
        // db2:5432 is already a session server, so it is not listed twice: "db2,db1".
        QTest::newRow("the standby already among the session's servers")
            << "db1,db2" << QList<int>{} << QList<db::ServerAddress>{{"db2", 5432}} << "db2,db1"
            << "" << 5432;
        // The session has db1:5432 and db2:5433. The report's db2:5432 differs by port, so db2
        // appears twice with ports 5432,5432,5433.
        QTest::newRow("the same host on another port is another server")
            << "db1,db2" << QList<int>{5432, 5433} << QList<db::ServerAddress>{{"db2", 5432}}
            << "db2,db1,db2"
            << "port=5432,5432,5433 " << 5432;
        // Ports 6432, 6433 and db1's 5432 differ, so a port option is written. The single port is
        // the first server's, 6432.
        QTest::newRow("report servers of their own ports")
            << "db1" << QList<int>{} << QList<db::ServerAddress>{{"r1", 6432}, {"r2", 6433}}
            << "r1,r2,db1"
            << "port=6432,6433,5432 " << 6432;
    }
    void reportReadingPutsTheReportServersFirst()
    {
        QFETCH(QString, sessionServers);
        QFETCH(QList<int>, sessionPorts);
        QFETCH(QList<db::ServerAddress>, reportServers);
        QFETCH(QString, server);
        QFETCH(QString, portOption);
        QFETCH(int, port);
        db::ConnectionParams session = db::builtInConnection(sessionServers);
        session.ports = sessionPorts;
        session.applicationName = "Иванов";
        session.lockTimeoutMs = 5000;
        // The reading keeps the session's account, database, name and lock wait; only servers,
        // ports and the target change.
        const db::ConnectionParams reading = db::reportConnection(session, reportServers);
        QCOMPARE(reading.server, server);
        QCOMPARE(reading.port, port);
        QCOMPARE(reading.login, session.login);
        QCOMPARE(reading.database, session.database);
        QCOMPARE(reading.applicationName, session.applicationName);
        QCOMPARE(reading.lockTimeoutMs, session.lockTimeoutMs);
        const QString s = db::buildConnectionString(reading);
        // The port option, when any, comes right before the failover options, and prefer-standby
        // replaces read-write.
        QVERIFY2(s.contains(portOption + "target_session_attrs=prefer-standby connect_timeout=5"),
                 qPrintable(s));
        QVERIFY2(!s.contains("read-write"), qPrintable(s));
    }

    // Ports per server belong to the configured servers: servers named on the
    // command line keep them when they are as many, else the first port serves.
    void commandLineServersKeepThePortsWhenAsMany_data()
    {
        QTest::addColumn<QString>("serverArgument");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QList<int>>("ports");
        // An empty server argument keeps the configured servers and their ports.
        QTest::newRow("configured") << ""
                                    << "db1,db2" << QList<int>{5432, 5433};
        // One server named against two configured ports drops the list, leaving the single port
        // 5432.
        QTest::newRow("one server") << "db9"
                                    << "db9" << QList<int>{};
        // Two names match two ports, so the ports stay. The server text keeps the blank as typed.
        QTest::newRow("as many servers") << "db8, db9"
                                         << "db8, db9" << QList<int>{5432, 5433};
        // Three names against two ports drop the list.
        QTest::newRow("more servers") << "db7,db8,db9"
                                      << "db7,db8,db9" << QList<int>{};
    }
    void commandLineServersKeepThePortsWhenAsMany()
    {
        QFETCH(QString, serverArgument);
        QFETCH(QString, server);
        QFETCH(QList<int>, ports);
        db::ConnectionParams configured = db::builtInConnection("db1,db2");
        configured.ports = {5432, 5433};
        // The database goes along only when a server is named, because both are needed to replace
        // the configured ones.
        const QString database = serverArgument.isEmpty() ? QString() : "vesna_prod";
        // Both builders must treat servers and ports the same way.
        for (const db::ConnectionParams& p :
             {db::startupConnection(configured, serverArgument, database),
              db::loginConnection(configured, serverArgument, database, db::AccountMode::Personal,
                                  "ivanov", "pw")}) {
            QCOMPARE(p.server, server);
            // The single port stays the first configured one in every row.
            QCOMPARE(p.port, 5432);
            QCOMPARE(p.ports, ports);
        }
    }

    // The command line names the server and database of every connection when
    // it names both; port, encryption and root certificate stay configured.
    // The account is the typed one in personal mode, else the built-in one;
    // the session is named after the typed login, or the account without one.
    void loginConnectionFollowsTheMode_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedServer");
        QTest::addColumn<QString>("expectedDatabase");
        QTest::addColumn<QString>("expectedLogin");
        QTest::addColumn<QString>("expectedName");
        // Built-in mode keeps the configured account, and the session is still named after the
        // typed login.
        QTest::newRow("built-in, no arguments") << ""
                                                << "" << false << "typed"
                                                << "config-host"
                                                << "config-db"
                                                << "site_sys"
                                                << "typed";
        // An empty typed login names the session after the account.
        QTest::newRow("built-in, empty login") << ""
                                               << "" << false << ""
                                               << "config-host"
                                               << "config-db"
                                               << "site_sys"
                                               << "site_sys";
        // Personal mode connects with the typed login and password.
        QTest::newRow("personal, configured server") << ""
                                                     << "" << true << "typed"
                                                     << "config-host"
                                                     << "config-db"
                                                     << "typed"
                                                     << "typed";
        // Server and database both named, so both replace the configured ones.
        QTest::newRow("personal, command line") << "10.0.0.5"
                                                << "vesna_prod" << true << "typed"
                                                << "10.0.0.5"
                                                << "vesna_prod"
                                                << "typed"
                                                << "typed";
        // With only one of server and database named, neither replaces the configured value.
        QTest::newRow("server only") << "10.0.0.5"
                                     << "" << false << "typed"
                                     << "config-host"
                                     << "config-db"
                                     << "site_sys"
                                     << "typed";
        QTest::newRow("database only") << ""
                                       << "vesna_prod" << false << "typed"
                                       << "config-host"
                                       << "config-db"
                                       << "site_sys"
                                       << "typed";
    }
    void loginConnectionFollowsTheMode()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(bool, personal);
        QFETCH(QString, typed);
        QFETCH(QString, expectedServer);
        QFETCH(QString, expectedDatabase);
        QFETCH(QString, expectedLogin);
        QFETCH(QString, expectedName);
        // Aggregate order: database, server, login, password, port, SSL mode, root certificate.
        const db::ConnectionParams configured{"config-db", "config-host", "site_sys",   "site-pw",
                                              6432,        "verify-full", "/etc/ca.crt"};
        // The start-up connection always uses the configured account and is named "piecework",
        // whatever the mode.
        const db::ConnectionParams startup = db::startupConnection(configured, server, database);
        QCOMPARE(startup.server, expectedServer);
        QCOMPARE(startup.database, expectedDatabase);
        QCOMPARE(startup.login, QStringLiteral("site_sys"));
        QCOMPARE(startup.password, QStringLiteral("site-pw"));
        QCOMPARE(startup.applicationName, QStringLiteral("piecework"));

        const db::ConnectionParams login = db::loginConnection(
            configured, server, database,
            personal ? db::AccountMode::Personal : db::AccountMode::BuiltIn, typed, "typed-pw");
        QCOMPARE(login.server, expectedServer);
        QCOMPARE(login.database, expectedDatabase);
        QCOMPARE(login.login, expectedLogin);
        QCOMPARE(login.password, QString(personal ? "typed-pw" : "site-pw"));
        QCOMPARE(login.applicationName, expectedName);
        for (const db::ConnectionParams& p : {startup, login}) {
            // The configured params never set a lock wait, yet both come out with 5000. Port and
            // encryption stay configured in every row.
            QCOMPARE(p.lockTimeoutMs, 5000);
            QCOMPARE(p.port, 6432);
            QCOMPARE(p.sslMode, QStringLiteral("verify-full"));
            QCOMPARE(p.sslRootCert, QStringLiteral("/etc/ca.crt"));
        }
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestConnectionString)
#include "tst_ConnectionString.moc"
