// The OBJ writer's mesh nodes: the group line, vertices in world space, texture coordinates,
// normals and the faces with their material switches.
#include "obj/KPqxWriterObj.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxTextNumbers.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementCornerItem.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "obj/ExportDeformation.h"
#include "obj/ObjNumberText.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileHandle.h"
#include "system/KTime.h"

#include <cmath>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// The corner's item (see `KPqxLayerElementCornerItem`), -1 also for an item outside the count.
int ObjItemOf(const KPqxLayerElement &pElement, int pPolygon, int pCorner, int pControlPoint, int pItemCount)
{
    // The upper bound matters because an element can refer to an item that the array or the node's
    // material list does not have. Callers need to test just for -1.
    const int lItem = KPqxLayerElementCornerItem(pElement, pPolygon, pCorner, pControlPoint);
    return lItem >= 0 && lItem < pItemCount ? lItem : -1;
}

KPqxVector4 ObjPointAt(const std::vector<KPqxVector4> &pPoints, int pIndex)
{
    // An index outside the points gives the origin, so a polygon with a bad control point number
    // does not read past the vector.
    return pIndex >= 0 && size_t(pIndex) < pPoints.size() ? pPoints[size_t(pIndex)] : KPqxVector4(0.0, 0.0, 0.0, 1.0);
}

/// The normal's direction under the transpose of the inverse of the matrix, unit length (a
/// zero normal stays zero).
KPqxVector4 ObjTransformNormal(const KPqxAffineMatrix &pInverse, const KPqxVector4 &pNormal)
{
    double lOut[3] = {};
    // Only the upper 3 by 3 part is used, so translation has no effect on a normal. With a scale
    // of 2 along x the inverse holds 0.5 there: (1, 1, 0) becomes (0.5, 1, 0) and, after division
    // by its length of about 1.118, (0.447, 0.894, 0). That stays perpendicular to the stretched
    // surface, which transforming by the matrix itself would not give.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            lOut[j] += pNormal[i] * pInverse[j][i];
    const double lLength = std::sqrt(lOut[0] * lOut[0] + lOut[1] * lOut[1] + lOut[2] * lOut[2]);
    if (lLength > 0.0)
        for (double &lValue : lOut)
            lValue /= lLength;
    return KPqxVector4(lOut[0], lOut[1], lOut[2], 0.0);
}

std::string ObjVectorLine(const char *pKey, const KPqxVector4 &pValue, int pCount)
{
    std::string lLine = pKey;
    // The count picks the leading components: three for "v" and "vn", two for "vt". Each number
    // brings its own leading space, so the line has none at its end.
    for (int i = 0; i < pCount; ++i)
        lLine += ' ' + ObjFixedText(pValue[i]);
    return lLine + '\n';
}

/// The corner layout of a mesh: for every polygon corner, in polygon order, its control point.
struct ObjCorners
{
    std::vector<int> mControlPoint;
    std::vector<int> mPolygon;

    explicit ObjCorners(const KPqxMesh &pMesh)
    {
        // Both vectors run in parallel and are indexed by the running corner number. For a
        // triangle followed by a quad there are seven corners, and corner 3 is the first one of
        // polygon 1. WriteMesh counts its corners in the same nested order, and the two loops have
        // to stay in step.
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p)
            for (int k = 0; k < pMesh.GetPolygonSize(p); ++k) {
                mControlPoint.push_back(pMesh.GetPolygonVertex(p, k));
                mPolygon.push_back(p);
            }
    }
};

/// The normals to write, one per control point or one per polygon corner, and for each corner
/// the number of the normal it takes. Empty, and incomplete, when the element's values do not
/// cover every control point or corner its mapping asks for.
struct ObjNormals
{
    std::vector<KPqxVector4> mValues;
    std::vector<int> mCornerNormal;
    bool mPerCorner = false;
    bool mIncomplete = false;

