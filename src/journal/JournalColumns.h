#pragma once

#include "ui/QueryModel.h"

#include <QList>

// The journal grid's columns, in their fixed positions.
QList<ui::GridColumn> journalColumns();
