// The 3DS writer's mesh objects: vertices in the parent's space in file axes, the local
// matrix, triangles with their smoothing groups, texture vertices and the material groups; and
// the split of a mesh with UVs by polygon vertex into one control point per corner.
#include "3ds/writer/KPqxWriter3ds.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsObjects.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementCornerItem.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// The mesh's texture and UV lookups here use this channel.
constexpr int cWriter3dsDiffuse = KPqxLayerElement::eDIFFUSE_TEXTURES;
/// The flags word of every written face: all three edges visible.
constexpr uint16_t cWriter3dsFaceFlags = 7;
/// The grey of the material given to textured meshes that have none.
constexpr double cWriter3dsDefaultGrey = 0.588;
/// Flat faces past this many share the mask of no smoothing group: the masks run out of bits.
constexpr int cWriter3dsFlatMasks = 15;
// Largest difference allowed in each component between a corner normal and the face's unit normal.
constexpr double cWriter3dsFlatTolerance = 1e-6;

/// The element's item for the position (a polygon, or item 0 of an element all same): the
/// position itself in direct reference, else its index; -1 outside the items.
int Writer3dsItemAt(const KPqxLayerElement &pElement, int pPosition)
{
    // Tested before the reference mode, as a negative position is invalid in both arrays.
    if (pPosition < 0)
        return -1;
    if (pElement.GetReferenceMode() == KPqxLayerElement::eDIRECT)
        return pPosition < pElement.GetDirectArray().GetCount() ? pPosition : -1;
    const KPqxLayerElementArrayTemplate<int> &lIndices = pElement.GetIndexArray();
    // The index is returned as stored and may lie outside the materials or textures it points to,
    // so FillFaces checks it against their counts.
    return pPosition < lIndices.GetCount() ? lIndices.GetAt(pPosition) : -1;
}

/// The direct value the corner takes; the default outside the values.
template <typename T>
T Writer3dsCornerValue(const KPqxLayerElementTemplate<T> &pElement, int pPolygon, int pCorner, int pControlPoint,
                       const T &pDefault)
{
    // The item depends on the element's mapping, hence the polygon, the corner and the control
    // point are all passed; a mapping by control point needs only the last.
    const int lItem = KPqxLayerElementCornerItem(pElement, pPolygon, pCorner, pControlPoint);
    if (lItem < 0 || lItem >= pElement.GetDirectArray().GetCount())
        return pDefault;
    return pElement.GetDirectArray().GetAt(lItem);
}

// The order of the arguments sets the direction: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and
// swapping them gives (0, 0, -1).
KPqxVector4 Writer3dsCross(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0);
}

/// The node's local transform in the SDK's axes: scaled component-wise, turned by the X-Y-Z
/// Euler matrix (row vectors), moved.
struct Writer3dsTransform
{
    KPqxMatrix mRotation;
    KPqxVector4 mTranslation;
    KPqxVector4 mScaling;

    Writer3dsTransform(const KPqxVector4 &pTranslation, const KPqxVector4 &pRotation, const KPqxVector4 &pScaling)
        : mTranslation(pTranslation)
        , mScaling(pScaling)
    {
        // Built once here, so that Apply can run over all control points without repeating the
        // Euler conversion.
        mRotation.SetEulerXYZ(pRotation);
    }
    // The order is fixed: scale, turn, then move. With scaling 2, no turn and translation (1, 0,
    // 0), the point (1, 1, 1) becomes (3, 2, 2); moving first would give (4, 2, 2).
    KPqxVector4 Apply(const KPqxVector4 &p) const
    {
        KPqxVector4 lOut(0.0, 0.0, 0.0, 1.0);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i)
                lOut[j] += p[i] * mScaling[i] * mRotation[i][j];
            // Added after the inner loop, so the translation is neither scaled nor turned.
            lOut[j] += mTranslation[j];
        }
        return lOut;
    }
};

