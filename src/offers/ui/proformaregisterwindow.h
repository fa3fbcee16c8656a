#pragma once

#include "offers/ui/registerwindow.h"

class QCheckBox;
class QPushButton;

// The register of proformas "PROFORMA FATURALAR", with the filter on
// proformas that have an order and the command that shows the order.
// Form name: TFPRODOSYA.
class ProformaRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit ProformaRegisterWindow(StoreTable *table, HeaderEditor headerEditor = {},
                                    QWidget *parent = nullptr);

    QCheckBox *onlyOrderedBox = nullptr;
    QPushButton *showOrderButton = nullptr;

    void onlyOrderedToggled();
    void showOrder();

protected:
    void currentRowChanged() override;
    void beforeImport() override;
    int runOwnHeaderEditor(const QString &caption) override;
    void done(int result) override;
};
