#pragma once

#include <QDate>
#include <QList>

namespace db {
class Connection;
}

// The few dates, workers, operations and goods every operator works on, so
// that their actions meet on the same records, day cells and lots.
struct SharedWorkshop {
    struct Operation {
        int productId = 0;
        int operationId = 0;
        double rate = 0;
        qlonglong requisitionId = 0;
        qlonglong requisitionLineId = 0;
    };
    struct Worker {
        int code = 0;     // w_id of the records
        int personId = 0; // what a brigade lists
    };

    QList<QDate> dates;
    QList<Worker> workers;
    QList<Operation> operations;
    QList<int> goods; // materials whose lots the records draw on

    // Reads the workers of `codes`, the first few operations with a requisition
    // line and a few goods with lots; the reference data stays as it is.
    static SharedWorkshop read(db::Connection& connection, const QList<QDate>& dates,
                               const QList<int>& codes);
};
