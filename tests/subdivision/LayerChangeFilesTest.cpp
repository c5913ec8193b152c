/*
 * Writes a level's vertex file and vertex index file, applies a layer change to them and compares
 * the resulting bytes with records built by the same helpers. Each index pair ties a vertex to a
 * record; that record gains the vertex's layer offset times mask and weight, and is stamped with a
 * stroke id. The later tests cover missing, short, blocked and damaged files.
 */
#include "subdivision/LayerChangeFiles.h"

#include "objectmodel/StreamFixtures.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Differs from every stroke id in the hand-written records, so a record that was not stamped shows
// up in the comparison.
constexpr int32_t s_iMark = 7;

// One vertex record: position, stroke id and, on finer levels, 12 opaque bytes.
struct Record
{
    // Takes 16 bytes without the tail (three floats and an integer) and 28 with it; the record
    // size passed to Apply has to match.
    float x, y, z;
    int32_t m_iStroke;
    QByteArray m_aTail; // empty or 12 bytes
};

QByteArray RecordBytes(const std::vector<Record> &aRecords)
{
    ByteWriter cOut;
    for (const Record &c : aRecords)
        cOut.F32(c.x).F32(c.y).F32(c.z).I32(c.m_iStroke).Bytes(c.m_aTail);
    return cOut.Data();
}

QByteArray VertexRecordBytes(const std::vector<std::pair<int32_t, int32_t>> &aPairs)
{
    // A pair is 8 bytes, the vertex first and then the index of its record.
    ByteWriter cOut;
    for (const auto &[iVertex, iRecord] : aPairs)
        cOut.I32(iVertex).I32(iRecord);
    return cOut.Data();
}

// A level's vertex file and vertex index file in a folder of their own.
struct LevelFiles
{
    QString Vertices() const { return m_cDir.filePath(QStringLiteral("tmp0v.tmp")); }
    QString Indices() const { return m_cDir.filePath(QStringLiteral("tmp0vi.tmp")); }
    bool Apply(uint32_t iRecordSize, const std::vector<LayerVertexData> &aLayer, float fWeight) const
    {
        return detail::ApplyLayerChangeToFiles(Vertices(), Indices(), iRecordSize, aLayer.data(), uint32_t(aLayer.size()),
                                               fWeight, s_iMark);
    }

    // Deletes the folder with both files when the object goes out of scope, so each LevelFiles
    // starts without any files.
    QTemporaryDir m_cDir;
};

LayerVertexData Layer(uint32_t iVertex, Vector vDelta, float fMask = 1.0f)
{
    LayerVertexData c;
    c.m_vDelta = vDelta;
    c.m_fMask = fMask;
    c.m_iVertex = iVertex;
    return c;
}

// All twelve bytes differ, so a tail that is shifted, cut or overwritten cannot compare equal.
const QByteArray s_aTail = QByteArray::fromHex("0102030405060708090a0b0c");

} // namespace

TEST(LayerChangeFiles, AddsTheWeightedOffsetsAndStampsEveryNamedRecord)
{
    // Vertices 3, 5 and 9 own records 2, 0 and 1; the layer has records for 1, 5 and 9.
    const std::vector<LayerVertexData> aLayer = {Layer(1, Vector(100, 100, 100)), Layer(5, Vector(1, 2, 3), 0.5f),
                                                 Layer(9, Vector(-4, 0, 8), 0.25f)};
    // The same pairs in two orders must give the same file, so the result may not depend on the
    // index file being sorted. The layer records stay in ascending vertex order in both runs.
    const std::vector<std::pair<int32_t, int32_t>> aSorted = {{3, 2}, {5, 0}, {9, 1}};
    const std::vector<std::pair<int32_t, int32_t>> aShuffled = {{9, 1}, {3, 2}, {5, 0}};
    const struct
    {
        uint32_t m_iRecordSize;
        const char *m_pLayout;
    } aSizes[] = {{16, "lowest level"}, {28, "finer level"}};
    for (const auto &cSize : aSizes)
        for (const auto *pPairs : {&aSorted, &aShuffled})
        {
            SCOPED_TRACE(cSize.m_pLayout);
            const QByteArray aTail = cSize.m_iRecordSize == 28 ? s_aTail : QByteArray();
            LevelFiles cFiles;
            SaveBytes(cFiles.Vertices(), RecordBytes({{10, 10, 10, 1, aTail}, {20, 20, 20, 2, aTail}, {30, 30, 30, 3, aTail}}));
            // The index file ends in 4 stray bytes, which are ignored.
            SaveBytes(cFiles.Indices(), VertexRecordBytes(*pPairs) + QByteArray("\xff\xff\xff\x7f", 4));
            EXPECT_TRUE(cFiles.Apply(cSize.m_iRecordSize, aLayer, 2.0f));
            // Record 0 (vertex 5): + (2 × 0.5) × (1, 2, 3); record 1 (vertex 9): + (2 × 0.25) × (−4, 0, 8);
            // record 2 (vertex 3) has no layer record and only gets the stroke mark.
            EXPECT_EQ(LoadBytes(cFiles.Vertices()), RecordBytes({{11, 12, 13, s_iMark, aTail},
                                                                 {18, 20, 24, s_iMark, aTail},
                                                                 {30, 30, 30, s_iMark, aTail}}));
        }
}

