/*
 * Carries out the MessageService questions and errors as modal QMessageBox dialogs over the active
 * window. Each call blocks until the user answers.
 */
#include "WidgetMessageService.h"

#include <QApplication>
#include <QMessageBox>

void WidgetMessageService::showError(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool WidgetMessageService::askDelete(const QString& text)
{
    return askQuestion(text, QStringLiteral("Удаление"));
}

bool WidgetMessageService::askQuestion(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // No is the default, so pressing Enter never confirms.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
