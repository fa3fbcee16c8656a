/*
 * Reads an update package and, given a target folder, writes its files into that folder; without a
 * target it only lists the names. Restorer drives the run. Reader bounds every read by the bytes
 * left, and each entry's sections are inflated or copied block by block into a numbered file of a
 * staging folder, while advance() tracks progress against the declared total. CaseMap maps stored
 * names onto existing names of any letter case, and staysUnder keeps each destination inside the
 * canonical target. No file reaches its destination before commit(), which records the moves in an
 * UpdateJournal, runs them forward and undoes them on a failure; errors travel as thrown Failure
 * values that run() turns into the Result.
 */
#include "online/archiverestore.h"

#include "foundation/cp1254.h"
#include "online/packageheader.h"
#include "online/updatejournal.h"
#include "online/userfiles.h"
#include "platform/atomicfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{

const QString kFileList = u"FILE:LIST"_s;
const QString kNextDisk = u"NEXT:DISK"_s;
const QString kRaisedRead = u"Arşiv dosyası okuma hatası"_s;
const QString kRaisedKind = u"Geçersiz arşiv türü"_s;
const QByteArray kSectionMark("EC2\0", 4);
constexpr qint32 kMaxNameLength = 32767;
constexpr qint64 kCopyChunk = 1 << 16;
constexpr qint64 kTotalMargin = 64 * 1024;
const QString kProgramFile = u" (programın kendi dosyası)"_s;

// Names of the program's own files in the installation folder, lower case.
const QStringList kProgramNames{u"orvak.ini"_s, u"orvak"_s, u"orvak-cli"_s, u"orvak-datagen"_s,
                                u"orvak-pack"_s, u"orvak.exe"_s, u"orvak-cli.exe"_s,
                                u"orvak-datagen.exe"_s, u"orvak-pack.exe"_s};
// Endings of programs and libraries.
const QStringList kProgramEndings{u".exe"_s, u".dll"_s, u".so"_s, u".dylib"_s, u".com"_s,
                                  u".bat"_s, u".cmd"_s, u".sh"_s};

// Thrown inside the reader; `raised` marks an archive that cannot be read as
// one at all (as opposed to a restore that fails with an error code).
struct Failure {
    // NoError only as the default; every thrown Failure sets a code.
    int code = ArchiveRestore::NoError;
    QString text;
    bool raised = false;
};

Failure codeFailure(int code, const QString &detail = {})
{
    const QString text = ArchiveRestore::errorText(code);
    // The detail follows the code's text after ": ", or the text stands alone when there is no
    // detail.
    return {code, detail.isEmpty() ? text : text + u": "_s + detail, false};
}

Failure raisedFailure(const QString &text)
{
    return {ArchiveRestore::ArchiveReadError, text, true};
}

// The packed DOS date and time (date in the high word) as a local time.
QDateTime fromDosTime(quint32 packed)
{
    // The date is in the high 16 bits and the time in the low 16. Seconds are stored halved: an
    // hour field of 13, a minute field of 7 and a seconds field of 15 give 13:07:30.
    const quint32 date = packed >> 16;
    const quint32 time = packed & 0xFFFF;
    const QDate d(int(1980 + (date >> 9)), int((date >> 5) & 0x0F), int(date & 0x1F));
    const QTime t(int(time >> 11), int((time >> 5) & 0x3F), int((time & 0x1F) * 2));
    // Fields out of range, such as a month field of 0, give an invalid QDateTime, and the staged
    // file then keeps its own time.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

// Reads the archive file, every length bounded by the bytes left.
class Reader
{
public:
    explicit Reader(const QString &path) : m_file(path) {}

    bool open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_size = m_file.size();
        return true;
    }
    qint64 left() const { return m_size - m_file.pos(); }
    bool seek(qint64 pos) { return m_file.seek(pos); }

    QByteArray take(qint64 n)
    {
        // A negative length or one past the end of the file is treated as an unreadable archive
        // rather than read short.
        if (n < 0 || n > left())
            throw raisedFailure(kRaisedRead);
        QByteArray bytes = m_file.read(n);
        if (bytes.size() != n)
            throw raisedFailure(kRaisedRead);
        return bytes;
    }
    qint32 int32()
    {
        const QByteArray b = take(4);
        return qFromLittleEndian<qint32>(b.constData());
    }
    // Copies `n` stored bytes to `out` (null: read past them).
    void copy(qint64 n, QIODevice *out)
    {
        if (n > left())
            throw raisedFailure(kRaisedRead);
        // The whole length is checked against the file before the loop, so a stored run longer
        // than the file fails before anything is copied.
        char buffer[kCopyChunk];
        while (n > 0) {
            const qint64 chunk = qMin(n, kCopyChunk);
            if (m_file.read(buffer, chunk) != chunk)
                throw raisedFailure(kRaisedRead);
            // A failed write to the staged file is a temporary-file error, not an archive error.
            if (out && out->write(buffer, chunk) != chunk)
                throw codeFailure(ArchiveRestore::TempFileError);
            n -= chunk;
        }
    }

private:
    QFile m_file;
    qint64 m_size = 0;
};

