// orvak-cli proforma show FILE: a proforma file as JSON.
// orvak-cli --data DIR proforma report FILE [--print] [--english]: its report.
#include "cli/cataloguecli.h"
#include "cli/command.h"
#include "cli/documentjson.h"
#include "foundation/settings.h"
#include "platform/installsettings.h"
#include "proforma/proformafile.h"
#include "proforma/proformareport.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace
{

// Flattens a loaded proforma into one JSON object for "show", with the file version's name beside
// the document fields. Lines and items go through the shared document JSON helpers.
QJsonObject showJson(const proforma::ProformaDocument &d, offers::FileVersion version)
{
    // The date is written as yyyy-MM-dd, and the usdRate key carries the document's dollarRate.
    return QJsonObject{{"version", offers::versionName(version)},
                       {"date", d.date.toString(u"yyyy-MM-dd"_s)},
                       {"trackingCode", d.trackingCode},
                       {"customer", d.customer},
                       {"phone", d.phone},
                       {"fax", d.fax},
                       {"address", d.address},
                       {"firstNote", d.firstNote},
                       {"lastNote", d.lastNote},
                       {"usdRate", d.dollarRate},
                       {"discount", d.discount},
                       {"currency", d.currency},
                       {"discountMode", d.discountMode},
                       {"discountKind", d.discountKind},
                       {"localRate", d.localRate},
                       {"exportPrices", d.exportPrices},
                       {"noVat", d.noVat},
                       {"pictures", d.pictures},
                       {"singleLine", d.singleLine},
                       {"lines", linesJson(d.lines)},
                       {"items", slotsJson(d.items)}};
}

// Builds and prints the report. The options are whatever followed the file path. Only --print and
// --english are accepted, and any other option returns 2 before the catalogue session is opened.
int report(CliContext &ctx, const QStringList &options, const proforma::ProformaDocument &doc)
{
    bool print = false;
    bool english = false;
    for (const QString &o : options) {
        if (o == u"--print"_s) {
            print = true;
        } else if (o == u"--english"_s) {
            english = true;
        } else {
            cliError(u"Bilinmeyen seçenek: %1"_s.arg(o));
            return 2;
        }
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    // The report reads catalogue data through the session's source and its data folder.
    const offers::ReportEnvironment env =
        offers::programReportEnvironment(session.source.get(), session.dataFolder);
    proforma::ProformaReportOptions options_;
    options_.printMode = print;
    options_.english = english;
    // wordsTurkish is always the opposite of english.
    options_.wordsTurkish = !english;
    // The local currency comes from the selection file in the session's data folder.
    options_.local = proforma::LocalCurrency::fromSelectionFile(session.dataFolder);
    const proforma::ProformaReport r = proforma::buildProformaReport(doc, options_, env);
    for (const QString &line : r.lines)
        cliPrintLine(line);
    return 0;
}

int runProforma(CliContext &ctx, QStringList args)
{
    const QString usage = u"Kullanım: orvak-cli proforma show DOSYA | orvak-cli --data KLASÖR "
                          "proforma report DOSYA [--print] [--english]"_s;
    // A subcommand and a path are both required; for example "proforma show" alone returns 2.
    if (args.size() < 2 || (args.at(0) != u"show"_s && args.at(0) != u"report"_s)) {
        cliError(usage);
        return 2;
    }
    // Both words are taken off, so args holds only the trailing options that report parses.
    const QString sub = args.takeFirst();
    const QString path = args.takeFirst();
    // show accepts nothing after the path.
    if (sub == u"show"_s && !args.isEmpty()) {
        cliError(usage);
        return 2;
    }
    // This is checked before the file is loaded, so a report without --data never touches the
    // file.
    if (sub == u"report"_s && ctx.dataFolder.isEmpty()) {
        cliError(u"proforma report için --data KLASÖR gerekli."_s);
        return 2;
    }
    proforma::ProformaDocument doc;
    // version starts as V15 and is handed to the loader by pointer; showJson then reports whatever
    // value it holds.
    offers::FileVersion version = offers::FileVersion::V15;
    const proforma::ProformaLoad result = proforma::loadProformaFile(path, doc, &version);
    // Only Missing and Refused stop here with 1. Any other result, Damaged included, goes on to
    // print what was read.
    if (result == proforma::ProformaLoad::Missing || result == proforma::ProformaLoad::Refused) {
        cliError(proforma::proformaLoadMessage(result, path));
        return 1;
    }
    int code = 0;
    if (sub == u"show"_s)
        cliPrint(QString::fromUtf8(
            QJsonDocument(showJson(doc, version)).toJson(QJsonDocument::Indented)));
    else
        code = report(ctx, args, doc);
    // For a damaged file the output has already been printed, and the message follows it. The exit
    // is 1 if the output succeeded; otherwise the report's own code is kept, for example 2 for a
    // bad option.
    if (result == proforma::ProformaLoad::Damaged) {
        cliError(proforma::proformaLoadMessage(result, path));
        return code == 0 ? 1 : code;
    }
    return code;
}

CliRegistration reg("proforma",
                    "show DOSYA | report DOSYA [--print] [--english]  proforma dosyasını JSON ya "
                    "da rapor olarak yazar",
                    runProforma);

} // namespace
