/*
 * Decides which vertices and texture coordinates go into the SDK mesh and under which numbers, and
 * writes them into the arrays of its layer 0. NumberFirstUse fills a table from old index to new,
 * or leaves it empty when every item is used, and the writers and MeshExporter read an empty table
 * as "keep the index". The writers size an SDK array first, check that it got the size, and only
 * then lock it to copy the items.
 */
#include "MeshNumbering.h"

#include "ExportedPolygons.h"
#include "MeshExporter.h"

#include "Mesh.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <vector>

namespace kalvex {

namespace {

// Has the same value as MeshExporter::s_iNotExported, and must keep it: BuildMesh and
// ExportedVertexIndex compare the results of NumberFirstUse with that constant.
constexpr uint32_t s_iNotNumbered = ~uint32_t(0);

/// The items of an SDK element array for reading and writing, released at the end.
template <class T>
class LockedPqxItems
{
public:
    // The lock can give null, so callers test Items() before they write.
    explicit LockedPqxItems(pqxsdk_2012_0::KPqxLayerElementArrayTemplate<T> &cArray)
        : m_cArray(cArray), m_pItems(cArray.GetLocked(pqxsdk_2012_0::KPqxLayerElementArray::eLOCK_READ_WRITE))
    {
    }
    ~LockedPqxItems()
    {
        if (m_pItems)
        {
            // Release takes the address of a void pointer, hence the local copy.
            void *pBuffer = m_pItems;
            m_cArray.Release(&pBuffer);
        }
    }
    LockedPqxItems(const LockedPqxItems &) = delete;
    LockedPqxItems &operator=(const LockedPqxItems &) = delete;
    T *Items() const { return m_pItems; }

private:
    pqxsdk_2012_0::KPqxLayerElementArrayTemplate<T> &m_cArray;
    T *m_pItems;
};

/// No vertex of the mesh has a normal: its records hold the zeros of new vertices, as in a
/// level nothing has drawn or sculpted yet. Computed normals are zero only for vertices of no
/// face of any area, so a mesh with one face of area has at least one.
bool NoVertexNormals(const Mesh &cMesh)
{
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
    {
        const int16_t *pNormal = cMesh.VertexNormalArray(v);
        // The bitwise or is zero only if all three components are; a sum would also be zero for
        // (3, -3, 0).
        if ((pNormal[0] | pNormal[1] | pNormal[2]) != 0)
            return false;
    }
    return true;
}

} // namespace

// Returns how many different items the exported faces use. Faces (5, 2, 7) and (7, 2, 9) number 5,
// 2, 7, 9 as 0, 1, 2, 3 and give 4; items in no exported face keep the all-ones mark. That mark as
// the result means the table could not be allocated.
uint32_t NumberFirstUse(const Mesh &cMesh, bool bTC, unsigned iCount, Store<uint32_t> &aNumbers)
{
    if (!aNumbers.SetItemCountForOverwrite(iCount))
        return s_iNotNumbered;
    std::fill_n(aNumbers.Items(), iCount, s_iNotNumbered);
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    uint32_t iNext = 0;
    ForEachExportedFace(cMesh, [&](unsigned f, unsigned iCorners) {
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const unsigned i = bTC ? (bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k))
                                   : (bQuads ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k));
            if (aNumbers[i] == s_iNotNumbered)
                aNumbers[i] = iNext++;
        }
    });
    // With every item in use nothing has to be left out, so the table is emptied and the original
    // indices stand. A count of zero ends here as well.
    if (iNext == iCount)
        aNumbers.SetItemCount(0);
    return iNext;
}

// With n indices all below n and none taken twice, each number from 0 to n - 1 occurs exactly
// once. For three vertices 2, 0, 1 passes and 0, 0, 1 does not. A mesh without vertices passes.
bool ExternalIndicesOrderAll(const Mesh &cMesh)
{
    const unsigned n = cMesh.VertexCount();
    std::vector<bool> aTaken(n, false);
    for (unsigned v = 0; v < n; ++v)
    {
        const unsigned e = cMesh.VertexExternalIndex(v);
        if (e >= n || aTaken[e])
            return false;
        aTaken[e] = true;
    }
    return true;
}

