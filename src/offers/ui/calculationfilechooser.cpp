#include "offers/ui/calculationfilechooser.h"

#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "offers/registers.h"
#include "offers/ui/registerwindow.h"

// Shows the calculations register on its last row and returns the chosen row's file path, but only
// when the register was accepted, the path is not empty and the file passes the opening checks;
// otherwise nothing.
std::optional<QString> chooseCalculationFile(QWidget *parent)
{
    if (!chooseRegisterRow(offers::RegisterKind::Calculations, parent, true))
        return std::nullopt;
    const QString path = offers::registerFile(offers::RegisterKind::Calculations,
                                              *catalogueStore().TBHESAP, appState().dataFolder);
    if (path.isEmpty() || !offers::checkOfferFileForOpening(path))
        return std::nullopt;
    return path;
}
