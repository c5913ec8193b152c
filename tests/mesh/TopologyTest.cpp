#include "Topology.h"

#include "MeshTestSupport.h"
#include "mesh/ParallelFill.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Gives every existing face values that name the face, so that a resize that moves or loses
// them shows. States avoid 0x1A, the state of new faces.
void MarkFaces(Topology &cTopology)
{
    for (unsigned f = 0; f < cTopology.FaceCount(); ++f)
    {
        SetFaceCorners(cTopology, f, 100);
        cTopology.FaceState(f) = static_cast<unsigned char>(0x01 | (f % 2 ? 0x04 : 0x08));
        cTopology.SetFaceTemp(f, true);
        cTopology.SetFaceID(f, 1000 + f);
    }
}

// Faces below iMarked carry MarkFaces' values; faces from there to the face count are new.
void ExpectFaces(const InspectableMesh &cMesh, unsigned iMarked, const char *pWhere)
{
    SCOPED_TRACE(pWhere);
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        if (f < iMarked)
        {
            for (unsigned k = 0; k < 4; ++k)
            {
                EXPECT_EQ(cMesh.QuadIndex(f, k), 100 * f + k);
                EXPECT_EQ(cMesh.QuadTCI(f, k), 200 * f + k);
                EXPECT_EQ(cMesh.QuadAdjacency(f, k), 300 * f + k);
            }
            EXPECT_EQ(cMesh.FaceState(f), 0x01 | (f % 2 ? 0x04 : 0x08)) << f;
            EXPECT_TRUE(cMesh.IsFaceTemp(f)) << f;
            EXPECT_EQ(cMesh.FaceID(f), 1000 + f);
        }
        else
        {
            EXPECT_EQ(cMesh.FaceState(f), 0x1A) << f;
            EXPECT_FALSE(cMesh.IsFaceTemp(f)) << f;
            EXPECT_EQ(cMesh.FaceID(f), 0u) << f;
        }
    }
}

} // namespace

TEST(Topology, NewTopologyOfEitherTypeHasNoFacesAndTheDefaultComponents)
{
    for (Topology::FaceType eType : {Topology::typeTriangle, Topology::typeQuad})
    {
        InspectableMesh cMesh(eType);
        EXPECT_EQ(cMesh.Type(), eType);
        EXPECT_EQ(cMesh.SideCount(), eType == Topology::typeTriangle ? 3u : 4u);
        EXPECT_EQ(cMesh.FaceCount(), 0u);
        EXPECT_EQ(cMesh.FaceComponents(), 215u);
        EXPECT_EQ(cMesh.AdjacencyCount(), 0u);
        EXPECT_EQ(cMesh.FaceStoreCapacities(), std::vector<uint32_t>(6, 0));
    }
    // Every type other than 0 is quads.
    InspectableMesh cOther;
    cOther.SetType(Topology::FaceType(7));
    EXPECT_EQ(cOther.SideCount(), 4u);
}

TEST(Topology, StoresAreRegisteredUnderTheirBlockNames)
{
    InspectableMesh cMesh;
    EXPECT_STREQ(cMesh.TCIndices().Name(), "topology TCI");
    EXPECT_STREQ(cMesh.Adjacency().Name(), "topology adjacency");
    EXPECT_STREQ(cMesh.Indices().Name(), "topology indices");
    EXPECT_STREQ(cMesh.States().Name(), "face state");
    EXPECT_STREQ(cMesh.TempStates().Name(), "face temp state");
    EXPECT_STREQ(cMesh.FaceIDs().Name(), "topology faceIDs");
}

