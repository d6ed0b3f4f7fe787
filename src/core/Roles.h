#pragma once

#include <QString>
#include <QStringList>

enum class OperatorRole { RestrictedOperator, Administrator, Economist, Operator };

// Which journal commands a login may use.
struct RoleAccess {
    bool editRecords = true;   // "Добавить", "Изменить", "Удалить"
    bool accept = true;        // "Принять"
    bool correct = true;       // "Исправить": a correction of an accepted record
    bool refbooksMenu = true;  // "Справочники"
    bool timesheetMenu = true; // "Табель по времени"
    bool reportsMenu = true;   // "Отчеты"
    bool browseJournal = true; // shift buttons, "Выходной", "Обновить", date picker, grid
};

// Login names are compared exactly, letter case included.
OperatorRole roleFor(const QString& loginName, const QStringList& restrictedLogins);
RoleAccess accessFor(const QString& loginName, const QStringList& restrictedLogins);
// The controls of a role, as its login names open them.
RoleAccess accessFor(OperatorRole role);
