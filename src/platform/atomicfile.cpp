/*
 * Writes files so that a reader sees either the old contents or all of the new. A QSaveFile writes
 * beside the target; flushToDisk() pushes the bytes out and forces them to the disk with fsync;
 * commitSaveFile() renames only after that; syncFolder() then forces the rename into the folder.
 * writeFileAtomically() takes one call through all of them, and removeLeftoverSaveFiles() clears
 * the temporary files that a killed save leaves behind.
 */
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool commitSaveFile(QSaveFile &file, QString *error)
{
    QString reason;
    // An error left on the device by earlier writes fails the commit even when the flush succeeds;
    // the reason then comes from the file.
    if (!file.isOpen() || file.error() != QFileDevice::NoError || !flushToDisk(file, &reason)) {
        if (reason.isEmpty())
            reason = file.errorString();
        if (file.isOpen()) {
            file.cancelWriting();
            file.commit(); // after cancelWriting() this only removes the temporary file
        }
        if (error)
            *error = reason;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The folder's sync result is ignored, because the new file is already in place.
    syncFolder(QFileInfo(file.fileName()).absolutePath());
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A short write cancels the save, and the commit that follows cancelWriting() only deletes the
    // temporary file, so the old file stays.
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return commitSaveFile(file, error);
}

bool flushToDisk(QFileDevice &file, QString *error)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    // Without a system handle there is nothing to fsync, and the flush alone counts.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
#endif
    return true;
}

bool syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL means the file system cannot sync a folder; this counts as success.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

void removeLeftoverSaveFiles(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    for (const QString &name : names) {
        const QStringList found =
            dir.entryList({name + u".??????"_s}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &file : found) {
            // The tail is the six characters after "NAME.": "hesap.dat.a1B2c3" is removed, but
            // "hesap.dat.a1-2c3" is kept.
            const QStringView tail = QStringView(file).mid(name.size() + 1);
            const bool temporary = std::all_of(tail.begin(), tail.end(), [](QChar c) {
                return c.unicode() < 128 && c.isLetterOrNumber();
            });
            if (temporary)
                QFile::remove(dir.filePath(file));
        }
    }
}
