/*
 * Compares the steps a database records against the shipped step files, sorting each number into
 * missing, changed or unknown, and tracks the highest recorded number as the version. numbersText
 * formats such lists for messages.
 */
#include "VersionState.h"

#include <QHash>
#include <QStringList>

namespace version_state {

VersionState compare(const QList<Step>& steps, const QList<AppliedStep>& applied)
{
    VersionState state;
    // If a number is recorded twice, the later entry's checksum overwrites the earlier one.
    QHash<int, QString> recorded;
    for (const AppliedStep& step : applied) {
        recorded.insert(step.number, step.checksum);
        state.version = std::max(state.version, step.number);
    }
    QHash<int, bool> known;
    // missing and changed follow the file order. Example: files 1–5 with 1, 2 and 4 recorded gives
    // missing {3, 5} and version 4, which foreign() treats as foreign because 3 < 4.
    for (const Step& step : steps) {
        known.insert(step.number, true);
        const auto found = recorded.constFind(step.number);
        if (found == recorded.cend())
            state.missing.append(step.number);
        else if (*found != step.checksum)
            state.changed.append(step.number);
    }
    for (const AppliedStep& step : applied)
        if (!known.contains(step.number))
            state.unknown.append(step.number);
    // unknown comes from the applied list, whose order is not guaranteed, so it is sorted here.
    std::sort(state.unknown.begin(), state.unknown.end());
    return state;
}

QString numbersText(const QList<int>& numbers)
{
    if (numbers.isEmpty())
        return {};
    // A range needs at least three consecutive ascending numbers: {2, 3} prints "2, 3", {2, 3, 4}
    // prints "2–4", and {2, 4, 5} prints as a list.
    bool run = numbers.size() > 2;
    for (qsizetype i = 1; i < numbers.size(); ++i)
        run = run && numbers[i] == numbers[i - 1] + 1;
    if (run)
        return QStringLiteral("%1–%2").arg(numbers.first()).arg(numbers.last());
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(QStringLiteral(", "));
}

} // namespace version_state
