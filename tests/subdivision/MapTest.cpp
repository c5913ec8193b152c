/*
 * Checks that a map of integer pairs sorts by either member, remembers its sort mode and streams
 * itself in two record layouts. MapOf and PairsOf convert between maps and vectors so that whole
 * contents can be compared, while ByteWriter and PairBytes spell out the exact bytes. Reading
 * tests wrap those bytes in a data area with a chosen version, since the version selects the
 * layout: the mode precedes the pairs before 102 and follows them from 102 on. The last two tests
 * feed false counts and damaged bytes to the reader.
 */
#include "Map.h"

#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;
using General::IntPair;
using General::Map;

namespace {

// Filling through operator[] leaves the mode at 0, whatever order the pairs are in, so a following
// Sort(1) or Sort(2) really sorts.
Map MapOf(const std::vector<IntPair> &aPairs)
{
    Map aMap(uint32_t(aPairs.size()));
    for (size_t i = 0; i < aPairs.size(); ++i)
        aMap[uint32_t(i)] = aPairs[i];
    return aMap;
}

std::vector<IntPair> PairsOf(const Map &aMap)
{
    return std::vector<IntPair>(aMap.begin(), aMap.end());
}

// The pairs as the stream's raw bytes: first then second, little-endian.
QByteArray PairBytes(const std::vector<IntPair> &aPairs)
{
    // Each pair takes 8 bytes: {4, 40} becomes 04 00 00 00 28 00 00 00.
    ByteWriter cOut;
    for (const IntPair &c : aPairs)
        cOut.I32(c.first).I32(c.second);
    return cOut.Data();
}

// Reads a map from a hand-built data area in the folder; an error, if one is raised, is
// discarded and reported.
bool ReadMap(const QTemporaryDir &cDir, const QByteArray &aData, int32_t iVersion, Map &aMap)
{
    const QString sFile = cDir.filePath(QStringLiteral("map.kvx"));
    SaveBytes(sFile, DataFixture(aData, iVersion).Build());
    XStream cStream;
    // Opening stands outside the try block, so only an error raised by Serialize turns into false.
    cStream.Open(sFile, false);
    try
    {
        aMap.Serialize(cStream);
        // True means only that the reader raised no error. A record with a changed pair value
        // still reads.
        return true;
    }
    catch (Error *pError)
    {
        pError->Discard();
        return false;
    }
}

} // namespace

void PrintTo(const IntPair &c, std::ostream *pOut)
{
    *pOut << "(" << c.first << ", " << c.second << ")";
}

TEST(Map, StartsUnsortedWithTheRequestedPairsUnderItsName)
{
    const Map aMap(3);
    EXPECT_EQ(aMap.SortMode(), 0);
    EXPECT_EQ(aMap.ItemCount(), 3u);
    EXPECT_STREQ(aMap.Name(), "unknown map");
    EXPECT_EQ(Map(0, "scratch").ItemCount(), 0u);
}

TEST(Map, SortOrdersByTheMemberOfTheMode)
{
    // The extremes would overflow a comparison by subtraction.
    const std::vector<IntPair> aPairs = {{5, -1}, {INT_MIN, 7}, {2, INT_MAX}, {INT_MAX, INT_MIN}, {-3, 0}};
    // Mode 1 compares the first members. Modes 2 and -4 both give the order by the second members,
    // yet SortMode returns the number exactly as it was passed.
    const struct
    {
        int32_t m_iMode;
        std::vector<IntPair> m_aExpected;
    } aCases[] = {
        {1, {{INT_MIN, 7}, {-3, 0}, {2, INT_MAX}, {5, -1}, {INT_MAX, INT_MIN}}},
        {2, {{INT_MAX, INT_MIN}, {5, -1}, {-3, 0}, {INT_MIN, 7}, {2, INT_MAX}}},
        {-4, {{INT_MAX, INT_MIN}, {5, -1}, {-3, 0}, {INT_MIN, 7}, {2, INT_MAX}}},
    };
    for (const auto &c : aCases)
    {
        Map aMap = MapOf(aPairs);
        aMap.Sort(c.m_iMode);
        EXPECT_EQ(aMap.SortMode(), c.m_iMode);
        EXPECT_EQ(PairsOf(aMap), c.m_aExpected) << "mode " << c.m_iMode;
    }
}