TEST(LayerChangeFiles, WeightZeroChangesOnlyTheStrokeIDs)
{
    LevelFiles cFiles;
    SaveBytes(cFiles.Vertices(), RecordBytes({{1.5f, -2, 3, 0, s_aTail}}));
    // Vertex 4 has a layer record, so the position stays put because of the weight and not for
    // want of an offset.
    SaveBytes(cFiles.Indices(), VertexRecordBytes({{4, 0}}));
    EXPECT_TRUE(cFiles.Apply(28, {Layer(4, Vector(9, 9, 9))}, 0.0f));
    EXPECT_EQ(LoadBytes(cFiles.Vertices()), RecordBytes({{1.5f, -2, 3, s_iMark, s_aTail}}));
}

TEST(LayerChangeFiles, MissingRecordsReadAsZero)
{
    const std::vector<LayerVertexData> aLayer = {Layer(0, Vector(1, 1, 1)), Layer(1, Vector(2, 2, 2))};
    const struct
    {
        const char *m_pCase;
        bool m_bVertexFile;
        QByteArray m_aVertexBytes;
    } aCases[] = {
        {"missing vertex file", false, {}},
        {"empty vertex file", true, {}},
        {"one of two records", true, RecordBytes({{5, 5, 5, 9, {}}})},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pCase);
        LevelFiles cFiles;
        if (c.m_bVertexFile)
            SaveBytes(cFiles.Vertices(), c.m_aVertexBytes);
        // Two pairs call for two records, so the vertex file must grow to 32 bytes whatever it
        // held before.
        SaveBytes(cFiles.Indices(), VertexRecordBytes({{0, 0}, {1, 1}}));
        EXPECT_TRUE(cFiles.Apply(16, aLayer, 1.0f));
        // Only the third case has a stored record 0, at 5, which ends at 6. Everything else starts
        // from zero, so record 1 ends at 2 in all three cases.
        const float f = c.m_aVertexBytes.isEmpty() ? 0.0f : 5.0f;
        EXPECT_EQ(LoadBytes(cFiles.Vertices()), RecordBytes({{f + 1, f + 1, f + 1, s_iMark, {}}, {2, 2, 2, s_iMark, {}}}));
    }
}

TEST(LayerChangeFiles, AMissingOrEmptyIndexFileLeavesTheFilesAlone)
{
    const QByteArray aVertices = RecordBytes({{1, 2, 3, 4, {}}});
    for (bool bIndexFile : {false, true})
    {
        LevelFiles cFiles;
        SaveBytes(cFiles.Vertices(), aVertices);
        if (bIndexFile)
            SaveBytes(cFiles.Indices(), QByteArray());
        // Without pairs there is nothing to change, which counts as success. The vertex file must
        // not be cut to zero records, and a missing index file must not be created.
        EXPECT_TRUE(cFiles.Apply(16, {Layer(0, Vector(1, 1, 1))}, 1.0f));
        EXPECT_EQ(LoadBytes(cFiles.Vertices()), aVertices);
        EXPECT_EQ(QFileInfo::exists(cFiles.Indices()), bIndexFile);
    }
}

