// orvak-cli --data DIR settings: the settings record "ayarlar.gms" of a data
// folder as one JSON object.
#include "cli/command.h"

#include "foundation/folders.h"
#include "foundation/settings.h"
#include "platform/pathcase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace
{

// Turns a text into a JSON string literal with its quotes and escapes. The text is wrapped in a
// one-element array and serialised compactly, then the brackets are cut off. For ab the array is
// ["ab"], and the result is "ab" with its quotes kept.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // mid(1, size - 2) drops exactly the leading '[' and the trailing ']', because the compact
    // form adds no spaces or newline.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

int runSettings(CliContext &ctx, const QStringList &args)
{
    // Exit code 2 is for a usage mistake; 1 is for a folder that was named but does not exist.
    if (!args.isEmpty()) {
        cliError(u"Kullanım: orvak-cli --data KLASÖR settings"_s);
        return 2;
    }
    if (ctx.dataFolder.isEmpty()) {
        cliError(u"Veri klasörü verilmedi (--data KLASÖR)."_s);
        return 2;
    }
    if (!QFileInfo(ctx.dataFolder).isDir()) {
        cliError(u"Veri klasörü bulunamadı: %1"_s.arg(ctx.dataFolder));
        return 1;
    }
    AppSettings s;
    // The trailing slash makes sure the file name is joined as a child of the folder, whether or
    // not --data ended in a slash.
    loadSettings(resolvePathCase(ensureTrailingSlash(ctx.dataFolder) + "ayarlar.gms"), s);
    // Numbers are inserted bare through arg. Text fields go through jsonString so quotes and
    // backslashes stay valid JSON. The keys always come out in this fixed order.
    const QStringList fields = {
        u"\"marker\":%1"_s.arg(s.marker),
        u"\"logoFile\":%1"_s.arg(jsonString(s.logoFile)),
        u"\"topMarginMm\":%1"_s.arg(s.topMarginMm),
        u"\"bottomMarginMm\":%1"_s.arg(s.bottomMarginMm),
        u"\"letterheadMode\":%1"_s.arg(s.letterheadMode),
        u"\"lastUpdateDate\":%1"_s.arg(jsonString(s.lastUpdateDate)),
        u"\"lastNewsNumber\":%1"_s.arg(jsonString(s.lastNewsNumber)),
        u"\"messageState\":%1"_s.arg(s.messageState),
    };
    cliPrintLine(QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}'));
    return 0;
}

// Registers "settings" during static initialisation with no paints function, so a run never asks
// for a GUI application.
const CliRegistration registration("settings", "ayarlar.gms kaydını JSON olarak yazar",
                                   [](CliContext &ctx, QStringList args) {
                                       return runSettings(ctx, args);
                                   });

} // namespace
