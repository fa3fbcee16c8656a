#pragma once

#include <QString>

// An exclusive lock on a folder, held by one process at a time and released
// when the process ends in any way (a kill included): the program takes it
// on the data folder for everything that rewrites its files as a whole (an
// update package and the recovery of an interrupted one). It leaves no file
// behind.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock without waiting; false when another process holds it
    // (or the folder cannot be opened).
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_locked; }

private:
    QString m_folder;
    int m_handle = -1;
    bool m_locked = false;
};
