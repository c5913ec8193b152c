#pragma once
// The named locks of the usage client. Each name maps to one lock that every thread of the
// process shares and that other processes of the same user see under the same name: a
// recursive in-process mutex, plus an advisory file lock (flock) on "<name>.lock" in the
// client's folder, taken while the first hold of the process is open. Names ending in "_"
// and the process id belong to this process alone and take no file lock. A lock is made on
// the first request for its name and lives as long as the library.
// A hold waits without a time limit. One thread may take a lock again while it holds it.
// Thread-safety: any thread; the table itself is guarded.

#include <QtCore/QMutex>
#include <QtCore/QString>

#include <map>
#include <memory>

namespace kalvex::detail {

class UlgNamedLock;

class UlgLockRegistry
{
public:
    static UlgLockRegistry &Instance();

    /// Holds the named lock for its lifetime; an empty name selects "Usagelog_GLOBAL_FILE_LOCK".
    /// When the lock can't be taken, the guard holds nothing, and whoever asked for it does
    /// nothing and answers false or its default.
    class Guard
    {
    public:
        explicit Guard(const QString &sName);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        bool Holds() const { return m_pLock != nullptr; }

    private:
        UlgNamedLock *m_pLock = nullptr;
    };

    /// The name a request for sName takes.
    static QString LockName(const QString &sName);
    /// While refused, every request for the named lock fails as an unavailable system lock
    /// would, so that callers' answer to it can be exercised.
    void SetRefused(const QString &sName, bool bRefused);

    ~UlgLockRegistry();

private:
    UlgLockRegistry() = default;
    UlgNamedLock &Lock(const QString &sName);

    QMutex m_cTableMutex;
    std::map<QString, std::unique_ptr<UlgNamedLock>> m_aLocks;
};

} // namespace kalvex::detail
