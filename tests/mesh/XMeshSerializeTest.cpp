// The mesh stream record: round trips in the newest layout, a golden byte image, the
// checked-in fixtures of the old layouts, the memory-shortage path, corrupt records and a
// bounded mutation run over the fixtures.
#include "mesh/XMesh.h"

#include "Error.h"
#include "objectmodel/StreamHooks.h"

#include "MeshRecordFixtures.h"
#include "MeshTestSupport.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The concrete mesh with its face and vertex stores in view; face selection recorded.
class InspectableXMesh : public XMesh
{
public:
    InspectableXMesh() : Mesh(typeQuad) {}

    const Store<unsigned char> &TempStates() const { return m_aFaceTempState; }
    const Store<unsigned char> &States() const { return m_aFaceState; }
    const Store<unsigned int> &Indices() const { return m_aIndices; }
    const Store<Vertex> &Vertices() const { return m_aVertices; }
    const Store<TC> &Coordinates() const { return m_aTC; }

    struct SelectCall
    {
        unsigned m_iFace;
        bool m_bSelected, m_bUpdateVertices, m_bForceVertices;
    };
    // Records the call and clears the bit; the vertex side of a selection is not this test's.
    void SetFaceSelected(unsigned iFace, bool bSelected, bool bUpdateVertices, bool bForceVertices) override
    {
        m_aSelectCalls.push_back({iFace, bSelected, bUpdateVertices, bForceVertices});
        SetStateBit(iFace, stateSelected, bSelected);
    }
    std::vector<SelectCall> m_aSelectCalls;
};

template <class T>
std::vector<T> Items(const Store<T> &aStore)
{
    return std::vector<T>(aStore.begin(), aStore.end());
}

template <class T>
void Fill(Store<T> &aStore, const std::vector<T> &aItems)
{
    ASSERT_TRUE(aStore.SetItemCount(uint32_t(aItems.size()), false));
    std::copy(aItems.begin(), aItems.end(), aStore.begin());
}

// Gives the mesh the content of the record.
void FillMesh(XMesh &m, const MeshRecordLayout &s)
{
    if (s.m_bTriangles)
        m.SetType(Topology::typeTriangle);
    m.SetFaceCount(s.FaceCount());
    m.SetVertexCount(unsigned(s.m_aVertices.size()));
    m.SetTCCount(unsigned(s.m_aTC.size()));
    for (unsigned v = 0; v < s.m_aVertices.size(); ++v)
        m.VertexData(v) = s.m_aVertices[v];
    for (unsigned t = 0; t < s.m_aTC.size(); ++t)
        m.VertexTC(t) = s.m_aTC[t];
    const unsigned n = s.SideCount();
    for (unsigned f = 0; f < s.FaceCount(); ++f)
    {
        for (unsigned k = 0; k < n; ++k)
            if (n == 4)
            {
                m.SetQuadIndex(f, k, s.m_aIndices[4 * f + k]);
                m.SetQuadTCI(f, k, s.m_aTCI[4 * f + k]);
                m.SetQuadAdjacency(f, k, s.m_aAdjacency[4 * f + k]);
            }
            else
            {
                m.SetTriangleIndex(f, k, s.m_aIndices[3 * f + k]);
                m.SetTriangleTCI(f, k, s.m_aTCI[3 * f + k]);
                m.SetTriangleAdjacency(f, k, s.m_aAdjacency[3 * f + k]);
            }
        m.FaceState(f) = s.m_aStates[f];
        m.SetFaceTemp(f, true);
        m.SetFaceID(f, s.m_aFaceIDs[f]);
    }
    m.m_iRecordedTCCount = s.m_iRecordedTCCount;
    m.m_bAdjacencyValid = s.m_bAdjacencyValid;
    m.m_bNormalsValid = s.m_bNormalsValid;
    m.m_iCollectionID = s.m_iCollectionID;
    Fill(m.m_aSymmetry, s.m_aSymmetry);
    m.m_iGenericFaceCount = s.m_iGenericFaceCount;
    m.m_iOpenEdgeCount = s.m_iOpenEdgeCount;
    m.m_iHiddenFaceCount = s.m_iHiddenFaceCount;
    Fill(m.m_aFaceIndexTable, s.m_aFaceIndexTable);
    m.m_cBoundingBox = AxisAlignedBoundingBox(Vector(s.m_aBox[0], s.m_aBox[1], s.m_aBox[2]), Vector(s.m_aBox[3], s.m_aBox[4], s.m_aBox[5]));
    m.m_iSelectedFaceCount = s.m_iSelectedFaceCount;
    m.m_iFrozenVertexCount = s.m_iFrozenVertexCount;
    ASSERT_TRUE(m.m_aGenericFaces.SetItemCount(uint32_t(s.m_aPolygons.size()), false));
    for (size_t p = 0; p < s.m_aPolygons.size(); ++p)
    {
        Fill(m.m_aGenericFaces[uint32_t(p)].m_aCorners, s.m_aPolygons[p].m_aCorners);
        Fill(m.m_aGenericFaces[uint32_t(p)].m_aNeighbours, s.m_aPolygons[p].m_aNeighbours);
        Fill(m.m_aGenericFaces[uint32_t(p)].m_aTCIndices, s.m_aPolygons[p].m_aTCIndices);
    }
    Fill(m.m_aUnsmoothedTCs, s.m_aUnsmoothedTCs);
    Fill(m.m_aExternalIndices, s.m_aExternalIndices);
    m.m_iPtexcanvasStatus = s.m_iPtexcanvasStatus;
    m.m_bPtexUVLayout.SetValue(s.m_bPtexUVLayout, Attribute::tfSilent);
}

