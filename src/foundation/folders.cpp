/*
 * Decides which folders can serve as the installation folder and the data folder, and finds them
 * at start-up. Drive classification goes through a replaceable probe held in a function-local
 * static. isFixedDrive calls that probe when one is installed; otherwise it uses the platform
 * query: the drive type on Windows, the statfs magic number plus the sysfs removable flag on
 * Linux, and QStorageInfo elsewhere. isFixedFileSystemType then turns the resulting name into yes
 * or no by a deny-list. The folder tests build on that test, searchFolders tries its candidates in
 * a fixed order, and findFolders supplies the stored settings and writes the result into
 * appState().
 */
#include "foundation/folders.h"

#include "foundation/appstate.h"
#include "platform/pathcase.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QStorageInfo>
#include <sys/vfs.h>
#elif defined(Q_OS_UNIX)
#include <QStorageInfo>
#endif

using namespace Qt::StringLiterals;

namespace
{

// The probe stays empty until setFileSystemProbe installs one. An empty std::function tests false,
// which sends isFixedDrive to systemFileSystemType.
FileSystemProbe &probeSlot()
{
    static FileSystemProbe probe;
    return probe;
}

#if defined(Q_OS_LINUX)
// Maps statfs magic numbers to the names that isFixedFileSystemType checks. An unlisted number
// becomes hexadecimal text such as "0x1234"; that text is not on the deny-list, so it counts as
// fixed.
QString linuxTypeName(unsigned long magic)
{
    switch (magic) {
    case 0x6969:
        return u"nfs"_s;
    case 0x517B:
        return u"smb"_s;
    case 0xFF534D42:
        return u"cifs"_s;
    case 0xFE534D42:
        return u"smb2"_s;
    case 0x65735546:
        return u"fuse"_s;
    case 0x01021997:
        return u"9p"_s;
    case 0x9660:
        return u"iso9660"_s;
    case 0x15013346:
        return u"udf"_s;
    case 0x5346414F:
        return u"afs"_s;
    case 0x6B414653:
        return u"afs"_s;
    case 0x73757245:
        return u"coda"_s;
    case 0x564C:
        return u"ncp"_s;
    case 0x00C36400:
        return u"ceph"_s;
    case 0x0BD00BD0:
        return u"lustre"_s;
    case 0x19830326:
        return u"orangefs"_s;
    case 0xEF53:
        return u"ext4"_s;
    case 0x01021994:
        return u"tmpfs"_s;
    case 0x9123683E:
        return u"btrfs"_s;
    case 0x58465342:
        return u"xfs"_s;
    case 0x794C7630:
        return u"overlay"_s;
    default:
        return u"0x%1"_s.arg(magic, 0, 16);
    }
}
#endif

} // namespace

QString ensureTrailing(const QString &text, QChar ch)
{
    if (text.endsWith(ch))
        return text;
    return text + ch;
}

QString systemFileSystemType(const QString &absolutePath)
{
#if defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(absolutePath);
    QString root;
    if (native.startsWith(u"\\\\"_s)) {
        // \\server\share\ : always a network drive
        return u"remote"_s;
    }
    // Only a drive-letter path gets a root such as "C:\"; any other form gives empty text, which
    // counts as not fixed.
    if (native.size() >= 2 && native.at(1) == QLatin1Char(':'))
        root = native.left(2) + QLatin1Char('\\');
    else
        return {};
    // Unlisted drive types give empty text, so they count as not fixed.
    switch (GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16()))) {
    case DRIVE_FIXED:
        return u"fixed"_s;
    case DRIVE_REMOVABLE:
        return u"removable"_s;
    case DRIVE_REMOTE:
        return u"remote"_s;
    case DRIVE_CDROM:
        return u"cdrom"_s;
    case DRIVE_RAMDISK:
        return u"ramdisk"_s;
    default:
        return {};
    }
#elif defined(Q_OS_LINUX)
    struct statfs info;
    // A failing statfs, for example on a missing path, gives empty text and so counts as not
    // fixed.
    if (statfs(QFile::encodeName(absolutePath).constData(), &info) != 0)
        return {};
    // The mask keeps the low 32 bits, so a sign-extended f_type still matches 32-bit labels such
    // as 0xFF534D42.
    const QString type = linuxTypeName(static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL);
    if (isFixedFileSystemType(type)) {
        // A disk file system on a USB stick or a memory card is still removable.
        const QString device = QString::fromLocal8Bit(QStorageInfo(absolutePath).device());
        // Only names under /dev/ are looked up in sysfs; any other device name keeps the statfs
        // type.
        if (device.startsWith(u"/dev/"_s) && isRemovableBlockDevice(device))
            return u"removable"_s;
    }
    return type;
