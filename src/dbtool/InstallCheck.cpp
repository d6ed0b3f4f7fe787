#include "InstallCheck.h"

namespace install_check {

namespace {

// {"a","b"} becomes "  - a\n  - b". The first item gets its marker here, and join adds the rest.
QString listed(const QStringList& names)
{
    return QStringLiteral("  - ") + names.join(QStringLiteral("\n  - "));
}

} // namespace

std::optional<QString> refusal(const TargetFacts& facts, bool withStandIns)
{
    const QString& db = facts.database;
    if (facts.versionTable == VersionTable::Ours)
        return QStringLiteral("База %1 уже установлена (версия схемы %2). Чтобы добавить "
                              "недостающие шаги, запустите piecework-db upgrade.")
            .arg(db)
            .arg(facts.version);
    if (facts.versionTable == VersionTable::Foreign)
        return QStringLiteral("В базе %1 есть таблица public.piecework_schema_version, но её "
                              "сделала не эта программа (другие столбцы). Установка её не "
                              "трогает.")
            .arg(db);
    if (facts.hasWorkshopSchema)
        return QStringLiteral("В базе %1 уже есть схема accounts_dep, но нет таблицы версий "
                              "этой программы: схему сделали иначе, и установка её не "
                              "перезаписывает. База первой версии программы принимается "
                              "командой piecework-db adopt.")
            .arg(db);
    if (withStandIns) {
        if (facts.userObjects.isEmpty())
            return std::nullopt;
        return QStringLiteral("База %1 не пуста. Заготовки объектов других систем ставятся "
                              "только в новую или пустую базу, а в ней уже есть:\n%2")
            .arg(db, listed(facts.userObjects));
    }
    if (!facts.ownObjectsPresent.isEmpty())
        return QStringLiteral("В базе %1 уже есть объекты, которые создаёт установка:\n%2")
            .arg(db, listed(facts.ownObjectsPresent));
    if (!facts.missingRequired.isEmpty()) {
        // A database that does not exist is reported in different words, since all of its required
        // objects are missing by construction.
        const QString where = facts.exists ? QStringLiteral("В базе %1 нет").arg(db)
                                           : QStringLiteral("Базы %1 на сервере нет, а значит, "
                                                            "нет и")
                                                 .arg(db);
        return QStringLiteral("%1 объектов других систем предприятия, которые нужны цеху:\n%2\n"
                              "Ничего не создано. Для демонстрации или проверки их можно "
                              "поставить заготовками: piecework-db install --with-stand-ins.")
            .arg(where, listed(facts.missingRequired));
    }
    return std::nullopt;
}

} // namespace install_check
