/*
 * Tests the in-memory row filter and sort order against a fixed table of four rows, whose column
 * positions come from `fields`. Each data-driven test compiles a filter or sort text with that
 * field list. It then applies the result row by row and compares the indexes that pass, or the
 * order that results, with an expected list. Other tests check that malformed texts throw
 * DatabaseError, and that quoteText, prefixFilter and likeMatch handle quotes and wildcards.
 */
#include "db/DatabaseError.h"
#include "db/RowFilter.h"
#include "db/SortOrder.h"
#include "db/SqlQuote.h"

#include <QtTest>

namespace {
// A field's position here is its column index in every row. The filter texts write "marka" against
// "MARKA" and still compile, so these tests expect field names to be looked up without regard to
// case.
const QStringList fields{"id_doc", "fio", "i_id", "MARKA", "naimen"};

// Builds one row in the order of `fields`. idDoc is a QVariant so that a row can hold a null
// id_doc.
QList<QVariant> row(QVariant idDoc, QString fio, int iId, QString marka, int naimen)
{
    return {idDoc, fio, iId, marka, naimen};
}

// The rows are chosen for edge cases: row 2 has a null id_doc and a Latin name, row 1 has an
// apostrophe, row 3 starts with a blank, and the marks differ in letter case.
const QList<QList<QVariant>> rows{
    row(0.0, "Абрамов А.А.", 7, "X-1", 0),
    row(12.0, "O'Brien", 7, "Y-2", 1),
    row(QVariant(), "abramova", 8, "x-3", 1),
    row(12.0, " Пробел", 9, "X-4", 0),
};
} // namespace

