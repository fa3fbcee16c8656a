#include "cli/offerreport.h"

#include "cli/cataloguecli.h"
#include "foundation/settings.h"
#include "offers/report.h"
#include "poolcalc/calculationstate.h"

#include <QDir>

int runOfferReport(CliContext &ctx, const QStringList &args, pool::CalculationState &state)
{
    static const QStringList names{QStringLiteral("icmal"), QStringLiteral("detay"),
                                   QStringLiteral("taahhut"), QStringLiteral("kart"),
                                   QStringLiteral("boru")};
    static const offers::ReportDocument documents[] = {offers::Summary, offers::Detail,
                                                       offers::Texts, offers::Card, offers::Pipes};
    int which = -1;
    bool print = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--print")) {
            print = true;
        } else if (a == QLatin1String("--doc") && i + 1 < args.size()) {
            which = int(names.indexOf(args.at(++i)));
            if (which < 0) {
                cliError(QStringLiteral("Bilinmeyen belge: %1 (icmal, detay, taahhut, kart, boru)")
                             .arg(args.at(i)));
                return 2;
            }
        } else {
            cliError(QStringLiteral("Bilinmeyen seçenek: %1").arg(a));
            return 2;
        }
    }
    if (which < 0) {
        cliError(QStringLiteral("Belge seçilmedi: --doc icmal|detay|taahhut|kart|boru"));
        return 2;
    }

    offers::ReportEnvironment env = offers::programReportEnvironment();
    cli::CatalogueSession session;
    if (!ctx.dataFolder.isEmpty()) {
        if (!cli::openCatalogueSession(ctx, session))
            return 1;
        env.dataFolder = session.dataFolder;
        env.catalogue = session.source.get();
        AppSettings record;
        loadSettings(session.dataFolder + QStringLiteral("ayarlar.gms"), record);
        env.logoFile = record.logoFile;
        env.letterheadMode = record.letterheadMode;
        env.topMarginMm = record.topMarginMm;
        env.bottomMarginMm = record.bottomMarginMm;
    }
    const offers::ReportDocuments docs = offers::buildReport(state, env, print);
    for (const QString &line : offers::documentLines(docs, documents[which]))
        cliPrintLine(line);
    return 0;
}
