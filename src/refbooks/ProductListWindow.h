#pragma once

#include <QDialog>

#include <optional>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;

// What a pick hands back; a pick from an empty list hands back an empty mark and id 0.
struct ProductPick {
    QString mark;
    int id = 0;
};

// The product list, used as a picker by the price dialog. A double-click picks.
class ProductListWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProductListWindow(AppContext& context, QWidget* parent = nullptr);

    // Pick mode with the products open and an empty search field shown;
    // afterwards the field is hidden and the products closed. Empty without a pick.
    std::optional<ProductPick> pickProduct();

    void FormActivate();
    void DBGrid1DblClick();
    void Edit1Change();

    int Mode = 1;

    QTableView* DBGrid1;
    QLineEdit* Edit1;
    QPushButton* Button4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    std::optional<ProductPick> m_pick;
};
