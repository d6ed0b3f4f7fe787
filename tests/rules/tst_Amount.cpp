/*
 * Checks rules::amountRefusal, which returns a message naming the field for a value outside 0 to
 * 1e9, and no message otherwise. It also pins down the exact wording of that message.
 */
#include "rules/Amount.h"

#include <QtTest>
#include <limits>

// Prices, norms and bonuses that cannot be right are refused in words.
class TestAmount : public QObject {
    Q_OBJECT
private slots:
    void amounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("a rate") << 12.5 << false;
        // Both bounds are inclusive: 0 and 1e9 pass, while 1e9 + 1 and −0.0001 are refused.
        QTest::newRow("the largest") << 1e9 << false;
        QTest::newRow("past the largest") << 1e9 + 1 << true;
        QTest::newRow("absurd") << 1e20 << true;
        QTest::newRow("negative") << -5.0 << true;
        QTest::newRow("just below zero") << -0.0001 << true;
        // NaN and infinity must be refused, though neither is an ordinary number in the range.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << true;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << true;
    }
    void amounts()
    {
        QFETCH(double, value);
        QFETCH(bool, refused);
        const std::optional<QString> refusal = rules::amountRefusal(value, QStringLiteral("Цена"));
        QCOMPARE(refusal.has_value(), refused);
        // Every refusal quotes the field name in « ».
        if (refusal)
            QVERIFY2(refusal->contains(QStringLiteral("«Цена»")), qPrintable(*refusal));
    }

    void messageShowsTheValueAsTyped()
    {
        // The value appears as typed, -5 rather than -5.0, and the upper bound is written out in
        // full digits.
        QCOMPARE(*rules::amountRefusal(-5, QStringLiteral("min Цена")),
                 QStringLiteral("Недопустимое значение поля «min Цена»: -5. Введите число от 0 "
                                "до 1000000000."));
    }
};

QTEST_GUILESS_MAIN(TestAmount)
#include "tst_Amount.moc"
