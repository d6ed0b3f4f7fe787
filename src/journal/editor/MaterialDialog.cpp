/*
 * Records one line of material consumption for a journal record. prepare() must run before the
 * dialog is shown: it stores the record, the product and the quantity text and opens the goods and
 * lots queries, and the first show made by the program then filters the product attributes to that
 * product. Choosing goods, or leaving the goods list, reopens the lots of those goods for the
 * record and proposes a consumption in Edit7. "Запись" checks the consumption against the current
 * lot's remainder and writes it through smena_gds_use. Each handler runs under the context's
 * guard, and finishing the dialog closes the goods and lots queries.
 */
#include "MaterialDialog.h"

#include "FieldRules.h"
#include "LookupCombo.h"
#include "core/AppContext.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "records/EditorSql.h"
#include "rules/NumberFormat.h"
#include "ui/GridBinding.h"
#include "ui/GuardedSlot.h"
#include "ui/NamedButton.h"
#include "ui/NumberFields.h"
#include "ui/QueryModel.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

MaterialDialog::MaterialDialog(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , v_cmn_gds_in(context.data.ADO_DB, editor_sql::goods(), this)
    , v_id_cons_use(context.data.ADO_DB, editor_sql::lots(), this)
    , gds_attr(context.data.ADO_DB, editor_sql::productAttributes(), this)
    , smena_gds_use(context.data.ADO_DB)
    , m_ctx(context)
{
    setObjectName(QStringLiteral("TForm24"));
    setWindowTitle(QStringLiteral("Материал"));
    v_cmn_gds_in.setObjectName(QStringLiteral("v_cmn_gds_in"));
    v_id_cons_use.setObjectName(QStringLiteral("v_id_cons_use"));
    gds_attr.setObjectName(QStringLiteral("gds_attr"));
    for (db::Query* query : {&v_cmn_gds_in, &v_id_cons_use, &gds_attr})
        query->setPrepared(true);
    // Both lot parameters are bound to 0 here, so prepare can open the lots query before any goods
    // have been chosen.
    v_id_cons_use.setParam(QStringLiteral("id_smena"), 0);
    v_id_cons_use.setParam(QStringLiteral("id_gds"), 0);
    buildControls();

    // The combo emits chosen only when the operator chooses an entry; setKey shows its row with
    // signals blocked, so setting a key in code does not run goodsChosen.
    connect(LCB_id_gds_use, &LookupCombo::chosen, this,
            guardedSlot(m_ctx.guard, this, &MaterialDialog::goodsChosen));
    LCB_id_gds_use->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this,
            guardedSlot(m_ctx.guard, this, &MaterialDialog::Button1Click));
    // A double-click on a lot writes just as "Запись" does.
    connect(DBGrid1, &QTableView::doubleClicked, this,
            guardedSlot(m_ctx.guard, this, &MaterialDialog::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // gds_attr stays open after the dialog finishes; FormActivate closes and refilters it on the
    // next showing.
    connect(this, &QDialog::finished, this, [this] {
        v_cmn_gds_in.close();
        v_id_cons_use.close();
    });
}

void MaterialDialog::buildControls()
{
    // The list shows s_caption and keeps id as its key, which goodsChosen binds as the lots'
    // id_gds parameter.
    LCB_id_gds_use =
        new LookupCombo(v_cmn_gds_in, QStringLiteral("s_caption"), QStringLiteral("id"), this);
    LCB_id_gds_use->setObjectName(QStringLiteral("LCB_id_gds_use"));
    Edit7 = new QLineEdit(QStringLiteral("0"), this);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    number_fields::makeDecimal(*Edit7);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->hide();
    auto* grid = new ui::GridBinding(*DBGrid1, this);
    grid->setModel(
        new ui::QueryModel(v_id_cons_use,
                           {{QStringLiteral("s_full_caption"), QString(), {}, false, 0, 330},
                            {QStringLiteral("f_cons_qty"), QString(),
                             Qt::AlignRight | Qt::AlignVCenter, false, 0, 90}},
                           this));
    Button1 = namedButton(this, "Button1", QStringLiteral("Запись"));
    Button1->setDefault(true);
    Button2 = namedButton(this, "Button2", QStringLiteral("Отмена"));
    Button2->setAutoDefault(true);

    auto* goodsLabel = new QLabel(QStringLiteral("ТМЦ"), this);
    goodsLabel->setBuddy(LCB_id_gds_use);
    auto* quantityLabel = new QLabel(QStringLiteral("Расход"), this);
    quantityLabel->setBuddy(Edit7);
    auto* lotsLabel = new QLabel(QStringLiteral("Партия - № плавки, склад, остаток"), this);
    lotsLabel->setBuddy(DBGrid1);
    // A grid takes no name from its label: it is given the label's text.
    DBGrid1->setAccessibleName(lotsLabel->text());

    auto* fields = new QFormLayout;
    fields->addRow(goodsLabel, LCB_id_gds_use);
    fields->addRow(quantityLabel, Edit7);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lotsLabel);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(480, 360);
    setTabOrder(LCB_id_gds_use, Edit7);
    setTabOrder(Edit7, DBGrid1);
    setTabOrder(DBGrid1, Button1);
    setTabOrder(Button1, Button2);
}

// Only stores and opens. recordId later becomes the lots' id_smena and the written line's record,
// productId feeds FormActivate's filter, and goodsChosen parses the quantity text.
void MaterialDialog::prepare(int recordId, int productId, const QString& quantityText)
{
    m_recordId = recordId;
    m_productId = productId;
    m_quantityText = quantityText;
    v_cmn_gds_in.open();
    v_id_cons_use.open();
    gds_attr.reopen();
}

void MaterialDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimized; only
    // a show made by the program refilters the attributes and moves the focus.
    if (!event->spontaneous())
        m_ctx.guard.run([this] { FormActivate(); });
}

