/*
 * Builds a full-update package from a folder. It collects the folder's files and adds up their
 * sizes, then writes through a QSaveFile: the header, the total size and file count as 32-bit
 * values, a FILE:LIST entry naming every file, one entry per file, and a zero name length that
 * ends the entries. writeSection packs each 16384-byte read with zlib, or stores it as it is when
 * packing does not shrink it. A failed write cancels the save file, so no partial package replaces
 * the old one.
 */
#include "online/archivewriter.h"

#include "foundation/cp1254.h"
#include "online/archiverestore.h"
#include "online/packageheader.h"
#include "online/userfiles.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{

// Only the low 32 bits are kept, little-endian; a DOS stamp above the qint32 maximum keeps its bit
// pattern.
QByteArray int32Bytes(qint64 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(qint32(value), b.data());
    return b;
}

// Packs the stamp into DOS fields. For example, 2024-03-15 14:30:45 gives date 44<<9|3<<5|15 =
// 22639 and time 14<<11|30<<5|22 = 29654; seconds are halved, so odd seconds are lost.
quint32 dosTime(const QDateTime &stamp)
{
    const QDate d = stamp.date();
    const QTime t = stamp.time();
    if (d.year() < 1980 || d.year() > 2107)
        return (1u << 5 | 1u) << 16; // 1 January 1980
    const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return date << 16 | time;
}

// One data section: the mark, the blocks, the end mark.
bool writeSection(QIODevice &out, QIODevice &in)
{
    constexpr qint64 block = ArchiveRestore::MaxBlockOutput;
    // Sized by compressBound for a full block, so compress2 has room even for data that does not
    // pack.
    QByteArray packed(int(compressBound(block)), '\0');
    if (out.write("EC2\0", 4) != 4)
        return false;
    for (;;) {
        const QByteArray plain = in.read(block);
        // An empty read ends the blocks, so an empty file gets only the mark and the end mark.
        if (plain.isEmpty())
            break;
        uLongf packedSize = uLongf(packed.size());
        // A block is packed only when zlib succeeds and the result is strictly smaller. Otherwise
        // it is stored under a negative length; for example, 16384 random bytes are written as
        // -16384 followed by the bytes.
        const bool shrunk =
            compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                      reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()),
                      Z_DEFAULT_COMPRESSION) == Z_OK
            && qint64(packedSize) < plain.size();
        if (shrunk) {
            if (out.write(int32Bytes(qint64(packedSize))) != 4
                || out.write(packed.constData(), qint64(packedSize)) != qint64(packedSize))
                return false;
        } else if (out.write(int32Bytes(-plain.size())) != 4 || out.write(plain) != plain.size()) {
            return false;
        }
    }
    // A read that comes back empty before the end fails the section instead of ending it early.
    return in.atEnd() && out.write(int32Bytes(0)) == 4;
}

bool writeEntry(QIODevice &out, const QString &name, quint32 stamp, QIODevice &data)
{
    const QByteArray storedName = cp1254::encode(name);
    return out.write(int32Bytes(storedName.size())) == 4 && out.write(storedName) == storedName.size()
           && out.write(int32Bytes(qint64(stamp))) == 4 && writeSection(out, data);
}

} // namespace

// The excluded path is compared as an absolute path, so a package written inside the folder is not
// packed into itself; sorting fixes the archive order.
QStringList ArchiveWriter::collectFiles(const QString &folderPath, const QString &exclude)
{
    const QString folder = QFileInfo(folderPath).absoluteFilePath();
    const QDir root(folder);
    const QString excluded = exclude.isEmpty() ? QString() : QFileInfo(exclude).absoluteFilePath();
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (QFileInfo(path).absoluteFilePath() != excluded && !isUserFile(relative))
            files.append(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ArchiveWriter::write(const QString &folderPath, const QString &package, const QString &date,
                          QString *error)
{
    const QString folder = QFileInfo(folderPath).absoluteFilePath();
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QFileInfo(folder).isDir())
        return fail(u"Klasör bulunamadı: %1"_s.arg(QDir::toNativeSeparators(folder)));
    const QStringList files = collectFiles(folder, package);
    QStringList storedNames;
    qint64 total = 0;
    for (const QString &file : files) {
        storedNames.append(QString(file).replace(u'/', u'\\'));
        total += QFileInfo(QDir(folder).filePath(file)).size();
    }

    // The header holds these values as 32-bit integers, so larger values could not be stated.
    if (total > std::numeric_limits<qint32>::max() || files.size() > std::numeric_limits<qint32>::max())
        return fail(u"Klasör bir paket için fazla büyük (en çok 2 GB)."_s);

    QSaveFile out(package);
    if (!out.open(QIODevice::WriteOnly))
        return fail(u"Paket dosyası yazılamadı: %1"_s.arg(out.errorString()));
    out.write(PackageHeader::encode(PackageKind::Full, date));
    out.write(int32Bytes(total));
    out.write(int32Bytes(files.size()));
    // The list entry holds every stored name joined by CRLF and is written before any file entry.
    QByteArray list = cp1254::encode(storedNames.join(u"\r\n"_s));
    QBuffer listData(&list);
    listData.open(QIODevice::ReadOnly);
    bool ok = writeEntry(out, u"FILE:LIST"_s, dosTime(QDateTime::currentDateTime()), listData);
    for (qsizetype i = 0; ok && i < files.size(); ++i) {
        QFile in(QDir(folder).filePath(files.at(i)));
        // Returning here leaves the save file uncommitted, and QSaveFile discards it.
        if (!in.open(QIODevice::ReadOnly))
            return fail(u"Dosya okunamadı: %1"_s.arg(QDir::toNativeSeparators(in.fileName())));
        ok = writeEntry(out, storedNames.at(i), dosTime(QFileInfo(in).lastModified()), in);
    }
    ok = ok && out.write(int32Bytes(0)) == 4;
    // The reason is taken before cancelWriting, so the message names the write that failed; commit
    // after cancelWriting then discards the temporary file.
    QString reason = out.errorString();
    if (!ok) {
        out.cancelWriting();
        out.commit();
    }
    if (!ok || !commitSaveFile(out, &reason))
        return fail(u"Paket dosyası yazılamadı: %1"_s.arg(reason));
    return true;
}

} // namespace online
