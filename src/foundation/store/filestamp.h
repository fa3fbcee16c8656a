#pragma once

#include <QString>

// Cheap marks of a table file's state, so that what a full read of a file
// found (that it is sound, the digest of its bytes) is not worked out again
// while the file stays as it was.
namespace store
{

// Size, change times and the engine's change counter (bytes 24 to 27 of the
// file): cheap to read, and different whenever the file was written or
// replaced. "-" for a missing file.
QString fileStamp(const QString &path);

// Whether the file's last change is old enough for its stamp to stand for
// its contents: a change made within the same tick of the file system's
// clock as an earlier one may leave the times as they were, so a file
// changed in the last seconds is read again next time, whatever its stamp.
bool isSettled(const QString &path);

// Table files that passed the engine's full check, by their stamp. The record
// is the user's (in the cache folder), by absolute path; only settled files
// are recorded. A file whose stamp has moved since it was checked is not
// known sound. `stampBefore` is the file's stamp taken before the check: a
// file that changed meanwhile is not recorded.
bool isKnownSound(const QString &path);
void recordSound(const QString &path, const QString &stampBefore);

} // namespace store
