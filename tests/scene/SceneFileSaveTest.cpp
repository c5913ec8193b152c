// Saving the scene and its body: the container the save driver writes, its failures, the round
// trip through the container, and hand-made bodies of older versions.
#include "ApplicationResources.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/StreamHooks.h"
#include "objectmodel/XStream.h"
#include "render/DirectionalLight.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A scene of two geometries (two and three levels), the default cameras, a directional light,
/// a selection set and a counted curve.
void FillSavedScene(SceneFixture &f)
{
    f.AddGeometry(Grid(2, 2), 2)->SetName(QStringLiteral("Head"));
    XGeometry *pBody = f.AddGeometry(Cube(), 3);
    pBody->SetName(QStringLiteral("Body"));
    f.m_pScene->CreateDefaultCameras();
    f.m_pScene->AddLight(new DirectionalLight(), nullptr);
    SceneFixture::Level(*pBody, 0)->SetFaceSelected(1, true, false, false);
    f.m_pScene->FindOrCreateSelectionSet(QStringLiteral("Side"), true);
    f.m_pScene->AddCurve(new NURBSCurve(), nullptr);
}

/// The scene stored in a file, read through the container into a new scene.
XScene *ReadSavedScene(const QString &sFile)
{
    XStream cStream;
    cStream.Open(sFile, false);
    EXPECT_TRUE(cStream.IsValid());
    EXPECT_TRUE(cStream.ReadContents());
    auto *pScene = dynamic_cast<XScene *>(cStream.ReadPointer());
    cStream.Close();
    return pScene;
}

/// The file's header after the table position and every stored node's bytes, with the
/// temporary-file prefix text of every level record cut out.
QList<QByteArray> WithoutLevelFilePrefixes(const QString &sFile)
{
    const QByteArray aBytes = FileBytes(sFile);
    XStream cStream;
    cStream.Open(sFile, false);
    EXPECT_TRUE(cStream.ReadContents());
    const QVector<XStream::ContentsEntry> aContents = cStream.Contents();
    // The nodes read go with their scene.
    delete cStream.ReadPointer();
    cStream.Close();
    if (aContents.isEmpty())
        return {};
    QList<QByteArray> aParts{aBytes.mid(12, qsizetype(aContents[0].m_iPosition) - 12)};
    int iLevels = 0;
    for (const XStream::ContentsEntry &cEntry : aContents)
    {
        QByteArray aNode = aBytes.mid(qsizetype(cEntry.m_iPosition), qsizetype(cEntry.m_iLength));
        if (cEntry.m_sClassName == QStringLiteral("XSubdivisionLevel"))
        {
            // The record starts with the recorded face and vertex counts, then the prefix text.
            aNode.remove(8, 4 + ValueAt<int32_t>(aNode, 8));
            ++iLevels;
        }
        aParts << cEntry.m_sClassName.toUtf8() + ' ' + aNode;
    }
    EXPECT_EQ(iLevels, 5);
    return aParts;
}

/// Reads a hand-made body straight into a scene, as the loader does for files before 503.
/// Returns the position the body ended at.
uint64_t ReadHandMadeBody(const QString &sFile, XScene &cScene)
{
    XStream cStream;
    cStream.Open(sFile, false);
    EXPECT_TRUE(cStream.IsValid());
    cScene.Serialize(cStream);
    const uint64_t iEnd = cStream.CurrentPosition();
    cStream.Close();
    return iEnd;
}

} // namespace

