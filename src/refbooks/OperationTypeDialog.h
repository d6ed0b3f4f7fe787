#pragma once

#include <QDialog>

struct AppContext;
class QLineEdit;
class QPushButton;

// Enters a new operation type or renames the current one of the type list.
class OperationTypeDialog : public QDialog {
    Q_OBJECT
public:
    enum EntryMode { New = 1, Change = 2 };

    explicit OperationTypeDialog(AppContext& context, QWidget* parent = nullptr);

    void Button1Click(); // "Записать"

    int Mode = New;

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
};
