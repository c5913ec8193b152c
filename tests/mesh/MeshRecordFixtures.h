#pragma once
// Hand-built mesh records of every layout, for the serialisation tests and the fuzz corpus.
// The bytes are laid out here from the record's description, row by row, with no code of the
// mesh itself, so that the reader is checked against an independent writer. The checked-in
// fixture files in data/ are this generator's output; a test keeps the two equal.

#include "TC.h"
#include "Vertex.h"
#include "objectmodel/StreamFixtures.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace kalvex::test {

struct PolygonSpec
{
    std::vector<uint32_t> m_aCorners;
    std::vector<uint32_t> m_aNeighbours;
    std::vector<uint32_t> m_aTCIndices;
};

/// The content of one mesh record and the versions it is written for.
struct MeshRecordLayout
{
    int32_t m_iVersion = 505;
    /// The file version of "XMesh" in the class table of files from 502 on; -1 lists no entry.
    int32_t m_iClassVersion = 4;
    QString m_sStringID;
    QString m_sDisplayName;

    bool m_bTriangles = false;
    uint32_t m_iComponents = 0xD7;
    std::vector<Vertex> m_aVertices;
    std::vector<uint32_t> m_aIndices;   ///< sides per face
    std::vector<uint32_t> m_aTCI;       ///< sides per face
    std::vector<uint32_t> m_aAdjacency; ///< sides per face
    std::vector<uint8_t> m_aStates;     ///< 1 per face; its size is the face count
    std::vector<uint32_t> m_aFaceIDs;   ///< 1 per face
    std::vector<TC> m_aTC;
    uint32_t m_iRecordedTCCount = 0;
    bool m_bAdjacencyValid = false;
    bool m_bNormalsValid = false;
    uint32_t m_iCollectionID = 1;
    std::vector<uint32_t> m_aSymmetry;
    uint32_t m_iGenericFaceCount = 0;
    uint32_t m_iOpenEdgeCount = 0;
    uint32_t m_iHiddenFaceCount = 0;
    std::vector<int32_t> m_aFaceIndexTable;
    float m_aBox[6] = {0, 0, 0, -1, -1, -1}; ///< low x, y, z, high x, y, z
    int32_t m_iOctreeCubes = 0;
    uint32_t m_iSelectedFaceCount = 0;
    uint32_t m_iFrozenVertexCount = 0;
    bool m_bOwnerVisible = true;
    bool m_bOwnerLocked = false;
    QString m_sOwnerName;
    std::vector<PolygonSpec> m_aPolygons;
    std::vector<TC> m_aUnsmoothedTCs;
    std::vector<uint32_t> m_aExternalIndices;
    uint32_t m_iPtexcanvasStatus = 0;
    bool m_bPtexUVLayout = false;

    /// The face count the record states, when it is not the number of state bytes.
    int64_t m_iStatedFaceCount = -1;

    uint32_t FaceCount() const { return uint32_t(m_aStates.size()); }
    uint32_t StatedFaceCount() const { return m_iStatedFaceCount < 0 ? FaceCount() : uint32_t(m_iStatedFaceCount); }
    unsigned SideCount() const { return m_bTriangles ? 3 : 4; }
    /// The class version the reader sees: files before 502 have no class table.
    int32_t ReaderClassVersion() const { return m_iVersion > 501 ? m_iClassVersion : -1; }
};

/// Bytes of one octree cube record at a version.
inline int OctreeCubeSize(int32_t v)
{
    if (v < 3)
        return 76;
    if (v == 3)
        return 77;
    return v < 218 ? 85 : 84;
}

/// The octree record of versions 1 to 299: three words, the cubes (filler bytes), and from
/// version 5 two bytes.
inline QByteArray OctreeRecord(int32_t v, int32_t iCubes)
{
    ByteWriter cOut;
    cOut.I32(7).I32(3).I32(iCubes);
    for (int32_t c = 0; c < iCubes; ++c)
        cOut.Bytes(QByteArray(OctreeCubeSize(v), char(0x5A)));
    if (v >= 5)
        cOut.U8(0x11).U8(0x22);
    return cOut.Data();
}

