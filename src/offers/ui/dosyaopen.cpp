/*
 * Opens the documents of the two registers. chooseCalculationFile returns a chosen calculation's
 * path after the opening checks. openProformaRegister shows the proformas register and, for a
 * chosen row, checks that the file exists and that its header passes, telling the user the outcome
 * in every case.
 */
#include "offers/ui/dosyaopen.h"
#include "foundation/text.h"

#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "offers/binaryio.h"
#include "offers/offerfile.h"
#include "offers/registers.h"
#include "offers/ui/registerwindow.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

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

void openProformaRegister(QWidget *parent)
{
    if (!chooseRegisterRow(offers::RegisterKind::Proformas, parent, true))
        return;
    const QString path = offers::registerFile(offers::RegisterKind::Proformas,
                                              *catalogueStore().TBPROF, appState().dataFolder);
    // An empty path or a missing file is reported with the path in native separators.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        dialogs().showInfo(QDir::toNativeSeparators(path) + u(" bulunamadı."));
        return;
    }
    if (!offers::checkHeaderFile(path)) {
        dialogs().showInfo(u("Proforma Dosyasının sürümü uygun değil."));
        return;
    }
    // Even a proforma that passes both checks only produces this message with its path.
    dialogs().showInfo(u("Proforma düzenleme penceresi bu sürümde bulunmuyor.\r\n\r\n") +
                       QDir::toNativeSeparators(path));
}
