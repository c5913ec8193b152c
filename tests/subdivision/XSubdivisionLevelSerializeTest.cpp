// The level record: round trips through scene files and the geometry's temporary stream,
// hand-built records of older versions, and damaged records.

#include "LevelFixture.h"
#include "mesh/MeshRecordFixtures.h"
#include "objectmodel/StreamTestSupport.h"
#include "ClassDesc.h"
#include "subdivision/LevelTempFiles.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using kalvex::Vector;
using kalvex::XStream;
using kalvex::detail::LevelTempFiles;
using namespace kalvex::test;

namespace {

constexpr LevelTempFiles::FileKind s_aKinds[4] = {LevelTempFiles::fkVertex, LevelTempFiles::fkVertexIndex,
                                                  LevelTempFiles::fkFace, LevelTempFiles::fkFaceIndex};

QByteArray FileBytes(const QString &sName)
{
    QFile cFile(sName);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

void WriteFile(const QString &sName, const QByteArray &aBytes)
{
    QFile cFile(sName);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aBytes);
}

/// A level with every field of its record set to something recognisable.
void FillFields(XSubdivisionLevel &cLevel)
{
    cLevel.m_bAbsolute = true;
    cLevel.m_bStrokeMarksPresent = true;
    cLevel.m_iAppliedStrokeMark = 7;
    cLevel.m_iVertexBound = 33;
    cLevel.m_iAppliedDownCount = 5;
    cLevel.m_aCCPositions.SetItemCount(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cLevel.m_aCCPositions[v] = Vector(float(v), 0.5f, -float(v));
    cLevel.m_aSymmetryTable.SetItemCount(cLevel.FaceCount());
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        cLevel.m_aSymmetryTable[f] = cLevel.FaceCount() - 1 - f;
    cLevel.m_vSymmetryAxis = Vector(0, 1, 0);
    const QString sBase = cLevel.TempFileBase();
    for (int i = 0; i < 4; ++i)
        WriteFile(LevelTempFiles::FileName(sBase, s_aKinds[i]), QByteArray("file ") + QByteArray::number(i));
}

void ExpectSameFields(const XSubdivisionLevel &a, const XSubdivisionLevel &b)
{
    EXPECT_EQ(a.m_iRecordedFaceCount, b.m_iRecordedFaceCount);
    EXPECT_EQ(a.m_iRecordedVertexCount, b.m_iRecordedVertexCount);
    EXPECT_EQ(a.m_bAbsolute, b.m_bAbsolute);
    EXPECT_EQ(a.m_bStrokeMarksPresent, b.m_bStrokeMarksPresent);
    EXPECT_EQ(a.m_iAppliedStrokeMark, b.m_iAppliedStrokeMark);
    EXPECT_EQ(a.m_iVertexBound, b.m_iVertexBound);
    EXPECT_EQ(a.m_iAppliedDownCount, b.m_iAppliedDownCount);
    EXPECT_EQ(std::vector<Vector>(a.m_aCCPositions.begin(), a.m_aCCPositions.end()),
              std::vector<Vector>(b.m_aCCPositions.begin(), b.m_aCCPositions.end()));
    EXPECT_EQ(std::vector<unsigned>(a.m_aSymmetryTable.begin(), a.m_aSymmetryTable.end()),
              std::vector<unsigned>(b.m_aSymmetryTable.begin(), b.m_aSymmetryTable.end()));
    EXPECT_EQ(a.m_vSymmetryAxis, b.m_vSymmetryAxis);
    EXPECT_EQ(a.FaceCount(), b.FaceCount());
    EXPECT_EQ(a.VertexCount(), b.VertexCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FileBytes(LevelTempFiles::FileName(a.TempFilePrefix(), s_aKinds[i])),
                  FileBytes(LevelTempFiles::FileName(b.TempFilePrefix(), s_aKinds[i])))
            << i;
}

/// Stores the level into a stream file and loads it into the target, with the scene-file
/// flag as given.
void RoundTrip(XSubdivisionLevel &cSource, XSubdivisionLevel &cTarget, const QString &sFile, bool bSceneFile)
{
    {
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.m_bSceneFile = bSceneFile;
        cSource.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    cStream.m_bSceneFile = bSceneFile;
    cTarget.Serialize(cStream);
}

} // namespace

TEST(XSubdivisionLevelRecord, ASceneFileRoundTripGivesEverythingBackUnderAFreshPrefix)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(2, 2));
    FillFields(*pLevel);
    // The target held other counts: the record sets them.
    XSubdivisionLevel cLoaded(1, 1, 0, 0, true);
    cLoaded.m_iRecordedFaceCount = 99;
    RoundTrip(*pLevel, cLoaded, cFixture.m_cTemp.filePath(QStringLiteral("level.kvx")), true);
    ExpectSameFields(*pLevel, cLoaded);
    // Both levels are outside a scene (one id): the loaded one got files of its own.
    EXPECT_FALSE(cLoaded.TempFilePrefix().isEmpty());
    EXPECT_NE(cLoaded.TempFilePrefix(), pLevel->TempFilePrefix());
    EXPECT_EQ(LevelTempFiles::UseCount(cLoaded.TempFilePrefix()), 1);
}