TEST(Map, SortingWithTheCurrentModeDoesNothing)
{
    Map aMap = MapOf({{3, 1}, {1, 3}, {2, 2}});
    aMap.Sort(0); // unsorted is the current mode: the order stays
    EXPECT_EQ(PairsOf(aMap), (std::vector<IntPair>{{3, 1}, {1, 3}, {2, 2}}));
    aMap.Sort(1);
    // Writing through operator[] does not reset the mode. The next Sort(1) therefore returns early
    // and the order stays 3, 2, 1.
    std::swap(aMap[0], aMap[2]);
    aMap.Sort(1); // already sorted by first as far as the map knows
    EXPECT_EQ(PairsOf(aMap), (std::vector<IntPair>{{3, 1}, {2, 2}, {1, 3}}));
    // The second members already run 1, 2, 3, so no pair moves, but the mode becomes 2. That
    // change is what lets the following Sort(1) do its work.
    aMap.Sort(2);
    EXPECT_EQ(PairsOf(aMap), (std::vector<IntPair>{{3, 1}, {2, 2}, {1, 3}}));
    aMap.Sort(1);
    EXPECT_EQ(PairsOf(aMap), (std::vector<IntPair>{{1, 3}, {2, 2}, {3, 1}}));
}

TEST(Map, SortingAnEmptyMapRecordsTheMode)
{
    Map aMap;
    // The mode has to be stored even with nothing to order, because it is part of the state that
    // Serialize writes.
    aMap.Sort(2);
    EXPECT_EQ(aMap.SortMode(), 2);
    EXPECT_EQ(aMap.ItemCount(), 0u);
}

TEST(Map, SerializeWritesACountedStoreThenTheMode)
{
    Map aMap = MapOf({{4, 40}, {-1, 10}});
    // Sorting by the second member puts {-1, 10} before {4, 40}. The record is then 4 bytes of
    // count, 16 of pairs and 4 of mode, 24 in all.
    aMap.Sort(2);
    const QByteArray aWritten = WrittenBytes([&](Stream &s) { aMap.Serialize(s); });
    EXPECT_EQ(aWritten, ByteWriter().I32(2).Bytes(PairBytes({{-1, 10}, {4, 40}})).I32(2).Data());

    Map aRead;
    QTemporaryDir cDir;
    ASSERT_TRUE(ReadMap(cDir, aWritten, Stream::s_iCurrentVersion, aRead));
    EXPECT_EQ(PairsOf(aRead), PairsOf(aMap));
    EXPECT_EQ(aRead.SortMode(), 2);
}

TEST(Map, SerializeReadsOlderLayouts)
{
    const struct
    {
        int32_t m_iVersion;
        QByteArray m_aData;
        std::vector<IntPair> m_aPairs;
        int32_t m_iMode;
    } aCases[] = {
        // Before 102: count, mode, raw pairs; a record of count 0 is just the two values.
        {80, ByteWriter().I32(0).I32(1).Data(), {}, 1},
        {80, ByteWriter().I32(2).I32(0).Bytes(PairBytes({{9, 8}, {7, 6}})).Data(), {{9, 8}, {7, 6}}, 0},
        {101, ByteWriter().I32(1).I32(2).Bytes(PairBytes({{-5, 5}})).Data(), {{-5, 5}}, 2},
        {102, ByteWriter().I32(1).Bytes(PairBytes({{3, 4}})).I32(1).Data(), {{3, 4}}, 1},
    };
    for (const auto &c : aCases)
    {
        // The map already holds three other pairs, so each read has to replace them; the record of
        // count 0 must leave none behind.
        Map aMap = MapOf({{1, 1}, {2, 2}, {3, 3}});
        OpenFixture cFile(DataFixture(c.m_aData, c.m_iVersion));
        aMap.Serialize(cFile.m_cStream);
        EXPECT_EQ(PairsOf(aMap), c.m_aPairs) << c.m_iVersion;
        EXPECT_EQ(aMap.SortMode(), c.m_iMode) << c.m_iVersion;
        // Reaching the end exactly shows that the reader consumed the whole record and used the
        // layout of its version. Versions 101 and 102 sit on either side of the switch.
        EXPECT_TRUE(cFile.m_cStream.Eof()) << c.m_iVersion;
    }
}

