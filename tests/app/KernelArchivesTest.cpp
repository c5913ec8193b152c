// The kernel's folders and the zip archives it makes and unpacks for the user; archives are
// cross-checked with the system's unzip and made hostile with Python's zipfile.
#include "ApplicationResources.h"
#include "Kernel.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "app/Interactivity.h"
#include "app/KernelFolders.h"

#include "gui/GuiApplication.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Records the boxes of the kernel and answers Ok.
class ArchiveBoxes : public detail::MessageBoxPresenter
{
public:
    // Installing returns the presenter that was active before, which the destructor puts back.
    // Objects of this class must therefore end in the reverse order of their creation.
    ArchiveBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~ArchiveBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    // Returns without running the box, so no test waits for a click. Icon, title and text are
    // joined into one string that can be compared as a whole.
    int Present(QMessageBox &cBox) override
    {
        m_aBoxes << QStringLiteral("%1|%2|%3").arg(int(cBox.icon())).arg(cBox.windowTitle(), cBox.text());
        return QMessageBox::Ok;
    }
    QStringList m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

// Builds the same "icon|title|text" form as Present, so the two must be changed together.
QString CriticalBox(const char *pText)
{
    return QStringLiteral("%1|%2|%3").arg(int(QMessageBox::Critical)).arg(ApplicationTitle(), QLatin1String(pText));
}

void WriteArchiveInput(const QString &sPath, const QByteArray &aBytes)
{
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aBytes);
}

// A missing file and an empty one both give empty bytes, so a check for existence needs a
// different call.
QByteArray ReadArchiveBytes(const QString &sPath)
{
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

// The entry names that unzip lists, in archive order.
QStringList UnzipNames(const QString &sArchive)
{
    // The option -Z1 prints one bare name per line. For an archive without entries unzip prints a
    // sentence instead, which must not be taken for a name.
    QProcess cUnzip;
    cUnzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), sArchive});
    cUnzip.waitForFinished();
    const QString sOutput = QString::fromUtf8(cUnzip.readAllStandardOutput());
    if (sOutput.trimmed() == QLatin1String("Empty zipfile."))
        return {};
    return sOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs a Python snippet with the archive path as its argument.
bool RunPython(const char *pScript, const QString &sArchive)
{
    QProcess cPython;
    // The system interpreter starts faster than a version manager's shim.
    const QString sPython =
        QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    cPython.start(sPython, {QStringLiteral("-c"), QLatin1String(pScript), sArchive});
    // All three parts are needed: a script that cannot start or takes too long, one that crashes,
    // and one that ends with a Python error.
    return cPython.waitForFinished() && cPython.exitStatus() == QProcess::NormalExit && cPython.exitCode() == 0;
}

struct KernelArchives : testing::Test
{
    KernelArchives()
    {
        // A constructor cannot skip a test, so it only notes that a tool is missing and the tests
        // skip themselves.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            m_bTools = false;
        // Starts as held so the tests can see the effect of an error box: the modifier must be
        // released after one and stay held when no box appears.
        m_cServices.m_cInterface.SetFirstModifierHeld(true);
    }
    QString Path(const char *pName) const { return m_cFolder.filePath(QLatin1String(pName)); }

    // Declared first because the application object must exist before the services and any message
    // box.
    QApplication &m_cApplication = test::GuiApplication();
    test::ServiceFixture m_cServices;
    ArchiveBoxes m_cBoxes;
    QTemporaryDir m_cFolder;
    bool m_bTools = true;
};

} // namespace