// What a fresh mesh holds after reading the record: the conversions of the old layouts.
MeshRecordLayout ExpectedAfterRead(const MeshRecordLayout &s)
{
    MeshRecordLayout e = s;
    const int32_t v = s.m_iVersion;
    const int32_t c = s.ReaderClassVersion();
    if (v < 330)
        e.m_iComponents = Topology::s_iDefaultComponents;
    if (v < 300)
    {
        // Old face records carry visible, selected, active and mapped; the other bits are those
        // of a new face (0x1A), none of which lies outside these four.
        for (uint8_t &iState : e.m_aStates)
            iState &= 0x1B;
        if (!s.m_iRecordedTCCount)
            e.m_aTC.clear();
    }
    if (v < 76)
        e.m_aSymmetry.clear();
    if (v < 47)
        e.m_iGenericFaceCount = s.FaceCount();
    if (v < 30)
        e.m_iOpenEdgeCount = 0;
    if (v < 8)
    {
        e.m_iHiddenFaceCount = 0;
        e.m_aFaceIndexTable.clear();
    }
    if (v < 2)
    {
        const float aEmpty[6] = {0, 0, 0, -1, -1, -1};
        std::copy(aEmpty, aEmpty + 6, e.m_aBox);
    }
    if (v < 31)
    {
        e.m_iSelectedFaceCount = 0;
        for (uint8_t &iState : e.m_aStates)
            iState &= ~Topology::stateSelected;
    }
    if (v < 47 && s.m_bTriangles)
        for (uint8_t &iState : e.m_aStates)
            iState &= ~Topology::stateFakeTriangle;
    if (v < 36)
    {
        for (Vertex &cVertex : e.m_aVertices)
            cVertex.m_iStrokeID = 0;
        std::fill(e.m_aFaceIDs.begin(), e.m_aFaceIDs.end(), 0u);
        e.m_iCollectionID = 1;
    }
    if (v < 83)
        e.m_iFrozenVertexCount = 0;
    if (v < 210)
        e.m_aPolygons.clear();
    if (v < 217)
        e.m_aUnsmoothedTCs.clear();
    if (c <= 1)
        e.m_aExternalIndices.clear();
    if (c <= 2)
        e.m_iPtexcanvasStatus = 0;
    if (c <= 3)
        e.m_bPtexUVLayout = false;
    return e;
}

