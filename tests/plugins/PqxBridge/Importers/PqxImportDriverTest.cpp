// The whole import of an interchange file: its banners and lines, the version test, the read
// options, the password question, the failures it tells and the clean-up on every way out.
#include "PqxImportDriverFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/PqxWorkingFileName.h"

#include "Kernel.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOBase.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxReader.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test {

namespace {

// These options are expected to be on after a native file's import, whatever the preferences. The
// material option stands apart because it follows the import preference, so its expected value
// changes within one test.
const char *const s_aDriverReadOptions[] = {"Import|AdvOptGrp|FileFormat|Pqx|Texture", "Import|AdvOptGrp|FileFormat|Pqx|Link",
                                            "Import|AdvOptGrp|FileFormat|Pqx|Shape", "Import|AdvOptGrp|FileFormat|Pqx|Gobo",
                                            "Import|AdvOptGrp|FileFormat|Pqx|Animation",
                                            "Import|AdvOptGrp|FileFormat|Pqx|Global_Settings"};
const char s_aDriverMaterialOption[] = "Import|AdvOptGrp|FileFormat|Pqx|Material";
const char s_aDriverPassword[] = "Import|AdvOptGrp|FileFormat|Pqx|Password";
const char s_aDriverPasswordEnable[] = "Import|AdvOptGrp|FileFormat|Pqx|Password_Enable";

// Both places are filled by a single arg call, so a percent sign in the file's path cannot be
// taken for the second place. The closing newline belongs to the message and is compared with it.
QString DriverVersionLine(const QString &sFile, const char *pVersion)
{
    return QStringLiteral("PQX version number for file %1 is %2\n").arg(sFile, QLatin1String(pVersion));
}

/// The password options of the manager's current settings are empty and off.
void ExpectDriverPasswordCleared(pqxsdk_2012_0::KPqxSdkManager *pManager)
{
    // Each default passed here is a value the check refuses, "unset" and true. An option missing
    // from the settings therefore fails the test instead of looking cleared.
    const pqxsdk_2012_0::KPqxIOSettings *pSettings = pManager->GetIOSettings();
    EXPECT_STREQ(pSettings->GetStringProp(s_aDriverPassword, pqxsdk_2012_0::KString("unset")).BufferConst(), "");
    EXPECT_FALSE(pSettings->GetBoolProp(s_aDriverPasswordEnable, true));
}

} // namespace

using PqxImportDriver = PqxImportDriverFixture;

TEST_F(PqxImportDriver, ANativeFileIsFramedByTheBannersWithItsVersionAndReadWithTheFullOptions)
{
    const QString sFile = WriteExportedFile(QStringLiteral("empty.pqx"));
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    for (const bool bMaterials : {true, false})
    {
        SCOPED_TRACE(bMaterials);
        *PqxImportPreferences::s_cImportMaterials->m_pAttribute = bMaterials;
        PqxImporter cImporter;
        // Counted before the import, so that the bound at the end of the pass measures what this
        // one import leaves behind. The one object allowed on top is the settings object.
        const int iObjects = pManager->GetObjectCount();
        ImportFile(cImporter, sFile);
        // The whole list is compared, so an additional line or another order fails as well. The
        // second pass expects the same three lines, which means the messages of the first must not
        // be carried over.
        EXPECT_EQ(m_cLoad.DiagnosticMessages(),
                  QStringList({s_sPqxImportStarted, DriverVersionLine(sFile, "7.2.0"), s_sPqxImportComplete}));
        const pqxsdk_2012_0::KPqxIOSettings *pSettings = pManager->GetIOSettings();
        // The default is the opposite of the expected value, so a missing option fails in both
        // passes.
        EXPECT_EQ(pSettings->GetBoolProp(s_aDriverMaterialOption, !bMaterials), bMaterials);
        for (const char *pOption : s_aDriverReadOptions)
            EXPECT_TRUE(pSettings->GetBoolProp(pOption, false)) << pOption;
        ExpectDriverPasswordCleared(pManager);
        EXPECT_TRUE(HUDTexts().isEmpty());
        EXPECT_TRUE(m_cLog.Text().isEmpty());
        // The SDK scene and importer are gone; the settings object stays the current one.
        EXPECT_LE(pManager->GetObjectCount(), iObjects + 1);
    }
}

