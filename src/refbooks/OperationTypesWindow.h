#pragma once

#include <QDialog>

#include <optional>

struct AppContext;
class OperationTypeDialog;
class QLineEdit;
class QPushButton;
class QTableView;

// What a pick hands back; a pick from an empty list hands back an empty name and id 0.
struct OperationTypePick {
    QString name;
    int id = 0;
};

// The operation types: managed from the journal's menu, picked by the price dialog.
class OperationTypesWindow : public QDialog {
    Q_OBJECT
public:
    enum ListMode { Management = 0, Pick = 1 };

    OperationTypesWindow(AppContext& context, OperationTypeDialog& dialog,
                         QWidget* parent = nullptr);

    // Management mode with the types open; they close when the window closes.
    void prepareManagement();
    void openManagement(); // prepares and shows modally

    // Pick mode with an empty search field; afterwards the field is hidden,
    // the filter switched off and the types closed. Empty without a pick.
    std::optional<OperationTypePick> pickType();

    void FormActivate();
    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить" or "Выбрать", also a double-click
    void Button3Click(); // "Удалить"
    void Edit1Change();

    int Mode = Management;

    QTableView* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QPushButton* Button4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pick();
    void change();

    AppContext& m_ctx;
    OperationTypeDialog& m_dialog;
    std::optional<OperationTypePick> m_pick;
};
