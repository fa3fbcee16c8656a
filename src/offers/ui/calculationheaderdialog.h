#pragma once

#include "foundation/ui/registerheaderdialog.h"

class QLineEdit;
class StoreTable;

// The header of a saved calculation's register row: tracking code, customer,
// pool size, description and notes. Works on the table's current row, which
// the caller has put into edit or insert state; OK means the row was saved.
// Form TFHESAPEDIT.
class CalculationHeaderDialog : public RegisterHeaderDialog
{
    Q_OBJECT
public:
    CalculationHeaderDialog(StoreTable *table, const QString &caption, QWidget *parent = nullptr);

    QLineEdit *trackingCodeEdit, *customerEdit, *sizeEdit, *descriptionEdit;
};