    ObjNormals(const KPqxMesh &pMesh, const ObjCorners &pCorners)
    {
        const KPqxLayer *lLayer = pMesh.GetLayer(0);
        const KPqxLayerElementNormal *lElement = lLayer ? lLayer->GetNormals() : nullptr;
        if (!lElement)
            return;
        const auto &lDirect = lElement->GetDirectArray();
        const int lCount = lDirect.GetCount();
        const size_t lCorners = pCorners.mControlPoint.size();
        // Every mapping other than by vertice is handled corner by corner, so a normal shared
        // through some other mapping is repeated for each corner that uses it.
        mPerCorner = lElement->GetMappingMode() != KPqxLayerElement::eBY_VERTICE;
        if (!mPerCorner) {
            for (int i = 0; i < pMesh.GetControlPointsCount() && !mIncomplete; ++i) {
                // An item mapped by vertice depends on the control point alone, so there is no
                // polygon or corner to pass.
                const int lItem = ObjItemOf(*lElement, -1, -1, i, lCount);
                mIncomplete = lItem < 0;
                mValues.push_back(lDirect.GetAt(lItem));
            }
            // The values were stored in control point order, so a corner's normal number is simply
            // its control point number.
            mCornerNormal = pCorners.mControlPoint;
        } else {
            for (size_t c = 0; c < lCorners && !mIncomplete; ++c) {
                const int lItem = ObjItemOf(*lElement, pCorners.mPolygon[c], int(c), pCorners.mControlPoint[c], lCount);
                mIncomplete = lItem < 0;
                mValues.push_back(lDirect.GetAt(lItem));
                mCornerNormal.push_back(int(c));
            }
        }
        // A partly filled list would leave corners without a number. Emptying both vectors makes
        // IsWritten false, and the mesh then goes out without normals.
        if (mIncomplete) {
            mValues.clear();
            mCornerNormal.clear();
        }
    }
    bool IsWritten() const { return !mValues.empty(); }
    /// The control point the normal sits on.
    int ControlPointOf(size_t pNormal, const ObjCorners &pCorners) const
    {
        return mPerCorner ? pCorners.mControlPoint[pNormal] : int(pNormal);
    }
};

/// The texture coordinates to write and for each corner the number of the one it takes.
/// Without a diffuse texture, or with one for the whole mesh, every UV of the element in order;
/// with textures by polygon, one UV per corner. Empty, and incomplete, when a corner has none.
struct ObjUVs
{
    std::vector<KPqxVector2> mValues;
    std::vector<int> mCornerUV;
    bool mIncomplete = false;

    ObjUVs(const KPqxMesh &pMesh, const ObjCorners &pCorners)
    {
        const KPqxLayer *lLayer = pMesh.GetLayer(0);
        const KPqxLayerElementUV *lElement = lLayer ? lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
        const KPqxLayerElementTexture *lTextures =
            lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
        // A mesh without UVs is an ordinary case: the lists stay empty and mIncomplete stays
        // false, so WriteMesh gives no warning.
        if (!lElement || lElement->GetDirectArray().GetCount() == 0)
            return;
        const auto &lDirect = lElement->GetDirectArray();
        const int lCount = lDirect.GetCount();
        const int lTextureCount = lTextures ? lTextures->GetDirectArray().GetCount() : 0;
        const int lTextureMapping = lTextureCount > 0 ? lTextures->GetMappingMode() : KPqxLayerElement::eNO_MAPPING;
        // A texture can ask for U and V to be exchanged. The exchange is made in the written
        // coordinates, so (0.2, 0.7) goes out as (0.7, 0.2).
        const auto lSwapped = [](const KPqxTexture *pTexture, KPqxVector2 pUV) {
            return pTexture && pTexture->GetSwapUV() ? KPqxVector2(pUV[1], pUV[0]) : pUV;
        };
        const size_t lCorners = pCorners.mControlPoint.size();
        if (lTextureCount == 0 || lTextureMapping == KPqxLayerElement::eALL_SAME) {
            // The last texture is taken, as WriteMesh does for lLastTexture. The two choices must
            // agree, or the exchange would follow a different texture from the one the "usemtl"
            // line names.
            const KPqxTexture *lTexture = lTextureCount > 0 ? lTextures->GetDirectArray().GetAt(lTextureCount - 1) : nullptr;
            // All UVs are written in their own order, even those no corner uses, so an item number
            // in the element is also its position among the written lines.
            for (int i = 0; i < lCount; ++i)
                mValues.push_back(lSwapped(lTexture, lDirect.GetAt(i)));
            for (size_t c = 0; c < lCorners && !mIncomplete; ++c) {
                const int lItem = ObjItemOf(*lElement, pCorners.mPolygon[c], int(c), pCorners.mControlPoint[c], lCount);
                mIncomplete = lItem < 0;
                mCornerUV.push_back(lItem);
            }
        } else if (lTextureMapping == KPqxLayerElement::eBY_POLYGON) {
            // Neighbouring polygons can share a UV while just one of their textures exchanges U
            // and V, so one written line could not serve both. Each corner gets its own value, and
            // the corner number becomes the UV number.
            for (size_t c = 0; c < lCorners && !mIncomplete; ++c) {
                const int lPolygon = pCorners.mPolygon[c];
                const int lItem = ObjItemOf(*lElement, lPolygon, int(c), pCorners.mControlPoint[c], lCount);
                const int lTexture = ObjItemOf(*lTextures, lPolygon, int(c), pCorners.mControlPoint[c], lTextureCount);
                mIncomplete = lItem < 0;
                mValues.push_back(lSwapped(lTexture >= 0 ? lTextures->GetDirectArray().GetAt(lTexture) : nullptr,
                                           lDirect.GetAt(lItem)));
                mCornerUV.push_back(int(c));
            }
        }
        // The lists also end up empty for a mesh without corners and for a texture mapping that
        // neither branch handles. Those cases are not marked incomplete and give no warning.
        if (mIncomplete || mCornerUV.empty()) {
            mValues.clear();
            mCornerUV.clear();
        }
    }
    bool IsWritten() const { return !mValues.empty(); }
};