/// The mesh object's local matrix: the node's rotation carried into file axes through its
/// quaternion, its rows scaled by the scaling in file axes, and the translation in file axes.
void Writer3dsLocalMatrix(float outMatrix[12], const Writer3dsTransform &pTransform)
{
    // File axes are (x, -z, y) of the SDK's. That change is itself a pure rotation, so the vector
    // part of the quaternion is rearranged in the same way as a point and the fourth component
    // stays unchanged.
    KPqxQuaternion lQuaternion;
    lQuaternion.SetFromMatrix(pTransform.mRotation);
    KPqxMatrix lFileRotation;
    lFileRotation.SetQuaternion(KPqxQuaternion(lQuaternion[0], -lQuaternion[2], lQuaternion[1], lQuaternion[3]));
    KPqxMatrix lAxes;
    lAxes.SetEulerXYZ(lFileRotation.GetEulerAngles());
    const KPqxVector4 &s = pTransform.mScaling;
    // Swapped like the axes but without the minus sign, because a scale along an axis is the same
    // in both directions: scaling (1, 2, 3) gives the rows 1, 3 and 2.
    const double lRowScales[3] = {s[0], s[2], s[1]};
    // Elements 0 to 8 hold the three rows one after another, and 9 to 11 the translation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            outMatrix[r * 3 + c] = float(lAxes[r][c] * lRowScales[r]);
    const KPqxVector4 &t = pTransform.mTranslation;
    // Must use the same axis change as the vertices in FillMeshObject: (1, 2, 3) becomes (1, -3,
    // 2).
    outMatrix[9] = float(t[0]);
    outMatrix[10] = float(-t[2]);
    outMatrix[11] = float(t[1]);
}

/// Texture vertices by control point: each point's UV.
void Writer3dsControlPointUVs(Tk3dsMesh &ioRecord, const KPqxLayerElementUV &pUVs)
{
    // Polygon and corner are passed as -1 because this mapping depends on the control point alone;
    // a point without a value gets (0, 0).
    for (int k = 0; k < ioRecord.mTexVertCount; ++k) {
        const KPqxVector2 lUV = Writer3dsCornerValue(pUVs, -1, -1, k, KPqxVector2(0.0, 0.0));
        ioRecord.mTexVerts[k] = {float(lUV[0]), float(lUV[1])};
    }
}

/// Texture vertices of one UV for the whole mesh: the moved points projected on the XY plane,
/// over the extent of the unmoved points (a zero extent gives 0).
void Writer3dsPlanarUVs(Tk3dsMesh &ioRecord, const KPqxMesh &pMesh, const std::vector<KPqxVector4> &pMoved)
{
    // The first point starts the extent, so the mesh needs at least one; FillMeshObject returns
    // early for an empty mesh. The moved points have to match the control points one for one.
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    double lMin[2] = {lPoints[0][0], lPoints[0][1]};
    double lMax[2] = {lMin[0], lMin[1]};
    for (size_t k = 1; k < pMoved.size(); ++k)
        for (int a = 0; a < 2; ++a) {
            lMin[a] = std::min(lMin[a], lPoints[k][a]);
            lMax[a] = std::max(lMax[a], lPoints[k][a]);
        }
    for (size_t k = 0; k < pMoved.size(); ++k) {
        float lUV[2];
        for (int a = 0; a < 2; ++a) {
            // The extent comes from the unmoved points but the value from the moved one, so
            // results can leave the range 0 to 1. With X from 0 to 10 and a move of 5, the point
            // at 10 gives 15 / 10 = 1.5.
            const double lExtent = lMax[a] - lMin[a];
            // A mesh flat along this axis has no extent, and the test avoids a division by zero.
            lUV[a] = lExtent != 0.0 ? float((pMoved[k][a] - lMin[a]) / lExtent) : 0.0f;
        }
        ioRecord.mTexVerts[k] = {lUV[0], lUV[1]};
    }
}

/// Gives a node without material a grey Lambert "Default" used by every polygon of the mesh.
void Writer3dsAddDefaultMaterial(KPqxNode &pNode, KPqxMesh &pMesh, KPqxScene *pScene)
{
    // The material is created in the scene if there is one, else through the node's SDK manager;
    // if neither gives one, node and mesh stay as they were.
    KPqxSurfaceLambert *lDefault = pScene ? KPqxSurfaceLambert::Create(pScene, "Default")
                                          : KPqxSurfaceLambert::Create(pNode.GetPqxSdkManager(), "Default");
    if (!lDefault)
        return;
    const pqxDouble3 lGrey{{cWriter3dsDefaultGrey, cWriter3dsDefaultGrey, cWriter3dsDefaultGrey}};
    lDefault->AmbientColor.Set(lGrey);
    lDefault->DiffuseColor.Set(lGrey);
    // This changes the caller's node, which keeps the material after the export; a second mesh
    // written for that node then finds a material and adds none.
    pNode.AddMaterial(lDefault);
    KPqxLayer *lLayer = pMesh.GetLayer(0);
    if (!lLayer)
        return;
    // An existing element is reused and overwritten below; a new one is made only when the layer
    // has none.
    if (!lLayer->GetMaterials())
        lLayer->SetMaterials(KPqxLayerElementMaterial::Create(&pMesh, ""));
    if (KPqxLayerElementMaterial *lMaterials = lLayer->GetMaterials()) {
        // One index, 0, for the whole mesh points at the node's first material, the one just
        // added. The array is cleared first so that no older index stays in front of it.
        lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
        lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lMaterials->GetIndexArray().Clear();
        lMaterials->GetIndexArray().Add(0);
    }
}

