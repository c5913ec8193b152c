// The version-7 writer's arrays of geometry blocks: point arrays through a pivot, the mesh's
// polygon-vertex list, edges and subdivision settings, and the content of a weighted map.
#include "writers/KPqxWriterPqx7.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "system/KPqxIndexWeightTable.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

// Writes the arrays of geometry blocks to the state's file: points moved through a pivot, the
// polygon-vertex list and edges of a mesh, and the index and weight pairs of a weighted map.
// WriteMeshArrays reads the polygon tables without testing their ranges, so it needs a mesh that
// CheckPolygonVertices accepts. Fields without data are mostly left out rather than written empty.
const char *KPqxWriterPqx7::GetCurveTypeName(int pType)
{
    static const char *const sNames[] = {"Bezier", "BezierQuadric", "Cardinal", "BSpline", "Linear"};
    return pType >= 0 && pType < int(sizeof sNames / sizeof *sNames) ? sNames[pType] : nullptr;
}

// A geometry that is not a KPqxGeometry gives the default matrix, which WritePoints takes as
// leaving the points unmoved.
KPqxAffineMatrix KPqxWriterPqx7::GetPivotOf(const KPqxGeometryBase *pGeometry)
{
    KPqxAffineMatrix lPivot;
    if (const auto *lGeometry = KPqxCast<KPqxGeometry>(pGeometry))
        lGeometry->GetPivot(lPivot);
    return lPivot;
}

void KPqxWriterPqx7::WritePoints(const char *pName, int pCount, const KPqxVector4 *pPoints,
                                 const KPqxAffineMatrix &pMatrix, bool pWithWeight)
{
    if (pCount <= 0 || !pPoints)
        return;
    KPqxFile &lFile = *mState->mFile;
    const int lTuple = pWithWeight ? 4 : 3;
    lFile.FieldWriteBegin(pName);
    // Only a real move needs a copy, which is packed and therefore written without an item size.
    // Otherwise the points are written straight from their own memory.
    if (pMatrix != KPqxAffineMatrix()) {
        std::vector<double> lScratch;
        lScratch.reserve(size_t(pCount) * size_t(lTuple));
        for (int i = 0; i < pCount; ++i) {
            const KPqxVector4 lMoved = pMatrix.MultT(pPoints[i]);
            lScratch.insert(lScratch.end(), {lMoved.GetAt(0), lMoved.GetAt(1), lMoved.GetAt(2)});
            // The weight is taken from the source point, not from the moved one, so the matrix
            // cannot change it.
            if (pWithWeight)
                lScratch.push_back(pPoints[i].GetAt(3));
        }
        lFile.FieldWriteDoubleArray(pCount, lScratch.data(), lTuple);
    } else {
        // The step is the whole vector, so with a tuple of 3 the fourth component is passed over.
        lFile.FieldWriteDoubleArray(pCount, pPoints[0].Buffer(), lTuple, int(sizeof(KPqxVector4)));
    }
    lFile.FieldWriteEnd();
}

// Stops at the first bad index or polygon range, records an error that names the mesh and returns
// false. A mesh without polygons passes.
bool KPqxWriterPqx7::CheckPolygonVertices(const KPqxMesh &pMesh)
{
    const int lPoints = pMesh.GetControlPointsCount();
    const int lVertexCount = pMesh.GetPolygonVertexCount();
    const int *lVertices = pMesh.GetPolygonVertices();
    bool lInside = true;
    for (int i = 0; i < lVertexCount && lInside; ++i)
        lInside = lVertices[i] >= 0 && lVertices[i] < lPoints;
    for (int p = 0; p < pMesh.GetPolygonCount() && lInside; ++p) {
        const int lStart = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        // Subtracting avoids the overflow that start plus size could cause. With 10 vertices and
        // size 3 the limit is 7, so start 7 passes and start 8 fails.
        lInside = lStart >= 0 && lSize >= 0 && lStart <= lVertexCount - lSize;
    }
    if (!lInside) {
        char lText[1024];
        std::snprintf(lText, sizeof lText, "Polygon vertex index out of range in %s",
                      pMesh.GetNameWithPrefix().BufferConst());
        mError.SetLastErrorWithText(eUnidentifiedError, lText);
    }
    return lInside;
}

