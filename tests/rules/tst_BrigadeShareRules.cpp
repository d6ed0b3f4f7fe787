/*
 * Tests the brigade_shares helpers that read a member's hours and KTU fields, write them back as
 * text, and map the ways of dividing to captions and server codes. Each reading carries an
 * optional value and an optional refusal message, and the tests compare both. An empty hours field
 * gives neither, while a refused KTU leaves the value at 1. Input is read as typed: surrounding
 * blanks are trimmed, and the KTU may use a comma or a point.
 */
#include "rules/BrigadeShares.h"

#include <QtTest>

using namespace brigade_shares;

// What a member's hours and KTU fields take, and the ways of dividing.
class TestBrigadeShareRules : public QObject {
    Q_OBJECT
private slots:
    void hours_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hours"); // -1: none given
        QTest::addColumn<QString>("refusal");
        QTest::newRow("whole") << "8" << 8 << "";
        QTest::newRow("blanks around") << " 12 " << 12 << "";
        // An emptied field is not an error: it gives no hours and no refusal.
        QTest::newRow("emptied") << "" << -1 << "";
        // Zero is a whole number but is refused as not positive, and no hours are kept.
        QTest::newRow("zero") << "0" << -1 << "Часы члена бригады должны быть больше 0.";
        // Anything other than a plain whole number is quoted back as typed, a minus sign or
        // letters included.
        QTest::newRow("a fraction")
            << "7,5" << -1 << "Часы члена бригады пишутся целым числом, а введено «7,5».";
        QTest::newRow("negative pasted")
            << "-3" << -1 << "Часы члена бригады пишутся целым числом, а введено «-3».";
        QTest::newRow("letters pasted")
            << "восемь" << -1 << "Часы члена бригады пишутся целым числом, а введено «восемь».";
    }
    void hours()
    {
        QFETCH(QString, typed);
        QFETCH(int, hours);
        QFETCH(QString, refusal);
        const HoursReading reading = readHours(typed);
        QCOMPARE(reading.refusal.value_or(QString()), refusal);
        QCOMPARE(reading.hours.value_or(-1), hours);
    }

    void ktu_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("ktu");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one") << "1" << 1.0 << "";
        QTest::newRow("comma") << "1,25" << 1.25 << "";
        QTest::newRow("point") << "0.8" << 0.8 << "";
        QTest::newRow("the upper bound") << "3" << 3.0 << "";
        // Up to two decimals are allowed; the range is above 0 and up to 3 inclusive, so 0.01 and
        // 3 pass.
        QTest::newRow("the smallest") << "0,01" << 0.01 << "";
        // On any refusal the reading's ktu is 1.0, the usual value the empty-field message
        // suggests.
        QTest::newRow("zero") << "0" << 1.0
                              << "КТУ должен быть больше 0 и не больше 3, а введено 0.";
        QTest::newRow("above 3") << "3,01" << 1.0
                                 << "КТУ должен быть больше 0 и не больше 3, а введено 3,01.";
        // The two-decimal limit has its own message, separate from the range check.
        QTest::newRow("three decimals")
            << "1,125" << 1.0 << "КТУ пишется не больше чем с двумя знаками после запятой.";
        QTest::newRow("empty") << "" << 1.0
                               << "КТУ должен быть больше 0 и не больше 3: укажите его (обычно 1).";
        // An exponent or a sign is refused with the format message, even where it would parse as a
        // number.
        QTest::newRow("exponent pasted")
            << "1e0" << 1.0 << "КТУ — число с запятой, например 1,2; введено «1e0».";
        QTest::newRow("negative pasted")
            << "-1" << 1.0 << "КТУ — число с запятой, например 1,2; введено «-1».";
    }
    void ktu()
    {
        QFETCH(QString, typed);
        QFETCH(double, ktu);
        QFETCH(QString, refusal);
        const KtuReading reading = readKtu(typed);
        QCOMPARE(reading.refusal.value_or(QString()), refusal);
        // QCOMPARE on doubles compares fuzzily, so 0.8 read from text equals the literal.
        QCOMPARE(reading.ktu, ktu);
    }

    void fieldTexts()
    {
        // No hours gives an empty field.
        QCOMPARE(hoursText(std::nullopt), QString());
        QCOMPARE(hoursText(7), QStringLiteral("7"));
        // Whole values drop the decimals, and fractions are written with a comma.
        QCOMPARE(ktuText(1.0), QStringLiteral("1"));
        QCOMPARE(ktuText(1.25), QStringLiteral("1,25"));
    }

    // The captions the operator chooses from, in order, and the server's names.
    void ways()
    {
        QCOMPARE(divisionCaptions(),
                 (QStringList{"поровну", "по часам", "по КТУ", "по часам и КТУ"}));
        // Listed in caption order, so index i ties each value to its caption, its server code and
        // whether it needs hours; every way except equal division needs them.
        const Division all[] = {Division::Equal, Division::Hours, Division::Ktu,
                                Division::HoursKtu};
        const QStringList codes = {"equal", "hours", "ktu", "hours_ktu"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(code(all[i]), codes[i]);
            QCOMPARE(fromCode(codes[i]), std::optional<Division>(all[i]));
            QCOMPARE(caption(all[i]), divisionCaptions()[i]);
            QCOMPARE(needsHours(all[i]), i > 0);
        }
        // An unknown server code maps to no division.
        QCOMPARE(fromCode("by_weight"), std::nullopt);
    }
};

QTEST_MAIN(TestBrigadeShareRules)
#include "tst_BrigadeShareRules.moc"
