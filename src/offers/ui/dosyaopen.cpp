#include "offers/ui/dosyaopen.h"
#include "foundation/text.h"

#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "offers/binaryio.h"
#include "offers/offerfile.h"
#include "offers/registers.h"
#include "offers/ui/registerwindow.h"
#include "platform/dialogs.h"
#include "poolcalc/storeregister.h"
#include "poolcalc/ui/havuzhesap.h"
#include "poolcalc/ui/havuzparams.h"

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

void openCalculationFile(QWidget *parent, const QString &path, const StatusText &status)
{
    openCalculationFileOfRow(parent, path, -1, status);
}

void openCalculationFileOfRow(QWidget *parent, const QString &path, int registerNumber,
                              const StatusText &status)
{
    StoreTable *table = catalogueStore().TBHESAP;
    pool::StoreCalculationRegister calculationRegister(table);
    QString file = path;
    for (;;) {
        if (status)
            status(u("\"%1\" yükleniyor. Lütfen bekleyiniz.").arg(QDir::toNativeSeparators(file)));
        int result = QDialog::Rejected;
        {
            TFHAVUZ window(appState().dataFolder, parent);
            window.state().calculationRegister = &calculationRegister;
            const int number =
                registerNumber >= 0 ? registerNumber : table->value(u("NUM")).toInt();
            registerNumber = -1;
            const offers::LoadResult loaded = offers::loadOfferFile(window.state(), file, number);
            if (status)
                status(QString());
            if (loaded == offers::LoadResult::Refused)
                return; // the loader has told the user
            window.state().neverSaved = false;
            window.refresh();
            result = window.exec();
        }
        if (result != TFHAVUZ::LoadAnotherResult)
            return;
        const std::optional<QString> next = chooseCalculationFile(parent);
        if (!next)
            return;
        file = *next;
    }
}

bool openCalculationFromRegister(QWidget *parent, const StatusText &status)
{
    const std::optional<QString> path = chooseCalculationFile(parent);
    if (!path)
        return false;
    openCalculationFile(parent, *path, status);
    return true;
}

void openProformaRegister(QWidget *parent)
{
    if (!chooseRegisterRow(offers::RegisterKind::Proformas, parent, true))
        return;
    const QString path = offers::registerFile(offers::RegisterKind::Proformas,
                                              *catalogueStore().TBPROF, appState().dataFolder);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        dialogs().showInfo(QDir::toNativeSeparators(path) + u(" bulunamadı."));
        return;
    }
    if (!offers::checkHeaderFile(path)) {
        dialogs().showInfo(u("Proforma Dosyasının sürümü uygun değil."));
        return;
    }
    dialogs().showInfo(u("Proforma düzenleme penceresi bu sürümde bulunmuyor.\r\n\r\n") +
                       QDir::toNativeSeparators(path));
}

void installRegisterOpeners()
{
    setSavedCalculationOpener({chooseCalculationFile, openCalculationFile});
}