TEST(Topology, SetFaceCountGrowsExactlyAndShrinksWithoutReallocating)
{
    // Each step marks the faces present, resizes, and checks counts, capacities and values.
    struct Step
    {
        unsigned m_iFaces;
        uint32_t m_iCornerCapacity; // 4 corners per face
        uint32_t m_iFaceCapacity;
    };
    const Step aSteps[] = {
        {3, 12, 3}, // 3 faces × 4 corners = 12 items
        {1, 12, 3}, // shrinking keeps every capacity and face 0
        {2, 8, 2},  // growing past the item count reallocates to exactly the new size
        {5, 20, 5}, // faces 0 and 1 keep their states, 2 to 4 start as 0x1A
        {0, 20, 5},
    };
    InspectableMesh cMesh(Topology::typeQuad);
    for (const Step &cStep : aSteps)
    {
        const unsigned iOld = cMesh.FaceCount();
        MarkFaces(cMesh);
        cMesh.SetFaceCount(cStep.m_iFaces);
        const std::string sWhere = std::to_string(iOld) + " -> " + std::to_string(cStep.m_iFaces);
        EXPECT_EQ(cMesh.FaceCount(), cStep.m_iFaces) << sWhere;
        const uint32_t iCorners = 4 * cStep.m_iFaces;
        EXPECT_EQ(cMesh.FaceStoreCounts(),
                  (std::vector<uint32_t>{iCorners, iCorners, iCorners, cStep.m_iFaces, cStep.m_iFaces, cStep.m_iFaces}))
            << sWhere;
        EXPECT_EQ(cMesh.FaceStoreCapacities(),
                  (std::vector<uint32_t>{cStep.m_iCornerCapacity, cStep.m_iCornerCapacity, cStep.m_iCornerCapacity,
                                         cStep.m_iFaceCapacity, cStep.m_iFaceCapacity, cStep.m_iFaceCapacity}))
            << sWhere;
        EXPECT_EQ(cMesh.AdjacencyCount(), iCorners);
        ExpectFaces(cMesh, std::min(iOld, cStep.m_iFaces), sWhere.c_str());
    }

    // SetType empties the topology and leaves the capacities alone.
    cMesh.SetFaceCount(5); // back to the capacity: no reallocation
    cMesh.SetType(Topology::typeTriangle);
    EXPECT_EQ(cMesh.FaceCount(), 0u);
    EXPECT_EQ(cMesh.Type(), Topology::typeTriangle);
    EXPECT_EQ(cMesh.FaceStoreCounts(), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(cMesh.FaceStoreCapacities(), (std::vector<uint32_t>{20, 20, 20, 5, 5, 5}));
}

TEST(Topology, SetFaceCountForOverwriteSizesAsSetFaceCountAndKeepsWhatIsNotTheCallers)
{
    // Growing from two marked faces to five: the stores as SetFaceCount sizes them; the vertex
    // indices (and with bTCIndices the TC indices) are the caller's to write, every other
    // per-face and per-corner value of the old faces stays and the new faces start as usual.
    for (const bool bTCIndices : {false, true})
    {
        SCOPED_TRACE(bTCIndices ? "with TC indices" : "vertex indices only");
        InspectableMesh cMesh(Topology::typeQuad);
        cMesh.SetFaceCount(2);
        MarkFaces(cMesh);
        cMesh.SetFaceCountForOverwrite(5, bTCIndices);
        EXPECT_EQ(cMesh.FaceCount(), 5u);
        EXPECT_EQ(cMesh.FaceStoreCounts(), (std::vector<uint32_t>{20, 20, 20, 5, 5, 5}));
        EXPECT_EQ(cMesh.FaceStoreCapacities(), (std::vector<uint32_t>{20, 20, 20, 5, 5, 5}));
        for (unsigned f = 0; f < 5; ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, 100 * f + k);
                if (bTCIndices)
                    cMesh.SetQuadTCI(f, k, 200 * f + k);
            }
        // The new faces' TC indices and adjacency are left as SetFaceCount leaves them.
        for (unsigned f = 2; f < 5; ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                if (!bTCIndices)
                    cMesh.SetQuadTCI(f, k, 200 * f + k);
                cMesh.SetQuadAdjacency(f, k, 300 * f + k);
            }
        ExpectFaces(cMesh, 2, "grown");
        // A lower count keeps the capacities and the faces, as SetFaceCount does.
        cMesh.SetFaceCountForOverwrite(3, bTCIndices);
        EXPECT_EQ(cMesh.FaceStoreCapacities(), (std::vector<uint32_t>{20, 20, 20, 5, 5, 5}));
        ExpectFaces(cMesh, 2, "shrunk");
    }
}

