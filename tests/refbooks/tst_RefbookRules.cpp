/*
 * Tests the reference-book rules that need no widgets. Each test feeds a data row to a free
 * function or a static check and compares the result with the expected output. A stub filter
 * context stands in for the editor, so the operation search can run with and without a chosen
 * line. Other tests cover which keys a search field lets through in its two swallow modes, and how
 * norm values are formatted and parsed under a comma-decimal and a point-decimal locale. The last
 * test covers the refusal texts shown when an operation type or an operation is still in use.
 */
#include "db/DatabaseError.h"
#include "refbooks/DeleteRefusal.h"
#include "refbooks/NormFormat.h"
#include "refbooks/OperationFilterContext.h"
#include "refbooks/OperationSearch.h"
#include "ui/SearchKeyFilter.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// Filter context whose answers each row sets: chosen tells whether a requisition or line is
// picked, and product is that line's product id as text.
struct LineContext : OperationFilterContext {
    bool chosen = false;
    QString product;
    bool hasRequisitionOrLine() const override { return chosen; }
    QString lineProductId() const override { return product; }
};

// A comma-decimal and a point-decimal locale; the "no grouping" rows show that the formatter uses
// neither locale's digit grouping.
const QLocale russian(QLocale::Russian, QLocale::Russia);
const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

// The widget-free rules of the reference books: filter texts, typed
// characters of decimal fields, and how norm values are shown and read.
class TestRefbookRules : public QObject {
    Q_OBJECT
private slots:
    void operationSearchFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lineChosen");
        QTest::addColumn<QString>("lineProduct");
        QTest::addColumn<QString>("filter"); // empty: filter off