TEST(SceneFileSave, WritesTheSceneIntoTheContainerAndReportsIt)
{
    SceneFixture f;
    FillSavedScene(f);
    f.m_pScene->SetDirty(true);
    QString sScript;
    QTextStream cScript(&sScript);
    detail::SetScriptStream(&cScript);
    detail::SetCommandRecording(true);
    LogCapture cLog;
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("head.kvx"));

    const bool bSaved = f.m_pScene->Save(sFile);
    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
    ASSERT_TRUE(bSaved);
    cScript.flush();
    EXPECT_EQ(sScript, QStringLiteral("savekvx \"%1\"\n").arg(sFile));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Saving to file %1, version 505\n").arg(sFile)));
    EXPECT_EQ(StatusTexts(f.m_cServices.m_cApplication), (QStringList{QStringLiteral("saving..."), QStringLiteral("ready")}));
    EXPECT_FALSE(f.m_pScene->Dirty());
    EXPECT_EQ(f.m_pScene->FileName(), sFile);
    // Nothing but the file is left in the folder: the temporary sibling became it.
    EXPECT_EQ(QDir(f.m_cTemp.path()).entryList({QStringLiteral("head*")}, QDir::Files), QStringList{QStringLiteral("head.kvx")});

    const QByteArray aBytes = FileBytes(sFile);
    EXPECT_EQ(ValueAt<int32_t>(aBytes, 0), 505);
    // The thumbnail position names the body's first field; without a view the picture is empty.
    const int64_t iThumbnail = ValueAt<int64_t>(aBytes, 12);
    XStream cStream;
    cStream.Open(sFile, false);
    ASSERT_TRUE(cStream.ReadContents());
    const QVector<XStream::ContentsEntry> &aContents = cStream.Contents();
    ASSERT_FALSE(aContents.isEmpty());
    EXPECT_EQ(aContents[0].m_sClassName, QStringLiteral("XScene"));
    EXPECT_EQ(iThumbnail, aContents[0].m_iPosition);
    EXPECT_EQ(ValueAt<int32_t>(aBytes, iThumbnail), 0);
    // The scene's reference (entry 0) and two zero bytes come right before the node data.
    EXPECT_EQ(aBytes.mid(aContents[0].m_iPosition - 6, 6), QByteArray(6, '\0'));
    // The body ends with the bookmark count: 0 while no tray holds a bookmark.
    EXPECT_EQ(ValueAt<int32_t>(aBytes, aContents[0].m_iPosition + aContents[0].m_iLength - 4), 0);
    auto *pRead = dynamic_cast<XScene *>(cStream.ReadPointer());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->CurveCount(), 1u);
    cStream.Close();
    delete pRead;

    uint64_t iExpected = 0;
    for (unsigned i = 0; i < f.m_pScene->GeometryCount(); ++i)
        iExpected += dynamic_cast<XGeometry *>(f.m_pScene->Geometry(i))->GetLowestLevel()->MemoryEstimate();
    EXPECT_EQ(f.m_pScene->ExpectedSaveSize(), iExpected);
    EXPECT_GT(iExpected, 0u);

#if defined(KALVEX_PYTHON) && defined(KALVEX_STREAM_LISTING)
    // An independent reader finds the same container: the scene first, every entry in the file.
    QProcess cReader;
    cReader.start(QStringLiteral(KALVEX_PYTHON), {QStringLiteral(KALVEX_STREAM_LISTING), sFile});
    ASSERT_TRUE(cReader.waitForFinished(30000));
    ASSERT_EQ(cReader.exitCode(), 0) << cReader.readAllStandardError().toStdString();
    const QString sListing = QString::fromUtf8(cReader.readAllStandardOutput());
    EXPECT_TRUE(sListing.startsWith(QStringLiteral("version 505\n"))) << sListing.toStdString();
    EXPECT_TRUE(sListing.contains(QStringLiteral("thumbnail position %1\n").arg(iThumbnail)));
    EXPECT_TRUE(sListing.contains(QStringLiteral("entry 0 XScene %1 ").arg(aContents[0].m_iPosition)));
    EXPECT_TRUE(sListing.contains(QStringLiteral("contents %1\n").arg(aContents.size())));
#endif
}

TEST(SceneFileSave, AFileThatCannotBeOpenedIsToldAndChangesNothingElse)
{
    SceneFixture f;
    f.m_pScene->SetDirty(true);
    static int s_iResets = 0;
    s_iResets = 0;
    const detail::StreamHooks cSaved = detail::s_cStreamHooks;
    detail::s_cStreamHooks.m_pResetHeldModifier = [] { ++s_iResets; };
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("missing/head.kvx"));

    EXPECT_FALSE(f.m_pScene->SaveFile(sFile, true, QString()));
    detail::s_cStreamHooks = cSaved;
    const auto &aBoxes = f.m_cServices.m_cApplication.m_aMessageBoxes;
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].m_eType, Kernel::mtCritical);
    EXPECT_EQ(aBoxes[0].m_sTitle, kalvex::ApplicationTitle());
    EXPECT_EQ(aBoxes[0].m_sText, QStringLiteral("Cannot open file for output!"));
    EXPECT_EQ(s_iResets, 1);
    EXPECT_EQ(f.m_pScene->FileName(), sFile);
    EXPECT_TRUE(f.m_pScene->Dirty());
    EXPECT_FALSE(QFile::exists(sFile));
}