TEST(Topology, LargeGrowthClearsTheNewFacesMarksAndTempStatesWhateverTheStoresHeld)
{
    // 2.5 M faces: marks and temp states of more than 2 MB, whose whole pages are given back
    // instead of written. Shrinking keeps the capacity, so growing again finds the old bytes.
    constexpr unsigned iLarge = 2500000, iKept = 1001;
    InspectableMesh cMesh(Topology::typeQuad);
    cMesh.RemoveFaceComponent(Topology::FaceComponent(Topology::compTCI | Topology::compAdjacency));
    cMesh.SetFaceCount(iLarge);
    for (unsigned f = 0; f < iLarge; ++f)
    {
        cMesh.SetFaceID(f, f + 1);
        cMesh.SetFaceTemp(f, true);
    }
    cMesh.SetFaceCount(iKept);
    cMesh.SetFaceCount(iLarge);
    ASSERT_EQ(cMesh.FaceIDs().Capacity(), iLarge);
    unsigned iWrongIDs = 0, iWrongTemps = 0;
    for (unsigned f = 0; f < iLarge; ++f)
    {
        iWrongIDs += cMesh.FaceID(f) != (f < iKept ? f + 1 : 0u) ? 1 : 0;
        iWrongTemps += cMesh.IsFaceTemp(f) != (f < iKept) ? 1 : 0;
    }
    EXPECT_EQ(iWrongIDs, 0u);
    EXPECT_EQ(iWrongTemps, 0u);
}

TEST(Topology, UnbackedClearingZeroesExactlyItsRange)
{
    // Ranges below 2 MB are written; larger ones give their whole pages back and write the
    // parts of pages at their ends. The bytes around the range stay.
    const struct
    {
        size_t m_iOffset, m_iCount;
    } aCases[] = {{0, (size_t(2) << 20) - 1}, {0, size_t(2) << 20}, {1, (size_t(3) << 20) + 17}, {4095, size_t(5) << 20}, {8192, 8192}};
    std::vector<unsigned char> aBytes(size_t(6) << 20);
    for (const auto &c : aCases)
    {
        std::fill(aBytes.begin(), aBytes.end(), static_cast<unsigned char>(0xAB));
        detail::ClearBytesUnbacked(aBytes.data() + c.m_iOffset, c.m_iCount);
        size_t iWrong = 0;
        for (size_t i = 0; i < aBytes.size(); ++i)
            iWrong += aBytes[i] != (i >= c.m_iOffset && i < c.m_iOffset + c.m_iCount ? 0 : 0xAB) ? 1 : 0;
        EXPECT_EQ(iWrong, 0u) << c.m_iOffset << " + " << c.m_iCount;
    }
}

TEST(Topology, RefusedGrowthRestoresEveryStoreAndRaises)
{
    // Every headroom from nothing to enough: the refusal hits each store in turn, and each
    // time the face count and all six stores must be back at 2 faces with their values.
    LogCapture cLog;
    int iFailures = 0;
    bool bGrown = false;
    for (uint64_t iHeadroom = 0; !bGrown && iHeadroom < 1024; iHeadroom += 4)
    {
        InspectableMesh cMesh(Topology::typeQuad);
        cMesh.SetFaceCount(2);
        MarkFaces(cMesh);
        try
        {
            MemoryLimitAbove cLimit(iHeadroom);
            cMesh.SetFaceCount(5);
            bGrown = true;
            ExpectFaces(cMesh, 2, "grown");
        }
        catch (Error *pError)
        {
            ++iFailures;
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_EQ(pError->Message(), QStringLiteral("Not enough memory"));
            EXPECT_STREQ(pError->Function(), "kalvex::Topology::SetFaceCount");
            EXPECT_STREQ(pError->File(), "Mesh");
            pError->Discard();
            EXPECT_EQ(cMesh.FaceCount(), 2u) << iHeadroom;
            EXPECT_EQ(cMesh.FaceStoreCounts(), (std::vector<uint32_t>{8, 8, 8, 2, 2, 2})) << iHeadroom;
            ExpectFaces(cMesh, 2, "refused");
        }
    }
    EXPECT_TRUE(bGrown);
    // Six stores can each be the one refused.
    EXPECT_GE(iFailures, 6);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("==== Memory Blocks Begin ====")));
}

