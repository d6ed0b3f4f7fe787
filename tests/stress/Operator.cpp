/*
 * Drives one simulated operator through random actions of the journal, the record editor and the
 * timesheet, all on the shared workshop's dates, workers and goods. act picks an action by weight,
 * or repeats the save that last failed. Each action's outcome goes to the tally. Saves that write
 * new rows pass through repeatable, which keeps the save with the values already chosen. After a
 * failure whose error invites a repeat, the next act runs that same save again, up to maxAttempts
 * times. Most actions first pick an open record of a shared worker from a journal list.
 */
#include "Operator.h"

#include "AcceptanceLog.h"
#include "EditorWrites.h"
#include "core/DataModule.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "records/RecordActions.h"
#include "records/RecordStore.h"
#include "records/WriteRefusal.h"
#include "timesheet/TimesheetStore.h"

#include <array>

namespace {
// The journal lists every record whose mark differs from this: all of them.
const QString anyMark = QStringLiteral("--");
// The journal's ok column holds this mark for accepted records, and pickOpenRecord skips them.
const QString acceptedMark = QStringLiteral("ok");
// A server away for longer than this many attempts makes the operator give up.
constexpr int maxAttempts = 200;

// Whether the operator's message says to repeat the action: the connection
// restored, the save not made, the server out of reach. Not an unknown
// outcome, which says to check the data first.
bool invitesRepeat(const std::exception_ptr& error)
{
    // The stored exception is rethrown only to test its type. Any other error, database or not,
    // gives false.
    try {
        std::rethrow_exception(error);
    } catch (const db::OutcomeUnknown&) {
        return false;
    } catch (const db::ConnectionRestored&) {
        return true;
    } catch (const db::ConnectionUnavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

Operator::Operator(const Setup& setup)
    : m_setup(setup)
    , m_random(setup.seed)
{
    // The seed makes each operator's sequence of actions repeatable. The journal parameter makes
    // the lists show every record.
    m_setup.data.setJournalOkParameter(anyMark);
}

void Operator::act()
{
    using Action = void (Operator::*)();
    struct Choice {
        Action action;
        const char* name;
        // The weights add up to 20, so an action is chosen with a chance of its weight out of 20.
        int weight; // saves and materials are what operators do most
    };
    static const std::array<Choice, 8> choices = {{
        {&Operator::addRecord, "add record", 5},
        {&Operator::changeRecord, "change record", 3},
        {&Operator::deleteRecord, "delete record", 1},
        {&Operator::acceptRecord, "accept record", 3},
        {&Operator::addMaterial, "add material", 4},
        {&Operator::removeMaterial, "remove material", 2},
        {&Operator::divideRecord, "divide brigade", 1},
        {&Operator::rebuildMonth, "rebuild month", 1},
    }};
    const Choice* chosen = nullptr;
    // A repeat keeps the intent and the action name, and only counts one more attempt. `chosen`
    // stays null, so the stored save runs instead of a new action.
    if (m_repeat) {
        ++m_attempt;
    } else {
        int total = 0;
        for (const Choice& choice : choices)
            total += choice.weight;
        // Example: a roll of 7 passes add record (7 - 5 = 2) and stops at change record, since 2 <
        // 3.
        int roll = pick(total);
        // The first choice is set as a fallback, though the rolls always land within the total.
        chosen = &choices.front();
        for (const Choice& choice : choices) {
            if (roll < choice.weight) {
                chosen = &choice;
                break;
            }
            roll -= choice.weight;
        }
        ++m_intent;
        m_attempt = 1;
        m_action = QString::fromLatin1(chosen->name);
        // The save is cleared for each new intent, so a failure in an action without a repeatable
        // save never repeats an earlier intent's save.
        m_save = nullptr;
    }
    m_setup.tally.begin(m_action);
    try {
        if (chosen)
            (this->*chosen->action)();
        else
            m_repeat();
        // A success ends any repeat.
        m_repeat = nullptr;
    } catch (...) {
        m_setup.tally.failed(std::current_exception());
        // A repeat is set up only when the action stored a save, fewer than maxAttempts have been
        // made, and the error's message asks for a repeat.
        m_repeat = m_save && m_attempt < maxAttempts && invitesRepeat(std::current_exception())
                       ? m_save
                       : nullptr;
    }
}

void Operator::repeatable(std::function<void()> save)
{
    // The save is stored before it runs, so if it throws, act still finds it to repeat.
    m_save = std::move(save);
    m_save();
}

RecordValues Operator::newValues()
{
    const SharedWorkshop& shop = m_setup.shop;
    const SharedWorkshop::Operation& operation = shop.operations.at(pick(shop.operations.size()));
    RecordValues values;
    values.w_id = shop.workers.at(pick(shop.workers.size())).code;
    values.i_id = operation.productId;
    values.o_id = operation.operationId;
    values.rate = operation.rate;
    // Quantity runs from 1 to 20, rejects 0 or 1, hours 1 to 8 and shift 1 to 3.
    values.quantity = 1 + pick(20);
    values.rejects = pick(2);
    values.hours = 1 + pick(8);
    values.date = shop.dates.at(pick(shop.dates.size()));
    values.shift = 1 + pick(3);
    values.today = QDate::currentDate();
    values.idDoc = operation.requisitionId;
    values.idDocItem = operation.requisitionLineId;
    return values;
}

void Operator::addRecord()
{
    // The values are drawn once and captured in the lambda, so a repeat saves the same record
    // rather than new random values.
    repeatable([this, values = newValues()] { (void)m_setup.records.insert(values); });
}

void Operator::saveAndPause(const std::function<void(int)>& paused)
{
    // The save's own unit becomes part of this one, so the record and its day
    // cell are written and not yet committed when `paused` runs.
    db::Transaction unit(m_setup.data.ADO_DB);
    const int id = m_setup.records.insert(newValues());
    // The key comes from the insert inside the open unit, and it is handed to `paused` before the
    // commit.
    paused(id);
    unit.commit();
}

bool Operator::pickOpenRecord(db::Query*& journal, int& shift)
{
    // Each shift has its own journal query, chosen here and then reopened for a random shared
    // date.
    shift = 1 + pick(3);
    journal = &m_setup.data.smena(shift);
    journal->close();
    journal->setParam(QStringLiteral("data"),
                      m_setup.shop.dates.at(pick(m_setup.shop.dates.size())));
    journal->open();
    QList<int> rows;
    // Row numbers are collected so the move is made only among open records of shared workers.
    for (bool more = journal->first(); more; more = journal->next()) {
        const int worker = journal->integer(QStringLiteral("w_id"));
        const bool shared = std::any_of(m_setup.shop.workers.cbegin(), m_setup.shop.workers.cend(),
                                        [worker](const auto& w) { return w.code == worker; });
        if (shared && journal->text(QStringLiteral("ok")) != acceptedMark)
            rows.append(journal->rowNumber());
    }
    if (rows.isEmpty())
        return false;
    // On success, the journal is left on the picked row, which the callers then read.
    journal->goToRow(rows.at(pick(rows.size())));
    return true;
}

void Operator::changeRecord()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    // What the editor shows, with new numbers typed and now and then another
    // worker, date or shift chosen.
    RecordValues values;
    values.w_id = journal->integer(QStringLiteral("w_id"));
    values.i_id = journal->integer(QStringLiteral("i_id"));
    values.o_id = journal->integer(QStringLiteral("o_id"));
    values.rate = journal->number(QStringLiteral("cena"));
    values.quantity = 1 + pick(20);
    values.rejects = pick(2);
    values.hours = 1 + pick(8);
    values.date = journal->date(QStringLiteral("data"));
    values.shift = shift;
    values.today = QDate::currentDate();
    values.idDoc = qRound64(journal->number(QStringLiteral("id_doc")));
    values.idDocItem = qRound64(journal->number(QStringLiteral("id_doc_item")));
    // One change in three also moves the record to another worker, date and shift, taken from
    // freshly drawn values.
    if (pick(3) == 0) {
        const RecordValues moved = newValues();
        values.w_id = moved.w_id;
        values.date = moved.date;
        values.shift = moved.shift;
    }
    // Any outcome other than Saved is tallied as the message that the record was accepted in the
    // meantime.
    if (m_setup.records.update(journal->integer(QStringLiteral("id")), values) !=
        RecordUpdate::Saved)
        m_setup.tally.shown(write_refusal::recordAcceptedMeanwhile());
}

void Operator::deleteRecord()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    // The record is removed through the journal's current row, with its shift and date.
    m_setup.actions.remove(*journal, shift, journal->date(QStringLiteral("data")));
}

void Operator::acceptRecord()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    // The key is read before accept runs, so the log notes the record that was picked.
    const int id = journal->integer(QStringLiteral("id"));
    m_setup.actions.accept(*journal);
    // note's result is ignored; a record not accepted by now leaves no line.
    m_setup.acceptances.note(id);
}

