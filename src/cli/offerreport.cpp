/*
 * Runs the "offer report" command on an already loaded calculation. It reads --doc and --print,
 * and opens a catalogue session only when a data folder is given. It then builds all report
 * documents and prints the lines of the chosen one, one per line. It returns 2 for bad arguments,
 * 1 when the catalogue cannot be opened and 0 otherwise.
 */
#include "cli/offerreport.h"

#include "cli/cataloguecli.h"
#include "foundation/settings.h"
#include "offers/report.h"
#include "poolcalc/calculationstate.h"

#include <QDir>

using namespace Qt::StringLiterals;

int runOfferReport(CliContext &ctx, const QStringList &args, pool::CalculationState &state)
{
    // names and documents are parallel arrays: the position of a name picks the document at the
    // same position, so "kart" at index 3 selects offers::Card.
    static const QStringList names{u"icmal"_s, u"detay"_s,
                                   u"taahhut"_s, u"kart"_s,
                                   u"boru"_s};
    static const offers::ReportDocument documents[] = {offers::Summary, offers::Detail,
                                                       offers::Texts, offers::Card, offers::Pipes};
    int which = -1;
    bool print = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--print"_s) {
            print = true;
        } else if (a == u"--doc"_s && i + 1 < args.size()) {
            which = int(names.indexOf(args.at(++i)));
            if (which < 0) {
                cliError(u"Bilinmeyen belge: %1 (icmal, detay, taahhut, kart, boru)"_s
                             .arg(args.at(i)));
                return 2;
            }
        } else {
            cliError(u"Bilinmeyen seçenek: %1"_s.arg(a));
            return 2;
        }
    }
    if (which < 0) {
        cliError(u"Belge seçilmedi: --doc icmal|detay|taahhut|kart|boru"_s);
        return 2;
    }

    // Without a data folder the report is built with no catalogue source. If a folder is given but
    // its session cannot be opened, the command stops with exit code 1.
    offers::ReportEnvironment env = offers::programReportEnvironment(nullptr);
    cli::CatalogueSession session;
    if (!ctx.dataFolder.isEmpty()) {
        if (!cli::openCatalogueSession(ctx, session))
            return 1;
        env = offers::programReportEnvironment(session.source.get(), session.dataFolder);
    }
    // buildReport makes every document, but only the chosen one is printed.
    const offers::ReportDocuments docs = offers::buildReport(state, env, print);
    for (const QString &line : offers::documentLines(docs, documents[which]))
        cliPrintLine(line);
    return 0;
}