/// Whether the face's normal over the unmoved points equals the normals of its three corners.
bool Writer3dsFaceIsFlat(const KPqxMesh &pMesh, const KPqxLayerElementNormal &pNormals, int pPolygon,
                         const int pCorners[3], const int pPoints[3])
{
    // The cross product of two edges from the first corner; the order of the corners decides which
    // way it points, so a face wound against its normals does not count as flat.
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    KPqxVector4 lNormal = Writer3dsCross(lPoints[pPoints[1]] - lPoints[pPoints[0]],
                                         lPoints[pPoints[2]] - lPoints[pPoints[0]]);
    // Two equal corners or three in a line give length 0 and no direction. The negated test also
    // catches a length that is not a number.
    const double lLength = std::sqrt(lNormal[0] * lNormal[0] + lNormal[1] * lNormal[1] + lNormal[2] * lNormal[2]);
    if (!(lLength > 0.0))
        return false;
    const int lCount = pNormals.GetDirectArray().GetCount();
    for (int v = 0; v < 3; ++v) {
        // The corner is numbered over the whole mesh, while the point is a control point index;
        // the mapping decides which of them is used.
        const int lItem = KPqxLayerElementCornerItem(pNormals, pPolygon, pCorners[v], pPoints[v]);
        if (lItem < 0 || lItem >= lCount)
            return false;
        // The stored normal is compared as it is, against the face normal brought to length 1, so
        // one stored at another length makes the face count as not flat.
        const KPqxVector4 lCorner = pNormals.GetDirectArray().GetAt(lItem);
        for (int a = 0; a < 3; ++a)
            if (std::fabs(lCorner[a] - lNormal[a] / lLength) > cWriter3dsFlatTolerance)
                return false;
    }
    return true;
}

} // namespace

// Chooses which mesh is written: the given one or a temporary split copy. The split is made only
// for a textured mesh with UVs by polygon vertex when the option asks for it; if it fails, the
// given mesh is written instead. Whether the mesh is textured is decided here on the given mesh
// and passed on.
Tk3dsMesh *KPqxWriter3ds::WriteMesh(KPqxNode &pNode, KPqxMesh &pMesh, const KPqxVector4 &pTranslation,
                                    const KPqxVector4 &pRotation, const KPqxVector4 &pScaling)
{
    const bool lTextured = mOptions.mTexture && pMesh.GetLayerTextureCount(0, cWriter3dsDiffuse) > 0;
    KPqxMesh *lSplit = nullptr;
    if (lTextured && mOptions.mTexuvbyPoly) {
        const KPqxLayer *lLayer = pMesh.GetLayer(0);
        const KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(cWriter3dsDiffuse) : nullptr;
        if (lUVs && lUVs->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX)
            lSplit = SplitUVsByPolygonVertex(pMesh);
    }
    // The copy must live until the record is filled, as the points, polygons and UVs are read from
    // it during this call.
    Tk3dsMesh *lRecord = FillMeshObject(pNode, lSplit ? *lSplit : pMesh, lTextured, pTranslation, pRotation, pScaling);
    if (lSplit)
        lSplit->Destroy();
    return lRecord;
}

