#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace online
{

// Reads a full-update archive and restores its files into a target folder.
//
// Layout (integers 32-bit little-endian): the header (length and text, see
// PackageHeader), the total size of the files' contents, the number of files,
// then entries until a name length of 0: name length, name (Windows-1254, a
// path with backslashes), the file's packed DOS date and time, and the data
// section: "EC2" and a zero byte, then blocks until a block length of 0. A
// positive length is a zlib stream that inflates to at most 16384 bytes, a
// negative one that many bytes stored as they are. The entry "FILE:LIST" is
// read past; "NEXT:DISK..." asks for a further volume, which is declined.
// The declared total size and file count are held against what is read: more
// files than declared, or contents beyond the total (with a small margin),
// make the archive damaged.
//
// The whole archive is read into a staging folder inside the target first;
// only when every entry was read correctly are the files moved into place,
// each by a rename, under a journal (UpdateJournal). A restore that fails, or
// is interrupted and recovered, leaves the target as it was. An entry for one
// of the dealer's own files (isUserFile()) is read past: a package never
// replaces the registers, the settings or saved documents.
class ArchiveRestore
{
public:
    // Error codes of a failed restore.
    enum Error {
        NoError = 0,
        FileReadError = 1,
        FileWriteError = 2,
        ArchiveReadError = 3,
        ArchiveWriteError = 4,
        ArchiveInvalid = 5,
        InflateError = 6,
        TempFileError = 7,
    };
    static QString errorText(int code);

    static constexpr qint64 MaxBlockOutput = 16384;

    struct Events {
        std::function<void(const QString &storedName)> fileRestored;
        std::function<void(int code, const QString &text)> error;
        std::function<void(int percent)> progress; // share of the total size, 0 to 100
        // Runs once every file is in place, before the update counts as done
        // (see UpdateJournal), with the header text; an error text undoes the
        // whole update.
        std::function<QString(const QString &headerText)> committed;
    };

    struct Result {
        bool ok = false;
        int errorCode = NoError;
        QString errorText;  // the code's text, with the entry's name where one is concerned
        QString raisedText; // the archive could not be read at all or is of another kind
        QString headerText;
        int restored = 0;
        int fileCount = 0;  // as the archive states it
        QStringList names;  // stored names of the file entries, in archive order
        bool failed() const { return !ok; }
    };

    // Restores `archive` into `targetFolder` (which must exist).
    static Result restore(const QString &archive, const QString &targetFolder,
                          const Events &events = {});
    // Reads the whole archive without writing anything (names, counts, damage).
    static Result inspect(const QString &archive);

    // The relative path ("/"-separated) a stored name is restored to: a leading
    // "\\", "X:\" or "\" is dropped; no value when what is left would leave the
    // target (absolute, a drive, "..", characters no file name may hold).
    static std::optional<QString> relativeTarget(const QString &storedName);
    // Whether a relative target names one of the program's own files in the
    // installation folder (the programs, their libraries, "orvak.ini"), in
    // any spelling. A package that holds one is refused as a whole. Files in
    // folders (DATA, DATARSM, the texts, new folders beside them) are data.
    static bool isProgramFile(const QString &relative);
};

} // namespace online
