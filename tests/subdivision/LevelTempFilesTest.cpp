/*
 * Exercises how a subdivision level names, creates, shares and deletes its four temporary files.
 * Each test starts with its own folder as the preferences' temp path and an empty instance suffix.
 * The first TempFileBase call fixes the prefix and creates the files, and they go away when the
 * last level naming that prefix is destroyed or given another prefix. The tests therefore set the
 * scene id and suffix before that first call, then look at the folder before and after the level
 * ends.
 */
#include "subdivision/XSubdivisionLevel.h"

#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/StreamFixtures.h"
#include "subdivision/InstanceSuffix.h"
#include "subdivision/LevelTempFiles.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// A temporary folder named by the preferences, scene ids for levels, and an instance suffix.
class LevelTempFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The level finds this object without being handed it. While it exists its temppath
        // decides the folder; once it is reset the level falls back to the system's temp folder.
        m_pPreferences = std::make_unique<Preferences>();
        m_pPreferences->temppath = m_cDir.path();
        // The suffix is shared by the whole process, so it is saved here and put back in TearDown.
        // Otherwise a test that sets ".4711" would change the file names in the tests after it.
        m_sPreviousSuffix = detail::InstanceSuffix();
        detail::SetInstanceSuffix(QString());
    }
    void TearDown() override
    {
        detail::SetInstanceSuffix(m_sPreviousSuffix);
        m_pPreferences.reset();
    }

    QString File(const QString &sName) const { return m_cDir.filePath(sName); }
    bool Exists(const QString &sName) const { return QFileInfo::exists(File(sName)); }
    // Which of the four files of tmp<id> exist, in the order v, vi, f, fi.
    std::vector<bool> FilesOf(int iID, const QString &sSuffix = QString()) const
    {
        // With id 5 and suffix ".4711" the first name looked up is tmp5v.4711.tmp. Returning all
        // four flags lets a test compare the complete state at once, including a half-finished
        // one.
        std::vector<bool> aExist;
        for (const char *pKind : {"v", "vi", "f", "fi"})
            aExist.push_back(Exists(QStringLiteral("tmp%1%2%3.tmp").arg(iID).arg(QLatin1String(pKind), sSuffix)));
        return aExist;
    }

    // Declared first and so destroyed last: the folder outlives the services and preferences that
    // refer to it.
    QTemporaryDir m_cDir;
    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences;
    QString m_sPreviousSuffix;
};

const std::vector<bool> s_aAll(4, true);
const std::vector<bool> s_aNone(4, false);

} // namespace

TEST_F(LevelTempFiles, ThePrefixNamesTheFolderAndTheLevelID)
{
    auto pLevel = std::make_unique<XSubdivisionLevel>();
    m_cServices.m_cScene.AddLevel(pLevel.get(), 2 + 1 * 256); // level 2 of geometry 1 in scene 0
    EXPECT_EQ(pLevel->TempFileBase(), File(QStringLiteral("tmp258")));
    EXPECT_EQ(FilesOf(258), s_aAll);
    // Creating the files writes nothing into them, so all four start at size 0.
    for (const char *pName : {"tmp258v.tmp", "tmp258vi.tmp", "tmp258f.tmp", "tmp258fi.tmp"})
        EXPECT_EQ(QFileInfo(File(QLatin1String(pName))).size(), 0) << pName;

    auto pLoose = std::make_unique<XSubdivisionLevel>(); // in no scene
    EXPECT_EQ(pLoose->TempFileBase(), File(QStringLiteral("tmp-1")));
    EXPECT_EQ(FilesOf(-1), s_aAll);

    // Deletion goes by prefix: ending level 258 must leave the files of tmp-1 alone, although both
    // sit in the same folder.
    pLevel.reset();
    EXPECT_EQ(FilesOf(258), s_aNone);
    EXPECT_EQ(FilesOf(-1), s_aAll);
    pLoose.reset();
    EXPECT_EQ(FilesOf(-1), s_aNone);
}

TEST_F(LevelTempFiles, TheInstanceSuffixComesBeforeTheExtension)
{
    detail::SetInstanceSuffix(QStringLiteral(".4711"));
    {
        // The block destroys the level while the suffix is still set, so the check after it shows
        // that deletion builds the suffixed names too.
        XSubdivisionLevel cLevel;
        m_cServices.m_cScene.AddLevel(&cLevel, 5);
        cLevel.TempFileBase();
        EXPECT_EQ(FilesOf(5, QStringLiteral(".4711")), s_aAll);
        EXPECT_EQ(FilesOf(5), s_aNone);
    }
    EXPECT_EQ(FilesOf(5, QStringLiteral(".4711")), s_aNone);
}