TEST(Map, SerializeReportsACountTheStreamCannotHold)
{
    LogCapture cLog;
    // One version from each layout, since the count is checked on both paths. The announced pairs
    // would fill 8000000000 bytes where the record holds 8.
    for (int32_t iVersion : {80, 505})
    {
        // One pair announced a billion times: corruption, before anything is allocated.
        const QByteArray aData = iVersion < 102 ? ByteWriter().I32(1000000000).I32(1).Bytes(PairBytes({{1, 2}})).Data()
                                                : ByteWriter().I32(1000000000).Bytes(PairBytes({{1, 2}})).I32(1).Data();
        OpenFixture cFile(DataFixture(aData, iVersion));
        Map aMap;
        try
        {
            aMap.Serialize(cFile.m_cStream);
            // Reached only if Serialize returns normally; without this line a missing error could
            // go unnoticed.
            ADD_FAILURE() << "no corruption reported at version " << iVersion;
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
            pError->Discard();
        }
        EXPECT_EQ(aMap.Capacity(), 0u) << iVersion;
    }
}

// A bounded mutation run of the reader (meant for the ASan/UBSan build): damaged records
// either read or raise an error, and never produce more pairs than the bytes hold.
TEST(Map, SerializeSurvivesDamagedRecords)
{
    LogCapture cLog;
    const QByteArray aPairs = PairBytes({{1, 2}, {3, 4}, {-5, 6}});
    const std::pair<int32_t, QByteArray> aSeeds[] = {
        {505, ByteWriter().I32(3).Bytes(aPairs).I32(1).Data()},
        {80, ByteWriter().I32(3).I32(1).Bytes(aPairs).Data()},
    };
    QTemporaryDir cDir;
    // The fixed seed repeats the same sequence of damage in each execution, so a failing run can
    // be reproduced.
    std::mt19937 cRandom(1234);
    for (const auto &[iVersion, aSeed] : aSeeds)
        for (int iRun = 0; iRun < 300; ++iRun)
        {
            QByteArray aData = aSeed;
            const int iEdits = 1 + int(cRandom() % 4);
            for (int i = 0; i < iEdits; ++i)
            {
                // An edit overwrites a byte, cuts the data to a shorter length, possibly 0, or
                // appends a byte. Up to four edits add up within a run.
                switch (cRandom() % 3)
                {
                case 0:
                    aData[int(cRandom() % aData.size())] = char(cRandom());
                    break;
                case 1:
                    aData.truncate(int(cRandom() % aData.size()));
                    break;
                default:
                    aData.append(char(cRandom()));
                    break;
                }
                // The next edit takes a remainder by the size, which would divide by zero on an
                // empty array.
                if (aData.isEmpty())
                    aData.append('\0');
            }
            Map aMap;
            if (ReadMap(cDir, aData, iVersion, aMap))
            {
                // An intact record has 4 + 24 + 4 = 32 bytes, so at most 4 pairs could pass this
                // bound. The product is formed in 64 bits so that a huge count cannot wrap to a
                // small number.
                EXPECT_LE(uint64_t(aMap.ItemCount()) * 8, uint64_t(aData.size()));
            }
        }
}
