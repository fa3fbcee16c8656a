/*
 * Registers the search command. Every word other than --english is joined with spaces and passed
 * to catalogue::startSearch, and an empty returned text is a usage error (2). Otherwise a
 * catalogue session is opened and runSearch's lines are printed. An empty result is reported with
 * its error text and returns 1.
 */
#include "catalogue/search.h"
#include "cli/cataloguecli.h"

using namespace Qt::StringLiterals;

// search WORDS... [--english]: the lines of the search results page.
namespace
{

int runSearchCommand(CliContext &ctx, QStringList args)
{
    catalogue::PageContext page;
    QStringList words;
    for (const QString &a : std::as_const(args)) {
        if (a == u"--english"_s)
            page.language = catalogue::English;
        else
            words << a;
    }
    QStringList dropDown;
    const QString text = catalogue::startSearch(dropDown, words.join(QLatin1Char(' ')));
    if (text.isEmpty()) {
        cliError(u"Kullanım: orvak-cli --data KLASÖR search KELİMELER [--english]"_s);
        return 2;
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    page.dataFolder = session.dataFolder;
    const catalogue::SearchResult result = catalogue::runSearch(*session.source, page, text);
    if (result.lines.isEmpty()) {
        cliError(u"Arama yapılamadı: %1"_s.arg(result.error));
        return 1;
    }
    for (const QString &line : result.lines)
        cliPrintLine(line);
    return 0;
}

CliRegistration registration("search", "KELİMELER [--english]: katalog aramasının sonuç sayfası",
                             runSearchCommand);

} // namespace