TEST(XSubdivisionLevelRecord, TheTemporaryStreamHandsTheFilesOver)
{
    LevelFixture cFixture;
    auto pSender = MakeLevel(Grid(2, 1));
    FillFields(*pSender);
    const QString sPrefix = pSender->TempFilePrefix();
    XSubdivisionLevel cReceiver;
    RoundTrip(*pSender, cReceiver, cFixture.m_cTemp.filePath(QStringLiteral("temp.tmp")), false);
    EXPECT_EQ(cReceiver.TempFilePrefix(), sPrefix);
    pSender.reset();
    EXPECT_EQ(FileBytes(LevelTempFiles::FileName(sPrefix, LevelTempFiles::fkFace)), QByteArray("file 2"));
}

TEST(XSubdivisionLevelRecord, EmptyTemporaryFilesAreStoredAsFourEmptyFiles)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(1, 1));
    pLevel->TempFileBase();
    const QByteArray aRecord = WrittenBytes([&](kalvex::Stream &s) { pLevel->Serialize(s); });
    // Row 17 at the current version: four lengths of 0 between the CC positions (an empty
    // store) and the obsolete store (empty), applied-down count, symmetry table and vector.
    ByteWriter cTail;
    cTail.I32(0); // CC positions
    cTail.I32(0).I32(0).I32(0).I32(0);
    cTail.I32(0);                        // obsolete store
    cTail.I32(0);                        // applied-down count
    cTail.I32(0);                        // symmetry table
    cTail.F32(1.0f).F32(0.0f).F32(0.0f); // symmetry vector
    EXPECT_TRUE(aRecord.endsWith(cTail.Data())) << aRecord.right(48).toHex().toStdString();
}

TEST(XSubdivisionLevelRecord, DamagedRecordsAreReportedAndNothingHalfReadStays)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(2, 2));
    FillFields(*pLevel);
    const QByteArray aGood = WrittenBytes([&](kalvex::Stream &s) { pLevel->Serialize(s); });
    // The symmetry table sits before the last 12 bytes: 4 entries for 4 faces. A table of
    // 3 entries (one face short) is corruption.
    ByteWriter cShort;
    cShort.I32(3).I32(0).I32(1).I32(2).F32(0).F32(1).F32(0);
    const QByteArray aBad = aGood.left(aGood.size() - 12 - 4 - 16) + cShort.Data();
    Fixture cFile;
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        cFile.m_aClasses.emplace_back(pClass->Name(), pClass->FileVersion());
    cFile.m_aOwnerData = aBad;
    OpenFixture cOpen(cFile);
    XSubdivisionLevel cLoaded;
    bool bReported = false;
    try
    {
        cLoaded.Serialize(cOpen.m_cStream);
    }
    catch (kalvex::Error *pError)
    {
        bReported = pError->Message().startsWith(QStringLiteral("Corrupt stream file"));
        pError->Discard();
    }
    EXPECT_TRUE(bReported);
    EXPECT_EQ(cLoaded.m_aSymmetryTable.ItemCount(), 0u);
    EXPECT_EQ(cLoaded.m_aCCPositions.ItemCount(), 0u);
}