void ExpectHolds(const InspectableXMesh &m, const MeshRecordLayout &e)
{
    EXPECT_EQ(m.Type(), e.m_bTriangles ? Topology::typeTriangle : Topology::typeQuad);
    ASSERT_EQ(m.FaceCount(), e.FaceCount());
    ASSERT_EQ(m.VertexCount(), e.m_aVertices.size());
    EXPECT_EQ(m.FaceComponents(), e.m_iComponents);
    EXPECT_EQ(m.m_iRecordedTCCount, e.m_iRecordedTCCount);
    EXPECT_EQ(m.m_bAdjacencyValid, e.m_bAdjacencyValid);
    EXPECT_EQ(m.m_bNormalsValid, e.m_bNormalsValid);
    EXPECT_EQ(m.m_iCollectionID, e.m_iCollectionID);
    EXPECT_EQ(Items(m.m_aSymmetry), e.m_aSymmetry);
    EXPECT_EQ(m.m_iGenericFaceCount, e.m_iGenericFaceCount);
    EXPECT_EQ(m.m_iOpenEdgeCount, e.m_iOpenEdgeCount);
    EXPECT_EQ(m.m_iHiddenFaceCount, e.m_iHiddenFaceCount);
    EXPECT_EQ(Items(m.m_aFaceIndexTable), e.m_aFaceIndexTable);

    ASSERT_EQ(m.Vertices().ItemCount(), e.m_aVertices.size());
    for (unsigned v = 0; v < e.m_aVertices.size(); ++v)
        EXPECT_EQ(std::memcmp(&m.VertexData(v), &e.m_aVertices[v], sizeof(Vertex)), 0) << "vertex " << v;
    EXPECT_EQ(Items(m.Coordinates()), e.m_aTC);
    const unsigned n = e.SideCount();
    for (unsigned f = 0; f < e.FaceCount(); ++f)
    {
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned i = n * f + k;
            EXPECT_EQ(n == 4 ? m.QuadIndex(f, k) : m.TriangleIndex(f, k), e.m_aIndices[i]) << f << "/" << k;
            EXPECT_EQ(n == 4 ? m.QuadTCI(f, k) : m.TriangleTCI(f, k), e.m_aTCI[i]) << f << "/" << k;
            EXPECT_EQ(n == 4 ? m.QuadAdjacency(f, k) : m.TriangleAdjacency(f, k), e.m_aAdjacency[i]) << f << "/" << k;
        }
        EXPECT_EQ(m.FaceState(f), e.m_aStates[f]) << "face " << f;
        EXPECT_FALSE(m.IsFaceTemp(f)) << "face " << f;
        EXPECT_EQ(m.FaceID(f), e.m_aFaceIDs[f]) << "face " << f;
    }
    EXPECT_EQ(m.TempStates().ItemCount(), e.FaceCount());
    EXPECT_EQ(m.m_cBoundingBox,
              AxisAlignedBoundingBox(Vector(e.m_aBox[0], e.m_aBox[1], e.m_aBox[2]), Vector(e.m_aBox[3], e.m_aBox[4], e.m_aBox[5])));
    EXPECT_EQ(m.m_iSelectedFaceCount, e.m_iSelectedFaceCount);
    EXPECT_EQ(m.m_iFrozenVertexCount, e.m_iFrozenVertexCount);
    ASSERT_EQ(m.m_aGenericFaces.ItemCount(), e.m_aPolygons.size());
    for (uint32_t p = 0; p < e.m_aPolygons.size(); ++p)
    {
        EXPECT_EQ(Items(m.m_aGenericFaces[p].m_aCorners), e.m_aPolygons[p].m_aCorners) << "polygon " << p;
        EXPECT_EQ(Items(m.m_aGenericFaces[p].m_aNeighbours), e.m_aPolygons[p].m_aNeighbours) << "polygon " << p;
        EXPECT_EQ(Items(m.m_aGenericFaces[p].m_aTCIndices), e.m_aPolygons[p].m_aTCIndices) << "polygon " << p;
    }
    EXPECT_EQ(Items(m.m_aUnsmoothedTCs), e.m_aUnsmoothedTCs);
    EXPECT_EQ(Items(m.m_aExternalIndices), e.m_aExternalIndices);
    EXPECT_EQ(m.m_iPtexcanvasStatus, e.m_iPtexcanvasStatus);
    EXPECT_EQ(m.m_bPtexUVLayout.Value(), e.m_bPtexUVLayout);
    EXPECT_EQ(m.ActiveLayer(), nullptr);
}

// A mesh with nothing in it, as every failed read leaves it.
void ExpectEmpty(const InspectableXMesh &m)
{
    EXPECT_EQ(m.FaceCount(), 0u);
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.TCCount(), 0u);
    EXPECT_EQ(m.Vertices().ItemCount(), 0u);
    EXPECT_EQ(m.Indices().ItemCount(), 0u);
    EXPECT_EQ(m.m_iGenericFaceCount, 0u);
    EXPECT_EQ(m.m_iHiddenFaceCount, 0u);
    EXPECT_EQ(m.m_iRecordedTCCount, 0u);
    EXPECT_EQ(m.m_aGenericFaces.ItemCount(), 0u);
    EXPECT_EQ(m.m_aSymmetry.ItemCount(), 0u);
}

constexpr int32_t s_iSentinel = 0x600DF00D;

QString DataPath(const QString &sName)
{
    return QStringLiteral(KALVEX_MESH_TEST_DATA "/") + sName;
}

// KALVEX_WRITE_MESH_FIXTURES=1 rewrites the checked-in files from the generator.
void CompareWithCheckedIn(const QString &sName, const QByteArray &aBytes)
{
    if (qEnvironmentVariableIsSet("KALVEX_WRITE_MESH_FIXTURES"))
    {
        ASSERT_TRUE(SaveBytes(DataPath(sName), aBytes));
    }
    const QByteArray aCheckedIn = LoadBytes(DataPath(sName));
    ASSERT_FALSE(aCheckedIn.isEmpty()) << sName.toStdString();
    EXPECT_EQ(aCheckedIn, aBytes) << sName.toStdString() << " differs from the generator's record";
}

