// The file commands tried as a new user would, in the main window built as the program builds
// it: an OBJ cube imported, saved as a compressed scene with a backup, and a screen image of
// the view rendered and written. The file dialogs are answered through the kernel's dialog
// entries; everything else runs as in the program. The launcher test opens the saved scene
// with the built program afterwards (KALVEX_FILES_OUTPUT names the folder it reads).
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/RecordingBoxes.h"
#include "image/ArchiveFile.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>

#include <optional>

namespace kalvex::test {
namespace {

class MainWindowFiles : public MainWindowFixture
{
};

const char s_aCube[] = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                       "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

/// The tool's standard output, or empty when the tool is not installed.
QString ToolOutput(const QString &sTool, const QStringList &aArguments)
{
    if (QStandardPaths::findExecutable(sTool).isEmpty())
        return QString();
    QProcess cProcess;
    cProcess.start(sTool, aArguments);
    cProcess.waitForFinished(30000);
    return QString::fromLocal8Bit(cProcess.readAllStandardOutput());
}

} // namespace

TEST_F(MainWindowFiles, ImportSaveCompressedAndSaveAScreenImage)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pInterface, nullptr);

    const QString sFolder = qEnvironmentVariableIsSet("KALVEX_FILES_OUTPUT") ? qEnvironmentVariable("KALVEX_FILES_OUTPUT")
                                                                             : OutputFolder() + QStringLiteral("/files");
    QDir(sFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(sFolder));
    const QString sCube = sFolder + QStringLiteral("/cube.obj"), sScene = sFolder + QStringLiteral("/a.kvx");
    {
        QFile cFile(sCube);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(s_aCube);
    }

    std::optional<AnsweredFileDialogs> cDialogs(std::in_place, std::deque<QString>{sCube, sScene});
    RecordingBoxes cBoxes;
    Preferences *pPreferences = Kernel()->Preferences();
    pPreferences->createbackup = true;
    pPreferences->compressfiles = true;

    pInterface->ExecuteFunction(QStringLiteral("Import"));
    ASSERT_EQ(Kernel()->Scene()->GeometryCount(), 1u);
    pInterface->ExecuteFunction(QStringLiteral("Save scene as"));
    cDialogs.reset();
    EXPECT_TRUE(cBoxes.m_aBoxes.empty());

    ArchiveFile cArchive;
    ASSERT_TRUE(cArchive.Open(sScene));
    EXPECT_EQ(cArchive.EntryName(0), "a.kvx");
    EXPECT_TRUE(cArchive.EntryName(1).isNull());
    cArchive.Close();
    if (const QString sListing = ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-l"), sScene}); !sListing.isEmpty())
    {
        EXPECT_TRUE(sListing.contains(QStringLiteral(" a.kvx\n"))) << sListing.toStdString();
        EXPECT_TRUE(sListing.contains(QStringLiteral("1 file"))) << sListing.toStdString();
    }
    EXPECT_EQ(m_pWindow->windowTitle().endsWith(sScene), true) << m_pWindow->windowTitle().toStdString();

    // A real render of the view at a size of its own.
    const QString sShot = sFolder + QStringLiteral("/shot.png");
    pInterface->SaveHiResScreenImage(sShot, 320, 200, false, false);
    ASSERT_TRUE(QFileInfo(sShot).isFile());
    if (const QString sSize = ToolOutput(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), sShot});
        !sSize.isEmpty())
    {
        EXPECT_EQ(sSize.trimmed(), "320 200");
    }
    Close();
}

} // namespace kalvex::test
