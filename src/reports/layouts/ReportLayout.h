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

    [[nodiscard]] QString formName() const { return QLatin1String(m_identity.formName); }
    [[nodiscard]] QString queryName() const { return QLatin1String(m_identity.queryName); }
    [[nodiscard]] QString querySql() const { return QString::fromUtf8(m_identity.querySql); }
    [[nodiscard]] QString titleLabelName() const { return QLatin1String(m_identity.titleLabel); }
    [[nodiscard]] report::Orientation orientation() const { return m_identity.orientation; }
    [[nodiscard]] report::PreviewZoom previewZoom() const { return m_identity.zoom; }
    [[nodiscard]] virtual report::ReportDefinition definition() const = 0;
    // The definition with `note` at the left of every page's foot; as
    // definition() when the note is empty.
    [[nodiscard]] report::ReportDefinition definitionNoting(const QString& note) const;

    void setTitle(const QString& text) { m_title = text; }
    [[nodiscard]] const QString& title() const { return m_title; }

protected:
    // What tells one layout from another besides its bands.
    struct Identity {
        const char* formName;
        const char* queryName;
        const char* querySql;
        const char* titleLabel;
        report::Orientation orientation;
        report::PreviewZoom zoom;
    };

    ReportLayout(const Identity& identity, QString designTitle)
        : m_identity(identity)
        , m_title(std::move(designTitle))
    {
    }

private:
    Identity m_identity;
    QString m_title;
};

} // namespace layouts
