#pragma once

#include "history/HistoryReader.h"

#include <QWidget>
#include <memory>

class QToolButton;
class QTreeWidget;

// "История": the change history of the record in the editor, newest first,
// folded away under its title until the operator opens it.
class RecordHistory : public QWidget {
    Q_OBJECT
public:
    explicit RecordHistory(db::Connection& connection, QWidget* parent = nullptr);
    ~RecordHistory() override;

    // Reads and shows the record's entries; an empty list when the server
    // keeps no history.
    void load(int recordId);
    void clear();

    QToolButton* HistoryToggle;
    QTreeWidget* HistoryList;

private:
    void fill(const std::vector<HistoryEntry>& entries);

    std::unique_ptr<HistoryReader> m_reader;
};
