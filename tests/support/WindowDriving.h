#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `action` once `dialog` runs modally (opened by `open`), then closes the
// dialog if the action left it open, so that a failed check inside the action
// cannot leave the test waiting. Returns what `open` returns.
template <typename Open>
auto whileModal(QDialog& dialog, std::function<void()> action, Open open) -> decltype(open())
{
    QTimer::singleShot(0, &dialog, [&dialog, action = std::move(action)] {
        action();
        if (dialog.isVisible())
            dialog.reject();
    });
    return open();
}

// Double-clicks a grid where the given row is (or on its empty area when row < 0).
inline void doubleClickRow(QTableView& grid, int row)
{
    QPoint where(5, 5);
    if (row >= 0) {
        int column = 0;
        while (grid.isColumnHidden(column))
            ++column;
        where = grid.visualRect(grid.model()->index(row, column)).center();
    }
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, where);
}

// The texts of one column of a grid, top to bottom.
inline QStringList columnTexts(const QTableView& grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        texts << grid.model()->index(row, column).data().toString();
    return texts;
}

// Types text key by key as a keyboard would, any alphabet included.
inline void typeText(QWidget& widget, const QString& text)
{
    for (const QChar ch : text) {
        const int key = ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode()
                                                                    : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&widget, &release);
    }
}
