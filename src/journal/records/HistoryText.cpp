/*
 * Turns change-history entries into the text the history windows show: times, the operator, the
 * action, the changed object and one line per changed column. namesOf is the single table of
 * column captions and display order per audited table. fieldName looks up captions in it, and
 * orderOf ranks columns by position in it. changeLines parses the old and new JSON, picks which
 * columns to show, sorts them and formats each value through valueText. Tables and columns it does
 * not know are shown under their raw names.
 */
#include "HistoryText.h"

#include "rules/BrigadeShares.h"
#include "rules/NumberFormat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

namespace history_text {

namespace {

using Names = std::vector<std::pair<const char*, const char*>>;

// Per table, its columns in the order the windows show them.
const Names& namesOf(const QString& object)
{
    // Function-local statics, built once on the first call and shared by all later calls.
    static const Names record = {
        {"w_id", "Рабочий"},    {"o_id", "Операция"},    {"i_id", "Изделие"},
        {"kol_vo", "Кол-во"},   {"brak", "Брак"},        {"time", "Время"},
        {"data", "Дата"},       {"smena", "Смена"},      {"cena", "Расценка"},
        {"ok", "Принято"},      {"id_doc", "Заявка"},    {"id_doc_item", "Строка"},
        {"color", "Цвет"},      {"prize", "Премия"},     {"vvod", "Введено"},
        {"id_smena", "Запись"}, {"division", "Деление"},
    };
    static const Names material = {{"id_gds_use", "ТМЦ"},
                                   {"id_cons_use", "Партия"},
                                   {"f_qty_use", "Расход"},
                                   {"id_smena", "Запись"}};
    static const Names member = {{"id_person", "Рабочий"},
                                 {"hours", "Часы"},
                                 {"ktu", "КТУ"},
                                 {"id_smena_share", "Доля в записи"},
                                 {"id_smena", "Запись"}};
    static const Names operation = {{"i_id", "Изделие"},
                                    {"vid", "Вид операции"},
                                    {"naimen", "Вид продукции"},
                                    {"cena", "Цена"},
                                    {"cena_new", "Новая цена"}};
    static const Names norm = {
        {"o_id", "Операция"}, {"norma", "Норма"}, {"price", "Цена"}, {"prize", "Премия"}};
    static const Names operationType = {{"vid", "Наименование"}};
    static const Names month = {{"month", "Месяц"},
                                {"unaccepted", "Не принято записей"},
                                {"over_24h_days", "Дней свыше 24 часов"}};
    static const Names correction = {
        {"w_id", "Рабочий"},
        {"o_id", "Операция"},
        {"i_id", "Изделие"},
        {"kol_vo", "Кол-во"},
        {"brak", "Брак"},
        {"time", "Время"},
        {"data", "Дата"},
        {"smena", "Смена"},
        {"cena", "Расценка"},
        {"id_doc", "Заявка"},
        {"id_doc_item", "Строка"},
        {"reason", "Причина"},
        {"reversal_id", "Запись сторно"},
        {"correction_id", "Запись исправления"},
    };
    // An unknown table gets this empty list, so all its columns tie in orderOf and sort by name.
    static const Names none;
    if (object == u"smena")
        return record;
    if (object == u"smena_correction")
        return correction;
    if (object == u"smena_gds_use")
        return material;
    if (object == u"person_temp")
        return member;
    if (object == u"oper")
        return operation;
    if (object == u"norm")
        return norm;
    if (object == u"vid_oper")
        return operationType;
    if (object == u"month")
        return month;
    return none;
}

int orderOf(const QString& object, const QString& column)
{
    const Names& names = namesOf(object);
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const auto& n) { return column == QLatin1String(n.first); });
    // An unknown column ranks at the list's size, after every named one. In smena, "ok" ranks 9
    // while an unnamed column ranks 17.
    return it == names.end() ? int(names.size()) : int(it - names.begin());
}

QJsonObject parse(const QString& json)
{
    // Empty or malformed JSON, or JSON that is not an object, gives an empty object, so that side
    // shows no columns.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QString valueText(const QString& column, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("пусто");
    if (value.isBool())
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("нет");
    // JSON numbers arrive as doubles and are formatted the same way for every column.
    if (value.isDouble())
        return rules::formatGeneral(value.toDouble());
    const QString text = value.toString().trimmed();
    if (column == u"division") {
        // An unknown division code falls through and is shown as its raw text.
        if (const auto division = brigade_shares::fromCode(text))
            return brigade_shares::caption(*division);
    }
    if (column == u"ok") {
        if (text == u"ok")
            return QStringLiteral("да");
        if (text == u"no")
            return QStringLiteral("нет");
    }
    // A plain yyyy-mm-dd becomes dd.mm.yyyy, and a timestamp becomes dd.mm.yyyy hh:mm. The date
    // pattern is anchored at both ends, so it is tried before the timestamp; the timestamp pattern
    // is anchored only at the start, and its seconds and zone are dropped.
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})"));
    if (const auto m = date.match(text); m.hasMatch())
        return m.captured(3) + u'.' + m.captured(2) + u'.' + m.captured(1);
    if (const auto m = stamp.match(text); m.hasMatch())
        return m.captured(3) + u'.' + m.captured(2) + u'.' + m.captured(1) + u' ' + m.captured(4) +
               u':' + m.captured(5);
    return text;
}

} // namespace