namespace meshrecord {

template <class T>
void Counted(ByteWriter &cOut, const std::vector<T> &aItems)
{
    cOut.I32(int32_t(aItems.size()));
    if (!aItems.empty())
        cOut.Raw(aItems.data(), int(aItems.size() * sizeof(T)));
}

inline uint32_t CornerWord(uint32_t iIndex, bool bFlag0, bool bFlag1)
{
    return iIndex | (bFlag0 ? 0x80000000u : 0) | (bFlag1 ? 0x40000000u : 0);
}

// The face states of a stored record: visible 0x02, selected 0x01, active 0x08, mapped 0x10.
inline void StoredFace(ByteWriter &cOut, const MeshRecordLayout &s, uint32_t f)
{
    const unsigned n = s.SideCount();
    const uint8_t iState = s.m_aStates[f];
    const bool bVisible = iState & 0x02, bSelected = iState & 0x01, bActive = iState & 0x08, bMapped = iState & 0x10;
    cOut.I32(0).I32(int32_t(s.m_aFaceIDs[f])).I32(0).I32(0);
    if (n == 4)
    {
        const bool aFlags[4] = {bVisible, bSelected, bActive, bMapped};
        for (unsigned k = 0; k < 4; ++k)
            cOut.I32(int32_t(CornerWord(s.m_aIndices[4 * f + k], aFlags[k], true)));
    }
    else
    {
        cOut.I32(int32_t(CornerWord(s.m_aIndices[3 * f], bVisible, bActive)));
        cOut.I32(int32_t(CornerWord(s.m_aIndices[3 * f + 1], bSelected, bMapped)));
        cOut.I32(int32_t(CornerWord(s.m_aIndices[3 * f + 2], true, true)));
    }
    for (unsigned k = 0; k < n; ++k)
        cOut.I32(int32_t(s.m_aAdjacency[n * f + k]));
    for (unsigned k = 0; k < n; ++k)
        cOut.I32(int32_t(s.m_aTCI[n * f + k]));
    if (n == 3)
        cOut.I32(0);
}

// A null node reference in a file of the version.
inline void NullReference(ByteWriter &cOut, int32_t v)
{
    if (v < 503)
        cOut.Text(QString());
    cOut.I32(-1);
}

} // namespace meshrecord

