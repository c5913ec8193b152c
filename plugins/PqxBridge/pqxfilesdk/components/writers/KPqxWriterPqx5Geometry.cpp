// The version-5 writer's geometry inside a model block: the blocks every geometry carries
// (materials, textures, skin links, blend-shape targets, further texture layers), then the
// fields of meshes, NURBS and patches. Layer 0 goes into the layout's own fields; further
// layers with textures get "GeometryLayer" blocks. Positions are written through the
// geometry's pivot.
#include "writers/KPqxWriterPqx5.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"
#include "writers/KPqxWriterPqx7.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;
// Every layer lookup for textures and UVs below goes through this one channel, so texture elements
// of other channels are not written from here.
constexpr int cDiffuse = Element::eDIFFUSE_TEXTURES;

KPqxAffineMatrix Pqx5PivotOf(const KPqxLayerContainer &pGeometry)
{
    // A container that is not a KPqxGeometry keeps the matrix as its default constructor leaves
    // it, so callers can apply the result without testing the type first.
    KPqxAffineMatrix lPivot;
    if (const auto *lGeometry = KPqxCast<KPqxGeometry>(&pGeometry))
        lGeometry->GetPivot(lPivot);
    return lPivot;
}

// This layout has no arrays: a list is a field of single values.
void Pqx5IntsField(KPqxFile &pFile, const char *pName, const std::vector<int32_t> &pValues)
{
    // An empty list still produces the field, just with no values in it. Callers that want the
    // field left out have to test for that themselves, as WriteMeshFields does for "PolygonGroup".
    pFile.FieldWriteBegin(pName);
    for (const int32_t lValue : pValues)
        pFile.FieldWriteInt(lValue);
    pFile.FieldWriteEnd();
}

void Pqx5DoublesField(KPqxFile &pFile, const char *pName, const std::vector<double> &pValues)
{
    pFile.FieldWriteBegin(pName);
    for (const double lValue : pValues)
        pFile.FieldWriteDouble(lValue);
    pFile.FieldWriteEnd();
}

void Pqx5IntPair(KPqxFile &pFile, const char *pName, int pFirst, int pSecond)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteInt(pFirst);
    pFile.FieldWriteInt(pSecond);
    pFile.FieldWriteEnd();
}

// NURBS and patches share this helper so that the order of mode, U step, V step is the same for
// both. The two steps are written once more in the "Step" field of each.
void Pqx5SurfaceDisplay(KPqxFile &pFile, int pMode, int pUStep, int pVStep)
{
    pFile.FieldWriteBegin("SurfaceDisplay");
    pFile.FieldWriteInt(pMode);
    pFile.FieldWriteInt(pUStep);
    pFile.FieldWriteInt(pVStep);
    pFile.FieldWriteEnd();
}

/// The index array of the element as a list.
template <typename Array>
std::vector<int32_t> Pqx5Indices(const Array &pIndices)
{
    // A negative count is treated as zero. Converted straight to size_t it would ask for an
    // enormous vector.
    std::vector<int32_t> lValues(size_t(pIndices.GetCount() > 0 ? pIndices.GetCount() : 0));
    for (size_t i = 0; i < lValues.size(); ++i)
        lValues[i] = pIndices.GetAt(int(i));
    return lValues;
}

/// The points' x, y, z through the pivot, each followed by its weight when asked.
std::vector<double> Pqx5Points(const KPqxGeometryBase &pGeometry, const KPqxAffineMatrix &pPivot, bool pWithWeight)
{
    std::vector<double> lValues;
    const KPqxVector4 *lPoints = pGeometry.GetControlPoints();
    // A geometry without a point array gives an empty list. The count is read only after the
    // pointer has been tested.
    for (int i = 0; lPoints && i < pGeometry.GetControlPointsCount(); ++i) {
        const KPqxVector4 lMoved = pPivot.MultT(lPoints[i]);
        lValues.insert(lValues.end(), {lMoved[0], lMoved[1], lMoved[2]});
        // The weight comes from the source point, not from lMoved, because the pivot moves
        // positions only. NURBS ask for it and get four numbers per point; meshes and patches get
        // three.
        if (pWithWeight)
            lValues.push_back(lPoints[i][3]);
    }
    return lValues;
}