struct ReadResult
{
    bool m_bRaised = false;   ///< an Error came out of Serialize
    bool m_bStreamError = false;
    bool m_bRestConsumed = false; ///< the sentinel after the record was read next
};

// Reads the first record of the file into the mesh. The file is written into one folder
// that all reads share, in memory where the system has such a folder: the mutation run
// writes thousands of files.
ReadResult ReadFile(const QByteArray &aFile, InspectableXMesh &m)
{
    static QTemporaryDir s_cDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kalvex-mesh-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/kalvex-mesh-XXXXXX"));
    const QString sPath = s_cDir.filePath(QStringLiteral("record.kvx"));
    EXPECT_TRUE(SaveBytes(sPath, aFile));
    ReadResult cResult;
    XStream cStream;
    try
    {
        // A damaged class table already fails the opening.
        cStream.Open(sPath, false);
        m.Serialize(cStream);
        cResult.m_bRestConsumed = cStream.ReadInt() == s_iSentinel;
    }
    catch (Error *pError)
    {
        cResult.m_bRaised = true;
        pError->Discard();
    }
    cResult.m_bStreamError = cStream.m_bError;
    return cResult;
}

QByteArray Sentinel()
{
    return ByteWriter().I32(s_iSentinel).Data();
}

QByteArray WriteMesh(XMesh &m)
{
    return WrittenBytes([&](Stream &cStream) { m.Serialize(cStream); });
}

// A written record as a whole file of the current version, as the stream writes it.
QByteArray WrittenFile(XMesh &m)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("mesh.kvx"));
    {
        XStream cStream;
        cStream.Open(sFile, true);
        m.Serialize(cStream);
        cStream.Write(&s_iSentinel, sizeof(s_iSentinel));
        EXPECT_TRUE(cStream.Close());
    }
    return LoadBytes(sFile);
}