TEST(LayerChangeFiles, PairsNamingNoRecordAreSkipped)
{
    LevelFiles cFiles;
    SaveBytes(cFiles.Vertices(), RecordBytes({{0, 0, 0, 0, {}}, {0, 0, 0, 0, {}}, {0, 0, 0, 0, {}}}));
    // Three pairs: record indices −1 and 3 (one past the last) name nothing.
    SaveBytes(cFiles.Indices(), VertexRecordBytes({{1, -1}, {2, 1}, {3, 3}}));
    // Valid record indices are 0 to 2, so only vertex 2 reaches a record. Records 0 and 2 keep
    // stroke id 0 as well as their positions: a skipped pair does not stamp anything.
    EXPECT_TRUE(cFiles.Apply(16, {Layer(1, Vector(5, 5, 5)), Layer(2, Vector(1, 0, 0)), Layer(3, Vector(7, 7, 7))}, 1.0f));
    EXPECT_EQ(LoadBytes(cFiles.Vertices()), RecordBytes({{0, 0, 0, 0, {}}, {1, 0, 0, s_iMark, {}}, {0, 0, 0, 0, {}}}));
}

TEST(LayerChangeFiles, AFailedWriteKeepsTheOldFileAndIsLogged)
{
    // Has to exist before the change is applied, or the message would not be captured.
    LogCapture cLog;
    LevelFiles cFiles;
    // The vertex file's name is taken by a folder holding a file: no file can replace it.
    ASSERT_TRUE(QDir().mkpath(cFiles.Vertices()));
    SaveBytes(cFiles.Vertices() + QStringLiteral("/kept"), "old");
    SaveBytes(cFiles.Indices(), VertexRecordBytes({{0, 0}}));
    // The result is true even though the write fails, so the log message is what tells the
    // caller's user about it.
    EXPECT_TRUE(cFiles.Apply(16, {Layer(0, Vector(1, 1, 1))}, 1.0f));
    EXPECT_EQ(LoadBytes(cFiles.Vertices() + QStringLiteral("/kept")), QByteArray("old"));
    EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Cannot write the vertex file %1").arg(cFiles.Vertices())))
        << cLog.Text().toStdString();
}

// A bounded mutation run over damaged files (meant for the ASan/UBSan build): whatever the
// files hold, the vertex file comes out as one record per whole pair.
TEST(LayerChangeFiles, SurvivesDamagedFiles)
{
    // The fixed seed repeats the same runs each time, so the run number printed on failure is
    // enough to find the case again.
    std::mt19937 cRandom(99);
    auto RandomBytes = [&](int iMax) {
        QByteArray aBytes(int(cRandom() % uint32_t(iMax + 1)), '\0');
        // Most bytes are kept between 0 and 7, and the rest can take any value.
        for (char &c : aBytes)
            c = char(cRandom() % 4 == 0 ? cRandom() : cRandom() % 8);
        return aBytes;
    };
    LevelFiles cFiles;
    for (int iRun = 0; iRun < 250; ++iRun)
    {
        const QByteArray aIndices = RandomBytes(90);
        SaveBytes(cFiles.Indices(), aIndices);
        // The folder is shared by all runs, so the file is either overwritten or removed;
        // otherwise the output of the previous run would be the input of this one.
        if (cRandom() % 4)
            SaveBytes(cFiles.Vertices(), RandomBytes(200));
        else
            QFile::remove(cFiles.Vertices());
        std::vector<LayerVertexData> aLayer;
        // The vertex number grows by 0, 1 or 2 each time, so the layer is in ascending order but
        // may name a vertex twice. It may also be empty.
        for (uint32_t i = 0, iCount = cRandom() % 6, iVertex = 0; i < iCount; ++i, iVertex += cRandom() % 3)
            aLayer.push_back(Layer(iVertex, Vector(1, -1, 2), 0.5f));
        const uint32_t iRecordSize = cRandom() % 2 ? 16 : 28;
        ASSERT_TRUE(cFiles.Apply(iRecordSize, aLayer, 1.5f));
        // An empty index file leaves the vertex file as it was, so its size says nothing.
        // Otherwise stray bytes are dropped: 90 bytes hold 11 whole pairs, giving 176 or 308
        // bytes, and 1 to 7 bytes hold none, giving 0.
        if (!aIndices.isEmpty())
        {
            ASSERT_EQ(LoadBytes(cFiles.Vertices()).size(), aIndices.size() / 8 * int(iRecordSize)) << iRun;
        }
    }
}
