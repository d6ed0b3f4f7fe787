/*
 * Shows the connection settings dialog. The constructor lays out the server, account-mode and
 * built-in-account fields and wires the buttons through the context's error guard, and prepare()
 * fills the fields from the running configuration. Check and Save both ask enteredProblem() first,
 * which parses the server list as typed and then validates the assembled parameters. Check opens a
 * trial connection. Save writes a copy of the configuration to the file, and only after that
 * succeeds does it copy the values into the running configuration and accept. Cancel rejects and
 * changes nothing.
 */
#include "SettingsDialog.h"

#include "core/AppContext.h"
#include "core/ConnectionCheck.h"
#include "core/ConnectionSettingsCheck.h"
#include "core/MessageService.h"
#include "db/ServerList.h"
#include "ui/GuardedSlot.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Gives the field an object name equal to its member name, so it can be looked up by name.
QLineEdit* namedEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* namedButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Auto-default is off so that a focused Check or Cancel button does not take over Enter; only
    // ButtonSave, made default below, answers it.
    button->setAutoDefault(false);
    return button;
}
} // namespace

SettingsDialog::SettingsDialog(AppContext& context, const QString& serverArgument,
                               const QString& databaseArgument, QWidget* parent)
    : QDialog(parent)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки подключения"));

    LabelCommandLine = new QLabel(this);
    LabelCommandLine->setObjectName(QStringLiteral("LabelCommandLine"));
    LabelCommandLine->setWordWrap(true);
    // Both arguments must be non-empty; with only one given, the note stays hidden.
    const bool commandLineWins = !serverArgument.isEmpty() && !databaseArgument.isEmpty();
    LabelCommandLine->setText(
        QStringLiteral("Сервер (%1) и база данных (%2) заданы в командной строке: подключение "
                       "идёт к ним, а не к указанным здесь, и операторы входят под личными "
                       "учётными записями.")
            .arg(serverArgument, databaseArgument));
    // The text is filled either way; only its visibility depends on the arguments.
    LabelCommandLine->setVisible(commandLineWins);

    auto* server = new QGroupBox(QStringLiteral("Сервер"), this);
    EditServer = namedEdit("EditServer", server);
    EditPort = namedEdit("EditPort", server);
    EditServer->setToolTip(QStringLiteral(
        "Адрес сервера или папка его сокета. Несколько серверов (основной и резервные) — через "
        "запятую: программа подключается к тому из них, который принимает запись."));
    // Digits, blanks and commas: the check says what is wrong with the rest.
    EditPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9, ]*")), EditPort));
    EditPort->setToolTip(QStringLiteral(
        "Один порт для всех серверов или по порту на каждый, через запятую в том же порядке."));
    EditDatabase = namedEdit("EditDatabase", server);
    ComboSslMode = new QComboBox(server);
    ComboSslMode->setObjectName(QStringLiteral("ComboSslMode"));
    // The list is exactly db::sslModes(), the same list that connectionSettingsProblem accepts.
    ComboSslMode->addItems(db::sslModes());
    EditRootCert = namedEdit("EditRootCert", server);
    ButtonRootCert = namedButton(QStringLiteral("Выбрать…"), "ButtonRootCert", server);
    auto* rootCert = new QHBoxLayout;
    rootCert->addWidget(EditRootCert);
    rootCert->addWidget(ButtonRootCert);
    auto* serverForm = new QFormLayout(server);
    serverForm->addRow(QStringLiteral("Адрес"), EditServer);
    serverForm->addRow(QStringLiteral("Порт"), EditPort);
    serverForm->addRow(QStringLiteral("База данных"), EditDatabase);
    serverForm->addRow(QStringLiteral("Шифрование (sslmode)"), ComboSslMode);
    // A row of two controls gets no buddy by itself: the field is what the label names.
    auto* rootCertLabel = new QLabel(QStringLiteral("Корневой сертификат"), server);
    rootCertLabel->setBuddy(EditRootCert);
    serverForm->addRow(rootCertLabel, rootCert);

    auto* accounts = new QFormLayout;
    ComboAccounts = new QComboBox(this);
    ComboAccounts->setObjectName(QStringLiteral("ComboAccounts"));
    // Each item carries its AccountMode as int data; prepare() finds the item by that data and
    // enteredAccountMode() casts it back, so the order of the items does not matter.
    ComboAccounts->addItem(QStringLiteral("встроенная учётная запись, логин выбирает роль"),
                           int(db::AccountMode::BuiltIn));
    ComboAccounts->addItem(QStringLiteral("личные учётные записи сервера, роль назначает сервер"),
                           int(db::AccountMode::Personal));
    accounts->addRow(QStringLiteral("Вход операторов"), ComboAccounts);

    auto* account = new QGroupBox(QStringLiteral("Встроенная учётная запись"), this);
    EditLogin = namedEdit("EditLogin", account);
    EditPassword = namedEdit("EditPassword", account);
    EditPassword->setEchoMode(QLineEdit::Password);
    auto* accountForm = new QFormLayout(account);
    accountForm->addRow(QStringLiteral("Пользователь"), EditLogin);
    accountForm->addRow(QStringLiteral("Пароль"), EditPassword);

    ButtonCheck = namedButton(QStringLiteral("Проверить соединение"), "ButtonCheck", this);
    ButtonSave = namedButton(QStringLiteral("Сохранить"), "ButtonSave", this);
    ButtonSave->setDefault(true);
    ButtonCancel = namedButton(QStringLiteral("Отмена"), "ButtonCancel", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonCheck);
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelCommandLine);
    layout->addWidget(server);
    layout->addLayout(accounts);
    layout->addWidget(account);
    layout->addLayout(buttons);
    resize(480, 390);

    // Check, Save and the certificate chooser are wrapped by guardedSlot with the context's error
    // guard; Cancel only rejects.
    connect(ButtonCheck, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &SettingsDialog::ButtonCheckClick));
    connect(ButtonSave, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &SettingsDialog::ButtonSaveClick));
    connect(ButtonRootCert, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &SettingsDialog::ButtonRootCertClick));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::prepare()
{
    // Reads the running configuration, which Save updates, so reopening the dialog shows the last
    // saved values.
    const db::ConnectionParams& current = m_ctx.config.connection;
    EditServer->setText(current.server);
    EditPort->setText(db::portsText(current));
    EditDatabase->setText(current.database);
    // A mode the file holds but the list lacks shows as typed, so the check names it.
    ComboSslMode->setEditable(!db::sslModes().contains(current.sslMode));
    // A non-editable combo takes this text only when it matches an item; it is editable exactly
    // when the mode is not listed, so an unknown mode still shows.
    ComboSslMode->setCurrentText(current.sslMode);
    EditRootCert->setText(current.sslRootCert);
    EditLogin->setText(current.login);
    EditPassword->setText(current.password);
    // findData gives -1 when no item holds the configured mode, which leaves the combo with no
    // current item.
    ComboAccounts->setCurrentIndex(ComboAccounts->findData(int(m_ctx.config.accounts)));
}

