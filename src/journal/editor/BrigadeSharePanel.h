#pragma once

#include "rules/BrigadeShares.h"

#include <QWidget>

class Brigade;
class ErrorGuard;
class MessageService;
class QComboBox;
class QLabel;
class QLineEdit;

// Under the brigade list: the way the output is divided, and the hours and
// KTU of the member on the list's current row. A field is written when Enter
// is pressed in it or it is left; Esc in a changed field brings back what is
// written and leaves the editor open. A value the rules refuse is told and
// the field shows the written value again, so nothing half-typed stays.
class BrigadeSharePanel : public QWidget {
    Q_OBJECT
public:
    BrigadeSharePanel(Brigade& brigade, ErrorGuard& guard, MessageService& messages,
                      QWidget* parent = nullptr);

    // The record the fields write to; the way shown is the one it was divided by.
    void showRecord(int recordId);
    brigade_shares::Division division() const;
    // The fields follow the list's current row.
    void showMember();
    // Writes a field changed and not yet written; false when it was refused.
    bool commitTyped();

    QLabel* LabelDivision;
    QComboBox* ComboDivision;
    QLabel* LabelHours;
    QLineEdit* EditHours;
    QLabel* LabelKtu;
    QLineEdit* EditKtu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString writtenText(const QLineEdit* field) const;
    bool isChanged(const QLineEdit* field) const;
    bool writeField(QLineEdit* field);
    void updateFieldsEnabled();

    Brigade& m_brigade;
    ErrorGuard& m_guard;
    MessageService& m_messages;
    int m_recordId = 0;
    bool m_writing = false; // a message box taking the focus must not write twice
};