TEST_F(PqxImportDriver, ImportAfterImportLeavesTheManagerNoObjectMore)
{
    // One file serves all three imports, so a difference in the counts can only come from the
    // importing.
    const QString sFile = WriteExportedFile(QStringLiteral("again.pqx"));
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    std::vector<int> aCounts;
    for (int i = 0; i < 3; ++i)
    {
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        // Counted while the importer is still alive: the SDK objects must be released by the end
        // of the import, not by the importer's destructor.
        aCounts.push_back(pManager->GetObjectCount());
    }
    // The first import is the reference, not the state before it, because it may leave a settings
    // object that later imports do not add to.
    EXPECT_EQ(aCounts[1], aCounts[0]);
    EXPECT_EQ(aCounts[2], aCounts[0]);
}

TEST_F(PqxImportDriver, AFileOfAnotherFormatGetsNoVersionLineAndKeepsTheFreshOptions)
{
    const QString sFile = m_cTemp.filePath(QStringLiteral("other.sfoo"));
    PatchFile(sFile, 0, "scripted");
    PqxImporter cImporter;
    ImportFile(cImporter, sFile);
    EXPECT_EQ(m_cLoad.DiagnosticMessages(), QStringList({s_sPqxImportStarted, s_sPqxImportComplete}));
    // The reader was asked to read once, so the missing version line does not mean that the import
    // stopped early.
    EXPECT_EQ(m_cReaderScript.mReads_, 1);
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    // A second settings object supplies the SDK's own defaults, so the test does not have to write
    // them down. Creating it does not make it the manager's current one, which is fetched
    // separately on the next line.
    auto *pFresh = pqxsdk_2012_0::KPqxIOSettings::Create(pManager, "fresh");
    const pqxsdk_2012_0::KPqxIOSettings *pUsed = pManager->GetIOSettings();
    // Both sides get the same fallback, so an option that neither object knows compares equal.
    // What is tested is that the import changed nothing, not that the option exists.
    EXPECT_EQ(pUsed->GetBoolProp(s_aDriverMaterialOption, false), pFresh->GetBoolProp(s_aDriverMaterialOption, false));
    for (const char *pOption : s_aDriverReadOptions)
        EXPECT_EQ(pUsed->GetBoolProp(pOption, false), pFresh->GetBoolProp(pOption, false)) << pOption;
    pFresh->Destroy();
    EXPECT_TRUE(HUDTexts().isEmpty());
}

