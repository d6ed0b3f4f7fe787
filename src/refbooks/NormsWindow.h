#pragma once

#include <QDialog>

struct AppContext;
class NormGrid;
class NormTableModel;
class QPushButton;

namespace db {
class Query;
}

// The norm rows of one operation, edited in place.
class NormsWindow : public QDialog {
    Q_OBJECT
public:
    explicit NormsWindow(AppContext& context, QWidget* parent = nullptr);

    // Reads the operation's rows and shows them modally.
    void showFor(int operationId);
    void prepareFor(int operationId);

    void Button1Click(); // "Сохранить"
    void Button2Click(); // "Удалить"

    int operationId() const { return m_operationId; }
    db::Query& norm() const { return *m_norm; }
    NormTableModel& model() const { return *m_model; }

    NormGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The close box: leaves without writing the cell being edited.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppContext& m_ctx;
    db::Query* m_norm;
    NormTableModel* m_model;
    int m_operationId = 0;
};
