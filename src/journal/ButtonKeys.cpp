/*
 * Lets keys press a window's buttons. bind() adds a window-wide shortcut for each button, and
 * bindEnter() watches one grid's key presses for Enter. Both go through press(), which clicks only
 * a button that is enabled and visible. Each binding also writes the key's name into the button's
 * tooltip.
 */
#include "ButtonKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

namespace {
void nameKeyInTooltip(QPushButton& button, const QString& keyName)
{
    // The tooltip is built from the button's text at binding time, e.g. "Добавить (Insert)".
    button.setToolTip(QStringLiteral("%1 (%2)").arg(button.text(), keyName));
}
} // namespace

ButtonKeys::ButtonKeys(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
}

void ButtonKeys::press(QPushButton& button)
{
    if (button.isEnabled() && button.isVisible())
        button.click();
}

void ButtonKeys::bind(QPushButton& button, const QKeySequence& key, const QString& keyName)
{
    // The shortcut is parented to the window, so it lives as long as the window. WindowShortcut
    // makes it fire while the window is active, whichever child has the focus.
    auto* shortcut = new QShortcut(key, &m_window);
    shortcut->setContext(Qt::WindowShortcut);
    QPushButton* target = &button;
    connect(shortcut, &QShortcut::activated, this, [target] { press(*target); });
    nameKeyInTooltip(button, keyName);
}

void ButtonKeys::bindEnter(QAbstractItemView& grid, QPushButton& button)
{
    m_grid = &grid;
    m_enterButton = &button;
    grid.installEventFilter(this);
    nameKeyInTooltip(button, QStringLiteral("Enter"));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_enterButton) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_grid->currentIndex().isValid())
                press(*m_enterButton);
            // A plain Enter is consumed even when there is no current row, so it never reaches the
            // grid's own handling.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
