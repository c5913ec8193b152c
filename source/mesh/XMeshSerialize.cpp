// The stream record of a concrete mesh: written in the newest layout, read in every layout the
// system has written. Reading trusts nothing of the file: every count is checked against the
// bytes the stream still holds before a store is sized for it, and the mesh read is checked as
// a whole before anything walks its faces. A record that fails either check is reported as
// corrupt and leaves an empty mesh; a store that cannot be enlarged leaves an empty mesh and
// tells the user.
#include "mesh/XMesh.h"

#include "Error.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "Stream.h"
#include "StoredQuad.h"
#include "StoredTriangle.h"
#include "SubdivisionLevel.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/LayerLevel.h"
#include "mesh/MeshRecordReader.h"
#include "mesh/Octree.h"
#include "mesh/StoreGrowth.h"
#include "objectmodel/StreamHooks.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

// Written as the first word of the data block; read and ignored.
constexpr uint32_t s_iLayoutMarker = 16;
// A texture-coordinate index that was not computed yet.
constexpr uint32_t s_iTCNotComputed = 0x80000000u;
// Old face records are read and written into the faces in blocks of this many.
constexpr uint32_t s_iFaceBlock = 4096;
// Versions 300 to 302 kept one 8-byte record per face; its last byte is the face state.
constexpr uint64_t s_iOldFaceRecord = 8;
// A polygon of the list holds at least its three array counts.
constexpr uint64_t s_iMinPolygonBytes = 3 * 4;
constexpr unsigned s_iMinPolygonSides = 3;

// Large index arrays are read and checked in pieces of this many items, while they are in
// the cache.
constexpr uint32_t s_iCheckChunk = 65536;

// A store of the mesh that cannot be enlarged while the record is read.
struct StoreShortage
{
};

// The scans have no early exit, so that they vectorise over millions of corners.
bool AnyIndexOutside(const unsigned *pIndices, uint32_t iCount, uint32_t iLimit)
{
    bool bOutside = false;
    for (uint32_t i = 0; i < iCount; ++i)
        bOutside |= pIndices[i] >= iLimit;
    return bOutside;
}

// A side's adjacency names a side of the topology or has its top bit set (no neighbour).
bool AnyAdjacencyOutside(const unsigned *pValues, uint32_t iCount, uint64_t iSides)
{
    bool bOutside = false;
    for (uint32_t i = 0; i < iCount; ++i)
        bOutside |= (pValues[i] >= iSides) & ((pValues[i] & Topology::s_iNoNeighbour) == 0);
    return bOutside;
}

bool AnyTCIndexOutside(const unsigned *pIndices, uint32_t iCount, uint32_t iTCCount)
{
    bool bOutside = false;
    for (uint32_t i = 0; i < iCount; ++i)
        bOutside |= (pIndices[i] >= iTCCount) & (pIndices[i] != s_iTCNotComputed);
    return bOutside;
}

} // namespace

/// Reads one mesh record into a mesh. Raises an `Error` (the stream's corruption report) for a
/// damaged record and `StoreShortage` for a store that cannot grow; the caller empties the mesh.
class XMesh::StreamRecord
{
public:
    StreamRecord(XMesh &cMesh, Stream &cStream) : m_cMesh(cMesh), m_cStream(cStream), m_cReader(cStream) {}

    void Read();
    static void Write(XMesh &cMesh, Stream &cStream);
    /// The mesh without faces, vertices, texture coordinates, polygons or tables, with the
    /// face components it had before the read.
    static void Empty(XMesh &cMesh, uint32_t iComponents);

private:
    bool Older(int iVersion) const { return m_cStream.IsOlderThan(iVersion); }
    bool Newer(int iVersion) const { return m_cStream.IsNewerThan(iVersion); }
    uint32_t U32() { return m_cReader.Value<uint32_t>(); }
    uint8_t U8() { return m_cReader.Value<uint8_t>(); }
    /// The geometry that owns the mesh, as a tree node: a level's owner is its parent.
    TreeNode *Owner() const { return m_cMesh.OwningGeometry() ? m_cMesh.Parent() : nullptr; }

