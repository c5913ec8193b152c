// The version-6 writer's geometry fields: control points through the pivot, the polygon-vertex
// list, edges, the smooth-preview and subdivision settings, and the weighted maps. The layout
// has no arrays: every value is written on its own.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxSubdiv.h"
#include "system/KPqxIndexWeightTable.h"
#include "writers/KPqxWriterPqx7.h"

#include <vector>

namespace pqxsdk_2012_0 {

// Stores x, y and z for each control point as one flat list, so point n starts at value 3 * n.
// Each point goes through the pivot matrix on its way out, while the geometry keeps its own points
// as they were. With no control points the field is still written, but empty, unlike the polygon
// and edge lists, which are left out altogether.
void KPqxWriterPqx6::WriteVertices(KPqxGeometry *pGeometry)
{
    KPqxFile &lFile = *mFile;
    const KPqxAffineMatrix lPivot = KPqxWriterPqx7::GetPivotOf(pGeometry);
    const KPqxVector4 *lPoints = pGeometry->GetControlPoints();
    lFile.FieldWriteBegin("Vertices");
    for (int i = 0; lPoints && i < pGeometry->GetControlPointsCount(); ++i) {
        const KPqxVector4 lPoint = lPivot.MultT(lPoints[i]);
        // The fourth component is dropped here: a reader that counts values expects exactly three
        // per point.
        for (int k = 0; k < 3; ++k)
            lFile.FieldWriteDouble(lPoint.GetAt(k));
    }
    lFile.FieldWriteEnd();
}

// Polygons are stored back to back with no sizes. A quad 4, 5, 6, 7 followed by a triangle 0, 1, 2
// gives 4 5 6 -8 0 1 -3. The complement is used rather than a minus sign because index 0 has no
// negative: ~0 is -1, which still marks an end. A reader gets the index back by complementing once
// more.
void KPqxWriterPqx6::WritePolygonVertexIndex(KPqxMesh *pMesh)
{
    if (pMesh->GetPolygonCount() <= 0)
        return;
    KPqxFile &lFile = *mFile;
    const int *lVertices = pMesh->GetPolygonVertices();
    lFile.FieldWriteBegin("PolygonVertexIndex");
    for (int p = 0; p < pMesh->GetPolygonCount(); ++p) {
        // Each polygon's last vertex is stored complemented, so readers find polygon ends.
        const int lStart = pMesh->GetPolygonVertexStart(p), lSize = pMesh->GetPolygonSize(p);
        // A polygon of size 0 adds no value, so it leaves no end mark and cannot be seen in the
        // file.
        for (int v = 0; v < lSize; ++v)
            lFile.FieldWriteInt(v == lSize - 1 ? ~lVertices[lStart + v] : lVertices[lStart + v]);
    }
    lFile.FieldWriteEnd();
}

// Each value is copied as the mesh's edge array holds it, with no end marks. A mesh without edges
// gets no field at all.
void KPqxWriterPqx6::WriteEdges(KPqxMesh *pMesh)
{
    if (pMesh->GetEdgeCount() <= 0)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Edges");
    for (int i = 0; i < pMesh->GetEdgeCount(); ++i)
        lFile.FieldWriteInt(pMesh->GetEdgeArray()[i]);
    lFile.FieldWriteEnd();
}

// The settings are written only for a smoothness of 2 or more. At 0 or 1 none of them appears, so
// division levels or border flags set on such a mesh do not reach the file.
void KPqxWriterPqx6::WriteMeshSmoothness(KPqxMesh *pMesh)
{
    if (pMesh->GetSmoothness() <= 1)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Smoothness", pMesh->GetSmoothness());
    lFile.FieldWriteIntField("PreviewDivisionLevels", pMesh->GetPreviewDivisionLevels());
    lFile.FieldWriteIntField("RenderDivisionLevels", pMesh->GetRenderDivisionLevels());
    lFile.FieldWriteIntField("DisplaySubdivisions", pMesh->GetDisplaySubdivisions() ? 1 : 0);
    lFile.FieldWriteIntField("BoundaryRule", pMesh->GetBoundaryRule());
    lFile.FieldWriteIntField("PreserveBorders", pMesh->GetPreserveBorders() ? 1 : 0);
    lFile.FieldWriteIntField("PreserveHardEdges", pMesh->GetPreserveHardEdges() ? 1 : 0);
    lFile.FieldWriteIntField("PropagateEdgeHardness", pMesh->GetPropagateEdgeHardness() ? 1 : 0);
}

// Only version and level numbers are written here, without any points or polygons of the levels.
void KPqxWriterPqx6::WriteSubdivision(KPqxSubdiv *pSubdiv)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("GeometryVersion", 100);
    lFile.FieldWriteIntField("LevelCount", pSubdiv->GetLevelCount());
    lFile.FieldWriteIntField("CurrentLevel", pSubdiv->GetCurrentLevel());
    lFile.FieldWriteIntField("Smoothness", pSubdiv->GetSmoothness());
}