/// Whether every polygon lies inside the vertex list and every vertex names a control point.
bool Pqx5PolygonsInside(const KPqxMesh &pMesh)
{
    // WriteMeshFields runs this before it writes anything, because a bad polygon found later would
    // leave half a mesh in the file. The first loop checks the vertex values, the second checks
    // the range each polygon covers in that list.
    const int lPoints = pMesh.GetControlPointsCount();
    const int lVertexCount = pMesh.GetPolygonVertexCount();
    const int *lVertices = pMesh.GetPolygonVertices();
    for (int i = 0; i < lVertexCount; ++i)
        if (lVertices[i] < 0 || lVertices[i] >= lPoints)
            return false;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lStart = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        // The size is subtracted from the count instead of being added to the start, so that a
        // huge start cannot overflow the sum. With 6 vertices, a polygon of size 3 may start at 3
        // at most: start 4 fails because 4 > 6 - 3. Negative sizes are rejected first, which keeps
        // the subtraction in range too.
        if (lStart < 0 || lSize < 0 || lStart > lVertexCount - lSize)
            return false;
    }
    return true;
}

/// The diffuse texture element of the layer, or null.
const KPqxLayerElementTexture *Pqx5DiffuseTextures(const KPqxLayer *pLayer)
{
    // Null covers both a missing layer and a layer without diffuse textures, so callers need a
    // single test.
    return pLayer ? pLayer->GetTextures(cDiffuse) : nullptr;
}

/// The UV mode a layer's UV element is written with: 0 when its mapping, reference or size
/// does not fit the geometry; the element itself is left as it is.
int Pqx5UVMode(const KPqxLayerElementUV &pUVs, const KPqxLayerContainer &pGeometry)
{
    const int lMapping = pUVs.GetMappingMode();
    const int lReference = pUVs.GetReferenceMode();
    // Plain eINDEX is refused here, because only direct values or indices into the element's own
    // values can be written out.
    if (lReference != Element::eDIRECT && lReference != Element::eINDEX_TO_DIRECT)
        return 0;
    const bool lIndexed = lReference == Element::eINDEX_TO_DIRECT;
    // The entries that must match the geometry are the indices when there are any, otherwise the
    // values themselves. The number of distinct UVs in an indexed element is free.
    const int lEntries = lIndexed ? pUVs.GetIndexArray().GetCount() : pUVs.GetDirectArray().GetCount();
    const auto *lPoints = KPqxCast<KPqxGeometryBase>(&pGeometry);
    const auto *lMesh = KPqxCast<KPqxMesh>(&pGeometry);
    if (lMapping == Element::eBY_VERTICE)
        return lPoints && lEntries == lPoints->GetControlPointsCount() ? (lIndexed ? 4 : 3) : 0;
    // Only a mesh has polygon vertices, so on NURBS and patches this mapping gives 0. Example: a
    // cube has 8 control points and 24 polygon vertices; an element with 14 UVs and 24 indices has
    // 24 entries and gets mode 8, while one with 24 direct UVs gets mode 7.
    if (lMapping == Element::eBY_POLYGON_VERTEX)
        return lMesh && lEntries == lMesh->GetPolygonVertexCount() ? (lIndexed ? 8 : 7) : 0;
    return 0;
}

} // namespace

// Used for mesh normals and, on both sides of the difference, for shape normals, so the two agree.
// Example: a pivot that doubles x has 0.5 there in its inverse, so the normal (1, 1, 0) becomes
// (0.5, 1, 0) and, after normalising, about (0.447, 0.894, 0).
KPqxVector4 KPqxWriterPqx5::TransformNormal(const KPqxAffineMatrix &pPivot, const KPqxVector4 &pNormal)
{
    // Normals follow the inverse transpose of the pivot's linear part (row vectors), so they
    // stay perpendicular to the surface also under scaling and shear.
    KPqxAffineMatrix lLinear = pPivot;
    // A normal is a direction, so moving the surface must not change it; only rotation, scaling
    // and shear may remain in the matrix that is inverted.
    lLinear.SetT(KPqxVector4(0.0, 0.0, 0.0));
    const KPqxAffineMatrix lInverse = lLinear.Inverse();
    KPqxVector4 lResult(0.0, 0.0, 0.0, 0.0);
    // The inverse is read with row and column exchanged, [c][k] where a plain row-vector product
    // would use [k][c]. That exchange is the transpose, so no separate transposed matrix is built.
    for (int c = 0; c < 3; ++c)
        lResult[c] = pNormal[0] * lInverse[c][0] + pNormal[1] * lInverse[c][1] + pNormal[2] * lInverse[c][2];
    const double lLength = std::sqrt(lResult[0] * lResult[0] + lResult[1] * lResult[1] + lResult[2] * lResult[2]);
    // A zero normal stays zero instead of being divided by zero, and a length that is infinite or
    // not a number leaves the result unscaled.
    if (lLength > 0.0 && std::isfinite(lLength))
        for (int c = 0; c < 3; ++c)
            lResult[c] /= lLength;
    return lResult;
}

