#include "offers/ui/calculationregisterwindow.h"

#include "foundation/text.h"
#include "offers/ui/calculationheaderdialog.h"

CalculationRegisterWindow::CalculationRegisterWindow(StoreTable *table, HeaderEditor headerEditor,
                                                     QWidget *parent)
    : RegisterWindow(offers::RegisterKind::Calculations, table, registerColumns(true),
                     std::move(headerEditor), parent)
{
    setObjectName(u("TFHESAPDOSYA"));
    setWindowTitle(u("HESAP DOSYALARI"));
    setProperty("helpContext", 500);
}

int CalculationRegisterWindow::runOwnHeaderEditor(const QString &caption)
{
    CalculationHeaderDialog header(table(), caption, this);
    return header.exec();
}