// Names of the target tree matched regardless of letter case, the exact
// spelling first; a folder is listed once.
class CaseMap
{
public:
    // Each part is matched inside the folder built so far. With a folder "data" on disk,
    // "Data/x.db" resolves to root/data/x.db, and a part that exists under no spelling keeps its
    // own.
    QString resolve(const QString &root, const QString &relative)
    {
        QString done = root;
        const QStringList parts = relative.split(u'/');
        for (const QString &part : parts) {
            done += u'/' + existingName(done, part);
        }
        return done;
    }
    // Only folders already listed are updated, so later entries spelled in another case land on a
    // file or folder that commit() has planned but not yet created.
    void added(const QString &path)
    {
        const QFileInfo fi(path);
        auto it = m_folders.find(fi.path());
        if (it != m_folders.end())
            it->insert(fi.fileName().toCaseFolded(), fi.fileName());
    }

private:
    QString existingName(const QString &folder, const QString &name)
    {
        // The exact spelling wins whenever it exists.
        if (QFileInfo::exists(folder + u'/' + name))
            return name;
        auto it = m_folders.find(folder);
        if (it == m_folders.end()) {
            QHash<QString, QString> names;
            // A folder is listed on its first miss and then kept; a folder that does not exist yet
            // lists as empty.
            const QStringList entries = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries)
                names.insert(e.toCaseFolded(), e);
            it = m_folders.insert(folder, names);
        }
        return it->value(name.toCaseFolded(), name);
    }

    QHash<QString, QHash<QString, QString>> m_folders;
};

