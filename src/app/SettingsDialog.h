#pragma once

#include "db/ConnectionString.h"

#include <QDialog>

struct AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection settings of the built-in account: server, port, database,
// encryption and the account itself, and whether operators log in with
// accounts of their own. Saving writes the settings file and the
// running program's settings; the next connection opened uses them.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The command-line server and database, when both are given, replace the
    // configured ones at every connection; the dialog says so.
    SettingsDialog(AppContext& context, const QString& serverArgument,
                   const QString& databaseArgument, QWidget* parent = nullptr);

    // Fills the fields from the program's current settings.
    void prepare();
    // The values the fields hold; a port that is no number reads as 0.
    db::ConnectionParams enteredSettings() const;
    // The first thing wrong with the fields, empty when they may be tried and saved.
    QString enteredProblem() const;
    db::AccountMode enteredAccountMode() const;

    void ButtonCheckClick();
    void ButtonSaveClick();
    void ButtonRootCertClick();

    QLabel* LabelCommandLine;
    QLineEdit* EditServer;
    QLineEdit* EditPort;
    QLineEdit* EditDatabase;
    QComboBox* ComboSslMode;
    QLineEdit* EditRootCert;
    QPushButton* ButtonRootCert;
    QComboBox* ComboAccounts;
    QLineEdit* EditLogin;
    QLineEdit* EditPassword;
    QPushButton* ButtonCheck;
    QPushButton* ButtonSave;
    QPushButton* ButtonCancel;

private:
    AppContext& m_ctx;
};
