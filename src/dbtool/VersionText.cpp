/*
 * Builds the Russian messages that say why a database's version cannot be used as it stands.
 * notInstalled() covers a version table that is absent or was made by another program. foreign()
 * adds one line for each kind of disagreement between the recorded steps and the program's own
 * steps, and joins the lines with newlines. An empty result from foreign() means none of its three
 * cases applied.
 */
#include "VersionText.h"

#include <QStringList>

namespace version_text {

QString notInstalled(const QString& database, VersionTable table)
{
    // A Foreign table gets its own message, which says the database was left alone. Any other
    // table value falls through to the advice to install or adopt.
    if (table == VersionTable::Foreign)
        return QStringLiteral("Таблицу public.piecework_schema_version в базе %1 сделала не эта "
                              "программа; база не тронута.")
            .arg(database);
    return QStringLiteral("В базе %1 схема цеха не установлена (нет таблицы версий): сначала "
                          "piecework-db install (или piecework-db adopt, если схема цеха в ней "
                          "уже есть, сделанная первой версией программы).")
        .arg(database);
}

QString foreign(const QString& database, const VersionState& state)
{
    QStringList lines;
    if (!state.unknown.isEmpty())
        lines.append(QStringLiteral("База %1 новее программы: в ней шаги %2, которых программа "
                                    "не знает. Нужна более новая версия piecework-db.")
                         .arg(database, version_state::numbersText(state.unknown)));
    if (!state.changed.isEmpty())
        lines.append(QStringLiteral("Шаги %1 в базе %2 применены из других файлов, чем у "
                                    "программы: применённый шаг не меняют, меняет новый шаг.")
                         .arg(version_state::numbersText(state.changed), database));
    // Only missing steps numbered below state.version count as gaps. For example, with version 5
    // and missing {3, 6}, only step 3 is reported, because step 6 lies above the applied version.
    QList<int> below;
    for (int number : state.missing)
        if (number < state.version)
            below.append(number);
    if (!below.isEmpty())
        lines.append(QStringLiteral("В базе %1 нет шагов %2, хотя есть более поздние.")
                         .arg(database, version_state::numbersText(below)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace version_text