// Whether `path`, following the symbolic links of its existing part, stays
// inside `canonicalRoot`.
bool staysUnder(const QString &canonicalRoot, const QString &path)
{
    // Walks up to the deepest part that exists and keeps the rest, which has no links yet, as
    // plain names.
    QString existing = path;
    QString rest;
    for (;;) {
        const QFileInfo fi(existing);
        if (fi.isSymLink() && !fi.exists())
            return false; // a dangling link could point anywhere
        if (fi.exists())
            break;
        rest = rest.isEmpty() ? fi.fileName() : fi.fileName() + u'/' + rest;
        const QString parent = fi.path();
        // The path's top was reached and nothing of it exists.
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QString full = rest.isEmpty() ? canonical : canonical + u'/' + rest;
    // The separator keeps a sibling such as "/t2" from passing for a root "/t", and the root
    // itself does not count as inside.
    return full.startsWith(canonicalRoot + u'/');
}

struct StagedFile {
    QString storedName;
    QString relative;
    QString stagedPath;
};

class Restorer
{
public:
    Restorer(const QString &archive, const QString &target, const ArchiveRestore::Events &events)
        : m_reader(archive), m_archive(archive), m_target(target), m_events(events)
    {
    }

    ArchiveRestore::Result run()
    {
        try {
            // Both checks give the same code, so a missing archive and one that cannot be opened
            // look the same to the caller.
            if (!QFileInfo::exists(m_archive) || !m_reader.open())
                throw codeFailure(ArchiveRestore::ArchiveReadError);
            if (writing())
                prepareTarget();
            readArchive();
            if (writing())
                commit();
            m_result.ok = true;
        } catch (const Failure &f) {
            m_result.ok = false;
            m_result.errorCode = f.code;
            // A raised failure only fills raisedText; only code failures reach the error event.
            if (f.raised) {
                m_result.raisedText = f.text;
            } else {
                m_result.errorText = f.text;
                if (m_events.error)
                    m_events.error(f.code, f.text);
            }
        }
        return m_result;
    }

private:
    // inspect() passes an empty target, so only names are gathered and every section is read past.
    bool writing() const { return !m_target.isEmpty(); }

    void prepareTarget()
    {
        // The canonical form resolves links, so later containment checks compare real paths.
        m_canonicalTarget = QFileInfo(m_target).canonicalFilePath();
        if (m_canonicalTarget.isEmpty() || !QFileInfo(m_target).isDir())
            throw codeFailure(ArchiveRestore::FileWriteError, QDir::toNativeSeparators(m_target));
        // The staging folder lies inside the target, and QTemporaryDir removes it when the
        // Restorer ends unless commit() has turned that off.
        m_staging = std::make_unique<QTemporaryDir>(m_target + u"/.orvak-guncelleme-XXXXXX"_s);
        if (!m_staging->isValid())
            throw codeFailure(ArchiveRestore::TempFileError);
    }

    void readArchive()
    {
        const PackageHeader header = PackageHeader::read(m_archive, PackageKind::Full);
        if (!header.isValid())
            throw raisedFailure(kRaisedRead);
        m_result.headerText = header.text();
        if (!m_reader.seek(header.size()))
            throw raisedFailure(kRaisedRead);
        // A negative declared total counts as 0, which turns off the percentages but not the size
        // check in advance().
        m_total = qMax<qint64>(0, m_reader.int32());
        m_result.fileCount = m_reader.int32();
        if (m_result.fileCount < 0)
            throw codeFailure(ArchiveRestore::ArchiveInvalid);
        int files = 0;
        for (;;) {
            const qint32 nameLength = m_reader.int32();
            // A zero name length ends the entry list.
            if (nameLength == 0)
                break;
            if (nameLength < 0 || nameLength > kMaxNameLength)
                throw codeFailure(ArchiveRestore::ArchiveInvalid);
            const QString name = cp1254::decode(m_reader.take(nameLength));
            const quint32 dosTime = quint32(m_reader.int32());
            // The list entry is read past and is neither counted, listed nor written.
            if (name == kFileList) {
                // The list is no file of the package: outside the total.
                m_counting = false;
                readSection(nullptr);
                m_counting = true;
                continue;
            }
            if (name.startsWith(kNextDisk)) // a further volume is declined
                throw codeFailure(ArchiveRestore::ArchiveReadError, name);
            const std::optional<QString> relative = ArchiveRestore::relativeTarget(name);
            if (!relative)
                throw codeFailure(ArchiveRestore::ArchiveInvalid, name);
            // A package carries data, never the program: the whole package is
            // refused before anything is written.
            if (ArchiveRestore::isProgramFile(*relative))
                throw codeFailure(ArchiveRestore::ArchiveInvalid, name + kProgramFile);
            // More entries than the declared count are refused.
            if (++files > m_result.fileCount)
                throw codeFailure(ArchiveRestore::ArchiveInvalid, name);
            if (!writing()) {
                readSection(nullptr);
                m_result.names.append(name);
                continue;
            }
            // The section is still read past, so the reader stays on the next entry.
            if (isUserFile(*relative)) { // the dealer's own file stays as it is
                readSection(nullptr);
                continue;
            }
            // Checked before staging and again in commit(), since the folders may change between
            // the two.
            if (!staysUnder(m_canonicalTarget, m_caseMap.resolve(m_target, *relative)))
                throw codeFailure(ArchiveRestore::ArchiveInvalid, name);
            // Staged files are named by their index, 0, 1, 2..., so stored names never reach the
            // staging folder.
            StagedFile staged{name, *relative,
                              m_staging->filePath(QString::number(m_staged.size()))};
            QFile out(staged.stagedPath);
            if (!out.open(QIODevice::WriteOnly))
                throw codeFailure(ArchiveRestore::TempFileError);
            readSection(&out);
            QString reason;
            if (!flushToDisk(out, &reason))
                throw codeFailure(ArchiveRestore::TempFileError, reason);
            const QDateTime stamp = fromDosTime(dosTime);
            if (stamp.isValid())
                out.setFileTime(stamp, QFileDevice::FileModificationTime);
            out.close();
            if (out.error() != QFileDevice::NoError)
                throw codeFailure(ArchiveRestore::TempFileError);
            m_staged.push_back(staged);
            m_result.names.append(name);
        }
        // Bytes after the end marker make the whole package invalid.
        if (m_reader.left() != 0)
            throw codeFailure(ArchiveRestore::ArchiveInvalid);
    }

    void readSection(QIODevice *out)
    {
        // Each section starts with the four-byte mark; anything else means this is not the
        // expected kind of archive.
        if (m_reader.take(kSectionMark.size()) != kSectionMark)
            throw raisedFailure(kRaisedKind);
        for (;;) {
            // A positive length is a compressed block, a negative one a run of stored bytes of
            // that size, and 0 ends the section.
            const qint64 length = m_reader.int32();
            if (length == 0)
                return;
            if (length > 0) {
                // A compressed block longer than any block's output plus 64 bytes is refused
                // before it is read.
                if (length > kMaxCompressed) // cannot inflate to a block's bytes
                    throw codeFailure(ArchiveRestore::InflateError);
                inflateBlock(m_reader.take(length), out);
            } else {
                m_reader.copy(-length, out);
                advance(-length);
            }
        }
    }

    void inflateBlock(const QByteArray &data, QIODevice *out)
    {
        // One byte more than the largest allowed output, so a block that inflates past
        // MaxBlockOutput is caught by `produced` instead of merely filling the buffer.
        char buffer[ArchiveRestore::MaxBlockOutput + 1];
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            throw codeFailure(ArchiveRestore::InflateError);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        zs.avail_in = uInt(data.size());
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        const int rc = inflate(&zs, Z_FINISH);
        const qint64 produced = qint64(zs.total_out);
        // The stream must end and consume all its input, so a block with bytes after its end
        // fails.
        const bool whole = rc == Z_STREAM_END && zs.avail_in == 0;
        inflateEnd(&zs);
        if (!whole || produced > ArchiveRestore::MaxBlockOutput)
            throw codeFailure(ArchiveRestore::InflateError);
        if (out && out->write(buffer, produced) != produced)
            throw codeFailure(ArchiveRestore::TempFileError);
        advance(produced);
    }

    void advance(qint64 bytes)
    {
        if (!m_counting)
            return;
        // Only bytes written into files count; the list entry is left out through m_counting.
        m_done += bytes;
        // More than the package declared (beyond a small margin): damaged.
        if (m_done > m_total + m_total / 100 + kTotalMargin)
            throw codeFailure(ArchiveRestore::ArchiveInvalid);
        if (!m_events.progress || m_total <= 0)
            return;
        // 250,000 of 1,000,000 bytes gives 25; the event fires only when the whole percentage
        // changes.
        const int percent = int(qMin<qint64>(100, m_done * 100 / m_total));
        if (percent != m_percent) {
            m_percent = percent;
            m_events.progress(percent);
        }
    }

    // Moves the staged files into place through the journal: once it is
    // written, an interruption is finished or undone at the next start.
    void commit()
    {
        UpdateJournal journal;
        journal.stagingName = QFileInfo(m_staging->path()).fileName();
        journal.headerText = m_result.headerText;
        for (const StagedFile &file : m_staged) {
            // Resolved again, so the case map now includes the files and folders planned by the
            // earlier entries.
            const QString destination = m_caseMap.resolve(m_target, file.relative);
            if (!staysUnder(m_canonicalTarget, destination))
                throw codeFailure(ArchiveRestore::ArchiveInvalid, file.storedName);
            const QFileInfo existing(destination);
            // A real folder at the destination cannot be replaced by a file.
            if (existing.isDir() && !existing.isSymLink())
                throw codeFailure(ArchiveRestore::FileWriteError, file.storedName);
            plannedFolders(QFileInfo(destination).path(), journal.folders);
            m_caseMap.added(destination);
            // A move pairs a staged file's name with its destination relative to the target, in
            // the same order as m_staged.
            journal.moves.push_back({QFileInfo(file.stagedPath).fileName(),
                                     destination.mid(m_target.size() + 1)});
        }
        // With no file to move, only the committed event runs; its non-empty text fails the
        // restore.
        if (journal.moves.empty()) {
            const QString error =
                m_events.committed ? m_events.committed(m_result.headerText) : QString();
            if (!error.isEmpty())
                throw codeFailure(ArchiveRestore::FileWriteError, error);
            return;
        }
        // The staged files are on the disk before the journal names them.
        syncFolder(m_staging->path());
        QString reason;
        if (!journal.write(m_target, &reason))
            throw codeFailure(ArchiveRestore::TempFileError, reason);
        // From here on the staged files must survive this object, since the journal names them.
        m_staging->setAutoRemove(false);
        QString failed;
        if (!journal.forward(m_target, &failed)) {
            journal.backward(m_target);
            journal.finish(m_target);
            // The entry concerned by its stored name.
            for (std::size_t i = 0; i < journal.moves.size(); ++i) {
                if (journal.moves[i].destination == failed) {
                    failed = m_staged[i].storedName;
                    break;
                }
            }
            throw codeFailure(ArchiveRestore::FileWriteError, failed);
        }
        if (m_events.committed) {
            const QString error = m_events.committed(m_result.headerText);
            if (!error.isEmpty()) {
                // A refusal from the committed event undoes the moves already made.
                journal.backward(m_target);
                journal.finish(m_target);
                throw codeFailure(ArchiveRestore::FileWriteError, error);
            }
        }
        journal.finish(m_target);
        // Files are reported as restored only after the journal is finished.
        for (const StagedFile &file : m_staged) {
            ++m_result.restored;
            if (m_events.fileRestored)
                m_events.fileRestored(file.storedName);
        }
    }

    // The missing folders up to `folder` (relative to the target), parents
    // first, each once.
    void plannedFolders(const QString &folder, QStringList &planned)
    {
        // Stops at the target itself and at folders that already exist.
        if (folder.size() <= m_target.size() || QFileInfo(folder).isDir())
            return;
        const QString relative = folder.mid(m_target.size() + 1);
        if (planned.contains(relative))
            return;
        // Parents first: for a destination /t/a/b/f with a and b missing, "a" is planned before
        // "a/b".
        plannedFolders(QFileInfo(folder).path(), planned);
        planned.append(relative);
        m_caseMap.added(folder);
    }

    // The largest compressed length accepted for a block that inflates to at most MaxBlockOutput
    // bytes.
    static constexpr qint64 kMaxCompressed = ArchiveRestore::MaxBlockOutput + 64;

    Reader m_reader;
    QString m_archive;
    QString m_target;
    QString m_canonicalTarget;
    ArchiveRestore::Events m_events;
    ArchiveRestore::Result m_result;
    std::unique_ptr<QTemporaryDir> m_staging;
    std::vector<StagedFile> m_staged;
    CaseMap m_caseMap;
    qint64 m_total = 0;
    qint64 m_done = 0;
    // -1 so the first computed percentage, even 0, is reported.
    int m_percent = -1;
    bool m_counting = true;
};

} // namespace

