#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct AppContext;
class ProgramWindows;
class QWidget;

// One run through the windows an operator and an administrator meet, each
// drawn offscreen at a fixed size and saved as a guide picture of a fixed
// name. The demo must hold the data of db/demo/pictures.sql for `today`.
class PictureRun {
public:
    PictureRun(AppContext& context, QString server, QString folder);

    // Draws every picture; false after the first that could not be drawn or saved.
    [[nodiscard]] bool run();

    // The pictures written, by file name.
    [[nodiscard]] const QStringList& written() const { return m_written; }

    // The demo's today the pictures are drawn on (db/demo/seed.sql -v today=).
    static QDate today() { return {2026, 11, 25}; }

private:
    void take(QWidget& window, const QString& name);
    void fail(const QString& what);
    void takeLoginAndSettings();
    // Runs while the journal is shown, as after "Вход".
    void takeJournalAndItsWindows();
    void takeEditor(int recordId);
    void takeMaterial(int recordId);
    void takeTimesheet();
    void takeReports();

    AppContext& m_ctx;
    QString m_server;
    QString m_folder;
    ProgramWindows* m_windows = nullptr;
    QStringList m_written;
    bool m_failed = false;
};
