#include "offers/ui/calculationregisterwindow.h"

#include "foundation/text.h"
#include "offers/ui/calculationheaderdialog.h"

using namespace Qt::StringLiterals;

// Sets up the saved-calculations register as a RegisterWindow of the Calculations kind, with the
// size column included. When the base needs the window's own header editor, it runs the
// calculation header dialog modally on the table's current row and returns the dialog's exec
// result.
CalculationRegisterWindow::CalculationRegisterWindow(StoreTable *table, HeaderEditor headerEditor,
                                                     QWidget *parent)
    : RegisterWindow(offers::RegisterKind::Calculations, table, registerColumns(true),
                     std::move(headerEditor), parent)
{
    setObjectName(u"TFHESAPDOSYA"_s);
    setWindowTitle(u"HESAP DOSYALARI"_s);
    setProperty("helpContext", 500);
}

int CalculationRegisterWindow::runOwnHeaderEditor(const QString &caption)
{
    CalculationHeaderDialog header(table(), caption, this);
    return header.exec();
}