QString ArchiveRestore::errorText(int code)
{
    switch (code) {
    case FileReadError:
        return u"Dosya okuma hatası"_s;
    case FileWriteError:
        return u"Dosya yazma hatası"_s;
    case ArchiveReadError:
        return u"Arşiv dosyası okunamadı"_s;
    case ArchiveWriteError:
        return u"Arşiv dosyasına yazma hatası"_s;
    case ArchiveInvalid:
        return u"Arşiv dosyası geçersiz"_s;
    case InflateError:
        return u"Sıkıştırma hatası"_s;
    case TempFileError:
        return u"Geçici dosya oluşturma hatası"_s;
    // NoError and unknown codes have no text.
    default:
        return {};
    }
}

ArchiveRestore::Result ArchiveRestore::restore(const QString &archive, const QString &targetFolder,
                                               const Events &events)
{
    // A cleaned absolute target keeps the prefix checks and the `m_target.size() + 1` slicing
    // consistent.
    QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    return Restorer(archive, target, events).run();
}

ArchiveRestore::Result ArchiveRestore::inspect(const QString &archive)
{
    return Restorer(archive, {}, {}).run();
}

bool ArchiveRestore::isProgramFile(const QString &relative)
{
    // Names inside a folder are never taken for program files.
    if (relative.contains(u'/'))
        return false; // inside a folder of the installation: data
    // Spellings the system takes for the same name: any case, trailing dots
    // and blanks.
    QString name = relative.toLower();
    // "Setup.DLL. " becomes "setup.dll", which the ending check below refuses.
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (kProgramNames.contains(name))
        return true;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    // The running program's own file name, in whatever spelling, is refused too.
    if (!self.isEmpty() && name == self)
        return true;
    for (const QString &ending : kProgramEndings) {
        if (name.endsWith(ending))
            return true;
    }
    // Libraries with a version: "libx.so.6".
    return name.contains(u".so."_s);
}