void KPqxWriterPqx5::WriteGeometryFields(KPqxNode &pNode, KPqxNodeAttribute &pAttribute)
{
    // The casts pick the writer for the attribute. An attribute that is neither mesh, NURBS nor
    // patch writes nothing here.
    if (auto *lMesh = KPqxCast<KPqxMesh>(&pAttribute)) {
        WriteMeshFields(pNode, *lMesh);
    } else if (auto *lNurb = KPqxCast<KPqxNurb>(&pAttribute)) {
        // Without pending flips the surface is written directly, and the early return avoids
        // making a copy.
        if (!lNurb->GetApplyFlipUV() && !lNurb->GetApplyFlipLinks()) {
            WriteNurbFields(pNode, *lNurb);
            return;
        }
        KPqxGeometryConverter lConverter(mManager);
        // The flips are applied to a temporary copy, which is written in place of the original and
        // belongs to this method, so it has to be destroyed afterwards. Materials still come from
        // pNode, not from the copy.
        if (KPqxNurb *lCopy = lConverter.CopyNurbFlipped(*lNurb, lNurb->GetApplyFlipUV(), lNurb->GetApplyFlipLinks())) {
            WriteNurbFields(pNode, *lCopy);
            lCopy->Destroy();
        }
    } else if (auto *lPatch = KPqxCast<KPqxPatch>(&pAttribute)) {
        WritePatchFields(pNode, *lPatch);
    }
}

