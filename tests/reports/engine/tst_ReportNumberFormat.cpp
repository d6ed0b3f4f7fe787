/*
 * Checks how ReportNumberFormat turns a value and a pattern into text. A data-driven table covers
 * rounding under the "#0.00", "#0.000" and "#0" patterns, the default text for an empty pattern,
 * and values that are text or null, all with a comma as separator. Two more tests check that the
 * separator passed in is used and that systemSeparator follows the default QLocale.
 */
#include "engine/ReportNumberFormat.h"

#include <QLocale>
#include <QTest>

using report::ReportNumberFormat;
using report::Value;

class ReportNumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void usesTheGivenSeparator();
    void takesTheSeparatorFromTheSystemLocale();
};

void ReportNumberFormatTest::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // An empty pattern selects the default text rather than a fixed number of decimals.
    const QString two = QStringLiteral("#0.00");
    const QString three = QStringLiteral("#0.000");
    const QString whole = QStringLiteral("#0");
    const QString none;

    // Rounding goes by the decimal number as written: 2.675 and 1.005 are stored a little below
    // their written values in binary, yet still round up.
    QTest::newRow("2.675 rounds up as written") << QVariant(2.675) << two << QStringLiteral("2,68");
    QTest::newRow("1.005 rounds up as written") << QVariant(1.005) << two << QStringLiteral("1,01");
    QTest::newRow("0.125 half goes up") << QVariant(0.125) << two << QStringLiteral("0,13");
    QTest::newRow("negative half goes away from zero")
        << QVariant(-2.675) << two << QStringLiteral("-2,68");
    QTest::newRow("just under a half goes down")
        << QVariant(0.0049) << two << QStringLiteral("0,00");
    QTest::newRow("half of the last place goes up")
        << QVariant(0.005) << two << QStringLiteral("0,01");
    QTest::newRow("zero with two decimals") << QVariant(0.0) << two << QStringLiteral("0,00");
    // A value that rounds to zero prints no minus sign.
    QTest::newRow("tiny negative prints no minus")
        << QVariant(-0.001) << two << QStringLiteral("0,00");
    // No thousands grouping is inserted, whatever the size.
    QTest::newRow("no grouping") << QVariant(1234567.891) << two << QStringLiteral("1234567,89");
    QTest::newRow("integer gets decimals") << QVariant(5) << two << QStringLiteral("5,00");
    QTest::newRow("negative integer gets decimals")
        << QVariant(-12) << two << QStringLiteral("-12,00");
    // A value with 15 significant digits still rounds correctly at its last written decimal.
    QTest::newRow("15 digits round at the last")
        << QVariant(123456789012.345) << two << QStringLiteral("123456789012,35");
    QTest::newRow("three decimals") << QVariant(12.3456) << three << QStringLiteral("12,346");
    // A carry can add an integer digit: 999.9996 becomes 1000,000.
    QTest::newRow("carry into a new digit")
        << QVariant(999.9996) << three << QStringLiteral("1000,000");
    QTest::newRow("three decimals of a small sum")
        << QVariant(0.0625) << three << QStringLiteral("0,063");
    QTest::newRow("whole: half goes up") << QVariant(2.5) << whole << QStringLiteral("3");
    QTest::newRow("whole: 0.5 is 1") << QVariant(0.5) << whole << QStringLiteral("1");
    QTest::newRow("whole: -0.5 is -1") << QVariant(-0.5) << whole << QStringLiteral("-1");
    QTest::newRow("whole: below a half") << QVariant(1.49) << whole << QStringLiteral("1");
    QTest::newRow("whole: -0.4 is 0") << QVariant(-0.4) << whole << QStringLiteral("0");
    QTest::newRow("whole: large") << QVariant(1e20) << whole
                                  << QStringLiteral("100000000000000000000");
    QTest::newRow("whole: integer as it is")
        << QVariant(qint64(42)) << whole << QStringLiteral("42");
    // Without a pattern an integer prints as it is, and a double prints up to 15 significant
    // digits with trailing zeros and the separator dropped.
    QTest::newRow("default: integer") << QVariant(42) << none << QStringLiteral("42");
    QTest::newRow("default: negative integer") << QVariant(-7) << none << QStringLiteral("-7");
    QTest::newRow("default: fraction") << QVariant(12.5) << none << QStringLiteral("12,5");
    QTest::newRow("default: whole double") << QVariant(12.0) << none << QStringLiteral("12");
    QTest::newRow("default: 15 significant digits")
        << QVariant(1.0 / 3.0) << none << QStringLiteral("0,333333333333333");
    // 0.1 + 0.2 is not exactly 0.3 in binary, but limiting the text to 15 significant digits hides
    // the difference.
    QTest::newRow("default: binary noise dropped")
        << QVariant(0.1 + 0.2) << none << QStringLiteral("0,3");
    QTest::newRow("default: negative zero") << QVariant(-0.0) << none << QStringLiteral("0");
    QTest::newRow("default: zero") << QVariant(0.0) << none << QStringLiteral("0");
    QTest::newRow("text keeps its text")
        << QVariant(QStringLiteral("Рама")) << two << QStringLiteral("Рама");
    // A null value gives a null QString, not "0,00".
    QTest::newRow("null prints nothing") << QVariant() << two << QString();
    // A pattern the formatter does not know falls back to the default text instead of failing.
    QTest::newRow("unknown pattern prints the default text")
        << QVariant(2.5) << QStringLiteral("0.0#") << QStringLiteral("2,5");
}

void ReportNumberFormatTest::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    // Every row is formatted with a comma, so the expected texts do not depend on the machine's
    // locale.
    QCOMPARE(ReportNumberFormat(format).format(Value::fromVariant(value), QLatin1Char(',')),
             expected);
}

void ReportNumberFormatTest::usesTheGivenSeparator()
{
    const ReportNumberFormat two(QStringLiteral("#0.00"));
    QCOMPARE(two.format(Value::ofFloat(2.5), QLatin1Char('.')), QStringLiteral("2.50"));
    // The separator also applies to the default text.
    QCOMPARE(ReportNumberFormat().format(Value::ofFloat(2.5), QLatin1Char('.')),
             QStringLiteral("2.5"));
}

void ReportNumberFormatTest::takesTheSeparatorFromTheSystemLocale()
{
    // A default-constructed QLocale copies the current default, which is restored before the
    // checks so that a failed comparison cannot leave the changed default in place for later
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QChar russian = ReportNumberFormat::systemSeparator();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QChar english = ReportNumberFormat::systemSeparator();
    QLocale::setDefault(saved);

    // The Russian locale gives a comma and the US English locale a point, showing the separator
    // follows QLocale::setDefault.
    QCOMPARE(russian, QLatin1Char(','));
    QCOMPARE(english, QLatin1Char('.'));
}

QTEST_GUILESS_MAIN(ReportNumberFormatTest)
#include "tst_ReportNumberFormat.moc"
