#pragma once

#include "EntryMode.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;

// Enters a new operation type or renames the current one of the type list.
class OperationTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit OperationTypeDialog(AppContext& context, QWidget* parent = nullptr);

    // The two ways the dialog starts: empty for a new type, or with the name to change.
    void startNew();
    void startChange(const QString& name);

    void Button1Click(); // "Записать"

    EntryMode Mode = EntryMode::New;

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
};
