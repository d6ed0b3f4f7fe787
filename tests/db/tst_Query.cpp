/*
 * Exercises the data layer against a live database: db::Query reading typed values, navigating,
 * filtering, sorting and locating rows; db::Command and db::Transaction writing; ui::QueryModel
 * showing a query; and ErrorGuard turning server refusals into operator messages. initTestCase
 * resets the database once, adds rows 5 and 6 beside the reset's rows 1 to 4, and opens
 * m_connection, which every test then shares. Tests that change tables clean up through m_admin, a
 * separate session. That session sees only committed rows, which is how the transaction tests
 * check visibility.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "core/ErrorGuard.h"
#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/SqlQuote.h"
#include "db/Transaction.h"
#include "ui/QueryModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

// The query class against the real server through the ODBC driver.
class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_admin.reset();
        // The doubled quote is SQL's escape, so the stored caption is O'Brien. Later tests count
        // six person rows and rely on this name.
        m_admin.exec("insert into cmn_contractor.person(id, s_code, s_caption, b_employee) values "
                     "(5, '105', 'O''Brien', true), (6, '106', 'Уволенный У.У.', false)");
        // Opened once for the whole run, so a test that left a transaction or temp table behind
        // would carry it into the tests after it.
        testdb::openAs(m_connection, testdb::sysParams());
    }

    void fetchesRowsWithTypedValues()
    {
        db::Query q(m_connection, "select id, s_code, s_caption, b_employee from "
                                  "cmn_contractor.person where id >= :from order by id");
        // With from = 4 the result holds ids 4, 5 and 6, hence three rows.
        q.setParam("from", 4);
        q.open();
        QCOMPARE(q.rowCount(), 3);
        // Row numbers start at 1, and open makes the first row current.
        QCOMPARE(q.rowNumber(), 1);
        QCOMPARE(q.integer("id"), 4);
        // Upper-case S_CAPTION finds s_caption, so the test expects field lookup to ignore case.
        QCOMPARE(q.text("S_CAPTION"), QStringLiteral("Абрамов А.А."));
        QVERIFY(q.goToRow(3));
        QCOMPARE(q.text("s_caption"), QStringLiteral("Уволенный У.У."));
        // next on the last row returns false and leaves the position at 3 rather than moving past
        // the end.
        QVERIFY(!q.next());
        QCOMPARE(q.rowNumber(), 3);
        // Stepping back from row 3 reaches row 2, id 5, whose caption came in with the doubled
        // quote.
        QVERIFY(q.prior());
        QCOMPARE(q.text("s_caption"), QStringLiteral("O'Brien"));
    }

    void readsNumbersDatesAndCasts()
    {
        // Casts to the domains t_id and t_integer check that domain-typed columns read like their
        // base types. 29.02.2024 checks a leap day.
        db::Query q(m_connection,
                    "select 12.5::float8 as f, 15::t_id as ident, to_date(:d, 'DD.MM.YYYY') as d, "
                    "'42'::text::t_integer as n, 'x1' as bad, null::text as nothing");
        q.setParam("d", "29.02.2024");
        q.open();
        QCOMPARE(q.number("f"), 12.5);
        QCOMPARE(q.integer("ident"), 15);
        QCOMPARE(q.text("ident"), QStringLiteral("15"));
        QCOMPARE(q.date("d"), QDate(2024, 2, 29));
        QCOMPARE(q.integer("n"), 42);
        // 'x1' cannot be read as a whole number, so integer() throws instead of returning 0.
        QVERIFY_THROWS_EXCEPTION(db::ConversionError, q.integer("bad"));
        QVERIFY(q.isNull("nothing"));
        QCOMPARE(q.text("nothing"), QString()); // null reads empty
    }

    void readsEveryColumnTypeWhole()
    {
        // One row covering many server types, each read through value() to check the QVariant type
        // it arrives as.
        db::Query q(m_connection,
                    "select 7 as i, 9000000000::bigint as b, 12.345::numeric(10,3) as n, "
                    "1.5e-5::float8 as f, date '2024-02-29' as d, "
                    "timestamp '2024-03-04 09:05:06.789123' as ts, 'Жук ёж'::text as t, "
                    "'да'::char(2) as ch, true as bo, null::int as ni, null::text as nt, "
                    "'NaN'::float8 as nan, repeat('щ', 5000) as long_text, "
                    "pg_sleep(0) as nothing, 2::smallint as sm");
        q.open();
        QCOMPARE(q.value("i"), QVariant(7));
        // 9000000000 exceeds 32 bits, so the value must arrive as qlonglong and not as int.
        QCOMPARE(q.value("b"), QVariant(qlonglong(9000000000)));
        QCOMPARE(q.value("n"), QVariant(12.345));
        QCOMPARE(q.value("f"), QVariant(1.5e-5));
        QCOMPARE(q.value("d"), QVariant(QDate(2024, 2, 29)));
        // The server keeps microseconds .789123, but the expected QDateTime holds only 789
        // milliseconds.
        QCOMPARE(q.value("ts"), QVariant(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 6, 789))));
        QCOMPARE(q.value("t"), QVariant(QStringLiteral("Жук ёж")));
        QCOMPARE(q.text("ch"), QStringLiteral("да"));
        // A boolean true read as text gives "1".
        QCOMPARE(q.text("bo"), QStringLiteral("1"));
        QVERIFY(q.isNull("ni") && q.isNull("nt"));
        QVERIFY(std::isnan(q.number("nan")));
        QCOMPARE(q.text("long_text"), QString(5000, QChar(u'щ')));
        // pg_sleep returns void, which reads as null.
        QVERIFY(q.isNull("nothing"));
        QCOMPARE(q.integer("sm"), 2);
    }

    void readsLineBreaksAndUncommonTypesAsText()
    {
        // The C++ escape \\n reaches the server as \n inside E'...', so the column holds a real
        // line feed.
        db::Query q(m_connection, "select E'a\\nbcd' as lines, interval '1 day' as span, "
                                  "'{\"k\": 1}'::json as doc, array[1,2] as list, "
                                  "'sys'::name as who");
        q.open();
        // The connection turns line feeds into CR LF, and nothing is lost on the way.
        QCOMPARE(q.text("lines").replace("\r\n", "\n"), QStringLiteral("a\nbcd"));
        // Checks that no stray NUL characters come back from the driver's text conversion.
        QVERIFY(!q.text("lines").contains(QChar(0)));
        // interval, json, array and name have no dedicated reader and come back as the server's
        // text form, for example {1,2} for array[1,2].
        QCOMPARE(q.text("span"), QStringLiteral("1 day"));
        QCOMPARE(q.text("doc"), QStringLiteral("{\"k\": 1}"));
        QCOMPARE(q.text("list"), QStringLiteral("{1,2}"));
        QCOMPARE(q.text("who"), QStringLiteral("sys"));
    }

    void keepsTextsThatStartLikeByteOrderMarks_data()
    {
        QTest::addColumn<QString>("text");
        // U+FEFF as the first character of the text must survive the round trip unchanged.
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFFЖук");
        QTest::newRow("swapped byte order mark") << QStringLiteral("\uFFFEЖук");
        // 5001 characters in all, starting with U+FFFE.
        QTest::newRow("longer than a bound buffer")
            << QStringLiteral("\uFFFE") + QString(5000, u'щ');
    }
    void keepsTextsThatStartLikeByteOrderMarks()
    {
        QFETCH(QString, text);
        db::Query q(m_connection, "select :v::text as back");
        q.setParam("v", text);
        q.open();
        // The value goes out as a parameter and comes back through a text cast, so any change to
        // the leading mark fails the comparison.
        QCOMPARE(q.text("back"), text);
    }

    void readsWholeNumbersAsTheirDoubles_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Each expression is a numeric or domain value; all are expected as QVariant doubles,
        // whatever their scale.
        QTest::newRow("key") << "15::t_id" << QVariant(15.0);
        QTest::newRow("negative") << "-7::numeric(5,0)" << QVariant(-7.0);
        // Fifteen digits fit exactly in a double, so the comparison is exact.
        QTest::newRow("largest key") << "999999999999999::t_id" << QVariant(999999999999999.0);
        // Nineteen digits exceed a double's precision; both sides round to the same nearest
        // double, so the comparison still holds.
        QTest::newRow("wider than a key")
            << "1234567890123456789::numeric(19,0)" << QVariant(1234567890123456789.0);
        QTest::newRow("with a scale") << "12.345::numeric(10,3)" << QVariant(12.345);
        QTest::newRow("unconstrained") << "12.5::numeric" << QVariant(12.5);
        // A null key carries no type, so only its nullness is checked.
        QTest::newRow("null key") << "null::t_id" << QVariant();
    }
    void readsWholeNumbersAsTheirDoubles()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        db::Query q(m_connection, "select " + expression + " as v");
        q.open();
        const QVariant value = q.value("v");
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull()) {
            QCOMPARE(value.typeId(), int(QMetaType::Double));
            QCOMPARE(value.toDouble(), expected.toDouble());
        }
    }

    void readsResultsOfManyFetchBlocks()
    {
        // Rows come from the driver many at a time: long texts at the start, in
        // the middle and at the end of the result are read again whole, and
        // nulls fall on both sides of every block's edge.
        const int rows = 2000;
        // Rows 1, 700 and 2000 are the first, a middle and the last row of the result.
        const auto isLong = [](int g) { return g == 1 || g == 700 || g == 2000; };
        db::Query q(m_connection,
                    "select g as n, case when g % 3 = 0 then null else 'строка ' || g end as t, "
                    "case when g in (1, 700, 2000) then repeat('щ', 9000) || g end as long_text, "
                    "case when g % 2 = 0 then g::t_id end as id, "
                    "case when g = 700 then repeat('ж', 10000) end as second_long_text "
                    "from generate_series(1, 2000) g order by g");
        q.open();
        QCOMPARE(q.rowCount(), rows);
        for (int row = 0; row < rows; ++row) {
            const int g = row + 1;
            // valueAt takes a 0-based row, so row 0 holds g = 1, and a column position in select
            // order.
            QCOMPARE(q.valueAt(row, 0), QVariant(g));
            // Every third row has a null t, so nulls land next to non-null values wherever the
            // fetch blocks split.
            QCOMPARE(q.valueAt(row, 1).isNull(), g % 3 == 0);
            if (g % 3 != 0)
                QCOMPARE(q.valueAt(row, 1).toString(), QStringLiteral("строка %1").arg(g));
            QCOMPARE(q.valueAt(row, 2).isNull(), !isLong(g));
            if (isLong(g))
                QCOMPARE(q.valueAt(row, 2).toString(), QString(9000, u'щ') + QString::number(g));
            QCOMPARE(q.valueAt(row, 3).isNull(), g % 2 != 0);
            if (g % 2 == 0)
                QCOMPARE(q.valueAt(row, 3), QVariant(double(g)));
            // A null converts to an empty QString, so every row except 700 compares against
            // QString().
            QCOMPARE(q.valueAt(row, 4).toString(), g == 700 ? QString(10000, u'ж') : QString());
        }
    }

    void bindsEveryParameterType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asText");
        QTest::newRow("integer") << QVariant(-42) << "-42";
        QTest::newRow("big integer") << QVariant(qlonglong(9000000000)) << "9000000000";
        QTest::newRow("real") << QVariant(2.5) << "2.5";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 2)) << "2024-03-02";
        QTest::newRow("timestamp")
            << QVariant(QDateTime(QDate(2024, 3, 2), QTime(8, 30, 15))) << "2024-03-02 08:30:15";
        QTest::newRow("text with quotes")
            << QVariant(QStringLiteral("O'Brien \\ \"Ёж\"")) << "O'Brien \\ \"Ёж\"";
        // An empty string must bind as empty text, not as null, or coalesce would return '<null>'.
        QTest::newRow("empty text") << QVariant(QString("")) << "";
        // A null QVariant that still carries the int type binds as SQL null just like the untyped
        // one.
        QTest::newRow("typed null") << QVariant(QMetaType(QMetaType::Int)) << "<null>";
        QTest::newRow("untyped null") << QVariant() << "<null>";
    }
    void bindsEveryParameterType()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, asText);
        // The parameter is cast to text on the server, so every bound type is compared through its
        // server text.
        db::Query q(m_connection, "select coalesce(:v::text, '<null>') as back");
        q.setParam("v", value);
        q.open();
        QCOMPARE(q.text("back"), asText);
    }

    void bindsDatesAndText()
    {
        // restart identity also resets the table's sequences, and cascade empties tables that
        // reference smena.
        m_admin.exec("truncate accounts_dep.smena restart identity cascade");
        m_admin.exec(
            "insert into accounts_dep.smena(w_id, i_id, o_id, data, smena, ok, time) "
            "values (101, 1, 1, '2024-03-02', 1, 'no', 8), "
            "(102, 1, 1, '2024-03-02', 1, 'да', 4), (103, 1, 1, '2024-03-04', 1, 'ok', 2)");
        db::Query q(
            m_connection,
            "select w_id, ok from accounts_dep.smena where data=:data and ok!=:ok order by w_id");
        q.setParam("data", QDate(2024, 3, 2));
        // ok != 'ta' excludes none of the 2024-03-02 rows, and the date excludes w_id 103, so two
        // rows remain in w_id order.
        q.setParam("ok", "ta");
        q.open();
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text("ok"), QStringLiteral("no"));
        QVERIFY(q.next());
        QCOMPARE(q.text("ok"), QStringLiteral("да"));
    }

    void filtersFetchedRows()
    {
        db::Query q(m_connection, "select s_code, s_caption as fio from cmn_contractor.person "
                                  "order by id");
        q.open();
        // The spy starts after open, so it counts only signals caused by filter changes.
        QSignalSpy reordered(&q, &db::Query::rowsReordered);
        q.setFilter(db::prefixFilter("fio", "O'B"));
        // Setting a filter alone changes nothing until filtering is switched on.
        QCOMPARE(q.rowCount(), 6); // not yet switched on
        q.setFiltered(true);
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text("fio"), QStringLiteral("O'Brien"));
        // The filter refers to the alias fio, so it works on the result's column names.
        q.setFilter("s_code like '10%' and fio like 'И%'");
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text("s_code"), QStringLiteral("101"));
        q.setFiltered(false);
        QCOMPARE(q.rowCount(), 6);
        // Three signals: switching on, changing the filter while on, and switching off. The first
        // setFilter, made while off, emitted none.
        QCOMPARE(reordered.count(), 3);
        q.setFiltered(true);
        // The second filter is still active after reopen and again keeps one row.
        q.reopen(); // the filter outlives a reopen
        QCOMPARE(q.rowCount(), 1);
    }

    void refusedFilterOrSortChangesNothing()
    {
        db::Query q(m_connection,
                    "select id, s_caption as fio from cmn_contractor.person order by id");
        q.open();
        q.setFilter("id > 2");
        q.setFiltered(true);
        q.setSort("fio ASC");
        // Both refused changes throw, and the query keeps its earlier filter, sort and four rows
        // (ids 3 to 6).
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.setFilter("no_such_field = 1"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.setSort("no_such_field DESC"));
        QCOMPARE(q.filter(), QStringLiteral("id > 2"));
        QCOMPARE(q.sort(), QStringLiteral("fio ASC"));
        QCOMPARE(q.rowCount(), 4);

        // A kept filter that does not fit the next statement leaves the query closed.
        q.setSql("select 1 as other");
        // The kept filter "id > 2" names a column the new statement lacks, so open throws while
        // filtering is still on.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.open());
        QVERIFY(!q.isOpen());
        QCOMPARE(q.rowCount(), 0);
        q.setFiltered(false);
        // With filtering off, the same statement opens and returns its single row.
        q.open();
        QCOMPARE(q.rowCount(), 1);
    }

    void modelSeesTheOldRowsUntilTheResetBegins()
    {
        db::Query q(m_connection,
                    "select id, s_caption as fio from cmn_contractor.person order by id");
        ui::QueryModel model(q, {{"fio", "ФИО"}});
        QList<int> before;
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
                [&] { before << model.rowCount(); });
        q.open();
        q.setFilter("id = 1");
        q.setFiltered(true);
        q.close();
        // The three resets come from open (0 rows before it), switching the filter on (6 before)
        // and close (1 before). setFilter while unfiltered starts none.
        QCOMPARE(before, (QList<int>{0, 6, 1}));
        QCOMPARE(model.rowCount(), 0);
    }

    // Money keeps its two decimals; a text the column cuts is whole in its tooltip.
    void modelShowsMoneyAndCutTexts()
    {
        db::Query q(m_connection, "select 1161.3::float8 as summa, 'Кузнецова Анна Викторовна' as "
                                  "fio, 'Ким' as short_fio");
        // "Кузнецова Анна Викторовна" shows only its first 9 characters, "Кузнецова". "Ким" fits,
        // so it gets no tooltip. The sum shows two decimals with a decimal comma.
        ui::QueryModel model(q, {{"summa", "Итого", Qt::AlignRight, false, 0, 0, 2},
                                 {"fio", "ФИО", Qt::AlignLeft, false, 9},
                                 {"short_fio", "ФИО", Qt::AlignLeft, false, 9}});
        q.open();
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("1161,30"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Кузнецова"));
        QCOMPARE(model.data(model.index(0, 1), Qt::ToolTipRole).toString(),
                 QStringLiteral("Кузнецова Анна Викторовна"));
        QVERIFY(!model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
    }

    void sortIsDroppedOnReopen()
    {
        db::Query q(m_connection, "select id, s_caption as fio from cmn_contractor.person "
                                  "where s_caption is not null order by id");
        q.open();
        // With all captions non-null and ordered by id, row 2 is id 2.
        q.goToRow(2);
        QCOMPARE(q.integer("id"), 2);
        // The sort reorders the fetched rows without leaving the current record.
        q.setSort("fio DESC");
        QCOMPARE(q.sort(), QStringLiteral("fio DESC"));
        QCOMPARE(q.integer("id"), 2); // the current record stays current
        q.first();                    // Russian order puts Latin names after Cyrillic ones
        QCOMPARE(q.text("fio"), QStringLiteral("O'Brien"));
        q.next();
        QCOMPARE(q.text("fio"), QStringLiteral("Уволенный У.У."));
        // Reopen clears the sort and returns to the statement's own order, with row 1 current.
        q.reopen();
        QCOMPARE(q.sort(), QString());
        QCOMPARE(q.rowNumber(), 1);
        QCOMPARE(q.integer("id"), 1);
    }

    void locatesByValue()
    {
        db::Query q(m_connection, "select id, s_code from cmn_contractor.person order by id");
        q.open();
        // locate accepts both a text and an integer value and makes the matching row current.
        QVERIFY(q.locate("s_code", "103"));
        QCOMPARE(q.rowNumber(), 3);
        QVERIFY(q.locate("id", 5));
        QCOMPARE(q.rowNumber(), 5);
        // A failed locate leaves the current row where it was (row 5).
        QVERIFY(!q.locate("id", 99));
        QCOMPARE(q.rowNumber(), 5);
    }

    void rowNumberStartsAtOneAfterEveryReopen()
    {
        db::Query q(m_connection, "select id from cmn_contractor.person order by id");
        q.open();
        q.goToRow(4);
        q.reopen();
        QCOMPARE(q.rowNumber(), 1);
        q.close();
        // A closed query reports row 0, is empty and reads empty text.
        QCOMPARE(q.rowNumber(), 0);
        QVERIFY(q.isEmpty());
        QCOMPARE(q.text("id"), QString());
    }

    void neverOpenedQueryReadsNulls()
    {
        db::Query q(m_connection, "select id from cmn_contractor.person");
        // Before open, even a field not in the statement reads as an empty string instead of
        // throwing.
        QCOMPARE(q.text("ok"), QString());
        QCOMPARE(q.integer("id"), 0);
        QVERIFY(q.isEmpty());
    }

    void emptyResultHasNoCurrentRow()
    {
        db::Query q(m_connection, "select id from cmn_contractor.person where id < 0");
        q.open();
        QVERIFY(q.isEmpty());
        QCOMPARE(q.rowNumber(), 0);
        // With no rows, first() returns false and readers return zero values.
        QVERIFY(!q.first());
        QCOMPARE(q.integer("id"), 0);
    }

    void serverErrorsCarryTheServersText()
    {
        db::Query q(m_connection, "select * from accounts_dep.no_such_table");
        try {
            q.open();
            // Reached only if open did not throw.
            QFAIL("no error");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains("no_such_table"), qPrintable(e.message()));
        }
        // A failed open leaves the query closed.
        QVERIFY(!q.isOpen());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            // The transaction starts when constructed; leaving the block without commit rolls it
            // back.
            db::Transaction transaction(m_connection);
            QVERIFY(m_connection.inTransaction());
            insertOperationType("Рихтовка");
        }
        QVERIFY(!m_connection.inTransaction());
        QCOMPARE(operationTypeCount("Рихтовка"), 0);
        {
            db::Transaction transaction(m_connection);
            insertOperationType("Рихтовка");
            // Only the commit keeps the row past the end of the block.
            transaction.commit();
        }
        QCOMPARE(operationTypeCount("Рихтовка"), 1);
        // Removes the row so later counts of this name start from zero.
        m_admin.exec("delete from accounts_dep.vid_oper where vid = 'Рихтовка'");
    }

    // An operation that needs a unit of work joins its caller's: its own failure
    // undoes only its writes, and only the outermost commit makes anything visible.
    void nestedUnitsJoinTheCallersTransaction()
    {
        {
            db::Transaction outer(m_connection);
            insertOperationType("Внешняя");
            {
                // Created while outer is active, so it joins it as a nested unit.
                db::Transaction inner(m_connection);
                QVERIFY(inner.isNested());
                insertOperationType("Откатится");
                // The failing insert makes the inner block exit uncommitted, undoing only
                // "Откатится" and leaving "Внешняя" in the outer unit.
                QVERIFY_THROWS_EXCEPTION(db::DatabaseError, insertIntoMissingTable());
            }
            {
                db::Transaction inner(m_connection);
                insertOperationType("Вложенная");
                inner.commit();
            }
            // m_admin is a separate session and sees nothing until the outer unit commits.
            QCOMPARE(operationTypeCount("Вложенная"), 0); // not before the outer commit
            outer.commit();
        }
        QVERIFY(!m_connection.inTransaction());
        QCOMPARE(operationTypeCount("Внешняя"), 1);
        QCOMPARE(operationTypeCount("Откатится"), 0);
        QCOMPARE(operationTypeCount("Вложенная"), 1);

        {
            db::Transaction outer(m_connection);
            // inner's commit below cannot make its write visible because outer leaves its block
            // uncommitted.
            db::Transaction inner(m_connection);
            insertOperationType("Без внешней");
            inner.commit();
        }
        QCOMPARE(operationTypeCount("Без внешней"), 0);
        m_admin.exec("delete from accounts_dep.vid_oper where vid in ('Внешняя', 'Вложенная')");
    }

    void commandReturnsTheKeyOfItsOwnRow()
    {
        db::Command insert(m_connection, "insert into accounts_dep.vid_oper(vid) values (:vid)");
        insert.setParam("vid", "Гибка");
        // insertReturningKey runs the insert and returns the new row's key as a QVariant.
        const int first = insert.insertReturningKey().toInt();
        insert.setParam("vid", "Покраска");
        const int second = insert.insertReturningKey().toInt();
        QVERIFY(first > 0);
        // Consecutive keys are expected because nothing else inserts between the two calls.
        QCOMPARE(second, first + 1);
        QCOMPARE(
            m_admin.scalar(QString("select vid from accounts_dep.vid_oper where id=%1").arg(second))
                .toString(),
            QStringLiteral("Покраска"));
        db::Command remove(m_connection, "delete from accounts_dep.vid_oper where id >= :id");
        remove.setParam("id", first);
        // execute returns the number of affected rows: the two rows just inserted.
        QCOMPARE(remove.execute(), 2);
    }

    // Two clients insert at the same time: each gets the key of the row it
    // wrote, not the largest key in the table (which is the other client's).
    void interleavedInsertsEachGetTheirOwnKey()
    {
        // A second session of the same account, so its inserts draw from the same key sequence.
        db::Connection other;
        testdb::openAs(other, testdb::sysParams());
        db::Command insert(m_connection, "insert into accounts_dep.vid_oper(vid) values (:vid)");
        db::Command otherInsert(other, "insert into accounts_dep.vid_oper(vid) values (:vid)");
        int mine = 0;
        int theirs = 0;
        {
            db::Transaction transaction(m_connection);
            insert.setParam("vid", "Первый клиент");
            // This insert runs inside m_connection's transaction; the other session's insert runs
            // outside it and gets a later key.
            mine = insert.insertReturningKey().toInt();
            otherInsert.setParam("vid", "Второй клиент");
            theirs = otherInsert.insertReturningKey().toInt();
            transaction.commit();
        }
        QVERIFY(theirs > mine); // the largest key is the other client's row
        const auto nameOf = [this](int id) {
            return m_admin
                .scalar(QString("select vid from accounts_dep.vid_oper where id=%1").arg(id))
                .toString();
        };
        QCOMPARE(nameOf(mine), QStringLiteral("Первый клиент"));
        QCOMPARE(nameOf(theirs), QStringLiteral("Второй клиент"));
        // Both test rows end in " клиент", so one pattern removes them.
        m_admin.exec("delete from accounts_dep.vid_oper where vid like '% клиент'");
    }

    // The driver's SQLSTATE travels with the server's refusal, so that the
    // operator first reads what happened and then the server's words.
    void refusalsReadFirstWhatHappened()
    {
        // Temp tables exist only in m_connection's session and vanish with it.
        const auto run = [this](const char* sql) { db::Command(m_connection, sql).execute(); };
        run("create temp table parent_row(id integer primary key)");
        run("create temp table child_row(parent integer references parent_row)");
        run("insert into parent_row values (1)");
        run("insert into child_row values (1)");
        const auto shown = [this](const char* sql) {
            // ErrorGuard runs the action and records the error in messages instead of letting it
            // escape. If nothing is recorded, value(0) yields an empty text and the checks below
            // fail.
            ScriptedMessages messages;
            ErrorGuard guard(messages);
            guard.run([&] { db::Command(m_connection, sql).execute(); });
            return messages.errors.value(0).text;
        };

        // child_row refers to parent 1, so the delete breaks a foreign key. The message names the
        // referencing table after the first line.
        const QString refusedDelete = shown("delete from parent_row");
        QVERIFY2(
            refusedDelete.startsWith("Запись нельзя удалить: на неё ссылаются другие данные.\n"),
            qPrintable(refusedDelete));
        QVERIFY2(refusedDelete.contains("child_row"), qPrintable(refusedDelete));
        // Parent 2 does not exist, so the insert breaks the same foreign key from the other side.
        const QString danglingInsert = shown("insert into child_row values (2)");
        QVERIFY2(danglingInsert.startsWith("Запись ссылается на данные, которых уже нет."),
                 qPrintable(danglingInsert));
        // A missing table is no reference violation, so it gets the general refusal, followed by
        // the server's text.
        const QString other = shown("delete from accounts_dep.no_such_table");
        QVERIFY2(other.startsWith("Сервер отказал в выполнении действия.\n"), qPrintable(other));
        QVERIFY2(other.contains("no_such_table"), qPrintable(other));
    }

private:
    void insertOperationType(const QString& name)
    {
        db::Command insert(m_connection, "insert into accounts_dep.vid_oper(vid) values (:vid)");
        insert.setParam("vid", name);
        insert.execute();
    }

    void insertIntoMissingTable()
    {
        db::Command insert(m_connection, "insert into accounts_dep.no_such_table values (1)");
        insert.execute();
    }

    int operationTypeCount(const QString& name)
    {
        // The count runs in the admin session, so it sees only committed rows.
        return m_admin.count(
            QStringLiteral("select count(*) from accounts_dep.vid_oper where vid = '%1'")
                .arg(name));
    }

    // A separate administrative session used to seed, clean and check tables from outside the
    // connection under test.
    testdb::Admin m_admin;
    // The session every test drives through Query, Command and Transaction.
    db::Connection m_connection;
};

// Runs the tests with a non-GUI application object; QueryModel needs no widgets.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_Query.moc"
