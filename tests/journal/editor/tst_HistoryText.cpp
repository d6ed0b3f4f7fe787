/*
 * Checks how one history entry becomes readable text. `changeLines` takes an object kind plus the
 * old and new JSON and yields one labelled line per column, `actionText` and `recordActionText`
 * name the action, `objectText` names what changed, and `operatorText` and `timeText` name who did
 * it and when. The functions share no state and are checked separately. Labels, order and wording
 * depend on the object kind, which each row therefore carries. An empty old or new JSON stands for
 * an insert or a delete, and those lines show single values without arrows.
 */
#include "history/HistoryText.h"

#include <QtTest>

// How one history entry reads: its old and new values turned into lines,
// its action, operator and object in words.
class TestHistoryText : public QObject {
    Q_OBJECT
private slots:
    void changeLines_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("oldJson");
        QTest::addColumn<QString>("newJson");
        QTest::addColumn<QStringList>("lines");
        // Lines follow a fixed column order, not the JSON's order, so kol_vo comes before time;
        // numbers take a comma as decimal separator, so 12.5 becomes 12,5.
        QTest::newRow("quantity and hours, in the editor's order")
            << "smena"
            << R"({"time": 8, "kol_vo": 4})"
            << R"({"time": 10, "kol_vo": 12.5})"
            << QStringList{"Кол-во: 4 → 12,5", "Время: 8 → 10"};
        // Only the marks ok and no are translated; any other text in that column passes through
        // unchanged, as the next row shows.
        QTest::newRow("acceptance") << "smena"
                                    << R"({"ok": "no"})"
                                    << R"({"ok": "ok"})" << QStringList{"Принято: нет → да"};
        // Dates arrive as yyyy-MM-dd and are shown as dd.MM.yyyy.
        QTest::newRow("a date moved, a char(2) mark kept as it is")
            << "smena"
            << R"({"data": "2024-03-04", "ok": "да"})"
            << R"({"data": "2024-03-05", "ok": "no"})"
            << QStringList{"Дата: 04.03.2024 → 05.03.2024", "Принято: да → нет"};
        // Ids are shown as plain numbers, not resolved to names, and smena comes before cena in
        // the fixed order even though it is last in the JSON.
        QTest::newRow("worker, operation, product, rate, shift")
            << "smena"
            << R"({"w_id": 101, "o_id": 1, "i_id": 1, "cena": 12.5, "smena": 1})"
            << R"({"w_id": 102, "o_id": 3, "i_id": 2, "cena": 15, "smena": 4})"
            << QStringList{"Рабочий: 101 → 102", "Операция: 1 → 3", "Изделие: 1 → 2",
                           "Смена: 1 → 4", "Расценка: 12,5 → 15"};
        // A column with no label is shown under its raw name, after every labelled one.
        QTest::newRow("an unknown column by its name, after the known ones")
            << "smena"
            << R"({"zz_new": "a", "brak": 0})"
            << R"({"zz_new": "b", "brak": 2})" << QStringList{"Брак: 0 → 2", "zz_new: a → b"};
        // A JSON null is written as the word for empty.
        QTest::newRow("a value set to null")
            << "smena"
            << R"({"id_doc": 5})"
            << R"({"id_doc": null})" << QStringList{"Заявка: 5 → пусто"};
        // With no old JSON, the id key and the null columns are skipped, and the entry time loses
        // its seconds and fraction: 10:15:30.5 becomes 10:15.
        QTest::newRow("insert: the values alone, without the key and empty columns")
            << "smena" << QString()
            << R"({"id": 7, "w_id": 102, "kol_vo": 8, "id_doc": null, "vvod": "2024-03-04T10:15:30.5"})"
            << QStringList{"Рабочий: 102", "Кол-во: 8", "Введено: 04.03.2024 10:15"};
        // Each object kind has its own labels and order; here id_smena, the owning record, is
        // listed last.
        QTest::newRow("material line added")
            << "smena_gds_use" << QString()
            << R"({"id": 3, "id_smena": 7, "id_gds_use": 20, "f_qty_use": 1.5, "id_cons_use": 30})"
            << QStringList{"ТМЦ: 20", "Партия: 30", "Расход: 1,5", "Запись: 7"};
        // With no new JSON, the removed values are listed from the old one.
        QTest::newRow("brigade member removed")
            << "person_temp"
            << R"({"id": 4, "id_smena": 7, "id_person": 2})" << QString()
            << QStringList{"Рабочий: 2", "Запись: 7"};
        // 1.00 is written as 1, and a null followed by a value reads as empty → 6.
        QTest::newRow("a member's hours and KTU given")
            << "person_temp"
            << R"({"hours": null, "ktu": 1.00})"
            << R"({"hours": 6, "ktu": 1.25})" << QStringList{"Часы: пусто → 6", "КТУ: 1 → 1,25"};
        // The division modes equal and hours_ktu are turned into words.
        QTest::newRow("the way a record was divided")
            << "smena"
            << R"({"kol_vo": 10, "division": "equal"})"
            << R"({"kol_vo": 7, "division": "hours_ktu"})"
            << QStringList{"Кол-во: 10 → 7", "Деление: поровну → по часам и КТУ"};
        // The correction's own entry: the values that differ from the
        // original, then the reason and the two records it wrote.
        QTest::newRow("a correction")
            << "smena_correction"
            << R"({"brak": 1, "w_id": 102, "kol_vo": 10})"
            << R"({"brak": 0, "w_id": 103, "kol_vo": 7, "reason": "опечатка", "reversal_id": 5, "correction_id": 6})"
            << QStringList{"Рабочий: 102 → 103", "Кол-во: 10 → 7",   "Брак: 1 → 0",
                           "Причина: опечатка",  "Запись сторно: 5", "Запись исправления: 6"};
        // A price of 13 is shown with no decimals.
        QTest::newRow("norm price") << "norm"
                                    << R"({"price": 12.5})"
                                    << R"({"price": 13})" << QStringList{"Цена: 12,5 → 13"};
        // A count of 0 still gets its line, unlike a null.
        QTest::newRow("month closed with problems")
            << "month" << QString()
            << R"({"month": "03.2024", "unaccepted": 2, "over_24h_days": 0})"
            << QStringList{"Месяц: 03.2024", "Не принято записей: 2", "Дней свыше 24 часов: 0"};
    }
    void changeLines()
    {
        QFETCH(QString, object);
        QFETCH(QString, oldJson);
        QFETCH(QString, newJson);
        QFETCH(QStringList, lines);
        // The whole list is compared, so both the order and the number of lines matter.
        QCOMPARE(history_text::changeLines(object, oldJson, newJson), lines);
    }

    void actionWords_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("inRecord");
        QTest::newRow("insert") << "smena"
                                << "insert"
                                << "добавление"
                                << "добавление";
        QTest::newRow("update") << "smena"
                                << "update"
                                << "изменение"
                                << "изменение";
        QTest::newRow("accept") << "smena"
                                << "accept"
                                << "принятие"
                                << "принятие";
        QTest::newRow("unaccept") << "smena"
                                  << "unaccept"
                                  << "отмена принятия"
                                  << "отмена принятия";
        QTest::newRow("delete") << "smena"
                                << "delete"
                                << "удаление"
                                << "удаление";
        // For material and brigade lines `recordActionText` prefixes the action with the part of
        // the record that changed; `actionText` alone never does.
        QTest::newRow("material") << "smena_gds_use"
                                  << "insert"
                                  << "добавление"
                                  << "расход ТМЦ: добавление";
        QTest::newRow("brigade") << "person_temp"
                                 << "delete"
                                 << "удаление"
                                 << "бригада: удаление";
        // close_month and correct belong to kinds of their own and read the same in both forms.
        QTest::newRow("close month") << "month"
                                     << "close_month"
                                     << "закрытие месяца"
                                     << "закрытие месяца";
        QTest::newRow("correction") << "smena_correction"
                                    << "correct"
                                    << "исправление"
                                    << "исправление";
        // An unknown action is returned as given.
        QTest::newRow("unknown") << "smena"
                                 << "merge"
                                 << "merge"
                                 << "merge";
    }
    void actionWords()
    {
        QFETCH(QString, object);
        QFETCH(QString, action);
        QFETCH(QString, plain);
        QFETCH(QString, inRecord);
        QCOMPARE(history_text::actionText(action), plain);
        QCOMPARE(history_text::recordActionText(object, action), inRecord);
    }

    void objects_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<qlonglong>("objectId");
        QTest::addColumn<qlonglong>("recordId");
        QTest::addColumn<QString>("text");
        // A record is named by its own id, which here equals recordId.
        QTest::newRow("record") << "smena" << 12LL << 12LL << "запись № 12";
        // Material and brigade lines are named through their record, recordId 12, and not by their
        // own ids 3 and 4.
        QTest::newRow("material line")
            << "smena_gds_use" << 3LL << 12LL << "расход ТМЦ записи № 12";
        QTest::newRow("brigade") << "person_temp" << 4LL << 12LL << "бригада записи № 12";
        // Kinds outside a record use objectId, and recordId is passed as 0.
        QTest::newRow("operation") << "oper" << 5LL << 0LL << "операция № 5";
        QTest::newRow("norm") << "norm" << 6LL << 0LL << "норма № 6";
        QTest::newRow("operation type") << "vid_oper" << 2LL << 0LL << "вид операции № 2";
        // A month's id is yyyyMM, so 202403 becomes 03.2024.
        QTest::newRow("month") << "month" << 202403LL << 0LL << "месяц 03.2024";
        // For a correction, objectId is the correcting record and recordId is the corrected one.
        QTest::newRow("correction")
            << "smena_correction" << 6LL << 4LL << "запись № 4, исправлена записью № 6";
    }
    void objects()
    {
        QFETCH(QString, object);
        QFETCH(qlonglong, objectId);
        QFETCH(qlonglong, recordId);
        QFETCH(QString, text);
        QCOMPARE(history_text::objectText(object, objectId, recordId), text);
    }

    void operatorAndTime()
    {
        // The second name is added in brackets only when it differs from the first, and an empty
        // first name leaves the second name alone.
        QCOMPARE(history_text::operatorText("ivanov", "sys"), QStringLiteral("ivanov (sys)"));
        QCOMPARE(history_text::operatorText("petrov", "petrov"), QStringLiteral("petrov"));
        QCOMPARE(history_text::operatorText("", "sys"), QStringLiteral("sys"));
        // Seconds are dropped, not rounded: 09:05:59 shows as 09:05.
        QCOMPARE(history_text::timeText(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 59))),
                 QStringLiteral("04.03.2024 09:05"));
    }
};

QTEST_MAIN(TestHistoryText)
#include "tst_HistoryText.moc"
