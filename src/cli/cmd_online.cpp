// orvak-cli --data DIR online show: the current online index as the online
// window shows it, as one JSON object.
// orvak-cli --data DIR online fetch [URL]: fetches the index (from URL or the
// installation's address), takes it as the window does after a fetch and
// prints the same object.
#include "cli/command.h"

#include "platform/pathcase.h"
#include "foundation/settings.h"
#include "online/httptransfer.h"
#include "online/onlineservice.h"
#include "platform/installsettings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace
{

QJsonValue textOrNull(const QString &text)
{
    // Empty strings become JSON null, not "".
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QString indexJson(const online::OnlineService &service)
{
    const online::IndexView &view = service.view();
    QJsonArray news;
    for (const auto &menu : view.news) {
        QJsonArray entries;
        for (const auto &e : menu.entries)
            entries.append(QJsonObject{{u"text"_s, e.text}, {u"link"_s, e.link}, {u"image"_s, e.image}});
        news.append(QJsonObject{{u"caption"_s, menu.caption}, {u"entries"_s, entries}});
    }
    QJsonArray ticker;
    for (const auto &t : view.ticker)
        ticker.append(QJsonObject{{u"text"_s, t.text}, {u"link"_s, textOrNull(t.link)}, {u"image"_s, t.image}});
    QJsonArray offers;
    for (const auto &o : view.offers) {
        // Only offers of type F or B are output; all others are left out.
        if (o.type == u"F"_s || o.type == u"B"_s)
            offers.append(QJsonObject{{u"type"_s, o.type}, {u"link"_s, o.link}, {u"date"_s, o.date},
                                      {u"text"_s, o.text}});
    }
    const QJsonObject out{{u"date"_s, view.date},     {u"number"_s, view.number},
                          {u"news"_s, news},          {u"ticker"_s, ticker},
                          {u"offers"_s, offers},      {u"message"_s, textOrNull(service.message())}};
    // Compact output keeps the whole object on one line.
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

int runOnline(CliContext &ctx, const QStringList &args)
{
    // show takes no further argument; fetch takes at most one, the address.
    const bool show = args.size() == 1 && args.first() == u"show"_s;
    const bool fetch = !args.isEmpty() && args.size() <= 2 && args.first() == u"fetch"_s;
    if (!show && !fetch) {
        cliError(u"Kullanım: orvak-cli --data KLASÖR online show|fetch [ADRES]"_s);
        return 2;
    }
    if (ctx.dataFolder.isEmpty() || !QFileInfo(ctx.dataFolder).isDir()) {
        cliError(u"Veri klasörü bulunamadı (--data KLASÖR)."_s);
        return 2;
    }
    const QString data = QDir(ctx.dataFolder).absolutePath();
    // Installation settings are read from the parent folder of the data folder.
    const InstallSettings install = loadInstallSettings(QDir::cleanPath(data + u"/.."_s) + u'/');
    // The settings path goes through resolvePathCase. It is loaded here and, after an accepted
    // fetch, saved back to the same path.
    const QString settingsPath = resolvePathCase(data + u"/ayarlar.gms"_s);
    AppSettings settings;
    loadSettings(settingsPath, settings);
    online::OnlineService service(settings, data, install.installationId);
    // Today's date is passed in dd.MM.yyyy form.
    service.load(QDate::currentDate().toString(u"dd.MM.yyyy"_s), install.webSite, install.email);
    // show never saves the settings.
    if (show) {
        service.display(false, false);
        cliPrintLine(indexJson(service));
        return 0;
    }
    // An address on the command line replaces the installation's online index address.
    const QUrl url = args.size() == 2 ? QUrl(args.at(1)) : online::OnlineService::indexUrl(install.onlineIndexAddress);
    online::HttpTransfer transfer;
    // A failed transfer exits 1 without printing any index.
    if (!transfer.run(url, online::HttpTransfer::IndexLimit)) {
        cliError(u"Bağlantı kurulamadı."_s);
        return 1;
    }
    if (!service.acceptFetched(transfer.body())) {
        // The previous index stays, as in the window (which tries again later).
        service.display(false, false);
        cliPrintLine(indexJson(service));
        cliError(u"Alınan bilgi dosyası geçersiz; önceki bilgiler korundu."_s);
        return 1;
    }
    // After an accepted index, the settings are saved first and the new index is printed after
    // that.
    service.display(true);
    saveSettings(settingsPath, settings);
    cliPrintLine(indexJson(service));
    return 0;
}

const CliRegistration registration("online", "show|fetch [ADRES]: ORVAK Online bilgileri (JSON)",
                                   [](CliContext &ctx, QStringList args) {
                                       return runOnline(ctx, args);
                                   });

} // namespace
