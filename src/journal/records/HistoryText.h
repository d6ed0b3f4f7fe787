#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The words of the change history: one entry as the operator reads it. The
// server keeps the old and new values of the changed columns as two JSON
// objects; these functions turn them into lines "поле: было → стало".
namespace history_text {

// dd.MM.yyyy hh:mm
[[nodiscard]] QString timeText(const QDateTime& at);
// The operator's login, with the database account in brackets when it differs.
[[nodiscard]] QString operatorText(const QString& login, const QString& account);
// The action in words: "добавление", "изменение", "принятие", ...
[[nodiscard]] QString actionText(const QString& action);
// The action as the record's own history names it: a material line's and a
// brigade member's say what they belong to ("расход ТМЦ: добавление").
[[nodiscard]] QString recordActionText(const QString& object, const QString& action);
// What the entry is about: "запись № 12", "расход ТМЦ записи № 12", "месяц 03.2024", ...
[[nodiscard]] QString objectText(const QString& object, qlonglong objectId, qlonglong recordId);
// A column as the windows name it; a column they do not show by its own name.
[[nodiscard]] QString fieldName(const QString& object, const QString& column);
// The changed columns, one line each, in the order the editor shows the
// fields (the others after, by name): "Кол-во: 8 → 10" for a change, the
// value alone for an entry with one side only (an insert, a deletion).
[[nodiscard]] QStringList changeLines(const QString& object, const QString& oldJson,
                                      const QString& newJson);

} // namespace history_text