TEST(SceneFileSave, AWriteErrorKeepsThePreviousFileAndLeavesNoTemporary)
{
    SceneFixture f;
    f.AddGeometry(Grid(8, 8), 3);
    f.m_pScene->SetDirty(true);
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("head.kvx"));
    const QByteArray aPrevious("the previous scene file");
    ASSERT_TRUE(WriteFileBytes(sFile, aPrevious));

    bool bSaved = true;
    {
        const FileSizeLimit cLimit(4096);
        bSaved = f.m_pScene->SaveFile(sFile, true, QString());
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(StatusTexts(f.m_cServices.m_cApplication).last(), QStringLiteral("save error"));
    EXPECT_TRUE(f.m_pScene->Dirty());
    EXPECT_EQ(FileBytes(sFile), aPrevious);
    EXPECT_EQ(QDir(f.m_cTemp.path()).entryList({QStringLiteral("head*")}, QDir::Files), QStringList{QStringLiteral("head.kvx")});
}

TEST(SceneFileSave, ASceneReadBackSavesToTheSameBytes)
{
    SceneFixture f;
    FillSavedScene(f);
    const QString sFirst = f.m_cTemp.filePath(QStringLiteral("first.kvx"));
    const QString sSecond = f.m_cTemp.filePath(QStringLiteral("second.kvx"));
    ASSERT_TRUE(f.m_pScene->Save(sFirst));

    XScene *pRead = ReadSavedScene(sFirst);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->CurveCount(), 1u);
    EXPECT_EQ(pRead->CameraCount(), f.m_pScene->CameraCount());
    EXPECT_EQ(pRead->LightCount(), 1u);
    ASSERT_NE(pRead->ActiveCamera(), nullptr);
    EXPECT_EQ(pRead->ActiveCamera()->Name(nullptr), QStringLiteral("Perspective"));
    EXPECT_EQ(pRead->ActiveLight() != nullptr, f.m_pScene->ActiveLight() != nullptr);
    ASSERT_TRUE(pRead->SaveFile(sSecond, true, QString()));
    // Each level names the temporary files of this process by a prefix of its own, which the
    // file carries and a read level makes anew: that text is the one difference allowed.
    EXPECT_EQ(WithoutLevelFilePrefixes(sSecond), WithoutLevelFilePrefixes(sFirst));
    delete pRead;
}

TEST(SceneFileSave, ASaveWritesTheBytesOfTheStoredReferenceFile)
{
    // data/saved-scene.kvx holds this scene as an earlier build saved it: whatever the write
    // path does to be fast, every stored node must keep its bytes, the level records'
    // temporary-file prefixes (which name the files of the process that wrote them) aside.
    SceneFixture f;
    FillSavedScene(f);
    // The fixture's base levels have texture-coordinate indices but no coordinates, and nothing
    // sets those indices: they are set here so that the file holds no leftover memory.
    for (unsigned g = 0; g < f.m_pScene->GeometryCount(); ++g)
        if (auto *pGeometry = dynamic_cast<XGeometry *>(f.m_pScene->Geometry(g)))
        {
            XSubdivisionLevel *pBase = pGeometry->GetLowestLevel();
            for (unsigned i = 0; pBase->TCCount() == 0 && i < pBase->FaceCount(); ++i)
                for (unsigned k = 0; k < pBase->SideCount(); ++k)
                    pBase->SideCount() == 4 ? pBase->SetQuadTCI(i, k, 0) : pBase->SetTriangleTCI(i, k, 0);
        }
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("saved-scene.kvx"));
    ASSERT_TRUE(f.m_pScene->Save(sFile));
    const QString sReference = QStringLiteral(KALVEX_SCENE_TEST_DATA "/saved-scene.kvx");
    ASSERT_TRUE(QFileInfo::exists(sReference));
    // The header's class table lists the classes the writing process registered, which
    // depends on the test program and the tests run before: the stored nodes are compared.
    const QList<QByteArray> aSaved = WithoutLevelFilePrefixes(sFile), aReference = WithoutLevelFilePrefixes(sReference);
    ASSERT_EQ(aSaved.size(), aReference.size());
    for (qsizetype i = 1; i < aSaved.size(); ++i)
        EXPECT_TRUE(aSaved[i] == aReference[i]) << "entry " << i - 1 << ": " << aReference[i].left(aReference[i].indexOf(' ')).constData();
}

