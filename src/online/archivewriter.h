#pragma once

#include <QString>
#include <QStringList>

namespace online
{

// Builds a full-update package from a folder, in the layout ArchiveRestore
// reads: names relative to the folder with backslashes, the file list entry
// first, every file's data in zlib blocks of at most 16384 bytes (a block
// that does not shrink is stored as it is).
class ArchiveWriter
{
public:
    // The files under `folder` (hidden ones included; symbolic links, `exclude`
    // and the dealer's own files, see isUserFile(), left out), relative with
    // "/", sorted.
    static QStringList collectFiles(const QString &folder, const QString &exclude = {});

    // Writes the package atomically; false with a Turkish message on failure.
    static bool write(const QString &folder, const QString &package, const QString &date,
                      QString *error);
};

} // namespace online
