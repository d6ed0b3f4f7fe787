#pragma once

#include "db/Command.h"
#include "db/Query.h"

#include <QDate>
#include <optional>

class DataModule;
class TimesheetStore;

// What a save writes into a shift record.
struct RecordValues {
    int w_id = 0;
    int i_id = 0;
    int o_id = 0;
    double rate = 0;
    double quantity = 0;
    int rejects = 0;
    int hours = 0;
    QDate date;
    int shift = 1;
    QDate today; // vvod: the day the record was entered
    qlonglong idDoc = 0;
    qlonglong idDocItem = 0;
};

// The columns a save rewrites, as a query over smena names them (the entry day aside).
RecordValues savedValuesOf(const db::Query& row);

// Whether two versions of a record agree in every column a save rewrites, the
// entry day aside; the numbers as the driver carries them, to 12 significant digits.
bool sameSavedValues(const RecordValues& a, const RecordValues& b);

// What a change of a record came to; nothing is written unless Saved.
enum class RecordUpdate {
    Saved,
    AcceptedOrGone,   // accepted or deleted by another operator since it was read
    ChangedMeanwhile, // changed by another operator since it was read
};

// What a correction of an accepted record relies on, read as the editor opens it.
struct CorrectionBasis {
    RecordValues values; // the record as the server holds it now
    QString version;     // its row version: a correction finds it so, or writes nothing
    bool accepted = false;
    bool hasParts = false; // material lines or brigade members to carry over
};

// What a correction came to: the new record's key, or the server's refusal in
// words with nothing written.
struct CorrectionOutcome {
    int correctionId = 0;
    std::optional<QString> refusal;
};

// Writes shift records together with their day cells of the hour timesheet:
// the row and its cells are one unit, written whole or not at all.
class RecordStore {
public:
    RecordStore(DataModule& data, TimesheetStore& timesheet);

    // Inserts the record and posts its day; returns the key of this very row.
    [[nodiscard]] int insert(const RecordValues& values);
    // Rewrites the record and posts its day; when the record moved to another
    // worker, shift or date, the day it left is recounted too. `seen` is the
    // record as the operator saw it when he began to change it: a record that
    // differs from it on the server now is left as it is.
    [[nodiscard]] RecordUpdate update(int id, const RecordValues& values,
                                      const std::optional<RecordValues>& seen = std::nullopt);

    // The record as it stands on the server now; nothing when it is gone.
    [[nodiscard]] std::optional<CorrectionBasis> correctionBasis(int id);
    // Corrects an accepted record on the server: the original stays, a
    // reversal cancels it and a new accepted record carries `values`; both
    // days' timesheet cells are recounted there. `carryParts` moves the
    // materials and the brigade over to the correction.
    [[nodiscard]] CorrectionOutcome correct(int id, const QString& version, const QString& reason,
                                            const RecordValues& values, bool carryParts);

    db::Command SmenaIU;

private:
    void bind(const RecordValues& values);
    void closeTimesheetViews();

    DataModule& m_data;
    TimesheetStore& m_timesheet;
    db::Query m_saved;
    db::Query m_correctionBasis;
    db::Command m_correct;
};