namespace {

/// A level record of an old version around the mesh record: rows 1 to 4, the mesh, the
/// has-next flag of old scene files, then what follows.
QByteArray OldRecord(int32_t iVersion, const QByteArray &aAfterFlag)
{
    ByteWriter cOut;
    cOut.I32(2).I32(6).I32(0).U8(1);
    cOut.Bytes(MeshRecordBytes(TwoQuads(iVersion)));
    cOut.U8(0);
    cOut.Bytes(aAfterFlag);
    return cOut.Data();
}

} // namespace

TEST(XSubdivisionLevelRecord, OldVersionsReadTheirOwnRows)
{
    // Version 40: stroke fields and vertex bound, the three ignored counts of row 14; no CC
    // positions and no files.
    ByteWriter c40;
    c40.U8(0).U8(1).I32(3).I32(17);
    c40.I32(5).I32(6).I32(7);
    // Version 80: raw CC positions (6 for 6 vertices), four embedded files, a reserved value,
    // the obsolete raw store (one vector), a reserved byte, the applied-down count and two
    // maps in their old form (count, sort mode, pairs).
    ByteWriter c80;
    c80.U8(0).U8(0).I32(2).I32(12);
    c80.I32(6);
    for (int v = 0; v < 6; ++v)
        c80.F32(float(v)).F32(0).F32(1);
    for (const char *pFile : {"vv", "vi", "ff", "fi"})
        c80.I32(2).Bytes(QByteArray(pFile));
    c80.I32(0);
    c80.I32(1).F32(9).F32(9).F32(9);
    c80.U8(0);
    c80.I32(9);
    c80.I32(1).I32(0).I32(4).I32(5);
    c80.I32(0).I32(0);
    struct Case
    {
        int32_t m_iVersion;
        QByteArray m_aRest;
        int32_t m_iStrokeMark, m_iVertexBound, m_iAppliedDown;
        unsigned m_iCCPositions;
        QByteArray m_aFaceFile;
    };
    const Case aCases[] = {{40, c40.Data(), 3, 17, 0, 0, QByteArray()}, {80, c80.Data(), 2, 12, 9, 6, QByteArray("ff")}};
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        Fixture cFile;
        cFile.m_iVersion = c.m_iVersion;
        cFile.m_aOwnerData = OldRecord(c.m_iVersion, c.m_aRest);
        OpenFixture cOpen(cFile);
        XSubdivisionLevel cLoaded;
        cLoaded.Serialize(cOpen.m_cStream);
        EXPECT_EQ(cOpen.m_cStream.CurrentPosition(), uint64_t(4 + cFile.m_aOwnerData.size())) << c.m_iVersion;
        EXPECT_EQ(cLoaded.FaceCount(), 2u) << c.m_iVersion;
        EXPECT_EQ(cLoaded.m_iRecordedFaceCount, 2u) << c.m_iVersion;
        EXPECT_EQ(cLoaded.m_iAppliedStrokeMark, c.m_iStrokeMark) << c.m_iVersion;
        EXPECT_EQ(cLoaded.m_iVertexBound, c.m_iVertexBound) << c.m_iVersion;
        EXPECT_EQ(cLoaded.m_iAppliedDownCount, c.m_iAppliedDown) << c.m_iVersion;
        EXPECT_EQ(cLoaded.m_aCCPositions.ItemCount(), c.m_iCCPositions) << c.m_iVersion;
        if (!c.m_aFaceFile.isEmpty())
        {
            EXPECT_EQ(FileBytes(LevelTempFiles::FileName(cLoaded.TempFilePrefix(), LevelTempFiles::fkFace)), c.m_aFaceFile);
        }
    }
}

