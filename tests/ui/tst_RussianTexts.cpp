/*
 * Checks that installRussianTexts makes Qt's standard button labels Russian, and makes the default
 * QLocale use a decimal comma, even when the system locale is C. initTestCase installs the texts
 * once, before every other test runs.
 */
#include "ui/RussianTexts.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

// Qt's own texts are Russian whatever the system locale (the tests run under C).
class TestRussianTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(installRussianTexts(*QCoreApplication::instance())); }

    void messageBoxButtonsAreRussian_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Да");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("Нет");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Отмена");
    }
    void messageBoxButtonsAreRussian()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QDialogButtonBox box;
        QPushButton* made = box.addButton(QDialogButtonBox::StandardButton(button));
        // Accelerator ampersands are removed before comparing labels.
        QCOMPARE(made->text().remove(u'&'), text);
    }

    void numbersShowADecimalComma()
    {
        // The default locale is expected to format 2.95 as "2,95" once the texts are installed.
        QCOMPARE(QLocale().toString(2.95, 'f', 2), QStringLiteral("2,95"));
    }
};

QTEST_MAIN(TestRussianTexts)
#include "tst_RussianTexts.moc"
