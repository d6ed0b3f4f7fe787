#pragma once

#include "ListWindow.h"

#include <optional>

struct AppContext;
class QPushButton;

// What a pick hands back; a pick from an empty list hands back an empty mark and id 0.
struct ProductPick {
    QString mark;
    int id = 0;
};

// The product list, used as a picker by the price dialog. A double-click picks.
class ProductListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit ProductListWindow(AppContext& context, QWidget* parent = nullptr);

    // Pick mode with the products open and an empty search field shown;
    // afterwards the field is hidden and the products closed. Empty without a pick.
    std::optional<ProductPick> pickProduct();

    void DBGrid1DblClick();

    QPushButton* Button4;

private:
    std::optional<ProductPick> m_pick;
};