    /// A counted array into a store: the store is sized for the count (emptied first when it
    /// must grow), then the items are read in one call.
    template <class T>
    void ReadCounted(Store<T> &aStore)
    {
        const uint32_t iCount = m_cReader.Count(sizeof(T));
        SizeForRead(aStore, iCount);
        m_cReader.Raw(aStore.Items(), uint64_t(iCount) * sizeof(T));
    }
    /// A counted array of indices, read in pieces that fOutside checks while they are fresh.
    template <class Check>
    void ReadCheckedIndices(Store<unsigned int> &aStore, Check fOutside)
    {
        const uint32_t iCount = m_cReader.Count(sizeof(unsigned int));
        SizeForRead(aStore, iCount);
        bool bOutside = false;
        for (uint32_t iFirst = 0; iFirst < iCount; iFirst += s_iCheckChunk)
        {
            const uint32_t iChunk = std::min(iCount - iFirst, s_iCheckChunk);
            m_cReader.Raw(aStore.Items() + iFirst, uint64_t(iChunk) * sizeof(unsigned int));
            bOutside |= fOutside(aStore.Items() + iFirst, iChunk);
        }
        if (bOutside)
            m_cReader.Corrupt();
    }
    template <class T>
    static void Size(Store<T> &aStore, uint32_t iCount)
    {
        if (!detail::GrowStore(aStore, iCount, false))
            throw StoreShortage();
    }
    /// `Size` for a store whose items all come from the stream next: they are not set first.
    /// A read that fails empties the mesh (`Empty`), so no unset item is ever seen.
    template <class T>
    static void SizeForRead(Store<T> &aStore, uint32_t iCount)
    {
        if (!detail::GrowStoreForOverwrite(aStore, iCount))
            throw StoreShortage();
    }
    void SetFaceCount(uint32_t iCount);

    void ReadDataBlockA(uint32_t iVertexCount);
    void ReadDataBlockB(uint32_t iVertexCount);
    template <class Record>
    void ReadStoredFaces();
    void ReadPolygons();
    /// The stores against the face count and each other; indices within their ranges.
    void CheckFaces(uint32_t iVertexCount);
    void CheckTables();

    XMesh &m_cMesh;
    /// Set when the vertex indices and the adjacency were checked while they were read.
    bool m_bCornersChecked = false;
    Stream &m_cStream;
    detail::MeshRecordReader m_cReader;
};

void XMesh::Serialize(Stream &cStream)
{
    if (cStream.IsStoring())
    {
        StreamRecord::Write(*this, cStream);
        return;
    }
    const uint32_t iComponents = FaceComponents();
    try
    {
        StreamRecord(*this, cStream).Read();
    }
    catch (StoreShortage &)
    {
        StreamRecord::Empty(*this, iComponents);
        cStream.SetError(true);
        detail::ApplicationServices::Current().MessageBox(
            Kernel::mtCritical, detail::HookedApplicationTitle(),
            QCoreApplication::translate("XMesh", "Not enough memory to (re)create mesh data!"));
        detail::InterfaceServices::Current().SetMouseButtonHeld(false);
    }
    catch (Error *)
    {
        // The stream reported the corruption; the caller goes on without this mesh.
        StreamRecord::Empty(*this, iComponents);
        cStream.SetError(true);
        throw;
    }
}

void XMesh::StreamRecord::Write(XMesh &cMesh, Stream &cStream)
{
    cMesh.Topology::Serialize(cStream);
    cStream << cMesh.m_iVertexCount << cMesh.m_iRecordedTCCount << cMesh.m_bAdjacencyValid << cMesh.m_bNormalsValid
            << cMesh.m_iCollectionID << cMesh.m_aSymmetry << cMesh.m_iGenericFaceCount << cMesh.m_iOpenEdgeCount
            << cMesh.m_iHiddenFaceCount << cMesh.m_aFaceIndexTable;

    // The data block; face temporary states are never written.
    cStream << s_iLayoutMarker << cMesh.m_aVertices << cMesh.m_aTCI << cMesh.m_aTC << cMesh.m_aFaceState << cMesh.m_aFaceID
            << cMesh.m_aIndices << cMesh.m_aAdjacency;

    cMesh.m_cBoundingBox.Serialize(cStream);
    // The frozen-vertex count goes twice: readers of versions up to 336 know only the second.
    cStream << cMesh.m_iSelectedFaceCount << uint32_t(0) << cMesh.m_iFrozenVertexCount << cMesh.m_iFrozenVertexCount;

    cStream << cMesh.m_aGenericFaces.ItemCount();
    for (const GenericFace &cFace : cMesh.m_aGenericFaces)
        cStream << cFace.m_aCorners << cFace.m_aNeighbours << cFace.m_aTCIndices;
    cStream << cMesh.m_aUnsmoothedTCs;
    cMesh.m_pWireBaseRenderer.Serialize(cStream);
    cMesh.m_pWireSubdRenderer.Serialize(cStream);

    const int iClassVersion = cStream.ClassVersion(XMesh::StaticClass());
    // The active sculpt layer travels as a node reference.
    if (iClassVersion > 0)
        cStream.WritePointer(cMesh.m_pActiveLayer);
    if (iClassVersion > 1)
        cStream << cMesh.m_aExternalIndices;
    if (iClassVersion > 2)
        cStream << cMesh.m_iPtexcanvasStatus;
    if (iClassVersion > 3)
        cMesh.m_bPtexUVLayout.Serialize(cStream);
}

