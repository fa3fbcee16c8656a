#pragma once

#include "foundation/ui/registerheaderdialog.h"

class QLineEdit;
class QPushButton;
class StoreTable;

// The header of a proforma's register row: tracking code, customer,
// description and notes. Works on the table's current row, which the caller
// has put into edit or insert state. Results: Accepted after the row was
// saved, Rejected after its changes were cancelled, LoadResult for "&Yükle"
// (the changes are cancelled; the caller lets the user pick a saved proforma).
// Form name: TFPROEDIT.
class ProformaHeaderDialog : public RegisterHeaderDialog
{
    Q_OBJECT
public:
    static constexpr int LoadResult = 4;

    // `withLoad` shows the "&Yükle" button (a new proforma from the main
    // window); editing a listed row has no use for it.
    ProformaHeaderDialog(StoreTable *table, const QString &caption, bool withLoad = true,
                         QWidget *parent = nullptr);

    QLineEdit *trackingCodeEdit, *customerEdit, *descriptionEdit;
    QPushButton *loadButton;

    void loadClicked();
};
