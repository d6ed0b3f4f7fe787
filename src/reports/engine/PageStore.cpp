/*
 * Serializes pages with QDataStream for SpilledPageStore, which appends each finished page to a
 * temporary file, records where it starts and reads it back on demand. One decoded page is cached,
 * the last added or read.
 */
#include "engine/PageStore.h"

#include <QDataStream>
#include <stdexcept>

namespace report {

namespace {

// Each list is its count then its items; read() must take fields in exactly this order and width.
void write(QDataStream& out, const Page& page)
{
    out << quint32(page.fills.size());
    for (const PageFill& fill : page.fills)
        out << fill.rect << fill.color;
    out << quint32(page.lines.size());
    for (const PageLine& line : page.lines)
        out << line.line << line.color << line.width << qint32(line.style);
    out << quint32(page.texts.size());
    for (const PageText& text : page.texts)
        out << text.rect << text.text << qint32(text.style) << qint32(text.align) << text.cell;
    out << quint32(page.bands.size());
    for (const PlacedBand& band : page.bands)
        out << band.name << band.top << band.height;
}

template <typename T, typename ReadOne>
void readList(QDataStream& in, std::vector<T>& items, ReadOne readOne)
{
    quint32 size = 0;
    in >> size;
    items.resize(size);
    for (T& item : items)
        readOne(item);
}

// Enums travel as qint32 and are cast back unchecked.
Page read(QDataStream& in)
{
    Page page;
    readList(in, page.fills, [&in](PageFill& fill) { in >> fill.rect >> fill.color; });
    readList(in, page.lines, [&in](PageLine& line) {
        qint32 style = 0;
        in >> line.line >> line.color >> line.width >> style;
        line.style = Qt::PenStyle(style);
    });
    readList(in, page.texts, [&in](PageText& text) {
        qint32 style = 0;
        qint32 align = 0;
        in >> text.rect >> text.text >> style >> align >> text.cell;
        text.style = style;
        text.align = Align(align);
    });
    readList(in, page.bands,
             [&in](PlacedBand& band) { in >> band.name >> band.top >> band.height; });
    return page;
}

} // namespace

SpilledPageStore::SpilledPageStore()
    : m_file(std::make_unique<QTemporaryFile>())
{
    if (!m_file->open())
        throw std::runtime_error("Не удалось создать временный файл для страниц отчета");
}

void SpilledPageStore::add(Page page)
{
    // Seeks to the end first, because page() may have moved the file position while reading.
    const qint64 offset = m_end;
    if (!m_file->seek(offset))
        throw std::runtime_error("Не удалось записать страницы отчета во временный файл");
    QDataStream out(m_file.get());
    write(out, page);
    if (out.status() != QDataStream::Ok)
        throw std::runtime_error("Не удалось записать страницы отчета во временный файл");
    m_end = m_file->pos();
    m_offsets.push_back(offset);
    m_cachedIndex = int(m_offsets.size()) - 1;
    m_cached = std::move(page);
}

Page SpilledPageStore::page(int index) const
{
    // A hit returns a copy of the cached page without touching the file.
    if (index == m_cachedIndex)
        return m_cached;
    if (!m_file->seek(m_offsets.at(index)))
        throw std::runtime_error("Не удалось прочитать страницу отчета из временного файла");
    QDataStream in(m_file.get());
    Page page = read(in);
    if (in.status() != QDataStream::Ok)
        throw std::runtime_error("Не удалось прочитать страницу отчета из временного файла");
    m_cachedIndex = index;
    m_cached = page;
    return page;
}

} // namespace report