Tk3dsMesh *KPqxWriter3ds::FillMeshObject(KPqxNode &pNode, KPqxMesh &pMesh, bool pTextured,
                                         const KPqxVector4 &pTranslation, const KPqxVector4 &pRotation,
                                         const KPqxVector4 &pScaling)
{
    // Returns null, and counts no mesh, for one without points or polygons.
    const int lPointCount = pMesh.GetControlPointsCount();
    const int lPolygonCount = pMesh.GetPolygonCount();
    if (lPointCount <= 0 || lPolygonCount <= 0)
        return nullptr;
    // A polygon of n corners gives n - 2 triangles: a quad gives 2, a pentagon 3, and one with
    // fewer than three corners none. FillFaces has to write faces by the same rule, since the face
    // array is sized from this sum. The sum is 64-bit so that it cannot overflow before the limit
    // is tested.
    int64_t lFaceCount = 0;
    for (int p = 0; p < lPolygonCount; ++p)
        lFaceCount += std::max(pMesh.GetPolygonSize(p) - 2, 0);
    // Has to come before the casts to uint16_t below, which would silently cut a larger count.
    if (lPointCount > cMostMeshItems || lFaceCount > cMostMeshItems) {
        mWarnings += (std::string("Mesh ") + pNode.GetName() + " has more than " + std::to_string(cMostMeshItems) +
                      " vertices or faces; it is not written.\n")
                         .c_str();
        return nullptr;
    }
    // Raised only for meshes that pass the tests above; WriteMaterial uses the number in the names
    // of textured materials.
    ++mMeshCounter;
    Tk3dsMesh *lRecord = nullptr;
    // The material groups are left out here, because their number is known only after the faces
    // are filled.
    Tk3dsInitMesh(&lRecord, uint16_t(lPointCount), uint16_t(lFaceCount),
                  kTk3dsMeshVertices | kTk3dsMeshTexVerts | kTk3dsMeshFaces | kTk3dsMeshSmoothGroups |
                      kTk3dsMeshVertexFlags);
    // An error can leave a partly built record behind, so it is released before returning.
    if (Tk3dsErrorPending() || !lRecord) {
        Tk3dsReleaseMesh(&lRecord);
        return nullptr;
    }
    Tk3dsCopyFixedName(lRecord->mName, kTk3dsObjectNameSize, pNode.GetName());
    lRecord->mFast = true;

    const Writer3dsTransform lTransform(pTranslation, pRotation, pScaling);
    Writer3dsLocalMatrix(lRecord->mMeshMatrix, lTransform);
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    // The moved points are kept in SDK axes and double precision because Writer3dsPlanarUVs needs
    // them again; the record gets them in file axes, so (1, 2, 3) is written as (1, -3, 2).
    std::vector<KPqxVector4> lMoved(static_cast<size_t>(lPointCount));
    for (int k = 0; k < lPointCount; ++k) {
        lMoved[size_t(k)] = lTransform.Apply(lPoints[k]);
        const KPqxVector4 &q = lMoved[size_t(k)];
        lRecord->mVertices[k] = {float(q[0]), float(-q[2]), float(q[1])};
    }

    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    // Texture vertices are filled in three ways: by control point and all the same here, by
    // polygon vertex in FillFaces. A split mesh arrives by control point and takes the first way.
    const KPqxLayerElementUV *lUVs = pTextured && lLayer ? lLayer->GetUVs(cWriter3dsDiffuse) : nullptr;
    const int lUVMapping = lUVs ? lUVs->GetMappingMode() : KPqxLayerElement::eNO_MAPPING;
    if (lUVMapping == KPqxLayerElement::eBY_VERTICE)
        Writer3dsControlPointUVs(*lRecord, *lUVs);
    else if (lUVMapping == KPqxLayerElement::eALL_SAME)
        Writer3dsPlanarUVs(*lRecord, pMesh, lMoved);

    // A texture can only be written as part of a material, so a textured mesh needs one. This has
    // to run before the materials are counted on the next line and before FillFaces reads the
    // material element.
    if (pNode.GetMaterialCount() == 0 && pMesh.GetLayerTextureCount(0, cWriter3dsDiffuse) > 0)
        Writer3dsAddDefaultMaterial(pNode, pMesh, mScene);
    const bool lMaterials = mOptions.mMaterial && pNode.GetMaterialCount() > 0;

    // Gets one entry per face, in face order, so that an entry's position is the face number
    // FillMaterialGroups writes.
    std::vector<FaceUse> lUses;
    // A null UV element means the texture vertices are already done or not wanted, and a null list
    // turns off the recording of materials.
    FillFaces(*lRecord, pNode, pMesh, pTextured, lUVMapping == KPqxLayerElement::eBY_POLYGON_VERTEX ? lUVs : nullptr,
              lMaterials ? &lUses : nullptr);
    if (lMaterials)
        FillMaterialGroups(*lRecord, pNode, pMesh, lUses);
    return lRecord;
}