void MaterialDialog::FormActivate()
{
    // Closed before the filter changes and opened after, so the reload holds only the product's
    // row, whose f_mass and f_color_qty goodsChosen reads.
    gds_attr.close();
    gds_attr.setFilter(QStringLiteral("id=") + QString::number(m_productId));
    gds_attr.setFiltered(true);
    gds_attr.open();
    LCB_id_gds_use->setFocus();
}

// Focus passing to the open drop-down (PopupFocusReason) is not leaving the list, and a focus-out
// while the dialog is hidden is ignored. Each real leave refills Edit7 with the proposal,
// replacing whatever was typed there.
bool MaterialDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the goods list takes its entry as chosen, as closing the list does.
    if (watched == LCB_id_gds_use && event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_ctx.guard.run([this] { goodsChosen(); });
    return QDialog::eventFilter(watched, event);
}

void MaterialDialog::goodsChosen()
{
    // With no goods chosen, the parameters keep what they last held (0 after construction, or the
    // previous goods), and the lots reopen with those values.
    v_id_cons_use.close();
    if (!LCB_id_gds_use->key().isNull()) {
        v_id_cons_use.setParam(QStringLiteral("id_gds"), LCB_id_gds_use->keyNumber());
        v_id_cons_use.setParam(QStringLiteral("id_smena"), m_recordId);
    }
    v_id_cons_use.open();
    // The factor comes from the goods caption together with the product's mass and colour count,
    // and is kept in m_factor.
    m_factor = field_rules::consumptionFactor(LCB_id_gds_use->currentText(),
                                              gds_attr.number(QStringLiteral("f_mass")),
                                              gds_attr.number(QStringLiteral("f_color_qty")));
    // The record's quantity is parsed here rather than in prepare, and is reported under the field
    // name "Кол-во".
    const double quantity = decimal_input::require(m_quantityText, QStringLiteral("Кол-во"));
    Edit7->setText(rules::formatGeneral(field_rules::proposedConsumption(quantity, m_factor)));
}

void MaterialDialog::Button1Click()
{
    // The remainder of the current lot row, or 0 when the goods have no lots.
    const double remainder =
        v_id_cons_use.isEmpty() ? 0 : v_id_cons_use.number(QStringLiteral("f_cons_qty"));
    // The checks run in this order: a goods entry is shown, the consumption parses (empty counts
    // as 0), and consumptionRefusal accepts it against the remainder. Each failure shows an error
    // and writes nothing.
    if (LCB_id_gds_use->currentText().isEmpty()) {
        m_ctx.messages.showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const QString typed = field_rules::emptyAsZero(Edit7->text().trimmed());
    const double consumption = decimal_input::require(typed, QStringLiteral("Расход"));
    if (const auto refusal = field_rules::consumptionRefusal(consumption, remainder)) {
        m_ctx.messages.showError(*refusal);
        return;
    }
    MaterialLine line;
    line.recordId = m_recordId;
    line.goodsId = LCB_id_gds_use->keyNumber();
    line.consumption = consumption;
    // With no lot row, lotId stays unset and the line is written without a lot.
    if (!v_id_cons_use.isEmpty())
        line.lotId = qRound64(v_id_cons_use.number(QStringLiteral("id")));
    if (const WriteRefusal refusal = smena_gds_use.add(line)) {
        m_ctx.messages.showError(*refusal);
        // What the lots hold now, for the operator's next try. A lot used up
        // meanwhile is no longer offered: then none is chosen, rather than the
        // next one in its place.
        v_id_cons_use.reopen();
        if (line.lotId && !v_id_cons_use.locate(QStringLiteral("id"), *line.lotId))
            v_id_cons_use.close();
        return;
    }
    accept();
}
