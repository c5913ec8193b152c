// The OBJ reader's scene: one node with a polygon mesh per face group, under the root node or
// a "<file>_root" reference node, with materials, textures, UVs, normals and smoothing.
#include "obj/KPqxReaderObj.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace pqxsdk_2012_0 {

namespace {

// Turns the collected face groups into nodes with polygon meshes. BuildScene picks the parent
// node, then goes through mGroups, has BuildMesh fill a mesh for each group that has faces, and
// hangs the node in the scene only once that succeeded. BuildMesh reads the file-wide vertices,
// normals and texture coordinates through the group's index lists, which must already be resolved
// to positions from 0. Polygons, normals, UVs and smoothing values are all written in the order
// given by ObjPolygonOrder, and must stay in step.
constexpr int cObjTextureShading = 5;

// The faces in the order their polygons are written: by smoothing group as unsigned numbers
// (so negative groups come last), file order within a group.
std::vector<int32_t> ObjPolygonOrder(const ObjGroupRecord &pGroup)
{
    // Face numbers are sorted rather than the faces, which stay where they are in the group.
    std::vector<int32_t> lOrder(pGroup.mFaces.size());
    std::iota(lOrder.begin(), lOrder.end(), 0);
    if (pGroup.mMixedSmoothing)
        std::stable_sort(lOrder.begin(), lOrder.end(), [&](int32_t a, int32_t b) {
            // Smoothing groups 2, -1, 1, 2 give the order 2, 0, 3, 1: as unsigned, -1 is
            // 4294967295 and goes last, and the stable sort keeps faces 0 and 3 in file order.
            return uint32_t(pGroup.mFaces[size_t(a)].mSmoothingGroup) <
                   uint32_t(pGroup.mFaces[size_t(b)].mSmoothingGroup);
        });
    return lOrder;
}

} // namespace

