/*
 * Writes an offer or a proforma file as a PDF for the command line. Both runs follow the same
 * order: take FILE and OUT from the front of the arguments and reject unknown options. They then
 * open the catalogue session, load the document, build the report environment from the session,
 * and write the PDF with the dealer's author text. Any failure prints to standard error and
 * returns 1 before the later steps run.
 */
#include "cli/documentpdf.h"

#include "cli/cataloguecli.h"
#include "cli/offerreport.h"
#include "offers/offerfile.h"
#include "offers/ui/offerpdf.h"
#include "offers/ui/offerpdfcommands.h"
#include "platform/installsettings.h"
#include "poolcalc/calculationstate.h"
#include "proforma/documentmail.h"
#include "proforma/proformafile.h"
#include "proforma/ui/proformapdf.h"

using namespace Qt::StringLiterals;

namespace
{

// FILE, OUT and the options after them; false with the usage on standard
// error when FILE or OUT is missing.
bool takeFiles(QStringList &args, QString &file, QString &out, const QString &usage)
{
    // Both of the first two arguments must be plain names, so an option in either place means a
    // file is missing. takeFirst removes them, leaving only options for the caller's loop.
    if (args.size() < 2 || args.at(0).startsWith(u"--"_s) || args.at(1).startsWith(u"--"_s)) {
        cliError(usage);
        return false;
    }
    file = args.takeFirst();
    out = args.takeFirst();
    return true;
}

// Prints the option and then the usage line, and returns 1 like every other failure here.
int unknownOption(const QString &option, const QString &usage)
{
    cliError(u"Bilinmeyen seçenek: %1"_s.arg(option));
    cliError(usage);
    return 1;
}

QString author(const offers::ReportEnvironment &env)
{
    return proforma::documentAuthor(offers::dealerDetails(), env.companyName);
}

} // namespace

bool asksForPdf(const QStringList &args)
{
    // Only the first argument decides: ["pdf", "a.hvz", "b.pdf"] gives true, and an empty list
    // gives false.
    return !args.isEmpty() && args.first() == u"pdf"_s;
}

proforma::ProformaReportOptions proformaReportOptions(const QString &dataFolder, bool printMode,
                                                      bool english)
{
    proforma::ProformaReportOptions o;
    o.printMode = printMode;
    o.english = english;
    // The words language follows english through wordsTurkishFor, and the local currency is taken
    // from LocalCurrency::fromSelectionFile on the data folder.
    o.wordsTurkish = proforma::wordsTurkishFor(english);
    o.local = proforma::LocalCurrency::fromSelectionFile(dataFolder);
    return o;
}

int runOfferPdf(CliContext &ctx, QStringList args)
{
    const QString usage = u"Kullanım: orvak-cli --data KLASÖR offer pdf DOSYA.hvz ÇIKTI.pdf "
                          "[--doc icmal,detay,kart,taahhut,boru] [--english]"_s;
    QString file, out;
    if (!takeFiles(args, file, out, usage))
        return 1;
    QList<offers::ReportDocument> chosen = offers::defaultPdfDocuments();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // --english is accepted here but changes nothing for an offer.
        if (a == u"--english"_s) {
            // The offer's documents exist in Turkish only.
        } else if (a == u"--doc"_s && i + 1 < args.size()) {
            chosen.clear();
            for (const QString &name : args.at(++i).split(u',', Qt::SkipEmptyParts)) {
                const std::optional<offers::ReportDocument> d =
                    reportDocumentByName(name.trimmed());
                if (!d) {
                    cliError(u"Bilinmeyen belge: %1 (icmal, detay, kart, taahhut, boru)"_s.arg(
                        name.trimmed()));
                    return 1;
                }
                if (!chosen.contains(*d))
                    chosen.append(*d);
            }
            // Reached when the value held only commas, such as ",,", because empty parts are
            // skipped.
            if (chosen.isEmpty()) {
                cliError(u"Belge seçilmedi: --doc icmal,detay,kart,taahhut,boru"_s);
                return 1;
            }
        } else {
            return unknownOption(a, usage);
        }
    }
    // The catalogue is opened only after the arguments pass, so a usage error stops before the
    // data folder is used.
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    pool::CalculationState calc;
    // The calculation is set up for the session's data folder before the offer file is loaded into
    // it.
    calc.create(session.dataFolder);
    const offers::LoadResult loaded = offers::loadOfferFile(calc, file, 0);
    if (loaded != offers::LoadResult::Loaded) {
        cliError(u"Teklif dosyası okunamadı, PDF yazılmadı: %1"_s.arg(
            QDir::toNativeSeparators(file)));
        return 1;
    }
    const offers::ReportEnvironment env = offers::programReportEnvironment(session.source.get(), session.dataFolder);
    QString error;
    // The fourth argument is true when the calculation's "Resim" list is non-zero.
    if (!offers::writeOfferPdf(calc, env, chosen, calc.list(u"Resim"_s) != 0, out, author(env),
                               &error)) {
        cliError(error);
        return 1;
    }
    return 0;
}

int runProformaPdf(CliContext &ctx, QStringList args)
{
    const QString usage =
        u"Kullanım: orvak-cli --data KLASÖR proforma pdf DOSYA.prf ÇIKTI.pdf [--english]"_s;
    QString file, out;
    if (!takeFiles(args, file, out, usage))
        return 1;
    bool english = false;
    for (const QString &a : args) {
        if (a == u"--english"_s) {
            english = true;
        } else {
            return unknownOption(a, usage);
        }
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    proforma::ProformaDocument doc;
    const proforma::ProformaLoad loaded = proforma::loadProformaFile(file, doc);
    // The loader's own message for the failure comes first, followed by a line saying no PDF was
    // written.
    if (loaded != proforma::ProformaLoad::Loaded) {
        cliError(proforma::proformaLoadMessage(loaded, file));
        cliError(u"PDF yazılmadı."_s);
        return 1;
    }
    const offers::ReportEnvironment env = offers::programReportEnvironment(session.source.get(), session.dataFolder);
    const proforma::ProformaReport report = proforma::buildProformaReport(
        doc, proformaReportOptions(session.dataFolder, true, english), env);
    QString error;
    if (!proforma::writeProformaPdf(report, doc, env, out, author(env), &error)) {
        cliError(error);
        return 1;
    }
    return 0;
}
