#pragma once

#include "ListWindow.h"

#include <optional>

struct AppContext;
class OperationTypeDialog;
class QPushButton;

// What a pick hands back; a pick from an empty list hands back an empty name and id 0.
struct OperationTypePick {
    QString name;
    int id = 0;
};

// The operation types: managed from the journal's menu, picked by the price dialog.
class OperationTypesWindow : public ListWindow {
    Q_OBJECT
public:
    OperationTypesWindow(AppContext& context, OperationTypeDialog& dialog,
                         QWidget* parent = nullptr);

    // Management mode with the types open; they close when the window closes.
    void prepareManagement();
    void openManagement(); // prepares and shows modally

    // Pick mode with an empty search field; afterwards the field is hidden,
    // the filter switched off and the types closed. Empty without a pick.
    std::optional<OperationTypePick> pickType();

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить" or "Выбрать", also a double-click
    void Button3Click(); // "Удалить"

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

private:
    void pick();
    void change();

    OperationTypeDialog& m_dialog;
    std::optional<OperationTypePick> m_pick;
};
