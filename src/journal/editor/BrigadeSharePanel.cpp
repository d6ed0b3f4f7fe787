/*
 * Shows the division way for the record given to showRecord, and the hours and KTU of the brigade
 * member on fio_smena_gds's current row. The fields follow that query: a row change, a reset or a
 * close refills them through showMember. Each write goes through Brigade::setCurrentShare, which
 * rereads the list, and then showMember shows what is now stored. Handlers started by signals,
 * Enter or leaving a field run inside ErrorGuard::run. commitTyped lets a caller write a pending
 * change and learn whether it was refused.
 */
#include "BrigadeSharePanel.h"

#include "Brigade.h"
#include "core/ErrorGuard.h"
#include "core/MessageService.h"
#include "ui/NumberFields.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace brigade_shares;

BrigadeSharePanel::BrigadeSharePanel(Brigade& brigade, ErrorGuard& guard, MessageService& messages,
                                     QWidget* parent)
    : QWidget(parent)
    , m_brigade(brigade)
    , m_guard(guard)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("BrigadeSharePanel"));
    ComboDivision = new QComboBox(this);
    ComboDivision->setObjectName(QStringLiteral("ComboDivision"));
    // The combo's indexes follow the order of divisionCaptions, so an index is cast straight to a
    // Division and back.
    ComboDivision->addItems(divisionCaptions());
    EditHours = new QLineEdit(this);
    EditHours->setObjectName(QStringLiteral("EditHours"));
    number_fields::makeWhole(*EditHours);
    EditHours->setMaximumWidth(60);
    EditKtu = new QLineEdit(this);
    EditKtu->setObjectName(QStringLiteral("EditKtu"));
    number_fields::makeDecimal(*EditKtu);
    EditKtu->setMaximumWidth(60);
    LabelDivision = new QLabel(QStringLiteral("Делить:"), this);
    LabelDivision->setBuddy(ComboDivision);
    LabelHours = new QLabel(QStringLiteral("Часы"), this);
    LabelHours->setBuddy(EditHours);
    LabelKtu = new QLabel(QStringLiteral("КТУ"), this);
    LabelKtu->setBuddy(EditKtu);
    EditHours->setAccessibleName(QStringLiteral("Часы члена бригады"));
    EditKtu->setAccessibleName(QStringLiteral("КТУ члена бригады"));
    ComboDivision->setAccessibleName(QStringLiteral("Способ деления выработки"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelDivision);
    layout->addWidget(ComboDivision);
    layout->addSpacing(12);
    layout->addWidget(LabelHours);
    layout->addWidget(EditHours);
    layout->addWidget(LabelKtu);
    layout->addWidget(EditKtu);
    layout->addStretch();

    // editingFinished covers leaving a field; eventFilter takes Enter before the field sees it and
    // writes the field itself.
    for (QLineEdit* field : {EditHours, EditKtu}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::editingFinished, this,
                [this, field] { m_guard.run([this, field] { writeField(field); }); });
    }
    // A move of the list's cursor, a reread or a close all refill the fields, so they show the
    // member now on the current row.
    const auto follow = [this] { m_guard.run([this] { showMember(); }); };
    connect(&m_brigade.fio_smena_gds, &db::Query::currentRowChanged, this, follow);
    connect(&m_brigade.fio_smena_gds, &db::Query::resetDone, this, follow);
    connect(&m_brigade.fio_smena_gds, &db::Query::closed, this, follow);
}

void BrigadeSharePanel::showRecord(int recordId)
{
    m_recordId = recordId;
    // recordDivision reads the open list, so this follows openFor; called earlier, it shows Equal.
    ComboDivision->setCurrentIndex(static_cast<int>(m_brigade.recordDivision()));
    showMember();
}

Division BrigadeSharePanel::division() const
{
    // A combo with nothing selected (-1) counts as index 0.
    return static_cast<Division>(qMax(0, ComboDivision->currentIndex()));
}

void BrigadeSharePanel::showMember()
{
    // Text that was typed but not written is overwritten here.
    EditHours->setText(writtenText(EditHours));
    EditKtu->setText(writtenText(EditKtu));
    updateFieldsEnabled();
}

bool BrigadeSharePanel::commitTyped()
{
    // Hours are written before KTU, and the first refusal stops the loop, so the KTU is not tried
    // after a refused hours value.
    for (QLineEdit* field : {EditHours, EditKtu})
        if (isChanged(field) && !writeField(field))
            return false;
    return true;
}

QString BrigadeSharePanel::writtenText(const QLineEdit* field) const
{
    // With no current member, both fields read empty.
    if (!m_brigade.hasCurrentMember())
        return {};
    return field == EditHours ? hoursText(m_brigade.currentHours())
                              : ktuText(m_brigade.currentKtu());
}

bool BrigadeSharePanel::isChanged(const QLineEdit* field) const
{
    // A disabled field, or no member, counts as unchanged; otherwise the trimmed text is compared
    // with the text of the written value.
    return field->isEnabled() && m_brigade.hasCurrentMember() &&
           field->text().trimmed() != writtenText(field);
}

bool BrigadeSharePanel::writeField(QLineEdit* field)
{
    // The flag stays set for the whole write, and the scope guard clears it on every way out,
    // exceptions included; a nested call meanwhile returns true at once.
    if (m_writing || !isChanged(field))
        return true;
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    // Both values start from what is written, and only the edited field's reading replaces one of
    // them, so a KTU edit sends the member's current hours again.
    std::optional<int> hours = m_brigade.currentHours();
    double ktu = m_brigade.currentKtu();
    std::optional<QString> refusal;
    if (field == EditHours) {
        const HoursReading reading = readHours(field->text());
        hours = reading.hours;
        refusal = reading.refusal;
    } else {
        const KtuReading reading = readKtu(field->text());
        ktu = reading.ktu;
        refusal = reading.refusal;
    }
    // A reading the rules refuse puts the written value back and sends nothing.
    if (refusal) {
        field->setText(writtenText(field));
        m_messages.showError(*refusal);
        return false;
    }
    const bool written = m_brigade.setCurrentShare(m_recordId, hours, ktu);
    // The fields are refilled whether or not the write succeeded, because setCurrentShare has
    // reread the list either way.
    showMember();
    return written;
}

bool BrigadeSharePanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc in an unchanged field is passed on to normal handling.
        if (key->key() == Qt::Key_Escape && isChanged(field)) {
            field->setText(writtenText(field));
            return true;
        }
        // Enter writes the field here rather than pressing the editor's default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_guard.run([this, field] { writeField(field); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BrigadeSharePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling the panel reruns the check, because the fields are editable only while
    // the panel is enabled.
    if (event->type() == QEvent::EnabledChange)
        updateFieldsEnabled();
}

void BrigadeSharePanel::updateFieldsEnabled()
{
    // A member whose share is divided off keeps his hours and KTU.
    const bool editable = isEnabled() && m_brigade.currentUndivided();
    EditHours->setEnabled(editable);
    EditKtu->setEnabled(editable);
}