void XMesh::StreamRecord::Empty(XMesh &cMesh, uint32_t iComponents)
{
    cMesh.m_iGenericFaceCount = 0;
    cMesh.m_iHiddenFaceCount = 0;
    cMesh.m_iRecordedTCCount = 0;
    cMesh.m_iVertexCount = 0;
    // Lowering the face count never allocates, whatever count the record left behind; the
    // stores of components the record switched off are emptied as well.
    cMesh.Topology::SetFaceCount(0);
    cMesh.m_iComponents = iComponents;
    cMesh.m_aIndices.SetItemCount(0);
    cMesh.m_aAdjacency.SetItemCount(0);
    cMesh.m_aTCI.SetItemCount(0);
    cMesh.m_aFaceState.SetItemCount(0);
    cMesh.m_aFaceTempState.SetItemCount(0);
    cMesh.m_aFaceID.SetItemCount(0);
    cMesh.m_aTC.Clear();
    // Freed, not only counted out: items of a read that stopped short were never set.
    cMesh.m_aVertices.Clear();
    // Nothing of a partly read record is kept.
    cMesh.m_aSymmetry.Clear();
    cMesh.m_aFaceIndexTable.Clear();
    cMesh.m_aGenericFaces.Clear();
    cMesh.m_aUnsmoothedTCs.Clear();
    cMesh.m_aExternalIndices.Clear();
    cMesh.m_iSelectedFaceCount = 0;
    cMesh.m_iOpenEdgeCount = 0;
    cMesh.m_iFrozenVertexCount = 0;
    cMesh.m_bAdjacencyValid = false;
    cMesh.m_bNormalsValid = false;
    cMesh.m_cBoundingBox.Reset();
}

void XMesh::StreamRecord::SetFaceCount(uint32_t iCount)
{
    try
    {
        m_cMesh.Topology::SetFaceCount(iCount);
    }
    catch (Error *pError)
    {
        // The topology raises only when its stores cannot be sized for the count.
        pError->Discard();
        throw StoreShortage();
    }
}

