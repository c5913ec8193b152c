// The level record: round trips through scene files and the geometry's temporary stream,
// hand-built records of older versions, and damaged records.

#include "LevelFixture.h"
#include "LevelRecordFixtures.h"
#include "objectmodel/StreamTestSupport.h"
#include "ClassDesc.h"
#include "mesh/XGeometry.h"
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
        EXPECT_EQ(LoadBytes(LevelTempFiles::FileName(a.TempFilePrefix(), s_aKinds[i])),
                  LoadBytes(LevelTempFiles::FileName(b.TempFilePrefix(), s_aKinds[i])))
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
    EXPECT_EQ(LoadBytes(LevelTempFiles::FileName(sPrefix, LevelTempFiles::fkFace)), QByteArray("file 2"));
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

TEST(XSubdivisionLevelRecord, OldVersionsReadTheirOwnRows)
{
    // Version 40 has no CC positions and no files; version 80 has raw CC positions and files.
    struct Case
    {
        int32_t m_iVersion;
        QByteArray m_aRest;
        int32_t m_iStrokeMark, m_iVertexBound, m_iAppliedDown;
        unsigned m_iCCPositions;
        QByteArray m_aFaceFile;
    };
    const Case aCases[] = {{40, Version40Rest(), 3, 17, 0, 0, QByteArray()}, {80, Version80Rest(), 2, 12, 9, 6, QByteArray("ff")}};
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        const Fixture cFile = OldLevelRecord(c.m_iVersion, c.m_aRest);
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
            EXPECT_EQ(LoadBytes(LevelTempFiles::FileName(cLoaded.TempFilePrefix(), LevelTempFiles::fkFace)), c.m_aFaceFile);
        }
    }
}

