#pragma once

#include "db/ConnectionString.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

struct AppContext;
class JournalWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SettingsDialog;

// The login window, the program's main window.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    LoginWindow(AppContext& context, JournalWindow& journal, QString serverArgument,
                QString databaseArgument, QWidget* parent = nullptr);

    void FormActivate();
    void Button1Click();
    // Opens the connection settings; what is saved there serves the login.
    void ButtonSettingsClick();

    // Runs first on every activation, before anything else is done.
    void setActivationCheck(std::function<void()> check) { m_activationCheck = std::move(check); }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* ButtonSettings;
    SettingsDialog* Settings;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activate();
    // The server and database the next login connects to, above the fields.
    void showServerInUse();
    // The reports read on the settings' report servers when the session is on
    // the configured site; the note says what is wrong with servers mistyped.
    void chooseReportReading(const db::ConnectionParams& session);

    AppContext& m_ctx;
    JournalWindow& m_journal;
    QString m_serverArgument;
    QString m_databaseArgument;
    std::function<void()> m_activationCheck;
    bool m_leftWhileShown = false;
    QDateTime m_failedActivation; // when the last activation stopped on an error
};
