/*
 * The journal dialog for the four shift queries of one date. Radio buttons choose which shift's
 * model the grid shows, and the date field chooses the date for all four queries. Buttons, keys
 * and menu items act on the current shift, mostly through acting(), which first puts the listed
 * date back into the date field and then runs the action under the error guard. m_listedDate is
 * the date whose rows are loaded, and only LoadJournal changes it. The closed-month mark and the
 * role's access together decide which writing commands are enabled.
 */
#include "JournalWindow.h"

#include "AcceptanceDelegate.h"
#include "ButtonKeys.h"
#include "ClosedMonthMark.h"
#include "DayOff.h"
#include "JournalColumns.h"
#include "JournalSearch.h"
#include "JournalSort.h"
#include "JournalTotalsBar.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/ProgramLifetime.h"
#include "records/RecordActions.h"
#include "timesheet/TimesheetStore.h"
#include "ui/GridBinding.h"
#include "ui/NamedButton.h"
#include "ui/QueryModel.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
const QColor checkedShiftColour(0, 128, 0);
const QColor dayOffColour(255, 0, 0);

// Makes a widget bold on a filled background of the given colour, or removes that. The palette
// starts from the parent's, so an unmarked widget takes on the surrounding colours instead of
// keeping the old fill.
void setMarked(QWidget* widget, bool marked, const QColor& colour)
{
    QFont font = widget->font();
    font.setBold(marked);
    widget->setFont(font);
    widget->setAutoFillBackground(marked);
    QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
    if (marked) {
        palette.setColor(QPalette::Window, colour);
        // The widget's background role may differ from Window, so both colours are set.
        palette.setColor(widget->backgroundRole(), colour);
    }
    widget->setPalette(palette);
}
} // namespace