TEST_F(PqxImportDriver, AFileThatCannotBeOpenedIsToldWithTheSdkErrorAndOneProblemMessage)
{
    struct OpenFailureRow
    {
        const char *m_pCase;
        const char *m_pName;
        // A value of -1 marks the row whose file is not written at all. The others give the code
        // with which the scripted reader refuses to open its file.
        int m_iOpenCode;
        // Tells whether a version line follows the error, which makes four lines instead of three.
        bool m_bVersionLine;
    };
    const OpenFailureRow aRows[] = {
        {"a missing file", "missing.pqx", -1, false},
        {"a reader that cannot open it", "refused.spqx", pqxsdk_2012_0::KPqxReader::eFileNotOpened, false},
        {"a version no longer read", "old.spqx", pqxsdk_2012_0::KPqxReader::eFileVersionNotSupportedAnymore, true},
    };
    // Showing one ordinary message first reveals the number under which the recorder stores that
    // kind. The rows compare against this number, and each of them clears the list before its
    // import.
    Kernel()->HUDMessageShow(QStringLiteral("reference"), Kernel::hmMessage);
    const int iMessageKind = m_cServices.m_cInterface.m_aHUDMessages.back().m_iKind;
    for (const OpenFailureRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        const QString sFile = m_cTemp.filePath(QLatin1String(cRow.m_pName));
        if (cRow.m_iOpenCode >= 0)
            PatchFile(sFile, 0, "scripted");
        m_cReaderScript.mOpens = false;
        m_cReaderScript.mOpenCode = cRow.m_iOpenCode;
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        PqxImporter cImporter;
        const int iObjects = Manager()->GetObjectCount();
        ImportFile(cImporter, sFile);
        const QStringList &aLines = m_cLoad.DiagnosticMessages();
        // The count must be an ASSERT, since the lines below index into the list and would read
        // past its end if it were shorter.
        ASSERT_EQ(aLines.size(), cRow.m_bVersionLine ? 4 : 3) << aLines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(aLines[0], s_sPqxImportStarted);
        EXPECT_EQ(aLines[1], QStringLiteral("Call to KPqxImporter::Initialize() failed.\n"));
        EXPECT_TRUE(aLines[2].startsWith(QStringLiteral("Error returned: ")) && aLines[2].endsWith(QStringLiteral("\n\n")));
        // The prefix has 16 characters and the two newlines make 18, so a longer line is one that
        // really carries an error text.
        EXPECT_GT(aLines[2].size(), 18);
        if (cRow.m_bVersionLine)
        {
            // Here the version line comes after the error, while a successful import has it
            // directly after the opening banner.
            EXPECT_EQ(aLines[3], DriverVersionLine(sFile, "0.0.0"));
        }
        EXPECT_EQ(HUDTexts(), QStringList{s_sPqxImportProblems});
        // Several diagnostic lines still add up to a single message for the user.
        ASSERT_EQ(m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
        EXPECT_EQ(m_cServices.m_cInterface.m_aHUDMessages[0].m_iKind, iMessageKind);
        EXPECT_LE(Manager()->GetObjectCount(), iObjects + 1);
    }
    // After the loop the messages are those of the last row, so this looks at the scripted
    // reader's own text in the refusal of the old version.
    EXPECT_TRUE(m_cLoad.DiagnosticMessages()[2].contains(QStringLiteral("scripted open refused")));
}

TEST_F(PqxImportDriver, ANewerMajorVersionGetsTheIncompatibilityBoxAndChangesNothing)
{
    // A native reader's file newer than the SDK reads is refused at the opening with its
    // version known; a reader of another format opens it and the import refuses it.
    for (const char *pName : {"newer.spqx", "newer.sfoo"})
    {
        SCOPED_TRACE(pName);
        const QString sFile = m_cTemp.filePath(QLatin1String(pName));
        PatchFile(sFile, 0, "scripted");
        m_cReaderScript.mMajor = 8;
        // The box is read back from the log and matched from its first character, so anything left
        // from the previous pass would break the comparison.
        m_cLog.Clear();
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        PqxImporter cImporter;
        ImportFile(cImporter, sFile);
        // The box is a log line in a run without a user.
        const QString sBox = m_cLog.Text();
        // The text is matched at its start, at the link's title and at its end, which leaves the
        // address inside the link untested.
        EXPECT_TRUE(sBox.startsWith(QStringLiteral("Failed to import file: This file is incompatible with this "
                                                   "version of Kalvex. To ensure proper compatibility, re-export the "
                                                   "original file or use the <a href=")))
            << sBox.toStdString() << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sBox.contains(QStringLiteral(">PQX Converter</a>")));
        EXPECT_TRUE(sBox.endsWith(QStringLiteral(" to convert your existing file to version PQX 2011.\n")));
        EXPECT_TRUE(HUDTexts().isEmpty());
        EXPECT_FALSE(m_cLoad.DiagnosticMessages().contains(s_sPqxImportComplete));
        // The refusal must come before any reading, on both ways. The scene exists nevertheless,
        // and it holds no geometry.
        EXPECT_EQ(m_cReaderScript.mReads_, 0);
        EXPECT_EQ(cImporter.SceneCreatedByImporter()->GeometryCount(), 0u);
    }
}

