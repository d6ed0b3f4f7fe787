#pragma once

#include "EntryMode.h"

#include <QDialog>

struct AppContext;
class OperationTypesWindow;
class ProductListWindow;
class QComboBox;
class QLineEdit;
class QPushButton;

// Creates an operation (product, type, kind and its minimum price) or changes
// the product, type and kind of the current operation of the list.
class PriceDialog : public QDialog {
    Q_OBJECT
public:
    PriceDialog(AppContext& context, ProductListWindow& products, OperationTypesWindow& types,
                QWidget* parent = nullptr);

    // Fill the dialog for "Добавить" and for "Изменить" (from the current operation).
    void startNew();
    void startChange();

    void Button1Click(); // "Записать"
    void Button3Click(); // product picker
    void Button4Click(); // operation type picker

    EntryMode Mode = EntryMode::New;
    // Set only by the pickers and by startChange().
    int ChosenTypeId = 0;
    int ChosenProductId = 0;

    QLineEdit* Edit1;
    QPushButton* Button3;
    QLineEdit* Edit2;
    QPushButton* Button4;
    QComboBox* ComboBox1;
    QLineEdit* Edit3;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    AppContext& m_ctx;
    ProductListWindow& m_products;
    OperationTypesWindow& m_types;
};