TEST(KernelFolders, FoldersAsTheirOwnersSetThem)
{
    test::GuiApplication();
    const QString sApplication = Kernel()->ApplicationDirectory();
    EXPECT_EQ(sApplication, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(sApplication.endsWith(QLatin1Char('/')));

    // Only the last extension is cut off, so "head.final.kvx" gives "head.final-files/". A name
    // without one gets the suffix directly, and an empty scene path gives an empty folder, not
    // "-files/".
    const struct
    {
        const char *pScene;
        const char *pFolder;
    } aCases[] = {{"/data/scans/head.final.kvx", "/data/scans/head.final-files/"},
                  {"/data/scans/head", "/data/scans/head-files/"},
                  {"", ""}};
    for (const auto &cCase : aCases)
    {
        detail::SetProjectFilesDirectory(QLatin1String(cCase.pScene));
        EXPECT_EQ(Kernel()->ProjectFilesDirectory(), QLatin1String(cCase.pFolder)) << cCase.pScene;
    }

    // The folders are global settings. This one is put back to its previous value, and the data
    // folder below is reset to empty.
    const QString sPrevious = detail::SetDocumentsFolder(QStringLiteral("/home/artist/Documents"));
    EXPECT_EQ(Kernel()->SafeWritableDirectory(), "/home/artist/Documents/Kalvex");
    detail::SetDocumentsFolder(sPrevious);
    detail::SetDataDirectory(QStringLiteral("/opt/kalvex/data"));
    EXPECT_EQ(Kernel()->DataDirectory(), "/opt/kalvex/data");
    detail::SetDataDirectory(QString());
}

TEST_F(KernelArchives, CreatedArchiveReplacesTheOldOneAndKeepsOnlyFileNames)
{
    if (!m_bTools)
        GTEST_SKIP() << "unzip or python3 missing";
    WriteArchiveInput(Path("old.txt"), "old");
    // Makes an archive under the same name first, so that old.txt would show up below if the
    // second call added to it.
    ASSERT_TRUE(Kernel()->CreateArchiveFile(Path("out.zip"), {Path("old.txt")}));
    WriteArchiveInput(Path("a/x.png"), "first");
    WriteArchiveInput(Path("b/x.png"), "second");
    // Two files with the same name from different folders: both must be kept, with the folders
    // dropped and neither replacing the other.
    EXPECT_TRUE(Kernel()->CreateArchiveFile(Path("out.zip"), {Path("a/x.png"), Path("b/x.png")}));
    EXPECT_EQ(UnzipNames(Path("out.zip")), QStringList({"x.png", "x.png"}));

    // An empty list is not an error: a readable archive without entries is written.
    EXPECT_TRUE(Kernel()->CreateArchiveFile(Path("empty.zip"), {}));
    EXPECT_TRUE(QFileInfo::exists(Path("empty.zip")));
    EXPECT_EQ(UnzipNames(Path("empty.zip")), QStringList());
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());
    EXPECT_TRUE(m_cServices.m_cInterface.IsFirstModifierHeld());
}

TEST_F(KernelArchives, FailedCreationKeepsTheOldArchive)
{
    if (!m_bTools)
        GTEST_SKIP() << "unzip or python3 missing";
    // A path that cannot be written: false, and nothing shown.
    EXPECT_FALSE(Kernel()->CreateArchiveFile(Path("no/such/folder/out.zip"), {}));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());

    WriteArchiveInput(Path("keep.txt"), "keep");
    ASSERT_TRUE(Kernel()->CreateArchiveFile(Path("out.zip"), {Path("keep.txt")}));
    const QByteArray aBefore = ReadArchiveBytes(Path("out.zip"));
    // The first file can be added and the second does not exist, so the failure comes when the new
    // archive has already been begun.
    EXPECT_FALSE(Kernel()->CreateArchiveFile(Path("out.zip"), {Path("keep.txt"), Path("missing.png")}));
    EXPECT_EQ(m_cBoxes.m_aBoxes, QStringList({CriticalBox("Error adding files to archive")}));
    EXPECT_FALSE(m_cServices.m_cInterface.IsFirstModifierHeld());
    EXPECT_EQ(ReadArchiveBytes(Path("out.zip")), aBefore);
    // The pattern and the hidden flag would also find a partly written file left beside the
    // archive.
    EXPECT_EQ(QDir(m_cFolder.path()).entryList({QStringLiteral("*out*")}, QDir::Files | QDir::Hidden),
              QStringList({"out.zip"}));
}