TEST(XSubdivisionLevelRecord, LinksComeFromTheTreeSiblingsBefore374AndFromTheStoredReferencesAfter)
{
    for (int32_t iVersion : {350, 374})
    {
        SCOPED_TRACE(iVersion);
        LevelFixture cFixture;
        NodeSweep cSweep;
        const Fixture cFile = TwoLevelChain(iVersion);
        OpenFixture cOpen(cFile);
        auto *pA = new XSubdivisionLevel();
        pA->Serialize(cOpen.m_cStream);
        EXPECT_EQ(cOpen.m_cStream.CurrentPosition(), uint64_t(4 + cFile.m_aOwnerData.size()));
        XSubdivisionLevel *pB = pA->NextLevel(false);
        ASSERT_NE(pB, nullptr);
        EXPECT_EQ(pB->LevelBelow(), pA);
        EXPECT_EQ(pB->NextLevel(false), nullptr);
        EXPECT_EQ(pA->LevelBelow(), nullptr);
        EXPECT_EQ(pB->Index(), 1u);
        EXPECT_EQ(pA->m_iVertexBound, 8);
        EXPECT_EQ(pB->m_iVertexBound, 7);
        EXPECT_EQ(pB->FaceCount(), 2u);
        // The tree links are the file's: siblings below 374, none from 374 on.
        EXPECT_EQ(pA->NextSibling() == pB, iVersion < 374);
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
    {
        // Read into the lowest level of a geometry, as the geometry's old record does: each
        // level made is linked and added to the geometry.
        LevelFixture cFixture;
        OpenFixture cOpen(NestedLevelChain(2));
        kalvex::XGeometry cGeometry;
        auto *pLowest = new XSubdivisionLevel();
        cGeometry.AddLevel(pLowest, false);
        pLowest->Serialize(cOpen.m_cStream);
        XSubdivisionLevel *pLevel1 = pLowest->NextLevel(false);
        ASSERT_NE(pLevel1, nullptr);
        XSubdivisionLevel *pLevel2 = pLevel1->NextLevel(false);
        ASSERT_NE(pLevel2, nullptr);
        EXPECT_EQ(pLevel2->NextLevel(false), nullptr);
        EXPECT_EQ(pLevel2->LevelBelow(), pLevel1);
        EXPECT_EQ(pLevel1->LevelBelow(), pLowest);
        EXPECT_EQ(pLevel1->Parent(), &cGeometry);
        EXPECT_EQ(pLevel2->Parent(), &cGeometry);
        EXPECT_EQ(cGeometry.GetHighestLevel(), pLevel2);
        // The innermost record's rest comes first: vertex bounds 6, 7, 8 from the top down.
        EXPECT_EQ(pLevel2->m_iVertexBound, 6);
        EXPECT_EQ(pLowest->m_iVertexBound, 8);
        EXPECT_EQ(pLowest->FaceCount() + pLevel1->FaceCount() + pLevel2->FaceCount(), 6u);
    }
    // A chain deeper than any real one, or one whose outermost record fails after the chain
    // was read, is corruption, and nothing of the chain stays. (The outermost rest is the last
    // 59 bytes; its CC position count, 10 bytes in, becomes 1 for 6 vertices.)
    Fixture cLate = NestedLevelChain(2);
    const int32_t iOne = 1;
    cLate.m_aOwnerData.replace(cLate.m_aOwnerData.size() - 49, 4, QByteArray(reinterpret_cast<const char *>(&iOne), 4));
    for (const Fixture &cFile : {NestedLevelChain(40), cLate})
    {
        LevelFixture cFixture;
        OpenFixture cOpen(cFile);
        XSubdivisionLevel cLowest;
        const int iNodes = NodeCount();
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
        EXPECT_EQ(NodeCount(), iNodes);
    }
}

TEST(XSubdivisionLevelRecord, ACurrentRecordHoldsItsRowsByteForByte)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(1, 1)); // 1 quad, 4 vertices
    FillFields(*pLevel);
    pLevel->SetStringID(QStringLiteral("L"));
    pLevel->SetDisplayName(QStringLiteral("level"));
    // A finer level, which the stream stores as its first further node.
    auto pFiner = MakeLevel(Grid(1, 1));
    pLevel->m_pNextLevel.SetValue(pFiner.get(), kalvex::Attribute::tfSilent);
    const QByteArray aRecord = WrittenBytes([&](kalvex::Stream &s) { pLevel->Serialize(s); });
    const QByteArray aMesh = WrittenBytes([&](kalvex::Stream &s) { pLevel->XMesh::Serialize(s); });
    pLevel->m_pNextLevel.SetValue(nullptr, kalvex::Attribute::tfSilent);

    ByteWriter e;
    e.I32(1).I32(4);                   // 1, 2: planned face and vertex counts
    e.Text(pLevel->TempFilePrefix());  // 3
    e.U8(1);                           // 4: absolute
    e.Bytes(aMesh);                    // 5
    e.Text(QStringLiteral("L")).Text(QStringLiteral("level")).I32(0); // 6: node part, no added attributes,
    e.I32(-1).I32(-1).I32(-1).I32(-1); //    no parent, child or siblings,
    e.U8(0).U8(1);                     //    not locked, visible
    e.I32(0).I32(-1);                  // 7, 8: next is stored node 0, no previous level
    e.U8(0).U8(1).I32(7).I32(33);      // 10 to 13: reserved, stroke marks, applied mark, vertex bound
    e.I32(4);                          // 16: 4 CC positions
    for (int v = 0; v < 4; ++v)
        e.F32(float(v)).F32(0.5f).F32(-float(v));
    for (int i = 0; i < 4; ++i)        // 17: vertex, vertex index, face and face index file
        e.I32(6).Bytes(QByteArray("file ") + QByteArray::number(i));
    e.I32(0);                          // 19: obsolete store, empty
    e.I32(5);                          // 21: applied-down count
    e.I32(1).I32(0);                   // 23: symmetry table, the one face its own partner
    e.F32(0).F32(1).F32(0);            // 24: symmetry vector
    EXPECT_EQ(aRecord.toHex().toStdString(), e.Data().toHex().toStdString());
}

TEST(XSubdivisionLevelRecord, AnEmbeddedFileOf2GiBIsRefusedAndTheErrorPassesOn)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(1, 1));
    const QString sFaceFile = LevelTempFiles::FileName(pLevel->TempFileBase(), LevelTempFiles::fkFace);
    {
        // A sparse file: its length is 2^31 without 2 GiB being written.
        QFile cFile(sFaceFile);
        ASSERT_TRUE(cFile.resize(int64_t(1) << 31));
    }
    XStream cStream;
    cStream.Open(cFixture.m_cTemp.filePath(QStringLiteral("big.kvx")), true);
    ExpectError([&] { pLevel->Serialize(cStream); }, QStringLiteral("Unable to write temporary file %1").arg(sFaceFile));
    cStream.Close();
    QFile::resize(sFaceFile, 0);
}
