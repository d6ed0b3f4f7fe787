#pragma once

#include "ListWindow.h"

#include <optional>

struct AppContext;
class QPushButton;

// The row a pick hands back: the worker's name, number and person id.
struct WorkerRow {
    QString fio;
    int w_id = 0;
    qlonglong p_id = 0; // person keys are numeric(15,0)
};

// A completed pick. A pick from an empty list completes without a row.
struct WorkerPick {
    std::optional<WorkerRow> row;
};

// The worker list, used as a picker by the record editor.
class WorkerListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit WorkerListWindow(AppContext& context, QWidget* parent = nullptr);

    // Opens the workers, shows the list with an empty search field and the
    // pick button, and closes the workers again. Empty without a pick.
    std::optional<WorkerPick> pickWorker();

    void FormActivate() override;
    void Button2Click(); // pick, also a double-click

    int Picked = 0;

    QPushButton* Button2;
    QPushButton* Button4;

private:
    std::optional<WorkerRow> m_row;
};
