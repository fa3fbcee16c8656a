/*
 * Builds a cheap text stamp of a file and keeps a per-user record, in the cache folder, of which
 * files passed a full check and under which stamp. fileStamp combines size, times and four header
 * bytes; on Unix it also adds the inode and nanosecond times. isKnownSound compares a file's
 * current stamp with the recorded one. recordSound adds an entry only when the file is settled and
 * its stamp still equals the one taken before the check. The record is loaded lazily on first use,
 * and one mutex guards it for both functions.
 */
#include "foundation/store/filestamp.h"

#include "platform/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace store
{

namespace
{

// How long after its last change a file counts as settled.
constexpr qint64 kSettleMs = 3000;

// Guards g_loaded and g_sound; record() is only called with this mutex held.
QMutex g_mutex;
bool g_loaded = false;
QHash<QString, QString> g_sound; // absolute path -> stamp when checked

// The record file sits under the generic cache location; recordSound creates its folder before
// each write.
QString recordPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           u"/orvak/denetim.ini"_s;
}

// The record, read from its file the first time.
QHash<QString, QString> &record()
{
    // Loading is tried once. A missing or unreadable file still sets g_loaded, so the record
    // starts empty and is not read again in this process.
    if (g_loaded)
        return g_sound;
    g_loaded = true;
    QFile f(recordPath());
    if (!f.open(QIODevice::ReadOnly))
        return g_sound;
    // One "stamp<TAB>path" a line; anything else is ignored.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // tab > 0 requires a non-empty stamp, so a line that starts with a tab or has none is
        // skipped. A later line for the same path replaces an earlier one.
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            g_sound.insert(QString::fromUtf8(line.mid(tab + 1)), QString::fromUtf8(line.left(tab)));
    }
    return g_sound;
}

} // namespace

QString fileStamp(const QString &path)
{
#ifdef Q_OS_UNIX
    // The file system's own figures, to the nanosecond, without the time zone
    // work of QFileInfo's times.
    struct stat info;
    const QByteArray name = QFile::encodeName(path);
    // A file that stat cannot see gets the stamp "-", which recordSound refuses to record.
    if (::stat(name.constData(), &info) != 0)
        return u"-"_s;
    unsigned char header[28] = {};
    // A short file or a failed read leaves the header all zeros rather than partly filled. A file
    // that cannot be opened keeps the zeros too.
    if (const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        if (::pread(fd, header, sizeof header, 0) != qint64(sizeof header))
            std::fill(std::begin(header), std::end(header), 0);
        ::close(fd);
    }
    // There are seven fields: size, inode, modification seconds.nanoseconds, change
    // seconds.nanoseconds and eight hex digits. The inode makes a file replaced by rename differ
    // even when its size and times are equal.
    return u"%1:%2:%3.%4:%5.%6:%7"_s.arg(qint64(info.st_size))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec))
        .arg(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(header) + 24, 4).toHex()));
#else
    const QFileInfo info(path);
    if (!info.exists())
        return u"-"_s;
    // Here a short read gives fewer than four bytes at offset 24, so the last field can be shorter
    // than eight hex digits.
    QByteArray header;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        header = f.read(28);
    return u"%1:%2:%3:%4"_s.arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.metadataChangeTime().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(header.mid(24, 4).toHex()));
#endif
}

bool isSettled(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const qint64 changed = std::max(info.lastModified().toMSecsSinceEpoch(),
                                    info.metadataChangeTime().toMSecsSinceEpoch());
    // The later of the modification and metadata-change times counts, and the gap must be strictly
    // more than kSettleMs. A file changed at 10,000 ms is settled from 10,001 ms past 13,000 on.
    return QDateTime::currentMSecsSinceEpoch() - changed > kSettleMs;
}

bool isKnownSound(const QString &path)
{
    // Keys are absolute paths, so a relative and an absolute spelling of one file share an entry.
    const QString key = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&g_mutex);
    const QHash<QString, QString> &sound = record();
    const auto it = sound.constFind(key);
    // An empty recorded stamp never matches. The current stamp is taken while the mutex is held.
    return it != sound.constEnd() && !it->isEmpty() && *it == fileStamp(path);
}

void recordSound(const QString &path, const QString &stampBefore)
{
    // An unsettled file is not recorded, so a rewrite within the same clock tick cannot leave an
    // old stamp marked sound.
    if (!isSettled(path))
        return;
    const QString key = QFileInfo(path).absoluteFilePath();
    const QString stamp = fileStamp(path);
    // A file that changed during the check, or has vanished ("-"), is left out.
    if (stamp != stampBefore || stamp == u"-"_s)
        return;
    QMutexLocker lock(&g_mutex);
    QHash<QString, QString> &sound = record();
    // An entry that is already current skips the pruning and the rewrite.
    if (sound.value(key) == stamp)
        return;
    sound.insert(key, stamp);
    // Files that are gone are left out.
    for (auto it = sound.begin(); it != sound.end();)
        it = QFileInfo::exists(it.key()) ? std::next(it) : sound.erase(it);
    // Lines are sorted by path so the file has a stable order. Each line is stamp, tab, path,
    // which is the form record() reads back.
    QStringList paths = sound.keys();
    paths.sort();
    QByteArray bytes;
    for (const QString &p : std::as_const(paths))
        bytes += sound.value(p).toUtf8() + '\t' + p.toUtf8() + '\n';
    const QString file = recordPath();
    // A cache folder that cannot be written keeps the record in this process.
    if (QDir().mkpath(QFileInfo(file).absolutePath()))
        writeFileAtomically(file, bytes);
}

} // namespace store
