#pragma once

#include "ListWindow.h"

#include <optional>

struct AppContext;
class NormsWindow;
class OperationFilterContext;
class PriceDialog;
class QCheckBox;
class QPushButton;

namespace db {
class Query;
}

// What a pick hands back to the record editor.
struct OperationPick {
    int productId = 0;   // i_id
    int operationId = 0; // id
    int kind = 0;        // NAIMEN
    double price = 0;    // cena: the lowest norm price
    QString text;        // "mark; type; kind"
};

// The operations with their count of norms and lowest norm price: managed from
// the journal's menu, picked by the record editor.
class OperationsWindow : public ListWindow {
    Q_OBJECT
public:
    OperationsWindow(AppContext& context, PriceDialog& priceDialog, NormsWindow& norms,
                     QWidget* parent = nullptr);

    // The record editor's requisition fields, read whenever the list filters;
    // none set reads as nothing chosen.
    void setFilterContext(const OperationFilterContext* context) { m_filterContext = context; }

    // Management mode with the operations open; they close when the window closes.
    void prepareManagement();
    void openManagement(); // prepares and shows modally

    // The record editor's operation picker: the list keeps to the chosen
    // requisition line's product (to none without a line) and starts on the
    // given operation, or on the first one. The filter is switched off
    // afterwards. Empty when nothing was picked.
    std::optional<OperationPick> pickOperation(std::optional<int> currentOperationId);

    void FormActivate() override;
    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить" or "Выбрать"
    void Button3Click(); // "Удалить"
    void Button5Click(); // "Excel"
    void DBGrid1DblClick();
    void Edit1Change() override;

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button5;
    QCheckBox* CheckBox1;
    QPushButton* Button4;

private:
    void buildControls();
    void pick();

    PriceDialog& m_priceDialog;
    NormsWindow& m_norms;
    db::Query* m_xlsRep;
    const OperationFilterContext* m_filterContext = nullptr;
    std::optional<OperationPick> m_pick;
};
