#pragma once

#include <QComboBox>
#include <QVariant>

namespace db {
class Query;
}

// A drop-down list over a query that shows one field and holds the key of the
// chosen row. The key is the combo's value: it survives the query's reloads and
// filters, and the combo shows nothing while no visible row has it. The
// query's current row follows the chosen entry.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(db::Query& query, const QString& listField, const QString& keyField,
                QWidget* parent = nullptr);

    db::Query& query() const { return m_query; }
    // Null when nothing is chosen.
    QVariant key() const { return m_key; }
    // A null key or 0 chooses nothing.
    void setKey(const QVariant& key);
    // The key as the record stores it: 0 when nothing is chosen.
    qlonglong keyNumber() const;

signals:
    // The operator chose an entry: from the open list, with the arrow keys or the wheel.
    void chosen();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void choose(int row);
    void showKey();

    db::Query& m_query;
    QString m_keyField;
    QVariant m_key;
};
