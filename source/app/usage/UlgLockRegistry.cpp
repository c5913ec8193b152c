#include "app/usage/UlgLockRegistry.h"

#include "app/usage/UlgFolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRecursiveMutex>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvex::detail {

/// One named lock: the in-process mutex orders the threads, and the first hold of the process
/// takes the file lock that orders the processes.
class UlgNamedLock
{
public:
    explicit UlgNamedLock(const QString &sName)
        : m_bProcessOnly(sName.endsWith(u'_' + QString::number(qint64(getpid())))),
          // A "/" would lead the lock file out of the client's folder: such a name has no file.
          m_bNameHasFile(!sName.contains(u'/')), m_sFolder(UlgUsageFolder()),
          m_sFile(m_sFolder + sName + QStringLiteral(".lock"))
    {
    }
    ~UlgNamedLock()
    {
        if (m_iFile >= 0)
            ::close(m_iFile);
    }
    UlgNamedLock(const UlgNamedLock &) = delete;
    UlgNamedLock &operator=(const UlgNamedLock &) = delete;

    bool Acquire()
    {
        if (m_bRefused.load())
            return false;
        m_cMutex.lock();
        if (m_iDepth == 0 && !m_bProcessOnly && !LockFile())
        {
            m_cMutex.unlock();
            return false;
        }
        ++m_iDepth;
        return true;
    }

    void Release()
    {
        if (--m_iDepth == 0 && !m_bProcessOnly)
            ::flock(m_iFile, LOCK_UN);
        m_cMutex.unlock();
    }

    std::atomic<bool> m_bRefused{false};

private:
    /// Waits for the exclusive lock of the lock file, opening it (and its folder) as needed.
    /// A lock file that was removed or replaced while open would order nobody else: it is
    /// opened again until the lock taken is that of the file the name leads to.
    bool LockFile()
    {
        if (!m_bNameHasFile)
            return false;
        const QByteArray aFile = QFile::encodeName(m_sFile);
        for (;;)
        {
            if (m_iFile < 0)
            {
                UlgCreateDirectories(m_sFolder);
                m_iFile = ::open(aFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (m_iFile < 0)
                    return false;
            }
            int iResult;
            while ((iResult = ::flock(m_iFile, LOCK_EX)) != 0 && errno == EINTR)
                ;
            if (iResult != 0)
                return false;
            struct stat cOpen;
            struct stat cNamed;
            if (::fstat(m_iFile, &cOpen) == 0 && ::stat(aFile.constData(), &cNamed) == 0 && cOpen.st_dev == cNamed.st_dev
                && cOpen.st_ino == cNamed.st_ino)
                return true;
            ::close(m_iFile);
            m_iFile = -1;
        }
    }

    QRecursiveMutex m_cMutex;
    int m_iDepth = 0; ///< holds of this process, guarded by m_cMutex
    int m_iFile = -1; ///< guarded by m_cMutex
    const bool m_bProcessOnly;
    const bool m_bNameHasFile;
    const QString m_sFolder;
    const QString m_sFile;
};

UlgLockRegistry &UlgLockRegistry::Instance()
{
    static UlgLockRegistry s_cRegistry;
    return s_cRegistry;
}

UlgLockRegistry::~UlgLockRegistry() = default;

QString UlgLockRegistry::LockName(const QString &sName)
{
    return sName.isEmpty() ? QStringLiteral("Usagelog_GLOBAL_FILE_LOCK") : sName;
}

UlgNamedLock &UlgLockRegistry::Lock(const QString &sName)
{
    const QString sLockName = LockName(sName);
    QMutexLocker cLocker(&m_cTableMutex);
    std::unique_ptr<UlgNamedLock> &pLock = m_aLocks[sLockName];
    if (!pLock)
        pLock = std::make_unique<UlgNamedLock>(sLockName);
    return *pLock;
}

void UlgLockRegistry::SetRefused(const QString &sName, bool bRefused)
{
    Lock(sName).m_bRefused.store(bRefused);
}

UlgLockRegistry::Guard::Guard(const QString &sName)
{
    UlgNamedLock &cLock = UlgLockRegistry::Instance().Lock(sName);
    if (cLock.Acquire())
        m_pLock = &cLock;
}

UlgLockRegistry::Guard::~Guard()
{
    if (m_pLock)
        m_pLock->Release();
}

} // namespace kalvex::detail
