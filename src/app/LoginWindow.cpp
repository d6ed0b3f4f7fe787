/*
 * Builds the login dialog and carries a login through to the journal window. Activation is routed
 * through activate. It runs on each show the program makes, and again when the window regains
 * focus after losing it. It runs FormActivate, which runs the activation check and shows the
 * server in use. Button1Click opens the data connection with the typed or configured credentials,
 * picks where reports are read, and applies the role from decideLoginRole. It then hides this
 * dialog and runs the journal modally. Cancel, Escape, closing the window and the timer all end
 * the program's lifetime.
 */
#include "LoginWindow.h"

#include "SettingsDialog.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/LoginRole.h"
#include "core/MessageService.h"
#include "core/ProgramLifetime.h"
#include "db/ConnectionString.h"
#include "journal/JournalWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Compared with the trimmed password; on a match Button1Click swaps in the configured login and
// password for the typed ones.
const QString serviceAccessCode = QStringLiteral("9627");
// Handed to the data module after every successful connection, before the journal opens.
const QString journalOkParameter = QStringLiteral("ta");
} // namespace

LoginWindow::LoginWindow(AppContext& context, JournalWindow& journal, QString serverArgument,
                         QString databaseArgument, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
    , m_journal(journal)
    , m_serverArgument(std::move(serverArgument))
    , m_databaseArgument(std::move(databaseArgument))
{
    setObjectName(QStringLiteral("TForm23"));
    setWindowTitle(QStringLiteral("Авторизация"));

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1 = new QLabel(QStringLiteral("Логин"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("Пароль"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Each label is its field's buddy, so a screen reader tells the fields apart.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Button1 = new QPushButton(QStringLiteral("Вход"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    ButtonSettings = new QPushButton(QStringLiteral("Настройки…"), this);
    ButtonSettings->setObjectName(QStringLiteral("ButtonSettings"));
    ButtonSettings->setAutoDefault(false);
    // Gets the same command-line server and database as showServerInUse, so both describe the same
    // target.
    Settings = new SettingsDialog(m_ctx, m_serverArgument, m_databaseArgument, this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Once started, fires a single time 5.5 seconds later and ends the program.
    Timer1->setInterval(5500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { m_ctx.lifetime.terminate(); });

    auto* form = new QFormLayout;
    form->addRow(Label1, Edit1);
    form->addRow(Label2, Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSettings);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(360, 170);

    // Both handlers run inside m_ctx.guard.run; activate treats the result of that same call as
    // whether the work finished.
    connect(Button1, &QPushButton::clicked, this,
            [this] { m_ctx.guard.run([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonSettings, &QPushButton::clicked, this,
            [this] { m_ctx.guard.run([this] { ButtonSettingsClick(); }); });
    // QDialog::reject also runs on Escape, so Cancel and Escape both end the program here.
    connect(this, &QDialog::rejected, this, [this] { m_ctx.lifetime.terminate(); });
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system and are skipped here; a return to the window
    // is handled in changeEvent instead.
    if (!event->spontaneous())
        activate();
}

void LoginWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only activation changes of a visible window matter; hidden windows, such as during the
    // journal's exec, are ignored.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Showing activates the window too; only a return after leaving it counts again.
    if (!isActiveWindow())
        m_leftWhileShown = true;
    else if (m_leftWhileShown) {
        m_leftWhileShown = false;
        activate();
    }
}

// Confirming an error box gives the window the focus back: an activation that
// failed is not tried again for 30 seconds, as the journal's timer does, so the
// operator can still reach "Вход" and "Отмена".
void LoginWindow::activate()
{
    const QDateTime now = m_ctx.clock.now();
    // After a failure at time t, an activation at t+20 s returns at once, while one at t+30 s runs
    // again.
    if (m_failedActivation.isValid() && m_failedActivation.secsTo(now) < 30)
        return;
    const bool done = m_ctx.guard.run([this] { FormActivate(); });
    // A success clears the stamp, so the next activation is never held back.
    m_failedActivation = done ? QDateTime() : now;
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // Closing the login window ends the program's lifetime, whatever the base class did.
    m_ctx.lifetime.terminate();
}

void LoginWindow::FormActivate()
{
    // The check may end the lifetime, which is why termination is tested before anything is shown.
    if (m_activationCheck)
        m_activationCheck();
    if (m_ctx.lifetime.isTerminated())
        return;
    showServerInUse();
    setWindowTitle(QStringLiteral("Авторизация (build: ") + m_ctx.stamp.text() + u')');
}

void LoginWindow::showServerInUse()
{
    // The same server and database resolution the login uses, from the configuration and the two
    // arguments.
    const db::ConnectionParams used =
        db::startupConnection(m_ctx.config.connection, m_serverArgument, m_databaseArgument);
    Label3->setText(QStringLiteral("Сервер: ") + used.server + QStringLiteral(", БД: ") +
                    used.database);
}

void LoginWindow::ButtonSettingsClick()
{
    Settings->prepare();
    if (Settings->exec() == QDialog::Accepted)
        showServerInUse();
}

void LoginWindow::chooseReportReading(const db::ConnectionParams& session)
{
    // Both arguments are needed; a server without a database counts as the configured site.
    const bool commandLineSite = !m_serverArgument.isEmpty() && !m_databaseArgument.isEmpty();
    const db::ServerList reportServers = m_ctx.config.reportServers();
    // An empty report connection is set both for a command-line site and when no report servers
    // are configured; the note appears only in the configured-site case with a parse problem.
    if (commandLineSite || reportServers.servers.isEmpty()) {
        m_ctx.data.setReportConnection({});
        if (!commandLineSite && !reportServers.problem.isEmpty())
            m_ctx.messages.showNote(QStringLiteral("Сервер отчётов в настройках указан неверно: ") +
                                        reportServers.problem +
                                        QStringLiteral("\nОтчёты читаются с основного сервера."),
                                    QStringLiteral("Вход"));
        return;
    }
    // Built from the session just opened, so the report connection follows its account.
    m_ctx.data.setReportConnection(
        db::buildConnectionString(db::reportConnection(session, reportServers.servers)));
}

void LoginWindow::Button1Click()
{
    // Reset on every login attempt, before the journal is shown.
    m_journal.CurrentShift = 1;
    m_journal.LoginName = Edit1->text().trimmed();
    m_journal.LoginPassword = Edit2->text().trimmed();
    // Spaces around the password are trimmed before the comparison, just as for the stored
    // password.
    const bool serviceCode = Edit2->text().trimmed() == serviceAccessCode;
    if (serviceCode) {
        m_journal.LoginName = m_ctx.config.connection.login;
        m_journal.LoginPassword = m_ctx.config.connection.password;
    }

    // One mode serves both the connection parameters and the role decision, so the two agree.
    const db::AccountMode mode = m_ctx.config.accountMode(m_serverArgument, m_databaseArgument);
    db::Connection& connection = m_ctx.data.ADO_DB;
    db::ConnectionParams params =
        db::loginConnection(m_ctx.config.connection, m_serverArgument, m_databaseArgument, mode,
                            m_journal.LoginName, m_journal.LoginPassword);
    // The history names whoever typed the service code, when a name was typed.
    if (serviceCode && !Edit1->text().trimmed().isEmpty())
        params.applicationName = Edit1->text().trimmed();
    try {
        // Closed first so the new connection string takes effect on open.
        connection.close();
        connection.setConnectionString(db::buildConnectionString(params));
        connection.open();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString cause = ErrorGuard::describe(error);
        const QString detail = ErrorGuard::technicalDetail(error);
        m_ctx.guard.record(QStringLiteral("Вход не выполнен (пользователь: ") +
                           m_journal.LoginName + QStringLiteral("): ") + cause +
                           (detail.isEmpty() ? QString() : u'\n' + detail));
        m_ctx.messages.showError(QStringLiteral("Подключение к БД отсутсвует (сервер: ") +
                                 params.server + QStringLiteral(", БД: ") + params.database +
                                 QStringLiteral(")\n") + cause);
        m_ctx.lifetime.terminate(1);
        return;
    }

    // Reports are chosen only after the main connection has opened, from its parameters.
    chooseReportReading(params);
    const LoginRole role = decideLoginRole(connection, mode, serviceCode, m_journal.LoginName,
                                           m_ctx.config.restrictedLogins);
    m_journal.applyRole(role.access);
    m_ctx.data.setJournalOkParameter(journalOkParameter);
    if (!role.note.isEmpty())
        m_ctx.messages.showNote(role.note, QStringLiteral("Вход"));
    // Hidden before the journal's modal exec, which blocks until the journal closes.
    hide();
    if (role.captionNamesUser) {
        m_journal.setWindowTitle(QStringLiteral("Табель (Сервер: ") + params.server +
                                 QStringLiteral(", БД: ") + params.database +
                                 QStringLiteral(", пользователь: ") + m_journal.LoginName + u')');
    }
    m_journal.exec();
    // If the journal did not end the lifetime itself, the login window closes and the program
    // ends.
    if (!m_ctx.lifetime.isTerminated()) {
        close();
        m_ctx.lifetime.terminate();
    }
}