TEST(Topology, FaceCountWhoseCornersOverflowIsRefused)
{
    // 2^30 quads or 1431655766 triangles have more corners than 32 bits count; the corner
    // count must not wrap into a small allocation.
    for (const auto &cCase : {std::pair{Topology::typeQuad, 0x40000000u}, std::pair{Topology::typeTriangle, 0x55555556u}})
    {
        const auto eType = cCase.first;
        const unsigned iFaces = cCase.second;
        InspectableMesh cMesh(eType);
        cMesh.SetFaceCount(2);
        ExpectError([&] { cMesh.SetFaceCount(iFaces); }, QStringLiteral("Not enough memory"), "kalvex::Topology::SetFaceCount");
        EXPECT_EQ(cMesh.FaceCount(), 2u);
        EXPECT_EQ(cMesh.Indices().ItemCount(), 2 * cMesh.SideCount());
    }
}

TEST(Topology, RefusedComponentReleasesTheNewStoresAndRaises)
{
    const auto eNew = Topology::FaceComponent(Topology::compTCI | Topology::compFaceID | Topology::compState);
    LogCapture cLog;
    int iFailures = 0;
    bool bAdded = false;
    for (uint64_t iHeadroom = 0; !bAdded && iHeadroom < 1024; iHeadroom += 2)
    {
        InspectableMesh cMesh(Topology::typeQuad);
        cMesh.SetFaceCount(3);
        cMesh.RemoveFaceComponent(eNew);
        const uint32_t iBefore = cMesh.FaceComponents();
        try
        {
            MemoryLimitAbove cLimit(iHeadroom);
            cMesh.AddFaceComponent(eNew);
            bAdded = true;
            EXPECT_EQ(cMesh.FaceComponents(), 215u);
            EXPECT_EQ(cMesh.TCIndices().ItemCount(), 12u);
            for (unsigned f = 0; f < 3; ++f)
            {
                // New state bytes start as those of new faces.
                EXPECT_EQ(cMesh.FaceState(f), 0x1A);
                EXPECT_FALSE(cMesh.IsFaceTemp(f));
                EXPECT_EQ(cMesh.FaceID(f), 0u);
            }
        }
        catch (Error *pError)
        {
            ++iFailures;
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_EQ(pError->Message(), QStringLiteral("Not enough memory"));
            EXPECT_STREQ(pError->Function(), "kalvex::Topology::AddFaceComponent");
            EXPECT_STREQ(pError->File(), "Mesh");
            pError->Discard();
            EXPECT_EQ(cMesh.FaceComponents(), iBefore);
            EXPECT_EQ(cMesh.FaceStoreCapacities(), (std::vector<uint32_t>{0, 12, 12, 0, 0, 0})) << iHeadroom;
        }
    }
    EXPECT_TRUE(bAdded);
    EXPECT_GE(iFailures, 4);
}

TEST(Topology, RefusedAdjacencyCountAnswersFalse)
{
    InspectableMesh cMesh(Topology::typeQuad);
    cMesh.SetFaceCount(3);
    LogCapture cLog;
    MemoryLimitAbove cLimit(0);
    EXPECT_FALSE(cMesh.SetAdjacencyCount(40, true, false));
    EXPECT_EQ(cMesh.AdjacencyCount(), 12u);
    EXPECT_EQ(cMesh.Adjacency().Capacity(), 12u);
    // Without keep the store is emptied first and stays empty.
    EXPECT_FALSE(cMesh.SetAdjacencyCount(40, false, false));
    EXPECT_EQ(cMesh.AdjacencyCount(), 0u);
    // Lowering never needs memory.
    EXPECT_TRUE(cMesh.SetAdjacencyCount(0, true, false));
}

