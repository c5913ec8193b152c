// The version-6 writer's mesh fields, the geometry tail every geometry ends with (its layer
// elements, layers and blend-shape targets) and the targets' "Shape" blocks.
#include "writers/KPqxWriterPqx6.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "system/KPqxNameTable.h"
#include "writers/KPqxWriterPqx7.h"

#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;

/// Whether every polygon lies inside the polygon-vertex list and every vertex names a point.
bool Pqx6PolygonsInside(const KPqxMesh &pMesh)
{
    // The number of points bounds the vertex values, the number of polygon vertices bounds the
    // polygons' ranges.
    const int lPoints = pMesh.GetControlPointsCount();
    const int lVertexCount = pMesh.GetPolygonVertexCount();
    const int *lVertices = pMesh.GetPolygonVertices();
    for (int i = 0; i < lVertexCount; ++i)
        if (lVertices[i] < 0 || lVertices[i] >= lPoints)
            return false;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lStart = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        // The size is subtracted from the count instead of added to the start, so that a huge
        // start cannot overflow. With 8 polygon vertices, a polygon of 3 may start at 5 at the
        // latest; a start of 6 is refused, as 6 > 8 - 3.
        if (lStart < 0 || lSize < 0 || lStart > lVertexCount - lSize)
            return false;
    }
    return true;
}

/// The normal differences of a target against its base, one per index written; zeros where no
/// difference can be read.
std::vector<KPqxVector4> Pqx6NormalDifferences(const KPqxGeometryBase &pBase, const KPqxGeometryBase &pTarget,
                                               const KPqxAffineMatrix &pPivot, const std::vector<int> &pIndices)
{
    // Sized and zeroed up front, so each early return and each skipped index still leaves one
    // vector per index.
    std::vector<KPqxVector4> lWritten(pIndices.size(), KPqxVector4(0, 0, 0, 0));
    const KPqxLayer *lBaseLayer = pBase.GetLayer(0);
    const KPqxLayer *lTargetLayer = pTarget.GetLayer(0);
    const KPqxLayerElementNormal *lBase = lBaseLayer ? lBaseLayer->GetNormals() : nullptr;
    const KPqxLayerElementNormal *lTarget = lTargetLayer ? lTargetLayer->GetNormals() : nullptr;
    // The position found through the base is used to read both arrays, which makes sense only when
    // both elements are mapped and referenced the same way.
    if (!lBase || !lTarget || lBase->GetMappingMode() != lTarget->GetMappingMode() ||
        lBase->GetReferenceMode() != lTarget->GetReferenceMode())
        return lWritten;
    const int lMapping = lBase->GetMappingMode();
    // Other mappings offer no way from a point to a normal here, so their differences stay zero.
    if (lMapping != Element::eBY_VERTICE && lMapping != Element::eBY_POLYGON_VERTEX)
        return lWritten;
    const auto *lMesh = KPqxCast<KPqxMesh>(&pBase);
    auto &lBaseNormals = lBase->GetDirectArray();
    auto &lTargetNormals = lTarget->GetDirectArray();
    // Read only inside both arrays; the target's normals are left as they are.
    const int lCount = lBaseNormals.GetCount() < lTargetNormals.GetCount() ? lBaseNormals.GetCount()
                                                                           : lTargetNormals.GetCount();
    KPqxLayerElementArrayTemplate<int> &lBaseIndices = lBase->GetIndexArray();
    for (size_t n = 0; n < pIndices.size(); ++n) {
        const int lPoint = pIndices[n];
        int lPosition = lPoint;
        if (lMapping == Element::eBY_POLYGON_VERTEX) {
            // The first polygon vertex on the point; none when no polygon uses it.
            lPosition = -1;
            // Stops at the first match: with polygon vertices 3, 1, 2, 1, point 1 gives position
            // 1. If the base is not a mesh the loop never runs and the position stays -1.
            for (int v = 0; lMesh && v < lMesh->GetPolygonVertexCount() && lPosition < 0; ++v)
                if (lMesh->GetPolygonVertices()[v] == lPoint)
                    lPosition = v;
        }
        // For direct normals the position is already the slot. Otherwise it is looked up in the
        // index array: position 1 with indices 4, 7 gives slot 7. A position outside the index
        // array becomes -1 and is skipped by the check below.
        int lAt = lPosition;
        if (lBase->GetReferenceMode() != Element::eDIRECT)
            lAt = lPosition >= 0 && lPosition < lBaseIndices.GetCount() ? lBaseIndices.GetAt(lPosition) : -1;
        if (lAt < 0 || lAt >= lCount)
            continue;
        // Both normals go through the pivot before they are subtracted, so a translation in it
        // cancels out.
        const KPqxVector4 lMoved = pPivot.MultT(lTargetNormals.GetAt(lAt));
        const KPqxVector4 lHome = pPivot.MultT(lBaseNormals.GetAt(lAt));
        lWritten[n] = KPqxVector4(lMoved.GetAt(0) - lHome.GetAt(0), lMoved.GetAt(1) - lHome.GetAt(1),
                                  lMoved.GetAt(2) - lHome.GetAt(2), 0);
    }
    return lWritten;
}

} // namespace