TEST(SceneFileSave, BodiesOfOlderVersionsReadTheirFields)
{
    SceneFixture f;
    SceneFileHookScope cHooks;
    const QByteArray aTail("tail");
    struct Case
    {
        const char *m_pName;
        QByteArray m_aBody;
        unsigned m_iCurves;
        int m_iBookmarks;
    };
    const Case aCases[] = {
        // No thumbnail, no bookmarks, the four counts.
        {"330", BodyBytes(330).TreeNode("Old").Int(0).NullReference().NullReference().Int(1).Int(0).Int(0).Int(3)
                    .ViewSettings().Bytes(), 3, 0},
        // No counts: the curve count stays 0.
        {"326", BodyBytes(326).TreeNode("Old").Int(0).NullReference().NullReference().ViewSettings().Bytes(), 0, 0},
        // Old bookmark records after the settings, read into a scratch camera and dropped.
        {"320", BodyBytes(320).TreeNode("Old").Int(0).NullReference().NullReference().ViewSettings().Int(2)
                    .Text("a").Text("b").CameraRecord().Text("c").Text("d").CameraRecord().Bytes(), 0, 0},
        // Bookmarks naming their picture files.
        {"342", BodyBytes(342).Block("jpeg").TreeNode("Old").Int(0).NullReference().NullReference().Int(0).Int(0).Int(0)
                    .Int(2).ViewSettings().Int(1).Text("Camera Bookmark").Text("Front view").Text("/pictures/front.png")
                    .Text("label").Text("Front").Bytes(), 2, 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        cHooks.m_aRead.clear();
        const QString sFile = f.m_cTemp.filePath(QStringLiteral("old%1.kvx").arg(QLatin1String(c.m_pName)));
        ASSERT_TRUE(WriteFileBytes(sFile, c.m_aBody + aTail));
        XScene cScene;
        EXPECT_EQ(ReadHandMadeBody(sFile, cScene), uint64_t(c.m_aBody.size())) << "the body ends where its fields end";
        EXPECT_EQ(cScene.Name(nullptr), QStringLiteral("Old"));
        EXPECT_EQ(cScene.CurveCount(), c.m_iCurves);
        ASSERT_EQ(cHooks.m_aRead.size(), c.m_iBookmarks);
        if (c.m_iBookmarks)
        {
            const detail::StoredBookmark &b = cHooks.m_aRead[0];
            EXPECT_FALSE(b.m_bHasImageBytes);
            EXPECT_EQ(b.m_sTrayName, QStringLiteral("Camera Bookmark"));
            EXPECT_EQ(b.m_sItemName, QStringLiteral("Front view"));
            EXPECT_EQ(b.m_sImagePath, QStringLiteral("/pictures/front.png"));
            EXPECT_EQ(b.m_sLabel, QStringLiteral("label"));
            EXPECT_EQ(b.m_sCameraName, QStringLiteral("Front"));
        }
    }
}

TEST(SceneFileSave, BookmarksAndTheThumbnailGoIntoTheBodyAndComeBack)
{
    SceneFixture f;
    SceneFileHookScope cHooks;
    detail::StoredBookmark cWithPicture;
    cWithPicture.m_sTrayName = QStringLiteral("Views");
    cWithPicture.m_sItemName = QStringLiteral("Close-up");
    cWithPicture.m_sLabel = QStringLiteral("near");
    cWithPicture.m_sCameraName = QStringLiteral("Perspective");
    cWithPicture.m_aImage = QByteArray("\x89PNG picture", 12);
    detail::StoredBookmark cWithout = cWithPicture;
    cWithout.m_sItemName = QStringLiteral("Plain");
    cWithout.m_aImage.clear();
    cHooks.m_aToWrite = {cWithPicture, cWithout};
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("marks.kvx"));
    ASSERT_TRUE(f.m_pScene->Save(sFile));

    const QByteArray aBytes = FileBytes(sFile);
    const int64_t iThumbnail = ValueAt<int64_t>(aBytes, 12);
    const int32_t iLength = ValueAt<int32_t>(aBytes, iThumbnail);
    EXPECT_GT(iLength, 0);
    EXPECT_EQ(aBytes.mid(iThumbnail + 4, 2), QByteArray("\xFF\xD8", 2)) << "a JPEG picture";
    EXPECT_EQ(QImage::fromData(aBytes.mid(iThumbnail + 4, iLength)).size(), QSize(128, 128));

    XScene *pRead = ReadSavedScene(sFile);
    delete pRead;
    ASSERT_EQ(cHooks.m_aRead.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const detail::StoredBookmark &b = cHooks.m_aRead[i];
        const detail::StoredBookmark &w = cHooks.m_aToWrite[i];
        EXPECT_TRUE(b.m_bHasImageBytes);
        EXPECT_EQ(b.m_sTrayName, w.m_sTrayName);
        EXPECT_EQ(b.m_sItemName, w.m_sItemName);
        EXPECT_EQ(b.m_sLabel, w.m_sLabel);
        EXPECT_EQ(b.m_sCameraName, w.m_sCameraName);
        EXPECT_EQ(b.m_aImage, w.m_aImage);
    }

    // A crash-recovery save carries an empty thumbnail block.
    detail::SetCrashRecoverySave(true);
    const bool bSaved = f.m_pScene->Save(sFile);
    detail::SetCrashRecoverySave(false);
    ASSERT_TRUE(bSaved);
    const QByteArray aRecovery = FileBytes(sFile);
    EXPECT_EQ(ValueAt<int32_t>(aRecovery, ValueAt<int64_t>(aRecovery, 12)), 0);
}

