#include "TestApp.h"
#include "TestDatabase.h"
#include "app/ProgramWindows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {
QWidget* windowNamed(const QString& formName)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == formName)
            return window;
    }
    return nullptr;
}

// What a screen reader says a control is for. On Linux Qt announces a drop-down
// list's chosen item as its name; what the list is for comes from its label or
// its own accessible name.
QString purposeOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (qobject_cast<QComboBox*>(widget)) {
        if (!widget->accessibleName().isEmpty())
            return widget->accessibleName();
        const auto labels = iface->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return iface->text(QAccessible::Name);
}

bool saysSomething(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar ch) { return ch.isLetter(); });
}

// The parts of a composite control (a date picker's text, a grid's cells) are
// announced as part of it.
bool isPartOfAnotherControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractItemView*>(up))
            return true;
    }
    return false;
}
} // namespace

// What a screen reader finds in the program's windows.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        m_admin.exec("delete from accounts_dep.ver");
        m_app = std::make_unique<TestApp>();
        m_app->logIn();
        m_windows = std::make_unique<ProgramWindows>(m_app->context, QString(), QString());
    }
    void cleanup()
    {
        m_windows.reset();
        m_app.reset();
    }

    void everyControlSaysWhatItIs_data()
    {
        QTest::addColumn<QString>("form");
        for (const char* form :
             {"TForm23", "TForm1", "TForm11", "TForm24", "TForm3", "TForm5", "TForm8", "TForm9",
              "TForm4", "TForm10", "TForm22", "TForm19", "TForm18", "SettingsDialog"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    // Every control the keyboard reaches has a name that tells it from the others:
    // its label's text, its own caption, or a name given where no label is shown.
    void everyControlSaysWhatItIs()
    {
        QFETCH(QString, form);
        QWidget* window = windowNamed(form);
        QVERIFY2(window, qPrintable(form));
        QStringList unnamed;
        int controls = 0;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->window() != window || widget->focusPolicy() == Qt::NoFocus ||
                !widget->isVisibleTo(window) || isPartOfAnotherControl(widget, window))
                continue;
            ++controls;
            if (!saysSomething(purposeOf(widget)))
                unnamed << widget->objectName() + QLatin1Char('(') +
                               QString::fromLatin1(widget->metaObject()->className()) +
                               QStringLiteral(") \"") + purposeOf(widget) + QLatin1Char('"');
        }
        QVERIFY(controls > 0);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void loginFieldsAreNamedByTheirLabels()
    {
        QCOMPARE(purposeOf(m_windows->login.Edit1), QStringLiteral("Логин"));
        QCOMPARE(purposeOf(m_windows->login.Edit2), QStringLiteral("Пароль"));
    }

    void hiddenColumnsAreNotExposed_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("journal, the bonus hidden")
            << "TForm1"
            << "DBGrid2"
            << QStringList{"Фамилия И.О.", "Марка изделия", "Операция",   "Вид",        "Цвет",
                           "Часы",         "Кол-во",        "Брак",       "Итого (р.)", "OK",
                           "Заведен",      "№ ЗВП",         "Исправление"};
        QTest::newRow("operations, the keys hidden")
            << "TForm4"
            << "DBGrid1" << QStringList{"Марка", "Опреция", "Цена (min)", "Вид", "Нормы (шт.)"};
        QTest::newRow("brigade, the key hidden")
            << "TForm11"
            << "DBGrid2" << QStringList{"Фамилия Имя Отчество", "Часы", "КТУ"};
    }
    // A screen reader reads a grid's columns from its table interface: a column
    // hidden on the screen must not be read out.
    void hiddenColumnsAreNotExposed()
    {
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QStringList, titles);
        auto* view = windowNamed(form)->findChild<QTableView*>(grid);
        QVERIFY(view);
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(view)->tableInterface();
        QVERIFY(table);
        QStringList described;
        for (int column = 0; column < table->columnCount(); ++column)
            described << table->columnDescription(column);
        QCOMPARE(described, titles);
    }

private:
    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ProgramWindows> m_windows;
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
