// The files the interchange exporter writes, and how it reports and cleans up a failed export.
#include "PqxExportFixture.h"

#include "Kernel.h"
#include "support/pqx/PqxFileTree.h"

#include "fileio/KPqxIOSettings.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kalvex::test {

namespace {

// Every kind of failure is expected to show this same text; what went wrong appears only in the
// log.
const QString s_sPqxExportProblems = QStringLiteral("Problems were encountered during PQX export. <p>For more "
                                                    "information, select <b>Log</b> under the <b>Windows</b> menu.");

/// The first bytes of a file, empty when it cannot be read.
QByteArray PqxExportedStart(const QString &sPath, qint64 iBytes)
{
    // A file that cannot be opened gives an empty array, so the caller's comparison fails instead
    // of the helper. A file shorter than iBytes gives what it has.
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.read(iBytes) : QByteArray();
}

/// The independent listing of a written file; its exit status.
int PqxExportedListing(const QString &sPath)
{
    // The quotes keep a path with spaces in one argument. The listing itself is thrown away, since
    // the callers only need to know whether it succeeded, which is status 0.
    const std::string sCommand = "'" KALVEX_PYTHON "' '" PQX_FILE_LISTING "' '" + sPath.toStdString() + "' --lines >/dev/null";
    return std::system(sCommand.c_str());
}

/// The kind the kernel records for a heads-up message of type 1.
int PqxMessageKind(ServiceFixture &cServices)
{
    // Sending a real message and reading back its recorded kind avoids writing the number into the
    // test. The list is cleared afterwards, so this message is not counted among those of an
    // export.
    Kernel()->HUDMessageShow(QStringLiteral("reference"), Kernel::hmMessage);
    const int iKind = cServices.m_cInterface.m_aHUDMessages.back().m_iKind;
    cServices.m_cInterface.m_aHUDMessages.clear();
    return iKind;
}

} // namespace

using PqxExportEntry = PqxExportFixture;

TEST_F(PqxExportEntry, AnExportOfNoMeshesWritesAVersion7200FileBinaryOrText)
{
    Manager();
    for (bool bAscii : {false, true})
    {
        SCOPED_TRACE(bAscii);
        *PqxExportPreferences::s_cExportAscii->m_pAttribute = bAscii;
        const QString sFile = m_cTemp.filePath(bAscii ? QStringLiteral("text.pqx") : QStringLiteral("binary.pqx"));
        PqxExporter cExporter;
        cExporter.Export(sFile, QString());
        EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages.empty());
        pqxsdk_2012_0::test::PqxFileTree cTree;
        ASSERT_TRUE(cTree.ReadFile(sFile.toStdString())) << cTree.GetError();
        EXPECT_EQ(cTree.GetVersion(), 7200);
        EXPECT_EQ(cTree.IsBinary(), !bAscii);
        // The tree reader handles both forms, and each gets one more check of its own: a text file
        // has to start with a semicolon, and a binary one has to pass the separate listing.
        if (bAscii)
            EXPECT_TRUE(PqxExportedStart(sFile, 2).startsWith(';'));
        else
            EXPECT_EQ(PqxExportedListing(sFile), 0);
    }
    EXPECT_TRUE(ExportFolders().isEmpty());
}

