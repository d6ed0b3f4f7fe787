/*
 * Tests the report expression language from text to printed result. Each case is parsed, bound to
 * a list of field names, evaluated against one row of values and printed with a comma decimal
 * separator, so every expected value is printed text. The table cases cover IF branches, text
 * joining, names in any case, operator precedence, promotion from integer to floating point, and
 * null values. Malformed text must fail to parse with an error that quotes it, and an unknown
 * field must fail at bind. SUM arguments are evaluated row by row, while the totals come from the
 * caller.
 */
#include "engine/Expression.h"
#include "engine/ReportNumberFormat.h"

#include <QTest>

using report::EvalContext;
using report::Expression;
using report::Value;

// Four of the slots run over a table of cases from the matching _data slot. The other two check
// bind errors and the hand-off of SUM totals.
class ReportExpressionTest : public QObject {
    Q_OBJECT

private slots:
    void evaluatesAsWritten_data();
    void evaluatesAsWritten();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
    void reportsAnUnknownField();
    void sumsAreHandedInByTheCaller();
};

namespace {

// Runs parse, bind and evaluate in that order and returns the printed result. A parse or bind
// failure comes back as text with a prefix, so a failing case shows the error in the comparison
// instead of stopping the test.
QString evaluate(const QString& text, const QStringList& fields, const QVariantList& values)
{
    QString error;
    std::optional<Expression> expression = Expression::parse(text, &error);
    if (!expression)
        return QStringLiteral("parse error: ") + error;
    if (!expression->bind(fields, &error))
        return QStringLiteral("bind error: ") + error;
    std::vector<Value> row;
    for (const QVariant& v : values)
        row.push_back(Value::fromVariant(v));
    // No totals vector is passed, so these cases evaluate only against the current row.
    const EvalContext context{&row, nullptr, QLatin1Char(',')};
    return report::ReportNumberFormat::text(expression->evaluate(context), QLatin1Char(','));
}

// The first text when naimen equals 0, the second for any other value, including null.
const QString KindText = QStringLiteral("IF(naimen=0,'Готовая продукция','Заготовки')");
// Nested IF: a colour of 1 gives the primer note, and any other positive colour gives the RAL note
// built with STR. Zero and negative colours give a single space.
const QString ColourNote =
    QStringLiteral("if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')");

// Builds "sd1+sd2+…+sd31", a 31-term sum that matches the field names from dayFields.
QString dayTotal()
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("sd%1").arg(d);
    return days.join(QLatin1Char('+'));
}

// The 31 field names, in the same order as the values each day-total case supplies.
QStringList dayFields()
{
    QStringList fields;
    for (int d = 1; d <= 31; ++d)
        fields << QStringLiteral("sd%1").arg(d);
    return fields;
}

} // namespace