// Walks the polygons once and writes faces, smoothing masks, UVs by polygon vertex and, when
// asked, the material and textures of each face. The arrays of the record must already have room
// for the counts found in FillMeshObject.
void KPqxWriter3ds::FillFaces(Tk3dsMesh &ioRecord, KPqxNode &pNode, const KPqxMesh &pMesh, bool pTextured,
                              const KPqxLayerElementUV *pCornerUVs, std::vector<FaceUse> *outUses) const
{
    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    const KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
    const KPqxLayerElementMaterial *lMaterialElement = lLayer ? lLayer->GetMaterials() : nullptr;
    const KPqxLayerElementTexture *lFirstSource = lLayer ? lLayer->GetTextures(cWriter3dsDiffuse) : nullptr;
    const int lTextureCount = pMesh.GetLayerTextureCount(0, cWriter3dsDiffuse);
    // A second texture is considered only when both a second layer of the channel and at least two
    // textures exist.
    const bool lSecondTexture = pMesh.GetLayerCountOfType(cWriter3dsDiffuse) >= 2 && lTextureCount >= 2;
    const KPqxLayer *lSecondLayer = lSecondTexture ? pMesh.GetLayer(1) : nullptr;
    const KPqxLayerElementTexture *lSecondSource = lSecondLayer ? lSecondLayer->GetTextures(cWriter3dsDiffuse) : nullptr;
    // Looked up once per texture here, as the answer is needed for each face.
    std::vector<bool> lTextureExists(size_t(std::max(lTextureCount, 0)));
    for (int i = 0; i < lTextureCount; ++i)
        lTextureExists[size_t(i)] = pMesh.GetLayerTexture(i, 0, cWriter3dsDiffuse) != nullptr;
    // Accepts an index of any value, -1 included, so the items found below need no test of their
    // own.
    const auto lExists = [&lTextureExists](int pIndex) {
        return pIndex >= 0 && size_t(pIndex) < lTextureExists.size() && lTextureExists[size_t(pIndex)];
    };
    const auto lSecondItem = [lSecondSource](int pPosition) {
        return lSecondSource ? Writer3dsItemAt(*lSecondSource, pPosition) : -1;
    };

    const int lPointCount = pMesh.GetControlPointsCount();
    const int lMaterialCount = pNode.GetMaterialCount();
    // These live outside the loop on purpose: under a material mapping not handled below, a
    // polygon takes over the material of the one before it, beginning with 0.
    int lMaterial = 0, lFirst = -1, lSecond = -1;
    int lFace = 0, lFlatFaces = 0;
    std::vector<int> lTriangles;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lSize = pMesh.GetPolygonSize(p);
        const int lStart = pMesh.GetPolygonVertexStart(p);
        if (outUses) {
            int lItem = lMaterial;
            const int lMapping = lMaterialElement ? lMaterialElement->GetMappingMode() : KPqxLayerElement::eNO_MAPPING;
            if (!lMaterialElement)
                lItem = 0;
            else if (lMapping == KPqxLayerElement::eALL_SAME)
                lItem = Writer3dsItemAt(*lMaterialElement, 0);
            else if (lMapping == KPqxLayerElement::eBY_POLYGON)
                lItem = Writer3dsItemAt(*lMaterialElement, p);
            else if (lMapping == KPqxLayerElement::eBY_POLYGON_VERTEX)
                lItem = Writer3dsItemAt(*lMaterialElement, lStart);
            // An index outside the node's materials falls back to the first material, so that each
            // face still lands in a group.
            lMaterial = lItem >= 0 && lItem < lMaterialCount ? lItem : 0;
            // Without textures wanted, or without a first source, no mapping applies and both
            // texture indices stay at -1.
            const int lTextureMapping = pTextured && lFirstSource ? lFirstSource->GetMappingMode()
                                                                  : KPqxLayerElement::eNO_MAPPING;
            if (lTextureMapping == KPqxLayerElement::eALL_SAME) {
                lFirst = Writer3dsItemAt(*lFirstSource, 0);
                if (lSecondTexture)
                    lSecond = lSecondItem(0);
            } else if (lTextureMapping == KPqxLayerElement::eBY_POLYGON) {
                lFirst = Writer3dsItemAt(*lFirstSource, p);
                if (lSecondTexture) {
                    // By polygon, the second layer's texture takes the first slot: with item 0 in
                    // the first source and item 1 in the second, the face records first 1 and
                    // second 0. With one texture for the whole mesh the order is kept.
                    lSecond = lFirst;
                    lFirst = lSecondItem(p);
                }
            }
        }
        // By polygon vertex, the last polygon visiting a control point gives its UV.
        for (int k = 0; pCornerUVs && k < lSize; ++k) {
            // A control point outside the mesh would write past the texture vertices, so that
            // corner is passed over.
            const int lPoint = pMesh.GetPolygonVertex(p, k);
            if (lPoint < 0 || lPoint >= lPointCount)
                continue;
            const KPqxVector2 lUV = Writer3dsCornerValue(*pCornerUVs, p, lStart + k, lPoint, KPqxVector2(0.0, 0.0));
            ioRecord.mTexVerts[lPoint] = {float(lUV[0]), float(lUV[1])};
        }
        // Such a polygon gives no face, in step with the count in FillMeshObject, but its UVs have
        // been taken above.
        if (lSize < 3)
            continue;
        // The table lists corners within the polygon, three per triangle; for a quad it holds 6
        // entries and the loop below writes two faces.
        lTriangles.resize(size_t(3 * (lSize - 2)));
        const int lCorners = FillZigZagTriangleTable(lTriangles.data(), lSize);
        // The face number runs on over all polygons, while the table position starts again for
        // each.
        for (int t = 0; t + 2 < lCorners; t += 3, ++lFace) {
            int lCorner[3], lPoint[3];
            bool lValid = true;
            for (int v = 0; v < 3; ++v) {
                // The table counts from the polygon's first corner; adding its start gives the
                // mesh-wide corner number the normals are looked up by.
                lCorner[v] = lStart + lTriangles[size_t(t + v)];
                lPoint[v] = pMesh.GetPolygonVertex(p, lTriangles[size_t(t + v)]);
                lValid = lValid && lPoint[v] >= 0 && lPoint[v] < lPointCount;
            }
            Tk3dsFace &lOut = ioRecord.mFaces[lFace];
            // A triangle with a bad point is still written, with all corners at 0. Leaving it out
            // would shift the later faces against the count and the recorded uses.
            lOut.mV1 = uint16_t(lValid ? lPoint[0] : 0);
            lOut.mV2 = uint16_t(lValid ? lPoint[1] : 0);
            lOut.mV3 = uint16_t(lValid ? lPoint[2] : 0);
            lOut.mFlags = cWriter3dsFaceFlags;
            // Curved faces smooth together; each flat face stands alone while bits last.
            uint32_t lMask = 1;
            if (lNormals && lValid && Writer3dsFaceIsFlat(pMesh, *lNormals, p, lCorner, lPoint)) {
                ++lFlatFaces;
                // Flat faces take every second bit from bit 2 upwards: the first gets 4, the
                // second 16 and the fifteenth bit 30. The sixteenth would need a shift by 32,
                // which a 32-bit value does not allow, so it gets 0. Bit 0 stays with the curved
                // faces.
                lMask = lFlatFaces <= cWriter3dsFlatMasks ? uint32_t(1) << (2 * lFlatFaces) : 0;
            }
            ioRecord.mSmoothGroups[lFace] = lMask;
            if (!outUses)
                continue;
            // Exactly one entry is added whichever case holds. A second texture without a first
            // moves into the first place, so that the same single texture does not make two
            // different groups.
            if (lExists(lFirst) && lExists(lSecond))
                outUses->push_back({lMaterial, lFirst, lSecond});
            else if (lExists(lFirst))
                outUses->push_back({lMaterial, lFirst, -1});
            else if (lExists(lSecond))
                outUses->push_back({lMaterial, lSecond, -1});
            else
                outUses->push_back({lMaterial, -1, -1});
        }
    }
}