TEST_F(PqxExportEntry, AFailedWriteIsLoggedShownOnceAndCleanedUpWithoutAnException)
{
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    const int iMessage = PqxMessageKind(m_cServices);
    auto cFailingNode = std::make_unique<Node>();
    cFailingNode->SetName(QStringLiteral("lost"));
    struct FailureRow
    {
        const char *m_pCase;
        bool m_bScripted;
        bool m_bScriptWrites;
        bool m_bMissingFolder;
        bool m_bFailingNode;
    };
    // The first row uses the exporter's own writer choice but a folder that does not exist. The
    // second uses the scripted writer, told to fail. In the third the writer succeeds and only the
    // node's exporter fails.
    const FailureRow aRows[] = {
        {"the file cannot be made", false, true, true, false},
        {"the writer answers false", true, false, false, false},
        {"a node exporter fails", false, true, false, true},
    };
    for (const FailureRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_cLog.Clear();
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        m_cScript.mWrites = cRow.m_bScriptWrites;
        const QString sFile = m_cTemp.filePath(cRow.m_bMissingFolder ? QStringLiteral("missing/out.pqx")
                                                                     : QStringLiteral("out.pqx"));
        // A file left by an earlier run of the loop would spoil the existence check at the end, as
        // the rows can share the name out.pqx.
        QFile::remove(sFile);
        RecordingPqxExporter cExporter;
        cExporter.m_iWriter = cRow.m_bScripted ? m_iScripted : -1;
        cExporter.m_pFailingNode = cRow.m_bFailingNode ? cFailingNode.get() : nullptr;
        // The count is taken just before the export, so an equal count afterwards shows that a
        // failed export leaves no SDK objects behind.
        const int iObjects = pManager->GetObjectCount();
        EXPECT_NO_THROW(cExporter.Export(sFile, QString()));
        EXPECT_EQ(pManager->GetObjectCount(), iObjects);
        // This has to stop the test on a wrong count, because the next checks read element 0.
        ASSERT_EQ(m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
        EXPECT_EQ(m_cServices.m_cInterface.m_aHUDMessages[0].m_iKind, iMessage);
        EXPECT_EQ(m_cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[0], s_sPqxExportProblems);
        const QString sSecond = cRow.m_bFailingNode ? QStringLiteral("Fatal error exporting: %1 - lost\n")
                                                          .arg(Node::StaticClass()->DisplayName())
                                                    : QStringLiteral("PQX writer failed to write to: %1\n").arg(sFile);
        EXPECT_EQ(m_cLog.Text(), PqxLogLines({QStringLiteral("Exporting PQX file %1\n").arg(sFile), sSecond}));
        // A failing node does not stop the write, so its file exists. When the writer itself
        // fails, no file may remain.
        EXPECT_EQ(QFile::exists(sFile), cRow.m_bFailingNode);
        EXPECT_TRUE(ExportFolders().isEmpty());
    }
}

TEST_F(PqxExportEntry, AFailedWriteLeavesAnExistingFileAsItWas)
{
    Manager();
    m_cScript.mWrites = false;
    const QString sFile = m_cTemp.filePath(QStringLiteral("kept.pqx"));
    {
        // The inner block closes the file, and so flushes its bytes, before the export starts.
        QFile cOld(sFile);
        ASSERT_TRUE(cOld.open(QIODevice::WriteOnly));
        cOld.write("old bytes");
    }
    RecordingPqxExporter cExporter;
    cExporter.m_iWriter = m_iScripted;
    cExporter.Export(sFile, QString());
    EXPECT_EQ(m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    // The limit of 100 is well above the nine bytes written, so anything appended to the old
    // content would be noticed as well.
    EXPECT_EQ(PqxExportedStart(sFile, 100), QByteArray("old bytes"));
}

TEST_F(PqxExportEntry, AnExceptionOfTheSceneAssemblyReachesTheCallerAfterTheSceneAndContextEnd)
{
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    const int iObjects = pManager->GetObjectCount();
    RecordingPqxExporter cExporter;
    cExporter.m_bThrow = true;
    const QString sFile = m_cTemp.filePath(QStringLiteral("thrown.pqx"));
    // The error is thrown as a pointer, so whoever catches it has to call Discard, and only after
    // reading the message.
    Error *pCaught = nullptr;
    try
    {
        cExporter.Export(sFile, QString());
    }
    catch (Error *pError)
    {
        pCaught = pError;
    }
    ASSERT_NE(pCaught, nullptr);
    EXPECT_EQ(pCaught->Message(), QStringLiteral("assembly failed"));
    pCaught->Discard();
    EXPECT_GT(cExporter.m_iSeenObjects, iObjects); // the scene lived during the assembly
    EXPECT_EQ(pManager->GetObjectCount(), iObjects);
    EXPECT_TRUE(ExportFolders().isEmpty()); // the context ended and took its folder with it
    EXPECT_FALSE(QFile::exists(sFile));
    // An exception that leaves Export is the caller's to report, so no message is shown. A failing
    // node exporter differs: Export handles it and shows the message itself.
    EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages.empty());
}

// The manager is made once per process: CTest runs each test in a process of its own, so the
// module folder set here is the one the manager sees.
TEST_F(PqxExportEntry, TheManagerLoadsTheModulesOfTheSearchFolderOnceForManyExports)
{
    // The folder and the setting have to be in place before the first export, which brings the
    // manager into being. This test therefore does not call Manager() first, as the others do.
    const QString sModules = m_cData.filePath(QStringLiteral("modules"));
    ASSERT_TRUE(QDir().mkpath(sModules));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PQX_TEST_MODULE_GOOD), sModules + QStringLiteral("/good.dmp")));
    *PqxExportPreferences::s_cPluginSearchPath->m_pAttribute = sModules;
    PqxExporter cExporter;
    cExporter.Export(m_cTemp.filePath(QStringLiteral("first.pqx")), QString());
    cExporter.Export(m_cTemp.filePath(QStringLiteral("second.pqx")), QString());
    // The module brings two SDK plug-ins.
    EXPECT_EQ(PqxSdkManager()->GetPluginCount(), 2);
}

} // namespace kalvex::test