/// The global transform the writer places nodes with, at the end of time.
KPqxAffineMatrix ObjGlobalOf(KPqxNode *pNode)
{
    return pNode->EvaluateGlobalTransform(KTime(KTime::kInfinite));
}

/// The mesh's blend shapes and skin applied to the copies of its points and normals. A normal
/// follows as the difference of its tip (point plus normal) and its point, both deformed. Blend
/// shapes move a tip by its point's offset, so that a target at full weight does not shrink the
/// normals to nothing.
void ObjDeform(const KPqxMesh &pMesh, const KPqxAffineMatrix &pGlobal, const ObjCorners &pCorners,
               std::vector<KPqxVector4> &ioPoints, ObjNormals &ioNormals)
{
    const bool lBlendShapes = pMesh.GetDeformerCount(KPqxDeformer::eBlendShape) > 0;
    const bool lSkin = pMesh.GetDeformerCount(KPqxDeformer::eSkin) > 0;
    // Without deformers the points and normals stay exactly as copied, with no rounding from a
    // trip through the tips.
    if ((!lBlendShapes && !lSkin) || ioPoints.empty())
        return;
    // ioPoints is changed in place below, while the tips and the blend shape offsets need the
    // positions from before.
    const std::vector<KPqxVector4> lInitial = ioPoints;
    std::vector<KPqxVector4> lTips;
    for (size_t i = 0; i < ioNormals.mValues.size(); ++i) {
        KPqxVector4 lTip = ObjPointAt(lInitial, ioNormals.ControlPointOf(i, pCorners));
        for (int k = 0; k < 3; ++k)
            lTip[k] += ioNormals.mValues[i][k];
        lTips.push_back(lTip);
    }
    if (lBlendShapes) {
        ApplyBlendShapes(pMesh, ioPoints.data());
        // Point and tip get the same offset, so blend shapes alone leave the normal unchanged. A
        // point at the origin with normal (0, 0, 1) has its tip at (0, 0, 1); if the shape moves
        // the point to (2, 0, 0), the tip goes to (2, 0, 1) and the difference is still (0, 0, 1).
        for (size_t i = 0; i < lTips.size(); ++i) {
            const int lPoint = ioNormals.ControlPointOf(i, pCorners);
            for (int k = 0; k < 3; ++k)
                lTips[i][k] += ObjPointAt(ioPoints, lPoint)[k] - ObjPointAt(lInitial, lPoint)[k];
        }
    }
    // The skin works on the result of the blend shapes, so the two steps cannot be exchanged. A
    // tip is deformed with the index of its control point, so that it follows the same influences
    // as the point it belongs to.
    if (lSkin) {
        const KPqxSkinBlend lBlend(pMesh, pGlobal, ObjGlobalOf);
        for (size_t i = 0; i < ioPoints.size(); ++i)
            ioPoints[i] = lBlend.Apply(int(i), ioPoints[i]);
        for (size_t i = 0; i < lTips.size(); ++i)
            lTips[i] = lBlend.Apply(ioNormals.ControlPointOf(i, pCorners), lTips[i]);
    }
    // The points are final here, so the differences are taken last. The result need not have unit
    // length; ObjTransformNormal restores that when the normals are written.
    for (size_t i = 0; i < lTips.size(); ++i) {
        const KPqxVector4 lPoint = ObjPointAt(ioPoints, ioNormals.ControlPointOf(i, pCorners));
        for (int k = 0; k < 3; ++k)
            ioNormals.mValues[i][k] = lTips[i][k] - lPoint[k];
    }
}

/// The texture at the item, or null.
KPqxTexture *ObjTextureAt(const KPqxLayerElementTexture *pTextures, int pItem)
{
    return pTextures && pItem >= 0 ? pTextures->GetDirectArray().GetAt(pItem) : nullptr;
}

} // namespace

