#pragma once
// A process folder of a test's own, laid out as "/proc" is: "<pid>/exe" links to a program
// file, "<pid>/maps" lists the files mapped into the process, "<pid>/environ" holds its
// start-up environment (this process's unless given). Program files made with
// `AddProgram` live in the folder too and go with it.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace kalvex::test {

class FakeProcFolder
{
public:
    QString Path() const { return m_cDir.path(); }

    /// A distinct program file named sName (by its own device and inode).
    QString AddProgram(const QString &sName)
    {
        QDir().mkpath(m_cDir.filePath(QStringLiteral("programs")));
        const QString sFile = m_cDir.filePath(QStringLiteral("programs/") + sName);
        QFile cFile(sFile);
        if (cFile.open(QIODevice::WriteOnly))
            cFile.write(sFile.toUtf8());
        return sFile;
    }
    /// A second name of an existing program: a link beside it.
    QString AddAlias(const QString &sProgram, const QString &sName)
    {
        const QString sAlias = m_cDir.filePath(QStringLiteral("programs/") + sName);
        QFile::link(sProgram, sAlias);
        return sAlias;
    }
    /// The process iPid running sProgram (empty: a process without executable), with the maps
    /// text and the environment ("NAME=value" entries, each ended by a zero byte; null: this
    /// process's own).
    void AddProcess(long long iPid, const QString &sProgram, const QByteArray &aMaps = QByteArray(),
                    const QByteArray &aEnvironment = QByteArray())
    {
        const QString sFolder = m_cDir.filePath(QString::number(iPid));
        QDir().mkpath(sFolder);
        if (!sProgram.isEmpty())
            QFile::link(sProgram, sFolder + QStringLiteral("/exe"));
        QFile cMaps(sFolder + QStringLiteral("/maps"));
        if (cMaps.open(QIODevice::WriteOnly))
            cMaps.write(aMaps);
        QByteArray aEnviron = aEnvironment;
        if (aEnviron.isNull())
        {
            QFile cOwn(QStringLiteral("/proc/self/environ"));
            if (cOwn.open(QIODevice::ReadOnly))
                aEnviron = cOwn.readAll();
        }
        QFile cEnviron(sFolder + QStringLiteral("/environ"));
        if (cEnviron.open(QIODevice::WriteOnly))
            cEnviron.write(aEnviron);
    }

private:
    QTemporaryDir m_cDir;
};

} // namespace kalvex::test
