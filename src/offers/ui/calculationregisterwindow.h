#pragma once

#include "offers/ui/registerwindow.h"

// The register of saved calculations "HESAP DOSYALARI".
// Form name: TFHESAPDOSYA.
class CalculationRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    // `headerEditor` edits a row's header; without one the calculation
    // header dialog (TFHESAPEDIT).
    explicit CalculationRegisterWindow(StoreTable *table, HeaderEditor headerEditor = {},
                                       QWidget *parent = nullptr);

protected:
    int runOwnHeaderEditor(const QString &caption) override;
};