// Turns the list of uses into the record's groups and writes one material for each. On a toolkit
// error it returns at once and leaves the error pending, with the groups not yet reached unfilled.
void KPqxWriter3ds::FillMaterialGroups(Tk3dsMesh &ioRecord, KPqxNode &pNode, const KPqxMesh &pMesh,
                                       const std::vector<FaceUse> &pUses)
{
    // One group per used (material, texture, second texture), in that order, "no texture"
    // after the textures; one pass counts and one fills, in face order.
    const int64_t lNone = std::max(pMesh.GetLayerTextureCount(0, cWriter3dsDiffuse), 0);
    // The number of values a texture place can take: the textures themselves and one more for
    // none. Both texture parts of the key count in this base.
    const int64_t lSide = lNone + 1;
    const auto lKeyOf = [lNone, lSide](const FaceUse &pUse) {
        // With two textures lNone is 2 and the base 3, so material 1 with texture 0 and no second
        // one gives (1 * 3 + 0) * 3 + 2 = 11. The sum is 64-bit because the base enters it
        // squared.
        return (int64_t(pUse.mMaterial) * lSide + (pUse.mFirst < 0 ? lNone : pUse.mFirst)) * lSide +
               (pUse.mSecond < 0 ? lNone : pUse.mSecond);
    };
    // The map keeps its keys sorted, which is what puts the groups in order of material, first and
    // second texture.
    std::map<int64_t, int> lGroupOf;
    for (const FaceUse &lUse : pUses)
        ++lGroupOf[lKeyOf(lUse)];
    std::vector<int> lCounts;
    lCounts.reserve(lGroupOf.size());
    // Each value changes its meaning here, from the number of faces to the group's position.
    // Counts of 10 and 4 move to lCounts, and the map then holds 0 and 1.
    for (auto &[lKey, lCount] : lGroupOf) {
        lCounts.push_back(lCount);
        lCount = int(lCounts.size()) - 1;
    }
    // Each group has at least one face, so there are no more groups than faces. The count is set
    // first because the allocation is given only the record.
    ioRecord.mMatGroupCount = uint16_t(lCounts.size());
    Tk3dsAllocMeshArrays(&ioRecord, kTk3dsMeshMatGroups);
    if (Tk3dsErrorPending())
        return;
    for (const auto &[lKey, lGroup] : lGroupOf) {
        // Undoes the key: 11 in base 3 gives material 11 / 9 = 1, first texture 11 / 3 % 3 = 0 and
        // second 11 % 3 = 2, which here means none.
        const int lMaterial = int(lKey / (lSide * lSide));
        const int lFirst = int(lKey / lSide % lSide);
        const int lSecond = int(lKey % lSide);
        Tk3dsMatGroup &lOut = ioRecord.mMatGroups[lGroup];
        Tk3dsMaterial *lRecord = WriteMaterial(pNode, pMesh, lMaterial, lFirst, lSecond);
        if (lRecord && !Tk3dsErrorPending()) {
            // The group refers to its material by name alone, so the name is copied from the
            // record and not built a second time.
            Tk3dsCopyFixedName(lOut.mMaterialName, kTk3dsMatGroupNameSize, lRecord->mName);
            Tk3dsPutMaterial(mDatabase, lRecord);
        }
        // Runs on success and failure alike, since WriteMaterial may return a record while an
        // error is pending.
        Tk3dsReleaseMaterial(&lRecord);
        if (Tk3dsErrorPending())
            return;
        Tk3dsAllocMatGroupFaces(&ioRecord, uint16_t(lGroup), uint16_t(lCounts[size_t(lGroup)]));
        if (Tk3dsErrorPending())
            return;
        // Set only once the face list exists, so a failed allocation does not leave a count
        // without faces behind it.
        lOut.mFaceCount = uint16_t(lCounts[size_t(lGroup)]);
    }
    // The next free place in each group's face list.
    std::vector<uint16_t> lFilled(lCounts.size(), 0);
    for (size_t f = 0; f < pUses.size(); ++f) {
        // The key is sure to be present, because the counting pass saw the same uses; the lookup
        // adds nothing to the map.
        const int lGroup = lGroupOf[lKeyOf(pUses[f])];
        // The position in the list is the face number. Each group receives exactly as many faces
        // as were counted, so its list is filled to the end and not beyond.
        ioRecord.mMatGroups[lGroup].mFaces[lFilled[size_t(lGroup)]++] = uint16_t(f);
    }
}

