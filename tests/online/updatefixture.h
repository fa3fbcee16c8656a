#pragma once

// Update packages for tests, written byte by byte from the archive layout by
// the tests' own packer (not the program's), and snapshots of folder trees.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QtEndian>

#include <zlib.h>

namespace testpkg
{

inline QByteArray le32(qint64 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(qint32(value), b.data());
    return b;
}

inline QByteArray le16(qint64 value)
{
    QByteArray b(2, '\0');
    qToLittleEndian<qint16>(qint16(value), b.data());
    return b;
}

inline QByteArray fullHeaderText(const QByteArray &date)
{
    return QByteArray("ORVAK, Backup File Header - OZU KARPE\x1a\x01") + date;
}

inline QByteArray priceHeaderText(const QByteArray &date)
{
    return QByteArray("ORVAK, Riroz Ezevuvoziza Remote File Format 1.0\x1a\x01") + date;
}

inline QByteArray zlibBlock(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), 9);
    out.resize(int(size));
    return out;
}

enum class Blocks { Compressed, Stored, Alternating };

// A data section: "EC2", a zero byte, blocks of at most `blockSize` bytes, 0.
inline QByteArray section(const QByteArray &data, Blocks blocks = Blocks::Compressed,
                          int blockSize = 16384)
{
    QByteArray out("EC2\0", 4);
    int n = 0;
    for (qsizetype at = 0; at < data.size(); at += blockSize, ++n) {
        const QByteArray plain = data.mid(at, blockSize);
        const bool stored =
            blocks == Blocks::Stored || (blocks == Blocks::Alternating && n % 2 == 1);
        if (stored) {
            out += le32(-plain.size()) + plain;
        } else {
            const QByteArray packed = zlibBlock(plain);
            out += le32(packed.size()) + packed;
        }
    }
    return out + le32(0);
}

// 14 March 2023, 10:20:30 in the packed DOS form.
constexpr quint32 kDosStamp = quint32((43u << 9 | 3u << 5 | 14u) << 16 | (10u << 11 | 20u << 5 | 15u));

inline QByteArray entry(const QByteArray &name, const QByteArray &sectionBytes,
                        quint32 dosStamp = kDosStamp)
{
    return le32(name.size()) + name + le32(qint64(dosStamp)) + sectionBytes;
}

inline QByteArray fileEntry(const QByteArray &name, const QByteArray &data,
                            Blocks blocks = Blocks::Compressed)
{
    return entry(name, section(data, blocks));
}

// A whole archive: header, total size, file count, the entries, the end mark.
inline QByteArray archive(const QByteArray &date, const QList<QByteArray> &entries,
                          qint64 total = 0, qint64 count = -1)
{
    const QByteArray text = fullHeaderText(date);
    QByteArray out = le32(text.size()) + text + le32(total) + le32(count < 0 ? entries.size() : count);
    for (const QByteArray &e : entries)
        out += e;
    return out + le32(0);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every file and folder under `root`, relative, with the file's contents
// (folders map to "<dir>", links to "<link>" and their target).
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        const QString rel = base.relativeFilePath(path);
        if (fi.isSymLink())
            out.insert(rel, "<link>" + fi.symLinkTarget().toUtf8());
        else if (fi.isDir())
            out.insert(rel, "<dir>");
        else
            out.insert(rel, readFile(path));
    }
    return out;
}

} // namespace testpkg