TEST(Topology, ComponentsDecideWhichStoresExist)
{
    InspectableMesh cMesh(Topology::typeQuad);
    cMesh.SetFaceCount(2);
    cMesh.RemoveFaceComponent(Topology::compAdjacency);
    EXPECT_EQ(cMesh.AdjacencyCount(), 0u);
    EXPECT_EQ(cMesh.Adjacency().Capacity(), 0u);
    EXPECT_EQ(cMesh.FaceComponents(), 215u & ~2u);

    cMesh.SetFaceCount(5);
    EXPECT_EQ(cMesh.AdjacencyCount(), 0u);
    EXPECT_EQ(cMesh.Adjacency().Capacity(), 0u);

    cMesh.AddFaceComponent(Topology::compAdjacency);
    EXPECT_EQ(cMesh.AdjacencyCount(), 20u); // 4 sides × 5 faces
    EXPECT_EQ(cMesh.FaceComponents(), 215u);

    // Removing an absent bit only releases an already empty store; adding a present one does nothing.
    cMesh.RemoveFaceComponent(Topology::compFaceID);
    cMesh.RemoveFaceComponent(Topology::compFaceID);
    EXPECT_EQ(cMesh.FaceIDs().Capacity(), 0u);
    const uint32_t iIndexCapacity = cMesh.Indices().Capacity();
    cMesh.AddFaceComponent(Topology::compIndices);
    EXPECT_EQ(cMesh.Indices().Capacity(), iIndexCapacity);
}

TEST(Topology, FaceStateAccessorsTouchOnlyTheirBit)
{
    InspectableMesh cMesh(Topology::typeTriangle);
    cMesh.SetFaceCount(2);
    struct Case
    {
        const char *m_pName;
        void (Topology::*m_pSet)(unsigned, bool);
        bool (Topology::*m_pIs)(unsigned) const;
        unsigned char m_iBit;
    };
    const Case aCases[] = {
        {"visible", &Topology::SetFaceVisible, &Topology::IsFaceVisible, 0x02},
        {"active", &Topology::SetFaceActive, &Topology::IsFaceActive, 0x08},
        {"mapped", &Topology::SetFaceMapped, &Topology::IsFaceMapped, 0x10},
        {"fake", &Topology::SetFakeTriangle, &Topology::IsFakeTriangle, 0x04},
    };
    for (const Case &c : aCases)
    {
        for (unsigned char iOthers : {0x00, 0xFF})
        {
            cMesh.FaceState(1) = iOthers;
            (cMesh.*c.m_pSet)(1, iOthers == 0);
            EXPECT_EQ(cMesh.FaceState(1), iOthers ^ c.m_iBit) << c.m_pName;
            EXPECT_EQ((cMesh.*c.m_pIs)(1), iOthers == 0) << c.m_pName;
        }
    }
    cMesh.FaceState(0) = 0x01;
    EXPECT_TRUE(cMesh.IsFaceSelected(0));

    // One past the last face: the fake bit reads false and is never written.
    cMesh.FaceState(1) = 0;
    EXPECT_FALSE(cMesh.IsFakeTriangle(cMesh.FaceCount()));
    cMesh.SetFakeTriangle(cMesh.FaceCount(), true);
    EXPECT_EQ(cMesh.FaceState(1), 0);
    EXPECT_FALSE(cMesh.IsFakeTriangle(cMesh.FaceCount()));

    cMesh.SetFaceTemp(0, true);
    cMesh.SetFaceTemp(1, true);
    cMesh.ClearFaceTempStates();
    EXPECT_FALSE(cMesh.IsFaceTemp(0));
    EXPECT_FALSE(cMesh.IsFaceTemp(1));
}

