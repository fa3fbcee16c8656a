#include "online/updateapplier.h"

#include "foundation/settings.h"
#include "foundation/store/wordindex.h"
#include "online/onlineservice.h"
#include "online/packageheader.h"
#include "online/updatehost.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/folderlock.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{
const QString kUpzSuffix = u".UPZ"_s;
const QString kNotSuitable = u"Seçtiğiniz dosya güncelleme işlemleri için uygun değil."_s;
const QString kAskContinue =
    u"ORVAK Fiyat Listesi verileri güncel hale getirilecek.\r\n\r\nDevam edecek misiniz?"_s;
const QString kNoTarget = u"Güncelleme işlemlerinin uygulanacağı klasör bulunamadı."_s;
const QString kSucceeded = u"Güncelleme işlemleri başarıyla tamamlandı. "_s;
const QString kCopied = u"%1/%2 dosya belirtilen klasöre kopyalandı."_s;
const QString kNotCompleted = u"Güncelleme işlemi TAMAMLANAMADI."_s;
const QString kOlder =
    u"Sisteminize en son %1 tarihli güncelleme uygulanmış.\r\nŞu anda uygulamak istediğiniz "
    "güncellemenin tarihi (%2) mecvut durumdan daha ESKİ.\r\n\r\nBu nedenle güncelleme işlemleri "
    "iptal edildi."_s;

bool hasUpzSuffix(const QString &file)
{
    return file.toUpper().endsWith(kUpzSuffix);
}
} // namespace

const QString UpdateApplier::Busy =
    u"Veri klasörü şu anda başka bir ORVAK tarafından güncelleniyor.\r\n\r\nLütfen o işlem "
    "bittikten sonra tekrar deneyiniz."_s;
const QString UpdateApplier::RecoveredFinished =
    u"Yarıda kalmış bir güncelleme işlemi tamamlandı.\r\n\r\nVerileriniz %1 tarihli "
    "güncellemeyle güncel."_s;
const QString UpdateApplier::RecoveredRolledBack =
    u"Yarıda kalmış bir güncelleme işlemi geri alındı.\r\n\r\nVerileriniz güncellemeden "
    "önceki hâlinde."_s;
const QString UpdateApplier::OpenFilter = u"ORVAK Güncelleme Dosyaları (*.upz)|*.upz"_s;
const QString UpdateApplier::PriceUpdateNotApplicable =
    u"Bu güncelleme dosyası bir fiyat güncellemesidir ve programın bu sürümüne "
    "uygulanamaz.\r\n\r\nVerilerinizde bir değişiklik yapılmadı."_s;

UpdateApplier::UpdateApplier(Dialogs &dialogs, UpdateHost &host, AppSettings &settings,
                             const QString &settingsPath, const QString &dataFolder)
    : m_dialogs(dialogs), m_host(host), m_settings(settings), m_settingsPath(settingsPath),
      m_dataFolder(dataFolder)
{
}

QString UpdateApplier::targetFolder() const
{
    return targetFolderOf(m_dataFolder);
}

QString UpdateApplier::targetFolderOf(const QString &dataFolder)
{
    return QDir::cleanPath(QDir(dataFolder).absolutePath() + u"/.."_s);
}

UpdateJournal::Recovery UpdateApplier::recoverInterrupted(Dialogs &dialogs,
                                                          const QString &settingsPath,
                                                          const QString &dataFolder,
                                                          AppSettings *liveSettings)
{
    // Saves cut short by a kill leave their temporary files beside the file.
    removeLeftoverSaveFiles(QFileInfo(settingsPath).absolutePath(),
                            {QFileInfo(settingsPath).fileName(), OnlineService::LocalCopyName});
    removeLeftoverSaveFiles(targetFolderOf(dataFolder), {UpdateJournal::FileName});
    if (!UpdateJournal::pending(targetFolderOf(dataFolder)))
        return UpdateJournal::Recovery::Nothing;
    FolderLock lock(dataFolder);
    if (!lock.tryLock())
        return UpdateJournal::Recovery::Nothing; // the update is still running
    return recoverLocked(dialogs, settingsPath, dataFolder, liveSettings);
}

UpdateJournal::Recovery UpdateApplier::recoverLocked(Dialogs &dialogs, const QString &settingsPath,
                                                     const QString &dataFolder,
                                                     AppSettings *liveSettings)
{
    QString date;
    const UpdateJournal::Recovery outcome = UpdateJournal::recover(
        targetFolderOf(dataFolder), [&](const QString &headerText) -> QString {
            date = PackageHeader::dateTextOf(headerText);
            AppSettings stored;
            loadSettings(settingsPath, stored);
            if (!isLaterDate(date, stored.lastUpdateDate))
                return {};
            stored.lastUpdateDate = date;
            if (!saveSettings(settingsPath, stored))
                return QDir::toNativeSeparators(settingsPath);
            if (liveSettings)
                liveSettings->lastUpdateDate = date;
            return {};
        });
    switch (outcome) {
    case UpdateJournal::Recovery::Finished:
        store::refreshWordIndex(dataFolder);
        dialogs.showInfo(RecoveredFinished.arg(date));
        break;
    case UpdateJournal::Recovery::RolledBack:
        dialogs.showInfo(RecoveredRolledBack);
        break;
    case UpdateJournal::Recovery::Nothing:
        break;
    }
    return outcome;
}

