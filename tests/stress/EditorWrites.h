#pragma once

#include <QList>

// The record editor's material and brigade writes as one operator makes them.
// They sit behind this seam so that the run can move to widget-free stores of
// the client without touching the operator's actions. Refusals reach the
// operator through the message service; errors are thrown.
class EditorWrites {
public:
    virtual ~EditorWrites() = default;

    // Adds a material line of `goodsId` from the first lot offered, `amount`
    // typed in the material dialog, or all the lot shows as left when it is
    // wholeLot.
    static constexpr double wholeLot = -1;
    virtual void addMaterial(int recordId, int goodsId, double amount) = 0;
    // Removes the material line at `pick` (modulo their number), if any.
    virtual void removeMaterial(int recordId, int pick) = 0;
    // Lists `personIds` as the record's brigade, removes the member at
    // `dropPick` when it is not negative, and divides the record's output.
    virtual void divide(int recordId, const QList<int>& personIds, int dropPick) = 0;
};
