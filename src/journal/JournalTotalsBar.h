#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace db {
class Query;
}

// The line under the journal grid: the number of records, the hours and the
// money of the rows the grid shows, kept up to date through every reload,
// search and sort of the shown shift's query.
class JournalTotalsBar : public QWidget {
    Q_OBJECT
public:
    explicit JournalTotalsBar(QWidget* parent);

    // The query of the shift on show.
    void follow(db::Query& query);

    QLabel* LabelRecordCount;
    QLabel* LabelHours;
    QLabel* LabelMoney;

private:
    void recount();

    db::Query* m_query = nullptr;
    QMetaObject::Connection m_rowsChanged;
};
