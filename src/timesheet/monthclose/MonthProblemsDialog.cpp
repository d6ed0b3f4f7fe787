/*
 * A modal table of a month's problems, one row per MonthProblem in the order given, with each
 * row's date kept in m_dates. Picking a row by double-click or the show button records
 * ShowInJournal and that date, then accepts. The close button records Close and accepts, and
 * cancel rejects with the choice left at Cancel. The caller reads choice() and chosenDate() once
 * exec returns.
 */
#include "monthclose/MonthProblemsDialog.h"

#include "rules/NumberFormat.h"
#include "ui/NamedButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString shiftText(int shift)
{
    // Shift 4 gets its own label instead of a number; 0, used for a day over 24 hours, reads as
    // all shifts.
    if (shift == 4)
        return QStringLiteral("Переработка");
    return shift > 0 ? QStringLiteral("Смена №%1").arg(shift) : QStringLiteral("Все смены");
}

QString problemText(const MonthProblem& problem)
{
    return problem.kind == MonthProblem::Kind::Unaccepted
               ? QStringLiteral("Запись не принята")
               : QStringLiteral("Больше 24 часов за день");
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Selectable and enabled but not editable, so rows can be chosen but never typed into.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

MonthProblemsDialog::MonthProblemsDialog(int year, int month,
                                         const std::vector<MonthProblem>& problems, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MonthProblemsDialog"));
    setWindowTitle(QStringLiteral("Закрытие месяца"));
    LabelProblems =
        new QLabel(QStringLiteral("В месяце %1 не всё в порядке. Строку можно открыть в журнале.")
                       .arg(month_closing::monthText(year, month)),
                   this);
    LabelProblems->setObjectName(QStringLiteral("LabelProblems"));

    // The row count is fixed from problems up front, so grid row i, problems[i] and m_dates[i]
    // always refer to the same problem.
    GridProblems = new QTableWidget(int(problems.size()), 5, this);
    GridProblems->setObjectName(QStringLiteral("GridProblems"));
    GridProblems->setAccessibleName(QStringLiteral("Замечания"));
    GridProblems->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Рабочий"),
                                             QStringLiteral("Смена"), QStringLiteral("Часы"),
                                             QStringLiteral("Замечание")});
    GridProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    GridProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProblems->verticalHeader()->hide();
    for (int row = 0; row < int(problems.size()); ++row) {
        const MonthProblem& problem = problems[size_t(row)];
        m_dates.push_back(problem.date);
        GridProblems->setItem(row, 0, cell(rules::formatDate(problem.date)));
        GridProblems->setItem(row, 1, cell(problem.workerName));
        GridProblems->setItem(row, 2, cell(shiftText(problem.shift)));
        GridProblems->setItem(row, 3, cell(QString::number(problem.hours)));
        GridProblems->setItem(row, 4, cell(problemText(problem)));
    }
    GridProblems->resizeColumnsToContents();
    GridProblems->horizontalHeader()->setStretchLastSection(true);
    // Row 0 is preselected so the default show button works at once; with no problems there is no
    // current row, and showLine ignores the resulting -1.
    if (!problems.empty())
        GridProblems->selectRow(0);

    ButtonShow = namedButton(this, "ButtonShow", QStringLiteral("Показать в журнале"));
    ButtonClose = namedButton(this, "ButtonClose", QStringLiteral("Закрыть месяц…"));
    ButtonCancel = namedButton(this, "ButtonCancel", QStringLiteral("Отмена"));
    // As the default button, it is the one Enter presses, not the close button.
    ButtonShow->setDefault(true);

    connect(GridProblems, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { showLine(row); });
    connect(ButtonShow, &QPushButton::clicked, this,
            [this] { showLine(GridProblems->currentRow()); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Close;
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonShow);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelProblems);
    layout->addWidget(GridProblems, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}

void MonthProblemsDialog::showLine(int row)
{
    // Rejects -1 (no current row) and any row past the list, leaving the dialog open.
    if (row < 0 || row >= int(m_dates.size()))
        return;
    m_choice = Choice::ShowInJournal;
    m_date = m_dates[size_t(row)];
    accept();
}