#else
    // Elsewhere QStorageInfo's type name is used as is, and an invalid storage gives empty text.
    const QStorageInfo storage(absolutePath);
    return storage.isValid() ? QString::fromLatin1(storage.fileSystemType()) : QString();
#endif
}

bool isRemovableBlockDevice(const QString &device, const QString &sysfsRoot)
{
    // Resolving symlinks turns an alias path into the real node name that sysfs lists; when the
    // path cannot be resolved, its own file name is used.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    if (name.isEmpty())
        return false;
    // Following the class/block link leads into the device tree, where the parent folder exists.
    // The result is empty when sysfs has no such entry.
    const QString node =
        QFileInfo(sysfsRoot + u"/class/block/"_s + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // A partition has no flag of its own: the disk above it has.
    for (const QString &folder : {node, QFileInfo(node).absolutePath()}) {
        QFile flag(folder + u"/removable"_s);
        // The first flag file that opens decides the result, compared as trimmed text with "1".
        // When neither folder has a flag file, the device counts as not removable.
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

void setFileSystemProbe(FileSystemProbe probe)
{
    probeSlot() = std::move(probe);
}

bool isFixedFileSystemType(const QString &type)
{
    // The name is compared in lower case, so "NFS" or "Remote" also count as not fixed. Empty text
    // means the probe could not tell, and it is not fixed.
    const QString t = type.toLower();
    if (t.isEmpty())
        return false;
    static const QStringList notFixed = {
        // Windows drive types other than a fixed disk
        u"removable"_s, u"remote"_s, u"cdrom"_s,
        u"ramdisk"_s, u"unknown"_s,
        // network file systems
        u"nfs"_s, u"nfs4"_s, u"smb"_s,
        u"smb2"_s, u"smb3"_s, u"smbfs"_s,
        u"cifs"_s, u"9p"_s, u"afs"_s, u"coda"_s,
        u"ncp"_s, u"ncpfs"_s, u"ceph"_s,
        u"lustre"_s, u"orangefs"_s, u"glusterfs"_s,
        u"davfs"_s, u"sshfs"_s, u"webdav"_s,
        // optical media
        u"iso9660"_s, u"udf"_s, u"cdfs"_s};
    if (notFixed.contains(t))
        return false;
    // "fuse", "fuse.sshfs", "fuseblk": user-space file systems, mostly remote
    if (t.startsWith(u"fuse"_s))
        return false;
    return true;
}

bool isFixedDrive(const QString &path)
{
    // Relative paths are rejected before the probe runs, so a probe only ever receives absolute
    // paths.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QString type = probeSlot() ? probeSlot()(path) : systemFileSystemType(path);
    return isFixedFileSystemType(type);
}

QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString programFolder()
{
    return ensureTrailingSlash(QCoreApplication::applicationDirPath());
}

bool isInstallFolder(const QString &path, const QString &programName)
{
    // Empty text and any one-character path such as "/" are rejected, and so is a path that is not
    // a directory.
    if (path.size() <= 1 || !QFileInfo(path).isDir())
        return false;
    const QString folder = ensureTrailingSlash(path);
    // Either help folder name is accepted, matched in any letter case.
    const bool hasHelp = folderExistsAnyCase(folder + u"ORVAK.help"_s) ||
                         folderExistsAnyCase(folder + u"ORVAKKatalog.help"_s);
    if (!hasHelp)
        return false;
    // A file named like the program beside the help is enough. Without that file, or with no
    // program name, the folder must be the running program's shared folder.
    if (!programName.isEmpty() && QFileInfo(folder + programName).isFile())
        return true;
    return isInstalledShareFolder(folder, QCoreApplication::applicationFilePath());
}

// The build gives the path from the programs' folder to the shared folder.
#ifndef ORVAK_SHARE_FROM_BIN
#define ORVAK_SHARE_FROM_BIN "../share/orvak"
#endif

QString installedShareFolder(const QString &programFile)
{
    // For example, program file /usr/bin/orvak with the default relative path gives
    // /usr/share/orvak/.
    const QString bin = QFileInfo(programFile).absolutePath();
    const QString relative = QString::fromUtf8(ORVAK_SHARE_FROM_BIN);
    return ensureTrailingSlash(QDir::cleanPath(bin + u'/' + relative));
}

bool isInstalledShareFolder(const QString &path, const QString &programFile)
{
    if (path.size() <= 1 || programFile.isEmpty())
        return false;
    const QString folder = ensureTrailingSlash(path);
    // Both sides are canonicalised, so symlinks and ".." segments still compare equal. A shared
    // folder that does not exist gives empty text and fails.
    const QString share = QFileInfo(installedShareFolder(programFile)).canonicalFilePath();
    if (share.isEmpty() || QFileInfo(folder).canonicalFilePath() != share)
        return false;
    return folderExistsAnyCase(folder + u"ORVAK.help"_s) ||
           folderExistsAnyCase(folder + u"ORVAKKatalog.help"_s);
}

bool isDataFolder(const QString &path)
{
    // A folder on a network share or a removable medium is rejected even when it holds every
    // table.
    if (path.size() <= 1 || !isFixedDrive(path) || !QFileInfo(path).isDir())
        return false;
    const QString folder = ensureTrailingSlash(path);
    for (const char *name : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat"}) {
        // All four tables must be present, each matched in any letter case.
        if (!fileExistsAnyCase(folder + QLatin1String(name)))
            return false;
    }
    return true;
}

FolderSearchResult searchFolders(const FolderSearchInput &input)
{
    FolderSearchResult r;
    const QFileInfo program(input.programFile);
    const QString programName = program.fileName();
    const QString ownFolder = ensureTrailingSlash(program.absolutePath());

    const QString share = installedShareFolder(input.programFile);
    // The registry folder may be either a full installation folder or the running program's shared
    // folder.
    const auto acceptedInstall = [&](const QString &folder) {
        return isInstallFolder(folder, programName) ||
               isInstalledShareFolder(folder, input.programFile);
    };
    r.installFolder = ensureTrailingSlash(QDir::fromNativeSeparators(input.registryRoot));
    // Candidates are tried in order: registry root, then the program's own folder, then the shared
    // folder. When all three fail, installFolder keeps the shared path and dataFolder stays empty.
    if (!acceptedInstall(r.installFolder)) {
        r.installFolder = ownFolder;
        if (!isInstallFolder(r.installFolder, programName)) {
            r.installFolder = share;
            if (!isInstalledShareFolder(r.installFolder, input.programFile))
                return r;
        }
    }
    r.installAccepted = true;

    // The data search starts only after an installation folder has been accepted.
    r.dataFolder = ensureTrailingSlash(QDir::fromNativeSeparators(input.registryData));
    if (!isDataFolder(r.dataFolder)) {
        r.dataFolder = resolvePathCase(ownFolder + u"DATA/"_s);
        // The shared folder's DATA is tried only when the installation folder is the shared
        // folder. Otherwise the program's own DATA path remains the last candidate.
        if (!isDataFolder(r.dataFolder) &&
            isInstalledShareFolder(r.installFolder, input.programFile))
            r.dataFolder = resolvePathCase(r.installFolder + u"DATA/"_s);
        // On failure, dataFolder keeps the last candidate so the dialog can start from it.
        if (!isDataFolder(r.dataFolder))
            return r;
    }
    r.dataAccepted = true;
    return r;
}

bool findFolders()
{
    FolderSearchInput in;
    in.programFile = QCoreApplication::applicationFilePath();
    in.registryRoot = readRegistryValue(u"Root"_s);
    in.registryData = readRegistryValue(u"Veriler"_s);
    const FolderSearchResult r = searchFolders(in);
    // Both folders are stored even when they were not accepted, so the folder dialog starts from
    // the last candidates.
    appState().installFolder = r.installFolder;
    appState().dataFolder = r.dataFolder;
    return r.accepted();
}

QString tempFolderPath(const QString &systemTempPath)
{
    // An empty or missing temporary path falls back to the file system root, for example "/" on
    // Linux.
    if (systemTempPath.isEmpty() || !QFileInfo(systemTempPath).isDir())
        return ensureTrailingSlash(QDir::rootPath());
    return ensureTrailingSlash(QDir::fromNativeSeparators(systemTempPath));
}

QString tempFolderPath()
{
    return tempFolderPath(QDir::tempPath());
}
