#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace db {
class Query;
}

// Keys of a list's search field: Up and Down move the list's current row.
// A list that swallows every key press of its field leaves typed characters
// and Backspace to the field and keeps Enter, Esc and Tab for the dialog.
class SearchKeyFilter : public QObject {
    Q_OBJECT
public:
    enum class Swallow { ArrowsOnly, EveryKeyDown };

    SearchKeyFilter(db::Query& query, Swallow swallow, QObject* parent);
    // For a field over whichever of several queries is on show at the time.
    SearchKeyFilter(std::function<db::Query&()> query, Swallow swallow, QObject* parent);

    // Whether a key press that is not Up or Down reaches the field.
    static bool passesToField(const QKeyEvent& event, Swallow swallow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<db::Query&()> m_query;
    Swallow m_swallow;
};