JournalWindow::JournalWindow(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_timesheet(std::make_unique<TimesheetStore>(context.data))
    , m_actions(std::make_unique<RecordActions>(context.data, context.messages, *m_timesheet))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Табель"));
    buildControls();
    buildMenu();
    // The search needs EditSearch and DBGrid2, so it comes after buildControls(). ShowShift(1)
    // below calls m_search->follow().
    m_search = std::make_unique<JournalSearch>(*EditSearch, *DBGrid2, m_ctx.guard);
    wireActions();
    bindKeys();

    // There is one model per shift, at index shift - 1. Switching shifts only swaps which model
    // the grid shows.
    for (int shift = 1; shift <= 4; ++shift)
        m_models[shift - 1] = new ui::QueryModel(m_ctx.data.smena(shift), journalColumns(), this);
    m_grid = new ui::GridBinding(*DBGrid2, this);
    m_grid->setModel(m_models[0]);
    // gridColumn() turns model column 10 ("ok") into its place in the view. The delegate is
    // parented to the grid.
    DBGrid2->setItemDelegateForColumn(m_grid->gridColumn(10), new AcceptanceDelegate(DBGrid2));
    // RadioButton1 was checked before its toggled handler was connected, so ShowShift(1) skips
    // setChecked here and no toggled handler runs.
    ShowShift(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 30 seconds the timer runs m_timerHandler, if one is set. It runs under the error guard
    // but without settleDate().
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (m_timerHandler)
            guarded(m_timerHandler);
    });
    Timer1->start();
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::buildControls()
{
    const auto makeRadio = [this](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    RadioButton1 = makeRadio("RadioButton1", QStringLiteral("Смена №1"));
    RadioButton2 = makeRadio("RadioButton2", QStringLiteral("Смена №2"));
    RadioButton3 = makeRadio("RadioButton3", QStringLiteral("Смена №3"));
    RadioButton4 = makeRadio("RadioButton4", QStringLiteral("Переработка"));
    RadioButton1->setChecked(true);

    DateT = new QDateEdit(this);
    DateT->setObjectName(QStringLiteral("DateT"));
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateT->setAccessibleName(QStringLiteral("Дата"));
    // The window filters the date field for Enter, which loads the typed date, and for leaving the
    // field, which discards an unconfirmed date.
    DateT->installEventFilter(this);
    // The calendar's top-level popup is filtered for Hide. That is how closing the calendar leads
    // to a reload (see eventFilter).
    m_calendarPopup = DateT->calendarWidget()->window();
    m_calendarPopup->installEventFilter(this);

    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));

    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setAccessibleName(QStringLiteral("Поиск"));
    EditSearch->setPlaceholderText(QStringLiteral("Поиск по фамилии (Ctrl+F)"));
    EditSearch->setMaximumWidth(320);

    DBGrid2 = new QTableView(this);
    DBGrid2->setAccessibleName(QStringLiteral("Записи смены"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->horizontalHeader()->setSectionsClickable(true);
    DBGrid2->horizontalHeader()->setHighlightSections(false);
    DBGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid2->setShowGrid(true);
    DBGrid2->setSortingEnabled(false);
    {
        // The current row stays marked when the grid loses the focus.
        QPalette palette = DBGrid2->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
        DBGrid2->setPalette(palette);
    }

    const auto makeButton = [this](const char* name, const QString& text) {
        return namedButton(this, name, text);
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    ButtonCopy = makeButton("ButtonCopy", QStringLiteral("Копировать"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button5 = makeButton("Button5", QStringLiteral("Принять"));
    ButtonCorrect = makeButton("ButtonCorrect", QStringLiteral("Исправить"));
    Button8 = makeButton("Button8", QStringLiteral("Обновить"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));

    auto* top = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4)})
        top->addWidget(w);
    top->addStretch();
    top->addWidget(DateT);
    top->addWidget(CBox1);

    TotalsBar = new JournalTotalsBar(this);
    m_monthMark = new ClosedMonthMark(m_ctx.data.ADO_DB, this);
    LabelMonthClosed = m_monthMark;

    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {Button1, ButtonCopy, Button2, Button3, Button5, ButtonCorrect, Button8})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(Button4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(EditSearch);
    layout->addWidget(LabelMonthClosed);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(TotalsBar);
    layout->addLayout(bottom);

    // The bold mark of the chosen shift must not push its neighbours aside.
    for (QRadioButton* shift : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        const QFont normal = shift->font();
        QFont bold = normal;
        bold.setBold(true);
        shift->setFont(bold);
        // The minimum width is measured with the bold font, and then the normal font is put back.
        shift->setMinimumWidth(shift->sizeHint().width());
        shift->setFont(normal);
    }
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setMinimumSize(800, 480);
    resize(1100, 680);
    // Geometry is restored only when a state file path is configured. A missing key gives an empty
    // byte array, which restoreGeometry rejects.
    if (!m_ctx.config.windowStatePath.isEmpty()) {
        const QSettings state(m_ctx.config.windowStatePath, QSettings::IniFormat);
        restoreGeometry(state.value(QStringLiteral("journal/geometry")).toByteArray());
    }
}

// The geometry is saved on every hide, which includes closing through reject().
void JournalWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!m_ctx.config.windowStatePath.isEmpty()) {
        QSettings state(m_ctx.config.windowStatePath, QSettings::IniFormat);
        state.setValue(QStringLiteral("journal/geometry"), saveGeometry());
    }
}

void JournalWindow::buildMenu()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MenuRefbooks = MainMenu->addMenu(QStringLiteral("Справочники"));
    MenuRefbooks->setObjectName(QStringLiteral("MenuRefbooks"));
    ActionWorkers = MenuRefbooks->addAction(QStringLiteral("Рабочие"));
    // Workers and Products stay disabled whatever the role, because applyRole only switches the
    // Refbooks menu as a whole.
    ActionWorkers->setEnabled(false);
    ActionProducts = MenuRefbooks->addAction(QStringLiteral("Изделия"));
    ActionProducts->setEnabled(false);
    ActionOperationTypes = MenuRefbooks->addAction(QStringLiteral("Операции"));
    ActionPrices = MenuRefbooks->addAction(QStringLiteral("Цены"));
    ActionTimesheet = MainMenu->addAction(QStringLiteral("Табель по времени"));
    MenuReports = MainMenu->addMenu(QStringLiteral("Отчеты"));
    MenuReports->setObjectName(QStringLiteral("MenuReports"));
    ActionPeriodReports = MenuReports->addAction(QStringLiteral("Сводные отчеты"));
    ActionExit = MainMenu->addAction(QStringLiteral("Выход"));
    // layout() is the QVBoxLayout built in buildControls(), so buildMenu() must run after it.
    layout()->setMenuBar(MainMenu);
}