void ReportExpressionTest::evaluatesAsWritten_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");

    const QStringList naimen{QStringLiteral("naimen")};
    QTest::newRow("kind 0 is finished goods")
        << KindText << naimen << QVariantList{0} << QStringLiteral("Готовая продукция");
    QTest::newRow("kind 1 is blanks")
        << KindText << naimen << QVariantList{1} << QStringLiteral("Заготовки");
    QTest::newRow("any other kind is blanks")
        << KindText << naimen << QVariantList{2} << QStringLiteral("Заготовки");
    // A null kind does not equal 0, so it takes the else branch like any other value.
    QTest::newRow("a null kind is blanks")
        << KindText << naimen << QVariantList{QVariant()} << QStringLiteral("Заготовки");

    const QStringList color{QStringLiteral("color")};
    QTest::newRow("colour 0: a space")
        << ColourNote << color << QVariantList{0} << QStringLiteral(" ");
    QTest::newRow("colour 1: primer")
        << ColourNote << color << QVariantList{1} << QStringLiteral(" (грунт)");
    QTest::newRow("colour 7: RAL number")
        << ColourNote << color << QVariantList{7} << QStringLiteral(" (RAL: 7)");
    // A whole-valued double prints with no fraction, just as the integer 7 does.
    QTest::newRow("colour 9010 as a double")
        << ColourNote << color << QVariantList{9010.0} << QStringLiteral(" (RAL: 9010)");
    QTest::newRow("negative colour: a space")
        << ColourNote << color << QVariantList{-3} << QStringLiteral(" ");

    QVariantList days;
    for (int d = 1; d <= 31; ++d)
        days << d;
    // The days hold 1 to 31, and 31 × 32 / 2 = 496.
    QTest::newRow("day total") << dayTotal() << dayFields() << days << QStringLiteral("496");
    // 7.5 + 8 = 15.5, printed as "15,5". The null on day 31 adds nothing, and it does not make the
    // whole sum null.
    QVariantList someDays(31, QVariant(0));
    someDays[0] = 7.5;
    someDays[14] = 8;
    someDays[30] = QVariant(); // a null day does not blank the total
    QTest::newRow("day total with halves and a null")
        << dayTotal() << dayFields() << someDays << QStringLiteral("15,5");

    const QStringList none;
    QTest::newRow("function names in any case")
        << QStringLiteral("iF(1=1,Str(2),'x')") << none << QVariantList{} << QStringLiteral("2");
    QTest::newRow("field names in any case")
        << QStringLiteral("KOLVO*2") << QStringList{QStringLiteral("kolvo")} << QVariantList{4}
        << QStringLiteral("8");
    QTest::newRow("multiplication before addition")
        << QStringLiteral("2+3*4") << none << QVariantList{} << QStringLiteral("14");
    QTest::newRow("parentheses") << QStringLiteral("(2+3)*4") << none << QVariantList{}
                                 << QStringLiteral("20");
    QTest::newRow("left to right subtraction")
        << QStringLiteral("10-4-3") << none << QVariantList{} << QStringLiteral("3");
    QTest::newRow("division gives a fraction")
        << QStringLiteral("10/4") << none << QVariantList{} << QStringLiteral("2,5");
    // A division by zero evaluates to a value that prints as empty text, not to an error.
    QTest::newRow("division by zero prints nothing")
        << QStringLiteral("1/0") << none << QVariantList{} << QString();
    QTest::newRow("unary minus") << QStringLiteral("-x+1") << QStringList{QStringLiteral("x")}
                                 << QVariantList{5} << QStringLiteral("-4");
    QTest::newRow("fractions add as decimals")
        << QStringLiteral("0.1+0.2") << none << QVariantList{} << QStringLiteral("0,3");
    // The int64 maximum plus one cannot stay an integer, so the sum becomes a double. That double
    // prints in exponent form, using the comma separator.
    QTest::newRow("integer overflow becomes floating point")
        << QStringLiteral("9223372036854775807+1") << none << QVariantList{}
        << QStringLiteral("9,22337203685478e+18");
    QTest::newRow("texts concatenate")
        << QStringLiteral("'a'+'b'+'c'") << none << QVariantList{} << QStringLiteral("abc");
    QTest::newRow("STR of a fraction uses the separator")
        << QStringLiteral("'n='+STR(2.5)") << none << QVariantList{} << QStringLiteral("n=2,5");
    QTest::newRow("a doubled quote is a quote")
        << QStringLiteral("'it''s'") << none << QVariantList{} << QStringLiteral("it's");
    QTest::newRow("text field compared with text")
        << QStringLiteral("IF(nom='Рама','да','нет')") << QStringList{QStringLiteral("nom")}
        << QVariantList{QStringLiteral("Рама")} << QStringLiteral("да");
    QTest::newRow("not equal") << QStringLiteral("IF(2<>2,'y','n')") << none << QVariantList{}
                               << QStringLiteral("n");
    QTest::newRow("float equals integer")
        << QStringLiteral("IF(x=2,'y','n')") << QStringList{QStringLiteral("x")}
        << QVariantList{2.0} << QStringLiteral("y");
    QTest::newRow("range with AND")
        << QStringLiteral("IF(x>=5 AND x<=10,'in','out')") << QStringList{QStringLiteral("x")}
        << QVariantList{10} << QStringLiteral("in");
    // NOT applies to the whole comparison. With x = 3, NOT (3<5) is false and 3=1 is false, so the
    // result is "n".
    QTest::newRow("NOT and OR") << QStringLiteral("IF(NOT x<5 OR x=1,'y','n')")
                                << QStringList{QStringLiteral("x")} << QVariantList{3}
                                << QStringLiteral("n");
    // The else branch would divide by zero, but only the branch the condition picks is evaluated.
    QTest::newRow("only the chosen branch counts")
        << QStringLiteral("IF(x>0,x,1/0)") << QStringList{QStringLiteral("x")} << QVariantList{4}
        << QStringLiteral("4");
}