void Operator::addMaterial()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    // Now and then all that is left of the lot, mostly a few kilograms.
    const double amount = pick(8) == 0 ? EditorWrites::wholeLot : (1 + pick(50)) / 10.0;
    // The record and goods are captured, so a repeat adds the same line.
    repeatable([this, record = journal->integer(QStringLiteral("id")),
                goods = m_setup.shop.goods.at(pick(m_setup.shop.goods.size())),
                amount] { m_setup.writes.addMaterial(record, goods, amount); });
}

void Operator::removeMaterial()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    // The line to remove is picked as 0 to 9, reduced modulo the number of lines.
    m_setup.writes.removeMaterial(journal->integer(QStringLiteral("id")), pick(10));
}

void Operator::divideRecord()
{
    db::Query* journal = nullptr;
    int shift = 0;
    if (!pickOpenRecord(journal, shift))
        return;
    const auto& workers = m_setup.shop.workers;
    QList<int> members;
    // One to three persons are listed, drawn with replacement, so the same person may appear
    // twice.
    const int count = 1 + pick(3);
    for (int i = 0; i < count; ++i)
        members.append(workers.at(pick(workers.size())).personId);
    m_setup.writes.divide(journal->integer(QStringLiteral("id")), members,
                          pick(4) == 0 ? pick(10) : -1);
}

void Operator::rebuildMonth()
{
    const QDate date = m_setup.shop.dates.at(pick(m_setup.shop.dates.size()));
    // The month and year of a random shared date are rebuilt, with an empty third argument.
    m_setup.timesheet.RebuildMonth(date.month(), date.year(), {});
}
