#pragma once

#include "db/QueryModel.h"

#include <QList>

// The journal grid's columns, in their fixed positions.
QList<db::GridColumn> journalColumns();