void XMesh::StreamRecord::Read()
{
    XMesh &m = m_cMesh;
    const int iClassVersion = m_cStream.ClassVersion(XMesh::StaticClass());

    m.Topology::Serialize(m_cStream);
    const uint32_t iVertexCount = U32();
    if (Older(300))
    {
        const uint32_t iFaceCount = U32();
        // The face records of the old data block follow: the stream must hold them.
        m_cReader.Require(uint64_t(iFaceCount) * (m.Type() == typeTriangle ? sizeof(StoredTriangle) : sizeof(StoredQuad)));
        SetFaceCount(iFaceCount);
    }
    m.m_iRecordedTCCount = U32();
    m.m_bAdjacencyValid = U8() != 0;
    m.m_bNormalsValid = U8() != 0;
    m.m_iCollectionID = U32();
    if (!Older(76))
        ReadCounted(m.m_aSymmetry);
    m.m_iGenericFaceCount = Older(47) ? m.FaceCount() : U32();
    if (!Older(30))
        m.m_iOpenEdgeCount = U32();
    if (!Older(8) && Older(30))
    {
        const bool bVisible = U8() != 0;
        if (TreeNode *pOwner = Owner())
            pOwner->SetVisible(bVisible);
    }
    if (!Older(8))
    {
        m.m_iHiddenFaceCount = U32();
        ReadCounted(m.m_aFaceIndexTable);
    }

    if (!Older(300))
        ReadDataBlockA(iVertexCount);
    else
        ReadDataBlockB(iVertexCount);
    // Nothing below walks the faces before they are known to be sound.
    CheckFaces(iVertexCount);
    m.m_iVertexCount = iVertexCount;

    if (!Older(2) && Older(4))
    {
        float aBox[6];
        m_cReader.Raw(aBox, sizeof(aBox));
        m.m_cBoundingBox.low = Vector(aBox[0], aBox[1], aBox[2]);
        m.m_cBoundingBox.high = Vector(aBox[3], aBox[4], aBox[5]);
    }
    if (!Older(4))
    {
        m_cReader.Require(Older(218) ? 1 + 6 * sizeof(float) : 6 * sizeof(float));
        m.m_cBoundingBox.Serialize(m_cStream);
    }
    if (!Older(1) && Older(300))
        detail::Octree().Serialize(m_cStream);
    if (!Older(4) && Older(30))
        U8();
    if (!Older(7))
        m.m_iSelectedFaceCount = U32();
    if (!Older(20) && Older(30))
    {
        const bool bLocked = U8() != 0;
        QString sName;
        m_cStream >> sName;
        U32();
        if (TreeNode *pOwner = Owner())
        {
            pOwner->SetLocked(bLocked);
            pOwner->SetName(sName);
        }
    }
    if (Older(31))
    {
        m.m_iSelectedFaceCount = 0;
        for (unsigned f = 0; f < m.FaceCount(); ++f)
            m.SetFaceSelected(f, false, false, false);
    }
    if (Older(47) && m.Type() == typeTriangle && (m.FaceComponents() & compState))
        for (unsigned f = 0; f < m.FaceCount(); ++f)
            m.FaceState(f) &= ~stateFakeTriangle;
    if (!Older(31))
        U32();
    if (Newer(336))
        m.m_iFrozenVertexCount = U32();
    if (Older(36))
    {
        for (unsigned v = 0; v < iVertexCount; ++v)
            m.SetVertexStrokeID(v, 0);
        if (m.FaceComponents() & compFaceID)
            std::fill_n(m.m_aFaceID.Items(), m.FaceCount(), 0u);
        m.m_iCollectionID = 1;
    }
    if (!Older(83))
        m.m_iFrozenVertexCount = U32();
    if (!Older(210))
        ReadPolygons();
    if (!Older(217))
        ReadCounted(m.m_aUnsmoothedTCs);
    if (Newer(367))
    {
        m.m_pWireBaseRenderer.Serialize(m_cStream);
        m.m_pWireSubdRenderer.Serialize(m_cStream);
    }
    if (iClassVersion > 0)
    {
        // Any node other than a sculpt layer's level data reads as no active layer.
        m.m_pActiveLayer = dynamic_cast<LayerLevel *>(m_cStream.ReadPointer());
    }
    if (iClassVersion > 1)
        ReadCounted(m.m_aExternalIndices);
    if (iClassVersion > 2)
        m.m_iPtexcanvasStatus = U32();
    if (iClassVersion > 3)
    {
        // Stored straight into the attribute, without a change event.
        m_cReader.Require(1);
        m.m_bPtexUVLayout.Serialize(m_cStream);
    }
    CheckTables();
}

