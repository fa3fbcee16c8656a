#include "catalogue/pages.h"
#include "cli/cataloguecli.h"

// page group CODE | page all | page product CODE [--english] [--export-prices]:
// the lines of a catalogue page, one per line.
namespace
{

const char kUsage[] = "Kullanım: orvak-cli --data KLASÖR page group KOD | page all | page product "
                      "KOD [--english] [--export-prices]";

int runPage(CliContext &ctx, QStringList args)
{
    catalogue::PageContext page;
    QStringList positional;
    for (const QString &a : std::as_const(args)) {
        if (a == QLatin1String("--english"))
            page.language = catalogue::English;
        else if (a == QLatin1String("--export-prices"))
            page.exportPrices = true;
        else if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            cliError(QStringLiteral("Bilinmeyen seçenek: ") + a);
            return 2;
        } else
            positional << a;
    }
    const QString kind = positional.value(0);
    const bool needsCode = kind == QLatin1String("group") || kind == QLatin1String("product");
    if (!(needsCode && positional.size() == 2) &&
        !(kind == QLatin1String("all") && positional.size() == 1)) {
        cliError(QString::fromUtf8(kUsage));
        return 2;
    }
    cli::CatalogueSession session;
    if (!cli::openCatalogueSession(ctx, session))
        return 1;
    page.dataFolder = session.dataFolder;
    catalogue::CatalogueSource &source = *session.source;

    QStringList lines;
    if (kind == QLatin1String("all")) {
        lines = catalogue::buildAllProductsPage(source, page);
    } else if (kind == QLatin1String("group")) {
        const catalogue::Group *group = source.groupByCode(positional.at(1));
        if (!group) {
            cliError(QStringLiteral("\"%1\" kodlu ürün grubu bulunamadı.").arg(positional.at(1)));
            return 1;
        }
        lines = catalogue::buildGroupPage(source, page, group->id);
    } else {
        lines = catalogue::buildProductPage(source, page, positional.at(1));
        if (lines.isEmpty()) {
            cliError(QStringLiteral("\"%1\" kodlu ürün bulunamadı ya da bu dilde gösterilen bir "
                                    "grubu yok.")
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
