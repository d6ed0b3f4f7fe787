#include "NormGrid.h"

#include "NormTableModel.h"
#include "core/ErrorGuard.h"
#include "core/MessageService.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

NormGrid::NormGrid(ErrorGuard& guard, MessageService& messages, NormTableModel& model,
                   std::function<int()> operationId, QWidget* parent)
    : QTableView(parent)
    , m_guard(guard)
    , m_messages(messages)
    , m_model(model)
    , m_operationId(std::move(operationId))
{
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    horizontalHeader()->setFont(titleFont);
    verticalHeader()->setVisible(true); // the row indicator marks the new row with "*"
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

QWidget* NormGrid::cellEditor() const
{
    return state() == EditingState && m_editIndex.isValid() ? indexWidget(m_editIndex) : nullptr;
}

void NormGrid::discardEditor()
{
    QWidget* editor = cellEditor();
    if (!editor)
        return;
    m_editIndex = QPersistentModelIndex();
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool NormGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    if (editing && state() == EditingState)
        m_editIndex = index;
    return editing;
}

void NormGrid::commitData(QWidget* editor)
{
    // The error message takes the focus from the editor: that is no second leave.
    if (m_checking)
        return;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !m_editIndex.isValid())
        return;
    const QString text = line->text();
    // One key or click can leave the cell twice (the grid takes the focus, then
    // moves): the same refused text is refused once more without a second message.
    if (editor == m_refusedNow && text == m_refusedText) {
        m_refused = editor;
        return;
    }
    const int row = m_editIndex.row();
    const int column = m_editIndex.column();
    m_checking = true;
    auto written = NormTableModel::Write::Unchanged;
    const bool taken = m_guard.run([&] {
        const QVariant value = m_model.convert(column, text);
        written = m_model.write(row, column, value, m_operationId());
    });
    m_checking = false;
    // A row another operator deleted goes at the next re-read like a written one.
    m_written = m_written || written != NormTableModel::Write::Unchanged;
    if (written == NormTableModel::Write::RowGone)
        m_messages.showError(
            QStringLiteral("Строка норм уже удалена другим оператором. Изменения не сохранены."));
    if (taken)
        return;
    m_refused = editor;
    m_refusedNow = editor;
    m_refusedText = text;
    QTimer::singleShot(0, this, [this] { m_refusedNow = nullptr; });
}

void NormGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_checking)
        return;
    if (editor == m_refused) {
        m_refused = nullptr;
        editor->setFocus();
        return;
    }
    m_editIndex = QPersistentModelIndex();
    if (!m_written) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // No editor opens on the next cell before the rows are re-read: the
    // written row may move.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (m_inCurrentChange)
        return; // the change of the current cell re-reads when it is done
    if (!m_guard.run([this] { reloadIfWritten(); }))
        return;
    if (hint == QAbstractItemDelegate::EditNextItem)
        setCurrentIndex(moveCursor(MoveNext, Qt::NoModifier));
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        setCurrentIndex(moveCursor(MovePrevious, Qt::NoModifier));
}

void NormGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    const QPersistentModelIndex editing = m_editIndex;
    m_inCurrentChange = true;
    QTableView::currentChanged(current, previous);
    m_inCurrentChange = false;
    if (editing.isValid() && m_editIndex == editing && cellEditor()) {
        // The editor's value was refused: the cell stays current and in edit.
        selectionModel()->setCurrentIndex(editing, QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (previous.isValid() && current.row() != previous.row() && m_model.isNewRow(previous.row()))
        m_model.dropNewRow();
    m_guard.run([this] { reloadIfWritten(); });
}

void NormGrid::mousePressEvent(QMouseEvent* event)
{
    // A click on another cell leaves the edited one: its value is written first,
    // and a refused value keeps the cell in edit and the click goes nowhere.
    if (cellEditor() && indexAt(event->position().toPoint()) != m_editIndex && !commitEditor()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void NormGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && current.isValid() &&
        current.row() == m_model.rowCount() - 1 && !m_model.isNewRow(current.row())) {
        const int row = m_model.appendNewRow();
        setCurrentIndex(m_model.index(row, current.column()));
        // A refused value in the last row keeps the cursor there: no new row then.
        if (!m_model.isNewRow(currentIndex().row()))
            m_model.dropNewRow();
        return;
    }
    QTableView::keyPressEvent(event);
}

void NormGrid::reloadIfWritten()
{
    if (!m_written)
        return;
    m_written = false;
    reload();
}

void NormGrid::reload()
{
    const QModelIndex current = currentIndex();
    const bool onNewRow = current.isValid() && m_model.isNewRow(current.row());
    const int id = current.isValid() ? m_model.idAt(current.row()) : 0;
    const int column = current.isValid() ? current.column() : 0;
    m_editIndex = QPersistentModelIndex();
    m_model.reload();
    int row = onNewRow ? m_model.newRow() : m_model.rowOfId(id);
    if (row < 0)
        row = 0;
    if (row < m_model.rowCount())
        setCurrentIndex(m_model.index(row, column));
}

bool NormGrid::commitEditor()
{
    QWidget* editor = cellEditor();
    if (!editor)
        return true;
    commitData(editor);
    if (editor == m_refused) {
        m_refused = nullptr;
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}
