/*
 * Tests how AppConfig reads and saves the connection settings in an INI file, the messages
 * connectionSettingsProblem gives for bad settings, how connectFailureHeadline maps driver texts
 * to operator headlines, and how ErrorGuard::describe combines the two. Every file test writes
 * into one temporary folder, m_dir, which initTestCase checks and fills with root.crt for the
 * certificate rows. Data-driven slots come in pairs: the _data function adds named rows, and the
 * slot of the same name fetches the columns and compares.
 */
#include "FileModes.h"
#include "core/AppConfig.h"
#include "core/ConnectFailure.h"
#include "core/ConnectionSettingsCheck.h"
#include "core/ErrorGuard.h"
#include "core/OperatorMessage.h"
#include "db/DatabaseError.h"
#include "db/ServerList.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

Q_DECLARE_METATYPE(db::ConnectionParams)

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}
} // namespace

// The connection settings in the configuration file, their checks, and the
// words a failed connection is told in.
class TestConnectionSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The certificate rows only need a readable file at this path, so one header line is
        // enough.
        writeFile(m_dir.filePath("root.crt"), "-----BEGIN CERTIFICATE-----\n");
    }

    // A site without the file, or without these keys, sends what every copy sent before.
    void withoutTheKeysTheConnectionStringIsTodays()
    {
        const QString path = m_dir.filePath("roles-only.ini");
        writeFile(path, "[database]\nserver=db.plant\n[roles]\nrestricted1=master\n");
        // Runs the same check for a missing file and for a file that sets only the server. The
        // expected server is localhost for the first and db.plant for the second.
        for (const QString& file : {m_dir.filePath("missing.ini"), path}) {
            const AppConfig config = AppConfig::load(file);
            const QString server = file == path ? "db.plant" : "localhost";
            // The whole string is compared word for word, so changing any default or the order of
            // the keys breaks this row.
            QCOMPARE(db::buildConnectionString(config.connection),
                     "DRIVER={PostgreSQL UNICODE};DATABASE=vesna_dev;SERVER=" + server +
                         ";PORT=5432;UID=sys;PWD=qowmzat;SSLmode=allow;ReadOnly=0;Protocol=7.4;"
                         "FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
                         "Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
                         "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;"
                         "UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;"
                         "LFConversion=1;UpdatableCursors=1;TrueIsMinus1=0;BI=0;"
                         "ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
                         "D6=-101;OptionalErrors=0;XaOpt=1");
        }
    }

    // Only a missing file makes a first start; a file without the connection
    // keys is a workplace that keeps the defaults on purpose.
    void firstStartIsAMissingFile()
    {
        QVERIFY(AppConfig::load(m_dir.filePath("never-written.ini")).firstStart);
        const QString empty = m_dir.filePath("empty.ini");
        writeFile(empty, "");
        // An empty file already counts as written. A default-constructed AppConfig is not a first
        // start either.
        QVERIFY(!AppConfig::load(empty).firstStart);
        QVERIFY(!AppConfig().firstStart);
    }

    void savedSettingsReadBackAndOtherKeysStay()
    {
        const QString path = m_dir.filePath("round-trip.ini");
        // The file has only other sections, so saving must add [database] while journal/font
        // survives.
        writeFile(path, "[roles]\nrestricted1=master\n[journal]\nfont=12\n");
        AppConfig config = AppConfig::load(path);
        // The password holds ';', braces, '=' and a trailing blank, all of which matter in a
        // connection string. Comparing the built strings before and after shows that saving and
        // loading kept them.
        config.connection = {"vesna_prod",
                             "db.plant",
                             "site_sys",
                             "pa;ss {word}=1 ",
                             6432,
                             "verify-full",
                             m_dir.filePath("root.crt")};
        QVERIFY(config.saveConnection());

        const AppConfig back = AppConfig::load(path);
        QCOMPARE(db::buildConnectionString(back.connection),
                 db::buildConnectionString(config.connection));
        // The expected list has otk2 and otk3, which the file never named.
        QCOMPARE(back.restrictedLogins, (QStringList{"master", "otk2", "otk3"}));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("journal/font").toInt(), 12);
    }

    // Several servers and ports as an administrator writes them in the file,
    // with or without quotes; what is wrong with them the check names.
    void severalServersReadFromTheFile_data()
    {
        // The ports column is what db::portsText prints. An empty problem means the check finds
        // nothing wrong.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one port for both")
            << QByteArray("[database]\nserver=db1,db2\nport=5432\n") << "db1,db2"
            << "5432" << QString();
        // Blanks after the commas are dropped from both the server text and the port list.
        QTest::newRow("a port each, with blanks")
            << QByteArray("[database]\nserver=db1, db2\nport=5432, 5433\n") << "db1,db2"
            << "5432,5433" << QString();
        QTest::newRow("quoted") << QByteArray(
                                       "[database]\nserver=\"db1 , db2\"\nport=\"5432,5433\"\n")
                                << "db1,db2"
                                << "5432,5433" << QString();
        // Without a port key, the default 5432 serves both servers.
        QTest::newRow("default port for both")
            << QByteArray("[database]\nserver=db1,db2\n") << "db1,db2"
            << "5432" << QString();
        // The empty place stays in the server text as written, and only the check reports it.
        QTest::newRow("empty place") << QByteArray("[database]\nserver=db1,,db2\n") << "db1,,db2"
                                     << "5432"
                                     << "В списке серверов «db1,,db2» пропущен адрес: лишняя "
                                        "запятая.";
        QTest::newRow("fewer ports than servers")
            << QByteArray("[database]\nserver=db1,db2,db3\nport=5432,5433\n") << "db1,db2,db3"
            << "5432,5433"
            << "Портов указано 2, а серверов 3: укажите один порт для всех серверов или по порту "
               "на каждый, через запятую в том же порядке.";
        // "54x33" reads as port 0 rather than the default, so portsText shows "5432,0" and the
        // range message appears.
        QTest::newRow("a port no number")
            << QByteArray("[database]\nserver=db1,db2\nport=5432,54x33\n") << "db1,db2"
            << "5432,0"
            << "Порт сервера должен быть числом от 1 до 65535.";
    }
    void severalServersReadFromTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, server);
        QFETCH(QString, ports);
        QFETCH(QString, problem);
        const QString path = m_dir.filePath("servers.ini");
        writeFile(path, content);
        const AppConfig config = AppConfig::load(path);
        QCOMPARE(config.connection.server, server);
        QCOMPARE(db::portsText(config.connection), ports);
        QCOMPARE(connectionSettingsProblem(config.connection), problem);
    }

    // Written without quotes, as the administrator would type them, and read
    // back into the same connection.
    void severalServersAreSavedAsTyped()
    {
        const QString path = m_dir.filePath("saved-servers.ini");
        AppConfig config = AppConfig::load(path);
        // Both values are given with a blank after the comma, as an administrator would type them.
        db::setServers(config.connection, "db1, db2", "5432, 5433");
        QVERIFY(config.saveConnection());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QByteArray text = file.readAll();
        file.close(); // Windows replaces no file that is still open
        // The saved line keeps the text as typed, with the blank and without quotes.
        QVERIFY2(text.contains("\nserver=db1, db2\n"), text.constData());
        QVERIFY2(text.contains("\nport=5432, 5433\n"), text.constData());
        const AppConfig back = AppConfig::load(path);
        QCOMPARE(back.connection.ports, (QList<int>{5432, 5433}));
        QCOMPARE(db::buildConnectionString(back.connection),
                 db::buildConnectionString(config.connection));

        // One server and one port go into the port key alone.
        db::setServers(config.connection, "db.plant", "6432");
        QVERIFY(config.saveConnection());
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("database/port").toString(),
                 QStringLiteral("6432"));
        // After a single port is saved, the ports list reads back empty while two ports filled it
        // above, so the list is used only for several ports.
        QCOMPARE(AppConfig::load(path).connection.ports, QList<int>{});
        QCOMPARE(AppConfig::load(path).connection.server, QStringLiteral("db.plant"));
    }

    // The account mode as the file spells it; anything but "personal" keeps
    // the built-in account, and the command line's server and database mean
    // personal accounts whatever the file says.
    void accountModeReadsAndRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("personal");
        // A missing accounts key, like any word other than "personal", leaves the built-in
        // account.
        QTest::newRow("missing") << QByteArray("[database]\nserver=db.plant\n") << false;
        QTest::newRow("builtin") << QByteArray("[database]\naccounts=builtin\n") << false;
        QTest::newRow("personal") << QByteArray("[database]\naccounts=personal\n") << true;
        // The word is matched after trimming and without regard to case.
        QTest::newRow("blanks and capitals")
            << QByteArray("[database]\naccounts= Personal \n") << true;
        QTest::newRow("unknown word") << QByteArray("[database]\naccounts=own\n") << false;
    }
    void accountModeReadsAndRoundTrips()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, personal);
        const QString path = m_dir.filePath("accounts.ini");
        writeFile(path, content);
        AppConfig config = AppConfig::load(path);
        const db::AccountMode expected =
            personal ? db::AccountMode::Personal : db::AccountMode::BuiltIn;
        QCOMPARE(config.accounts, expected);
        // With no command-line server or database, or with only a server, the mode follows the
        // file.
        QCOMPARE(config.accountMode({}, {}), expected);
        QCOMPARE(config.accountMode("db.plant", {}), expected);
        // With both a server and a database given, the mode is personal whatever the file says.
        QCOMPARE(config.accountMode("db.plant", "vesna_prod"), db::AccountMode::Personal);

        // Saved and read back, the other mode.
        config.accounts = personal ? db::AccountMode::BuiltIn : db::AccountMode::Personal;
        QVERIFY(config.saveConnection());
        QCOMPARE(AppConfig::load(path).accounts, config.accounts);
        // The mode is saved spelled in lower case as "builtin" or "personal".
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("database/accounts").toString(),
                 QString(personal ? "builtin" : "personal"));
    }

    // The file holds the built-in password: no one but its owner may read it,
    // not even the moment it is written, and an old readable file is replaced.
    void savedFileIsReadableByItsOwnerOnly()
    {
        // The sub/folder path does not exist yet, so the save must create the folders before
        // writing.
        const QString fresh = m_dir.filePath("sub/folder/fresh.ini");
        AppConfig config = AppConfig::load(fresh);
        QVERIFY(config.saveConnection());
        // The mode is only compared where ownerOnlyModesApply says owner-only modes are in force.
        if (ownerOnlyModesApply())
            QCOMPARE(modeOf(fresh), mode_t(0600));

        const QString old = m_dir.filePath("old.ini");
        writeFile(old, "[database]\nserver=db.plant\n");
        // Makes the old file readable by group and others (0644), so the save has to narrow it to
        // 0600.
        QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
        config = AppConfig::load(old);
        config.connection.password = "new-secret";
        QVERIFY(config.saveConnection());
        if (ownerOnlyModesApply())
            QCOMPARE(modeOf(old), mode_t(0600));
        QCOMPARE(AppConfig::load(old).connection.password, QStringLiteral("new-secret"));
        QCOMPARE(AppConfig::load(old).connection.server, QStringLiteral("db.plant"));
        // Nothing of the writing is left beside the file.
        QCOMPARE(QDir(m_dir.path()).entryList({".old.ini*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    void unwritableFileIsReported()
    {
        const QString blocker = m_dir.filePath("a-file");
        writeFile(blocker, "x");
        // The path runs through a plain file, so its folder can never be made and the save must
        // fail.
        AppConfig config = AppConfig::load(blocker + "/piecework.ini");
        QVERIFY(!config.saveConnection());
        // A configuration with an empty path must also refuse to save.
        config.path.clear();
        QVERIFY(!config.saveConnection());
    }

    void portThatIsNoNumberIsNotReplacedByTheDefault()
    {
        const QString path = m_dir.filePath("bad-port.ini");
        writeFile(path, "[database]\nport=54x32\n");
        const AppConfig config = AppConfig::load(path);
        // The bad port stays 0 instead of quietly becoming 5432, so the check can still report it.
        QCOMPARE(config.connection.port, 0);
        QVERIFY(!connectionSettingsProblem(config.connection).isEmpty());
    }

    void firstProblemIsNamed_data()
    {
        QTest::addColumn<db::ConnectionParams>("settings");
        QTest::addColumn<QString>("problem");
        // The built-in connection to db.plant passes the check, and each row below changes it in
        // one way only.
        const db::ConnectionParams good = db::builtInConnection("db.plant");
        const QString rootCert = m_dir.filePath("root.crt");
        QTest::newRow("defaults") << good << QString();
        // Copies the good settings and applies one change, so each row's message can come only
        // from that change.
        auto with = [&](auto change) {
            db::ConnectionParams p = good;
            change(p);
            return p;
        };
        QTest::newRow("blank server")
            << with([](auto& p) { p.server = "  "; }) << "Укажите адрес сервера базы данных.";
        // Ports 0, 1, 65535 and 65536 test both edges of the allowed range.
        QTest::newRow("port 0") << with([](auto& p) { p.port = 0; })
                                << "Порт сервера должен быть числом от 1 до 65535.";
        QTest::newRow("port 1") << with([](auto& p) { p.port = 1; }) << QString();
        QTest::newRow("port 65535") << with([](auto& p) { p.port = 65535; }) << QString();
        QTest::newRow("port 65536") << with([](auto& p) { p.port = 65536; })
                                    << "Порт сервера должен быть числом от 1 до 65535.";
        QTest::newRow("no database")
            << with([](auto& p) { p.database.clear(); }) << "Укажите имя базы данных.";
        QTest::newRow("unknown mode")
            << with([](auto& p) { p.sslMode = "on"; })
            << "Режим шифрования должен быть одним из: disable, allow, prefer, require, "
               "verify-ca, verify-full.";
        // The mode is matched with case, so "Require" is rejected.
        QTest::newRow("mode in capitals") << with([](auto& p) { p.sslMode = "Require"; })
                                          << "Режим шифрования должен быть одним из: disable, "
                                             "allow, prefer, require, verify-ca, verify-full.";
        // Require needs no root certificate. Only verify-ca and verify-full ask for one.
        QTest::newRow("require without a root certificate")
            << with([](auto& p) { p.sslMode = "require"; }) << QString();
        QTest::newRow("verify-ca without a root certificate")
            << with([](auto& p) { p.sslMode = "verify-ca"; })
            << "Для режима шифрования verify-ca укажите файл корневого сертификата.";
        QTest::newRow("verify-full without a root certificate")
            << with([](auto& p) { p.sslMode = "verify-full"; })
            << "Для режима шифрования verify-full укажите файл корневого сертификата.";
        QTest::newRow("verify-full with a root certificate") << with([&](auto& p) {
            p.sslMode = "verify-full";
            p.sslRootCert = rootCert;
        }) << QString();
        // A root.crt.old file was never written, so the path does not exist.
        QTest::newRow("root certificate missing") << with([&](auto& p) {
            p.sslMode = "verify-ca";
            p.sslRootCert = rootCert + ".old";
        }) << "Файл корневого сертификата «" + rootCert + ".old» не найден или не читается.";
        // A folder fails with the same message as a missing file.
        QTest::newRow("root certificate is a folder") << with([&](auto& p) {
            p.sslMode = "require";
            p.sslRootCert = m_dir.path();
        }) << "Файл корневого сертификата «" + m_dir.path() + "» не найден или не читается.";
        // A login of blanks only counts as missing.
        QTest::newRow("no login") << with([](auto& p) { p.login = " "; })
                                  << "Укажите имя пользователя встроенной учётной записи.";
        QTest::newRow("empty password is the server's to judge")
            << with([](auto& p) { p.password.clear(); }) << QString();
        QTest::newRow("two servers, a port each") << with([](auto& p) {
            p.server = "db1,db2";
            p.ports = {5432, 5433};
        }) << QString();
        QTest::newRow("an empty place among the servers")
            << with([](auto& p) { p.server = "db1,,db2"; })
            << "В списке серверов «db1,,db2» пропущен адрес: лишняя запятая.";
        QTest::newRow("a port each but one")
            << with([](auto& p) {
                   p.server = "db1,db2,db3";
                   p.ports = {5432, 5433};
               })
            << "Портов указано 2, а серверов 3: укажите один порт для всех серверов или по порту "
               "на каждый, через запятую в том же порядке.";
        QTest::newRow("one of the ports out of range") << with([](auto& p) {
            p.server = "db1,db2";
            p.ports = {5432, 65536};
        }) << "Порт сервера должен быть числом от 1 до 65535.";
        // With the server blank and the port -1, only the server message is given, so the server
        // is checked before the port.
        QTest::newRow("several problems: the first") << with([](auto& p) {
            p.server.clear();
            p.port = -1;
        }) << "Укажите адрес сервера базы данных.";
    }
    void firstProblemIsNamed()
    {
        QFETCH(db::ConnectionParams, settings);
        QFETCH(QString, problem);
        QCOMPARE(connectionSettingsProblem(settings), problem);
    }

    void failedConnectionIsToldPlainly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headline");
        // Each headline is matched against both the English and the Russian server texts.
        QTest::newRow("unknown authority")
            << "connection to server at \"127.0.0.1\", port 5432 failed: SSL error: certificate "
               "verify failed"
            << connect_failure::untrustedCertificate;
        QTest::newRow("unknown authority, Russian")
            << "подключиться к серверу \"127.0.0.1\" не удалось: ошибка SSL: certificate verify "
               "failed"
            << connect_failure::untrustedCertificate;
        QTest::newRow("host name")
            << "server certificate for \"localhost\" does not match host name \"127.0.0.1\""
            << connect_failure::hostMismatch;
        QTest::newRow("host name, Russian")
            << "серверный сертификат для \"localhost\" не соответствует имени сервера "
               "\"127.0.0.1\""
            << connect_failure::hostMismatch;
        QTest::newRow("root certificate file missing")
            << "root certificate file \"/etc/ca.crt\" does not exist\nEither provide the file or "
               "change sslmode to disable server certificate verification."
            << connect_failure::rootCertificateMissing;
        QTest::newRow("encryption required")
            << "FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", user \"sys\", database "
               "\"vesna_dev\", no encryption"
            << connect_failure::encryptionRequired;
        QTest::newRow("encryption required, Russian")
            << "ВАЖНО:  в pg_hba.conf нет записи для компьютера \"127.0.0.1\", пользователя "
               "\"sys\", базы \"vesna_dev\", без шифрования"
            << connect_failure::encryptionRequired;
        // A missing entry for an SSL connection has nothing to do with encryption, so it gets no
        // headline.
        QTest::newRow("no entry for an encrypted connection is no encryption matter")
            << "FATAL:  no pg_hba.conf entry for host \"10.1.1.1\", user \"sys\", database "
               "\"vesna_dev\", SSL encryption"
            << QString();
        QTest::newRow("server without encryption")
            << "server does not support SSL, but SSL was required"
            << connect_failure::encryptionUnsupported;
        QTest::newRow("server without encryption, Russian")
            << "затребовано подключение через SSL, но сервер не поддерживает SSL"
            << connect_failure::encryptionUnsupported;
        QTest::newRow("wrong password") << "FATAL:  password authentication failed for user \"sys\""
                                        << connect_failure::accountRefused;
        QTest::newRow("wrong password, Russian")
            << "ВАЖНО:  пользователь \"sys\" не прошёл проверку подлинности (по паролю)"
            << connect_failure::accountRefused;
        QTest::newRow("unknown account")
            << "FATAL:  role \"sys2\" does not exist" << connect_failure::accountRefused;
        QTest::newRow("unknown database")
            << "FATAL:  database \"vesna\" does not exist" << connect_failure::unknownDatabase;
        // A refused connection, a missing socket and an unknown host all get the one
        // unreachable-server message.
        QTest::newRow("connection refused")
            << "connection to server at \"10.0.0.5\", port 5432 failed: Connection refused"
            << operator_message::serverUnreachable;
        QTest::newRow("no socket, Russian")
            << "подключиться к серверу через сокет \"/run/x/.s.PGSQL.5432\" не удалось: No such "
               "file or directory"
            << operator_message::serverUnreachable;
        QTest::newRow("unknown host")
            << "could not translate host name \"db.plant\" to address: Name or service not known"
            << operator_message::serverUnreachable;
        // libpq tried both servers: one out of reach, the other a standby.
        QTest::newRow("no server takes writes")
            << "connection to server at \"10.0.0.5\", port 5432 failed: Connection refused\n"
               "connection to server at \"10.0.0.6\", port 5432 failed: session is read-only"
            << connect_failure::noPrimary;
        QTest::newRow("no server takes writes, Russian")
            << "подключиться к серверу \"10.0.0.5\", порту 5432 не удалось: Connection refused\n"
               "подключиться к серверу \"10.0.0.6\", порту 5432 не удалось: сеанс не допускает "
               "запись"
            << connect_failure::noPrimary;
        // "Not read-only" is a different refusal from "read-only", so it does not count as a
        // missing primary.
        QTest::newRow("\"not read-only\" is another refusal")
            << "connection to server at \"10.0.0.6\", port 5432 failed: session is not read-only"
            << operator_message::serverUnreachable;
        // An empty headline means the driver's text is shown on its own.
        QTest::newRow("any other failure keeps the driver's words alone")
            << "[unixODBC][Driver Manager]Data source name not found" << QString();
    }
    void failedConnectionIsToldPlainly()
    {
        QFETCH(QString, text);
        QFETCH(QString, headline);
        QCOMPARE(connectFailureHeadline(text), headline);
    }

    // A connection that did not open, at start or when it is opened again after
    // a break, reads with its cause first and the driver's words below.
    void errorDisplayUsesTheCause()
    {
        const QString text = "connection to server at \"db.plant\" (10.0.0.5), port 5432 "
                             "failed: SSL error: certificate verify failed";
        // The headline comes first, then a newline, then the driver's text, whether the exception
        // is ConnectFailed or ConnectionUnavailable.
        QCOMPARE(ErrorGuard::describe(std::make_exception_ptr(db::ConnectFailed(text))),
                 connect_failure::untrustedCertificate + '\n' + text);
        QCOMPARE(ErrorGuard::describe(std::make_exception_ptr(db::ConnectionUnavailable(text))),
                 connect_failure::untrustedCertificate + '\n' + text);
        const QString refused = "connection to server at \"db.plant\" (10.0.0.5), port 5432 "
                                "failed: Connection refused";
        QCOMPARE(ErrorGuard::describe(std::make_exception_ptr(db::ConnectionUnavailable(refused))),
                 operator_message::serverUnreachable + '\n' + refused);
        const QString odd = "Data source name not found";
        // With no headline the text stands alone, without a leading newline.
        QCOMPARE(ErrorGuard::describe(std::make_exception_ptr(db::ConnectFailed(odd))), odd);
    }

private:
    // One folder for the whole test case, removed when the object is destroyed. Slots reuse file
    // names such as servers.ini, which each row overwrites.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_ConnectionSettings.moc"
