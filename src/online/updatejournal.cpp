/*
 * Records, replays and undoes the last step of an update package in a target folder. write()
 * stores the staging folder name, the header text, the folders to make and the moves, one
 * percent-encoded record per line, between a first line and an end line; read() parses that back
 * and checks that every name stays inside the target. forward() makes the folders, moves each
 * replaced file aside under its index and moves the staged file into place; backward() walks the
 * same moves in reverse. recover() ties these together: read, then forward or backward, then
 * finish(), then a sweep of staging folders left without a journal.
 */
#include "online/updatejournal.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace online
{

const QString UpdateJournal::FileName = u".orvak-guncelleme.gnl"_s;
const QString UpdateJournal::StagingPrefix = u".orvak-guncelleme-"_s;
const QString UpdateJournal::AsideFolder = u"eski"_s;

namespace
{

// A file whose first line differs or that lacks the end line was cut short or is not a journal;
// read() then returns an empty journal.
const QByteArray kMagic = "ORVAK-GUNCELLEME-GUNLUGU 1";
const QByteArray kEnd = "SON";

QByteArray field(const QString &text)
{
    // Percent-encoding removes spaces and line breaks from each value, so a record stays on one
    // line and splits on single spaces: a destination "a b/c" is written as "a%20b%2Fc".
    return QUrl::toPercentEncoding(text);
}

QString unfield(const QByteArray &bytes)
{
    return QUrl::fromPercentEncoding(bytes);
}

// Whether anything (a link too) is at `path`.
bool present(const QString &path)
{
    const QFileInfo fi(path);
    // exists() follows a link, so a link whose target is gone is caught only by isSymLink().
    return fi.exists() || fi.isSymLink();
}

bool renamePath(const QString &from, const QString &to)
{
    // A single system rename, without the copy-and-remove fallback of QFile::rename, so a move
    // happens whole or not at all.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A relative name read from a journal stays below the folder it is joined to.
bool safeRelative(const QString &relative)
{
    // Absolute names, "a/../b", "./a" and names with empty parts such as "a//b" or "a/" are all
    // refused.
    if (relative.isEmpty() || relative.startsWith(u'/'))
        return false;
    const QStringList parts = relative.split(u'/');
    return !parts.contains(u".."_s) && !parts.contains(u"."_s) && !parts.contains(QString());
}

QStringList stagingFolders(const QString &target)
{
    // Hidden is needed because the prefix starts with a dot.
    return QDir(target).entryList({UpdateJournal::StagingPrefix + u'*'},
                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

QString UpdateJournal::stagingPath(const QString &target) const
{
    return target + u'/' + stagingName;
}

bool UpdateJournal::write(const QString &target, QString *error) const
{
    QByteArray bytes = kMagic + '\n';
    bytes += "staging " + field(stagingName) + '\n';
    bytes += "header " + field(headerText) + '\n';
    for (const QString &folder : folders)
        bytes += "folder " + field(folder) + '\n';
    for (const Move &m : moves)
        bytes += "move " + field(m.staged) + ' ' + field(m.destination) + '\n';
    bytes += kEnd + '\n';
    return writeFileAtomically(target + u'/' + FileName, bytes, error);
}

std::optional<UpdateJournal> UpdateJournal::read(const QString &target)
{
    QFile file(target + u'/' + FileName);
    if (!file.exists())
        return std::nullopt;
    UpdateJournal journal;
    // An unreadable file, or one over 64 MiB (64 << 20 bytes), gives the empty journal. recover()
    // then undoes nothing but still removes the journal and the staging folders.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (64 << 20))
        return journal;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 3 || lines.first() != kMagic || !lines.contains(kEnd))
        return journal;
    UpdateJournal read;
    // Unknown or malformed lines are skipped, the first and end lines among them; a later staging
    // or header line overrides an earlier one.
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.first() == "staging" && parts.size() == 2)
            read.stagingName = unfield(parts.at(1));
        else if (parts.first() == "header" && parts.size() == 2)
            read.headerText = unfield(parts.at(1));
        else if (parts.first() == "folder" && parts.size() == 2)
            read.folders.append(unfield(parts.at(1)));
        else if (parts.first() == "move" && parts.size() == 3)
            read.moves.push_back({unfield(parts.at(1)), unfield(parts.at(2))});
    }
    // The staging name must be a single entry directly inside the target and carry the prefix, the
    // same form that stagingFolders() matches.
    if (!read.stagingName.startsWith(StagingPrefix) || read.stagingName.contains(u'/'))
        return journal;
    for (const QString &folder : std::as_const(read.folders)) {
        if (!safeRelative(folder))
            return journal;
    }
    for (const Move &m : read.moves) {
        // Staged names must be plain file names inside the staging folder; destinations may hold
        // subfolders but never leave the target.
        if (!safeRelative(m.destination) || !safeRelative(m.staged) || m.staged.contains(u'/'))
            return journal;
    }
    return read;
}

bool UpdateJournal::forward(const QString &target, QString *failedDestination) const
{
    const QString staging = stagingPath(target);
    const QString aside = staging + u'/' + AsideFolder;
    QSet<QString> touched;
    for (const QString &folder : folders) {
        // mkdir makes one level only, so this relies on the parents-first order of `folders`; a
        // folder that is already there is kept.
        if (!QFileInfo(target + u'/' + folder).isDir() && !QDir().mkdir(target + u'/' + folder)) {
            if (failedDestination)
                *failedDestination = folder;
            return false;
        }
    }
    if (!QDir().mkpath(aside)) {
        if (failedDestination)
            *failedDestination = AsideFolder;
        return false;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move &m = moves[i];
        const QString staged = staging + u'/' + m.staged;
        const QString destination = target + u'/' + m.destination;
        // The copy set aside is named by the move's index, so backward() finds it by the same
        // index: move 3 puts the old file at AsideFolder/3.
        const QString old = aside + u'/' + QString::number(i);
        // No staged file means an earlier run already moved it into place.
        if (!QFileInfo(staged).isFile())
            continue; // already in place
        bool ok = true;
        // A copy already aside means an earlier run got this far and the destination holds nothing
        // old to save. A real folder at the destination is never set aside, and it fails the move.
        if (!present(old) && present(destination)) {
            ok = !(QFileInfo(destination).isDir() && !QFileInfo(destination).isSymLink())
                 && renamePath(destination, old);
        }
        ok = ok && renamePath(staged, destination);
        if (!ok) {
            if (failedDestination)
                *failedDestination = m.destination;
            return false;
        }
        // Parent folders are collected here and synced once after the loop rather than after each
        // rename.
        touched.insert(QFileInfo(destination).path());
    }
    // The new entries reach the disk before anything says the update is done.
    for (const QString &folder : std::as_const(touched))
        syncFolder(folder);
    // The aside and staging folders are synced as well, since the renames added or removed entries
    // in both.
    syncFolder(aside);
    syncFolder(staging);
    return true;
}

void UpdateJournal::backward(const QString &target) const
{
    // An empty journal from read() names no staging folder, so there is nothing to undo.
    if (stagingName.isEmpty())
        return;
    const QString staging = stagingPath(target);
    const QString aside = staging + u'/' + AsideFolder;
    QDir().mkpath(aside);
    // Moves are undone last to first, and each step checks the disk, so an interrupted rollback
    // can run again.
    for (std::size_t i = moves.size(); i-- > 0;) {
        const Move &m = moves[i];
        const QString staged = staging + u'/' + m.staged;
        const QString destination = target + u'/' + m.destination;
        const QString old = aside + u'/' + QString::number(i);
        // The new file goes back into staging only when staging lacks it; the old copy then
        // returns only to an empty destination. A move that never started changes nothing.
        if (!present(staged) && present(destination))
            renamePath(destination, staged);
        if (present(old) && !present(destination))
            renamePath(old, destination);
        syncFolder(QFileInfo(destination).path());
    }
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir(target).rmdir(*it); // only when empty
    syncFolder(target);
}

void UpdateJournal::finish(const QString &target) const
{
    if (!stagingName.isEmpty())
        QDir(stagingPath(target)).removeRecursively();
    // This sync puts the staging folder's removal on the disk before the journal is removed.
    syncFolder(target);
    QFile::remove(target + u'/' + FileName);
    syncFolder(target);
}

bool UpdateJournal::pending(const QString &target)
{
    return QFileInfo::exists(target + u'/' + FileName) || !stagingFolders(target).isEmpty();
}

UpdateJournal::Recovery UpdateJournal::recover(
    const QString &target, const std::function<QString(const QString &headerText)> &completed)
{
    Recovery outcome = Recovery::Nothing;
    if (const std::optional<UpdateJournal> journal = read(target)) {
        if (!journal->moves.empty() && journal->forward(target, nullptr)
            && (!completed || completed(journal->headerText).isEmpty())) {
            outcome = Recovery::Finished;
        } else {
            journal->backward(target);
            outcome = Recovery::RolledBack;
        }
        // Whichever branch ran, the staging folder and then the journal are removed.
        journal->finish(target);
    }
    // Staging folders without a journal: updates that never reached their
    // last step; the target holds none of their files.
    for (const QString &name : stagingFolders(target)) {
        QDir(target + u'/' + name).removeRecursively();
        // Finding only staging folders without a journal still reports RolledBack.
        if (outcome == Recovery::Nothing)
            outcome = Recovery::RolledBack;
    }
    return outcome;
}

} // namespace online
