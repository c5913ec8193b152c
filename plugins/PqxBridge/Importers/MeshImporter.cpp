#include "MeshImporter.h"

#include "PqxImportData.h"

#include "Kernel.h"
#include "Mesh.h"
#include "TC.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kalvex {

namespace {

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxLayerElementArray;
using pqxsdk_2012_0::KPqxLayerElementArrayTemplate;
using pqxsdk_2012_0::KPqxLayerElementNormal;
using pqxsdk_2012_0::KPqxLayerElementUV;
using pqxsdk_2012_0::KPqxMesh;

/// The items of a layer element array under a read lock for the object's life; no items when
/// the lock is refused or the array is empty.
template <class T>
class LockedPqxItems
{
public:
    explicit LockedPqxItems(KPqxLayerElementArrayTemplate<T> &cArray)
        : m_cArray(cArray)
        , m_pItems(cArray.GetLocked(KPqxLayerElementArray::eLOCK_READ))
        , m_iCount(m_pItems ? cArray.GetCount() : 0)
    {
    }
    ~LockedPqxItems()
    {
        if (m_pItems)
            m_cArray.Release(reinterpret_cast<void **>(&m_pItems));
    }
    LockedPqxItems(const LockedPqxItems &) = delete;
    LockedPqxItems &operator=(const LockedPqxItems &) = delete;