void ReportExpressionTest::evaluatesAsWritten()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);

    QCOMPARE(evaluate(expression, fields, values), expected);
}

void ReportExpressionTest::rejectsMalformedText_data()
{
    QTest::addColumn<QString>("expression");

    QTest::newRow("empty") << QString();
    QTest::newRow("IF with two arguments") << QStringLiteral("IF(1,2)");
    QTest::newRow("IF with four arguments") << QStringLiteral("IF(1,2,3,4)");
    QTest::newRow("unclosed string") << QStringLiteral("'abc");
    QTest::newRow("dangling operator") << QStringLiteral("1+");
    QTest::newRow("unknown function") << QStringLiteral("FOO(1)");
    QTest::newRow("unclosed parenthesis") << QStringLiteral("(1+2");
    QTest::newRow("two values side by side") << QStringLiteral("1 2");
    QTest::newRow("stray character") << QStringLiteral("a # b");
}

void ReportExpressionTest::rejectsMalformedText()
{
    QFETCH(QString, expression);

    QString error;
    QVERIFY(!Expression::parse(expression, &error));
    // Each error must quote the rejected text so that the faulty expression can be found.
    QVERIFY2(error.contains(expression), qPrintable(error));
}

void ReportExpressionTest::reportsAnUnknownField()
{
    std::optional<Expression> expression = Expression::parse(QStringLiteral("kolvo+brak"));
    QVERIFY(expression);
    QString error;
    // The field list has "brk", so "brak" is the name that fails to bind, and the error must name
    // it.
    QVERIFY(!expression->bind({QStringLiteral("kolvo"), QStringLiteral("brk")}, &error));
    QVERIFY2(error.contains(QStringLiteral("brak")), qPrintable(error));
}

// The layouter evaluates each SUM argument row by row and keeps the totals itself. It then hands
// those totals back in when it evaluates the footer expression.
void ReportExpressionTest::sumsAreHandedInByTheCaller()
{
    std::optional<Expression> expression =
        Expression::parse(QStringLiteral("SUM(summa)+sum(s_prize)"));
    QVERIFY(expression);
    QVERIFY(expression->bind({QStringLiteral("summa"), QStringLiteral("s_prize")}));
    // One slot for each SUM call, counted in the order the calls appear in the text.
    QCOMPARE(expression->sumCount(), 2);

    const std::vector<Value> row{Value::ofFloat(100.0), Value::ofFloat(10.0)};
    const EvalContext rowContext{&row, nullptr, QLatin1Char(',')};
    // Argument 0 reads summa and argument 1 reads s_prize from the current row, before any totals
    // exist.
    QCOMPARE(expression->evaluateSumArgument(0, rowContext).real, 100.0);
    QCOMPARE(expression->evaluateSumArgument(1, rowContext).real, 10.0);

    const std::vector<Value> sums{Value::ofFloat(250.5), Value::ofFloat(25.05)};
    const EvalContext footer{&row, &sums, QLatin1Char(',')};
    // With a totals vector in the context, each SUM call reads its slot instead of its argument,
    // so the result is 250.5 + 25.05.
    QCOMPARE(expression->evaluate(footer).real, 250.5 + 25.05);
}

QTEST_GUILESS_MAIN(ReportExpressionTest)
#include "tst_ReportExpression.moc"
