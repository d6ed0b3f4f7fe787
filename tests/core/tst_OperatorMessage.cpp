/*
 * Checks, through Qt Test data-driven slots, how database failures become operator text.
 * errorHeadline maps a SQL state and the driver's text to a headline. db::serverRefusalText strips
 * the driver's wrapping from the server's own refusal. ErrorGuard::describe and
 * ErrorGuard::technicalDetail split a failed statement into what the operator is shown and what
 * only the log keeps. Qt Test calls each _data slot first to fill a table of rows, then runs the
 * matching slot once per row, reading the columns by name with QFETCH.
 */
#include "core/ErrorGuard.h"
#include "core/OperatorMessage.h"
#include "db/DatabaseError.h"

#include <QtTest>

class TestOperatorMessage : public QObject {
    Q_OBJECT
private slots:
    void headlineSaysWhatHappenedAndWhatToDo_data()
    {
        // Column names must match the QFETCH names in headlineSaysWhatHappenedAndWhatToDo, and the
        // values in each newRow must follow this column order.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headline");

        // These expected headlines are shared by several rows, to show that different states or
        // wordings reach one text.
        const QString noLink =
            QStringLiteral("Нет связи с сервером. Проверьте сеть и повторите действие.");
        const QString refused = QStringLiteral("Сервер отказал в выполнении действия.");
        const QString stillUsed =
            QStringLiteral("Запись нельзя удалить: на неё ссылаются другие данные.");

        // A lost link (08S01), a terminated backend (57P01) and a failed connect (08001) all yield
        // the same no-connection headline, so the state chooses it and the driver's wording does
        // not.
        QTest::newRow("connection lost") << "08S01"
                                         << "connection lost" << noLink;
        QTest::newRow("backend terminated") << "57P01"
                                            << "terminating connection" << noLink;
        QTest::newRow("connect failed") << "08001"
                                        << "No such file or directory" << noLink;
        // State 23503 alone does not pick the headline. A refused update or delete, in English or
        // in a Russian server's wording, says the record is still referenced, while the
        // insert-or-update row below says the record points to data that is gone.
        QTest::newRow("delete of a row still used")
            << "23503"
            << "ERROR: update or delete on table \"vid_oper\" violates foreign key constraint "
               "\"oper_vid_fkey\" on table \"oper\""
            << stillUsed;
        QTest::newRow("delete refused by a Russian server")
            << "23503"
            << "ОШИБКА: UPDATE или DELETE в таблице \"vid_oper\" нарушает ограничение внешнего "
               "ключа"
            << stillUsed;
        QTest::newRow("insert pointing to nothing")
            << "23503"
            << "ERROR: insert or update on table \"oper\" violates foreign key constraint"
            << "Запись ссылается на данные, которых уже нет. Обновите окно и повторите действие.";
        QTest::newRow("duplicate key") << "23505"
                                       << "duplicate key value"
                                       << "Такая запись уже есть. Проверьте введённые значения.";
        QTest::newRow("missing value")
            << "23502"
            << "null value in column"
            << "Не заполнено обязательное значение. Заполните все поля и повторите действие.";
        // A check violation (23514) and a numeric overflow (22003) share one headline about an
        // unsuitable value.
        QTest::newRow("check constraint")
            << "23514"
            << "violates check constraint"
            << "Значение не подходит для базы данных. Проверьте введённые значения.";
        QTest::newRow("number out of range")
            << "22003"
            << "integer out of range"
            << "Значение не подходит для базы данных. Проверьте введённые значения.";
        // For 42501 the table named in the text chooses the headline: person keeps the general
        // no-rights text, norm and vid_oper give the reference-book text, h_tabel the timesheet
        // text and history its own. The norm row shows that trailing driver lines do not stop the
        // match.
        QTest::newRow("no privilege")
            << "42501"
            << "permission denied for table person"
            << "Недостаточно прав для этого действия. Обратитесь к администратору.";
        QTest::newRow("no privilege on a reference book")
            << "42501"
            << "ERROR: permission denied for table norm;\nError while executing the query"
            << "Ваша роль не позволяет изменять справочники.";
        QTest::newRow("no privilege on the operation types")
            << "42501"
            << "ERROR: permission denied for table vid_oper"
            << "Ваша роль не позволяет изменять справочники.";
        QTest::newRow("no privilege on the timesheet")
            << "42501"
            << "ERROR: permission denied for table h_tabel"
            << "Ваша роль не позволяет изменять табель по времени.";
        QTest::newRow("no privilege on the history")
            << "42501"
            << "ERROR: permission denied for table history"
            << "Историю изменений и закрытые месяцы не может изменить никто.";
        // A null expected headline means errorHeadline adds none and the text stands alone: for
        // PW001 the server's sentence is already the message, and for 55P03 the data layer words
        // it.
        QTest::newRow("the server's refusal of a rule is its own headline")
            << "PW001"
            << "Принимать записи выработки может только контролёр." << QString();
        QTest::newRow("a lock not granted is worded by the data layer")
            << "55P03"
            << "Данные заняты другим оператором, повторите действие." << QString();
        QTest::newRow("deadlock")
            << "40P01"
            << "deadlock detected"
            << "Действие совпало с работой другого пользователя и отменено. Повторите действие.";
        // States with no headline of their own, a routine's raise (P0001), a missing table (42P01)
        // and a driver's general error (HY000), fall back to the generic refusal headline.
        QTest::newRow("routine's own refusal")
            << "P0001"
            << "запись 7 уже принята, её выработку делить нельзя" << refused;
        QTest::newRow("missing table") << "42P01"
                                       << "relation \"accounts_dep.ver\" does not exist" << refused;
        QTest::newRow("driver's general error") << "HY000"
                                                << "some driver failure" << refused;
        // An empty state marks an error raised on the client, whose text needs no headline.
        QTest::newRow("client-side refusal keeps its own words")
            << ""
            << "Нет подключения к БД" << QString();
    }
    // The program's refusals come from the server wrapped in the driver's words.
    void serverRefusalKeepsOnlyItsMessage_data()
    {
        // Each row gives the text as the driver hands it and the sentence expected once the
        // wrapping is removed.
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("plain");
        const QString closed =
            QStringLiteral("Месяц 03.2024 закрыт: запись выработки за него нельзя изменить.");
        // The rows cover the ERROR: or ОШИБКА: prefix, bracketed driver-manager prefixes, the
        // trailing semicolon with the query-failure line, and a trailing CONTEXT block. The last
        // row shows that text carrying none of these comes back unchanged.
        QTest::newRow("as the driver reports it")
            << "ERROR: " + closed + ";\nError while executing the query" << closed;
        QTest::newRow("with the driver manager's prefixes")
            << "[unixODBC][PostgreSQL][psqlODBC]ERROR: " + closed << closed;
        QTest::newRow("with the place it was raised")
            << "ERROR: " + closed +
                   "\nCONTEXT: PL/pgSQL function piecework_audit.refuse_closed(date,text) line 6 "
                   "at RAISE"
            << closed;
        QTest::newRow("from a Russian server") << "ОШИБКА: " + closed << closed;
        QTest::newRow("already plain") << closed << closed;
    }
    void serverRefusalKeepsOnlyItsMessage()
    {
        QFETCH(QString, driverText);
        QFETCH(QString, plain);
        QCOMPARE(db::serverRefusalText(driverText), plain);
    }

