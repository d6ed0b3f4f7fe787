/*
 * Checks the field rules on three paths: the keystroke filter of decimal fields, the check of text
 * pasted or dropped into a field, and the reading of a field's text when the record is saved. Each
 * check is a data-driven pair: the `_data` slot lists the input and expected outcome per row, and
 * the slot of the same name fetches them and compares. No QApplication is created, so every rule
 * under test runs without one.
 */
#include "rules/FieldNumber.h"

#include <QtTest>

class TestFieldNumber : public QObject {
    Q_OBJECT
private slots:
    void typedCharactersOfDecimalFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        // The outcomes are kept as ints, so the data column holds a plain int and each result is
        // cast the same way before it is compared.
        const int keep = int(field_number::Typed::Keep);
        const int comma = int(field_number::Typed::Comma);
        const int drop = int(field_number::Typed::Drop);
        // Only ASCII digits and backspace are kept as typed.
        QTest::newRow("digit") << "7" << keep;
        QTest::newRow("zero") << "0" << keep;
        QTest::newRow("backspace") << "\b" << keep;
        // A point and a comma give the same Comma outcome.
        QTest::newRow("point") << "." << comma;
        QTest::newRow("comma") << "," << comma;
        // Letters, signs and blanks are dropped, so a decimal field never takes a sign or an
        // exponent from the keyboard.
        QTest::newRow("latin letter") << "e" << drop;
        QTest::newRow("cyrillic letter") << "ю" << drop;
        QTest::newRow("minus") << "-" << drop;
        QTest::newRow("plus") << "+" << drop;
        QTest::newRow("blank") << " " << drop;
        // Digits of other scripts are dropped even though they are digits to Unicode.
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << drop;
        // Two code units, a digit and a combining mark, are dropped as a whole rather than kept
        // for the digit.
        QTest::newRow("digit with a combining mark") << QString("1") + QChar(0x0301) << drop;
        // fromUcs4 turns this code point into a surrogate pair of two QChars, and the pair is
        // dropped.
        QTest::newRow("character beyond the basic plane")
            << QString::fromUcs4(U"\U0001D7D9") << drop;
    }
    void typedCharactersOfDecimalFields()
    {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QCOMPARE(int(field_number::judgeDecimal(typed)), outcome);
    }

    // What may stand in a field after a paste or a drop.
    void textThatMayStandInAField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<QString>("stands");
        // The columns are the text before the check, whether the field is decimal, the verdict,
        // and the text expected after the check.
        QTest::newRow("digits, whole") << "120" << false << true << "120";
        QTest::newRow("empty") << "" << false << true << "";
        QTest::newRow("minus, whole") << "-5" << false << false << "-5";
        QTest::newRow("comma, whole") << "1,5" << false << false << "1,5";
        QTest::newRow("blank inside") << "1 000" << false << false << "1 000";
        QTest::newRow("comma, decimal") << "2,5" << true << true << "2,5";
        // Only here does the text change: in a decimal field an accepted point is rewritten to a
        // comma in place.
        QTest::newRow("point becomes a comma") << "2.5" << true << true << "2,5";
        // A trailing comma passes, so a value can be pasted or dropped partly typed.
        QTest::newRow("trailing comma while typing") << "2," << true << true << "2,";
        QTest::newRow("minus, decimal") << "-8" << true << false << "-8";
        QTest::newRow("plus, decimal") << "+8" << true << false << "+8";
        QTest::newRow("exponent") << "1e9" << true << false << "1e9";
        QTest::newRow("two commas") << "1,2,3" << true << false << "1,2,3";
        QTest::newRow("letters") << "abc" << true << false << "abc";
    }
    void textThatMayStandInAField()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(bool, acceptable);
        QFETCH(QString, stands);
        QCOMPARE(field_number::acceptable(text, decimal), acceptable);
        // The text is compared after the call because acceptable may rewrite its argument. Every
        // other row expects the text unchanged, even when it is refused.
        QCOMPARE(text, stands);
    }

    void readingAtSaving_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        // The same refusal text stands for whole and decimal negatives, and for the Unicode minus
        // sign.
        const QString negative = "Поле «Брак» не может быть отрицательным!";
        QTest::newRow("whole") << "3" << false << 3.0 << "";
        // Surrounding blanks are trimmed before a whole number is read.
        QTest::newRow("whole with blanks") << " 3 " << false << 3.0 << "";
        QTest::newRow("zero") << "0" << false << 0.0 << "";
        // The maximum is inclusive: 24 passes and 25 is refused.
        QTest::newRow("the maximum") << "24" << false << 24.0 << "";
        QTest::newRow("above the maximum")
            << "25" << false << 0.0 << "Поле «Брак» не может быть больше 24!";
        // A number too long for an integer is refused as above the maximum, not as malformed text.
        QTest::newRow("more digits than a number holds")
            << "99999999999999999999" << false << 0.0 << "Поле «Брак» не может быть больше 24!";
        QTest::newRow("negative whole") << "-5" << false << 0.0 << negative;
        QTest::newRow("unicode minus") << "−5" << true << 0.0 << negative;
        // A plus sign is refused as not a whole number; it is not read as a sign.
        QTest::newRow("plus sign")
            << "+5" << false << 0.0 << "\"+5\" не является целым числом (Брак)";
        QTest::newRow("letters") << "abc" << false << 0.0
                                 << "\"abc\" не является целым числом (Брак)";
        QTest::newRow("decimal comma") << "12,5" << true << 12.5 << "";
        QTest::newRow("decimal point") << "12.5" << true << 12.5 << "";
        QTest::newRow("negative decimal") << "-0,5" << true << 0.0 << negative;
        // Exponents and inf are refused in decimal fields, even where a general number parser
        // would read them.
        QTest::newRow("exponent") << "1e1" << true << 0.0 << "\"1e1\" не является числом (Брак)";
        QTest::newRow("infinity") << "inf" << true << 0.0 << "\"inf\" не является числом (Брак)";
        QTest::newRow("comma alone") << "," << true << 0.0 << "\",\" не является числом (Брак)";
        QTest::newRow("above the maximum, decimal")
            << "24,5" << true << 0.0 << "Поле «Брак» не может быть больше 24!";
    }
    void readingAtSaving()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        // Both readers take the text, the field's name used in the refusal, and the maximum, 24
        // here.
        const field_number::Reading reading = decimal ? field_number::readDecimal(text, "Брак", 24)
                                                      : field_number::readWhole(text, "Брак", 24);
        // An accepted reading has no refusal, so value_or turns it into the empty string these
        // rows expect.
        QCOMPARE(reading.refusal.value_or(QString()), refusal);
        // A refused reading carries 0 as its value.
        QCOMPARE(reading.value, value);
    }
};

QTEST_APPLESS_MAIN(TestFieldNumber)
#include "tst_FieldNumber.moc"
