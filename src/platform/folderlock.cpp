/*
 * Holds a flock on a descriptor opened on the folder itself. The kernel drops the lock when that
 * descriptor closes: at unlock(), at destruction, or when the process exits.
 */
#include "platform/folderlock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FolderLock::FolderLock(const QString &folder) : m_folder(folder) {}

FolderLock::~FolderLock()
{
    unlock();
}

#ifdef Q_OS_UNIX

bool FolderLock::tryLock()
{
    if (m_locked)
        return true;
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock.
    m_handle = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_handle < 0)
        return false;
    if (::flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_handle);
        m_handle = -1;
        return false;
    }
    m_locked = true;
    return true;
}

void FolderLock::unlock()
{
    // With no lock held, only the fields are reset, so the destructor can always call this.
    if (m_handle >= 0) {
        ::flock(m_handle, LOCK_UN);
        ::close(m_handle);
    }
    m_handle = -1;
    m_locked = false;
}

#else

// Only the Unix build locks the folder; elsewhere the lock is always granted.
bool FolderLock::tryLock()
{
    m_locked = true;
    return true;
}

void FolderLock::unlock()
{
    m_locked = false;
}

#endif