    // How a failed statement reaches the operator, from the driver's words to
    // the error display, and what only the log keeps.
    void failedStatementReadsAsTheOperatorSeesIt_data()
    {
        // shown is the full text the guard displays; logged is what technicalDetail returns, a
        // null string when nothing beyond the shown text is kept.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");
        const QString busy = QStringLiteral("Данные заняты другим оператором, повторите действие.");
        const QString lockTimeout =
            QStringLiteral("ERROR: canceling statement due to lock timeout;\nError while "
                           "executing the query");
        // A lock not granted (55P03) shows only the busy sentence, whether it is a timeout in
        // English or Russian or a no-wait failure naming the relation. The raw driver text goes to
        // the log.
        QTest::newRow("lock wait over") << "55P03" << lockTimeout << busy << lockTimeout;
        const QString russian =
            QStringLiteral("ОШИБКА: выполнение оператора отменено из-за тайм-аута блокировки");
        QTest::newRow("lock wait over, Russian server") << "55P03" << russian << busy << russian;
        const QString noWait =
            QStringLiteral("ERROR: could not obtain lock on row in relation \"smena\"");
        QTest::newRow("lock asked without waiting") << "55P03" << noWait << busy << noWait;
        const QString refusal = QStringLiteral(
            "ERROR: Месяц 03.2024 закрыт: запись выработки за него нельзя изменить.;\n"
            "Error while executing the query");
        // For PW001 the operator sees the cleaned sentence alone, and the log keeps the full
        // driver text.
        QTest::newRow("the program's refusal")
            << "PW001" << refusal
            << "Месяц 03.2024 закрыт: запись выработки за него нельзя изменить." << refusal;
        // Other states show the headline, a newline and the driver's text, so nothing is left for
        // the log and technicalDetail returns a null string.
        QTest::newRow("any other error keeps the driver's text")
            << "23505"
            << "ERROR: duplicate key value"
            << "Такая запись уже есть. Проверьте введённые значения.\nERROR: duplicate key value"
            << QString();
    }
    void failedStatementReadsAsTheOperatorSeesIt()
    {
        QFETCH(QString, state);
        QFETCH(QString, driverText);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        // The error is built by db::statementError as the data layer raises it, then stored in an
        // exception_ptr, the form that describe and technicalDetail take.
        const std::exception_ptr error =
            std::make_exception_ptr(db::statementError(state, driverText));
        QCOMPARE(ErrorGuard::describe(error), shown);
        QCOMPARE(ErrorGuard::technicalDetail(error), logged);
    }

    void headlineSaysWhatHappenedAndWhatToDo()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QString, headline);
        // QString equality treats null and empty as equal, so the rows expecting QString() accept
        // either from errorHeadline.
        QCOMPARE(errorHeadline(state, text), headline);
    }
};

// Expands to a main that runs every private slot without a GUI application; the .moc include
// supplies the meta-object code Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOperatorMessage)
#include "tst_OperatorMessage.moc"
