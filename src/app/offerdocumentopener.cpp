/*
 * Opens a saved calculation file if the opening check passes: it looks up the file's register
 * number among the calculations, then opens the file in a calculation session built from the
 * program's services.
 */
#include "app/offerdocumentopener.h"

#include "app/calculationsession.h"
#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "offers/registerfilelookup.h"

void openOfferDocument(QWidget *parent, const QString &path,
                       const std::function<void(const QString &)> &status,
                       const std::function<void(const QString &)> &productPage)
{
    if (!offers::checkOfferFileForOpening(path))
        return;
    const int number = offers::registerNumberOfFile(
        offers::RegisterKind::Calculations, *catalogueStore().TBHESAP, path, appState().dataFolder);
    CalculationSession::Services services = CalculationSession::programServices();
    // Only the product-page hook is replaced; every other service keeps the program's default.
    services.window.productPage = productPage;
    CalculationSession(parent, status, services).open(path, number);
}