bool UpdateApplier::isOlder(const QString &dateText) const
{
    if (isLaterDate(dateText, m_settings.lastUpdateDate))
        return false;
    m_dialogs.showInfo(kOlder.arg(m_settings.lastUpdateDate, dateText));
    return true;
}

UpdateApplier::Outcome UpdateApplier::updateFromFile()
{
    m_host.pauseSlideshow();
    const std::optional<QString> file =
        m_dialogs.openFile(u"Aç"_s, targetFolder(), OpenFilter);
    const Outcome outcome = file ? applyChosen(*file) : Outcome::Cancelled;
    m_host.resumeSlideshow();
    return outcome;
}

UpdateApplier::Outcome UpdateApplier::applyChosen(const QString &file)
{
    if (!hasUpzSuffix(file))
        return Outcome::Ignored;
    const PackageHeader header = PackageHeader::read(file, PackageKind::Full);
    if (!header.isValid())
        return Outcome::Ignored;
    if (isOlder(header.dateText()))
        return Outcome::Older;
    m_host.prepareForUpdate();
    return apply(file);
}

UpdateApplier::Outcome UpdateApplier::apply(const QString &file)
{
    m_result = {};
    if (!hasUpzSuffix(file)) {
        m_dialogs.showInfo(kNotSuitable);
        return Outcome::NotApplicable;
    }
    // A price-update package has a layout of its own that this version does
    // not read: it is refused before anything is closed or replaced.
    const PackageHeader header = PackageHeader::read(file, PackageKind::Full);
    if (!header.isValid() && PackageHeader::read(file, PackageKind::Price).isValid()) {
        m_dialogs.showInfo(PriceUpdateNotApplicable);
        return Outcome::NotApplicable;
    }
    // Whatever brought the package (a file, an offer, a news link, the
    // command line), one older than the last applied update is refused.
    if (header.isValid() && isOlder(header.dateText()))
        return Outcome::Older;
    if (!m_dialogs.askYesNo(kAskContinue))
        return Outcome::Cancelled;
    const QString target = targetFolder();
    if (!QFileInfo(target).isDir()) {
        m_dialogs.showInfo(kNoTarget);
        return Outcome::NotApplicable;
    }

    // One update at a time on a data folder: the lock is held to the end.
    FolderLock lock(m_dataFolder);
    if (!lock.tryLock()) {
        m_dialogs.showInfo(Busy);
        return Outcome::Busy;
    }
    recoverLocked(m_dialogs, m_settingsPath, m_dataFolder, &m_settings);
    // Another process may have applied an update since the record was read.
    AppSettings stored;
    if (loadSettings(m_settingsPath, stored) && isLaterDate(stored.lastUpdateDate, m_settings.lastUpdateDate))
        m_settings.lastUpdateDate = stored.lastUpdateDate;
    if (header.isValid() && isOlder(header.dateText()))
        return Outcome::Older;

    m_host.closeCatalogue();
    m_host.setMainWindowEnabled(false);
    ArchiveRestore::Events events;
    events.fileRestored = [this](const QString &name) { m_host.setInfo(name); };
    events.error = [this](int, const QString &text) { m_host.setInfo(text); };
    events.progress = [this](int percent) { m_host.setProgress(percent); };
    // The date is recorded while the update can still be undone: a record
    // that cannot be written undoes the update, so that data and date agree.
    events.committed = [this](const QString &headerText) -> QString {
        AppSettings record = m_settings;
        record.lastUpdateDate = PackageHeader::dateTextOf(headerText);
        if (!saveSettings(m_settingsPath, record))
            return QDir::toNativeSeparators(m_settingsPath);
        m_settings.lastUpdateDate = record.lastUpdateDate;
        return {};
    };
    m_result = ArchiveRestore::restore(file, target, events);

    Outcome outcome = Outcome::Failed;
    if (m_result.ok) {
        m_host.setInfo(kSucceeded + kCopied.arg(m_result.restored).arg(m_result.fileCount));
        m_dialogs.showInfo(kSucceeded);
        outcome = Outcome::Applied;
    } else if (!m_result.raisedText.isEmpty()) {
        m_dialogs.showError(m_result.raisedText);
    } else {
        // The message names what failed (and the entry concerned), so that the
        // user is not left with the bare failure line.
        m_host.setInfo(kNotCompleted);
        m_dialogs.showInfo(kNotCompleted + u"\r\n\r\n"_s + m_result.errorText);
    }
    // When the package replaced files, the search's word index is made again
    // from the tables now in place (when they changed) before the catalogue
    // is used.
    if (m_result.restored > 0)
        store::refreshWordIndex(m_dataFolder);
    m_host.setMainWindowEnabled(true);
    m_host.reopenCatalogue();
    m_host.reloadTree();
    return outcome;
}

} // namespace online
