#include "LookupCombo.h"

#include "db/Query.h"
#include "ui/QueryModel.h"

#include <QWheelEvent>

LookupCombo::LookupCombo(db::Query& query, const QString& listField, const QString& keyField,
                         QWidget* parent)
    : QComboBox(parent)
    , m_query(query)
    , m_keyField(keyField)
{
    setModel(new ui::QueryModel(query, {{listField, QString()}}, this));
    setModelColumn(0);
    setCurrentIndex(-1);
    // After the model's own reset handling, which would show the first row.
    connect(&query, &db::Query::resetDone, this, &LookupCombo::showKey);
    connect(&query, &db::Query::rowsReordered, this, &LookupCombo::showKey);
    connect(this, &QComboBox::activated, this, &LookupCombo::choose);
}

void LookupCombo::setKey(const QVariant& key)
{
    const bool none = key.isNull() || key.toString() == QStringLiteral("0");
    m_key = none ? QVariant() : key;
    showKey();
}

qlonglong LookupCombo::keyNumber() const
{
    return m_key.isNull() ? 0 : qRound64(m_key.toDouble());
}

void LookupCombo::showKey()
{
    int row = -1;
    // A list without the key field (not open yet) shows nothing chosen.
    if (!m_key.isNull() && m_query.fieldIndex(m_keyField) >= 0 && m_query.locate(m_keyField, m_key))
        row = m_query.rowNumber() - 1;
    const QSignalBlocker quiet(this);
    setCurrentIndex(row);
}

void LookupCombo::choose(int row)
{
    const int column = m_query.fieldIndex(m_keyField);
    if (row < 0 || column < 0 || !m_query.goToRow(row + 1))
        return;
    m_key = m_query.valueAt(row, column);
    emit chosen();
}

void LookupCombo::wheelEvent(QWheelEvent* event)
{
    // The wheel steps through the entries only while the list has the focus,
    // one entry a notch, as the arrow keys do.
    if (!hasFocus() || count() == 0) {
        event->ignore();
        return;
    }
    const int step = event->angleDelta().y() < 0 ? 1 : -1;
    const int row = std::clamp(currentIndex() + step, 0, count() - 1);
    event->accept();
    if (row == currentIndex())
        return;
    setCurrentIndex(row);
    emit activated(row);
}
