#pragma once

#include "db/Query.h"
#include "records/MaterialStore.h"

#include <QDialog>

struct AppContext;
class LookupCombo;
class QLineEdit;
class QPushButton;
class QTableView;

// "Материал": one line of material consumption for a saved record, taken
// from a lot of the chosen goods.
class MaterialDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialDialog(AppContext& context, QWidget* parent = nullptr);

    // The record the consumption is for, its product and its quantity as typed.
    void prepare(int recordId, int productId, const QString& quantityText);

    void FormActivate();
    void goodsChosen();
    void Button1Click(); // "Запись", also a double-click on a lot

    db::Query v_cmn_gds_in;
    db::Query v_id_cons_use;
    db::Query gds_attr;
    MaterialStore smena_gds_use;

    LookupCombo* LCB_id_gds_use;
    QLineEdit* Edit7;
    QTableView* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    AppContext& m_ctx;
    int m_recordId = 0;
    int m_productId = 0;
    QString m_quantityText;
    float m_factor = 0;
};
