#pragma once

#include "engine/ReportDefinition.h"

#include <QString>

namespace layouts {

// A printable report: the statement it runs, its title label, page and preview
// settings, and its bands. Holds no data between uses; the window sets the
// title, runs the statement and lays the definition out over the rows.
class ReportLayout {
public:
    virtual ~ReportLayout() = default;

    [[nodiscard]] virtual QString formName() const = 0;
    [[nodiscard]] virtual QString queryName() const = 0;
    [[nodiscard]] virtual QString querySql() const = 0;
    [[nodiscard]] virtual QString titleLabelName() const = 0;
    [[nodiscard]] virtual report::Orientation orientation() const = 0;
    [[nodiscard]] virtual report::PreviewZoom previewZoom() const = 0;
    [[nodiscard]] virtual report::ReportDefinition definition() const = 0;

    void setTitle(const QString& text) { m_title = text; }
    [[nodiscard]] const QString& title() const { return m_title; }

protected:
    explicit ReportLayout(QString designTitle)
        : m_title(std::move(designTitle))
    {
    }

private:
    QString m_title;
};

} // namespace layouts