void XMesh::StreamRecord::ReadDataBlockA(uint32_t iVertexCount)
{
    XMesh &m = m_cMesh;
    U32();
    ReadCounted(m.m_aVertices);
    ReadCounted(m.m_aTCI);
    ReadCounted(m.m_aTC);
    if (Older(303))
    {
        const uint32_t iCount = m_cReader.Count(s_iOldFaceRecord);
        Size(m.m_aFaceState, iCount);
        Size(m.m_aFaceTempState, iCount);
        unsigned char aBlock[s_iFaceBlock * s_iOldFaceRecord];
        for (uint32_t iFirst = 0; iFirst < iCount; iFirst += s_iFaceBlock)
        {
            const uint32_t iRecords = std::min(iCount - iFirst, s_iFaceBlock);
            m_cReader.Raw(aBlock, iRecords * s_iOldFaceRecord);
            for (uint32_t i = 0; i < iRecords; ++i)
                m.m_aFaceState[iFirst + i] = aBlock[i * s_iOldFaceRecord + s_iOldFaceRecord - 1];
        }
    }
    else
    {
        if (Older(337))
        {
            Store<unsigned char> aDropped("xmesh serialize temp");
            ReadCounted(aDropped);
        }
        ReadCounted(m.m_aFaceState);
        Size(m.m_aFaceTempState, m.m_aFaceState.ItemCount());
    }
    if (m.m_aFaceTempState.ItemCount())
        std::memset(m.m_aFaceTempState.Items(), 0, m.m_aFaceTempState.ItemCount());
    ReadCounted(m.m_aFaceID);
    if (Older(303))
        m_cReader.Skip(uint64_t(m_cReader.Count(sizeof(uint32_t))) * sizeof(uint32_t));
    // The vertex count and the face count are known: the two largest arrays are checked as
    // they arrive.
    ReadCheckedIndices(m.m_aIndices, [&](const unsigned *p, uint32_t n) { return AnyIndexOutside(p, n, iVertexCount); });
    const uint64_t iSides = uint64_t(m.FaceCount()) * m.SideCount();
    const bool bAdjacencyValid = m.m_bAdjacencyValid;
    ReadCheckedIndices(m.m_aAdjacency, [&](const unsigned *p, uint32_t n) {
        return bAdjacencyValid && AnyAdjacencyOutside(p, n, iSides);
    });
    m_bCornersChecked = true;
}

void XMesh::StreamRecord::ReadDataBlockB(uint32_t iVertexCount)
{
    XMesh &m = m_cMesh;
    if (!Older(43))
        U32();
    m_cReader.Require(uint64_t(iVertexCount) * sizeof(Vertex));
    m.m_aVertices.Clear();
    SizeForRead(m.m_aVertices, iVertexCount);
    m_cReader.Raw(m.m_aVertices.Items(), uint64_t(iVertexCount) * sizeof(Vertex));

    SetFaceCount(m.FaceCount());
    // The records fill every per-face store.
    const uint32_t iMissing = (compIndices | compAdjacency | compTCI | compFaceID | compState) & ~m.FaceComponents();
    if (iMissing)
    {
        try
        {
            m.AddFaceComponent(FaceComponent(iMissing));
        }
        catch (Error *pError)
        {
            pError->Discard();
            throw StoreShortage();
        }
    }
    if (m.Type() == typeTriangle)
        ReadStoredFaces<StoredTriangle>();
    else
        ReadStoredFaces<StoredQuad>();

    if (m.m_iRecordedTCCount)
    {
        m_cReader.Require(uint64_t(m.m_iRecordedTCCount) * sizeof(TC));
        m.m_aTC.Clear();
        SizeForRead(m.m_aTC, m.m_iRecordedTCCount);
        m_cReader.Raw(m.m_aTC.Items(), uint64_t(m.m_iRecordedTCCount) * sizeof(TC));
    }
}

template <class Record>
void XMesh::StreamRecord::ReadStoredFaces()
{
    XMesh &m = m_cMesh;
    const uint32_t iFaceCount = m.FaceCount();
    m_cReader.Require(uint64_t(iFaceCount) * sizeof(Record));
    const auto aBlock = std::make_unique<Record[]>(std::min(iFaceCount, s_iFaceBlock));
    for (uint32_t iFirst = 0; iFirst < iFaceCount; iFirst += s_iFaceBlock)
    {
        const uint32_t iRecords = std::min(iFaceCount - iFirst, s_iFaceBlock);
        m_cReader.Raw(aBlock.get(), uint64_t(iRecords) * sizeof(Record));
        for (uint32_t i = 0; i < iRecords; ++i)
            aBlock[i].StoreTo(m, iFirst + i);
    }
}

void XMesh::StreamRecord::ReadPolygons()
{
    Store<GenericFace> &aPolygons = m_cMesh.m_aGenericFaces;
    const uint32_t iCount = m_cReader.Count(s_iMinPolygonBytes);
    // Exactly n polygons, each with three empty arrays, before any array is read.
    aPolygons.Clear();
    Size(aPolygons, iCount);
    for (GenericFace &cFace : aPolygons)
    {
        ReadCounted(cFace.m_aCorners);
        ReadCounted(cFace.m_aNeighbours);
        ReadCounted(cFace.m_aTCIndices);
    }
}

