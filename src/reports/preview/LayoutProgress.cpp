#include "preview/LayoutProgress.h"

#include "engine/LayoutRun.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

namespace report {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// While the rows are laid out the event loop runs for the progress dialog
// alone. The dialog shows only after a while, and until then no modality
// guards the other windows: a click, a key or a close meant for any of them
// is dropped, so that no second action (a rebuild, another report, closing
// the window that waits for the report) starts inside this one.
class OtherWindowsIgnored : public QObject {
public:
    explicit OtherWindowsIgnored(const QWidget& progress)
        : m_progress(progress)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OtherWindowsIgnored() override { QCoreApplication::instance()->removeEventFilter(this); }
    OtherWindowsIgnored(const OtherWindowsIgnored&) = delete;
    OtherWindowsIgnored& operator=(const OtherWindowsIgnored&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            // The close button of a window's frame reaches the window before
            // its widget; a close the program asks for is left alone.
            const auto* window = qobject_cast<const QWindow*>(watched);
            if (!window || !event->spontaneous() || window == m_progress.windowHandle())
                return false;
            event->ignore();
            return true;
        }
        if (!isUserInput(event->type()))
            return false;
        if (const auto* widget = qobject_cast<const QWidget*>(watched))
            return widget->window() != &m_progress;
        // Input reaches a window's widgets through its QWindow, judged above;
        // shortcuts go to actions and shortcut objects of any window.
        return event->type() == QEvent::Shortcut;
    }

private:
    const QWidget& m_progress;
};

} // namespace

bool layOutWithProgress(LayoutRun& run, QWidget* parent, int pages)
{
    if (run.finished() || run.pages().count() >= pages)
        return true;
    QProgressDialog progress(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, 0,
                             parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(QStringLiteral("Отчет"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    const OtherWindowsIgnored othersIgnored(progress);

    constexpr int RowsBetweenEvents = 200;
    while (!run.finished() && run.pages().count() < pages) {
        run.step(RowsBetweenEvents);
        if (const std::optional<int> total = run.rowCount(); total && progress.maximum() != *total)
            progress.setMaximum(*total);
        progress.setValue(run.rowsDone());
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return false;
    }
    return true;
}

} // namespace report
