/*
 * Implements offer proforma. It loads an offer file with the data folder's calculation tables,
 * settles which disinfection alternative to use, has proforma::makeProforma build the proforma and
 * prints the resulting path.
 */
#include "cli/offerproforma.h"

#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"
#include "proforma/proformafromcalculation.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int runOfferProforma(CliContext &ctx, QStringList args)
{
    const QString usage =
        u"Kullanım: orvak-cli --data KLASÖR offer proforma DOSYA.hvz [--alternative N]"_s;
    if (args.isEmpty() || ctx.dataFolder.isEmpty()) {
        cliError(usage);
        return 2;
    }
    const QString file = args.takeFirst();
    int choice = -1;
    // Only --alternative followed by a non-negative number is accepted. Any other option, a
    // missing value or a non-number is a usage error, and a repeated option keeps the last value.
    while (!args.isEmpty()) {
        const QString o = args.takeFirst();
        bool ok = false;
        if (o == u"--alternative"_s && !args.isEmpty())
            choice = args.takeFirst().toInt(&ok);
        if (!ok || choice < 0) {
            cliError(usage);
            return 2;
        }
    }
    const QString dataFolder = QDir(ctx.dataFolder).absolutePath() + u"/"_s;
    CatalogueStore store;
    // Both the calculation and proforma tables must open before anything is loaded.
    if (!store.connect(dataFolder) || !store.TBHESAP->open() || !store.TBPROF->open()) {
        cliError(u"Katalog açılamadı: "_s + dataFolder);
        return 1;
    }
    bool numbered = false;
    // A file named by a number, such as 125.hvz, passes 125 to the loader; any other name passes
    // 0.
    const int number = QFileInfo(file).completeBaseName().toInt(&numbered);
    MemoryTables tables;
    pool::CalculationState calc;
    calc.create(dataFolder);
    const offers::LoadResult loaded = offers::loadOfferFile(
        calc, file, numbered ? number : 0, {&tables.TBMEKANIK, &tables.TBELK});
    // Only a fully loaded file makes a proforma; a partial or refused load exits 1.
    if (loaded != offers::LoadResult::Loaded)
        return 1;
    const QStringList items = proforma::alternativeItems(calc);
    // When no choice is needed, the alternative becomes 0 whatever was given. Otherwise it must be
    // between 1 and the number of alternatives, and the list is printed to help pick one.
    if (!proforma::needsAlternativeChoice(calc)) {
        choice = 0;
    } else if (choice < 1 || choice > items.size()) {
        cliError(u"Hesapta birden çok dezenfeksiyon seçeneği var; --alternative N ile "
                 "birini seçin:"_s);
        for (const QString &item : items)
            cliError(item);
        return 2;
    }
    const proforma::MadeProforma made = proforma::makeProforma(
        calc, {&tables.TBMEKANIK, &tables.TBELK}, choice, *store.TBHESAP, *store.TBPROF,
        dataFolder);
    if (!made.ok) {
        cliError(made.message);
        return 1;
    }
    cliPrintLine(made.path);
    return 0;
}
