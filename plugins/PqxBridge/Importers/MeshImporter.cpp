#include "MeshImporter.h"

#include "MeshImporterCornerUVs.h"
#include "MeshImporterFaces.h"
#include "PqxImportData.h"

#include "Kernel.h"
#include "Mesh.h"
#include "TC.h"
#include "Vertex.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kalvex {

namespace {

using meshimport::LockedPqxItems;
using meshimport::PqxCornerUVs;
using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxLayerElementNormal;
using pqxsdk_2012_0::KPqxLayerElementUV;
using pqxsdk_2012_0::KPqxMesh;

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
/// null when even then there are too few. The winding check takes the polygons naming its
/// first points from the face pass when that listed them.
KPqxLayerElementNormal *ControlPointNormals(KPqxMesh &cMesh, const meshimport::PqxFaceFinds &cFinds)
{
    KPqxLayerElementNormal *pNormals = FirstNormals(cMesh);
    if (!pNormals || pNormals->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX)
    {
        cMesh.ComputeControlPointNormals(false);
        pNormals = FirstNormals(cMesh);
    }
    else if (cFinds.m_bWindowListed ? cMesh.RebuildNormalsAgainstWinding(cFinds.m_aWindowPolygons.data(),
                                                                         int(cFinds.m_aWindowPolygons.size()))
                                    : cMesh.RebuildNormalsAgainstWinding())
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
/// Items a thread of such a loop takes at a time: a thread the system holds back delays one
/// chunk, not a whole share of the items.
constexpr int s_iImportChunk = 1 << 14;

/// A new mesh of the polygons' faces (with their texture coordinate indices from pUVs when
/// given), and in cSurvey what its polygons are; null, with a
/// report for refused polygons, otherwise. Every polygon is checked before the mesh is kept; a
/// polygon of fewer than three corners is reported before a corner outside the points, which
/// the face loop finds as it copies. Corners four or three per polygon are first taken for
/// packed quads or triangles, and more for packed polygons of three corners or more, which the
/// face loop checks polygon by polygon; only meshes of fewer corners, or those not as guessed,
/// have their polygon records surveyed in a pass of their own.
std::unique_ptr<Mesh> MeshOfPqxFaces(const KPqxMesh &cPqx, const QString &sPqxName, PqxImportData &cData,
                                     const PqxCornerUVs *pUVs, meshimport::PqxPolygonSurvey &cSurvey,
                                     meshimport::PqxFaceFinds &cFinds)
{
    const auto fReportOutside = [&] {
        cData.Report(PqxImportText("Mesh %1 has polygon vertices outside its control points. It cannot be imported "
                                   "into Kalvex.\n")
                         .arg(sPqxName));
    };
    // The face loop writes every corner's vertex index, and with pUVs its texture coordinate
    // index, before the mesh is kept: those stores are not initialised first.
    const auto fNewMesh = [&cSurvey, pUVs] {
        std::unique_ptr<Mesh> pNew(Kernel()->CreateMesh(cSurvey.m_iKind == MeshImporter::faceQuads
                                                            ? Topology::typeQuad
                                                            : Topology::typeTriangle));
        if (pNew)
            pNew->SetFaceCountForOverwrite(unsigned(cSurvey.m_iFaces), pUVs != nullptr);
        return pNew;
    };
    cSurvey = meshimport::GuessPqxPolygons(cPqx);
    if (cSurvey.m_iKind != MeshImporter::faceUnknown)
    {
        std::unique_ptr<Mesh> pMesh = fNewMesh();
        if (!pMesh)
            return nullptr;
        const meshimport::PqxFaceCorners eFaces = meshimport::WritePqxFaceCorners(cPqx, cSurvey, pUVs, *pMesh, cFinds);
        if (eFaces == meshimport::PqxFaceCorners::written)
        {
            cFinds.m_bEveryPlaceRead = true;
            cSurvey.m_bGuessed = false;
            return pMesh;
        }
        if (eFaces == meshimport::PqxFaceCorners::outside)
        {
            fReportOutside();
            return nullptr;
        }
    }
    cSurvey = meshimport::SurveyPqxPolygons(cPqx);
    if (cSurvey.m_bDegenerate)
    {
        cData.Report(PqxImportText("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be "
                                   "imported into Kalvex.\n"));
        return nullptr;
    }
    if (!cSurvey.m_bRunsInside)
    {
        fReportOutside();
        return nullptr;
    }
    if (cSurvey.m_iFaces > int64_t(UINT32_MAX))
        return nullptr;
    std::unique_ptr<Mesh> pMesh = fNewMesh();
    if (pMesh && meshimport::WritePqxFaceCorners(cPqx, cSurvey, pUVs, *pMesh, cFinds) != meshimport::PqxFaceCorners::written)
    {
        fReportOutside();
        return nullptr;
    }
    return pMesh;
}

} // namespace

int MeshImporter::UVIndex(const pqxsdk_2012_0::KPqxMesh *pMesh, const pqxsdk_2012_0::KPqxLayerElement *pUVs,
                          int iPolygon, int iCorner)
{
    if (!pMesh || !pUVs)
        return -1;
    return PqxCornerUVs(*pMesh, *pUVs).Index(iPolygon, iCorner);
}

namespace {

/// Faces iBegin .. iEnd - 1 of the mesh each have their texture coordinates within the tile
/// of their first.
bool FacesWithinTiles(const Mesh &cMesh, unsigned iBegin, unsigned iEnd)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iSides = cMesh.SideCount();
    for (unsigned f = iBegin; f < iEnd; ++f)
    {
        const TC &cFirst = bQuads ? cMesh.QuadVertexTC(f, 0) : cMesh.TriangleVertexTC(f, 0);
        const float a = std::floor(cFirst.u), b = std::floor(cFirst.v);
        for (unsigned k = 1; k < iSides; ++k)
        {
            const TC &c = bQuads ? cMesh.QuadVertexTC(f, k) : cMesh.TriangleVertexTC(f, k);
            if (c.u < a || c.u > a + 1.0f || c.v < b || c.v > b + 1.0f)
                return false;
        }
    }
    return true;
}

} // namespace

