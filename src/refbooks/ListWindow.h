#pragma once

#include "ui/QueryModel.h"
#include "ui/SearchKeyFilter.h"

#include <QDialog>
#include <QList>

struct AppContext;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Query;
}

// 0 management, opened from the journal's menu; 1 pick, opened by another window.
enum class ListMode { Management = 0, Pick = 1 };

// What every list window shares: a search field above a grid over one shared
// query, Up and Down in the field moving the list, the search filtering the
// fetched rows by a prefix, activation through the error display, and in
// management mode the query closed when the window closes.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        const char* formName;
        QString title;
        QList<ui::GridColumn> columns;
        SearchKeyFilter::Swallow keys;
        QString searchField; // the field a typed prefix is matched against
    };

    virtual void FormActivate();
    virtual void Edit1Change();

    ListMode Mode = ListMode::Management;

    QLineEdit* Edit1;
    QTableView* DBGrid1;

protected:
    ListWindow(AppContext& context, db::Query& query, const Setup& setup, QWidget* parent);

    // The search row (the field, then `besideSearch` if any), the grid, and a row
    // of buttons with `exitButton` at the right; the search field comes first in
    // the tab order.
    void layOut(QWidget* besideSearch, const QList<QPushButton*>& buttons, QPushButton* exitButton,
                QSize size);

    void showEvent(QShowEvent* event) override;

    AppContext& m_ctx;
    db::Query& m_query;

private:
    QString m_searchField;
};