// The checks come before the first field, so a refused mesh leaves no half-written fields behind.
// A mesh without points counts as success and writes nothing, not even the geometry tail.
bool KPqxWriterPqx6::WriteMesh(KPqxMesh *pMesh)
{
    if (pMesh->GetControlPointsCount() <= 0)
        return true;
    if (!Pqx6PolygonsInside(*pMesh)) {
        // A longer message is cut off at the end of the buffer, which stays terminated.
        char lText[1024];
        std::snprintf(lText, sizeof lText, "Polygon vertex index out of range in %s",
                      pMesh->GetNameWithPrefix().BufferConst());
        mError.SetLastErrorWithText(eUnidentifiedError, lText);
        return false;
    }
    WriteMeshSmoothness(pMesh);
    WriteVertices(pMesh);
    WritePolygonVertexIndex(pMesh);
    WriteEdges(pMesh);
    return WriteGeometry(pMesh);
}

bool KPqxWriterPqx6::WriteGeometry(KPqxGeometry *pGeometry)
{
    mFile->FieldWriteIntField("GeometryVersion", 124);
    // One map goes through all the element writers and then to WriteLayerElements, which therefore
    // has to come after them.
    KPqxRefMap lElements(20);
    const int lAttributeType = pGeometry->GetAttributeType();
    // These elements are written for meshes alone; materials, textures and layers follow for every
    // geometry.
    if (lAttributeType == KPqxNodeAttribute::eMesh) {
        WriteNormals(pGeometry, lElements);
        WriteBinormals(pGeometry, lElements);
        WriteTangents(pGeometry, lElements);
        WritePolygonGroups(pGeometry, lElements);
        WriteColors(pGeometry, lElements);
        // UV sets are written once per texture type, over the same range as the texture elements
        // below.
        for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType)
            WriteUVElements(pGeometry, lType, lElements);
        WriteSmoothing(pGeometry, lElements);
        WriteUserData(pGeometry, lElements);
        WriteVisibility(pGeometry, lElements);
        WriteEdgeCreases(pGeometry, lElements);
        WriteVertexCreases(pGeometry, lElements);
        WriteHoles(pGeometry, lElements);
    }
    WriteMaterialElements(pGeometry, lElements);
    for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType)
        WriteTextureElements(pGeometry, lType, lElements);
    WriteLayerElements(pGeometry, lElements);
    // A trimmed surface ends with its layers and gets no "Shape" blocks.
    if (lAttributeType == KPqxNodeAttribute::eTrimNurbsSurface)
        return true;
    // Each channel contributes its target 0 only, written under the target's own name. Null
    // deformers, channels and targets are passed over.
    for (int d = 0; d < pGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); ++d) {
        auto *lBlendShape = static_cast<KPqxBlendShape *>(pGeometry->GetDeformer(d, KPqxDeformer::eBlendShape));
        for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            if (KPqxShape *lTarget = lChannel ? lChannel->GetTargetShape(0) : nullptr)
                WriteShape(lTarget, lTarget->GetName(), pGeometry);
        }
    }
    return true;
}