void KPqxWriterPqx6::WritePatchTypeName(int pPatchType)
{
    // The patch types are named as the curve types of version-7 files.
    if (const char *lName = KPqxWriterPqx7::GetCurveTypeName(pPatchType))
        mFile->FieldWriteString(lName);
}

// Appends the index of each point whose x, y or z differs between the two lists; the fourth
// component is ignored. Both lists must hold at least pCount points. Indices are added in
// ascending order after whatever outIndices already holds, since it is not cleared.
void KPqxWriterPqx6::CollectChangedPoints(const KPqxVector4 *pA, int pCount, const KPqxVector4 *pB,
                                          std::vector<int> &outIndices)
{
    for (int i = 0; i < pCount; ++i)
        for (int k = 0; k < 3; ++k)
            // Compared as written: a NaN differs from everything, itself included.
            if (!(pA[i].GetAt(k) == pB[i].GetAt(k))) {
                outIndices.push_back(i);
                // Leaves the component loop at the first difference, so a point that moved on two
                // axes is still listed once.
                break;
            }
}

void KPqxWriterPqx6::WriteGeometryWeightedMaps(KPqxDocument *pDocument)
{
    KPqxFile &lFile = *mFile;
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxGeometryWeightedMap::ClassId);
    for (int i = 0; i < lCount; ++i) {
        auto *lMap = static_cast<KPqxGeometryWeightedMap *>(
            pDocument->RootProperty.GetSrcObjectOfClass(KPqxGeometryWeightedMap::ClassId, i));
        // A successful header leaves its field open. The block and the closing FieldWriteEnd below
        // belong to that case only, so a refused map must skip them all.
        if (!WriteObjectHeader(lMap, "GeometryWeightedMap"))
            continue;
        lFile.FieldWriteBlockBegin();
        WriteWeightedMapping(lMap);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// Writes the table from the source side: one "IndexMapping" per source that has pairs, holding the
// source index, the pair count, then index and weight for each pair. Source 2 with pairs (5, 0.25)
// and (7, 0.75) gives 2 2 5 0.25 7 0.75. A map without a table gets both counts as 0 and no
// mappings.
void KPqxWriterPqx6::WriteWeightedMapping(KPqxGeometryWeightedMap *pMap)
{
    KPqxFile &lFile = *mFile;
    using Side = KPqxIndexWeightTable;
    const Side *lTable = pMap->GetValues();
    const int lSources = lTable ? lTable->GetElementCount(Side::eSource) : 0;
    lFile.FieldWriteIntField("Version", 100);
    lFile.FieldWriteIntField("SourceCount", lSources);
    lFile.FieldWriteIntField("DestinationCount", lTable ? lTable->GetElementCount(Side::eDestination) : 0);
    for (int i = 0; i < lSources; ++i) {
        const int lPairs = lTable->GetPairCount(Side::eSource, i);
        // Sources without pairs are left out, so "SourceCount" can exceed the number of mappings;
        // the index written with each mapping tells which source it is.
        if (lPairs <= 0)
            continue;
        lFile.FieldWriteBegin("IndexMapping");
        lFile.FieldWriteInt(i);
        lFile.FieldWriteInt(lPairs);
        for (int j = 0; j < lPairs; ++j) {
            const Side::Pair *lPair = lTable->GetPair(Side::eSource, i, j);
            // The pair count is already in the file, so a missing pair is written as 0 and 0.0 to
            // keep the values that follow in step.
            lFile.FieldWriteInt(lPair ? lPair->mIndex : 0);
            lFile.FieldWriteDouble(lPair ? lPair->mWeight : 0.0);
        }
        lFile.FieldWriteEnd();
    }
}

} // namespace pqxsdk_2012_0