/// The mesh record, row by row.
inline QByteArray MeshRecordBytes(const MeshRecordLayout &s)
{
    const int32_t v = s.m_iVersion;
    const int32_t c = s.ReaderClassVersion();
    ByteWriter cOut;

    // Topology part: face count and node part from 300, components from 330, type.
    if (v >= 300)
    {
        cOut.I32(int32_t(s.StatedFaceCount()));
        cOut.Bytes(NodePart(s.m_sStringID, s.m_sDisplayName, v > 501 ? 2 : -1));
    }
    if (v >= 330)
        cOut.I32(int32_t(s.m_iComponents));
    cOut.I32(s.m_bTriangles ? 0 : 1);

    cOut.I32(int32_t(s.m_aVertices.size()));
    if (v < 300)
        cOut.I32(int32_t(s.StatedFaceCount()));
    cOut.I32(int32_t(s.m_iRecordedTCCount));
    cOut.U8(s.m_bAdjacencyValid).U8(s.m_bNormalsValid);
    cOut.I32(int32_t(s.m_iCollectionID));
    if (v >= 76)
        meshrecord::Counted(cOut, s.m_aSymmetry);
    if (v >= 47)
        cOut.I32(int32_t(s.m_iGenericFaceCount));
    if (v >= 30)
        cOut.I32(int32_t(s.m_iOpenEdgeCount));
    if (v >= 8 && v < 30)
        cOut.U8(s.m_bOwnerVisible);
    if (v >= 8)
    {
        cOut.I32(int32_t(s.m_iHiddenFaceCount));
        meshrecord::Counted(cOut, s.m_aFaceIndexTable);
    }

    if (v >= 300)
    {
        cOut.I32(16);
        meshrecord::Counted(cOut, s.m_aVertices);
        meshrecord::Counted(cOut, s.m_aTCI);
        meshrecord::Counted(cOut, s.m_aTC);
        if (v < 303)
        {
            // One 8-byte record per face, the state in its last byte.
            cOut.I32(int32_t(s.FaceCount()));
            for (const uint8_t iState : s.m_aStates)
                cOut.Bytes(QByteArray(7, char(0xEE))).U8(iState);
        }
        else
        {
            if (v < 337)
                meshrecord::Counted(cOut, std::vector<uint8_t>{0xAB, 0xCD, 0xEF});
            meshrecord::Counted(cOut, s.m_aStates);
        }
        meshrecord::Counted(cOut, s.m_aFaceIDs);
        if (v < 303)
            meshrecord::Counted(cOut, std::vector<uint32_t>{0xDEADBEEF, 0xFEEDFACE});
        meshrecord::Counted(cOut, s.m_aIndices);
        meshrecord::Counted(cOut, s.m_aAdjacency);
    }
    else
    {
        if (v >= 43)
            cOut.I32(int32_t(0xDEADBEEF));
        if (!s.m_aVertices.empty())
            cOut.Raw(s.m_aVertices.data(), int(s.m_aVertices.size() * sizeof(Vertex)));
        for (uint32_t f = 0; f < s.FaceCount(); ++f)
            meshrecord::StoredFace(cOut, s, f);
        if (s.m_iRecordedTCCount)
            cOut.Raw(s.m_aTC.data(), int(s.m_iRecordedTCCount * sizeof(TC)));
    }

    if (v >= 2 && v < 4)
        for (const float fValue : s.m_aBox)
            cOut.F32(fValue);
    if (v >= 4)
    {
        if (v < 218)
            cOut.U8(0);
        for (const float fValue : s.m_aBox)
            cOut.F32(fValue);
    }
    if (v >= 1 && v < 300)
        cOut.Bytes(OctreeRecord(v, s.m_iOctreeCubes));
    if (v >= 4 && v < 30)
        cOut.U8(0x77);
    if (v >= 7)
        cOut.I32(int32_t(s.m_iSelectedFaceCount));
    if (v >= 20 && v < 30)
    {
        cOut.U8(s.m_bOwnerLocked);
        cOut.Text(s.m_sOwnerName);
        cOut.I32(0x12345678);
    }
    if (v >= 31)
        cOut.I32(0);
    if (v > 336)
        cOut.I32(int32_t(s.m_iFrozenVertexCount));
    if (v >= 83)
        cOut.I32(int32_t(s.m_iFrozenVertexCount));
    if (v >= 210)
    {
        cOut.I32(int32_t(s.m_aPolygons.size()));
        for (const PolygonSpec &cPolygon : s.m_aPolygons)
        {
            meshrecord::Counted(cOut, cPolygon.m_aCorners);
            meshrecord::Counted(cOut, cPolygon.m_aNeighbours);
            meshrecord::Counted(cOut, cPolygon.m_aTCIndices);
        }
    }
    if (v >= 217)
        meshrecord::Counted(cOut, s.m_aUnsmoothedTCs);
    if (v > 367)
    {
        meshrecord::NullReference(cOut, v);
        meshrecord::NullReference(cOut, v);
    }
    if (c > 0)
        meshrecord::NullReference(cOut, v);
    if (c > 1)
        meshrecord::Counted(cOut, s.m_aExternalIndices);
    if (c > 2)
        cOut.I32(int32_t(s.m_iPtexcanvasStatus));
    if (c > 3)
        cOut.U8(s.m_bPtexUVLayout);
    return cOut.Data();
}

/// A whole stream file holding the record as the owner data: files from 502 list "Node" (file
/// version 2) and, unless the class version is -1, "XMesh" in their class table.
inline QByteArray MeshRecordFile(const MeshRecordLayout &s, const QByteArray &aTrailer = QByteArray())
{
    Fixture cFixture;
    cFixture.m_iVersion = s.m_iVersion;
    cFixture.m_aClasses.emplace_back(QStringLiteral("Node"), 2);
    if (s.m_iClassVersion >= 0)
        cFixture.m_aClasses.emplace_back(QStringLiteral("XMesh"), s.m_iClassVersion);
    cFixture.m_aOwnerData = MeshRecordBytes(s) + aTrailer;
    return cFixture.Build();
}

/// Vertex v of the sample meshes: position (v, 2v, 3v), stroke word 100 + v, normal
/// (0, 0, 32767), state 0x0100 × v.
inline Vertex SampleVertex(uint32_t v)
{
    Vertex cVertex;
    cVertex.x = float(v);
    cVertex.y = float(2 * v);
    cVertex.z = float(3 * v);
    cVertex.m_iStrokeID = 100 + v;
    cVertex.nz = 32767;
    cVertex.m_iState = uint16_t(0x0100 * v);
    return cVertex;
}

