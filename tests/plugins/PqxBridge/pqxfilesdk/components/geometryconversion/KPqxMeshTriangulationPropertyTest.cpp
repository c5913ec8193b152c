// Both mesh triangulations over seeded random meshes: star-shaped (often concave) planar
// polygons in random planes, three layers of normals, UVs, colours and materials in mixed
// modes, and an edge array.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include "../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_triangulation_property_test {

using Element = KPqxLayerElement;

struct Vec3
{
    double x, y, z;
};
// The sign follows the right hand: x cross y gives +z. AreaVector relies on this, so that an
// outline running counter-clockwise about an axis gets an area vector along it.
Vec3 Cross(const Vec3 &a, const Vec3 &b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Sub(const Vec3 &a, const Vec3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 At(const KPqxMesh &pMesh, int pPoint)
{
    const KPqxVector4 p = pMesh.GetControlPointAt(pPoint);
    return {p[0], p[1], p[2]};
}

/// Twice the area vector of the outline of control points (Newell's sum).
Vec3 AreaVector(const KPqxMesh &pMesh, const std::vector<int> &pPoints)
{
    // The products measure triangles from the coordinate origin, and around a closed outline the
    // origin's share cancels, so the plane may lie anywhere. Concave outlines work too, as the
    // parts are signed. For the unit square (0,0), (1,0), (1,1), (0,1) the z parts are 0, 1, 1, 0:
    // a sum of 2 for an area of 1.
    Vec3 lSum{0, 0, 0};
    for (size_t k = 0; k < pPoints.size(); ++k) {
        // The modulo pairs the last point with the first. Without that closing term the sum would
        // depend on where the origin lies.
        const Vec3 c = Cross(At(pMesh, pPoints[k]), At(pMesh, pPoints[(k + 1) % pPoints.size()]));
        lSum = {lSum.x + c.x, lSum.y + c.y, lSum.z + c.z};
    }
    return lSum;
}

// RandomMesh builds a source mesh and its layers, and CheckValues compares a triangulated mesh
// with it. The two are tied by one rule: no control point is shared between polygon vertices, so a
// control point in a result names exactly one source corner.
class PqxMeshTriangulationProperties : public ManagedObjects
{
protected:
    /// Each polygon has points of its own: a star-shaped outline of 3 to 12 vertices (radii at
    /// random, so often concave) in a random plane.
    KPqxMesh *RandomMesh(std::mt19937 &pRandom)
    {
        // The lower bound of the radius keeps the vertices away from the polygon's centre, so that
        // its triangles cannot shrink to nothing there.
        std::uniform_real_distribution<double> lUnit(-1.0, 1.0), lRadius(0.3, 1.0);
        const int lPolygons = 1 + int(pRandom() % 6);
        std::vector<KPqxVector4> lPoints;
        std::vector<std::vector<int>> lOutlines;
        for (int p = 0; p < lPolygons; ++p) {
            const int n = 3 + int(pRandom() % 10);
            // Braced initialisers are evaluated from left to right, so the draws go to x, y and z
            // in a fixed order.
            Vec3 u{lUnit(pRandom), lUnit(pRandom), lUnit(pRandom)}, w{lUnit(pRandom), lUnit(pRandom), lUnit(pRandom)};
            Vec3 v = Cross(w, u);
            // The double product leaves the part of w that is perpendicular to u, scaled by u's
            // squared length. With u = (1,0,0) and w = (1,1,0), v is (0,0,-1) and w becomes
            // (0,1,0).
            w = Cross(u, v);
            const double lU = std::sqrt(Dot(u, u)), lW = std::sqrt(Dot(w, w));
            // A very short u, or a w nearly parallel to it, gives no dependable direction to
            // divide by, so the polygon falls back to the plane of the x and y axes.
            if (lU < 1e-3 || lW < 1e-3) {
                u = {1, 0, 0};
                w = {0, 1, 0};
            } else {
                u = {u.x / lU, u.y / lU, u.z / lU};
                w = {w.x / lW, w.y / lW, w.z / lW};
            }
            const Vec3 o{3.0 * lUnit(pRandom), 3.0 * lUnit(pRandom), 3.0 * lUnit(pRandom)};
            std::vector<int> lOutline;
            for (int k = 0; k < n; ++k) {
                // The random part lies between 0.25 and 0.75, so vertex k stays in the middle half
                // of its own sector and the angles rise strictly. With n = 4 the first vertex
                // falls between 22.5 and 67.5 degrees. Even with n = 3 neighbours are less than
                // 180 degrees apart, which keeps the centre inside the outline.
                const double a = 6.283185307179586 * (k + 0.25 + 0.5 * (lUnit(pRandom) + 1.0) * 0.5) / n;
                const double r = lRadius(pRandom);
                const double s = r * std::cos(a), t = r * std::sin(a);
                // The index is the size before the point is appended, so this must come before the
                // emplace_back.
                lOutline.push_back(int(lPoints.size()));
                lPoints.emplace_back(o.x + s * u.x + t * w.x, o.y + s * u.y + t * w.y, o.z + s * u.z + t * w.z);
            }
            lOutlines.push_back(lOutline);
        }
        KPqxMesh *lMesh = PqxMeshFromPolygons(mManager, lPoints, lOutlines, "random");
        // The edge comparison at the end of the test loops over the source's edges and would check
        // nothing without them.
        lMesh->BuildEdges();
        AddLayers(*lMesh, pRandom);
        return lMesh;
    }
    /// Layer 0: normals by polygon vertex (direct or through indices), an index-to-direct UV
    /// set by polygon vertex, materials by polygon through indices. Layer 1: colours by polygon
    /// vertex, normals by control point. Layer 2: UVs by polygon, direct.
    static void AddLayers(KPqxMesh &pMesh, std::mt19937 &pRandom)
    {
        // The layers must exist before elements are set on them, as the GetLayer results below are
        // used without a check.
        for (int l = 0; l < 3; ++l)
            pMesh.CreateLayer();
        const int lCorners = pMesh.GetPolygonVertexCount(), lPolygons = pMesh.GetPolygonCount();
        auto *lNormals = KPqxLayerElementNormal::Create(&pMesh, "");
        lNormals->SetMappingMode(Element::eBY_POLYGON_VERTEX);
        // One draw per mesh picks the reference mode, so both kinds of normals turn up over the
        // runs.
        const bool lIndexed = pRandom() % 2 == 0;
        lNormals->SetReferenceMode(lIndexed ? Element::eINDEX_TO_DIRECT : Element::eDIRECT);
        for (int i = 0; i < lCorners; ++i) {
            // The x component numbers the corner, so a normal that lands on the wrong corner is
            // noticed. The indices run backwards, for 12 corners from 11 down to 0, so that an
            // index is not mistaken for a position.
            lNormals->GetDirectArray().Add(KPqxVector4(double(i), 1.0, 0.0));
            if (lIndexed)
                lNormals->GetIndexArray().Add(lCorners - 1 - i);
        }
        pMesh.GetLayer(0)->SetNormals(lNormals);
        auto *lUVs = KPqxLayerElementUV::Create(&pMesh, "uv");
        lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
        lUVs->SetReferenceMode(Element::eINDEX_TO_DIRECT);
        // There is a single direct item while the indices start at 1000. They point at nothing, so
        // the conversion has to carry them over as they are, without looking values up.
        lUVs->GetDirectArray().Add(KPqxVector2(0.5, 0.5));
        for (int i = 0; i < lCorners; ++i)
            lUVs->GetIndexArray().Add(1000 + i);
        pMesh.GetLayer(0)->SetUVs(lUVs, Element::eDIFFUSE_TEXTURES);
        auto *lMaterials = KPqxLayerElementMaterial::Create(&pMesh, "");
        lMaterials->SetMappingMode(Element::eBY_POLYGON);
        lMaterials->SetReferenceMode(Element::eINDEX_TO_DIRECT);
        // The direct array stays empty here; what has to follow the triangles is the index of the
        // polygon.
        for (int p = 0; p < lPolygons; ++p)
            lMaterials->GetIndexArray().Add(int(pRandom() % 4));
        pMesh.GetLayer(0)->SetMaterials(lMaterials);

        auto *lColours = KPqxLayerElementVertexColor::Create(&pMesh, "");
        lColours->SetMappingMode(Element::eBY_POLYGON_VERTEX);
        // Alpha tells the corners apart: with 12 corners, corner 3 gets 0.25. CheckValues compares
        // this channel alone.
        for (int i = 0; i < lCorners; ++i)
            lColours->GetDirectArray().Add(KPqxColor(0.0, 0.0, 0.0, double(i) / lCorners));
        pMesh.GetLayer(1)->SetVertexColors(lColours);
        auto *lPointNormals = KPqxLayerElementNormal::Create(&pMesh, "");
        lPointNormals->SetMappingMode(Element::eBY_VERTICE);
        for (int i = 0; i < pMesh.GetControlPointsCount(); ++i)
            lPointNormals->GetDirectArray().Add(KPqxVector4(0, 0, double(i)));
        pMesh.GetLayer(1)->SetNormals(lPointNormals);

        auto *lPolygonUVs = KPqxLayerElementUV::Create(&pMesh, "faces");
        lPolygonUVs->SetMappingMode(Element::eBY_POLYGON);
        for (int p = 0; p < lPolygons; ++p)
            lPolygonUVs->GetDirectArray().Add(KPqxVector2(double(p), -1.0));
        pMesh.GetLayer(2)->SetUVs(lPolygonUVs, Element::eDIFFUSE_TEXTURES);
    }

    /// Every corner's values are those of the source polygon vertex on its control point (each
    /// polygon has points of its own), every triangle's by-polygon values its polygon's.
    static void CheckValues(const KPqxMesh &pSource, const KPqxMesh &pResult, const std::vector<int> &pPolygonOf)
    {
        // This inverts the polygon vertex array, from control point to source corner. With shared
        // points the last corner would overwrite the others and the checks below would compare the
        // wrong values.
        std::vector<int> lCornerOf(size_t(pSource.GetControlPointsCount()), -1);
        for (int v = 0; v < pSource.GetPolygonVertexCount(); ++v)
            lCornerOf[size_t(pSource.GetPolygonVertices()[v])] = v;
        const KPqxLayer *lFrom0 = pSource.GetLayer(0), *lTo0 = pResult.GetLayer(0);
        const KPqxLayer *lFrom1 = pSource.GetLayer(1), *lTo1 = pResult.GetLayer(1);
        const KPqxLayer *lFrom2 = pSource.GetLayer(2), *lTo2 = pResult.GetLayer(2);
        for (int c = 0; c < pResult.GetPolygonVertexCount(); ++c) {
            const int v = lCornerOf[size_t(pResult.GetPolygonVertices()[c])];
            const auto &lNormalsFrom = *lFrom0->GetNormals(), &lNormalsTo = *lTo0->GetNormals();
            // The source's reference mode decides which array runs in step with the corners: the
            // direct one, or the index one, whose numbers must be unchanged.
            if (lNormalsFrom.GetReferenceMode() == Element::eDIRECT)
                ASSERT_TRUE(lNormalsTo.GetDirectArray().GetAt(c) == lNormalsFrom.GetDirectArray().GetAt(v)) << c;
            else
                ASSERT_EQ(lNormalsTo.GetIndexArray().GetAt(c), lNormalsFrom.GetIndexArray().GetAt(v)) << c;
            ASSERT_EQ(lTo0->GetUVs()->GetIndexArray().GetAt(c), lFrom0->GetUVs()->GetIndexArray().GetAt(v));
            ASSERT_EQ(lTo1->GetVertexColors()->GetDirectArray().GetAt(c).mAlpha,
                      lFrom1->GetVertexColors()->GetDirectArray().GetAt(v).mAlpha);
        }
        // Values by control point do not depend on how polygons are cut, so the whole array has to
        // come back equal.
        ASSERT_TRUE(lTo1->GetNormals()->GetDirectArray() == lFrom1->GetNormals()->GetDirectArray());
        ASSERT_EQ(lTo0->GetUVs()->GetDirectArray().GetCount(), 1) << "UVs are reached through indices, not copied";
        for (int t = 0; t < pResult.GetPolygonCount(); ++t) {
            const int p = pPolygonOf[size_t(t)];
            ASSERT_EQ(lTo0->GetMaterials()->GetIndexArray().GetAt(t), lFrom0->GetMaterials()->GetIndexArray().GetAt(p));
            ASSERT_TRUE(lTo2->GetUVs()->GetDirectArray().GetAt(t) == lFrom2->GetUVs()->GetDirectArray().GetAt(p));
        }
    }
};

TEST_F(PqxMeshTriangulationProperties, TrianglesCoverEachPolygonAndCarryItsValues)
{
    // The seed is fixed and one generator serves all the runs, so a failing run can be repeated
    // only by going through the runs before it.
    std::mt19937 lRandom(2750);
    KPqxGeometryConverter lConverter(mManager);
    for (int lRun = 0; lRun < 500; ++lRun) {
        SCOPED_TRACE(lRun);
        KPqxMesh *lSource = RandomMesh(lRandom);
        bool lStatus = false;
        KPqxMesh *lCut = lConverter.BuildTriangulatedMesh(*lSource, lStatus);
        KPqxMesh *lTable = lConverter.BuildTriangulatedMeshByTable(*lSource);
        ASSERT_TRUE(lStatus);

        std::vector<int> lPolygonOf;
        int t = 0;
        for (int p = 0; p < lSource->GetPolygonCount(); ++p) {
            const int n = lSource->GetPolygonSize(p);
            std::vector<int> lOutline;
            for (int k = 0; k < n; ++k)
                lOutline.push_back(lSource->GetPolygonVertex(p, k));
            const Vec3 lArea = AreaVector(*lSource, lOutline);
            // This is twice the polygon's area. It is above zero because the outline winds one way
            // round its centre, so the division below is sound.
            const double lLength = std::sqrt(Dot(lArea, lArea));
            const Vec3 lNormal{lArea.x / lLength, lArea.y / lLength, lArea.z / lLength};
            double lSum = 0.0;
            // A polygon of n vertices gives n - 2 triangles. The counter t runs on across
            // polygons, so the test also requires the triangles to follow the source's polygon
            // order.
            for (int k = 0; k < n - 2; ++k, ++t) {
                ASSERT_LT(t, lCut->GetPolygonCount());
                std::vector<int> lTriangle;
                for (int c = 0; c < 3; ++c)
                    lTriangle.push_back(lCut->GetPolygonVertex(t, c));
                // Both sides are doubled areas, so the parts can be summed against lLength without
                // a factor. The projection is signed, so a flipped triangle fails by itself
                // instead of cancelling out in the sum.
                const double lPart = Dot(AreaVector(*lCut, lTriangle), lNormal);
                ASSERT_GT(lPart, 0.0) << "the triangle faces the polygon's way";
                lSum += lPart;
                lPolygonOf.push_back(p);
            }
            ASSERT_NEAR(lSum, lLength, 1e-9 * lLength) << "polygon " << p;
        }
        // The loop above shows that there are not too few triangles; this shows that none are left
        // over.
        ASSERT_EQ(t, lCut->GetPolygonCount());
        CheckValues(*lSource, *lCut, lPolygonOf);
        // The map was filled from lCut. It serves the table's mesh as well because both ways must
        // give n - 2 triangles per polygon in the same order.
        CheckValues(*lSource, *lTable, lPolygonOf);

        // The table keeps the source's edges first, between the same control points.
        for (int e = 0; e < lSource->GetEdgeCount(); ++e) {
            int s0, t0, s1, t1;
            lSource->GetEdgeVertices(e, s0, t0);
            lTable->GetEdgeVertices(e, s1, t1);
            // The ends are compared in order, so an edge that came back reversed would fail.
            ASSERT_EQ(s1, s0) << e;
            ASSERT_EQ(t1, t0) << e;
        }
        // Three meshes are made per run; destroying them here keeps the manager from gathering
        // them over 500 runs.
        for (KPqxMesh *lMesh : {lSource, lCut, lTable})
            lMesh->Destroy();
    }
}

} // namespace pqx_mesh_triangulation_property_test