// The group must have at least one vertex index, since the smallest and largest are read without a
// test; BuildScene skips groups without faces. On false no mesh is left behind, and the node
// remains the caller's to destroy.
bool KPqxReaderObj::BuildMesh(ObjGroupRecord &pGroup, KPqxNode *pNode)
{
    const auto lRange = std::minmax_element(pGroup.mVertexIndices.begin(), pGroup.mVertexIndices.end());
    const int lSmallest = *lRange.first;
    const int lLargest = *lRange.second;
    bool lAnySmoothing = false;
    for (const ObjFaceRecord &lFace : pGroup.mFaces)
        lAnySmoothing |= lFace.mSmoothingGroup != 0;

    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
    if (!lMesh)
        return false;
    // The mesh takes the whole span of vertices between the smallest and largest index, used or
    // not. Indices 10, 14 and 12 give five control points, and 12 becomes 2 when lSmallest is
    // subtracted below.
    lMesh->InitControlPoints(lLargest - lSmallest + 1);
    KPqxVector4 *lPoints = lMesh->GetControlPoints();
    if (!lPoints) {
        lMesh->Destroy();
        return false;
    }
    std::copy(mVertices.begin() + lSmallest, mVertices.begin() + lLargest + 1, lPoints);
    // Attached after the last failure exit, so a destroyed mesh is never on the node.
    pNode->SetNodeAttribute(lMesh);

    lMesh->InitMaterialIndices(KPqxLayerElement::eALL_SAME);
    KPqxLayer *lLayer = lMesh->GetLayer(0);
    // Decided by the whole file, not by this group: a group without texture indices still gets
    // UVs, all (0, 0), if the file has any texture coordinates.
    const bool lHasUVs = !mTextureCoordinates.empty();
    if (lHasUVs)
        lMesh->InitTextureUVIndices(KPqxLayerElement::eBY_POLYGON_VERTEX);
    if (pGroup.mAnyTextured) {
        lMesh->InitTextureIndices(KPqxLayerElement::eBY_POLYGON, KPqxLayerElement::eDIFFUSE_TEXTURES);
        // Added before the real textures, because faces without a texture pass texture index 0
        // below and should meet this fully transparent one there.
        if (!pGroup.mAllTextured) {
            if (KPqxTexture *lEmpty = KPqxTexture::Create(mScene, "_empty_")) {
                lEmpty->SetDefaultAlpha(0.0);
                lMesh->AddTexture(lEmpty, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
            }
        }
    }
    KPqxLayerElementSmoothing *lSmoothing = nullptr;
    if (lAnySmoothing && lLayer) {
        lSmoothing = lLayer->GetSmoothing();
        if (!lSmoothing) {
            lSmoothing = KPqxLayerElementSmoothing::Create(lMesh, "");
            if (lSmoothing) {
                lSmoothing->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
                lLayer->SetSmoothing(lSmoothing);
            }
        }
    }
    KPqxLayerElementNormal *lNormals = nullptr;
    // Normals are all or nothing for a group; this is what allows the corner loop to use
    // mNormalIndices without testing for a missing index.
    if (pGroup.mAllHaveNormals && lLayer) {
        lNormals = KPqxLayerElementNormal::Create(lMesh, "");
        if (lNormals) {
            lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
            lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
            lLayer->SetNormals(lNormals);
        }
    }

    // The per-corner normals and UVs are written in place into arrays of their final size.
    const int lCorners = int(pGroup.mVertexIndices.size());
    // Corners are counted over all faces, so this is also the exact length of the normal and UV
    // arrays. Those must not be resized while their locked pointers are in use.
    lMesh->ReservePolygons(int(pGroup.mFaces.size()), lCorners);
    KPqxVector4 *lNormalOut = nullptr;
    if (lNormals) {
        lNormals->GetDirectArray().Resize(lCorners);
        lNormalOut = lNormals->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    }
    KPqxLayerElementUV *lUVElement = lHasUVs && lLayer ? lLayer->GetUVs() : nullptr;
    KPqxVector2 *lUVOut = nullptr;
    if (lUVElement) {
        lUVElement->GetDirectArray().Resize(lCorners);
        lUVOut = lUVElement->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    }
    std::map<KPqxSurfaceMaterial *, int> lMaterialIndices;
    std::map<KPqxTexture *, int> lTextureIndices;
    int lCorner = 0;
    for (const int32_t lFaceIndex : ObjPolygonOrder(pGroup)) {
        const ObjFaceRecord &lFace = pGroup.mFaces[size_t(lFaceIndex)];
        int lMaterialIndex = 0;
        int lTextureIndex = 0;
        if (mMaterialsOn && lFace.mMaterial) {
            const auto lHeld = lMaterialIndices.find(lFace.mMaterial);
            if (lHeld != lMaterialIndices.end()) {
                lMaterialIndex = lHeld->second;
            } else {
                // Numbered by first use, 0 then 1 and so on, which has to match the order of the
                // AddMaterial calls. A face without a material keeps index 0.
                lMaterialIndex = int(lMaterialIndices.size());
                lMaterialIndices.emplace(lFace.mMaterial, lMaterialIndex);
                lMesh->AddMaterial(lFace.mMaterial, 0, nullptr, true);
            }
        }
        if (mMaterialsOn && lFace.mTexture) {
            const auto lHeld = lTextureIndices.find(lFace.mTexture);
            if (lHeld != lTextureIndices.end()) {
                lTextureIndex = lHeld->second;
            } else {
                // The index comes from AddTexture and not from the size of the map, since
                // "_empty_" is not in the map but may already hold a place in the mesh.
                lTextureIndex = lMesh->AddTexture(lFace.mTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
                lTextureIndices.emplace(lFace.mTexture, lTextureIndex);
            }
        }
        lMesh->BeginPolygon(lMaterialIndex, lTextureIndex, -1, true);
        // c walks the group's lists in file order and lCorner the output in polygon order. If a
        // face with corners 3 to 6 is written first, its c runs from 3 to 6 while lCorner runs
        // from 0 to 3.
        for (int32_t c = lFace.mFirst; c < lFace.mFirst + lFace.mCornerCount; ++c, ++lCorner) {
            if (lNormalOut)
                lNormalOut[lCorner] = mNormals[size_t(pGroup.mNormalIndices[size_t(c)])];
            if (lUVOut) {
                const int32_t lUV = pGroup.mTextureIndices[size_t(c)];
                // A corner without a texture index still needs its entry, or the UVs of later
                // corners would shift.
                lUVOut[lCorner] = lUV >= 0 ? mTextureCoordinates[size_t(lUV)] : KPqxVector2(0.0, 0.0);
            }
            // Each corner has its own UV entry, so the UV index is simply lCorner; -1 stands for
            // no UVs.
            lMesh->AddPolygon(pGroup.mVertexIndices[size_t(c)] - lSmallest, lHasUVs ? lCorner : -1);
        }
        lMesh->EndPolygon();
        // One value per polygon in the order written, as the by-polygon mapping needs.
        if (lSmoothing)
            lSmoothing->GetDirectArray().Add(lFace.mSmoothingGroup);
    }
    if (lNormalOut) {
        // Release takes the address of a void pointer, hence the copy of the typed one.
        void *lBuffer = lNormalOut;
        lNormals->GetDirectArray().Release(&lBuffer);
    }
    if (lUVOut) {
        void *lBuffer = lUVOut;
        lUVElement->GetDirectArray().Release(&lBuffer);
    }
    return true;
}

bool KPqxReaderObj::BuildScene()
{
    KPqxNode *lParent = mScene->GetRootNode();
    if (mReferenceNode) {
        const KString lName = KPqxGetFileName(mFileName.BufferConst(), false) + "_root";
        KPqxNode *lReference = KPqxNode::Create(mScene, lName.BufferConst());
        if (!lReference)
            return false;
        // Joined to the root at once, so it stays in the scene even if a later group fails.
        lParent->AddChild(lReference);
        lParent = lReference;
    }
    bool lBuilt = true;
    for (auto &[lName, lGroup] : mGroups) {
        // A group whose every face was refused has nothing to build.
        if (lGroup.mFaces.empty())
            continue;
        KPqxNode *lNode = KPqxNode::Create(mScene, UniqueName(lName).BufferConst());
        if (!lNode) {
            lBuilt = false;
            break;
        }
        // A failure ends the loop, but nodes already added for earlier groups stay in the scene.
        if (!BuildMesh(lGroup, lNode)) {
            lNode->Destroy();
            lBuilt = false;
            break;
        }
        if (mTexturesRead)
            lNode->SetShadingMode(cObjTextureShading);
        lParent->AddChild(lNode);
        // Frees the group's faces and indices as soon as its mesh exists, so that they are not all
        // held until the end.
        lGroup = ObjGroupRecord();
    }
    // Reached after success and after a break alike. mGroup is reset together with the map so that
    // it cannot refer to a group that is gone.
    mGroups.clear();
    mGroup = nullptr;
    return lBuilt;
}

} // namespace pqxsdk_2012_0