bool MeshImporter::UVsWithinTiles(const Mesh *pMesh)
{
    if (!pMesh || !pMesh->HasTC())
        return true;
    const unsigned iFaces = pMesh->FaceCount();
    if (iFaces < unsigned(s_iParallelImportItems))
        return FacesWithinTiles(*pMesh, 0, iFaces);
    // Ranges of faces on all threads; once one range has a face across a border the others
    // are not looked at. The answer is the same for any split.
    constexpr unsigned iRange = 1u << 14;
    const int iRanges = int((iFaces + iRange - 1) / iRange);
    std::atomic<bool> bAcross{false};
#pragma omp parallel for schedule(dynamic, 4)
    for (int r = 0; r < iRanges; ++r)
        if (!bAcross.load(std::memory_order_relaxed) &&
            !FacesWithinTiles(*pMesh, unsigned(r) * iRange, std::min(iFaces, unsigned(r + 1) * iRange)))
            bAcross.store(true, std::memory_order_relaxed);
    return !bAcross.load();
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

    if (iPolygons == 0)
    {
        m_iFaceKind = faceUnknown;
        return nullptr;
    }
    // The UV element whose values the faces take when every polygon corner has one: the
    // corners' values are looked up as the faces are written, and dropped again when some
    // corner has none.
    KPqxLayerElementUV *pUVs = FindUVSet(&cPqx);
    std::optional<PqxCornerUVs> oCornerUVs;
    if (pUVs && pUVs->GetReferenceMode() != KPqxLayerElement::eINDEX)
    {
        oCornerUVs.emplace(cPqx, *pUVs);
        if (!oCornerUVs->Mapped())
            oCornerUVs.reset();
    }
    meshimport::PqxPolygonSurvey cSurvey;
    meshimport::PqxFaceFinds cFinds;
    std::unique_ptr<Mesh> pMesh =
        MeshOfPqxFaces(cPqx, sPqxName, cData, oCornerUVs ? &*oCornerUVs : nullptr, cSurvey, cFinds);
    if (!pMesh)
        return nullptr;
    m_iFaceKind = cSurvey.m_iKind;
    const unsigned iFaces = unsigned(cSurvey.m_iFaces);

    KPqxLayerElementNormal *pNormals = ControlPointNormals(cPqx, cFinds);
    if (!pNormals)
        return nullptr;
    // Every record is written whole below, on all threads for a large mesh: its pages are
    // first touched there, not by an initialisation before.
    pMesh->SetVertexCountForOverwrite(unsigned(iPoints));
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
#pragma omp parallel for schedule(dynamic, s_iImportChunk) if (iPoints >= s_iParallelImportItems)
        for (int k = 0; k < iPoints; ++k)
        {
            Vertex cVertex;
            cVertex.Position() = Vector(float(pPoints[k][0]), float(pPoints[k][1]), float(pPoints[k][2]));
            cVertex.SetNormal(Vector(float(pNormal[k][0]), float(pNormal[k][1]), float(pNormal[k][2])));
            pTarget->VertexData(unsigned(k)) = cVertex;
        }
    }

    if (oCornerUVs)
    {
        // When the face pass found a value for every corner and read every index doing so, no
        // index is negative: the index array is not read again.
        const bool bIndicesRead =
            cFinds.m_bEveryPlaceRead && oCornerUVs->CornersReadEveryIndex(cPqx.GetPolygonVertexCount());
        const bool bComplete = cFinds.m_bEveryCornerUV && !oCornerUVs->ShortOfControlPoints() &&
                               !(oCornerUVs->Indexed() && !bIndicesRead && oCornerUVs->IndexArrayHasNegative());
        int iValues = 0;
        if (!bComplete)
            cData.Report(PqxImportText("Mesh %1 has an incomplete UV set, UVs will not be imported for this mesh.")
                             .arg(sPqxName));
        else
        {
            const LockedPqxItems<pqxsdk_2012_0::KPqxVector2> cValues(pUVs->GetDirectArray());
            iValues = cValues.Count();
            pMesh->SetTCCountForOverwrite(unsigned(iValues));
            Mesh *pTarget = pMesh.get();
            const pqxsdk_2012_0::KPqxVector2 *pValues = cValues.Items();
#pragma omp parallel for schedule(dynamic, s_iImportChunk) if (iValues >= s_iParallelImportItems)
            for (int t = 0; t < iValues; ++t)
                pTarget->VertexTC(unsigned(t)) = TC(float(pValues[t][0]), float(pValues[t][1]));
        }
        // Faces without texture coordinates keep the indices a new face has.
        if (iValues == 0)
            meshimport::ClearPqxFaceUVs(*pMesh);
    }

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
