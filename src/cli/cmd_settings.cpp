// orvak-cli --data DIR settings: the settings record "ayarlar.gms" of a data
// folder as one JSON object.
#include "cli/command.h"

#include "foundation/folders.h"
#include "foundation/settings.h"
#include "platform/pathcase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace
{

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

int runSettings(CliContext &ctx, const QStringList &args)
{
    if (!args.isEmpty()) {
        cliError(QStringLiteral("Kullanım: orvak-cli --data KLASÖR settings"));
        return 2;
    }
    if (ctx.dataFolder.isEmpty()) {
        cliError(QStringLiteral("Veri klasörü verilmedi (--data KLASÖR)."));
        return 2;
    }
    if (!QFileInfo(ctx.dataFolder).isDir()) {
        cliError(QStringLiteral("Veri klasörü bulunamadı: %1").arg(ctx.dataFolder));
        return 1;
    }
    AppSettings s;
    loadSettings(resolvePathCase(ensureTrailingSlash(ctx.dataFolder) + "ayarlar.gms"), s);
    const QStringList fields = {
        QStringLiteral("\"marker\":%1").arg(s.marker),
        QStringLiteral("\"logoFile\":%1").arg(jsonString(s.logoFile)),
        QStringLiteral("\"topMarginMm\":%1").arg(s.topMarginMm),
        QStringLiteral("\"bottomMarginMm\":%1").arg(s.bottomMarginMm),
        QStringLiteral("\"letterheadMode\":%1").arg(s.letterheadMode),
        QStringLiteral("\"lastUpdateDate\":%1").arg(jsonString(s.lastUpdateDate)),
        QStringLiteral("\"lastNewsNumber\":%1").arg(jsonString(s.lastNewsNumber)),
        QStringLiteral("\"messageState\":%1").arg(s.messageState),
    };
    cliPrintLine(QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}'));
    return 0;
}

const CliRegistration registration("settings", "ayarlar.gms kaydını JSON olarak yazar",
                                   [](CliContext &ctx, QStringList args) {
                                       return runSettings(ctx, args);
                                   });

} // namespace