TEST_F(PqxImportDriver, AProtectedFileIsReadOnlyWithThePasswordItsPromptGives)
{
    const QString sFile = WriteExportedFile(QStringLiteral("protected.pqx"), QStringLiteral("s3cret"));
    struct PasswordRow
    {
        const char *m_pCase;
        // No value stands for a cancelled question, while an empty string is an answer without
        // text. Both must end like a wrong password.
        std::optional<QString> m_oAnswer;
        bool m_bRead;
    };
    const PasswordRow aRows[] = {
        {"the right password", QStringLiteral("s3cret"), true},
        {"a cancelled question", std::nullopt, false},
        {"an empty answer", QString(), false},
        {"a wrong password", QStringLiteral("guess"), false},
    };
    for (const PasswordRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_oPromptAnswer = cRow.m_oAnswer;
        m_aPromptQuestions.clear();
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        m_cLog.Clear();
        PqxImporter cImporter;
        const int iObjects = Manager()->GetObjectCount();
        ImportFile(cImporter, sFile);
        // The question is put exactly once in every row, so a wrong password does not lead to a
        // second try.
        EXPECT_EQ(m_aPromptQuestions, QStringList{QStringLiteral("Password|Please enter password ")});
        // The closing banner and the error line exclude each other: a row that is read has the
        // first and not the second, a refused one the reverse.
        EXPECT_EQ(m_cLoad.DiagnosticMessages().contains(s_sPqxImportComplete), cRow.m_bRead);
        EXPECT_EQ(m_cLog.Text().contains(QStringLiteral("Error: A password is required.\n")), !cRow.m_bRead);
        EXPECT_TRUE(HUDTexts().isEmpty());
        // The password must be gone from the settings after a successful read too, as the settings
        // object outlives the import.
        ExpectDriverPasswordCleared(Manager());
        // Neither the log nor the diagnostic lines may repeat the password, whether it was
        // accepted or not.
        EXPECT_FALSE(m_cLog.Text().contains(QStringLiteral("s3cret")));
        EXPECT_FALSE(m_cLoad.DiagnosticMessages().join(QString()).contains(QStringLiteral("s3cret")));
        EXPECT_LE(Manager()->GetObjectCount(), iObjects + 1);
    }
}

TEST_F(PqxImportDriver, AReadersOwnCodeNineIsAReadFailureThatIsToldAndNeverAsksForAPassword)
{
    const QString sFile = m_cTemp.filePath(QStringLiteral("checked.spqx"));
    PatchFile(sFile, 0, "scripted");
    m_cReaderScript.mReads = false;
    m_cReaderScript.mReadCode = pqxsdk_2012_0::KPqxReader::eUnidentifiedError;
    m_cReaderScript.mReadText = "CRC check failed";
    // An answer is ready although none should be needed, so the check that no question was
    // recorded does not depend on how a prompt without an answer behaves.
    m_oPromptAnswer = QStringLiteral("unused");
    PqxImporter cImporter;
    ImportFile(cImporter, sFile);
    EXPECT_TRUE(m_aPromptQuestions.isEmpty());
    EXPECT_EQ(m_cReaderScript.mReads_, 1);
    // The closing banner still follows a failed read, unlike after a refused password, and the
    // failure is also told to the user by the problem message.
    EXPECT_EQ(m_cLoad.DiagnosticMessages(),
              QStringList({s_sPqxImportStarted, DriverVersionLine(sFile, "7.1.0"),
                           QStringLiteral("Error returned: CRC check failed\n\n"), s_sPqxImportComplete}));
    EXPECT_EQ(HUDTexts(), QStringList{s_sPqxImportProblems});
}

TEST_F(PqxImportDriver, ATruncatedFileIsToldAsAProblemAndLeavesNoSdkObjectBehind)
{
    const QString sFile = WriteExportedFile(QStringLiteral("truncated.pqx"));
    {
        // The block ends the file object's life before the import opens the same path.
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.resize(cFile.size() / 2));
    }
    PqxImporter cImporter;
    const int iObjects = Manager()->GetObjectCount();
    ImportFile(cImporter, sFile);
    const QStringList &aLines = m_cLoad.DiagnosticMessages();
    // Only the opening banner and the number of error lines are fixed here. The error's wording
    // and the other lines are left open.
    ASSERT_GE(aLines.size(), 3);
    EXPECT_EQ(aLines[0], s_sPqxImportStarted);
    EXPECT_EQ(aLines.filter(QStringLiteral("Error returned: ")).size(), 1);
    EXPECT_EQ(HUDTexts(), QStringList{s_sPqxImportProblems});
    EXPECT_LE(Manager()->GetObjectCount(), iObjects + 1);
}

