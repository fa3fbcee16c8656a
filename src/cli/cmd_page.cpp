/*
 * Registers the page command, which parses flags and positional words, opens a catalogue session
 * from the CLI context, builds the requested page's lines from the catalogue source and prints
 * them one per line. Option and usage errors return 2 before any session is opened. A failed
 * session, an unknown group code or an empty product page returns 1, and success returns 0.
 */
#include "catalogue/pages.h"
#include "cli/cataloguecli.h"

using namespace Qt::StringLiterals;

// page group CODE | page all | page product CODE [--english] [--export-prices]:
// the lines of a catalogue page, one per line.
namespace
{

// Printed for any positional shape other than "group CODE", "product CODE" or "all" on its own.
const char kUsage[] = "Kullanım: orvak-cli --data KLASÖR page group KOD | page all | page product "
                      "KOD [--english] [--export-prices]";

int runPage(CliContext &ctx, QStringList args)
{
    catalogue::PageContext page;
    QStringList positional;
    // Flags may appear anywhere among the words. Any other word starting with "--" is rejected,
    // but a bare "--" (size 2) is kept as a positional.
    for (const QString &a : std::as_const(args)) {
        if (a == u"--english"_s)
            page.language = catalogue::English;
        else if (a == u"--export-prices"_s)
            page.exportPrices = true;
        else if (a.startsWith(u"--"_s) && a.size() > 2) {
            cliError(u"Bilinmeyen seçenek: "_s + a);
            return 2;
        } else
            positional << a;
    }
    const QString kind = positional.value(0);
    const bool needsCode = kind == u"group"_s || kind == u"product"_s;
    // Group and product need exactly two positionals and all needs exactly one; for example "page
    // group" and "page all X" both print the usage and return 2.
    if (!(needsCode && positional.size() == 2) &&
        !(kind == u"all"_s && positional.size() == 1)) {
        cliError(QString::fromUtf8(kUsage));
        return 2;
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    // The page builders read the same folder the session's source was opened from.
    page.dataFolder = session.dataFolder;
    catalogue::CatalogueSource &source = *session.source;

    QStringList lines;
    if (kind == u"all"_s) {
        lines = catalogue::buildAllProductsPage(source, page);
    } else if (kind == u"group"_s) {
        // The code is turned into a group id here because buildGroupPage takes the id. A null
        // lookup returns 1 before anything is built.
        const catalogue::Group *group = source.groupByCode(positional.at(1));
        if (!group) {
            cliError(u"\"%1\" kodlu ürün grubu bulunamadı."_s.arg(positional.at(1)));
            return 1;
        }
        lines = catalogue::buildGroupPage(source, page, group->id);
    } else {
        lines = catalogue::buildProductPage(source, page, positional.at(1));
        // An empty list is the builder's only failure signal, and it covers both an unknown code
        // and a product with no group shown in the chosen language.
        if (lines.isEmpty()) {
            cliError(u"\"%1\" kodlu ürün bulunamadı ya da bu dilde gösterilen bir "
                     u"grubu yok."_s
                         .arg(positional.at(1)));
            return 1;
        }
    }
    for (const QString &line : std::as_const(lines))
        cliPrintLine(line);
    return 0;
}

CliRegistration registration("page",
                             "group KOD | all | product KOD [--english] [--export-prices]: "
                             "katalog sayfasının satırları",
                             runPage);

} // namespace