TEST(XSubdivisionLevelRecord, AfterAFailedWriteTheRecordStopsAfterItsLinks)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(2, 2));
    FillFields(*pLevel);
    const QByteArray aWhole = WrittenBytes([&](kalvex::Stream &s) { pLevel->Serialize(s); });
    const QByteArray aStopped = WrittenBytes([&](kalvex::Stream &s) {
        s.SetError(true);
        pLevel->Serialize(s);
    });
    EXPECT_TRUE(aWhole.startsWith(aStopped));
    // Rows 10 to 24: 1 + 1 + 4 + 4, CC positions 4 + 9 × 12, four files of 6 bytes each with
    // their lengths, 4, 4, symmetry table 4 + 4 × 4, vector 12.
    EXPECT_EQ(aWhole.size() - aStopped.size(), 10 + 112 + 4 * 10 + 4 + 4 + 20 + 12);
}

TEST(XSubdivisionLevelRecord, OldScenesNestTheChainOfLevelsWithinABound)
{
    // Version 200: each record's has-next flag is followed by the next level's whole record.
    const auto Record = [](int iNested) {
        ByteWriter cOut;
        for (int i = 0; i <= iNested; ++i)
        {
            cOut.I32(2).I32(6).I32(0).U8(1);
            cOut.Bytes(MeshRecordBytes(TwoQuads(200)));
            cOut.U8(i < iNested ? 1 : 0);
        }
        // The rest of every record, innermost first: rows 10 to 22 of version 200.
        for (int i = 0; i <= iNested; ++i)
        {
            cOut.U8(0).U8(0).I32(1).I32(6 + i);
            cOut.I32(0);
            cOut.I32(0).I32(0).I32(0).I32(0);
            cOut.I32(0).I32(0).U8(0).I32(0);
            cOut.I32(0).I32(0).I32(0).I32(0);
        }
        Fixture cFile;
        cFile.m_iVersion = 200;
        cFile.m_aOwnerData = cOut.Data();
        return cFile;
    };
    {
        LevelFixture cFixture;
        OpenFixture cOpen(Record(2));
        XSubdivisionLevel cLowest;
        cLowest.Serialize(cOpen.m_cStream);
        XSubdivisionLevel *pLevel1 = cLowest.NextLevel(false);
        ASSERT_NE(pLevel1, nullptr);
        XSubdivisionLevel *pLevel2 = pLevel1->NextLevel(false);
        ASSERT_NE(pLevel2, nullptr);
        EXPECT_EQ(pLevel2->NextLevel(false), nullptr);
        EXPECT_EQ(pLevel2->LevelBelow(), pLevel1);
        EXPECT_EQ(pLevel1->LevelBelow(), &cLowest);
        // The innermost record's rest comes first: vertex bounds 6, 7, 8 from the top down.
        EXPECT_EQ(pLevel2->m_iVertexBound, 6);
        EXPECT_EQ(cLowest.m_iVertexBound, 8);
        EXPECT_EQ(cLowest.FaceCount() + pLevel1->FaceCount() + pLevel2->FaceCount(), 6u);
        pLevel1->m_pNextLevel.SetValue(nullptr, 0);
        cLowest.m_pNextLevel.SetValue(nullptr, 0);
        delete pLevel2;
        delete pLevel1;
    }
    // A chain deeper than any real one is corruption, and nothing of it stays.
    LevelFixture cFixture;
    OpenFixture cOpen(Record(40));
    XSubdivisionLevel cLowest;
    bool bReported = false;
    try
    {
        cLowest.Serialize(cOpen.m_cStream);
    }
    catch (kalvex::Error *pError)
    {
        bReported = pError->Message().startsWith(QStringLiteral("Corrupt stream file"));
        pError->Discard();
    }
    EXPECT_TRUE(bReported);
    EXPECT_EQ(cLowest.NextLevel(false), nullptr);
}
