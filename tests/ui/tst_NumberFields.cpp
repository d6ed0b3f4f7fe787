/*
 * Checks that number_fields::makeWhole and makeDecimal keep a QLineEdit to unsigned digits, with a
 * decimal comma in the decimal case. Text is entered in every way an operator can: typing, Ctrl+V,
 * the context menu's paste, drag-and-drop and, where the platform has one, the selection
 * clipboard. The two helpers imitate the context-menu paste and the drop by sending the same
 * events Qt would. decimal_input::require and requireWhole are checked separately: they read saved
 * text and throw ConversionError with a message naming the field.
 */
#include "db/DatabaseError.h"
#include "ui/NumberFields.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {
// Drops text onto a field as a drag from another program would.
void dropText(QLineEdit& edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    // Drop in the middle of the field. The enter and move events must come before the drop, or the
    // field will not accept it.
    const QPointF at(edit.width() / 2.0, edit.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
}

// Pastes through the field's own context menu, as the operator does.
void pasteFromTheContextMenu(QLineEdit& edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    // The line edit opens its menu as a popup, so the menu is found as the active popup widget.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Accelerator ampersands are stripped. Both the English and the Russian label are
        // accepted, so the helper works whether or not translations are installed.
        const QString text = action->text().remove(u'&');
        if (text.startsWith(QStringLiteral("Paste")) || text.startsWith(QStringLiteral("Вставить")))
            paste = action;
    }
    QVERIFY(paste);
    paste->trigger();
    menu->close();
}
} // namespace

class TestNumberFields : public QObject {
    Q_OBJECT
private slots:
    void typedKeys_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stands");
        // "1a2.,-3 " keeps only its digits, giving "123". In the decimal row the minus, the
        // letters and the "e" are dropped, and the point becomes a comma: "-1a2.5e" gives "12,5".
        QTest::newRow("whole") << false << "1a2.,-3 "
                               << "123";
        QTest::newRow("decimal") << true << "-1a2.5e"
                                 << "12,5";
    }
    void typedKeys()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, keys);
        QFETCH(QString, stands);
        QLineEdit edit;
        decimal ? number_fields::makeDecimal(edit) : number_fields::makeWhole(edit);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), stands);
        // Backspace must still delete one character normally after the filtering.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), stands.chopped(1));
    }

    // Whatever way text comes in besides typing, a sign or letters never stand.
    void pastedAndDroppedText_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stands");
        // Text that breaks the rules is refused whole, leaving the "7" in place. Allowed text is
        // inserted at the cursor, so "5" gives "75" and ".5" gives "7,5".
        QTest::newRow("negative rejects") << false << "-5"
                                          << "7";
        QTest::newRow("negative hours") << false << "-8"
                                        << "7";
        QTest::newRow("letters") << false << "12 шт"
                                 << "7";
        QTest::newRow("digits join in") << false << "5"
                                        << "75";
        QTest::newRow("negative quantity") << true << "-2,5"
                                           << "7";
        QTest::newRow("exponent") << true << "1e9"
                                  << "7";
        QTest::newRow("a point is taken as the comma") << true << ".5"
                                                       << "7,5";
    }
    void pastedAndDroppedText()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, text);
        QFETCH(QString, stands);

        QLineEdit edit;
        decimal ? number_fields::makeDecimal(edit) : number_fields::makeWhole(edit);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        QApplication::clipboard()->setText(text);
        QCOMPARE(QApplication::clipboard()->text(), text);
        edit.setText("7");
        // The cursor goes to the end so pasted text is appended after the existing "7".
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), stands);

        edit.setText("7");
        edit.end(false);
        pasteFromTheContextMenu(edit);
        QCOMPARE(edit.text(), stands);

        edit.setText("7");
        edit.end(false);
        dropText(edit, text);
        // Commas are ignored here, so for a drop only the digits and their order are checked.
        QCOMPARE(edit.text().remove(u','), QString(stands).remove(u','));

        // Only platforms with a selection clipboard, such as X11, support a middle-click paste, so
        // elsewhere this path is skipped.
        if (QApplication::clipboard()->supportsSelection()) {
            QApplication::clipboard()->setText(text, QClipboard::Selection);
            edit.setText("7");
            edit.end(false);
            QTest::mouseClick(&edit, Qt::MiddleButton);
            QCOMPARE(edit.text(), stands);
        }
    }

    void savingReadsNoSign()
    {
        // Surrounding spaces are trimmed and the comma is read as the decimal separator, so " 12,5
        // " gives 12.5.
        QCOMPARE(decimal_input::require(" 12,5 ", "Кол-во"), 12.5);
        QCOMPARE(decimal_input::requireWhole("8", "Время"), 8);
        try {
            (void)decimal_input::requireWhole("-8", "Время");
            QFAIL("a negative whole number was read");
        } catch (const db::ConversionError& e) {
            // The message names the field given as the second argument.
            QCOMPARE(e.message(), QStringLiteral("Поле «Время» не может быть отрицательным!"));
        }
        try {
            (void)decimal_input::require("1,2,3", "min Цена");
            QFAIL("a malformed number was read");
        } catch (const db::ConversionError& e) {
            // The message quotes the rejected text and names the field in parentheses.
            QCOMPARE(e.message(), QStringLiteral("\"1,2,3\" не является числом (min Цена)"));
        }
    }
};

QTEST_MAIN(TestNumberFields)
#include "tst_NumberFields.moc"