void XMesh::StreamRecord::CheckFaces(uint32_t iVertexCount)
{
    const XMesh &m = m_cMesh;
    const uint64_t iFaces = m.FaceCount();
    const uint64_t iCorners = iFaces * m.SideCount();
    const uint32_t iComponents = m.FaceComponents();
    if (iVertexCount != m.m_aVertices.ItemCount())
        m_cReader.Corrupt();
    // A position that is no finite number is no place on a surface: every bound, normal and
    // pick through it would be one too.
    if (std::any_of(m.m_aVertices.begin(), m.m_aVertices.end(),
                    [](const Vertex &v) { return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z); }))
        m_cReader.Corrupt();
    // Every walk over the faces reads their corners and states without asking for the stores.
    if (iFaces && (iComponents & (compIndices | compState)) != (compIndices | compState))
        m_cReader.Corrupt();
    if (iComponents & compIndices)
    {
        if (m.m_aIndices.ItemCount() != iCorners ||
            (!m_bCornersChecked && AnyIndexOutside(m.m_aIndices.Items(), m.m_aIndices.ItemCount(), iVertexCount)))
            m_cReader.Corrupt();
    }
    if (iComponents & compTCI)
    {
        if (m.m_aTCI.ItemCount() != iCorners)
            m_cReader.Corrupt();
        // Without texture coordinates the indices are never followed.
        if (const uint32_t iTCCount = m.m_aTC.ItemCount(); iTCCount && AnyTCIndexOutside(m.m_aTCI.Items(), m.m_aTCI.ItemCount(), iTCCount))
            m_cReader.Corrupt();
    }
    if (iComponents & compAdjacency)
    {
        // Adjacency that is not valid is rebuilt before use; it may be stale. A subdivision
        // level above quads stores none: it derives its adjacency from the level below, which
        // it learns of only after this record (its own record checks that it has one).
        const bool bDerived = m.m_aAdjacency.ItemCount() == 0 && dynamic_cast<const SubdivisionLevel *>(&m);
        if ((m.m_aAdjacency.ItemCount() != iCorners && !bDerived) ||
            (!m_bCornersChecked && m.m_bAdjacencyValid && AnyAdjacencyOutside(m.m_aAdjacency.Items(), m.m_aAdjacency.ItemCount(), iCorners)))
            m_cReader.Corrupt();
    }
    if ((iComponents & compState) && (m.m_aFaceState.ItemCount() != iFaces || m.m_aFaceTempState.ItemCount() != iFaces))
        m_cReader.Corrupt();
    if ((iComponents & compFaceID) && m.m_aFaceID.ItemCount() != iFaces)
        m_cReader.Corrupt();
}

void XMesh::StreamRecord::CheckTables()
{
    const XMesh &m = m_cMesh;
    if (m.m_aSymmetry.ItemCount() != 0 && m.m_aSymmetry.ItemCount() != m.FaceCount())
        m_cReader.Corrupt();
    // The polygon list is built on demand from the fans, so a mesh may be stored without it.
    const uint32_t iPolygons = m.m_aGenericFaces.ItemCount();
    if (iPolygons != 0 && iPolygons != m.m_iGenericFaceCount)
        m_cReader.Corrupt();
    const uint32_t iTCCount = m.m_aTC.ItemCount();
    for (const GenericFace &cFace : m.m_aGenericFaces)
    {
        const uint32_t iSides = cFace.CornerCount();
        if (iSides < s_iMinPolygonSides || iSides > GenericFace::s_iMaxSides || cFace.m_aNeighbours.ItemCount() != iSides ||
            (cFace.m_aTCIndices.ItemCount() != 0 && cFace.m_aTCIndices.ItemCount() != iSides))
            m_cReader.Corrupt();
        if (AnyIndexOutside(cFace.m_aCorners.Items(), iSides, m.m_iVertexCount) ||
            (iTCCount && AnyTCIndexOutside(cFace.m_aTCIndices.Items(), cFace.m_aTCIndices.ItemCount(), iTCCount)))
            m_cReader.Corrupt();
    }
}