db::ConnectionParams SettingsDialog::enteredSettings() const
{
    db::ConnectionParams entered;
    // Server and port texts are handled together, since per the tooltip one port may serve every
    // listed server or each server may get its own.
    db::setServers(entered, EditServer->text(), EditPort->text());
    entered.database = EditDatabase->text().trimmed();
    entered.sslMode = ComboSslMode->currentText().trimmed();
    entered.sslRootCert = EditRootCert->text().trimmed();
    entered.login = EditLogin->text().trimmed();
    // The password is not trimmed, so leading and trailing blanks stay part of it, while every
    // other text field is trimmed.
    entered.password = EditPassword->text();
    // Not in the dialog: a driver named in the file stays as it was.
    entered.driver = m_ctx.config.connection.driver;
    return entered;
}

db::AccountMode SettingsDialog::enteredAccountMode() const
{
    // Reverses the int stored as item data in the constructor.
    return db::AccountMode(ComboAccounts->currentData().toInt());
}

QString SettingsDialog::enteredProblem() const
{
    // The fields as typed: the settings keep no empty place in a list of servers.
    if (const db::ServerList servers = db::parseServerList(EditServer->text(), EditPort->text());
        !servers.problem.isEmpty())
        return servers.problem;
    // Once the list parses, the other fields are checked by connectionSettingsProblem; the first
    // problem found is the one returned.
    return connectionSettingsProblem(enteredSettings());
}

void SettingsDialog::ButtonCheckClick()
{
    if (const QString problem = enteredProblem(); !problem.isEmpty()) {
        m_ctx.messages.showError(problem);
        return;
    }
    // Declared outside the block so that the wait cursor is gone before either message box
    // appears.
    ConnectionCheck check;
    {
        WaitCursor wait;
        check = checkConnection(enteredSettings());
    }
    // Both the success and the failure text come from checkConnection.
    if (check.connected)
        m_ctx.messages.showNote(check.text, QStringLiteral("Проверка соединения"));
    else
        m_ctx.messages.showError(check.text);
}

void SettingsDialog::ButtonSaveClick()
{
    if (const QString problem = enteredProblem(); !problem.isEmpty()) {
        m_ctx.messages.showError(problem);
        return;
    }
    const db::ConnectionParams entered = enteredSettings();
    // Works on a copy, so a failed write leaves m_ctx.config untouched and the running settings
    // change only after the file holds them.
    AppConfig changed = m_ctx.config;
    changed.connection = entered;
    changed.accounts = enteredAccountMode();
    if (!changed.saveConnection()) {
        m_ctx.messages.showError(
            QStringLiteral("Не удалось записать файл настроек «%1». Настройки не сохранены.")
                .arg(changed.path));
        return;
    }
    m_ctx.config.connection = entered;
    m_ctx.config.accounts = changed.accounts;
    // Clearing firstStart stops openStartupConnection from asking for the settings before its
    // first attempt.
    m_ctx.config.firstStart = false;
    // Ends exec() with Accepted, which settingsSaved in the startup code reads as saved.
    accept();
}

void SettingsDialog::ButtonRootCertClick()
{
    // The file dialog starts from the current certificate text.
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Корневой сертификат"), EditRootCert->text(),
        QStringLiteral("Сертификаты (*.crt *.pem *.cer);;Все файлы (*)"));
    // A cancelled file dialog returns an empty name and leaves the field as it was.
    if (!chosen.isEmpty())
        EditRootCert->setText(chosen);
}
