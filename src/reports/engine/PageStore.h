#pragma once

#include "engine/PageModel.h"

#include <QTemporaryFile>
#include <memory>

namespace report {

// Where a layout run keeps the pages it has finished.
class PageStore {
public:
    virtual ~PageStore() = default;

    virtual void add(Page page) = 0;
    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] virtual Page page(int index) const = 0;
};

// Every page kept in memory, ready to be moved into a PageModel.
class MemoryPageStore final : public PageStore {
public:
    void add(Page page) override { m_pages.push_back(std::move(page)); }
    [[nodiscard]] int count() const override { return int(m_pages.size()); }
    [[nodiscard]] Page page(int index) const override { return m_pages.at(index); }
    [[nodiscard]] std::vector<Page> take() { return std::move(m_pages); }

private:
    std::vector<Page> m_pages;
};

// Pages written to a temporary file as they are finished and read back one at
// a time, so that a report of thousands of pages costs the memory of a few.
// The file goes with the store.
class SpilledPageStore final : public PageStore {
public:
    SpilledPageStore();

    void add(Page page) override;
    [[nodiscard]] int count() const override { return int(m_offsets.size()); }
    // Throws std::runtime_error when the file cannot be written or read.
    [[nodiscard]] Page page(int index) const override;

private:
    std::unique_ptr<QTemporaryFile> m_file;
    std::vector<qint64> m_offsets; // where each page starts
    qint64 m_end = 0;
    mutable int m_cachedIndex = -1;
    mutable Page m_cached; // the page painted last, asked for again at every repaint
};

} // namespace report