void JournalWindow::wireActions()
{
    for (int shift = 1; shift <= 4; ++shift) {
        // Only the newly checked button acts. The button unchecked by auto-exclusivity also sends
        // toggled(false), which is ignored.
        connect(shiftButton(shift), &QRadioButton::toggled, this, [this, shift](bool checked) {
            if (checked)
                acting([this, shift] { ShowShift(shift); });
        });
    }
    connect(Button8, &QPushButton::clicked, this, [this] { acting([this] { Button8Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { acting([this] { Button5Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { acting([this] { Button3Click(); }); });
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The header reports a view section. modelColumn() turns it back into the journalColumns
        // index that nextJournalSort expects.
        acting([this, column] { DBGrid2TitleClick(m_grid->modelColumn(column)); });
    });
    // Builds a click handler from a RecordOpeners member pointer. The opener is read at click
    // time, so an unset opener makes the click do nothing.
    const auto opener = [this](std::function<void()> RecordOpeners::*which) {
        return [this, which] {
            if (m_openers.*which)
                acting(m_openers.*which);
        };
    };
    connect(Button1, &QPushButton::clicked, this, opener(&RecordOpeners::add));
    connect(Button2, &QPushButton::clicked, this, opener(&RecordOpeners::change));
    connect(ButtonCopy, &QPushButton::clicked, this, opener(&RecordOpeners::copy));
    connect(ButtonCorrect, &QPushButton::clicked, this, opener(&RecordOpeners::correct));
    connect(DBGrid2, &QTableView::doubleClicked, this, opener(&RecordOpeners::view));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(ActionExit, &QAction::triggered, this, &QDialog::reject);
    // A toggle made by the operator becomes a by-hand mark. A toggle made inside markDayOff() is
    // recognised through m_markingDayOff and keeps the mark set there. In both cases the box is
    // recoloured.
    connect(CBox1, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_markingDayOff)
            m_dayOff = {checked, true};
        CBox1Change();
    });
}

void JournalWindow::bindKeys()
{
    // ButtonKeys is parented to the window, so its shortcuts and its filter live as long as the
    // window.
    auto* keys = new ButtonKeys(*this);
    keys->bind(*Button1, QKeySequence(Qt::Key_Insert), QStringLiteral("Insert"));
    keys->bind(*ButtonCopy, QKeySequence(Qt::CTRL | Qt::Key_D), QStringLiteral("Ctrl+D"));
    keys->bind(*Button3, QKeySequence(Qt::Key_Delete), QStringLiteral("Delete"));
    keys->bind(*Button8, QKeySequence(Qt::Key_F5), QStringLiteral("F5"));
    // Enter on a grid row acts as "Изменить".
    keys->bindEnter(*DBGrid2, *Button2);
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        // Ctrl+F does nothing while applyRole has disabled browsing, since that disables
        // EditSearch.
        if (EditSearch->isEnabled()) {
            EditSearch->setFocus(Qt::ShortcutFocusReason);
            EditSearch->selectAll();
        }
    });
}

void JournalWindow::guarded(const std::function<void()>& action)
{
    m_ctx.guard.run(action);
}

void JournalWindow::acting(const std::function<void()>& action)
{
    settleDate();
    guarded(action);
}

// Returns the date that actions should use. After settleDate() the field and m_listedDate agree.
QDate JournalWindow::journalDate()
{
    settleDate();
    return m_listedDate;
}

// Before the first load m_listedDate is invalid, and then there is nothing to restore.
void JournalWindow::settleDate()
{
    // A date turned by the wheel or typed without Enter is not the journal's:
    // the field shows the listed date again before anything acts on it.
    if (m_listedDate.isValid() && DateT->date() != m_listedDate)
        DateT->setDate(m_listedDate);
}

