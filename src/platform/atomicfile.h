#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFileDevice;
class QSaveFile;

// Every file the program replaces is written through a QSaveFile: a
// temporary file beside the target, renamed over it at the end. The rename
// happens only when every byte reached the disk: the buffer is flushed and
// checked, the data forced to the disk, and only then is the file committed
// (QSaveFile::commit() alone reports success on some Qt versions after its
// last flush failed, for instance on a full disk, and leaves an empty file).
// On any failure the temporary file is removed and the old file stays.

// Commits an open save file as above; false with the system's reason.
bool commitSaveFile(QSaveFile &file, QString *error = nullptr);

// Writes `bytes` to `path` through commitSaveFile(); false with the reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Flushes an open file and forces its contents to the disk; false with the
// reason when either failed.
bool flushToDisk(QFileDevice &file, QString *error = nullptr);

// Removes the temporary files a save of one of `names` in `folder` leaves
// behind when the process is killed half-way ("NAME.XXXXXX", six letters or
// digits), whatever process made them.
void removeLeftoverSaveFiles(const QString &folder, const QStringList &names);

// Forces a folder's entries (renames, new and removed files) to the disk.
// Where the system cannot do that for a folder, true.
bool syncFolder(const QString &folder);