    const T *Items() const { return m_pItems; }
    int Count() const { return m_iCount; }

private:
    KPqxLayerElementArrayTemplate<T> &m_cArray;
    T *m_pItems;
    int m_iCount;
};

/// The UV value each polygon corner of one mesh uses, from one UV element: the mapping picks
/// the item (the corner's control point, or its place in the polygon-vertex array), an
/// index-to-direct reference maps it through the index array, and the result must name a
/// value of the direct array. Every index comes from the file, so each is checked.
class PqxCornerUVs
{
public:
    PqxCornerUVs(const KPqxMesh &cMesh, const KPqxLayerElement &cUVs)
        : m_cMesh(cMesh)
        , m_eMapping(cUVs.GetMappingMode())
        , m_bIndexed(cUVs.GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
        , m_cIndices(cUVs.GetIndexArray())
        , m_iValueCount(cUVs.GetDirectArray().GetCount())
    {
    }

    bool Mapped() const
    {
        return m_eMapping == KPqxLayerElement::eBY_VERTICE || m_eMapping == KPqxLayerElement::eBY_POLYGON_VERTEX;
    }
    /// The value of corner c of the polygon, or -1 when there is none.
    int Index(int iPolygon, int iCorner) const
    {
        // A corner past its polygon would address a UV of the next polygon; the size is -1 for
        // a polygon outside the mesh.
        if (iCorner < 0 || iCorner >= m_cMesh.GetPolygonSize(iPolygon))
            return -1;
        int iItem = -1;
        if (m_eMapping == KPqxLayerElement::eBY_VERTICE)
            iItem = m_cMesh.GetPolygonVertex(iPolygon, iCorner);
        else if (m_eMapping == KPqxLayerElement::eBY_POLYGON_VERTEX)
            iItem = m_cMesh.GetPolygonVertexStart(iPolygon) + iCorner;
        return ItemValue(iItem);
    }
    /// `Index` for a mapped element and a polygon already known to lie inside the mesh: its
    /// corners start at iStart of the polygon-vertex array and each names a control point, so
    /// only the element's own arrays need checking.
    int CheckedCornerIndex(const int *pCorners, int iStart, int iCorner) const
    {
        return ItemValue(m_eMapping == KPqxLayerElement::eBY_VERTICE ? pCorners[iStart + iCorner] : iStart + iCorner);
    }
    /// The index array holds a negative index (read to its first one).
    bool IndexArrayHasNegative() const
    {
        for (int i = 0; i < m_cIndices.Count(); ++i)
            if (m_cIndices.Items()[i] < 0)
                return true;
        return false;
    }
    /// A control-point mapping that does not reach every control point.
    bool ShortOfControlPoints() const
    {
        const int iPoints = m_cMesh.GetControlPointsCount();
        return m_eMapping == KPqxLayerElement::eBY_VERTICE &&
               (m_bIndexed ? m_cIndices.Count() : m_iValueCount) < iPoints;
    }

private:
    /// The value an item of the mapping uses, or -1 when there is none.
    int ItemValue(int iItem) const
    {
        if (iItem < 0)
            return -1;
        if (m_bIndexed)
            iItem = iItem < m_cIndices.Count() ? m_cIndices.Items()[iItem] : -1;
        return iItem >= 0 && iItem < m_iValueCount ? iItem : -1;
    }

    const KPqxMesh &m_cMesh;
    int m_eMapping;
    bool m_bIndexed;
    LockedPqxItems<int> m_cIndices;
    int m_iValueCount;
};

/// The normal element of the first layer that has one, or null.
KPqxLayerElementNormal *FirstNormals(const KPqxMesh &cMesh)
{
    for (int i = 0; i < cMesh.GetLayerCount(); ++i)
        if (const pqxsdk_2012_0::KPqxLayer *pLayer = cMesh.GetLayer(i); pLayer && pLayer->GetNormals())
            return pLayer->GetNormals();
    return nullptr;
}

/// The mesh's normals one per control point, directly referenced, rebuilt from the polygons
/// when the file gives them per polygon corner, gives none, or gives them against the winding;
/// null when even then there are too few.
KPqxLayerElementNormal *ControlPointNormals(KPqxMesh &cMesh)
{
    KPqxLayerElementNormal *pNormals = FirstNormals(cMesh);
    if (!pNormals || pNormals->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX)
    {
        cMesh.ComputeControlPointNormals(false);
        pNormals = FirstNormals(cMesh);
    }
    else if (cMesh.RebuildNormalsAgainstWinding())
        pNormals = FirstNormals(cMesh);
    if (!pNormals || pNormals->GetReferenceMode() != KPqxLayerElement::eDIRECT ||
        pNormals->GetMappingMode() != KPqxLayerElement::eBY_VERTICE ||
        pNormals->GetDirectArray().GetCount() < cMesh.GetControlPointsCount())
        return nullptr;
    return pNormals;
}

QString PqxImportText(const char *pText)
{
    return QCoreApplication::translate("PqxImporter", pText);
}

/// Loops over this many items or more are spread over the threads; each item is written by one
/// thread only, so results do not depend on the split.
constexpr int s_iParallelImportItems = 1 << 16;

/// The faces of polygons iBegin to iEnd - 1 from face f on: a quad per polygon for a quad mesh,
/// else a fan around each polygon's first corner whose triangles after the first are fake.
void WritePqxFaces(const KPqxMesh &cPqx, Mesh &cMesh, const PqxCornerUVs *pCornerUVs, bool bQuads, int iBegin,
                   int iEnd, unsigned f)
{
    const int *pCorners = cPqx.GetPolygonVertices();
    for (int p = iBegin; p < iEnd; ++p)
    {
        const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        const int *pPolygon = pCorners + iStart;
        if (bQuads)
        {
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, unsigned(pPolygon[k]));
                if (pCornerUVs)
                    cMesh.SetQuadTCI(f, k, unsigned(pCornerUVs->CheckedCornerIndex(pCorners, iStart, int(k))));
            }
            ++f;
            continue;
        }
        for (int j = 2; j < iSize; ++j, ++f)
        {
            const int aFan[3] = {0, j - 1, j};
            for (unsigned k = 0; k < 3; ++k)
            {
                cMesh.SetTriangleIndex(f, k, unsigned(pPolygon[aFan[k]]));
                if (pCornerUVs)
                    cMesh.SetTriangleTCI(f, k, unsigned(pCornerUVs->CheckedCornerIndex(pCorners, iStart, aFan[k])));
            }
            if (j > 2)
                cMesh.SetFakeTriangle(f, true);
        }
    }
}

/// Every polygon's faces, in polygon order, on all threads: the polygons go in runs, each run's
/// first face known from the faces of the runs before it (one per polygon unless the polygons
/// are fanned).
void WriteAllPqxFaces(const KPqxMesh &cPqx, Mesh &cMesh, const PqxCornerUVs *pCornerUVs, bool bQuads, bool bFans)
{
    const int iPolygons = cPqx.GetPolygonCount();
    if (iPolygons < s_iParallelImportItems)
    {
        WritePqxFaces(cPqx, cMesh, pCornerUVs, bQuads, 0, iPolygons, 0);
        return;
    }
    constexpr int iRun = 1 << 14;
    const int iRuns = (iPolygons + iRun - 1) / iRun;
    std::vector<unsigned> aFirstFace(size_t(iRuns) + 1, 0);
    if (bFans)
    {
#pragma omp parallel for schedule(static)
        for (int r = 0; r < iRuns; ++r)
        {
            unsigned iFaces = 0;
            for (int p = r * iRun, iEnd = std::min(iPolygons, p + iRun); p < iEnd; ++p)
                iFaces += unsigned(cPqx.GetPolygonSize(p) - 2);
            aFirstFace[size_t(r) + 1] = iFaces;
        }
        for (int r = 0; r < iRuns; ++r)
            aFirstFace[size_t(r) + 1] += aFirstFace[size_t(r)];
    }
    else
        for (int r = 0; r <= iRuns; ++r)
            aFirstFace[size_t(r)] = unsigned(std::min(iPolygons, r * iRun));
#pragma omp parallel for schedule(dynamic, 4)
    for (int r = 0; r < iRuns; ++r)
        WritePqxFaces(cPqx, cMesh, pCornerUVs, bQuads, r * iRun, std::min(iPolygons, (r + 1) * iRun),
                      aFirstFace[size_t(r)]);
}

} // namespace

