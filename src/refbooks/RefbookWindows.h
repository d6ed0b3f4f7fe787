#pragma once

#include "NormsWindow.h"
#include "OperationTypeDialog.h"
#include "OperationTypesWindow.h"
#include "OperationsWindow.h"
#include "PriceDialog.h"
#include "ProductListWindow.h"
#include "WorkerListWindow.h"

struct AppContext;

// The reference book windows, created once, hidden, and reused for the whole run.
struct RefbookWindows {
    explicit RefbookWindows(AppContext& context);

    ProductListWindow products;     // TForm3
    WorkerListWindow workers;       // TForm5
    OperationTypeDialog typeDialog; // TForm9
    OperationTypesWindow types;     // TForm8
    PriceDialog priceDialog;        // TForm10
    NormsWindow norms;              // TForm22
    OperationsWindow operations;    // TForm4
};
