/*
 * Tests the journal's title-click sort rules and its colouring of the acceptance mark. clicks()
 * replays column clicks through nextJournalSort, keeping the previous text when a column gives no
 * sort, and each row compares the text after every click. The colour rows check acceptanceColour,
 * then check that the delegate's style option carries that colour, bold, for both normal and
 * selected text.
 */
#include "journal/AcceptanceDelegate.h"
#include "journal/JournalSort.h"

#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {
// Replays title clicks from an empty sort text and returns the texts they set.
QStringList clicks(const QList<int>& columns)
{
    QString sort;
    QStringList texts;
    for (int column : columns) {
        // An empty result means the column does not sort, so the unchanged text is recorded again.
        if (const auto next = nextJournalSort(column, sort))
            sort = *next;
        texts << sort;
    }
    return texts;
}

// Only widens access to the protected initStyleOption so the test can read the option the delegate
// prepares.
class OpenDelegate : public AcceptanceDelegate {
public:
    using AcceptanceDelegate::initStyleOption;
};
} // namespace

class TestJournalSort : public QObject {
    Q_OBJECT
private slots:
    void clickSequences_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("name three times")
            << QList<int>{0, 0, 0} << QStringList{"fio ASC", "fio DESC", "fio ASC"};
        QTest::newRow("name then quantity")
            << QList<int>{0, 6} << QStringList{"fio ASC", "kol_vo DESC"};
        // Column 12 toggles only its own direction; fio ASC stays as the second key.
        QTest::newRow("requisition three times")
            << QList<int>{12, 12, 12}
            << QStringList{"id_doc DESC, fio ASC", "id_doc ASC, fio ASC", "id_doc DESC, fio ASC"};
        QTest::newRow("after requisition another column descends")
            << QList<int>{12, 1} << QStringList{"id_doc DESC, fio ASC", "marka DESC"};
        QTest::newRow("kind sorts by the number") << QList<int>{3} << QStringList{"naimen ASC"};
        // From an empty text the first column ascends, and each new column then takes the
        // direction opposite to the one before: ASC, DESC, ASC, DESC.
        QTest::newRow("every sorting column")
            << QList<int>{2, 8, 10, 11}
            << QStringList{"vid ASC", "summa DESC", "ok ASC", "vvod DESC"};
        QTest::newRow("colour, hours, rejects and hidden column change nothing")
            << QList<int>{0, 4, 5, 7, 9}
            << QStringList{"fio ASC", "fio ASC", "fio ASC", "fio ASC", "fio ASC"};
    }
    void clickSequences()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, texts);
        QCOMPARE(clicks(columns), texts);
    }

    void acceptanceMarkColours_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ok") << "ok" << QColor(0, 128, 0);
        QTest::newRow("да") << "да" << QColor(0, 128, 0);
        QTest::newRow("no") << "no" << QColor(255, 0, 0);
        // The match is case-sensitive, so an upper-case OK and an empty mark both fall to red, as
        // no does.
        QTest::newRow("OK is not ok") << "OK" << QColor(255, 0, 0);
        QTest::newRow("empty") << "" << QColor(255, 0, 0);
    }
    void acceptanceMarkColours()
    {
        QFETCH(QString, mark);
        QFETCH(QColor, colour);
        QCOMPARE(acceptanceColour(mark), colour);

        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), mark);
        OpenDelegate delegate;
        QStyleOptionViewItem option;
        delegate.initStyleOption(&option, model.index(0, 0));
        QVERIFY(option.font.bold());
        QCOMPARE(option.palette.color(QPalette::Text), colour);
        QCOMPARE(option.palette.color(QPalette::HighlightedText), colour); // selected row too
    }
};

QTEST_MAIN(TestJournalSort)
#include "tst_JournalSort.moc"