void KPqxWriterObj::WriteMesh(KPqxNode *pNode, KPqxMesh &pMesh)
{
    const std::string lName = pNode->GetName() ? pNode->GetName() : "";
    const KPqxAffineMatrix lGlobal = ObjGlobalOf(pNode);
    const KPqxAffineMatrix lInverse = lGlobal.Inverse();
    const ObjCorners lCorners(pMesh);
    // lNormals is not const because ObjDeform rewrites its values. The UVs do not depend on the
    // shape and are left alone.
    ObjNormals lNormals(pMesh, lCorners);
    const ObjUVs lUVs(pMesh, lCorners);
    if (lNormals.mIncomplete)
        mWarnings += ("Mesh " + lName + ": normals incomplete, not written\n").c_str();
    if (lUVs.mIncomplete)
        mWarnings += ("Mesh " + lName + ": texture coordinates incomplete, not written\n").c_str();

    Put(*mObjFile, "g " + lName + "\n");
    const KPqxVector4 *lControlPoints = pMesh.GetControlPoints();
    // The deformation works on this copy, which keeps the mesh's own control points unchanged.
    std::vector<KPqxVector4> lPoints;
    if (lControlPoints)
        lPoints.assign(lControlPoints, lControlPoints + pMesh.GetControlPointsCount());
    // Deforming happens in the mesh's local space and has to come before the lines below, which
    // apply the global matrix to the points and its inverse to the normals.
    if (mDeformation)
        ObjDeform(pMesh, lGlobal, lCorners, lPoints, lNormals);

    // The bases are kept before the members move on to the next mesh, because the face lines come
    // after that advance. If the first mesh wrote 8 vertices, the second has a base of 9 and its
    // control point 0 is written as 9.
    const int lVertexBase = mVertexBase;
    const int lUVBase = mUVBase;
    const int lNormalBase = mNormalBase;
    // The lines go out in pieces of about half the file's print buffer, never as one text.
    std::string lText;
    const auto lAppend = [&](const std::string &pLine) {
        lText += pLine;
        // The size is tested after the line was added, so a piece exceeds half the buffer by at
        // most the line that crossed the mark.
        if (lText.size() > KPqxFileHandle::cPrintBufferSize / 2) {
            Put(*mObjFile, lText);
            lText.clear();
        }
    };
    for (const KPqxVector4 &lPoint : lPoints)
        lAppend(ObjVectorLine("v", lGlobal.MultT(lPoint), 3));
    mVertexBase += int(lPoints.size());
    for (const KPqxVector2 &lUV : lUVs.mValues)
        lAppend(ObjVectorLine("vt", KPqxVector4(lUV[0], lUV[1], 0.0, 0.0), 2));
    mUVBase += int(lUVs.mValues.size());
    for (const KPqxVector4 &lNormal : lNormals.mValues)
        lAppend(ObjVectorLine("vn", ObjTransformNormal(lInverse, lNormal), 3));
    mNormalBase += int(lNormals.mValues.size());

    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    const KPqxLayerElementMaterial *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
    const KPqxLayerElementTexture *lTextures =
        lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    const int lMaterialCount = pNode->GetMaterialCount();
    const int lTextureCount = lTextures ? lTextures->GetDirectArray().GetCount() : 0;
    const int lMaterialMapping = lMaterials ? lMaterials->GetMappingMode() : KPqxLayerElement::eALL_SAME;
    const int lTextureMapping = lTextureCount > 0 ? lTextures->GetMappingMode() : KPqxLayerElement::eALL_SAME;
    // With one assignment for the whole mesh the last material and the last texture in their lists
    // are used. With no textures the index is -1 and ObjTextureAt gives null.
    KPqxSurfaceMaterial *lLastMaterial = lMaterialCount > 0 ? pNode->GetMaterial(lMaterialCount - 1) : nullptr;
    KPqxTexture *lLastTexture = ObjTextureAt(lTextures, lTextureCount - 1);
    // True when no polygon can differ from another in material or texture. One "usemtl" line ahead
    // of the faces is then enough, and the loop below skips its lookup for each polygon.
    const bool lOnePair = (lMaterialCount == 0 || lMaterialMapping == KPqxLayerElement::eALL_SAME) &&
                          (lTextureCount == 0 || lTextureMapping == KPqxLayerElement::eALL_SAME);
    // A mesh without any material still gets the default one when another node has materials.
    // Otherwise its faces would take over the material last named for an earlier group, since
    // "usemtl" stays in force across groups.
    if (lOnePair && (lMaterialCount > 0 || lTextureCount > 0 || mHasMaterials)) {
        KPqxSurfaceMaterial *lMaterial = lLastMaterial ? lLastMaterial : mDefaultMaterial;
        if (lMaterial)
            lAppend("usemtl " + EntryNameFor(lMaterial, lLastTexture) + "\n");
    }

    const bool lSlash = lUVs.IsWritten() || lNormals.IsWritten();
    std::pair<KPqxSurfaceMaterial *, KPqxTexture *> lPrevious(nullptr, nullptr);
    size_t lCorner = 0;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        if (!lOnePair) {
            KPqxSurfaceMaterial *lMaterial = nullptr;
            // The first corner's control point stands for the whole polygon, because OBJ assigns
            // materials to faces: a material mapped by vertice is read from that corner. An empty
            // polygon at the end of the mesh has no such corner and gets -1.
            const int lFirstPoint = lCorner < lCorners.mControlPoint.size() ? lCorners.mControlPoint[lCorner] : -1;
            if (lMaterialCount == 0)
                lMaterial = mDefaultMaterial;
            else if (lMaterialMapping == KPqxLayerElement::eALL_SAME)
                lMaterial = lLastMaterial;
            else if (lMaterialMapping == KPqxLayerElement::eBY_POLYGON ||
                     lMaterialMapping == KPqxLayerElement::eBY_VERTICE)
                lMaterial = pNode->GetMaterial(ObjItemOf(*lMaterials, p, int(lCorner), lFirstPoint, lMaterialCount));
            KPqxTexture *lTexture = nullptr;
            if (lTextureMapping == KPqxLayerElement::eALL_SAME)
                lTexture = lLastTexture;
            else if (lTextureMapping == KPqxLayerElement::eBY_POLYGON)
                lTexture = ObjTextureAt(lTextures, ObjItemOf(*lTextures, p, int(lCorner), lFirstPoint, lTextureCount));
            const std::pair<KPqxSurfaceMaterial *, KPqxTexture *> lPair(lMaterial, lTexture);
            // A line is written just where the pair changes. Polygons with the pairs A, A, B give
            // two "usemtl" lines. Material and texture are compared together because the same
            // material with another texture is a separate MTL entry.
            if (lPair != lPrevious && lMaterial)
                lAppend("usemtl " + EntryNameFor(lMaterial, lTexture) + "\n");
            lPrevious = lPair;
        }
        std::string lFace = "f";
        // lCorner is not reset between polygons; it runs through the whole mesh and indexes the
        // corner lists of the points, UVs and normals alike.
        for (int k = 0; k < pMesh.GetPolygonSize(p); ++k, ++lCorner) {
            lFace += ' ' + KPqxIntegerText(lCorners.mControlPoint[lCorner] + lVertexBase);
            // The first slash is written when either UVs or normals follow, and the second comes
            // with the normal. With vertex 9, UV 5 and normal 13 a corner reads "9/5/13", without
            // normals "9/5", without UVs "9//13" and with neither just "9".
            if (lSlash)
                lFace += '/';
            if (lUVs.IsWritten())
                lFace += KPqxIntegerText(lUVs.mCornerUV[lCorner] + lUVBase);
            if (lNormals.IsWritten())
                lFace += '/' + KPqxIntegerText(lNormals.mCornerNormal[lCorner] + lNormalBase);
        }
        lAppend(lFace + '\n');
    }
    // Sends the rest that did not reach the size limit; without it the last faces of the mesh
    // would be lost.
    Put(*mObjFile, lText);
}

void KPqxWriterObj::WriteNode(KPqxNode *pNode, KPqxScene &pScene, bool pRecursive)
{
    KPqxMesh *lMesh = pNode->GetMesh();
    const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    // The attribute's type is checked as well as the mesh pointer, so just a node whose current
    // attribute is a mesh is written. PrepareNode must have run before, since that is what turns
    // NURBS and patches into meshes.
    if (lMesh && lAttribute && lAttribute->GetAttributeType() == KPqxNodeAttribute::eMesh)
        WriteMesh(pNode, *lMesh);
    // The parent's mesh goes out before its children, and nothing of the hierarchy is written.
    // Each mesh is already in world space, so the groups do not depend on one another's placement.
    for (int i = 0; pRecursive && i < pNode->GetChildCount(); ++i)
        if (KPqxNode *lChild = pNode->GetChild(i))
            WriteNode(lChild, pScene, true);
}

} // namespace pqxsdk_2012_0
