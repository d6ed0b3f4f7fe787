/*
 * Checks the editor's rules with no window or database, one QtTest data table at a time: how a
 * piece rate is multiplied and written out, when a quantity or a material consumption is refused,
 * what consumption is proposed, how the operation text is joined, and what note a copy shows. Each
 * `_data` function builds named columns that its twin fetches by name and feeds to one call.
 * Refusals come back as optional strings and are compared through `value_or`, so an expected empty
 * string means no refusal.
 */
#include "editor/CopyNote.h"
#include "editor/FieldRules.h"
#include "editor/PieceRate.h"
#include "rules/NumberFormat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

class TestEditorRules : public QObject {
    Q_OBJECT
private slots:
    void rateFromTheListPrice_data()
    {
        QTest::addColumn<float>("base");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("written");
        // With the flag true, the rows fix the factors on a base of 10: shifts 1 and 2 keep it,
        // shift 3 is ×1.2, shift 4 is ×1.5, and a day off doubles any of them, so 10 × 1.5 × 2 =
        // 30.
        QTest::newRow("shift 1") << 10.0f << false << 1 << "10";
        QTest::newRow("shift 2, day off") << 10.0f << true << 2 << "20";
        QTest::newRow("shift 3") << 10.0f << false << 3 << "12";
        QTest::newRow("shift 3, day off") << 10.0f << true << 3 << "24";
        QTest::newRow("overtime") << 10.0f << false << 4 << "15";
        QTest::newRow("overtime, day off") << 10.0f << true << 4 << "30";
        // At most four decimals are written and trailing zeros are dropped, as "10" and "0" show.
        QTest::newRow("four decimals kept") << 12.3457f << false << 1 << "12.3457";
        // 1.00025 written in decimal is a half: to the even neighbour, down.
        QTest::newRow("half to even, down") << 1.00025f << false << 1 << "1.0002";
        // 1.00035 is also a half, but its last kept digit 3 is odd, so it goes up to 4.
        QTest::newRow("half to even, up") << 1.00035f << false << 1 << "1.0004";
        // 9.87654 × 1.2 = 11.851848, which becomes 11.8518 at four decimals.
        QTest::newRow("single precision product") << 9.87654f << false << 3 << "11.8518";
        // A zero base stays zero under both factors and is written with no decimal point.
        QTest::newRow("zero") << 0.0f << true << 4 << "0";
    }
    void rateFromTheListPrice()
    {
        QFETCH(float, base);
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        QFETCH(QString, written);
        // The written text is compared rather than the double, so the multiplying, the rounding
        // and the formatting are checked together.
        QCOMPARE(piece_rate::sqlText(piece_rate::savedRate(base, true, dayOff, shift)), written);
    }

