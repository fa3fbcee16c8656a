#pragma once

#include "online/httptransfer.h"
#include "online/packageheader.h"

#include <QObject>
#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>

class Dialogs;

namespace online
{

// The download of an offered update package into a fresh temporary file of
// the temporary folder (the link's name chooses nothing), and what follows
// it: the failure message, or the header check for the kind, the success
// message and the package applied.
class UpdateDownload : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Running, Succeeded, Failed, Cancelled };

    UpdateDownload(PackageKind kind, const QString &link, const QString &tempFolder,
                   QObject *parent = nullptr);

    // "http://" + link unless the link names its own scheme.
    static QUrl packageUrl(const QString &link);
    // The window's title for the kind.
    static QString title(PackageKind kind);
    // "#,##0.00" of read / 1024 and total / 1024 (whole numbers), " / ", " KB".
    static QString sizeLine(qint64 read, qint64 total);
    static const QString SearchingLine; // "Dosya araştırılıyor..."
    // Removes downloads that a killed program left in the temporary folder
    // (untouched for an hour: none is still being written).
    static void removeLeftovers(const QString &tempFolder);

    void start(qint64 limit = HttpTransfer::PackageLimit);
    void cancel();
    Outcome outcome() const { return m_outcome; }
    PackageKind kind() const { return m_kind; }
    QString filePath() const;
    qint64 fileSize() const { return m_size; }

    // After the end: the messages of the outcome; a right package is handed
    // to `apply`. Returns whether it was.
    bool conclude(Dialogs &dialogs, const std::function<void(const QString &file)> &apply);

Q_SIGNALS:
    void progress(qint64 total, qint64 read);
    void ended(UpdateDownload::Outcome outcome);

private:
    PackageKind m_kind;
    QString m_link;
    std::unique_ptr<QTemporaryFile> m_file;
    HttpTransfer m_transfer;
    Outcome m_outcome = Outcome::Running;
    qint64 m_size = 0;
};

} // namespace online
