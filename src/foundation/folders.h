#pragma once

#include <QString>

#include <functional>

using namespace Qt::StringLiterals;

// The installation folder (the program and its help) and the data folder (the
// catalogue tables and files). Folder paths end in "/".

// Appends `ch` unless the text already ends in it; empty text gives `ch`.
QString ensureTrailing(const QString &text, QChar ch);
inline QString ensureTrailingSlash(const QString &text)
{
    return ensureTrailing(text, QLatin1Char('/'));
}

// ---- Drive type -------------------------------------------------------------
// Only a folder on a fixed drive can hold the data folder. The type of the
// file system under a path comes from a probe (statfs on Linux, GetDriveType
// on Windows); tests install their own. The probe gets an absolute path and
// returns a short type name ("ext4", "nfs", "iso9660", "remote", ...) or
// empty text when it cannot tell.
using FileSystemProbe = std::function<QString(const QString &absolutePath)>;
QString systemFileSystemType(const QString &absolutePath);
// Whether a block device ("/dev/sdb1") is a removable medium, by the flag of
// its disk in the sysfs tree.
bool isRemovableBlockDevice(const QString &device,
                            const QString &sysfsRoot = u"/sys"_s);
// Installs a probe; an empty function restores the system probe.
void setFileSystemProbe(FileSystemProbe probe);

// Network (NFS, SMB/CIFS, FUSE such as sshfs, 9p, ...), optical (ISO 9660,
// UDF), removable and unknown file systems are not fixed drives. On Linux a
// disk file system on a removable device is reported as "removable".
bool isFixedFileSystemType(const QString &type);
// A relative path is never on a fixed drive.
bool isFixedDrive(const QString &path);

// ---- Folder tests -----------------------------------------------------------
// File name of the running program ("orvak").
QString programFileName();
// Folder of the running program, ending in "/".
QString programFolder();

// Longer than one character, exists, holds the help ("ORVAK.help" or
// "ORVAKKatalog.help") and a file named like the program, or is the shared
// folder of the installed running program (below).
bool isInstallFolder(const QString &path, const QString &programName = programFileName());

// An installed program lives in PREFIX/bin and keeps its help and shipped
// catalogue in its shared folder PREFIX/share/orvak (the relative path is
// fixed when the program is built). The shared folder of `programFile`,
// ending in "/".
QString installedShareFolder(const QString &programFile);
// The shared folder of `programFile` and holding the help.
bool isInstalledShareFolder(const QString &path, const QString &programFile);
// Longer than one character, on a fixed drive, exists, holds "urunler.dat",
// "urungrp.dat", "gruplar.dat" and "gruprsm.dat".
bool isDataFolder(const QString &path);

// ---- Automatic search -------------------------------------------------------
struct FolderSearchInput {
    QString programFile;  // absolute path of the running program
    QString registryRoot; // value "Root"
    QString registryData; // value "Veriler"
};

// The folders hold the last candidate tested (the folder dialog starts from
// them); the flags say whether it was accepted. The data folder stays empty
// when no installation folder was accepted.
struct FolderSearchResult {
    QString installFolder;
    QString dataFolder;
    bool installAccepted = false;
    bool dataAccepted = false;
    bool accepted() const { return installAccepted && dataAccepted; }
};

// The installation folder from "Root", else the program's folder, else the
// installed program's shared folder; only when one was accepted, the data
// folder from "Veriler", else the program's folder + "DATA/", else (installed
// program) the shared folder + "DATA/".
FolderSearchResult searchFolders(const FolderSearchInput &input);

// The search on the running program and the user's settings store; sets the
// folders of appState() and returns true when both were accepted.
bool findFolders();

// ---- Temporary folder -------------------------------------------------------
// The given system temporary path when it names an existing folder, else the
// root of the file system; always ending in "/".
QString tempFolderPath(const QString &systemTempPath);
QString tempFolderPath();