        QTest::newRow("nothing typed, no line") << "" << false << ""
                                                << "";
        // Text made only of blanks turns the filter off, but a blank in front of other text is
        // kept.
        QTest::newRow("blanks only count as nothing") << "   " << false << ""
                                                      << "";
        QTest::newRow("mark prefix") << "КП" << false << ""
                                     << "marka like 'КП%'";
        QTest::newRow("leading blank kept") << " К" << false << ""
                                            << "marka like ' К%'";
        // Each quote is doubled, so the typed text stays inside the like pattern.
        QTest::newRow("quote cannot break out") << "a' or 'x'='x" << false << ""
                                                << "marka like 'a'' or ''x''=''x%'";
        QTest::newRow("line alone restricts") << "" << true << "7"
                                              << "i_id=7";
        QTest::newRow("cleared field keeps the line") << "  " << true << "7"
                                                      << "i_id=7";
        QTest::newRow("line and mark") << "ПС" << true << "7"
                                       << "i_id=7 and marka like 'ПС%'";
        // The line's product id is trimmed and read as a number. Empty or non-numeric text becomes
        // 0, which matches no operation.
        QTest::newRow("line product padded") << "" << true << " 12 "
                                             << "i_id=12";
        QTest::newRow("line without a product matches none") << "" << true << ""
                                                             << "i_id=0";
        QTest::newRow("line product not a number") << "" << true << "7 or 1=1"
                                                   << "i_id=0";
    }
    void operationSearchFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, lineChosen);
        QFETCH(QString, lineProduct);
        QFETCH(QString, filter);
        LineContext context;
        context.chosen = lineChosen;
        context.product = lineProduct;
        const std::optional<QString> result = ::operationSearchFilter(typed, &context);
        QCOMPARE(result.value_or(QString()), filter);
        // An empty expected filter stands for nullopt, so a result must be present exactly when a
        // filter is expected.
        QCOMPARE(result.has_value(), !filter.isEmpty());
    }

    void operationSearchWithoutAnEditorIgnoresTheLine()
    {
        // A null context means there is no editor, so only the typed mark can restrict the list.
        QCOMPARE(::operationSearchFilter(QString(), nullptr), std::nullopt);
        QCOMPARE(::operationSearchFilter("К", nullptr).value(), QStringLiteral("marka like 'К%'"));
    }

    void searchFieldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("everyKeyPasses"); // a list that swallows every key-down
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
        // Cyrillic letters arrive with Key_unknown and must still pass, judged by the text they
        // carry.
        QTest::newRow("cyrillic") << int(Qt::Key_unknown) << "ж" << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << true;
        // Navigation keys and Delete are kept from the field by a list that swallows every
        // key-down.
        QTest::newRow("left") << int(Qt::Key_Left) << "" << false;
        QTest::newRow("right") << int(Qt::Key_Right) << "" << false;
        QTest::newRow("home") << int(Qt::Key_Home) << "" << false;
        QTest::newRow("end") << int(Qt::Key_End) << "" << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << false;
    }
    void searchFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, everyKeyPasses);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCOMPARE(SearchKeyFilter::passesToField(event, SearchKeyFilter::Swallow::EveryKeyDown),
                 everyKeyPasses);
        // In arrows-only mode every key in these rows passes, Left and Right included.
        QVERIFY(SearchKeyFilter::passesToField(event, SearchKeyFilter::Swallow::ArrowsOnly));
    }

    void normPriceDisplay_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals at least") << russian << 12.5 << "12,50";
        QTest::newRow("whole number") << russian << 3.0 << "3,00";
        QTest::newRow("three decimals kept") << russian << 0.125 << "0,125";
        // At least two and at most three decimals are shown. 12.3456 rounds to 12,346, and 7.0004
        // rounds to 7,000, whose trailing zeros are trimmed back to two decimals.
        QTest::newRow("four decimals rounded to three") << russian << 12.3456 << "12,346";
        QTest::newRow("rounding drops to two") << russian << 7.0004 << "7,00";
        QTest::newRow("no digit grouping") << russian << 12345.5 << "12345,50";
        QTest::newRow("leading zero") << russian << 0.5 << "0,50";
        QTest::newRow("point locale") << english << 12.5 << "12.50";
        QTest::newRow("point locale, no grouping") << english << 1234.125 << "1234.125";
    }
    void normPriceDisplay()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(norm_format::price(value, locale), shown);
    }

    void normPriceEditKeepsFullPrecision()
    {
        // The edit text keeps all four decimals, so opening a value for editing loses no
        // precision.
        QCOMPARE(norm_format::editText(12.3456, russian), QStringLiteral("12,3456"));
        QCOMPARE(norm_format::editText(12.3456, english), QStringLiteral("12.3456"));
    }

    void normCellText_data()
    {
        QTest::addColumn<bool>("price"); // false: a whole-number column
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        const QVariant refused;
        QTest::newRow("whole number") << false << " 15 " << QVariant(15);
        // A null QVariant of the column's type stands for an empty cell that is accepted as null.
        QTest::newRow("empty whole number is null")
            << false << "" << QVariant(QMetaType::fromType<int>());
        QTest::newRow("fraction in a whole-number column") << false << "1,5" << refused;
        QTest::newRow("letters in a whole-number column") << false << "десять" << refused;
        QTest::newRow("price with comma") << true << "12,5" << QVariant(12.5);
        QTest::newRow("price with point") << true << "12.5" << QVariant(12.5);
        QTest::newRow("empty price is null")
            << true << " " << QVariant(QMetaType::fromType<double>());
        QTest::newRow("price with letters") << true << "12,5р" << refused;
        QTest::newRow("negative price") << true << "-12,5" << refused;
        QTest::newRow("negative whole number") << false << "-3" << refused;
        QTest::newRow("zero price") << true << "0" << QVariant(0.0);
    }
    void normCellText()
    {
        QFETCH(bool, price);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        // Either branch checks its row. An accepted read must not belong to a refused row, and a
        // thrown ConversionError must belong to one, with a message naming the column.
        try {
            // Prices are read with the Russian locale, yet a point is accepted as well as a comma.
            const QVariant read = price ? norm_format::number(text, "price", russian)
                                        : norm_format::wholeNumber(text, "norma");
            QVERIFY2(value.isValid(), "a refused text was taken");
            QCOMPARE(read.isNull(), value.isNull());
            if (!value.isNull())
                QCOMPARE(read.toDouble(), value.toDouble());
        } catch (const db::ConversionError& e) {
            QVERIFY2(!value.isValid(), qPrintable(e.message()));
            QVERIFY(e.message().contains(price ? "price" : "norma"));
        }
    }
    void deleteRefusalTexts_data()
    {
        QTest::addColumn<int>("operations");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("operationText");
        // Every refusal for an operation type ends with this same line.
        const QString tail = QStringLiteral(".\nУдалить его нельзя.");
        // With both counts zero, deletion is allowed, so both refusals are nullopt.
        QTest::newRow("unused") << 0 << 0 << QString() << QString();
        QTest::newRow("operations only")
            << 1 << 0 << QStringLiteral("Вид операции «Рубка» используется в 1 операции") + tail
            << QString();
        QTest::newRow("one record")
            << 2 << 1
            << QStringLiteral(
                   "Вид операции «Рубка» используется в 2 операциях и 1 записи журнала") +
                   tail
            << QStringLiteral("Операция используется в 1 записи журнала.\nУдалить её нельзя.");
        // Counts ending in 1 other than 11, such as 1 and 21, take one word ending; 2, 3, 11 and
        // 488 take the other.
        QTest::newRow("eleven and twenty-one")
            << 11 << 21
            << QStringLiteral(
                   "Вид операции «Рубка» используется в 11 операциях и 21 записи журнала") +
                   tail
            << QStringLiteral("Операция используется в 21 записи журнала.\nУдалить её нельзя.");
        QTest::newRow("many")
            << 3 << 488
            << QStringLiteral(
                   "Вид операции «Рубка» используется в 3 операциях и 488 записях журнала") +
                   tail
            << QStringLiteral("Операция используется в 488 записях журнала.\nУдалить её нельзя.");
    }
    void deleteRefusalTexts()
    {
        QFETCH(int, operations);
        QFETCH(int, records);
        QFETCH(QString, typeText);
        QFETCH(QString, operationText);
        // The type name is passed with blanks around it and must appear trimmed inside the quotes.
        // The braces pass the operation and journal record counts.
        QCOMPARE(delete_refusal::forOperationType(QStringLiteral(" Рубка "), {operations, records})
                     .value_or(QString()),
                 typeText);
        // Only journal records block deleting an operation, so it receives just the record count.
        QCOMPARE(delete_refusal::forOperation(records).value_or(QString()), operationText);
    }
};

QTEST_MAIN(TestRefbookRules)
#include "tst_RefbookRules.moc"
