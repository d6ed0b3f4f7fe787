/*
 * Narrows the shown shift's query to worker names that begin with the typed text, as the text
 * changes. While text is present, m_narrowed holds a db::ScopedQueryView made before the first
 * narrowing. That view is dropped when the text empties or another query is followed. Two event
 * filters sit on the field: SearchKeyFilter for the arrow keys, and this object for Esc and Enter.
 */
#include "JournalSearch.h"

#include "core/ErrorGuard.h"
#include "db/Query.h"
#include "ui/PrefixSearch.h"
#include "ui/SearchKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QString workerName = QStringLiteral("fio");
}

JournalSearch::JournalSearch(QLineEdit& field, QWidget& grid, ErrorGuard& guard)
    : m_field(field)
    , m_grid(grid)
    , m_guard(guard)
{
    // The getter is called at each key press, so the filter always works on whichever query
    // follow() last set.
    m_field.installEventFilter(new SearchKeyFilter([this]() -> db::Query& { return *m_query; },
                                                   SearchKeyFilter::Swallow::ArrowsOnly, this));
    // Installed last, so it sees Esc and Enter first.
    m_field.installEventFilter(this);
    // Narrowing runs inside the error guard, so an error raised while filtering is handled there
    // instead of escaping the signal.
    connect(&m_field, &QLineEdit::textChanged, this, [this] { m_guard.run([this] { apply(); }); });
}

void JournalSearch::follow(db::Query& query)
{
    if (m_query == &query)
        return;
    // The view over the old query is dropped before the switch. The current text is then applied
    // afresh to the new query.
    m_narrowed.reset();
    m_query = &query;
    apply();
}

void JournalSearch::apply()
{
    if (!m_query)
        return;
    const QString typed = m_field.text();
    if (typed.isEmpty()) {
        m_narrowed.reset();
        return;
    }
    // The view is made only at the first letter of a run of typing. It therefore captures the
    // query as it was before any narrowing, not an already narrowed state.
    if (!m_narrowed)
        m_narrowed.emplace(*m_query);
    applyPrefixSearch(*m_query, workerName, typed);
}

bool JournalSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Until a query is followed, Esc and Enter pass through untouched.
    if (watched == &m_field && event->type() == QEvent::KeyPress && m_query) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Escape) {
            // Never on to the journal, where Esc would end the program.
            m_field.clear();
            return true;
        }
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_grid.setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