bool WritePointsAndNormals(const Mesh &cMesh, pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPoints,
                           const MeshExporter &cExporter)
{
    // A level whose normals nothing has computed yet holds zeros: the file gets the
    // surface's normals instead, computed on the level (a cache of its positions, as drawing
    // would compute them), which keeps them.
    if (cMesh.FaceCount() != 0 && NoVertexNormals(cMesh))
        const_cast<Mesh &>(cMesh).RecalculateNormals(false);
    cSdkMesh.InitControlPoints(int(iPoints));
    cSdkMesh.InitNormals(int(iPoints));
    pqxsdk_2012_0::KPqxVector4 *pPoints = cSdkMesh.GetControlPoints();
    pqxsdk_2012_0::KPqxLayer *pLayer = cSdkMesh.GetLayer(0);
    pqxsdk_2012_0::KPqxLayerElementNormal *pNormals = pLayer ? pLayer->GetNormals() : nullptr;
    // Succeeds before the pointer checks, since arrays of no items need not have any storage.
    if (iPoints == 0)
        return true;
    if (!pPoints || cSdkMesh.GetControlPointsCount() != int(iPoints) || !pNormals ||
        pNormals->GetDirectArray().GetCount() != int(iPoints))
        return false;
    LockedPqxItems<pqxsdk_2012_0::KPqxVector4> cNormals(pNormals->GetDirectArray());
    if (!cNormals.Items())
        return false;
    // Walks all the vertices of the mesh, not just the iPoints exported ones, because the table
    // leads from old index to new. The indices that come back are below iPoints, the size of both
    // arrays.
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
    {
        const uint32_t c = cExporter.ExportedVertexIndex(v);
        if (c == MeshExporter::s_iNotExported)
            continue;
        const Vector &p = cMesh.VertexPosition(v);
        const Vector cNormal = cMesh.VertexNormal(v);
        pPoints[c] = pqxsdk_2012_0::KPqxVector4(p.x, p.y, p.z, 1.0);
        cNormals.Items()[c] = pqxsdk_2012_0::KPqxVector4(cNormal.x, cNormal.y, cNormal.z, 1.0);
    }
    return true;
}

bool WriteTextureCoordinates(const Mesh &cMesh, pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPolygonVertices,
                             Store<uint32_t> &aNumbers)
{
    const unsigned iTCs = cMesh.TCCount();
    const uint32_t iCount = NumberFirstUse(cMesh, true, iTCs, aNumbers);
    if (iCount == s_iNotNumbered)
        return false;
    const bool bRenumbered = aNumbers.ItemCount() != 0;
    cSdkMesh.InitTextureUV(int(iCount), pqxsdk_2012_0::KPqxLayerElement::eDIFFUSE_TEXTURES);
    pqxsdk_2012_0::KPqxLayer *pLayer = cSdkMesh.GetLayer(0);
    pqxsdk_2012_0::KPqxLayerElementUV *pUVs =
        pLayer ? pLayer->GetUVs(pqxsdk_2012_0::KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    if (!pUVs)
        return false;
    pUVs->SetMappingMode(pqxsdk_2012_0::KPqxLayerElement::eBY_POLYGON_VERTEX);
    pUVs->SetReferenceMode(pqxsdk_2012_0::KPqxLayerElement::eINDEX_TO_DIRECT);
    pUVs->SetName("uvSet1");
    pUVs->GetDirectArray().SetCount(int(iCount));
    // Only sized here, one entry per polygon corner; BuildMesh fills it through FillIndexArray
    // once the polygons are gathered.
    pUVs->GetIndexArray().SetCount(int(iPolygonVertices));
    if (pUVs->GetDirectArray().GetCount() != int(iCount) || pUVs->GetIndexArray().GetCount() != int(iPolygonVertices))
        return false;
    if (iCount == 0)
        return true;
    LockedPqxItems<pqxsdk_2012_0::KPqxVector2> cItems(pUVs->GetDirectArray());
    if (!cItems.Items())
        return false;
    for (unsigned t = 0; t < iTCs; ++t)
    {
        // Several corners may share one coordinate, so each is written once here and the index
        // array refers to it.
        const uint32_t i = bRenumbered ? aNumbers[t] : t;
        if (i == s_iNotNumbered)
            continue;
        const TC &cTC = cMesh.VertexTC(t);
        cItems.Items()[i] = pqxsdk_2012_0::KPqxVector2(cTC.u, cTC.v);
    }
    return true;
}

// The array is resized before it is locked, so that the locked pointer covers every item to be
// copied. An empty list is a success and takes no lock.
bool FillIndexArray(pqxsdk_2012_0::KPqxLayerElementArrayTemplate<int> &aIndices, const std::vector<int32_t> &aItems)
{
    aIndices.SetCount(int(aItems.size()));
    if (aIndices.GetCount() != int(aItems.size()))
        return false;
    if (aItems.empty())
        return true;
    LockedPqxItems<int> cItems(aIndices);
    if (!cItems.Items())
        return false;
    std::copy(aItems.begin(), aItems.end(), cItems.Items());
    return true;
}

} // namespace kalvex