// Gives each polygon corner its own control point, so that one UV per point can hold what needed
// one per corner. The given mesh is only read. The result belongs to the caller, who destroys it;
// null means that the copy could not be made or a layer is missing.
KPqxMesh *KPqxWriter3ds::SplitUVsByPolygonVertex(const KPqxMesh &pMesh)
{
    KPqxMesh *lCopy = KPqxCast<KPqxMesh>(pMesh.Clone());
    KPqxLayer *lLayer = lCopy ? lCopy->GetLayer(0) : nullptr;
    const KPqxLayer *lSource = pMesh.GetLayer(0);
    if (!lLayer || !lSource) {
        if (lCopy)
            lCopy->Destroy();
        return nullptr;
    }
    // Taken from the given mesh and not the copy, whose elements are reset below while these are
    // still being read.
    const KPqxLayerElementMaterial *lMaterials = lSource->GetMaterials();
    const KPqxLayerElementTexture *lTextures = lSource->GetTextures(cWriter3dsDiffuse);
    const KPqxLayerElementUV *lUVs = lSource->GetUVs(cWriter3dsDiffuse);
    const KPqxLayerElementNormal *lNormals = lSource->GetNormals();
    // An element that is missing or mapped in another way gives 0 for every polygon.
    const auto lByPolygonItem = [](const KPqxLayerElement *pElement, int pPolygon) {
        return pElement && pElement->GetMappingMode() == KPqxLayerElement::eBY_POLYGON
                   ? Writer3dsItemAt(*pElement, pPolygon)
                   : 0;
    };

    // The copy records one material and one texture a polygon and one UV a control point.
    lCopy->ClearPolygons();
    // A direct mapping by control point needs no index array: the UV added as number i belongs to
    // new point i.
    KPqxLayerElementUV *lNewUVs = KPqxLayerElementUV::Create(lCopy, "");
    lNewUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    lNewUVs->SetReferenceMode(KPqxLayerElement::eDIRECT);
    lLayer->SetUVs(lNewUVs, cWriter3dsDiffuse);
    // The old indices follow the old mapping, so they are cleared before the polygons are built
    // again.
    if (KPqxLayerElementTexture *lCopyTextures = lLayer->GetTextures(cWriter3dsDiffuse)) {
        lCopyTextures->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
        lCopyTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lCopyTextures->GetIndexArray().Clear();
    }
    if (KPqxLayerElementMaterial *lCopyMaterials = lLayer->GetMaterials()) {
        lCopyMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
        lCopyMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lCopyMaterials->GetIndexArray().Clear();
    }

    const int lPointCount = pMesh.GetControlPointsCount();
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    // Points, normals and UVs grow together, one entry per corner, and share their numbering.
    std::vector<KPqxVector4> lNewPoints, lNewNormals;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lTexture = lByPolygonItem(lTextures, p);
        const KPqxTexture *lNamed = lTexture >= 0 ? pMesh.GetLayerTexture(lTexture, 0, cWriter3dsDiffuse) : nullptr;
        // The swap is settled once per polygon, from the texture it uses, and is then worked into
        // the stored UVs: (0.2, 0.7) becomes (0.7, 0.2).
        const bool lSwap = lNamed && lNamed->GetSwapUV();
        lCopy->BeginPolygon(lByPolygonItem(lMaterials, p), lTexture);
        const int lStart = pMesh.GetPolygonVertexStart(p);
        for (int k = 0; k < pMesh.GetPolygonSize(p); ++k) {
            const int lPoint = pMesh.GetPolygonVertex(p, k);
            const bool lInside = lPoint >= 0 && lPoint < lPointCount;
            // A bad index still gets a point, the origin; skipping it would put points and UVs out
            // of step.
            lNewPoints.push_back(lInside ? lPoints[lPoint] : KPqxVector4(0.0, 0.0, 0.0, 1.0));
            if (lNormals)
                lNewNormals.push_back(
                    Writer3dsCornerValue(*lNormals, p, lStart + k, lPoint, KPqxVector4(0.0, 0.0, 0.0, 0.0)));
            const KPqxVector2 lUV =
                lUVs ? Writer3dsCornerValue(*lUVs, p, lStart + k, lPoint, KPqxVector2(0.0, 0.0)) : KPqxVector2(0.0, 0.0);
            lNewUVs->GetDirectArray().Add(lSwap ? KPqxVector2(lUV[1], lUV[0]) : lUV);
            // The corner refers to the point just added. Two quads sharing an edge have 6 points
            // before and 8 after, numbered 0 to 7.
            lCopy->AddPolygon(int(lNewPoints.size()) - 1);
        }
        lCopy->EndPolygon();
    }
    // The number of points is known only after the loop, so the polygons are built first and their
    // points set now.
    lCopy->InitControlPoints(int(lNewPoints.size()));
    for (size_t i = 0; i < lNewPoints.size(); ++i)
        lCopy->SetControlPointAt(lNewPoints[i], int(i));
    if (lNormals) {
        // The normals follow the new points one for one, whatever mapping the source had; a corner
        // without a normal was given zeros.
        lCopy->InitNormals(int(lNewNormals.size()));
        KPqxLayerElementArrayTemplate<KPqxVector4> *lCopyNormals = nullptr;
        if (lCopy->GetNormals(&lCopyNormals) && lCopyNormals)
            for (size_t i = 0; i < lNewNormals.size(); ++i)
                lCopyNormals->SetAt(int(i), lNewNormals[i]);
    }
    return lCopy;
}

} // namespace pqxsdk_2012_0
