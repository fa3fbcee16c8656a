// orvak-cli --data DIR update check FILE: what a package is, as one JSON object.
// orvak-cli --data DIR update apply FILE: applies it as "&Dosyadan güncelle"
// answered with "Yes" does, printing the information line.
#include "cli/command.h"

#include "platform/pathcase.h"
#include "foundation/settings.h"
#include "online/archiverestore.h"
#include "online/packageheader.h"
#include "online/updateapplier.h"
#include "online/updatehost.h"
#include "platform/noinputdialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace
{

// Gives the settings file under the folder's absolute path. runUpdate reads the settings from it,
// and apply also hands the same path to the applier.
QString settingsPathOf(const QString &dataFolder)
{
    return resolvePathCase(QDir(dataFolder).absolutePath() + u"/ayarlar.gms"_s);
}

// The information line goes to standard output, one line per change.
class CliUpdateHost final : public online::UpdateHost
{
public:
    // The catalogue, tree and window hooks have no effect on the command line; setInfo is the one
    // hook that produces output.
    void closeCatalogue() override {}
    void reopenCatalogue() override {}
    void reloadTree() override {}
    void setMainWindowEnabled(bool) override {}
    void setInfo(const QString &text) override { cliPrintLine(text); }
};

// Messages go to standard error; the question is answered "Yes".
class CliUpdateDialogs final : public NoInputDialogs
{
public:
    void showInfo(const QString &text) override { cliError(plain(text)); }
    void showError(const QString &text) override { cliError(plain(text)); }
    bool askYesNo(const QString &) override { return true; }
    Answer askYesNoCancel(const QString &) override { return Answer::Yes; }

private:
    // Windows line breaks in dialog texts become single newlines before they reach standard error.
    static QString plain(QString text) { return text.replace(u"\r\n"_s, u"\n"_s); }
};

// Reads the header twice, once as a full package and once as a price package. The full reading is
// used when it matches its kind; otherwise the price reading is used even when neither matches. In
// that case kind is null and headerOk reports the price reading's validity.
int check(const QString &file, const AppSettings &settings)
{
    using online::PackageHeader;
    using online::PackageKind;
    const PackageHeader full = PackageHeader::read(file, PackageKind::Full);
    const PackageHeader price = PackageHeader::read(file, PackageKind::Price);
    const PackageHeader &header = full.isOfKind() ? full : price;
    QJsonObject out;
    out[u"kind"_s] = full.isOfKind() ? QJsonValue(u"full"_s)
                     : price.isOfKind() ? QJsonValue(u"price"_s)
                                        : QJsonValue();
    out[u"headerOk"_s] = header.isValid();
    out[u"date"_s] = header.isValid() ? QJsonValue(header.date().toString(u"dd.MM.yyyy"_s))
                                      : QJsonValue();
    // newer is false whenever the header is invalid. Otherwise it compares the header's date text
    // with the last update date held in the settings.
    out[u"newer"_s] = header.isValid() && online::isLaterDate(header.dateText(), settings.lastUpdateDate);
    QJsonArray files;
    // Archive names are listed only for a valid full package; for a price package files stays an
    // empty array.
    if (full.isValid()) {
        for (const QString &name : online::ArchiveRestore::inspect(file).names)
            files.append(name);
    }
    out[u"files"_s] = files;
    // Always exits 0: whether the package is usable is told by the JSON, not by the exit code.
    cliPrintLine(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    return 0;
}

// The applier is constructed before the file check but is not used until applyChosen. Since
// CliUpdateDialogs answers every question Yes, no prompt can stop a script.
int apply(const QString &dataFolder, const QString &file, AppSettings &settings)
{
    CliUpdateHost host;
    CliUpdateDialogs dialogs;
    online::UpdateApplier applier(dialogs, host, settings, settingsPathOf(dataFolder), dataFolder);
    if (!QFileInfo(file).isFile()) {
        cliError(u"Dosya bulunamadı: %1"_s.arg(QDir::toNativeSeparators(file)));
        return 1;
    }
    switch (applier.applyChosen(file)) {
    case online::UpdateApplier::Outcome::Applied:
        return 0;
    case online::UpdateApplier::Outcome::Ignored:
        // The window passes over such a file silently; a script gets a reason.
        dialogs.showInfo(u"Seçtiğiniz dosya güncelleme işlemleri için uygun değil."_s);
        return 1;
    // Any other outcome exits 1 with no message of its own here; whatever the applier reports goes
    // to standard error through the dialogs.
    default:
        return 1;
    }
}

int runUpdate(CliContext &ctx, const QStringList &args)
{
    // Exactly two arguments are required: the subcommand, which is check or apply, and the package
    // file.
    if (args.size() != 2 || (args.at(0) != u"check"_s && args.at(0) != u"apply"_s)) {
        cliError(u"Kullanım: orvak-cli --data KLASÖR update check|apply DOSYA"_s);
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
    // Settings are loaded once. check only reads the last update date from them; apply passes them
    // by non-const reference to the applier.
    AppSettings settings;
    loadSettings(settingsPathOf(ctx.dataFolder), settings);
    if (args.at(0) == u"check"_s)
        return check(args.at(1), settings);
    return apply(ctx.dataFolder, args.at(1), settings);
}

const CliRegistration registration("update", "check|apply DOSYA: güncelleme paketi (.upz)",
                                   [](CliContext &ctx, QStringList args) {
                                       return runUpdate(ctx, args);
                                   });

} // namespace