void KPqxWriterPqx7::WriteMeshArrays(const KPqxMesh &pMesh)
{
    KPqxFile &lFile = *mState->mFile;
    // With a smoothness of 1 or less the whole group of subdivision fields is left out.
    if (pMesh.GetSmoothness() > 1) {
        lFile.FieldWriteIntField("Smoothness", pMesh.GetSmoothness());
        lFile.FieldWriteIntField("PreviewDivisionLevels", pMesh.GetPreviewDivisionLevels());
        lFile.FieldWriteIntField("RenderDivisionLevels", pMesh.GetRenderDivisionLevels());
        lFile.FieldWriteBoolField("DisplaySubdivisions", pMesh.GetDisplaySubdivisions());
        lFile.FieldWriteIntField("BoundaryRule", pMesh.GetBoundaryRule());
        lFile.FieldWriteBoolField("PreserveBorders", pMesh.GetPreserveBorders());
        lFile.FieldWriteBoolField("PreserveHardEdges", pMesh.GetPreserveHardEdges());
        lFile.FieldWriteBoolField("PropagateEdgeHardness", pMesh.GetPropagateEdgeHardness());
    }
    WritePoints("Vertices", pMesh.GetControlPointsCount(), pMesh.GetControlPoints(), GetPivotOf(&pMesh), false);
    if (pMesh.GetPolygonCount() > 0) {
        // Each polygon's last vertex is stored complemented, so readers find polygon ends.
        std::vector<int32_t> lScratch;
        lScratch.reserve(size_t(pMesh.GetPolygonVertexCount()));
        const int *lVertices = pMesh.GetPolygonVertices();
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
            const int lStart = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
            // A triangle 0, 1, 2 is stored as 0, 1, -3. The complement also marks index 0, as -1,
            // where a minus sign would leave it unchanged. A polygon of size 0 adds nothing.
            for (int v = 0; v < lSize; ++v)
                lScratch.push_back(v == lSize - 1 ? ~lVertices[lStart + v] : lVertices[lStart + v]);
        }
        // Polygons that are all empty leave the list without items, and then no field is written.
        if (!lScratch.empty()) {
            lFile.FieldWriteBegin("PolygonVertexIndex");
            lFile.FieldWriteIntArray(int(lScratch.size()), lScratch.data());
            lFile.FieldWriteEnd();
        }
    }
    if (pMesh.GetEdgeCount() > 0) {
        lFile.FieldWriteBegin("Edges");
        lFile.FieldWriteIntArray(pMesh.GetEdgeCount(), pMesh.GetEdgeArray());
        lFile.FieldWriteEnd();
    }
}

void KPqxWriterPqx7::WriteWeightedMapContent(const KPqxGeometryWeightedMap &pMap)
{
    KPqxFile &lFile = *mState->mFile;
    const KPqxIndexWeightTable *lTable = pMap.GetValues();
    using Side = KPqxIndexWeightTable;
    // Without a table both counts are written as 0 and the loop does not run, so the null pointer
    // is not used there.
    const int lSources = lTable ? lTable->GetElementCount(Side::eSource) : 0;
    lFile.FieldWriteIntField("Version", 100);
    lFile.FieldWriteIntField("SourceCount", lSources);
    lFile.FieldWriteIntField("DestinationCount", lTable ? lTable->GetElementCount(Side::eDestination) : 0);
    for (int i = 0; i < lSources; ++i) {
        const int lPairs = lTable->GetPairCount(Side::eSource, i);
        // A source without pairs gets no field, though it still counts in "SourceCount".
        if (lPairs <= 0)
            continue;
        // The field holds the source, its number of pairs and then the pairs: source 2 with
        // weights 0.25 on 5 and 0.75 on 7 gives 2, 2, 5, 0.25, 7, 0.75.
        lFile.FieldWriteBegin("IndexMapping");
        lFile.FieldWriteInt(i);
        lFile.FieldWriteInt(lPairs);
        for (int j = 0; j < lPairs; ++j) {
            const Side::Pair *lPair = lTable->GetPair(Side::eSource, i, j);
            // The number of pairs is already written, so a missing pair must still fill its two
            // places, as 0 and 0.0.
            lFile.FieldWriteInt(lPair ? lPair->mIndex : 0);
            lFile.FieldWriteDouble(lPair ? lPair->mWeight : 0.0);
        }
        lFile.FieldWriteEnd();
    }
}

bool KPqxWriterPqx7::WriteWeightedMapBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lMap = KPqxCast<KPqxGeometryWeightedMap>(pObject);
    const char *lTypeName = pObject->GetTypeName();
    // The cast is tested first, so no header is written for another kind of object. The header
    // leaves its field open, which the last FieldWriteEnd closes.
    if (!lMap || !WriteObjectHeader(pObject, pBlockName, lTypeName ? lTypeName : ""))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    WriteObjectProperties(pObject);
    WriteWeightedMapContent(*lMap);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

} // namespace pqxsdk_2012_0