TEST_F(LevelTempFiles, ASecondCallTouchesNoFile)
{
    XSubdivisionLevel cLevel;
    const QString sPrefix = cLevel.TempFileBase();
    // Changed content in one file and the removal of another reveal a second creation: it would
    // bring tmp-1f.tmp back.
    SaveBytes(File(QStringLiteral("tmp-1v.tmp")), "kept");
    QFile::remove(File(QStringLiteral("tmp-1f.tmp")));
    cLevel.SetVertexCount(3); // would be taken if the counts were taken again
    EXPECT_EQ(cLevel.TempFileBase(), sPrefix);
    EXPECT_EQ(LoadBytes(File(QStringLiteral("tmp-1v.tmp"))), QByteArray("kept"));
    EXPECT_FALSE(Exists(QStringLiteral("tmp-1f.tmp")));
    EXPECT_EQ(cLevel.m_iRecordedVertexCount, 0u);
}

TEST_F(LevelTempFiles, ExistingFilesKeepTheirContent)
{
    // The file exists before the level's first call, so creation has to open it without truncating
    // it.
    SaveBytes(File(QStringLiteral("tmp-1vi.tmp")), "pairs");
    XSubdivisionLevel cLevel;
    cLevel.TempFileBase();
    EXPECT_EQ(LoadBytes(File(QStringLiteral("tmp-1vi.tmp"))), QByteArray("pairs"));
}

TEST_F(LevelTempFiles, PlannedCountsAreTakenOnlyWhenOneIsUnknown)
{
    // Zero stands for unknown. One zero among the three values is enough to replace all of them:
    // {20, 0, 40} becomes 6 faces, 9 vertices and bound 9, and m_bAbsolute is set. With {20, 30,
    // 40} nothing is touched.
    const struct
    {
        uint32_t m_iFaces, m_iVertices;
        int32_t m_iBound;
        bool m_bTaken;
    } aCases[] = {
        {20, 30, 40, false}, {0, 30, 40, true}, {20, 0, 40, true}, {20, 30, 0, true}, {0, 0, 0, true},
    };
    for (const auto &c : aCases)
    {
        XSubdivisionLevel cLevel(6, 9, 0, 0, true);
        cLevel.m_iRecordedFaceCount = c.m_iFaces;
        cLevel.m_iRecordedVertexCount = c.m_iVertices;
        cLevel.m_iVertexBound = c.m_iBound;
        cLevel.TempFileBase();
        EXPECT_EQ(cLevel.m_iRecordedFaceCount, c.m_bTaken ? 6u : c.m_iFaces);
        EXPECT_EQ(cLevel.m_iRecordedVertexCount, c.m_bTaken ? 9u : c.m_iVertices);
        EXPECT_EQ(cLevel.m_iVertexBound, c.m_bTaken ? 9 : c.m_iBound);
        EXPECT_EQ(cLevel.m_bAbsolute, c.m_bTaken);
    }
}

TEST_F(LevelTempFiles, AFileThatDoesNotOpenStopsQuietly)
{
    // A folder takes the vertex index file's name.
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("tmp-1vi.tmp"))));
    XSubdivisionLevel cLevel(6, 9, 0, 0, true);
    // An unknown face count would normally make the call take the planned 6 and 9. The checks
    // below show that a failed creation leaves before that step.
    cLevel.m_iRecordedFaceCount = 0;
    EXPECT_NO_THROW(EXPECT_EQ(cLevel.TempFileBase(), File(QStringLiteral("tmp-1"))));
    // Files are made in the order v, vi, f, fi, and the first failure ends the work. The second
    // true is the folder itself, which also counts as existing.
    EXPECT_EQ(FilesOf(-1), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(cLevel.m_iRecordedFaceCount, 0u);
    EXPECT_EQ(cLevel.m_iVertexBound, 0);
    EXPECT_FALSE(cLevel.m_bAbsolute);
    // The prefix stays: no second attempt.
    ASSERT_TRUE(QDir(File(QStringLiteral("tmp-1vi.tmp"))).removeRecursively());
    EXPECT_EQ(cLevel.TempFileBase(), File(QStringLiteral("tmp-1")));
    EXPECT_FALSE(Exists(QStringLiteral("tmp-1vi.tmp")));
}

