#include "online/updateapplier.h"

#include "foundation/settings.h"
#include "foundation/store/wordindex.h"
#include "online/packageheader.h"
#include "online/updatehost.h"
#include "platform/dialogs.h"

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
    return QDir::cleanPath(QDir(m_dataFolder).absolutePath() + u"/.."_s);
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
    if (!isLaterDate(header.dateText(), m_settings.lastUpdateDate)) {
        m_dialogs.showInfo(kOlder.arg(m_settings.lastUpdateDate, header.dateText()));
        return Outcome::Older;
    }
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
    if (!PackageHeader::read(file, PackageKind::Full).isValid()
        && PackageHeader::read(file, PackageKind::Price).isValid()) {
        m_dialogs.showInfo(PriceUpdateNotApplicable);
        return Outcome::NotApplicable;
    }
    if (!m_dialogs.askYesNo(kAskContinue))
        return Outcome::Cancelled;
    const QString target = targetFolder();
    if (!QFileInfo(target).isDir()) {
        m_dialogs.showInfo(kNoTarget);
        return Outcome::NotApplicable;
    }

    m_host.closeCatalogue();
    m_host.setMainWindowEnabled(false);
    ArchiveRestore::Events events;
    events.fileRestored = [this](const QString &name) { m_host.setInfo(name); };
    events.error = [this](int, const QString &text) { m_host.setInfo(text); };
    events.progress = [this](int percent) { m_host.setProgress(percent); };
    m_result = ArchiveRestore::restore(file, target, events);

    Outcome outcome = Outcome::Failed;
    if (m_result.ok) {
        m_settings.lastUpdateDate = PackageHeader::dateTextOf(m_result.headerText);
        saveSettings(m_settingsPath, m_settings);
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