TEST(SceneFileSave, DamagedLengthsAndCountsAreReportedBeforeAnythingIsAllocated)
{
    SceneFixture f;
    SceneFileHookScope cHooks;
    const auto Body = [](int32_t iVersion) {
        return BodyBytes(iVersion);
    };
    const struct
    {
        const char *m_pName;
        QByteArray m_aBody;
    } aCases[] = {
        {"thumbnail longer than the file", Body(340).Int(0x7FFFFFF0).Bytes()},
        {"negative thumbnail length", Body(340).Int(-5).Bytes()},
        {"negative count", Body(330).TreeNode("S").Int(0).NullReference().NullReference().Int(-1).Bytes()},
        {"bookmark count beyond the file",
         Body(344).Int(0).TreeNode("S").Int(0).NullReference().NullReference().Zeros(16).ViewSettings().Int(50000000).Bytes()},
        {"bookmark picture beyond the file",
         Body(344).Int(0).TreeNode("S").Int(0).NullReference().NullReference().Zeros(16).ViewSettings().Int(1)
             .Text("t").Text("i").Text("l").Text("c").Int(1 << 30).Bytes()},
        {"old bookmark count beyond the file",
         Body(320).TreeNode("S").Int(0).NullReference().NullReference().ViewSettings().Int(1 << 28).Bytes()},
        {"cut inside the counts", Body(330).TreeNode("S").Int(0).NullReference().NullReference().Int(1).Bytes()},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = f.m_cTemp.filePath(QStringLiteral("damaged.kvx"));
        ASSERT_TRUE(WriteFileBytes(sFile, c.m_aBody));
        XScene cScene;
        EXPECT_TRUE(RaisedGeneralError([&] { ReadHandMadeBody(sFile, cScene); }));
        EXPECT_TRUE(cHooks.m_aRead.isEmpty());
    }
}
