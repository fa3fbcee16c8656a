/*
 * Downloads an offered update package into a uniquely named temporary file, then checks it and
 * hands it on. The constructor connects the transfer's end to a handler that sizes the file and
 * sets the outcome. start() opens the file and runs the transfer into it, and cancel() stops it
 * early. conclude() is meant for after ended(): it shows the outcome's message, checks the header
 * for the kind and passes the file to the apply callback. removeLeftovers() deletes stale files of
 * the same name pattern.
 */
#include "online/updatedownload.h"

#include "foundation/numfmt.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace online
{

const QString UpdateDownload::SearchingLine = u"Dosya araştırılıyor..."_s;

UpdateDownload::UpdateDownload(PackageKind kind, const QString &link, const QString &tempFolder,
                               QObject *parent)
    : QObject(parent), m_kind(kind), m_link(link),
      m_file(std::make_unique<QTemporaryFile>(QDir(tempFolder).filePath(u"orvak-XXXXXX.upz"_s)))
{
    connect(&m_transfer, &HttpTransfer::progress, this, &UpdateDownload::progress);
    connect(&m_transfer, &HttpTransfer::finished, this, [this](bool ok) {
        // A transfer that finishes after cancel() is ignored, so ended() is not emitted a second
        // time for the same download.
        if (m_outcome != Outcome::Running)
            return;
        // Flushing first makes size() count bytes still buffered. An empty file counts as a
        // failure even when the transfer reports success.
        m_file->flush();
        m_size = m_file->size();
        m_outcome = ok && m_size > 0 ? Outcome::Succeeded : Outcome::Failed;
        Q_EMIT ended(m_outcome);
    });
}

void UpdateDownload::removeLeftovers(const QString &tempFolder)
{
    const QDir dir(tempFolder);
    // Only files untouched for more than an hour are removed, so a file last written 30 minutes
    // ago stays.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    // The pattern matches the six characters that QTemporaryFile puts in place of XXXXXX in the
    // constructor's template.
    const QFileInfoList found = dir.entryInfoList({u"orvak-??????.upz"_s}, QDir::Files);
    for (const QFileInfo &file : found) {
        if (file.lastModified() < before)
            QFile::remove(file.filePath());
    }
}

QUrl UpdateDownload::packageUrl(const QString &link)
{
    const QString l = link.trimmed();
    if (l.startsWith(u"http://"_s, Qt::CaseInsensitive) || l.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return QUrl(l);
    return QUrl(u"http://"_s + l);
}

QString UpdateDownload::title(PackageKind kind)
{
    return kind == PackageKind::Price ? u"Güncelleme dosyası indiriliyor..."_s
                                      : u"Tüm veriler için güncelleme dosyası indiriliyor..."_s;
}

QString UpdateDownload::sizeLine(qint64 read, qint64 total)
{
    // The integer division happens before the conversion, so 1536 bytes give 1 and the two
    // decimals are always zero.
    return num::formatFloat(u"#,##0.00"_s, double(read / 1024)) + u" / "_s
           + num::formatFloat(u"#,##0.00"_s, double(total / 1024)) + u" KB"_s;
}

QString UpdateDownload::filePath() const
{
    return m_file->fileName();
}

void UpdateDownload::start(qint64 limit)
{
    if (!m_file->open()) {
        m_outcome = Outcome::Failed;
        // The failure is reported through a queued call, so ended() arrives after start() returns
        // and reaches handlers connected afterwards.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT ended(m_outcome); }, Qt::QueuedConnection);
        return;
    }
    m_transfer.start(packageUrl(m_link), limit, m_file.get());
}

void UpdateDownload::cancel()
{
    if (m_outcome != Outcome::Running)
        return;
    m_outcome = Outcome::Cancelled;
    m_transfer.cancel();
    Q_EMIT ended(m_outcome);
}

bool UpdateDownload::conclude(Dialogs &dialogs, const std::function<void(const QString &)> &apply)
{
    switch (m_outcome) {
    case Outcome::Running:
    case Outcome::Cancelled:
        return false;
    case Outcome::Failed:
        dialogs.showInfo(u"Güncelleme dosyası indirilemedi.\r\n\r\nLütfen tekrar deneyiniz."_s);
        return false;
    case Outcome::Succeeded:
        break;
    }
    m_file->close();
    // The file is closed before its header is read back by path. A file whose header is invalid
    // for the kind is deleted.
    if (!PackageHeader::read(filePath(), m_kind).isValid()) {
        dialogs.showInfo(u"İndirilen güncelleştirme dosyasının formatı uygun değil.\r\n\r\nLütfen tekrar deneyiniz."_s);
        m_file->remove();
        return false;
    }
    dialogs.showInfo(m_kind == PackageKind::Price
                         ? u"Güncelleme Dosyası başarıyla indirildi.\r\n\r\nŞimdi veri güncelleme işlemleri başlayacak."_s
                         : u"Güncelleme Dosyası başarıyla indirildi.\r\n\r\nŞimdi tüm veriler güncelleştirilecek."_s);
    // True is returned once the success message is shown, even when no apply callback is given.
    if (apply)
        apply(filePath());
    return true;
}

} // namespace online