TEST(Topology, AdjacentFaceExistsOnlyWithTheTopBitClear)
{
    InspectableMesh cQuads(Topology::typeQuad);
    cQuads.SetFaceCount(1);
    InspectableMesh cTriangles(Topology::typeTriangle);
    cTriangles.SetFaceCount(1);
    const struct
    {
        uint32_t m_iValue;
        bool m_bAdjacent;
    } aCases[] = {{0, true}, {4 * 7 + 3, true}, {0x7FFFFFFF, true}, {0x80000000, false}, {0x80000001, false},
                  {0xC0000000, false}, {0xFFFFFFFE, false}, {0xFFFFFFFF, false}};
    for (const auto &c : aCases)
    {
        cQuads.SetQuadAdjacency(0, 2, c.m_iValue);
        EXPECT_EQ(cQuads.HasAdjacentQuad(0, 2), c.m_bAdjacent) << std::hex << c.m_iValue;
        EXPECT_EQ(cQuads.QuadAdjacency_ForcedInline(0, 2), c.m_iValue);
        cTriangles.SetTriangleAdjacency(0, 1, c.m_iValue);
        EXPECT_EQ(cTriangles.HasAdjacentTriangle(0, 1), c.m_bAdjacent) << std::hex << c.m_iValue;
    }
}

TEST(Topology, MoveToHandsOverTheStoresAndKeepsEachSidesComponents)
{
    InspectableMesh cSource(Topology::typeQuad);
    cSource.SetFaceCount(3);
    MarkFaces(cSource);
    InspectableMesh cTarget(Topology::typeTriangle);
    cTarget.SetFaceCount(7);
    cTarget.RemoveFaceComponent(Topology::compFaceID);
    const uint32_t iTargetComponents = cTarget.FaceComponents();
    const unsigned *pIndices = cSource.Indices().Items();

    cSource.MoveTo(&cTarget);

    EXPECT_EQ(cTarget.Type(), Topology::typeQuad);
    EXPECT_EQ(cTarget.FaceCount(), 3u);
    EXPECT_EQ(cTarget.FaceComponents(), iTargetComponents);
    EXPECT_EQ(cTarget.Indices().Items(), pIndices); // taken over, not copied
    EXPECT_EQ(cTarget.FaceStoreCounts(), (std::vector<uint32_t>{12, 12, 12, 3, 3, 3}));
    ExpectFaces(cTarget, 3, "moved");

    EXPECT_EQ(cSource.FaceCount(), 0u);
    EXPECT_EQ(cSource.FaceComponents(), 215u);
    EXPECT_EQ(cSource.FaceStoreCounts(), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(cSource.FaceStoreCapacities(), std::vector<uint32_t>(6, 0));
    // The target's stores keep their names.
    EXPECT_STREQ(cTarget.Indices().Name(), "topology indices");
}

TEST(Topology, CopyToDuplicatesTheStoresUpToTheirCapacity)
{
    InspectableMesh cSource(Topology::typeQuad);
    cSource.SetFaceCount(3);
    MarkFaces(cSource);
    cSource.SetFaceCount(1); // items of faces 1 and 2 stay within the capacity
    InspectableMesh cTarget(Topology::typeTriangle);
    cTarget.RemoveFaceComponent(Topology::compTCI);

    cSource.CopyTo(&cTarget);

    EXPECT_EQ(cTarget.Type(), Topology::typeQuad);
    EXPECT_EQ(cTarget.FaceCount(), 1u);
    EXPECT_EQ(cTarget.FaceComponents(), 215u & ~4u);
    EXPECT_EQ(cTarget.FaceStoreCounts(), (std::vector<uint32_t>{4, 4, 4, 1, 1, 1}));
    EXPECT_EQ(cTarget.FaceStoreCapacities(), (std::vector<uint32_t>{12, 12, 12, 3, 3, 3}));
    EXPECT_NE(cTarget.Indices().Items(), cSource.Indices().Items());
    // Beyond the count too: face 2's last corner and identifier.
    EXPECT_EQ(cTarget.Indices()[11], 203u);
    EXPECT_EQ(cTarget.FaceIDs()[2], 1002u);
    EXPECT_EQ(cSource.FaceCount(), 1u);
}

namespace {

// The three raw words that a topology streams, as a data fixture: count, node part, components, type.
QByteArray TopologyWords(int iVersion, uint32_t iCount, const QString &sStringID, uint32_t iComponents, int32_t iType)
{
    ByteWriter cOut;
    if (iVersion >= 300)
        cOut.I32(int32_t(iCount)).Bytes(NodePart(sStringID, QString(), -1));
    if (iVersion >= 330)
        cOut.I32(int32_t(iComponents));
    cOut.I32(iType);
    return cOut.Data();
}

} // namespace

TEST(Topology, SerializeRoundTripsTheCurrentVersion)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("topology.kvx"));
    {
        InspectableMesh cMesh(Topology::typeTriangle);
        cMesh.SetStringID(QStringLiteral("level"));
        cMesh.SetFaceCount(9);
        cMesh.RemoveFaceComponent(Topology::FaceComponent(Topology::compTCI | Topology::compFaceID));
        XStream cStream;
        cStream.Open(sFile, true);
        cMesh.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    InspectableMesh cLoaded(Topology::typeQuad);
    XStream cStream;
    cStream.Open(sFile, false);
    ASSERT_TRUE(cStream.IsValid());
    cLoaded.Serialize(cStream);
    EXPECT_EQ(cLoaded.FaceCount(), 9u);
    EXPECT_EQ(cLoaded.StringID(), QStringLiteral("level"));
    EXPECT_EQ(cLoaded.FaceComponents(), 215u & ~0x14u);
    EXPECT_EQ(cLoaded.Type(), Topology::typeTriangle);
    // The stores are the mesh record's business: loading the words sizes nothing.
    EXPECT_EQ(cLoaded.FaceStoreCapacities(), std::vector<uint32_t>(6, 0));
}