// Any number other than 2, 3 or 4 falls back to RadioButton1.
QRadioButton* JournalWindow::shiftButton(int shift) const
{
    switch (shift) {
    case 2:
        return RadioButton2;
    case 3:
        return RadioButton3;
    case 4:
        return RadioButton4;
    default:
        return RadioButton1;
    }
}

db::Query& JournalWindow::CurrentShiftQuery() const
{
    return m_ctx.data.smena(CurrentShift);
}

// The browsing widgets follow browseJournal. The writing buttons go through applyRecordCommands(),
// which also asks the month mark.
void JournalWindow::applyRole(const RoleAccess& access)
{
    m_access = access;
    applyRecordCommands();
    MenuRefbooks->menuAction()->setEnabled(access.refbooksMenu);
    ActionTimesheet->setEnabled(access.timesheetMenu);
    MenuReports->menuAction()->setEnabled(access.reportsMenu);
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4),
                       static_cast<QWidget*>(CBox1), static_cast<QWidget*>(Button8),
                       static_cast<QWidget*>(DateT), static_cast<QWidget*>(DBGrid2),
                       static_cast<QWidget*>(EditSearch)})
        w->setEnabled(access.browseJournal);
}

// A closed month's records are only looked at: the commands that write stay
// off on top of what the role allows.
void JournalWindow::applyRecordCommands()
{
    // For example, a role with editRecords on a closed month has Add, Copy, Change and Delete all
    // disabled until followMonth() finds the month open.
    const bool open = !m_monthMark->isClosed();
    Button1->setEnabled(m_access.editRecords && open);
    ButtonCopy->setEnabled(m_access.editRecords && open);
    Button2->setEnabled(m_access.editRecords && open);
    Button3->setEnabled(m_access.editRecords && open);
    Button5->setEnabled(m_access.accept && open);
    ButtonCorrect->setEnabled(m_access.correct && open);
}

void JournalWindow::followMonth()
{
    // The scope guard reapplies the commands even when follow() throws. follow() has already
    // cleared the mark by then, so after a failed request the role alone decides the buttons.
    const auto apply = qScopeGuard([this] { applyRecordCommands(); });
    m_monthMark->follow(m_listedDate);
}

void JournalWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program reload the journal. A spontaneous show from the window system
    // does not.
    if (!event->spontaneous())
        guarded([this] { FormActivate(); });
}

void JournalWindow::showModalChild(QDialog& child)
{
    child.exec();
    // After the child window closes the journal is reloaded, unless the program is being ended.
    if (!m_ctx.lifetime.isTerminated())
        guarded([this] { FormActivate(); });
}

void JournalWindow::FormActivate()
{
    if (m_returnDate.isValid()) {
        // Asked for by another window (a line of a month's problems): that date as if chosen.
        DateT->setDate(std::exchange(m_returnDate, QDate()));
        // On this path the rows are loaded before the mark is set, as for a picked date. On the
        // today path below the mark is set first.
        LoadJournal();
        markDayOff(day_off::chosen(DateT->date()));
        return;
    }
    const QDate today = m_ctx.clock.today();
    DateT->setDate(today);
    // For example, if the box was checked by hand for a weekday holiday and the journal comes back
    // from another window, the check stays. An automatic Saturday mark is recomputed for today.
    markDayOff(day_off::returnedTo(today, m_dayOff));
    LoadJournal();
}