// Called by the mesh, NURBS and patch writers before their version field. The blocks come out in a
// fixed order: materials, textures, links, shapes, texture layers.
void KPqxWriterPqx5::WriteGeometryCommon(KPqxNode &pNode, KPqxLayerContainer &pGeometry)
{
    for (int i = 0; i < pNode.GetMaterialCount(); ++i)
        if (KPqxSurfaceMaterial *lMaterial = pNode.GetMaterial(i))
            WriteMaterial(*lMaterial);
    // Textures are gathered from every layer, including the first one of a mesh, since its own
    // fields hold only indices and no texture data. An entry that occurs twice leads to two calls
    // of WriteTexture.
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        const KPqxLayerElementTexture *lTextures = Pqx5DiffuseTextures(pGeometry.GetLayer(l));
        if (!lTextures)
            continue;
        // In this reference mode the element holds no textures itself: its indices count the
        // textures connected to the node. In the other modes the direct array holds the textures.
        // Null entries are skipped either way.
        if (lTextures->GetReferenceMode() == Element::eINDEX) {
            const auto &lIndices = lTextures->GetIndexArray();
            for (int i = 0; i < lIndices.GetCount(); ++i)
                if (KPqxTexture *lTexture = pNode.RootProperty.GetSrcObject<KPqxTexture>(lIndices.GetAt(i)))
                    WriteTexture(*lTexture);
        } else {
            const auto &lDirect = lTextures->GetDirectArray();
            for (int i = 0; i < lDirect.GetCount(); ++i)
                if (KPqxTexture *lTexture = lDirect.GetAt(i))
                    WriteTexture(*lTexture);
        }
    }
    // Deformers are reached through KPqxGeometry. For a container of another type the method ends
    // here, so it gets no "GeometryLayer" blocks either.
    auto *lGeometry = KPqxCast<KPqxGeometry>(&pGeometry);
    if (!lGeometry)
        return;
    // Only the first skin is written, one link per cluster. The static_cast relies on GetDeformer
    // being asked for this deformer type alone.
    if (auto *lSkin = static_cast<KPqxSkin *>(lGeometry->GetDeformer(0, KPqxDeformer::eSkin)))
        for (int c = 0; c < lSkin->GetClusterCount(); ++c)
            if (KPqxCluster *lCluster = lSkin->GetCluster(c))
                WriteLink(*lCluster);
    // Only the first blend shape is used, and of each channel only its first target shape; further
    // targets in a channel are not written. Channels that are null or have no target are passed
    // over.
    if (auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(0, KPqxDeformer::eBlendShape)))
        for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            if (KPqxShape *lShape = lChannel && lChannel->GetTargetShapeCount() > 0 ? lChannel->GetTargetShape(0) : nullptr)
                WriteShape(*lShape, lShape->GetName(), *lGeometry);
        }
    // The mesh's own fields describe its first texture layer; the blocks describe the rest.
    KPqxFile &lFile = *mFile;
    // NURBS and patches have no texture fields of their own, so their blocks start with the first
    // texture layer.
    const int lStart = KPqxCast<KPqxMesh>(&pGeometry) ? 1 : 0;
    const int lLayers = pGeometry.GetLayerCountOfType(cDiffuse);
    // Both k and the layer count run over layers with diffuse textures, not over all layers. With
    // three such layers a mesh gets LayerIndex 0 and 1, for its second and third, while a NURBS
    // surface gets 0, 1 and 2.
    for (int k = 0; k + lStart < lLayers; ++k) {
        lFile.FieldWriteBegin("GeometryLayer");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("LayerIndex", k);
        // This call may write nothing, when the element's reference or mapping does not fit. The
        // block then holds just its LayerIndex, and the numbering of later blocks is unaffected.
        WriteLayerTextureInfo(pGeometry, pGeometry.GetLayerOfType(k + lStart, cDiffuse));
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

void KPqxWriterPqx5::WriteLayerTextureInfo(const KPqxLayerContainer &pGeometry, const KPqxLayer *pLayer)
{
    const KPqxLayerElementTexture *lTextures = Pqx5DiffuseTextures(pLayer);
    // The fields below pair indices with textures held by the element, so other reference modes
    // are left out.
    if (!lTextures || lTextures->GetReferenceMode() != Element::eINDEX_TO_DIRECT)
        return;
    const auto *lMesh = KPqxCast<KPqxMesh>(&pGeometry);
    const auto &lIndices = lTextures->GetIndexArray();
    const int lMapping = lTextures->GetMappingMode();
    // -1 stands for a mapping that has no mode here. The mode is settled before the block is
    // opened, so an unsuitable element leaves no empty "LayerTextureInfo" behind. Mapping by
    // polygon needs a mesh and exactly one index per polygon; one texture for the whole surface
    // allows at most one index.
    int lTextureMode = -1;
    if (lMapping == Element::eNO_MAPPING)
        lTextureMode = 0;
    else if (lMapping == Element::eALL_SAME && lIndices.GetCount() <= 1)
        lTextureMode = 2;
    else if (lMapping == Element::eBY_POLYGON && lMesh && lIndices.GetCount() == lMesh->GetPolygonCount())
        lTextureMode = 6;
    if (lTextureMode < 0)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("LayerTextureInfo");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("TextureBlendMode", lTextures->GetBlendMode());
    lFile.FieldWriteIntField("TextureMode", lTextureMode);
    lFile.FieldWriteIntField("TextureIdCount", lIndices.GetCount());
    // An index outside the textures names the first one.
    std::vector<int32_t> lIds = Pqx5Indices(lIndices);
    for (int32_t &lId : lIds)
        if (lId >= lTextures->GetDirectArray().GetCount())
            lId = 0;
    Pqx5IntsField(lFile, "TextureId", lIds);
    // The UVs come from the same layer as the textures. Without a UV element no UVMode field
    // appears; with one that does not fit the geometry, UVMode 0 is written and its values are
    // omitted.
    if (const KPqxLayerElementUV *lUVs = pLayer->GetUVs(cDiffuse)) {
        const int lUVMode = Pqx5UVMode(*lUVs, pGeometry);
        lFile.FieldWriteIntField("UVMode", lUVMode);
        if (lUVMode != 0) {
            const auto &lDirect = lUVs->GetDirectArray();
            lFile.FieldWriteIntField("UVCount", lDirect.GetCount());
            std::vector<double> lValues;
            for (int i = 0; i < lDirect.GetCount(); ++i)
                lValues.insert(lValues.end(), {lDirect.GetAt(i)[0], lDirect.GetAt(i)[1]});
            Pqx5DoublesField(lFile, "UV", lValues);
            // Modes 4 and 8 are the indexed forms Pqx5UVMode can return. In modes 3 and 7 the UV
            // values already stand one per control point or polygon vertex, so an index list would
            // add nothing.
            if (lUVMode == 4 || lUVMode == 8) {
                std::vector<int32_t> lUVIds = Pqx5Indices(lUVs->GetIndexArray());
                for (int32_t &lId : lUVIds)
                    if (lId >= lDirect.GetCount())
                        lId = 0;
                lFile.FieldWriteIntField("UVIdCount", int(lUVIds.size()));
                Pqx5IntsField(lFile, "UVId", lUVIds);
            }
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteMeshFields(KPqxNode &pNode, KPqxMesh &pMesh)
{
    // A mesh without control points leaves no geometry fields at all, not even its materials.
    if (pMesh.GetControlPointsCount() <= 0)
        return;
    if (!Pqx5PolygonsInside(pMesh)) {
        // snprintf cuts a long name off at the buffer's size, so the name's length does not
        // matter.
        char lText[1024];
        std::snprintf(lText, sizeof lText, "Polygon vertex index out of range in %s",
                      pMesh.GetNameWithPrefix().BufferConst());
        mError.SetLastErrorWithText(eUnidentifiedError, lText);
        // The failure is recorded in the writer's state, since this method returns nothing. No
        // field of this mesh has been written at this point.
        mGeometryFailed = true;
        return;
    }
    KPqxFile &lFile = *mFile;
    WriteGeometryCommon(pNode, pMesh);
    lFile.FieldWriteIntField("GeometryVersion", 123);
    const KPqxAffineMatrix lPivot = Pqx5PivotOf(pMesh);
    Pqx5DoublesField(lFile, "Vertices", Pqx5Points(pMesh, lPivot, false));
    // The layer is searched by element type, so finding one means it has normals, and GetNormals
    // can be used without a test. The normals go through the same pivot as the vertices; otherwise
    // shading would no longer match the moved surface.
    if (const KPqxLayer *lLayer = pMesh.GetLayerOfType(0, Element::eNORMAL)) {
        const auto &lNormals = lLayer->GetNormals()->GetDirectArray();
        std::vector<double> lValues;
        for (int i = 0; i < lNormals.GetCount(); ++i) {
            const KPqxVector4 lNormal = TransformNormal(lPivot, lNormals.GetAt(i));
            lValues.insert(lValues.end(), {lNormal[0], lNormal[1], lNormal[2]});
        }
        Pqx5DoublesField(lFile, "Normals", lValues);
    }
    WriteMeshMaterials(pNode, pMesh);
    if (const KPqxLayer *lLayer = pMesh.GetLayerOfType(0, cDiffuse)) {
        const KPqxLayerElementTexture *lTextures = Pqx5DiffuseTextures(lLayer);
        // Mapping by polygon needs a list of indices, while "ByModel" needs only the name. Other
        // mappings write neither field.
        if (lTextures->GetMappingMode() == Element::eBY_POLYGON) {
            lFile.FieldWriteStringField("TextureMode", "ByPolygon");
            Pqx5IntsField(lFile, "TextureId", Pqx5Indices(lTextures->GetIndexArray()));
        } else if (lTextures->GetMappingMode() == Element::eALL_SAME) {
            lFile.FieldWriteStringField("TextureMode", "ByModel");
        }
    }
    if (pMesh.GetPolygonCount() > 0) {
        // Each polygon's last vertex is stored complemented, so readers find polygon ends.
        std::vector<int32_t> lVertices;
        std::vector<int32_t> lGroups;
        bool lGrouped = false;
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
            const int lSize = pMesh.GetPolygonSize(p);
            for (int v = 0; v < lSize; ++v) {
                const int lVertex = pMesh.GetPolygonVertex(p, v);
                // The complement is used rather than a minus sign because vertex 0 must be marked
                // too: ~0 is -1, while -0 would still be 0. A triangle 0, 1, 2 followed by 2, 1, 0
                // is stored as 0, 1, -3, 2, 1, -1.
                lVertices.push_back(v == lSize - 1 ? ~lVertex : lVertex);
            }
            lGroups.push_back(pMesh.GetPolygonGroup(p));
            // Comparing each group with the first is enough to detect a difference. If all
            // polygons share one group, whatever its number, "PolygonGroup" is left out.
            lGrouped = lGrouped || lGroups.back() != lGroups.front();
        }
        Pqx5IntsField(lFile, "PolygonVertexIndex", lVertices);
        if (lGrouped)
            Pqx5IntsField(lFile, "PolygonGroup", lGroups);
    }
    WriteUVInfo(pMesh);
    WriteVertexColorInfo(pMesh);
}

void KPqxWriterPqx5::WriteMeshMaterials(KPqxNode &pNode, KPqxMesh &pMesh)
{
    KPqxFile &lFile = *mFile;
    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    const KPqxLayerElementMaterial *lElement = lLayer ? lLayer->GetMaterials() : nullptr;
    // A mesh without a material element is treated as having one material for the whole surface,
    // and so are mappings other than by vertex or by polygon. lItems, the length of the list
    // written below, then stays 1.
    const int lMapping = lElement ? lElement->GetMappingMode() : Element::eALL_SAME;
    int lItems = 1;
    if (lMapping == Element::eBY_VERTICE) {
        lFile.FieldWriteStringField("MaterialAssignation", "ByVertice");
        lItems = pMesh.GetControlPointsCount();
    } else if (lMapping == Element::eBY_POLYGON) {
        lFile.FieldWriteStringField("MaterialAssignation", "ByPolygon");
        lItems = pMesh.GetPolygonCount();
    } else {
        lFile.FieldWriteStringField("MaterialAssignation", "AllSame");
    }
    const int lMaterials = pNode.GetMaterialCount();
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    // Indices are used only if the element has them and GetMaterialIndices actually delivers the
    // array; the loop below reads lIndices only when this is true.
    const bool lIndexed = lElement &&
                          (lElement->GetReferenceMode() == Element::eINDEX ||
                           lElement->GetReferenceMode() == Element::eINDEX_TO_DIRECT) &&
                          pMesh.GetMaterialIndices(&lIndices) && lIndices;
    // Each item starts with the node's last material, or 0 if it has none, and then takes its
    // index where one exists. Example: 4 polygons, 3 materials and the indices 0, 1 give 0, 1, 2,
    // 2. The list keeps its full length even when the index array is shorter.
    std::vector<int32_t> lValues(size_t(lItems > 0 ? lItems : 0), lMaterials > 0 ? lMaterials - 1 : 0);
    for (int i = 0; lMaterials > 0 && lIndexed && i < lItems && i < lIndices->GetCount(); ++i)
        lValues[size_t(i)] = lIndices->GetAt(i);
    Pqx5IntsField(lFile, "Materials", lValues);
}

void KPqxWriterPqx5::WriteUVInfo(KPqxMesh &pMesh)
{
    KPqxFile &lFile = *mFile;
    // The block is written for every mesh that gets this far; one without usable UVs says so
    // through its mapping type.
    lFile.FieldWriteBegin("GeometryUVInfo");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 240);
    const KPqxLayer *lFirst = pMesh.GetLayerOfType(0, cDiffuse, true);
    const KPqxLayerElementUV *lElement = lFirst ? lFirst->GetUVs(cDiffuse) : nullptr;
    KPqxLayerElementArrayTemplate<KPqxVector2> *lUVs = nullptr;
    // A mapping is accepted only when GetTextureUV has also supplied the array. This is what
    // allows the branch below to use lUVs and lElement without further tests.
    const int lMapping = lElement && pMesh.GetTextureUV(&lUVs, cDiffuse) && lUVs ? lElement->GetMappingMode()
                                                                                 : Element::eNO_MAPPING;
    if (lMapping == Element::eBY_VERTICE || lMapping == Element::eBY_POLYGON_VERTEX) {
        // This layout names mapping by polygon vertex "ByPolygon".
        lFile.FieldWriteStringField("MappingInformationType",
                                    lMapping == Element::eBY_VERTICE ? "ByVertice" : "ByPolygon");
        std::vector<double> lValues;
        for (int i = 0; i < lUVs->GetCount(); ++i)
            lValues.insert(lValues.end(), {lUVs->GetAt(i)[0], lUVs->GetAt(i)[1]});
        Pqx5DoublesField(lFile, "TextureUV", lValues);
        // An empty index array gives no index field, leaving only the UV values.
        if (lMapping == Element::eBY_POLYGON_VERTEX && lElement->GetIndexArray().GetCount() > 0)
            Pqx5IntsField(lFile, "TextureUVVerticeIndex", Pqx5Indices(lElement->GetIndexArray()));
    } else {
        lFile.FieldWriteStringField("MappingInformationType", "NoMappingInformation");
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteVertexColorInfo(KPqxMesh &pMesh)
{
    const KPqxLayer *lLayer = pMesh.GetLayerOfType(0, Element::eVERTEX_COLOR);
    const KPqxLayerElementVertexColor *lColors = lLayer ? lLayer->GetVertexColors() : nullptr;
    // Unlike the UV block, the colour block is left out entirely when there is nothing suitable to
    // write.
    if (!lColors)
        return;
    const int lReference = lColors->GetReferenceMode();
    const bool lIndexed = lReference == Element::eINDEX_TO_DIRECT;
    if (!lIndexed && lReference != Element::eDIRECT)
        return;
    // As in Pqx5UVMode, the count that must match is that of the indices if the colours are
    // indexed. Four polygon vertices sharing 2 colours through 4 indices are accepted.
    const int lEntries = lIndexed ? lColors->GetIndexArray().GetCount() : lColors->GetDirectArray().GetCount();
    // A null name means that mapping and count do not fit, and the block is dropped. Mapping by
    // polygon vertex is called "ByPolygonVertex" here, whereas WriteUVInfo writes "ByPolygon" for
    // the same mapping; the two names must not be unified.
    const char *lMapping = nullptr;
    if (lColors->GetMappingMode() == Element::eBY_VERTICE && lEntries == pMesh.GetControlPointsCount())
        lMapping = "ByVertice";
    else if (lColors->GetMappingMode() == Element::eBY_POLYGON_VERTEX && lEntries == pMesh.GetPolygonVertexCount())
        lMapping = "ByPolygonVertex";
    if (!lMapping)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("VertexColorInfo");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    lFile.FieldWriteStringField("MappingInformationType", lMapping);
    std::vector<double> lValues;
    const auto &lDirect = lColors->GetDirectArray();
    for (int i = 0; i < lDirect.GetCount(); ++i) {
        const KPqxColor lColor = lDirect.GetAt(i);
        lValues.insert(lValues.end(), {lColor.mRed, lColor.mGreen, lColor.mBlue, lColor.mAlpha});
    }
    Pqx5DoublesField(lFile, "Colors", lValues);
    if (lIndexed)
        Pqx5IntsField(lFile, "ColorIndex", Pqx5Indices(lColors->GetIndexArray()));
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteShape(KPqxShape &pShape, const KString &pName, KPqxGeometry &pGeometry)
{
    std::vector<int> lIndices = KPqxWriterPqx7::GetChangedControlPoints(pShape, pGeometry);
    // Remembered before lIndices gets its placeholder below. Otherwise that placeholder would look
    // like a point that really changed.
    const bool lMarked = !lIndices.empty();
    // This is only a warning: mError and mGeometryFailed stay untouched and the shape block is
    // still written.
    if (pShape.GetControlPointsCount() != pGeometry.GetControlPointsCount()) {
        char lText[1024];
        std::snprintf(lText, sizeof lText,
                      "Shape %s has a different number of control points than its base; written without deltas\n",
                      pShape.GetNameWithPrefix().BufferConst());
        mWarnings += lText;
    }
    // An unchanged shape is written as point 0 with a zero delta, so its lists are never empty.
    if (!lMarked)
        lIndices.assign(1, 0);
    const KPqxAffineMatrix lPivot = Pqx5PivotOf(pGeometry);
    std::vector<double> lVertices;
    for (const int i : lIndices) {
        KPqxVector4 lDelta(0.0, 0.0, 0.0, 0.0);
        // Both points are moved before subtracting, so the pivot's translation cancels out and its
        // scaling remains. With a pivot that doubles x and then adds 5, a point going from x = 1
        // to x = 3 gives 11 - 7 = 4.
        if (lMarked)
            lDelta = lPivot.MultT(pShape.GetControlPoints()[i]) - lPivot.MultT(pGeometry.GetControlPoints()[i]);
        lVertices.insert(lVertices.end(), {lDelta[0], lDelta[1], lDelta[2]});
    }
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Shape");
    lFile.FieldWriteString(pName);
    lFile.FieldWriteBlockBegin();
    // "Indexes", "Vertices" and "Normals" run in parallel: entry n of the first names the point
    // whose three numbers stand at position n in each of the others.
    Pqx5IntsField(lFile, "Indexes", std::vector<int32_t>(lIndices.begin(), lIndices.end()));
    Pqx5DoublesField(lFile, "Vertices", lVertices);
    if (KPqxCast<KPqxMesh>(&pGeometry)) {
        // Normal differences need one direct normal per point on both sides.
        const auto lPerPoint = [](const KPqxGeometryBase &pOwner) -> const KPqxLayerElementNormal * {
            const KPqxLayer *lLayer = pOwner.GetLayer(0);
            const KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
            return lNormals && lNormals->GetMappingMode() == Element::eBY_VERTICE &&
                           lNormals->GetReferenceMode() == Element::eDIRECT &&
                           lNormals->GetDirectArray().GetCount() == pOwner.GetControlPointsCount()
                       ? lNormals
                       : nullptr;
        };
        const KPqxLayerElementNormal *lBase = lPerPoint(pGeometry);
        const KPqxLayerElementNormal *lTarget = lPerPoint(pShape);
        std::vector<double> lNormals;
        for (const int i : lIndices) {
            KPqxVector4 lDelta(0.0, 0.0, 0.0, 0.0);
            // If either side lacks suitable normals the deltas are zeros, not omitted, which keeps
            // the list as long as "Indexes". Otherwise the difference is between two transformed
            // and normalised normals.
            if (lMarked && lBase && lTarget)
                lDelta = TransformNormal(lPivot, lTarget->GetDirectArray().GetAt(i)) -
                         TransformNormal(lPivot, lBase->GetDirectArray().GetAt(i));
            lNormals.insert(lNormals.end(), {lDelta[0], lDelta[1], lDelta[2]});
        }
        Pqx5DoublesField(lFile, "Normals", lNormals);
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteNurbFields(KPqxNode &pNode, KPqxNurb &pNurb)
{
    if (pNurb.GetControlPointsCount() <= 0)
        return;
    KPqxFile &lFile = *mFile;
    // The type name comes before the shared blocks, while a mesh writes no "Type" field in its own
    // method.
    lFile.FieldWriteStringField("Type", "Nurb");
    WriteGeometryCommon(pNode, pNurb);
    lFile.FieldWriteIntField("NurbVersion", 100);
    Pqx5SurfaceDisplay(lFile, pNurb.GetSurfaceDisplayMode(), pNurb.GetUStep(), pNurb.GetVStep());
    Pqx5IntPair(lFile, "NurbOrder", pNurb.GetUOrder(), pNurb.GetVOrder());
    Pqx5IntPair(lFile, "Dimensions", pNurb.GetUCount(), pNurb.GetVCount());
    Pqx5IntPair(lFile, "Step", pNurb.GetUStep(), pNurb.GetVStep());
    lFile.FieldWriteBegin("Form");
    // The order is U, then V. A form value other than 0 or 1 is written as "Open".
    for (const int lForm : {int(pNurb.GetUForm()), int(pNurb.GetVForm())})
        lFile.FieldWriteString(lForm == 0 ? "Periodic" : lForm == 1 ? "Closed" : "Open");
    lFile.FieldWriteEnd();
    Pqx5DoublesField(lFile, "Points", Pqx5Points(pNurb, Pqx5PivotOf(pNurb), true));
    // A null pointer or a count of zero or less gives an empty vector, so the field is still
    // written, without values, and the pointer is not read.
    const auto lInts = [](int pCount, const int *pValues) {
        return pValues && pCount > 0 ? std::vector<int32_t>(pValues, pValues + pCount) : std::vector<int32_t>();
    };
    const auto lDoubles = [](int pCount, const double *pValues) {
        return pValues && pCount > 0 ? std::vector<double>(pValues, pValues + pCount) : std::vector<double>();
    };
    Pqx5IntsField(lFile, "MultiplicityU", lInts(pNurb.GetUCount(), pNurb.GetUMultiplicityVector()));
    Pqx5IntsField(lFile, "MultiplicityV", lInts(pNurb.GetVCount(), pNurb.GetVMultiplicityVector()));
    Pqx5DoublesField(lFile, "KnotVectorU", lDoubles(pNurb.GetUKnotCount(), pNurb.GetUKnotVector()));
    Pqx5DoublesField(lFile, "KnotVectorV", lDoubles(pNurb.GetVKnotCount(), pNurb.GetVKnotVector()));
    // NURBS and patches store the number of materials under this name, whereas WriteMeshMaterials
    // stores a list of material indices.
    lFile.FieldWriteIntField("Materials", pNode.GetMaterialCount());
}

void KPqxWriterPqx5::WritePatchFields(KPqxNode &pNode, KPqxPatch &pPatch)
{
    if (pPatch.GetControlPointsCount() <= 0)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteStringField("Type", "Patch");
    WriteGeometryCommon(pNode, pPatch);
    lFile.FieldWriteIntField("PatchVersion", 100);
    Pqx5SurfaceDisplay(lFile, pPatch.GetSurfaceDisplayMode(), pPatch.GetUStep(), pPatch.GetVStep());
    lFile.FieldWriteBegin("PatchType");
    for (const int lType : {int(pPatch.GetPatchUType()), int(pPatch.GetPatchVType())})
        if (const char *lName = KPqxWriterPqx7::GetCurveTypeName(lType))
            lFile.FieldWriteString(lName);
    lFile.FieldWriteEnd();
    Pqx5IntPair(lFile, "Dimensions", pPatch.GetUCount(), pPatch.GetVCount());
    Pqx5IntPair(lFile, "Step", pPatch.GetUStep(), pPatch.GetVStep());
    Pqx5IntPair(lFile, "Closed", pPatch.GetUClosed(), pPatch.GetVClosed());
    Pqx5IntPair(lFile, "UCapped", pPatch.GetUCapFirst(), pPatch.GetUCapSecond());
    Pqx5IntPair(lFile, "VCapped", pPatch.GetVCapFirst(), pPatch.GetVCapSecond());
    // Patch points are written without weights, three numbers each, unlike NURBS points.
    Pqx5DoublesField(lFile, "Points", Pqx5Points(pPatch, Pqx5PivotOf(pPatch), false));
    lFile.FieldWriteIntField("Materials", pNode.GetMaterialCount());
}

} // namespace pqxsdk_2012_0
