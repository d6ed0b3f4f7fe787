#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>

class ErrorGuard;
class MessageService;
class NormTableModel;

// The editable grid of the norms window. A changed cell is written when it is
// left and the rows are re-read, so the row moves to its place; a value that
// is not a number is refused and its cell stays in edit. Moving below the
// last row starts a new row; leaving a new row that got no value drops it.
class NormGrid : public QTableView {
    Q_OBJECT
public:
    NormGrid(ErrorGuard& guard, MessageService& messages, NormTableModel& model,
             std::function<int()> operationId, QWidget* parent = nullptr);

    using QTableView::edit;

    // Writes the cell being edited and closes its editor; false when its
    // value was refused (the editor stays open).
    bool commitEditor();
    // Closes the editor of the cell being edited without writing its text.
    void discardEditor();
    // The editor of the cell being edited, if any.
    QWidget* cellEditor() const;
    // Re-reads the rows and keeps the current cell on the same row.
    void reload();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reloadIfWritten();

    ErrorGuard& m_guard;
    MessageService& m_messages;
    NormTableModel& m_model;
    std::function<int()> m_operationId;
    QPersistentModelIndex m_editIndex;
    QWidget* m_refused = nullptr;   // an editor whose value was just refused
    QPointer<QWidget> m_refusedNow; // refused during the event being handled
    QString m_refusedText;
    bool m_checking = false; // a left cell is being checked and written
    bool m_inCurrentChange = false;
    bool m_written = false; // something was written since the last re-read
};
