/*
 * Checks db::toPositional, which turns :name placeholders into ? and returns their names in the
 * order they appear. The rows cover places where a colon is not a placeholder: :: casts,
 * single-quoted literals with doubled quotes or E'' escapes, quoted identifiers, line and block
 * comments, and dollar-quoted bodies, tagged or not.
 */
#include "db/NamedParameters.h"

#include <QtTest>

class TestNamedParameters : public QObject {
    Q_OBJECT
private slots:
    void placeholdersBecomePositional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two") << "where data=:data and ok!=:ok"
                             << "where data=? and ok!=?" << QStringList{"data", "ok"};
        // The double colon of a cast is left alone, and the name after it is not taken.
        QTest::newRow("casts stay") << "w_id=person.s_code::t_integer and x=:id"
                                    << "w_id=person.s_code::t_integer and x=?" << QStringList{"id"};
        QTest::newRow("literal stays") << "select ':no', x from t where a=:a"
                                       << "select ':no', x from t where a=?" << QStringList{"a"};
        // The doubled quote does not end the literal, so :x inside it is kept.
        QTest::newRow("doubled quote in literal")
            << "select 'it''s :x' where b=:b"
            << "select 'it''s :x' where b=?" << QStringList{"b"};
        QTest::newRow("quoted identifier") << "select \":x\" from t"
                                           << "select \":x\" from t" << QStringList{};
        // A repeated name becomes one ? each time and is listed each time, so values bind by
        // position.
        QTest::newRow("repeated") << "values(:s_id,:p_id,:s_id)"
                                  << "values(?,?,?)" << QStringList{"s_id", "p_id", "s_id"};
        QTest::newRow("line comment") << "select 1 -- at :noon\nwhere a=:a"
                                      << "select 1 -- at :noon\nwhere a=?" << QStringList{"a"};
        QTest::newRow("block comment") << "select /* :x */ :y"
                                       << "select /* :x */ ?" << QStringList{"y"};
        QTest::newRow("dollar quoted body")
            << "do $$ begin perform :x; end $$; select :y"
            << "do $$ begin perform :x; end $$; select ?" << QStringList{"y"};
        // The apostrophe inside $q$ does not open a literal, so the text resumes after the closing
        // tag.
        QTest::newRow("tagged dollar quotes") << "select $q$ it's :x $q$, :y"
                                              << "select $q$ it's :x $q$, ?" << QStringList{"y"};
        // In an E'' string a backslash-escaped quote does not end the literal.
        QTest::newRow("escape string") << "select E'it\\'s :x', :y"
                                       << "select E'it\\'s :x', ?" << QStringList{"y"};
        // Colons in a format literal are never placeholders, and the names list is empty.
        QTest::newRow("time of day") << "to_date(x, 'DD.MM.YYYY HH24:MI:SS')"
                                     << "to_date(x, 'DD.MM.YYYY HH24:MI:SS')" << QStringList{};
    }
    void placeholdersBecomePositional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        const db::PositionalSql result = db::toPositional(sql);
        QCOMPARE(result.sql, positional);
        QCOMPARE(result.names, names);
    }
};

QTEST_GUILESS_MAIN(TestNamedParameters)
#include "tst_NamedParameters.moc"
