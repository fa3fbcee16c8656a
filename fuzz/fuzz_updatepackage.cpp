// The update package readers: the bytes of a package read as a full update's
// and as a price update's header, and restored as a full-update archive into
// a temporary folder that is removed again after each input.
#include "fuzztarget.h"
#include "online/archiverestore.h"
#include "online/archivewriter.h"
#include "online/packageheader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written; Truncate drops the previous
    // input's longer tail.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Everything a restore writes stays inside the target folder.
bool onlyTargetChanged(const QString &work)
{
    // Hidden and System are included so that dotfiles a restore leaves behind are listed too.
    const QStringList left = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                  QDir::Hidden | QDir::System);
    // Only the package, alone or beside the target folder, may remain; any other name means the
    // restore wrote outside the target.
    return left == QStringList{u"package"_s} || left == QStringList{u"package"_s, u"target"_s};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so one folder serves every input; the package file is overwritten each time.
    static QTemporaryDir work;
    const QString package = work.filePath(u"package"_s);
    const QString target = work.filePath(u"target"_s);
    // The target is made again here because it is removed after each input.
    if (!work.isValid() ||
        !writeBytes(package, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) ||
        !QDir().mkpath(target))
        std::abort();
    for (online::PackageKind kind : {online::PackageKind::Full, online::PackageKind::Price}) {
        // The package is read as both kinds; a header taken as valid must carry a date that is
        // valid too.
        const online::PackageHeader header = online::PackageHeader::read(package, kind);
        if (header.isValid() && !header.date().isValid())
            std::abort();
    }
    const online::ArchiveRestore::Result restored =
        online::ArchiveRestore::restore(package, target);
    // ok must be exactly the opposite of failed(), and nothing may appear beside package and
    // target.
    if (restored.ok != !restored.failed() || !onlyTargetChanged(work.path()))
        std::abort();
    // Emptied so the next input starts with no files left by this one.
    QDir(target).removeRecursively();
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    // Removed when fuzzSeeds returns, after the package bytes have been read into seeds.
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"kaynak"_s);
    QByteArray noise(3000, '\0');
    quint32 x = 2463534242u;
    for (char &c : noise) { // does not shrink: stored as it is
        // Shift-xor steps from a fixed start give the same noise on every run, so the seeds never
        // change.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    // A nested folder whose name has a space and non-ASCII letters, an empty file, and a file of
    // one long repeated byte followed by the noise.
    const bool made =
        QDir().mkpath(folder + u"/DATA/alt klasör"_s) &&
        writeBytes(folder + u"/ORVAK.INI"_s, "[Ayar]\r\nSurum=15\r\n") &&
        writeBytes(folder + u"/DATA/fiyat.db"_s, QByteArray(20000, 'a') + noise) &&
        writeBytes(folder + u"/DATA/alt klasör/boş.txt"_s, QByteArray());
    QList<QByteArray> seeds;
    QString error;
    const QString package = dir.filePath(u"tum.upz"_s);
    // If the tree or the archive cannot be made, the full-package seed is left out and no abort
    // follows.
    if (made && online::ArchiveWriter::write(folder, package, u"13.12.2026"_s, &error)) {
        QFile f(package);
        if (f.open(QIODevice::ReadOnly))
            seeds << f.readAll();
    }
    // A price header followed by four more bytes, and a full header whose date names a day
    // February never has.
    seeds << online::PackageHeader::encode(online::PackageKind::Price, u"13.12.2026"_s) +
                 QByteArray("\x01\x00\x00\x00", 4)
          << online::PackageHeader::encode(online::PackageKind::Full, u"31.02.2026"_s);
    // A half copy of the first seed, made only when it is larger than 64 bytes.
    if (!seeds.isEmpty() && seeds.first().size() > 64)
        seeds << seeds.first().left(seeds.first().size() / 2);
    return seeds;
}
