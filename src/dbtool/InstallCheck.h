#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class VersionTable { None, Ours, Foreign };

// What install needs to know of the target database before it changes anything.
struct TargetFacts {
    QString database;
    bool exists = false;
    VersionTable versionTable = VersionTable::None;
    int version = 0;                // highest recorded step when the version table is ours
    bool hasWorkshopSchema = false; // accounts_dep
    QStringList ownObjectsPresent;  // objects outside accounts_dep that the steps create
    QStringList userObjects;        // everything not the server's own, "схема mnf_doc", ...
    QStringList missingRequired;    // the other systems' objects the workshop needs
};

namespace install_check {

// The reason install refuses the database, or nothing when it may go ahead.
//
// A database already holding the workshop (its version table) is upgraded,
// not installed; a schema accounts_dep or a version table that this tool did
// not make is left alone; with stand-ins the database must be new or empty,
// since the stand-ins would stand beside (or clash with) whatever it holds;
// without them the other systems' objects must all be there already.
std::optional<QString> refusal(const TargetFacts& facts, bool withStandIns);

} // namespace install_check
