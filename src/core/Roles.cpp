/*
 * Maps a login name to a client role and to the journal controls that role may use. Both paths
 * check the restricted list first, then the administrator login, then the economist login, and
 * treat every other name as an ordinary operator. accessFor by role mirrors accessFor by login
 * case by case. Each starts from RoleAccess's all-true defaults and clears only what a role lacks.
 */
#include "Roles.h"

namespace {
const QString administratorLogin = QStringLiteral("sys");
const QString economistLogin = QStringLiteral("econom");
} // namespace

OperatorRole roleFor(const QString& loginName, const QStringList& restrictedLogins)
{
    // The restricted list wins over the built-in names, so listing "sys" or "econom" there yields
    // RestrictedOperator for that login.
    if (restrictedLogins.contains(loginName, Qt::CaseSensitive))
        return OperatorRole::RestrictedOperator;
    if (loginName == administratorLogin)
        return OperatorRole::Administrator;
    if (loginName == economistLogin)
        return OperatorRole::Economist;
    return OperatorRole::Operator;
}

RoleAccess accessFor(const QString& loginName, const QStringList& restrictedLogins)
{
    // Every field starts true, so the administrator branch only restates defaults and each other
    // branch lists just the controls it removes.
    RoleAccess access;
    // The restricted-operator test decides the buttons and menus first ...
    if (restrictedLogins.contains(loginName, Qt::CaseSensitive)) {
        access.editRecords = false;
        access.accept = true;
        access.refbooksMenu = access.timesheetMenu = access.reportsMenu = false;
    } else if (loginName == administratorLogin) {
        access.editRecords = access.accept = true;
    } else if (loginName == economistLogin) {
        access.editRecords = access.accept = access.correct = false;
        access.refbooksMenu = access.timesheetMenu = false;
        access.reportsMenu = true;
    } else {
        access.editRecords = true;
        access.accept = access.correct = false;
    }
    // ... then the economist loses the journal's browsing controls as well.
    if (loginName == economistLogin)
        access.browseJournal = false;
    // The final economist test runs whatever branch was taken. A name that is both restricted and
    // "econom" therefore also loses browseJournal.
    return access;
}

RoleAccess accessFor(OperatorRole role)
{
    RoleAccess access;
    // Unlike the login version, RestrictedOperator here keeps browseJournal true, whatever the
    // login was.
    switch (role) {
    case OperatorRole::RestrictedOperator:
        access.editRecords = false;
        access.refbooksMenu = access.timesheetMenu = access.reportsMenu = false;
        break;
    case OperatorRole::Administrator:
        break;
    case OperatorRole::Economist:
        access.editRecords = access.accept = access.correct = false;
        access.refbooksMenu = access.timesheetMenu = false;
        access.browseJournal = false;
        break;
    case OperatorRole::Operator:
        access.accept = access.correct = false;
        break;
    }
    return access;
}
