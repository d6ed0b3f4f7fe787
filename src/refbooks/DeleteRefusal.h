#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// Operation types and operations that other rows still name are not deleted:
// the operator is told what still uses them before any question is asked.
namespace delete_refusal {

struct OperationTypeUse {
    int operations = 0;
    int records = 0;
};

OperationTypeUse operationTypeUse(db::Connection& connection, int typeId);
int operationRecords(db::Connection& connection, int operationId);

std::optional<QString> forOperationType(const QString& name, const OperationTypeUse& use);
std::optional<QString> forOperation(int recordCount);

// A count in the prepositional case after "в": "1 записи", "21 записи",
// "11 записях", "5 записях".
QString counted(int count, const QString& one, const QString& many);

} // namespace delete_refusal