MeshRecordLayout OneQuad()
{
    MeshRecordLayout s;
    for (uint32_t v = 0; v < 4; ++v)
    {
        s.m_aVertices.push_back(SampleVertex(v));
        s.m_aTC.emplace_back(float(v & 1), float(v >> 1));
    }
    s.m_aIndices = {0, 1, 3, 2};
    s.m_aTCI = {0, 1, 3, 2};
    s.m_aAdjacency = {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u};
    s.m_aStates = {0x1B};
    s.m_aFaceIDs = {7};
    s.m_iRecordedTCCount = 4;
    s.m_bAdjacencyValid = true;
    s.m_bNormalsValid = true;
    s.m_iCollectionID = 5;
    s.m_aSymmetry = {0xFFFFFFFFu};
    s.m_iGenericFaceCount = 1;
    s.m_iOpenEdgeCount = 4;
    s.m_aFaceIndexTable = {3};
    const float aBox[6] = {0, 0, 0, 3, 6, 9};
    std::copy(aBox, aBox + 6, s.m_aBox);
    s.m_iSelectedFaceCount = 1;
    s.m_iFrozenVertexCount = 2;
    s.m_aExternalIndices = {4, 5, 6, 7};
    s.m_iPtexcanvasStatus = 1;
    s.m_bPtexUVLayout = true;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The newest layout

TEST(XMeshSerialize, RoundTripRestoresEveryField)
{
    const MeshRecordLayout aCases[] = {TwoQuads(505), PentagonFan(505), OneQuad()};
    for (const MeshRecordLayout &s : aCases)
    {
        SCOPED_TRACE(s.m_bTriangles ? "triangles" : "quads");
        InspectableXMesh cWritten;
        FillMesh(cWritten, s);
        // Derived data that does not fit the vertices shows that nothing is recomputed.
        cWritten.m_cBoundingBox = AxisAlignedBoundingBox(Vector(-7, -7, -7), Vector(1, 2, 3));
        cWritten.m_bNormalsValid = false;
        MeshRecordLayout e = s;
        e.m_aBox[0] = e.m_aBox[1] = e.m_aBox[2] = -7;
        e.m_aBox[3] = 1;
        e.m_aBox[4] = 2;
        e.m_aBox[5] = 3;
        e.m_bNormalsValid = false;

        InspectableXMesh cRead;
        const ReadResult cResult = ReadFile(WrittenFile(cWritten), cRead);
        ASSERT_FALSE(cResult.m_bRaised);
        EXPECT_FALSE(cResult.m_bStreamError);
        EXPECT_TRUE(cResult.m_bRestConsumed);
        ExpectHolds(cRead, e);
    }
}

// Every row of the one-quad record, pinned byte for byte; the generator, laid out from the
// record's table, must give the same bytes.
TEST(XMeshSerialize, OneQuadGoldenImage)
{
    InspectableXMesh cMesh;
    MeshRecordLayout s = OneQuad();
    FillMesh(cMesh, s);
    s.m_sStringID = cMesh.StringID();
    s.m_sDisplayName = cMesh.DisplayName();
    const QByteArray aWritten = WriteMesh(cMesh);
    CompareWithCheckedIn(QStringLiteral("xmesh_one_quad_505.bin"), MeshRecordBytes(s));
    EXPECT_EQ(aWritten, LoadBytes(DataPath(QStringLiteral("xmesh_one_quad_505.bin"))));

    auto fWord = [&](qsizetype iAt) {
        uint32_t iValue;
        std::memcpy(&iValue, aWritten.constData() + iAt, 4);
        return iValue;
    };
    // Marker: after face count 4, node part, components 4, type 4, vertex count 4, TC count 4,
    // two flags, collection ID 4, symmetry 4 + 4, generic 4, open edges 4, hidden 4, face
    // index table 4 + 4.
    const qsizetype iMarker = 4 + NodePart(s.m_sStringID, s.m_sDisplayName, 2).size() + 4 + 4 + 4 + 4 + 2 + 4 + 8 + 4 + 4 + 4 + 8;
    EXPECT_EQ(fWord(iMarker), 16u);
    // The tail: polygon count 4, unsmoothed TCs 4, two renderers 4 + 4, active layer 4,
    // external indices 4 + 16, Ptexcanvas status 4, the flag 1 = 45 bytes; before it the
    // selected count, the reserved word and the frozen count twice.
    const qsizetype iTail = aWritten.size() - 45;
    EXPECT_EQ(fWord(iTail - 16), 1u);
    EXPECT_EQ(fWord(iTail - 12), 0u);
    EXPECT_EQ(fWord(iTail - 8), 2u);
    EXPECT_EQ(fWord(iTail - 4), 2u);
}

// Reading a count below the store's item count only lowers the count.
TEST(XMeshSerialize, SmallerCountKeepsTheCapacity)
{
    InspectableXMesh cWritten;
    FillMesh(cWritten, TwoQuads(505));
    const QByteArray aFile = WrittenFile(cWritten);

    InspectableXMesh cRead;
    cRead.SetVertexCount(100);
    cRead.SetFaceCount(50);
    const uint32_t iIndexCapacity = cRead.Indices().Capacity();
    ASSERT_FALSE(ReadFile(aFile, cRead).m_bRaised);
    EXPECT_EQ(cRead.Vertices().Capacity(), 100u);
    EXPECT_EQ(cRead.Vertices().ItemCount(), 6u);
    EXPECT_EQ(cRead.Indices().Capacity(), iIndexCapacity);
    EXPECT_EQ(cRead.Indices().ItemCount(), 8u);
}

// Large stores are read into blocks that are not set first, possibly blocks that a freed mesh
// left behind: every item must come from the file.
TEST(XMeshSerialize, LargeMeshReadWhereAFreedMeshWasHoldsTheFileItems)
{
    // 400 × 400 quads: 401² = 160 801 vertices (3.9 MB) and 640 000 corners (2.6 MB).
    constexpr unsigned iCells = 400, iPoints = iCells + 1;
    const auto fGrid = [&](InspectableXMesh &m, float fStep) {
        m.SetFaceCount(iCells * iCells);
        m.SetVertexCount(iPoints * iPoints);
        m.SetTCCount(iPoints * iPoints);
        SetGridVertices(m, iCells, fStep, true);
        SetGridCorners(m, iCells, true);
    };
    InspectableXMesh cWritten;
    fGrid(cWritten, 0.5f);
    const QByteArray aFile = WrittenFile(cWritten);
    {
        InspectableXMesh cOther;
        fGrid(cOther, 3.0f);
    }
    InspectableXMesh cRead;
    ASSERT_FALSE(ReadFile(aFile, cRead).m_bRaised);
    ASSERT_EQ(cRead.Vertices().ItemCount(), iPoints * iPoints);
    EXPECT_EQ(std::memcmp(cRead.Vertices().Items(), cWritten.Vertices().Items(), iPoints * iPoints * sizeof(Vertex)), 0);
    EXPECT_EQ(Items(cRead.Indices()), Items(cWritten.Indices()));
    ASSERT_EQ(cRead.Coordinates().ItemCount(), iPoints * iPoints);
    EXPECT_EQ(std::memcmp(cRead.Coordinates().Items(), cWritten.Coordinates().Items(), iPoints * iPoints * sizeof(TC)), 0);
}

// ---------------------------------------------------------------------------------------------
// The old layouts

namespace {

struct FixtureCase
{
    const char *m_pFile;
    MeshRecordLayout (*m_pMake)(int32_t);
    int32_t m_iVersion;
};

const FixtureCase s_aFixtures[] = {
    {"xmesh_v0000_quads.kvx", TwoQuads, 0},
    {"xmesh_v0002_quads.kvx", TwoQuads, 2},
    {"xmesh_v0004_triangles.kvx", PentagonFan, 4},
    {"xmesh_v0029_quads.kvx", TwoQuads, 29},
    {"xmesh_v0035_quads.kvx", TwoQuads, 35},
    {"xmesh_v0046_triangles.kvx", PentagonFan, 46},
    {"xmesh_v0250_quads.kvx", TwoQuads, 250},
    {"xmesh_v0301_quads.kvx", TwoQuads, 301},
    {"xmesh_v0310_triangles.kvx", PentagonFan, 310},
    {"xmesh_v0336_quads.kvx", TwoQuads, 336},
    {"xmesh_v0505_quads.kvx", TwoQuads, 505},
    {"xmesh_v0505_triangles.kvx", PentagonFan, 505},
};

QByteArray FixtureFile(const FixtureCase &c)
{
    return MeshRecordFile(c.m_pMake(c.m_iVersion), Sentinel());
}

} // namespace

TEST(XMeshSerialize, ReadsEveryOldLayout)
{
    for (const FixtureCase &c : s_aFixtures)
    {
        SCOPED_TRACE(c.m_pFile);
        const MeshRecordLayout s = c.m_pMake(c.m_iVersion);
        const QByteArray aFile = FixtureFile(c);
        CompareWithCheckedIn(QString::fromLatin1(c.m_pFile), aFile);

        InspectableXMesh cMesh;
        const ReadResult cResult = ReadFile(LoadBytes(DataPath(QString::fromLatin1(c.m_pFile))), cMesh);
        ASSERT_FALSE(cResult.m_bRaised);
        EXPECT_FALSE(cResult.m_bStreamError);
        // Octree, owner fields and dropped arrays are consumed: the next field follows.
        EXPECT_TRUE(cResult.m_bRestConsumed);
        ExpectHolds(cMesh, ExpectedAfterRead(s));

        // Below 31 every face is deselected through the virtual selection, vertices untouched.
        if (c.m_iVersion < 31)
        {
            ASSERT_EQ(cMesh.m_aSelectCalls.size(), s.FaceCount());
            for (unsigned f = 0; f < s.FaceCount(); ++f)
            {
                const InspectableXMesh::SelectCall &cCall = cMesh.m_aSelectCalls[f];
                EXPECT_EQ(cCall.m_iFace, f);
                EXPECT_FALSE(cCall.m_bSelected || cCall.m_bUpdateVertices || cCall.m_bForceVertices);
            }
        }
        else
            EXPECT_TRUE(cMesh.m_aSelectCalls.empty());
    }
}

// Without a class entry for the mesh, the rows of the class versions are absent and their
// members keep the constructor's values, whatever the mesh held before.
TEST(XMeshSerialize, NoClassEntryLeavesTheClassRowsAlone)
{
    MeshRecordLayout s = TwoQuads(505);
    s.m_iClassVersion = -1;
    InspectableXMesh cMesh;
    const ReadResult cResult = ReadFile(MeshRecordFile(s, Sentinel()), cMesh);
    ASSERT_FALSE(cResult.m_bRaised);
    EXPECT_TRUE(cResult.m_bRestConsumed);
    EXPECT_EQ(cMesh.m_aExternalIndices.ItemCount(), 0u);
    EXPECT_EQ(cMesh.m_iPtexcanvasStatus, 0u);
    EXPECT_FALSE(cMesh.m_bPtexUVLayout.Value());
    EXPECT_EQ(cMesh.ActiveLayer(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Failures

// A store that cannot be enlarged empties the mesh, marks the stream failed, tells the user and
// releases the held mouse button; the read ends there without an error.
TEST(XMeshSerialize, StoreShortageEmptiesTheMeshAndTellsTheUser)
{
    struct ShortageCase
    {
        const char *m_pName;
        MeshRecordLayout m_cSpec;
        uint64_t m_iHeadroom;
    };
    // Two quads: face stores 3 × 32 + 2 + 2 + 8 = 108 bytes, vertices 6 × 24 = 144 bytes.
    const ShortageCase aCases[] = {
        {"old layout, vertex store", TwoQuads(250), 120},
        {"old layout, face stores", TwoQuads(250), 16},
        {"newest layout, vertex store", TwoQuads(505), 32},
    };
    for (const ShortageCase &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        ServiceFixture cServices;
        cServices.m_cInterface.SetMouseButtonHeld(true);
        const QByteArray aFile = MeshRecordFile(c.m_cSpec, Sentinel());
        InspectableXMesh cMesh;
        ReadResult cResult;
        {
            MemoryLimitAbove cLimit(c.m_iHeadroom);
            cResult = ReadFile(aFile, cMesh);
        }
        EXPECT_FALSE(cResult.m_bRaised);
        EXPECT_TRUE(cResult.m_bStreamError);
        ExpectEmpty(cMesh);
        ASSERT_EQ(cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
        const RecordingApplication::MessageBoxCall &cBox = cServices.m_cApplication.m_aMessageBoxes[0];
        EXPECT_EQ(cBox.m_eType, Kernel::mtCritical);
        EXPECT_EQ(cBox.m_sTitle, detail::HookedApplicationTitle());
        EXPECT_EQ(cBox.m_sText, QStringLiteral("Not enough memory to (re)create mesh data!"));
        EXPECT_FALSE(cServices.m_cInterface.IsMouseButtonHeld());
    }
}

namespace {

struct CorruptCase
{
    const char *m_pName;
    std::function<void(MeshRecordLayout &)> m_fBreak;
    int32_t m_iVersion;
};

} // namespace

// Each broken record is reported through the stream, leaves an empty mesh and raises the
// stream's corruption error to the caller, which goes on with the rest of the file.
TEST(XMeshSerialize, CorruptRecordsAreReportedAndLeaveAnEmptyMesh)
{
    const CorruptCase aCases[] = {
        {"vertex index beyond the vertices", [](MeshRecordLayout &s) { s.m_aIndices[5] = 6; }, 505},
        {"vertex index beyond the vertices, old layout", [](MeshRecordLayout &s) { s.m_aIndices[5] = 6; }, 250},
        {"TC index beyond the coordinates", [](MeshRecordLayout &s) { s.m_aTCI[2] = 6; }, 505},
        {"valid adjacency beyond the sides", [](MeshRecordLayout &s) { s.m_aAdjacency[0] = 8; }, 505},
        {"index array shorter than the faces", [](MeshRecordLayout &s) { s.m_aIndices.pop_back(); }, 505},
        {"TC index array longer than the faces", [](MeshRecordLayout &s) { s.m_aTCI.push_back(0); }, 505},
        {"state array shorter than the faces",
         [](MeshRecordLayout &s) {
             s.m_aStates.pop_back();
             s.m_iStatedFaceCount = 2;
         },
         336},
        {"identifier array longer than the faces", [](MeshRecordLayout &s) { s.m_aFaceIDs.push_back(0); }, 505},
        {"faces without a vertex index store", [](MeshRecordLayout &s) { s.m_iComponents &= ~Topology::compIndices; }, 505},
        {"faces without a state store", [](MeshRecordLayout &s) { s.m_iComponents &= ~Topology::compState; }, 505},
        {"symmetry table of another length", [](MeshRecordLayout &s) { s.m_aSymmetry.push_back(0); }, 505},
        {"polygon list of another length", [](MeshRecordLayout &s) { s.m_iGenericFaceCount = 3; }, 505},
        {"polygon of two corners",
         [](MeshRecordLayout &s) {
             s.m_aPolygons[1].m_aCorners.pop_back();
             s.m_aPolygons[1].m_aNeighbours.pop_back();
             s.m_aPolygons[1].m_aTCIndices.pop_back();
         },
         505},
        {"polygon of seventeen corners",
         [](MeshRecordLayout &s) {
             s.m_aPolygons[0].m_aCorners.assign(17, 0);
             s.m_aPolygons[0].m_aNeighbours.assign(17, 0xFFFFFFFFu);
             s.m_aPolygons[0].m_aTCIndices.clear();
         },
         505},
        {"polygon neighbours of another length", [](MeshRecordLayout &s) { s.m_aPolygons[0].m_aNeighbours.pop_back(); }, 505},
        {"polygon corner beyond the vertices", [](MeshRecordLayout &s) { s.m_aPolygons[0].m_aCorners[4] = 6; }, 505},
    };
    for (const CorruptCase &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        MeshRecordLayout s = std::string_view(c.m_pName).find("polygon") != std::string_view::npos ? PentagonFan(c.m_iVersion)
                                                                                               : TwoQuads(c.m_iVersion);
        c.m_fBreak(s);
        InspectableXMesh cMesh;
        const ReadResult cResult = ReadFile(MeshRecordFile(s, Sentinel()), cMesh);
        EXPECT_TRUE(cResult.m_bRaised);
        EXPECT_TRUE(cResult.m_bStreamError);
        ExpectEmpty(cMesh);
    }
}

// Values that are never followed are accepted: TC indices not yet computed, and adjacency that
// is not marked valid (it is rebuilt before use).
TEST(XMeshSerialize, UnusedIndicesAreNotCorruption)
{
    MeshRecordLayout s = TwoQuads(505);
    s.m_aTCI[3] = 0x80000000u;
    s.m_bAdjacencyValid = false;
    s.m_aAdjacency[0] = 1000;
    InspectableXMesh cMesh;
    const ReadResult cResult = ReadFile(MeshRecordFile(s, Sentinel()), cMesh);
    EXPECT_FALSE(cResult.m_bRaised);
    ExpectHolds(cMesh, s);
}

// Counts that the stream cannot hold are refused before anything is sized for them; a record
// cut short anywhere is corruption.
TEST(XMeshSerialize, CountsBeyondTheStreamAreCorruption)
{
    auto fPatched = [](const QByteArray &aRecord, qsizetype iAt, uint32_t iValue) {
        QByteArray aBytes = aRecord;
        std::memcpy(aBytes.data() + iAt, &iValue, 4);
        return aBytes;
    };
    const QByteArray aNewest = MeshRecordBytes(TwoQuads(505));
    // Files before 502 end with their data, so a cut record meets the end of the file.
    const QByteArray aOld = MeshRecordBytes(TwoQuads(336));
    const std::pair<int32_t, QByteArray> aCases[] = {
        // Face count (the first word) of 2^30 quads: 2^32 corners do not fit in 32 bits.
        {505, fPatched(aNewest, 0, 0x40000000u)},
        // 1 million faces fit, but there are no stores for them.
        {505, fPatched(aNewest, 0, 1000000u)},
        // A symmetry table of 2^28 entries: its count follows face count 4, node part 12,
        // components 4, type 4, vertex count 4, TC count 4, two flags and collection ID 4: at 38.
        {505, fPatched(aNewest, 38, 0x10000000u)},
        {336, aOld.left(aOld.size() / 2)},
        {336, aOld.left(aOld.size() - 1)},
    };
    for (const auto &[iVersion, aData] : aCases)
    {
        Fixture cFixture;
        cFixture.m_iVersion = iVersion;
        cFixture.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("XMesh"), 4}};
        cFixture.m_aOwnerData = aData;
        InspectableXMesh cMesh;
        const ReadResult cResult = ReadFile(cFixture.Build(), cMesh);
        EXPECT_TRUE(cResult.m_bRaised) << iVersion << ", " << aData.size() << " bytes";
        ExpectEmpty(cMesh);
    }
}

// A deterministic mutation run over every fixture: every truncation, each 32-bit word set to
// extreme counts, and random byte changes. Each read either succeeds with a sound mesh or is
// reported and leaves an empty mesh; under the sanitizers no read strays outside its memory.
// KALVEX_MESH_MUTATION_ROUNDS multiplies the random part for longer runs off CI.
TEST(XMeshSerialize, MutatedFixturesNeverCrash)
{
    const int iRounds = std::max(1, qEnvironmentVariableIntValue("KALVEX_MESH_MUTATION_ROUNDS"));
    // Thousands of corruption reports: keep them in memory.
    LogCapture cLog;
    std::mt19937 cRandom(15);
    int iReads = 0, iRaised = 0;
    auto fRead = [&](const QByteArray &aFile) {
        NodeSweep cSweep;
        InspectableXMesh cMesh;
        const ReadResult cResult = ReadFile(aFile, cMesh);
        ++iReads;
        if (cResult.m_bRaised || cResult.m_bStreamError)
        {
            iRaised += cResult.m_bRaised;
            EXPECT_EQ(cMesh.FaceCount(), 0u);
            EXPECT_EQ(cMesh.VertexCount(), 0u);
            return;
        }
        // A record read in full is sound: every corner names a vertex.
        ASSERT_EQ(cMesh.Vertices().ItemCount(), cMesh.VertexCount());
        for (const unsigned iIndex : cMesh.Indices())
            ASSERT_LT(iIndex, cMesh.VertexCount());
    };
    for (const FixtureCase &c : s_aFixtures)
    {
        SCOPED_TRACE(c.m_pFile);
        const QByteArray aFile = FixtureFile(c);
        const qsizetype iData = c.m_iVersion > 504 ? 268 : 4;
        for (qsizetype iLength = iData; iLength < aFile.size(); ++iLength)
            fRead(aFile.left(iLength));
        for (qsizetype iAt = iData; iAt + 4 <= aFile.size(); iAt += 4)
            for (const uint32_t iValue : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u, 0x00000003u})
            {
                QByteArray aMutant = aFile;
                std::memcpy(aMutant.data() + iAt, &iValue, 4);
                fRead(aMutant);
            }
        for (int i = 0; i < 150 * iRounds; ++i)
        {
            QByteArray aMutant = aFile;
            const int iChanges = 1 + int(cRandom() % 4);
            for (int k = 0; k < iChanges; ++k)
                aMutant[iData + qsizetype(cRandom() % uint32_t(aFile.size() - iData))] = char(cRandom());
            fRead(aMutant);
        }
    }
    EXPECT_GT(iRaised, 0);
    RecordProperty("reads", iReads);
}