int MeshImporter::UVIndex(const pqxsdk_2012_0::KPqxMesh *pMesh, const pqxsdk_2012_0::KPqxLayerElement *pUVs,
                          int iPolygon, int iCorner)
{
    if (!pMesh || !pUVs)
        return -1;
    return PqxCornerUVs(*pMesh, *pUVs).Index(iPolygon, iCorner);
}

bool MeshImporter::UVsWithinTiles(const Mesh *pMesh)
{
    if (!pMesh || !pMesh->HasTC())
        return true;
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iSides = pMesh->SideCount();
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        const TC &cFirst = bQuads ? pMesh->QuadVertexTC(f, 0) : pMesh->TriangleVertexTC(f, 0);
        const float a = std::floor(cFirst.u), b = std::floor(cFirst.v);
        for (unsigned k = 1; k < iSides; ++k)
        {
            const TC &c = bQuads ? pMesh->QuadVertexTC(f, k) : pMesh->TriangleVertexTC(f, k);
            if (c.u < a || c.u > a + 1.0f || c.v < b || c.v > b + 1.0f)
                return false;
        }
    }
    return true;
}

KPqxLayerElementUV *MeshImporter::FindUVSet(const KPqxMesh *pMesh)
{
    if (!pMesh)
        return nullptr;
    for (int i = 0; i < pMesh->GetLayerCount(); ++i)
    {
        const pqxsdk_2012_0::KPqxLayer *pLayer = pMesh->GetLayer(i);
        if (!pLayer)
            continue;
        for (int t = KPqxLayerElement::eDIFFUSE_TEXTURES; t <= KPqxLayerElement::eVECTOR_DISPLACEMENT_TEXTURES; ++t)
            if (KPqxLayerElementUV *pUVs = pLayer->GetUVs(t); pUVs && pUVs->GetDirectArray().GetCount() > 0)
                return pUVs;
    }
    return nullptr;
}

Node *MeshImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    return dynamic_cast<Mesh *>(BuildMesh(pSource, cData));
}