TEST_F(LevelTempFiles, ALevelWithoutPrefixDeletesNothing)
{
    // With an empty prefix the deletion would build the bare names v.tmp, vi.tmp and so on,
    // relative to the working directory. The test moves that directory to the folder holding such
    // files, and restores it at the end because it belongs to the whole process.
    const QString sWorking = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_cDir.path()));
    for (const char *pName : {"v.tmp", "vi.tmp", "f.tmp", "fi.tmp"})
        SaveBytes(File(QLatin1String(pName)), "x");
    {
        XSubdivisionLevel cLevel;
        // Without files a layer change has nothing to do in the files.
        EXPECT_TRUE(cLevel.ApplyLayerChangeFiles(nullptr, 0, 1.0f));
    }
    for (const char *pName : {"v.tmp", "vi.tmp", "f.tmp", "fi.tmp"})
        EXPECT_EQ(LoadBytes(File(QLatin1String(pName))), QByteArray("x")) << pName;
    QDir::setCurrent(sWorking);
}

TEST_F(LevelTempFiles, FilesSurviveTheSenderWhileTheReceiverNamesThem)
{
    auto pSender = std::make_unique<XSubdivisionLevel>();
    auto pReceiver = std::make_unique<XSubdivisionLevel>();
    m_cServices.m_cScene.AddLevel(pSender.get(), 9);
    // The receiver is in no scene, so by itself it would use tmp-1. Taking over the sender's
    // prefix makes it a second user of the same files, and its later TempFileBase call returns
    // tmp9 unchanged.
    pReceiver->SetTempFilePrefix(pSender->TempFileBase());
    EXPECT_EQ(detail::LevelTempFiles::UseCount(pSender->TempFilePrefix()), 2);
    pSender.reset();
    EXPECT_EQ(FilesOf(9), s_aAll);
    EXPECT_EQ(pReceiver->TempFileBase(), File(QStringLiteral("tmp9")));
    pReceiver.reset();
    EXPECT_EQ(FilesOf(9), s_aNone);
}

TEST_F(LevelTempFiles, LayerChangesUseTheRecordSizeOfTheLevel)
{
    // The lowest level has 16-byte records, every finer level 28 bytes.
    XSubdivisionLevel c0, c1;
    // Having a previous level is what makes c1 a finer level, and so gives it the larger record.
    c1.m_pPrevLevel = static_cast<SubdivisionLevel *>(&c0);
    m_cServices.m_cScene.AddLevel(&c0, 0);
    m_cServices.m_cScene.AddLevel(&c1, 1);
    detail::SetInstanceSuffix(QStringLiteral(".3"));
    for (XSubdivisionLevel *pLevel : {&c0, &c1})
    {
        pLevel->TempFileBase();
        pLevel->m_iAppliedStrokeMark = 4;
        const QString sPrefix = pLevel->TempFilePrefix();
        // The index file pairs vertex 2 with record 0, so the change for vertex 2 lands at the
        // start of the vertex file.
        SaveBytes(sPrefix + QStringLiteral("vi.3.tmp"), ByteWriter().I32(2).I32(0).Data());
        LayerVertexData cRecord;
        cRecord.m_vDelta = Vector(1, 2, 3);
        cRecord.m_iVertex = 2;
        EXPECT_TRUE(pLevel->ApplyLayerChangeFiles(&cRecord, 1, 1.0f));
        EXPECT_EQ(pLevel->m_sVertexFileName, sPrefix + QStringLiteral("v.3.tmp"));
        EXPECT_EQ(pLevel->m_sVertexIndexFileName, sPrefix + QStringLiteral("vi.3.tmp"));
        ByteWriter cExpected;
        // Three floats of the delta and the stroke mark 4 make 16 bytes. The finer level adds 12
        // zero bytes, giving 28.
        cExpected.F32(1).F32(2).F32(3).I32(4);
        if (pLevel == &c1)
            cExpected.Zeros(12);
        EXPECT_EQ(LoadBytes(pLevel->m_sVertexFileName), cExpected.Data()) << pLevel->Index();
    }
}

TEST_F(LevelTempFiles, WithoutPreferencesTheSystemFolderIsUsed)
{
    m_pPreferences.reset();
    XSubdivisionLevel cLevel;
    m_cServices.m_cScene.AddLevel(&cLevel, 123456789);
    EXPECT_EQ(cLevel.TempFileBase(), QDir::tempPath() + QStringLiteral("/tmp123456789"));
    EXPECT_TRUE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/tmp123456789v.tmp")));
    // Giving up the prefix deletes the files at once, as this level is their only user. It also
    // keeps the test from leaving files in the system folder.
    cLevel.SetTempFilePrefix(QString());
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/tmp123456789v.tmp")));
}