    // A stored rate already carries its factors: saving it again must not
    // multiply them in a second time (a shift-3 record went from x1.2 to x1.44).
    void storedRateIsKept_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<bool>("dayOff");
        QTest::addColumn<int>("shift");
        QTest::newRow("shift 3") << 12.0f << false << 3;
        QTest::newRow("overtime on a day off") << 30.0f << true << 4;
        QTest::newRow("four decimals") << 11.8518f << false << 3;
    }
    void storedRateIsKept()
    {
        QFETCH(float, stored);
        QFETCH(bool, dayOff);
        QFETCH(int, shift);
        // With the flag false no factor is applied: 12 on shift 3 stays 12 instead of becoming
        // 14.4, and only the four-decimal rounding remains.
        const double once = piece_rate::savedRate(stored, false, dayOff, shift);
        QCOMPARE(once, piece_rate::rounded(stored));
        // The saved double, narrowed back to float and saved again, must give the same value, so a
        // second save changes nothing.
        QCOMPARE(piece_rate::savedRate(static_cast<float>(once), false, dayOff, shift), once);
    }

    void refusals_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("required");
        QTest::addColumn<int>("rejects");
        QTest::addColumn<QString>("refusal");
        const QString tooMany = "Количество изделий не может быть больше требуемого!";
        const QString rejected = "Брак не может быть больше количества изделий!";
        // A required amount of 0 means no limit, so even 100000 passes.
        QTest::newRow("no limit") << 100000.0 << 0.0 << 0 << "";
        // The limit is inclusive: 10 against 10 passes, while 10.5 is refused.
        QTest::newRow("at the limit") << 10.0 << 10.0 << 0 << "";
        QTest::newRow("over the limit") << 10.5 << 10.0 << 0 << tooMany;
        QTest::newRow("rejects equal the quantity") << 5.0 << 0.0 << 5 << "";
        QTest::newRow("rejects above the quantity") << 5.0 << 0.0 << 6 << rejected;
        // With zero items and one reject, the quantity rule passes but the reject rule still
        // refuses, because rejects may not exceed the quantity even when it is 0.
        QTest::newRow("rejects of nothing") << 0.0 << 10.0 << 1 << rejected;
    }
    void refusals()
    {
        QFETCH(double, quantity);
        QFETCH(double, required);
        QFETCH(int, rejects);
        QFETCH(QString, refusal);
        QCOMPARE(field_rules::quantityRefusal(quantity, required, rejects).value_or(QString()),
                 refusal);
    }

    void proposedConsumption_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("proposed");
        // The second factor goes to the paint names and the first to everything else: 12 × 0.75 =
        // 9 and 12 × 0.05 = 0.6.
        QTest::newRow("by mass") << "Лист стальной" << 12.0 << "9";
        QTest::newRow("paint by its quantity") << "Эмаль RAL 7035" << 12.0 << "0,6";
        // Lower-case and mixed-case names get the paint factor too, so the match ignores letter
        // case.
        QTest::newRow("paint in small letters") << "эмаль ral 9003" << 12.0 << "0,6";
        // 3 × 0.05 = 0.15, written with a comma as the decimal separator.
        QTest::newRow("mixed case") << "Эмаль Ral 9003" << 3.0 << "0,15";
        // No pieces gives 0 whatever the factor.
        QTest::newRow("no pieces") << "Лист стальной" << 0.0 << "0";
    }
    void proposedConsumption()
    {
        QFETCH(QString, goods);
        QFETCH(double, quantity);
        QFETCH(QString, proposed);
        // The factor is narrowed to float, yet the expected texts are exactly 0,6 and 0,15, with
        // no float residue.
        const float factor = field_rules::consumptionFactor(goods, 0.75, 0.05);
        QCOMPARE(rules::formatGeneral(field_rules::proposedConsumption(quantity, factor)),
                 proposed);
    }

    void consumptionAgainstTheLot_data()
    {
        QTest::addColumn<double>("consumption");
        QTest::addColumn<double>("remainder");
        QTest::addColumn<QString>("refusal");
        const QString overLot = "Расход ТМЦ не может быть больше партии!";
        const QString zero = "Расход ТМЦ не может быть 0!";
        QTest::newRow("the whole remainder") << 7.5 << 7.5 << "";
        // An excess of 0.0004 over the remainder is accepted and an excess of 0.0006 is refused,
        // so the comparison allows a small rounding margin that lies between the two.
        QTest::newRow("equal after rounding") << 7.5004 << 7.5 << "";
        QTest::newRow("over after rounding") << 7.5006 << 7.5 << overLot;
        // With no remainder left, any positive consumption is over the lot.
        QTest::newRow("no lot") << 1.0 << 0.0 << overLot;
        QTest::newRow("nothing") << 0.0 << 7.5 << zero;
        // Zero taken from an empty lot reports the zero refusal, not the over-lot one, so the zero
        // rule is checked first.
        QTest::newRow("nothing from no lot") << 0.0 << 0.0 << zero;
    }
    void consumptionAgainstTheLot()
    {
        QFETCH(double, consumption);
        QFETCH(double, remainder);
        QFETCH(QString, refusal);
        QCOMPARE(field_rules::consumptionRefusal(consumption, remainder).value_or(QString()),
                 refusal);
    }

    void operationText()
    {
        // The code and the operation name are trimmed and joined with "; ", and the third argument
        // picks the product kind; 0 and 3 give different names.
        QCOMPARE(field_rules::operationText("КП-120  ", " Резка ", 0),
                 QStringLiteral("КП-120; Резка; Готовая продукция"));
        QCOMPARE(field_rules::operationText("ПС-40", "Сварка", 3),
                 QStringLiteral("ПС-40; Сварка; Заготовки"));
    }

    void copyNoteNamesWhatWasLeftOut_data()
    {
        QTest::addColumn<bool>("requisition");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("operation");
        QTest::addColumn<QString>("note");
        const QString head = "Позиция скопирована без полей:\n";
        const QString chooseAgain =
            "\nВыбор заявки или строки очищает ФИО и операцию: их нужно будет выбрать заново.";
        // When nothing is left out the note is empty, not a bare header.
        QTest::newRow("everything copied") << false << false << false << QString();
        // A closed requisition takes its line with it: one entry, not two.
        QTest::newRow("requisition closed")
            << true << true << false
            << head + "— заявка и строка: заявка больше не открыта." + chooseAgain;
        // Leaving out the requisition or its line adds the reminder about choosing again; leaving
        // out only the operation does not.
        QTest::newRow("line closed")
            << false << true << false << head + "— строка: она больше не открыта." + chooseAgain;
        QTest::newRow("operation gone")
            << false << false << true << head + "— операция: её больше нет в списке операций.";
        // Several entries are joined by ";\n", and the reminder comes once, at the end.
        QTest::newRow("requisition and operation")
            << true << true << true
            << head +
                   "— заявка и строка: заявка больше не открыта;\n"
                   "— операция: её больше нет в списке операций." +
                   chooseAgain;
    }
    void copyNoteNamesWhatWasLeftOut()
    {
        QFETCH(bool, requisition);
        QFETCH(bool, line);
        QFETCH(bool, operation);
        // QTEST fetches the "note" column itself; the flags go in as requisition, line, operation.
        QTEST(copyNote({requisition, line, operation}), "note");
    }
};

QTEST_MAIN(TestEditorRules)
#include "tst_EditorRules.moc"