std::optional<QString> ArchiveRestore::relativeTarget(const QString &storedName)
{
    QString name = storedName;
    // A leading "\\" (two backslashes), a drive prefix such as "C:\" and a single leading
    // backslash are removed, so "C:\Veri\.\fiyat.db" becomes "Veri/fiyat.db".
    if (name.startsWith(u"\\\\"_s))
        name = name.mid(2);
    else if (name.size() >= 3 && name.at(1) == u':' && name.at(2) == u'\\')
        name = name.mid(3);
    else if (name.startsWith(u'\\'))
        name = name.mid(1);
    name.replace(u'\\', u'/');
    // A name still starting with a slash after the prefixes are removed is refused.
    if (name.startsWith(u'/'))
        return std::nullopt;
    QStringList parts;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"."_s)
            continue;
        // Any ".." part refuses the whole name instead of being resolved.
        if (part == u".."_s)
            return std::nullopt;
        for (const QChar ch : part) {
            // Control characters and the characters :*?"<>| refuse the name, so a drive prefix
            // left in "C:/x" fails here.
            if (ch.unicode() < 32 || QStringView(u":*?\"<>|").contains(ch))
                return std::nullopt;
        }
        parts.append(part);
    }
    // A name of only slashes and "." parts has no target.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

} // namespace online
