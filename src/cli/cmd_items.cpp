// orvak-cli items show FILE: an item exchange file as JSON.
#include "cli/command.h"
#include "cli/documentjson.h"
#include "offers/exchangefile.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace
{

int runItems(CliContext &, QStringList args)
{
    // Exactly two arguments are accepted, the first being "show".
    if (args.size() != 2 || args.at(0) != u"show"_s) {
        cliError(u"Kullanım: orvak-cli items show DOSYA (.hoe, .hie, .po, .hus, .pus)"_s);
        return 2;
    }
    const QString path = args.at(1);
    // The file kind is judged from the path alone, before the file is opened.
    const std::optional<offers::ExchangeKind> kind = offers::exchangeKindOf(path);
    if (!kind) {
        cliError(u"Bilinmeyen dosya türü: %1 (.hoe, .hie, .po, .hus, .pus)"_s.arg(path));
        return 2;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        cliError(u"\"%1\" bulunamadı."_s.arg(path));
        return 1;
    }
    // Line files and item files use different readers, and the JSON key follows the same choice.
    const bool lines = offers::isLineFile(*kind);
    const QByteArray data = file.readAll();
    const offers::ExchangeReadResult r =
        lines ? offers::readLineFile(data) : offers::readItemFile(data);
    // Without a version the content was refused outright, and nothing is printed.
    if (!r.version) {
        cliError(offers::exchangeRefusedMessage(path));
        return 1;
    }
    QJsonObject out{{"version", offers::versionName(*r.version)},
                    {"kind", lines ? u"lines"_s : u"items"_s}};
    if (lines)
        out.insert(u"lines"_s, linesJson(r.lines));
    else
        out.insert(u"items"_s, slotsJson(r.items));
    // The JSON is printed before any warnings, so a partly read file still gives its readable
    // part. Refused items only warn, while an incomplete read also makes the exit code 1.
    cliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)));
    if (r.refusedItems > 0)
        cliError(offers::exchangeItemsRefusedMessage(r.refusedItems));
    if (!r.complete) {
        cliError(offers::exchangeDamagedMessage(path));
        return 1;
    }
    return 0;
}

CliRegistration reg("items", "show DOSYA  kalem dosyasını (.hoe .hie .po .hus .pus) JSON olarak yazar",
                    runItems);

} // namespace