TEST(Topology, SerializeReadsOlderLayouts)
{
    struct Case
    {
        int m_iVersion;
        uint32_t m_iFaces;    // expected after loading
        const char *m_pStringID;
        uint32_t m_iComponents;
    };
    const Case aCases[] = {
        {299, 0, "", 215},     // the face type only
        {310, 5, "mesh", 215}, // face count, node part and type; no components yet
        {329, 6, "old", 215},
        {330, 7, "new", 0x85},
    };
    for (const Case &c : aCases)
    {
        OpenFixture cFile(DataFixture(TopologyWords(c.m_iVersion, c.m_iFaces, QString::fromLatin1(c.m_pStringID), 0x85,
                                                    Topology::typeTriangle),
                                      c.m_iVersion));
        InspectableMesh cMesh(Topology::typeQuad);
        cMesh.Serialize(cFile.m_cStream);
        EXPECT_EQ(cMesh.Type(), Topology::typeTriangle) << c.m_iVersion;
        EXPECT_EQ(cMesh.FaceCount(), c.m_iFaces) << c.m_iVersion;
        EXPECT_EQ(cMesh.StringID(), QString::fromLatin1(c.m_pStringID)) << c.m_iVersion;
        EXPECT_EQ(cMesh.FaceComponents(), c.m_iComponents) << c.m_iVersion;
        EXPECT_EQ(cMesh.FaceStoreCapacities(), std::vector<uint32_t>(6, 0)) << c.m_iVersion;
        EXPECT_TRUE(cFile.m_cStream.Eof()) << c.m_iVersion;
    }
}

TEST(Topology, RaisingSlotsNameTheOperationAndTheClass)
{
    InspectableMesh cMesh(Topology::typeQuad);
    Topology &cTopology = cMesh;
    const struct
    {
        const char *m_pOperation;
        std::function<void()> m_fCall;
    } aCases[] = {
        {"kalvex::Topology::FaceNormal", [&] { cTopology.FaceNormal(0); }},
        {"kalvex::Topology::SetFakeTriangleCount", [&] { cTopology.SetFakeTriangleCount(0); }},
        {"kalvex::Topology::SetFaceSelected", [&] { cTopology.SetFaceSelected(0, true, false, false); }},
        {"kalvex::Topology::SelectedFaceCount", [&] { cTopology.SelectedFaceCount(); }},
        {"kalvex::Topology::HasTShape", [&] { cTopology.HasTShape(); }},
        {"kalvex::Topology::SetHasTShape", [&] { cTopology.SetHasTShape(true); }},
    };
    for (const auto &c : aCases)
        ExpectNotOverridden(c.m_fCall, c.m_pOperation, "Mesh");
}