Node *MeshImporter::BuildMesh(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    if (!Accepts(pSource))
        return nullptr;
    KPqxMesh &cPqx = *static_cast<KPqxMesh *>(pSource);
    const QString sPqxName = QString::fromUtf8(cPqx.GetName());
    const int iPolygons = cPqx.GetPolygonCount();
    const int iPoints = cPqx.GetControlPointsCount();
    const int *pCorners = cPqx.GetPolygonVertices();
    const int iCornerCount = cPqx.GetPolygonVertexCount();

    // Every polygon is checked before anything is made, also those after the kind is known; a
    // polygon of fewer than three corners is reported before a corner outside the points.
    bool bOutside = false;
    int32_t iKind = faceUnknown;
    for (int p = 0; p < iPolygons; ++p)
    {
        const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
        if (iSize < 3)
        {
            cData.Report(PqxImportText("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be "
                                       "imported into Kalvex.\n"));
            return nullptr;
        }
        bool bInside = !bOutside && iStart >= 0 && iSize <= iCornerCount - iStart;
        for (int c = 0; bInside && c < iSize; ++c)
            bInside = pCorners[iStart + c] >= 0 && pCorners[iStart + c] < iPoints;
        bOutside = bOutside || !bInside;
        if (iKind == faceMixed)
            continue;
        if (iSize == 3)
            iKind = iKind == faceQuads ? faceMixed : faceTriangles;
        else if (iSize == 4)
            iKind = iKind == faceTriangles ? faceMixed : faceQuads;
        else
            iKind = faceMixed;
    }
    if (bOutside)
    {
        cData.Report(PqxImportText("Mesh %1 has polygon vertices outside its control points. It cannot be imported "
                                   "into Kalvex.\n")
                         .arg(sPqxName));
        return nullptr;
    }
    m_iFaceKind = iKind;
    if (m_iFaceKind == faceUnknown)
        return nullptr;
    // A fan of n - 2 triangles per polygon; the sum stays below the polygon-vertex count.
    const unsigned iFaces = m_iFaceKind == faceMixed ? unsigned(iCornerCount - 2 * iPolygons) : unsigned(iPolygons);

    KPqxLayerElementNormal *pNormals = ControlPointNormals(cPqx);
    if (!pNormals)
        return nullptr;

    std::unique_ptr<Mesh> pMesh(Kernel()->CreateMesh(m_iFaceKind == faceQuads ? Topology::typeQuad : Topology::typeTriangle));
    if (!pMesh)
        return nullptr;
    pMesh->SetFaceCount(iFaces);
    pMesh->SetVertexCount(unsigned(iPoints));
    if (m_iFaceKind == faceMixed)
        pMesh->SetFakeTriangleCount(iFaces - unsigned(iPolygons));
    pMesh->SetName(sPqxName);

    const pqxsdk_2012_0::KPqxVector4 *pPoints = cPqx.GetControlPoints();
    {
        const LockedPqxItems<pqxsdk_2012_0::KPqxVector4> cNormalItems(pNormals->GetDirectArray());
        if (cNormalItems.Count() < iPoints)
            return nullptr;
        const pqxsdk_2012_0::KPqxVector4 *pNormal = cNormalItems.Items();
        Mesh *pTarget = pMesh.get();
#pragma omp parallel for schedule(static) if (iPoints >= s_iParallelImportItems)
        for (int k = 0; k < iPoints; ++k)
        {
            pTarget->SetVertexPosition(unsigned(k), Vector(float(pPoints[k][0]), float(pPoints[k][1]), float(pPoints[k][2])));
            pTarget->SetVertexNormal(unsigned(k), Vector(float(pNormal[k][0]), float(pNormal[k][1]), float(pNormal[k][2])));
        }
    }

    // The UV element whose values the faces take, once every polygon corner was found to have
    // one; the corners' values are looked up again as the faces are made, which costs less than
    // keeping one per corner.
    std::optional<PqxCornerUVs> oCornerUVs;
    if (KPqxLayerElementUV *pUVs = FindUVSet(&cPqx); pUVs && pUVs->GetReferenceMode() != KPqxLayerElement::eINDEX)
    {
        oCornerUVs.emplace(cPqx, *pUVs);
        if (oCornerUVs->Mapped())
        {
            bool bComplete = !(pUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT &&
                               oCornerUVs->IndexArrayHasNegative()) &&
                             !oCornerUVs->ShortOfControlPoints();
            for (int p = 0; bComplete && p < iPolygons; ++p)
            {
                const int iStart = cPqx.GetPolygonVertexStart(p), iSize = cPqx.GetPolygonSize(p);
                for (int c = 0; bComplete && c < iSize; ++c)
                    bComplete = oCornerUVs->CheckedCornerIndex(pCorners, iStart, c) >= 0;
            }
            if (!bComplete)
            {
                oCornerUVs.reset();
                cData.Report(PqxImportText("Mesh %1 has an incomplete UV set, UVs will not be imported for this mesh.")
                                 .arg(sPqxName));
            }
            else
            {
                const LockedPqxItems<pqxsdk_2012_0::KPqxVector2> cValues(pUVs->GetDirectArray());
                pMesh->SetTCCount(unsigned(cValues.Count()));
                Mesh *pTarget = pMesh.get();
                const pqxsdk_2012_0::KPqxVector2 *pValues = cValues.Items();
                const int iValues = cValues.Count();
#pragma omp parallel for schedule(static) if (iValues >= s_iParallelImportItems)
                for (int t = 0; t < iValues; ++t)
                    pTarget->VertexTC(unsigned(t)) = TC(float(pValues[t][0]), float(pValues[t][1]));
                if (cValues.Count() == 0)
                    oCornerUVs.reset();
            }
        }
        else
            oCornerUVs.reset();
    }
    const PqxCornerUVs *pCornerUVs = oCornerUVs ? &*oCornerUVs : nullptr;

    WriteAllPqxFaces(cPqx, *pMesh, pCornerUVs, m_iFaceKind == faceQuads, m_iFaceKind == faceMixed);

    if (!UVsWithinTiles(pMesh.get()))
    {
        const pqxsdk_2012_0::KPqxNode *pHolder = cPqx.GetNode(0);
        const QString sName = pHolder ? QString::fromUtf8(pHolder->GetName()) : pMesh->Name(Mesh::StaticClass());
        cData.Report(PqxImportText("Mesh %1 has a UV set that crosses UV tile boundaries. The UV set is incompatible "
                                   "with Kalvex and may cause instability or poor performance. For best results "
                                   "remove or fix the UV set and import the mesh again.")
                         .arg(sName));
    }
    return pMesh.release();
}

} // namespace kalvex