// Writes the target as differences from the base: the indices of the changed points, one position
// delta for each and, for a mesh with normals, one normal delta for each. The three lists belong
// together by position.
bool KPqxWriterPqx6::WriteShape(KPqxShape *pShape, const char *pShapeName, KPqxGeometry *pGeometry)
{
    KPqxFile &lFile = *mFile;
    const KPqxAffineMatrix lPivot = KPqxWriterPqx7::GetPivotOf(pGeometry);
    const KPqxVector4 *lBase = pGeometry->GetControlPoints();
    const KPqxVector4 *lTarget = pShape->GetControlPoints();
    std::vector<int> lIndices;
    // Points are compared index by index, so the comparison needs equal counts. With unequal
    // counts the shape is still written, with a zero delta, and a warning is added instead of an
    // error.
    const bool lSameCount = pShape->GetControlPointsCount() == pGeometry->GetControlPointsCount();
    if (lSameCount && lBase && lTarget)
        CollectChangedPoints(lTarget, pShape->GetControlPointsCount(), lBase, lIndices);
    if (!lSameCount) {
        char lText[1024];
        std::snprintf(lText, sizeof lText,
                      "Shape %s has a different number of control points than its base; written without deltas\n",
                      pShape->GetNameWithPrefix().BufferConst());
        mWarnings += lText;
    }
    // Recorded before the list is filled below, because afterwards it is never empty. An unchanged
    // shape is written with the single index 0 and a zero delta, so neither field is without
    // values.
    const bool lDifferences = !lIndices.empty();
    if (!lDifferences)
        lIndices.assign(1, 0);
    lFile.FieldWriteBegin("Shape");
    lFile.FieldWriteString(pShapeName);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("Indexes");
    for (int lIndex : lIndices)
        lFile.FieldWriteInt(lIndex);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Vertices");
    for (int lIndex : lIndices) {
        KPqxVector4 lDelta(0, 0, 0, 0);
        // Guards the reads as well: without differences the point arrays may be null or of
        // different length, so they are not touched.
        if (lDifferences) {
            // The delta is taken between pivoted points. With a pivot that moves by (5, 0, 0), a
            // base point (1, 0, 0) and a target point (1, 2, 0) become (6, 0, 0) and (6, 2, 0),
            // and the delta is (0, 2, 0).
            const KPqxVector4 lMoved = lPivot.MultT(lTarget[lIndex]);
            const KPqxVector4 lHome = lPivot.MultT(lBase[lIndex]);
            lDelta = KPqxVector4(lMoved.GetAt(0) - lHome.GetAt(0), lMoved.GetAt(1) - lHome.GetAt(1),
                                 lMoved.GetAt(2) - lHome.GetAt(2), 0);
        }
        for (int k = 0; k < 3; ++k)
            lFile.FieldWriteDouble(lDelta.GetAt(k));
    }
    lFile.FieldWriteEnd();
    const KPqxLayer *lBaseLayer = pGeometry->GetLayer(0);
    // The base decides whether the field exists. If the target has no usable normals the field is
    // still written, filled with zeros, so its length matches "Indexes".
    if (pGeometry->GetAttributeType() == KPqxNodeAttribute::eMesh && lBaseLayer && lBaseLayer->GetNormals()) {
        const std::vector<KPqxVector4> lNormals = Pqx6NormalDifferences(*pGeometry, *pShape, lPivot, lIndices);
        lFile.FieldWriteBegin("Normals");
        for (const KPqxVector4 &lNormal : lNormals)
            for (int k = 0; k < 3; ++k)
                lFile.FieldWriteDouble(lNormal.GetAt(k));
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

} // namespace pqxsdk_2012_0
