// The DXF reader's meshes: gathered polygon records into one mesh, a lone 3DFACE into a mesh
// of its own, and the Lambert material of each colour number shared by all of them.
#include "dxf/KPqxReaderDxf.h"

#include "core/documents/KPqxScene.h"
#include "dxf/DxfColors.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <map>
#include <string>

namespace pqxsdk_2012_0 {

// Turns gathered polygon records, or one face record, into a mesh and gives its polygons material
// indices of the node that will carry it. Both mesh builders ask NodeMaterialIndex for an index,
// and that asks MaterialForColor for the material, which is made on first use and kept in
// mMaterials. Nodes of one read therefore share a material per colour number, while the index
// belongs to one node. Neither builder attaches its mesh to the node; a null result leaves the
// caller to dispose of the node.
KPqxSurfaceLambert *KPqxReaderDxf::MaterialForColor(int pColor)
{
    // A reference into the table, so that the creation below fills the slot itself. The index is
    // not checked here: callers must keep the colour within 0 to 255.
    KPqxSurfaceLambert *&lSlot = mMaterials[pColor];
    if (!lSlot) {
        const std::string lName = "Material" + std::to_string(mMaterialCounter);
        lSlot = KPqxSurfaceLambert::Create(mScene, lName.c_str());
        if (!lSlot)
            return nullptr;
        // Counted only after a successful creation, so the names run without gaps in order of
        // first use, not by colour number.
        ++mMaterialCounter;
        pqxDouble3 lColor{{0.0, 0.0, 0.0}};
        DxfColorToRgb(pColor, lColor.mData);
        lSlot->DiffuseColor.Set(lColor);
    }
    return lSlot;
}

int KPqxReaderDxf::NodeMaterialIndex(KPqxNode *pNode, int pColor)
{
    KPqxSurfaceLambert *lMaterial = MaterialForColor(pColor);
    if (!lMaterial)
        return -1;
    const int lAdded = pNode->AddMaterial(lMaterial);
    // A negative index means no new connection was made; the search below then finds a material
    // the node already holds.
    if (lAdded >= 0)
        return lAdded;
    for (int i = 0; i < pNode->GetMaterialCount(); ++i)
        if (pNode->GetMaterial(i) == lMaterial)
            return i;
    return -1;
}

KPqxMesh *KPqxReaderDxf::BuildAccumulatedMesh(const DxfGeometry &pGeometry, KPqxNode *pNode, const MeshRules &pRules)
{
    if (pGeometry.mRecords.empty())
        return nullptr;
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
    if (!lMesh)
        return nullptr;
    lMesh->InitControlPoints(int(pGeometry.mPoints.size()));
    if (KPqxVector4 *lPoints = lMesh->GetControlPoints())
        std::copy(pGeometry.mPoints.begin(), pGeometry.mPoints.end(), lPoints);
    if (pGeometry.mAnyColour)
        lMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);

    const std::vector<int32_t> &lRecords = pGeometry.mRecords;
    int lPolygons = 0;
    // A record is a corner count, a colour and then that many indices: {4, 7, 0, 1, 2, 3} is
    // stepped over by 2 + 4 = 6.
    for (size_t r = 0; r < lRecords.size(); r += 2 + size_t(lRecords[r]))
        ++lPolygons;
    // Two header numbers per record are not corners: records of 4 and 3 corners take 11 numbers,
    // and 11 - 2 * 2 = 7 corners remain.
    lMesh->ReservePolygons(lPolygons, int(lRecords.size()) - 2 * lPolygons);
    // The node's index of each colour's material, for this mesh.
    int lIndexOfColor[256];
    // -2 stands for a colour not asked for yet, apart from -1 for a failed lookup, so a failure is
    // not retried for each polygon.
    std::fill(std::begin(lIndexOfColor), std::end(lIndexOfColor), -2);
    for (size_t r = 0; r < lRecords.size(); r += 2 + size_t(lRecords[r])) {
        int lCount = lRecords[r];
        const int lColor = lRecords[r + 1];
        const int32_t *lIndices = &lRecords[r + 2];
        if (pRules.mSkipShort && lCount < 3)
            continue;
        int lMaterial = -1;
        if (lColor == 0 && !pRules.mBlackForZero) {
            lMaterial = 0;
        } else if (lColor >= 0 && lColor <= 255) {
            if (lIndexOfColor[lColor] == -2)
                lIndexOfColor[lColor] = NodeMaterialIndex(pNode, lColor);
            lMaterial = lIndexOfColor[lColor];
        }
        // Corners 5, 6, 7, 5 become 5, 6, 7, since a polygon closes by itself.
        if (pRules.mDropRepeatedLast && lCount > 1 && lIndices[0] == lIndices[lCount - 1])
            --lCount;
        lMesh->BeginPolygon(lMaterial);
        for (int c = 0; c < lCount; ++c)
            lMesh->AddPolygon(lIndices[c]);
        // A polygon of two corners repeats its second, so that it still spans three.
        if (lCount == 2)
            lMesh->AddPolygon(lIndices[1]);
        lMesh->EndPolygon();
    }
    return lMesh;
}

KPqxMesh *KPqxReaderDxf::BuildFaceMesh(const FaceRecord &pFace, KPqxNode *pNode)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
    if (!lMesh)
        return nullptr;
    lMesh->InitControlPoints(pFace.mCornerCount);
    KPqxVector4 *lPoints = lMesh->GetControlPoints();
    if (!lPoints) {
        lMesh->Destroy();
        return nullptr;
    }
    // The corners run in reverse order, the last first.
    for (int c = 0; c < pFace.mCornerCount; ++c)
        lPoints[c] = pFace.mCorners[pFace.mCornerCount - 1 - c];
    int lMaterial = 0;
    if (pFace.mColor >= 1 && pFace.mColor <= 255) {
        lMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
        // A failed lookup gives -1, which is raised to index 0, the same index a face without a
        // usable colour gets.
        lMaterial = std::max(NodeMaterialIndex(pNode, pFace.mColor), 0);
    }
    lMesh->BeginPolygon(lMaterial);
    for (int c = 0; c < pFace.mCornerCount; ++c)
        lMesh->AddPolygon(c);
    lMesh->EndPolygon();
    return lMesh;
}

} // namespace pqxsdk_2012_0