/// Two quads sharing the edge 1–2: (0, 1, 2, 3) and (1, 4, 5, 2), one texture coordinate per
/// vertex, valid adjacency, the second face selected.
inline MeshRecordLayout TwoQuads(int32_t iVersion)
{
    MeshRecordLayout s;
    s.m_iVersion = iVersion;
    for (uint32_t v = 0; v < 6; ++v)
    {
        s.m_aVertices.push_back(SampleVertex(v));
        s.m_aTC.emplace_back(float(v) * 0.125f, 1.0f - float(v) * 0.125f);
    }
    s.m_aIndices = {0, 1, 2, 3, 1, 4, 5, 2};
    s.m_aTCI = s.m_aIndices;
    // Quad 0 side 1 (1–2) meets quad 1 side 3 (2–1).
    s.m_aAdjacency = {0x80000000u, 4 * 1 + 3, 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u, 4 * 0 + 1};
    s.m_aStates = {0x1A, 0x1B};
    s.m_aFaceIDs = {40, 41};
    s.m_iRecordedTCCount = 6;
    s.m_bAdjacencyValid = true;
    s.m_bNormalsValid = true;
    s.m_iCollectionID = 9;
    s.m_aSymmetry = {0x80000001u, 0x00000000u};
    s.m_iGenericFaceCount = 2;
    s.m_iOpenEdgeCount = 6;
    s.m_iHiddenFaceCount = 1;
    s.m_aFaceIndexTable = {-1, 5};
    s.m_aBox[0] = 0;
    s.m_aBox[1] = 0;
    s.m_aBox[2] = 0;
    s.m_aBox[3] = 5;
    s.m_aBox[4] = 10;
    s.m_aBox[5] = 15;
    s.m_iOctreeCubes = 2;
    s.m_iSelectedFaceCount = 1;
    s.m_iFrozenVertexCount = 3;
    s.m_bOwnerVisible = false;
    s.m_bOwnerLocked = true;
    s.m_sOwnerName = QStringLiteral("owner");
    s.m_aUnsmoothedTCs = {TC(0.5f, 0.25f)};
    s.m_aExternalIndices = {10, 11, 12, 13, 14, 15};
    s.m_iPtexcanvasStatus = 2;
    s.m_bPtexUVLayout = true;
    return s;
}

/// A pentagon (0, 1, 2, 3, 4) as a fan of three triangles (the last two with the fake bit)
/// and one triangle (1, 5, 2) of its own across the pentagon's side 1–2, with the polygon list
/// of the two polygons.
inline MeshRecordLayout PentagonFan(int32_t iVersion)
{
    MeshRecordLayout s;
    s.m_iVersion = iVersion;
    s.m_bTriangles = true;
    for (uint32_t v = 0; v < 6; ++v)
    {
        s.m_aVertices.push_back(SampleVertex(v));
        s.m_aTC.emplace_back(float(v) * 0.125f, 0.5f);
    }
    s.m_aIndices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 1, 5, 2};
    s.m_aTCI = s.m_aIndices;
    // Triangle side k lies opposite corner k: triangle 0's side 0 (1–2) meets triangle 3's
    // side 1 (2–1), its side 1 (2–0) triangle 1's side 2 (0–2); triangle 1's side 1 (3–0)
    // meets triangle 2's side 2 (0–3); every other side is open.
    s.m_aAdjacency = {3 * 3 + 1, 3 * 1 + 2, 0x80000000u, 0x80000000u, 3 * 2 + 2, 3 * 0 + 1,
                      0x80000000u, 0x80000000u, 3 * 1 + 1, 0x80000000u, 3 * 0 + 0, 0x80000000u};
    s.m_aStates = {0x1A, 0x1E, 0x1E, 0x1A};
    s.m_aFaceIDs = {1, 2, 3, 4};
    s.m_iRecordedTCCount = 6;
    s.m_bAdjacencyValid = true;
    s.m_iCollectionID = 3;
    s.m_iGenericFaceCount = 2;
    s.m_iOpenEdgeCount = 5;
    s.m_aPolygons = {{{0, 1, 2, 3, 4}, {0xFFFFFFFFu, 16 * 1 + 2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, {0, 1, 2, 3, 4}},
                     {{1, 5, 2}, {0xFFFFFFFFu, 0xFFFFFFFFu, 16 * 0 + 1}, {1, 5, 2}}};
    s.m_iOctreeCubes = 1;
    return s;
}

} // namespace kalvex::test