TEST_F(PqxImportDriver, AThrowOfOneNodesConversionIsOneProblemLineAndTheWalkGoesOn)
{
    using namespace pqxsdk_2012_0;
    KPqxScene *pScene = KPqxScene::Create(Manager(), "walk");
    // A skeleton root that also holds a mesh: its skeleton importer is made first, and the mesh
    // step then asks the same node for another importer kind.
    KPqxNode *pBoth = KPqxNode::Create(pScene, "both");
    pScene->GetRootNode()->AddChild(pBoth);
    KPqxSkeleton *pSkeleton = KPqxSkeleton::Create(pScene, "bone");
    pSkeleton->SetSkeletonType(KPqxSkeleton::eRoot);
    pBoth->SetNodeAttribute(pSkeleton);
    pBoth->AddNodeAttribute(KPqxMesh::Create(pScene, "mesh"));
    // The walk reports this surface as unsupported, which is what proves that it came this far
    // after the first node threw.
    KPqxNode *pSurface = KPqxNode::Create(pScene, "surface");
    pScene->GetRootNode()->AddChild(pSurface);
    pSurface->SetNodeAttribute(KPqxNurbsSurface::Create(pScene, "patch"));

    // The importer only lends its scene. ConvertScene is called directly on a state filled by
    // hand, so no file, banner or read option takes part.
    PqxImporter cImporter;
    PqxImportData cData;
    cData.m_pPqxScene = pScene;
    cData.m_pLoadData = &m_cLoad;
    cData.m_pScene = cImporter.SceneCreatedByImporter();
    EXPECT_NO_THROW(PqxImporter::ConvertScene(cData));
    const QStringList &aLines = m_cLoad.DiagnosticMessages();
    EXPECT_EQ(aLines.filter(QStringLiteral("Importer Type mismatch")).size(), 1) << aLines.join(QLatin1Char('|')).toStdString();
    // The walk reached the node after the one that threw.
    EXPECT_EQ(aLines.filter(QStringLiteral("The file being imported contains unsupported items.")).size(), 1);
    EXPECT_TRUE(cData.m_bProblems);
    // The test made this SDK scene itself, so it also destroys it, together with the objects
    // created in it.
    pScene->Destroy(true, false);
}

TEST(PqxWorkingName, OnlyANameStartingWithTwoSlashesTakesTheBackslashForm)
{
    struct NameRow
    {
        const char *m_pName;
        const char *m_pBackslashForm;
    };
    // Only the two leading slashes are exchanged: "//server/share/a.pqx" keeps the slashes after
    // the server name. A single leading slash, a double one further in and the empty name stay as
    // they are.
    const NameRow aRows[] = {
        {"//server/share/a.pqx", "\\\\server/share/a.pqx"},
        {"/local/a.pqx", "/local/a.pqx"},
        {"\\\\server\\a.pqx", "\\\\server\\a.pqx"},
        {"relative//a.pqx", "relative//a.pqx"},
        {"", ""},
    };
    for (const NameRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pName);
        const QString sName = QString::fromLatin1(cRow.m_pName);
        EXPECT_EQ(PqxBackslashNetworkName(sName), QString::fromLatin1(cRow.m_pBackslashForm));
        // Every row comes back unchanged from the opposite direction, including the one that
        // starts with backslashes.
        EXPECT_EQ(PqxSlashNetworkName(sName), sName);
    }
    // Here paths use forward slashes: a name starting with "//" is an absolute path already.
    EXPECT_EQ(PqxWorkingFileName(QStringLiteral("//server/a.pqx")), QStringLiteral("//server/a.pqx"));
}

} // namespace kalvex::test
