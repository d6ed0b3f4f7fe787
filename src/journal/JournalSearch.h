#pragma once

#include "db/ScopedQueryView.h"

#include <QObject>
#include <optional>

class ErrorGuard;
class QLineEdit;
class QWidget;

namespace db {
class Query;
}

// The search field above the journal grid. As in the reference lists, the
// shown shift's fetched rows narrow to the workers whose name begins with the
// typed text, and Up and Down in the field move the current row. Esc empties
// the field and Enter goes on to the grid. The shift queries are shared: the
// filter each had before the search comes back when the field is emptied,
// when another shift is shown and when the journal goes.
class JournalSearch : public QObject {
    Q_OBJECT
public:
    JournalSearch(QLineEdit& field, QWidget& grid, ErrorGuard& guard);

    // The query of the shift on show; the typed text narrows it instead.
    void follow(db::Query& query);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QLineEdit& m_field;
    QWidget& m_grid;
    ErrorGuard& m_guard;
    db::Query* m_query = nullptr;
    std::optional<db::ScopedQueryView> m_narrowed; // set while the text narrows m_query
};
