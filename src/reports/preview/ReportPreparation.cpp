#include "preview/ReportPreparation.h"

#include "preview/ReportPreview.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>
#include <stdexcept>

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

LayoutResult prepareReport(const ReportDefinition& definition, RowSource& rows, QWidget* parent)
{
    QProgressDialog progress(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, 0,
                             parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(QStringLiteral("Отчет"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    const OtherWindowsIgnored othersIgnored(progress);

    LayoutOptions options;
    options.progress = [&progress](int done, std::optional<int> total) {
        if (total && progress.maximum() != *total)
            progress.setMaximum(*total);
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    return ReportLayouter::layout(definition, rows, options);
}

void showPrepared(LayoutResult result, PreviewZoom zoom, const ShowPreview& show)
{
    switch (result.status) {
    case LayoutResult::Status::Cancelled:
        return;
    case LayoutResult::Status::Failed:
        throw std::runtime_error(result.error.toStdString());
    case LayoutResult::Status::Done:
        show(std::move(result.pages), zoom);
        return;
    }
}

ShowPreview modalPreview(QWidget* parent)
{
    return [parent](PageModel pages, PreviewZoom zoom) {
        ReportPreview preview(std::move(pages), zoom, parent);
        preview.exec();
    };
}

} // namespace report
