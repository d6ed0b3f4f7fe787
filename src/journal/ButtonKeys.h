#pragma once

#include <QObject>

class QAbstractItemView;
class QKeySequence;
class QPushButton;
class QWidget;

// Keys that press a window's buttons. A key does exactly what a click on its
// button does, with the same questions, and nothing while the button is
// disabled or hidden; the button's tooltip names its key.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ButtonKeys(QWidget& window);

    // `keyName` as the tooltip shows it: "Добавить (Insert)".
    void bind(QPushButton& button, const QKeySequence& key, const QString& keyName);
    // Enter (either one) on a row of the grid presses the button.
    void bindEnter(QAbstractItemView& grid, QPushButton& button);

    // Presses the button as its key does: only when it can be clicked.
    static void press(QPushButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QAbstractItemView* m_grid = nullptr;
    QPushButton* m_enterButton = nullptr;
};