QString timeText(const QDateTime& at)
{
    return at.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString operatorText(const QString& login, const QString& account)
{
    // An empty login shows the account. A login equal to the account, or with no account, shows
    // once. Otherwise both show: login "op1" with account "acc" gives "op1 (acc)".
    const QString name = login.trimmed();
    if (name.isEmpty())
        return account;
    if (account.isEmpty() || name == account)
        return name;
    return QStringLiteral("%1 (%2)").arg(name, account);
}

QString actionText(const QString& action)
{
    static const std::pair<const char*, const char*> words[] = {
        {"insert", "добавление"},
        {"update", "изменение"},
        {"delete", "удаление"},
        {"accept", "принятие"},
        {"unaccept", "отмена принятия"},
        {"close_month", "закрытие месяца"},
        {"open_month", "открытие месяца"},
        {"correct", "исправление"},
    };
    for (const auto& [key, word] : words)
        if (action == QLatin1String(key))
            return QString::fromUtf8(word);
    // Actions not in the table are shown as stored.
    return action;
}

QString recordActionText(const QString& object, const QString& action)
{
    if (object == u"smena_gds_use")
        return QStringLiteral("расход ТМЦ: ") + actionText(action);
    if (object == u"person_temp")
        return QStringLiteral("бригада: ") + actionText(action);
    return actionText(action);
}

QString objectText(const QString& object, qlonglong objectId, qlonglong recordId)
{
    // Rows of the record itself are named by objectId; rows of its parts are named by the record
    // they belong to.
    if (object == u"smena")
        return QStringLiteral("запись № %1").arg(objectId);
    if (object == u"smena_correction")
        return QStringLiteral("запись № %1, исправлена записью № %2").arg(recordId).arg(objectId);
    if (object == u"smena_gds_use")
        return QStringLiteral("расход ТМЦ записи № %1").arg(recordId);
    if (object == u"person_temp")
        return QStringLiteral("бригада записи № %1").arg(recordId);
    if (object == u"oper")
        return QStringLiteral("операция № %1").arg(objectId);
    if (object == u"norm")
        return QStringLiteral("норма № %1").arg(objectId);
    if (object == u"vid_oper")
        return QStringLiteral("вид операции № %1").arg(objectId);
    // The month id is split by 100: the remainder is the two-digit month, zero-padded, and the
    // quotient is the year.
    if (object == u"month")
        return QStringLiteral("месяц %1.%2")
            .arg(objectId % 100, 2, 10, QLatin1Char('0'))
            .arg(objectId / 100);
    // Any other table is shown by its raw name and id.
    return QStringLiteral("%1 № %2").arg(object).arg(objectId);
}

QString fieldName(const QString& object, const QString& column)
{
    for (const auto& [key, name] : namesOf(object))
        if (column == QLatin1String(key))
            return QString::fromUtf8(name);
    return column;
}

QStringList changeLines(const QString& object, const QString& oldJson, const QString& newJson)
{
    const QJsonObject before = parse(oldJson);
    const QJsonObject after = parse(newJson);
    // Decided on the raw texts, not on the parsed objects: two non-empty texts count as a change,
    // even when one of them failed to parse.
    const bool bothSides = !oldJson.isEmpty() && !newJson.isEmpty();
    // The union of both sides' keys, each taken once; their order here does not matter because of
    // the sort below.
    QStringList columns = before.keys();
    for (const QString& key : after.keys())
        if (!columns.contains(key))
            columns << key;
    // The row's own key and the empty columns of a new or deleted row say nothing.
    columns.removeAll(QStringLiteral("id"));
    if (!bothSides) {
        // For an insert or a deletion, only one side has values, and columns that are null there
        // are dropped.
        const QJsonObject& side = before.isEmpty() ? after : before;
        columns.removeIf([&](const QString& c) { return side.value(c).isNull(); });
    }
    std::sort(columns.begin(), columns.end(), [&](const QString& a, const QString& b) {
        const int oa = orderOf(object, a);
        const int ob = orderOf(object, b);
        // Columns rank by their place in namesOf, and equal ranks, such as two unknown columns,
        // fall back to name order so the result is the same every time.
        return oa != ob ? oa < ob : a < b;
    });
    QStringList lines;
    for (const QString& column : columns) {
        const QString name = fieldName(object, column) + QStringLiteral(": ");
        // A column present on both sides shows "old → new". A column on one side only shows that
        // side's value. A one-sided entry shows the value from whichever side is not empty.
        if (bothSides && before.contains(column) && after.contains(column))
            lines << name + valueText(column, before.value(column)) + QStringLiteral(" → ") +
                         valueText(column, after.value(column));
        else if (bothSides)
            lines << name +
                         valueText(column, (after.contains(column) ? after : before).value(column));
        else
            lines << name + valueText(column, (before.isEmpty() ? after : before).value(column));
    }
    return lines;
}

} // namespace history_text
