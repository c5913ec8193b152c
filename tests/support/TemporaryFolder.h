#pragma once
// A fresh temporary folder that is also the process's temporary folder (TMPDIR) while it
// lives, so that the files that levels, layers and undo buffers put there belong to the test
// and go with it. The previous setting comes back when it ends.

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

namespace kalvex::test {

class TemporaryFolder : public QTemporaryDir
{
public:
    TemporaryFolder() : m_bHadPrevious(qEnvironmentVariableIsSet("TMPDIR")), m_aPrevious(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", path().toUtf8());
    }
    ~TemporaryFolder()
    {
        if (m_bHadPrevious)
            qputenv("TMPDIR", m_aPrevious);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

private:
    bool m_bHadPrevious;
    QByteArray m_aPrevious;
};

} // namespace kalvex::test