TEST_F(KernelArchives, ExtractionUnpacksFoldersAndFilesAndFailsLoudlyOnlyOnceOpened)
{
    if (!m_bTools)
        GTEST_SKIP() << "unzip or python3 missing";
    // An archive that cannot be opened gives only false; a box appears for failures after opening.
    EXPECT_FALSE(Kernel()->ExtractArchiveFile(Path("missing.zip"), Path("target")));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());

    ASSERT_TRUE(RunPython("import zipfile, sys\n"
                          "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                          "z.writestr('top.txt', 'top')\n"
                          "z.writestr('d/', '')\n"
                          "z.writestr('d/e/', '')\n"
                          "z.writestr('d/e/f.txt', 'deep')\n"
                          "z.close()\n",
                          Path("folders.zip")));
    // The test makes the target folder itself; the folders d and d/e must come from the archive.
    QDir().mkpath(Path("target"));
    EXPECT_TRUE(Kernel()->ExtractArchiveFile(Path("folders.zip"), Path("target")));
    EXPECT_EQ(ReadArchiveBytes(Path("target/top.txt")), "top");
    EXPECT_EQ(ReadArchiveBytes(Path("target/d/e/f.txt")), "deep");
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());

    // An entry whose data is damaged: the extraction fails with a box.
    ASSERT_TRUE(RunPython("import zipfile, sys\n"
                          "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                          "z.writestr('data.txt', 'x' * 4096)\n"
                          "z.close()\n"
                          "b = bytearray(open(sys.argv[1], 'rb').read())\n"
                          "b[40] ^= 0xFF\n"
                          "open(sys.argv[1], 'wb').write(b)\n",
                          Path("damaged.zip")));
    QDir().mkpath(Path("target2"));
    // The flipped byte 40 lies in the compressed data: the local header takes 30 bytes and the
    // name "data.txt" 8, so the data starts at 38. The archive still opens, and the failure shows
    // only when the entry is unpacked.
    EXPECT_FALSE(Kernel()->ExtractArchiveFile(Path("damaged.zip"), Path("target2")));
    EXPECT_EQ(m_cBoxes.m_aBoxes,
              QStringList({CriticalBox("Error opening file\nEntry data.txt cannot be extracted: the entry is damaged")}));
    EXPECT_FALSE(m_cServices.m_cInterface.IsFirstModifierHeld());
}

TEST_F(KernelArchives, EntriesThatWouldLeaveTheTargetFailTheWholeExtraction)
{
    if (!m_bTools)
        GTEST_SKIP() << "unzip or python3 missing";
    // The link case sets the Unix file mode, stored in the upper 16 bits of the attributes, to
    // that of a symbolic link whose target is the entry's text. Each script writes good.txt first,
    // so unpacking entry by entry would leave it behind; the names must be checked before anything
    // is written.
    const struct
    {
        const char *pCase;
        const char *pEntry; ///< written after a harmless "good.txt"
    } aCases[] = {{"Parent", "z.writestr('../evil.txt', 'evil')"},
                  {"Absolute", "z.writestr('/abs/evil.txt', 'evil')"},
                  {"ParentAfterFolder", "z.writestr('a/../../evil.txt', 'evil')"},
                  {"Link",
                   "i = zipfile.ZipInfo('link')\n"
                   "i.create_system = 3\n"
                   "i.external_attr = 0o120777 << 16\n"
                   "z.writestr(i, '../evil.txt')"}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.pCase);
        m_cBoxes.m_aBoxes.clear();
        // The previous case ended with a box that released the modifier, so it is set as held
        // again.
        m_cServices.m_cInterface.SetFirstModifierHeld(true);
        const QString sArchive = Path(cCase.pCase) + QStringLiteral(".zip");
        const QByteArray aScript = QByteArray("import zipfile, sys\n"
                                              "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                              "z.writestr('good.txt', 'good')\n") +
                                   cCase.pEntry + "\nz.close()\n";
        ASSERT_TRUE(RunPython(aScript.constData(), sArchive));
        // The target lies two folders down, so a path that climbs out still ends inside the
        // temporary folder. Both "../evil.txt" and "a/../../evil.txt" would arrive at
        // inner/evil.txt, which is looked for below.
        const QString sTarget = Path(cCase.pCase) + QStringLiteral("/inner/target");
        QDir().mkpath(sTarget);

        EXPECT_FALSE(Kernel()->ExtractArchiveFile(sArchive, sTarget));
        // The box names no entry here, unlike the one for a damaged entry.
        EXPECT_EQ(m_cBoxes.m_aBoxes, QStringList({CriticalBox("Error opening file")}));
        EXPECT_FALSE(m_cServices.m_cInterface.IsFirstModifierHeld());
        // Nothing was written, inside the target or beside it.
        EXPECT_TRUE(QDir(sTarget).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        EXPECT_FALSE(QFileInfo::exists(Path(cCase.pCase) + QStringLiteral("/inner/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs/evil.txt")));
    }
}