// A shift keeps showing its rows of this date until fresh ones arrive, so that
// a load that fails (the server out of reach) empties no grid; rows of another
// date go at once.
void JournalWindow::LoadJournal()
{
    // The field's date is taken as the new listed date. The callers reach this through guarded()
    // rather than acting(), because settleDate() would put the old date back first.
    const QDate date = DateT->date();
    // On the first load m_listedDate is invalid and its year is 0, so this branch always runs.
    if (date.year() != m_listedDate.year() || date.month() != m_listedDate.month()) {
        // Until the server has said otherwise, nothing of another month shows as closed.
        m_monthMark->follow(QDate());
        applyRecordCommands();
    }
    m_listedDate = date;
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& query = m_ctx.data.smena(shift);
        // Only a change of date closes a query. A query already on this date keeps showing its
        // rows until reopen() brings fresh ones.
        if (query.param(QStringLiteral("data")) != QVariant(date))
            query.close();
        query.setParam(QStringLiteral("data"), date);
    }
    for (int shift = 1; shift <= 4; ++shift)
        m_ctx.data.smena(shift).reopen();
    // The server is asked about the month only after the reloads. If a reopen throws, this call is
    // skipped and the mark stays off from the branch above.
    followMonth();
}

void JournalWindow::DateTCloseUp()
{
    {
        // The wait cursor ends before the focus moves to the grid.
        WaitCursor wait;
        LoadJournal();
        markDayOff(day_off::chosen(DateT->date()));
    }
    DBGrid2->setFocus();
}

void JournalWindow::markDayOff(const day_off::Mark& mark)
{
    // While the flag is set, a toggled signal from setChecked keeps this mark instead of turning
    // it into a by-hand mark. If the box already shows mark.checked, no signal is sent and only
    // m_dayOff changes.
    const QScopedValueRollback<bool> journalsOwn(m_markingDayOff, true);
    m_dayOff = mark;
    CBox1->setChecked(mark.checked);
}

void JournalWindow::ShowShift(int shift)
{
    // When the button is unchecked, setChecked re-enters ShowShift through the toggled handler.
    // The inner call finds the button checked and does the work. The outer call then repeats it,
    // and the search and totals return early because they already follow that query.
    if (!shiftButton(shift)->isChecked())
        shiftButton(shift)->setChecked(true);
    m_grid->setModel(m_models[shift - 1]);
    m_search->follow(m_ctx.data.smena(shift));
    TotalsBar->follow(m_ctx.data.smena(shift));
    for (int other = 1; other <= 4; ++other)
        setMarked(shiftButton(other), other == shift, checkedShiftColour);
    // CurrentShift is what CurrentShiftQuery(), accept and remove act on.
    CurrentShift = shift;
}

void JournalWindow::Button8Click()
{
    WaitCursor wait;
    // Refresh reopens all four shifts on the listed date and then asks again whether the month is
    // closed.
    for (int shift = 1; shift <= 4; ++shift)
        m_ctx.data.smena(shift).reopen();
    followMonth();
}

void JournalWindow::CBox1Change()
{
    setMarked(CBox1, CBox1->isChecked(), dayOffColour);
}

void JournalWindow::Button5Click()
{
    m_actions->accept(CurrentShiftQuery());
}

void JournalWindow::Button3Click()
{
    // After acting()'s settleDate(), DateT's date is the listed date.
    m_actions->remove(CurrentShiftQuery(), CurrentShift, DateT->date());
}

void JournalWindow::DBGrid2TitleClick(int column)
{
    db::Query& query = CurrentShiftQuery();
    // A column that nextJournalSort does not sort leaves the query's sort unchanged.
    if (const auto sort = nextJournalSort(column, query.sort()))
        query.setSort(*sort);
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DateT && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DateT->interpretText(); // a date typed but not yet taken in by the picker
            // guarded() is used, not acting(), because acting()'s settleDate() would restore the
            // old listed date before it could be loaded. The event is consumed, so the dialog's
            // default-button handling never sees this Enter.
            guarded([this] { DateTCloseUp(); });
            return true;
        }
    } else if (watched == DateT && event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the field, other than for its own calendar popup, discards a date that was not
        // confirmed.
        settleDate();
    } else if (watched == m_calendarPopup && m_calendarPopup && event->type() == QEvent::Hide) {
        // The calendar has closed, whether a date was picked or not.
        QTimer::singleShot(0, this, [this] { guarded([this] { DateTCloseUp(); }); });
    }
    // Events not handled above go on to the dialog's normal filtering.
    return QDialog::eventFilter(watched, event);
}
