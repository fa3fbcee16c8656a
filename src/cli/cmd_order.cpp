// orvak-cli --data DIR order FILE.prf [--company INI] [--english]
//   [--now "dd.mm.yyyy hh:nn"]: the order page of a proforma, line by line.
#include "cli/cataloguecli.h"
#include "cli/command.h"
#include "proforma/order.h"
#include "proforma/proformafile.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace
{

int runOrder(CliContext &ctx, QStringList args)
{
    const QString usage = u"Kullanım: orvak-cli --data KLASÖR order DOSYA.prf [--company INI] "
                          "[--english] [--now \"gg.aa.yyyy ss:dd\"]"_s;
    if (args.isEmpty()) {
        cliError(usage);
        return 2;
    }
    const QString path = args.takeFirst();
    // The default company file is used unless --company gives another.
    QString companyFile = proforma::companyFilePath();
    bool english = false;
    // The current time is used unless --now replaces it.
    QDateTime now = QDateTime::currentDateTime();
    // Options may come in any order. An unknown option, or one missing its value, is a usage
    // error.
    while (!args.isEmpty()) {
        const QString o = args.takeFirst();
        if (o == u"--english"_s) {
            english = true;
        } else if (o == u"--company"_s && !args.isEmpty()) {
            companyFile = args.takeFirst();
        } else if (o == u"--now"_s && !args.isEmpty()) {
            // The text must match day.month.year and 24-hour hours:minutes exactly. Anything else
            // gives an invalid value and exit 2.
            now = QDateTime::fromString(args.takeFirst(), u"dd.MM.yyyy HH:mm"_s);
            if (!now.isValid()) {
                cliError(u"Geçersiz tarih ve saat; biçim: gg.aa.yyyy ss:dd"_s);
                return 2;
            }
        } else {
            cliError(usage);
            return 2;
        }
    }
    proforma::ProformaDocument doc;
    // The proforma is loaded before the catalogue, so a bad file is reported before the data
    // folder is checked.
    const proforma::ProformaLoad loaded = proforma::loadProformaFile(path, doc);
    if (loaded != proforma::ProformaLoad::Loaded) {
        cliError(proforma::proformaLoadMessage(loaded, path));
        return 1;
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    // The read scope lasts to the end of the function, so it covers every product lookup that
    // orderLines makes.
    catalogue::CatalogueSource::ReadScope scope(*session.source);
    const QList<proforma::OrderLine> lines = proforma::orderLines(
        doc, [&](const QString &code) { return session.source->product(code); }, english);
    // A proforma that yields no order lines gets a message and exit 1.
    if (lines.isEmpty()) {
        cliError(proforma::noOrderLinesMessage());
        return 1;
    }
    proforma::OrderForm form;
    form.company = proforma::CompanyDetails::read(companyFile);
    form.now = now;
    for (const QString &line : proforma::orderPageLines(form, lines))
        cliPrintLine(line);
    return 0;
}

CliRegistration reg("order",
                    "DOSYA.prf [--company INI] [--english] [--now \"gg.aa.yyyy ss:dd\"]  "
                    "proformanın sipariş sayfasını yazar",
                    runOrder);

} // namespace
