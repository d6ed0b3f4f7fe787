#pragma once

#include "SharedWorkshop.h"
#include "Tally.h"

#include <QRandomGenerator>
#include <QString>
#include <functional>
#include <memory>

class AcceptanceLog;
class DataModule;
class EditorWrites;
class RecordActions;
class RecordStore;
class TimesheetStore;
struct RecordValues;

namespace db {
class Query;
}

// One headless operator: random actions of the journal, the record editor and
// the timesheet on the shared dates and workers, through the client's own stores.
class Operator {
public:
    struct Setup {
        DataModule& data;
        TimesheetStore& timesheet;
        RecordStore& records;
        RecordActions& actions;
        EditorWrites& writes;
        AcceptanceLog& acceptances;
        Tally& tally;
        const SharedWorkshop& shop;
        quint32 seed = 1;
    };

    explicit Operator(const Setup& setup);

    // One random action, or the repeat of a save that failed with a message
    // asking for one; its outcome goes to the tally.
    void act();
    // The intent the action under way serves (a repeat keeps its save's), the
    // attempt at it, and the action's name.
    int intent() const { return m_intent; }
    int attempt() const { return m_attempt; }
    QString action() const { return m_action; }
    // Saves a new record inside a unit of work left open, calls `paused` with
    // its key, and commits only when `paused` returns.
    void saveAndPause(const std::function<void(int)>& paused);

private:
    void addRecord();
    void changeRecord();
    void deleteRecord();
    void acceptRecord();
    void addMaterial();
    void removeMaterial();
    void divideRecord();
    void rebuildMonth();

    // Runs a save that writes a new row (a record, a material line) and that
    // the operator repeats, with what he typed, after a failure whose message
    // asks him to: a repeat of such a save must not write the row twice.
    void repeatable(std::function<void()> save);

    RecordValues newValues();
    // Opens a journal list of a shared date and moves to an open record of a
    // shared worker; false when there is none.
    bool pickOpenRecord(db::Query*& journal, int& shift);
    int pick(int size) { return static_cast<int>(m_random.bounded(size)); }

    Setup m_setup;
    QRandomGenerator m_random;
    int m_intent = 0;
    int m_attempt = 0;
    QString m_action;
    std::function<void()> m_save;   // the repeatable save of the action under way
    std::function<void()> m_repeat; // the save to repeat next, if any
};
