// An imported selection set as the application's selection set.
#include "SelectionSetImporter.h"

#include "PqxImportData.h"

#include "Kernel.h"
#include "Mesh.h"
#include "scene/SelectionSet.h"

#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KPqxObject;

/// The mesh importer of a member that is a node holding a mesh, when that mesh was converted
/// (by the import of a node holding it); null otherwise. A set converts no mesh of its own: a
/// mesh that failed stays failed without a second report, and no mesh outside a geometry is
/// made for a set.
const MeshImporter *MemberMeshImporter(KPqxObject *pMember, PqxImportData &cData)
{
    auto *pNode = pqxsdk_2012_0::KPqxCast<KPqxNode>(pMember);
    pqxsdk_2012_0::KPqxMesh *pPqxMesh = pNode ? pNode->GetMesh() : nullptr;
    const auto iEntry = pPqxMesh ? cData.m_cImporters.find(pPqxMesh) : cData.m_cImporters.end();
    if (iEntry == cData.m_cImporters.end())
        return nullptr;
    const auto *pImporter = dynamic_cast<const MeshImporter *>(iEntry->second.get());
    return pImporter && dynamic_cast<Mesh *>(pImporter->Result()) ? pImporter : nullptr;
}

Mesh *ConvertedMesh(const MeshImporter &cImporter)
{
    return dynamic_cast<Mesh *>(cImporter.Result());
}

/// The faces the selected polygons became: the triangles of each polygon's fan when the mesh
/// import split polygons, else the polygons themselves. Polygons the mesh does not have are
/// left out; the result tells whether there were any.
bool FillSelectedFaces(const pqxsdk_2012_0::KPqxArray<int> &aPolygons, const pqxsdk_2012_0::KPqxMesh &cPqxMesh,
                       bool bSplit, Store<unsigned int> &aFaces)
{
    const int iPolygons = cPqxMesh.GetPolygonCount();
    Store<SelectionSetImporter::IndexRange> aRanges;
    if (bSplit)
        SelectionSetImporter::BuildFaceRanges(cPqxMesh, aRanges);
    bool bOutside = false;
    for (int i = 0; i < aPolygons.GetCount(); ++i)
    {
        const int iPolygon = aPolygons.GetAt(i);
        if (iPolygon < 0 || iPolygon >= iPolygons || (bSplit && unsigned(iPolygon) >= aRanges.ItemCount()))
        {
            bOutside = true;
            continue;
        }
        if (!bSplit)
        {
            aFaces.Add(unsigned(iPolygon));
            continue;
        }
        const SelectionSetImporter::IndexRange &cRange = aRanges[unsigned(iPolygon)];
        for (uint32_t f = cRange.m_iFirst; f <= cRange.m_iLast; ++f)
            aFaces.Add(f);
    }
    return bOutside;
}

} // namespace

Node *SelectionSetImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    auto *pPqxSet = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSelectionSet>(pSource);
    if (!pPqxSet)
        return nullptr;
    pqxsdk_2012_0::KPqxArray<pqxsdk_2012_0::KPqxSelectionNode *> aSelectionNodes;
    pqxsdk_2012_0::KPqxArray<KPqxObject *> aDirectObjects;
    pPqxSet->GetSelectionNodesAndDirectObjects(aSelectionNodes, aDirectObjects);
    std::unique_ptr<Node> pSetNode(Kernel()->CreateClassInstance(SelectionSet::StaticClass()));
    auto *pSet = dynamic_cast<SelectionSet *>(pSetNode.get());
    if (!pSet)
        return nullptr;
    const QString sSetName = QString::fromUtf8(pPqxSet->GetName());
    pSet->SetName(sSetName);

    for (int i = 0; i < aDirectObjects.GetCount(); ++i)
        if (const MeshImporter *pMeshImporter = MemberMeshImporter(aDirectObjects.GetAt(i), cData))
            AddWholeMesh(*ConvertedMesh(*pMeshImporter), *pSet);

    bool bReported = false;
    for (int i = 0; i < aSelectionNodes.GetCount(); ++i)
    {
        pqxsdk_2012_0::KPqxSelectionNode *pSelection = aSelectionNodes.GetAt(i);
        KPqxObject *pObject = pSelection ? pSelection->GetSelectionObject() : nullptr;
        const MeshImporter *pMeshImporter = MemberMeshImporter(pObject, cData);
        if (!pMeshImporter)
            continue;
        Mesh *pMesh = ConvertedMesh(*pMeshImporter);
        if (pSelection->mIsTheNodeInSet)
        {
            AddWholeMesh(*pMesh, *pSet);
            continue;
        }
        pqxsdk_2012_0::KPqxArray<int> aPolygons;
        pPqxSet->GetFaceSelection(pSelection, aPolygons);
        SelectionSet::MeshInfo *pInfo = pSet->AddMesh(pMesh);
        if (!pInfo)
            continue;
        const bool bSplit = pMeshImporter->FaceKind() == MeshImporter::faceMixed;
        const auto &cPqxMesh = *pqxsdk_2012_0::KPqxCast<KPqxNode>(pObject)->GetMesh();
        if (FillSelectedFaces(aPolygons, cPqxMesh, bSplit, pInfo->m_aFaces) && !bReported)
        {
            bReported = true;
            cData.Report(QCoreApplication::translate(
                             "PqxImporter", "Selection set %1 names polygons that mesh %2 does not have; they were skipped.")
                             .arg(sSetName, QString::fromUtf8(pObject->GetName())));
        }
    }
    return pSetNode.release();
}

void SelectionSetImporter::AddWholeMesh(Mesh &cMesh, SelectionSet &cSet)
{
    SelectionSet::MeshInfo *pInfo = cSet.AddMesh(&cMesh);
    if (!pInfo)
        return;
    const unsigned iFaces = cMesh.FaceCount();
    if (!pInfo->m_aFaces.SetItemCountForOverwrite(iFaces))
        return;
    for (unsigned f = 0; f < iFaces; ++f)
        pInfo->m_aFaces[f] = f;
}

void SelectionSetImporter::BuildFaceRanges(const pqxsdk_2012_0::KPqxMesh &cMesh, Store<IndexRange> &aRanges)
{
    const int iPolygons = cMesh.GetPolygonCount();
    if (!aRanges.SetItemCountForOverwrite(iPolygons > 0 ? unsigned(iPolygons) : 0u))
        return;
    uint32_t iNext = 0;
    for (int p = 0; p < iPolygons; ++p)
    {
        // A fan of s corners has s - 2 triangles; the mesh import refuses polygons of fewer
        // than three corners, so one face is the least a polygon stands for.
        const int iSize = cMesh.GetPolygonSize(p);
        const uint32_t iFaces = iSize > 3 ? uint32_t(iSize - 2) : 1u;
        aRanges[unsigned(p)] = IndexRange{iNext, iNext + iFaces - 1};
        iNext += iFaces;
    }
}

} // namespace kalvex
