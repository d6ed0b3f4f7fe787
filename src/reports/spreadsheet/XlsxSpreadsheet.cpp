#include "XlsxSpreadsheet.h"

#include "XlsxFile.h"
#include "core/MessageService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString exportTitle = QStringLiteral("Ошибка");

// Whether the file can be written, without leaving a new empty file behind.
bool fileWritable(const QString& path)
{
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    if (!existed)
        file.remove();
    return true;
}

} // namespace

XlsxSpreadsheet::XlsxSpreadsheet(MessageService& messages, const QString& folder, FileOpener opener)
    : ModelSpreadsheet(messages)
    , m_folder(folder)
    , m_opener(std::move(opener))
{
}

bool XlsxSpreadsheet::openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool XlsxSpreadsheet::canAddWorkbook(const QString& fileName)
{
    if (fileName.isEmpty())
        return m_folder.prepare();
    // The writer cannot read workbooks: an existing file is refused rather than
    // replaced by an empty workbook; a new name is where the workbook will be saved.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    return !QFileInfo::exists(path) && fileWritable(path);
}

void XlsxSpreadsheet::visibilityChanged(bool visible)
{
    const std::optional<int> index = model().activeIndex();
    if (!visible || !index)
        return;
    const Workbook& book = model().workbooks()[*index];
    Saved& saved = m_saved[*index];
    // Already in front of the user as it is now.
    if (saved.changes == book.changes)
        return;
    if (saved.path.isEmpty())
        saved.path = targetPath(book);
    if (saved.path.isEmpty()) {
        messages().showError(QStringLiteral("Не удалось сохранить книгу в папку\n%1")
                                 .arg(QDir::toNativeSeparators(m_folder.path())),
                             exportTitle);
        return;
    }
    if (!writeXlsxFile(book, saved.path)) {
        messages().showError(QStringLiteral("Не удалось сохранить книгу в файл\n%1")
                                 .arg(QDir::toNativeSeparators(saved.path)),
                             exportTitle);
        return;
    }
    saved.changes = book.changes;
    // A desktop may take the file and still show nothing, so every export says
    // where its workbook is, in a note that stops nothing.
    QString note =
        QStringLiteral("Книга сохранена в файл\n%1").arg(QDir::toNativeSeparators(saved.path));
    if (!m_opener(saved.path))
        note += QStringLiteral("\nно открыть её не удалось. Откройте этот файл в программе для "
                               "работы с таблицами.");
    messages().noteFile(note, saved.path);
}

QString XlsxSpreadsheet::targetPath(const Workbook& book)
{
    if (!book.fileName.isEmpty())
        return QFileInfo(book.fileName).absoluteFilePath();
    // The folder may have gone since the workbook was added.
    if (!m_folder.prepare())
        return {};
    return m_folder.nextBookPath();
}