class TestRowFilter : public QObject {
    Q_OBJECT
private slots:
    void selectsRows_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("matching");
        QTest::newRow("number") << "id_doc=0" << QList<int>{0};
        QTest::newRow("number other") << "id_doc=12" << QList<int>{1, 3};
        // Row 2's null id_doc is neither equal nor unequal to 12, so only row 0 passes, as a null
        // comparison behaves in SQL.
        QTest::newRow("null matches nothing") << "id_doc<>12" << QList<int>{0};
        // Latin "AB" matches lowercase "abramova" but not the Cyrillic "Абрамов", whose letters
        // only look alike.
        QTest::newRow("prefix ignores case") << "fio like 'AB%'" << QList<int>{2};
        QTest::newRow("cyrillic prefix") << "fio like 'абр%'" << QList<int>{0};
        QTest::newRow("and") << "i_id=7 and marka like 'X%'" << QList<int>{0};
        QTest::newRow("or and parentheses") << "(i_id=8 or i_id=9) and naimen=0" << QList<int>{3};
        QTest::newRow("kind") << "naimen=1" << QList<int>{1, 2};
        QTest::newRow("quote in text") << db::prefixFilter("fio", "O'B") << QList<int>{1};
        QTest::newRow("leading blank") << db::prefixFilter("fio", " П") << QList<int>{3};
        // prefixFilter escapes the underscore, so "X-1" no longer matches: the second character
        // must be a literal "_".
        QTest::newRow("typed wildcards are literal")
            << db::prefixFilter("marka", "X_") << QList<int>{};
        QTest::newRow("typed percent is literal") << db::prefixFilter("fio", "%") << QList<int>{};
        QTest::newRow("is null") << "id_doc is null" << QList<int>{2};
        QTest::newRow("not") << "not naimen=1" << QList<int>{0, 3};
        // An empty text compiles to a filter that lets every row through.
        QTest::newRow("empty filter") << "" << QList<int>{0, 1, 2, 3};
    }
    void selectsRows()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, matching);
        const db::RowFilter compiled = db::RowFilter::compile(filter, fields);
        QList<int> found;
        for (int i = 0; i < rows.size(); ++i) {
            if (compiled.matches(rows[i]))
                found << i;
        }
        QCOMPARE(found, matching);
    }

    void quotedTextCannotBreakTheFilter()
    {
        // A search text that tries to close the literal stays one literal.
        const QString text = db::prefixFilter("fio", "x' or fio like '");
        // The escaped apostrophes keep the whole search text inside one like literal, and no row's
        // fio starts with "x' or fio like '".
        const db::RowFilter compiled = db::RowFilter::compile(text, fields);
        for (const auto& r : rows)
            QVERIFY(!compiled.matches(r));
    }

    void refusesMalformedFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unknown field") << "nope=1";
        QTest::newRow("open literal") << "fio like 'abc";
        QTest::newRow("no operator") << "fio 'a'";
        // A complete expression followed by more tokens is refused, not ignored.
        QTest::newRow("trailing text") << "i_id=7 7";
    }
    void refusesMalformedFilters()
    {
        QFETCH(QString, filter);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, db::RowFilter::compile(filter, fields));
    }

    void quotesDoubleEveryQuote()
    {
        QCOMPARE(db::quoteText("O'Brien"), QStringLiteral("'O''Brien'"));
        // Each of the two quotes is doubled and the pair is wrapped in quotes: 2*2 + 2 = 6 quotes.
        QCOMPARE(db::quoteText("''"), QStringLiteral("''''''"));
        QCOMPARE(db::prefixFilter("vid", "Ре"), QStringLiteral("vid like 'Ре%'"));
        // The typed "_" and "%" get a backslash, and only the appended "%" stays a wildcard.
        QCOMPARE(db::prefixFilter("marka", "A_1%"), QStringLiteral("marka like 'A\\_1\\%%'"));
        QVERIFY(db::likeMatch("A_1% x", "A\\_1\\%%"));
        // "AB1" fails because the escaped "\\_" demands a literal underscore where "B" stands.
        QVERIFY(!db::likeMatch("AB1% x", "A\\_1\\%%"));
    }

    void sortsByKeys_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<int>>("order");
        // Russian order: Cyrillic names before Latin ones.
        QTest::newRow("text ascending") << "fio ASC" << QList<int>{3, 0, 2, 1};
        QTest::newRow("text descending") << "fio DESC" << QList<int>{1, 2, 0, 3};
        // Row 2's null id_doc sorts first, then 0.0. The tie at 12.0 between rows 3 and 1 is
        // broken by fio: " Пробел" before "O'Brien".
        QTest::newRow("nulls first, then name") << "id_doc ASC, fio ASC" << QList<int>{2, 0, 3, 1};
        // Descending on id_doc puts the null row 2 last, after the 0.0 row.
        QTest::newRow("descending then name") << "id_doc DESC, fio ASC" << QList<int>{3, 1, 0, 2};
        // "x-3" falls between "X-1" and "X-4", so the comparison ignores letter case in values as
        // well as in the field name.
        QTest::newRow("field case ignored") << "marka asc" << QList<int>{0, 2, 3, 1};
    }
    void sortsByKeys()
    {
        QFETCH(QString, sort);
        QFETCH(QList<int>, order);
        const db::SortOrder compiled = db::SortOrder::compile(sort, fields);
        QList<int> indexes{0, 1, 2, 3};
        // stable_sort keeps tied rows in index order, which makes each expected order unique.
        std::stable_sort(indexes.begin(), indexes.end(),
                         [&](int a, int b) { return compiled.lessThan(rows[a], rows[b]); });
        QCOMPARE(indexes, order);
    }

    void namesSortInRussianOrder()
    {
        // The names mix upper- and lower-case е and ё, so the expected list shows case ignored and
        // ё placed after е.
        const QStringList names{"Яковлев", "ёлкин", "Жуков", "Елисеев", "Абрамов", "едигаров"};
        QList<QList<QVariant>> named;
        for (const QString& n : names)
            named.append({n});
        const db::SortOrder order = db::SortOrder::compile("fio ASC", {"fio"});
        std::stable_sort(named.begin(), named.end(),
                         [&](const auto& a, const auto& b) { return order.lessThan(a, b); });
        QStringList sorted;
        for (const auto& row : named)
            sorted << row[0].toString();
        QCOMPARE(sorted,
                 (QStringList{"Абрамов", "едигаров", "Елисеев", "ёлкин", "Жуков", "Яковлев"}));
    }

    void refusesUnknownSortField()
    {
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, db::SortOrder::compile("summa ASC", fields));
        // An unknown direction word is refused just like an unknown field.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, db::SortOrder::compile("fio UP", fields));
    }
};

QTEST_GUILESS_MAIN(TestRowFilter)
#include "tst_RowFilter.moc"
