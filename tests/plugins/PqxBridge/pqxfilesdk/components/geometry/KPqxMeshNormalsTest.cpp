// Control-point normals (by hand, against Eigen on random polygon meshes and against OpenMesh's
// face normals on closed solids), the winding check, tangents and binormals, coincident control
// points, and splitting and merging points with the skin's clusters and blend-shape targets.
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include "../../ManagedObjects.h"

#include <Eigen/Dense>
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_normals_test {

using Element = KPqxLayerElement;
using OracleMesh = OpenMesh::PolyMesh_ArrayKernelT<>;

// Fixture of the normal, tangent and point tests. Make builds a mesh from plain lists, so that the
// same lists can feed an independent calculation, and Normals and Normal read back what the mesh
// stored in layer 0.
class PqxMeshNormals : public ManagedObjects
{
protected:
    // Control points keep the order of pPoints and polygons that of pPolygons. Corner indices are
    // handed over unchecked, which some tests use to name points outside the mesh. The mesh has
    // neither edges nor normals afterwards.
    KPqxMesh *Make(const std::vector<KPqxVector4> &pPoints, const std::vector<std::vector<int>> &pPolygons)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        lMesh->InitControlPoints(int(pPoints.size()));
        for (size_t i = 0; i < pPoints.size(); ++i)
            lMesh->SetControlPointAt(pPoints[i], int(i));
        for (const auto &lPolygon : pPolygons) {
            lMesh->BeginPolygon();
            for (int c : lPolygon)
                lMesh->AddPolygon(c);
            lMesh->EndPolygon();
        }
        return lMesh;
    }
    static KPqxLayerElementNormal *Normals(const KPqxMesh &pMesh)
    {
        // Null when the mesh has no layer 0 or the layer has no normals; the cast also gives null
        // for a null pointer.
        return pMesh.GetLayer(0) ? dynamic_cast<KPqxLayerElementNormal *>(pMesh.GetLayer(0)->GetNormals()) : nullptr;
    }
    // Reads item i directly, without the index array, and dereferences the element, so normals
    // must have been computed first.
    static KPqxVector4 Normal(const KPqxMesh &pMesh, int i) { return Normals(pMesh)->GetDirectArray().GetAt(i); }
};

void ExpectNear(const KPqxVector4 &a, const KPqxVector4 &b, double pTolerance, const char *pWhat = "")
{
    // Compares the fourth component too. A tolerance of 0.0 demands equal values.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], pTolerance) << pWhat << " component " << i;
}

// ----- normals -----

TEST_F(PqxMeshNormals, ATriangleFacesTheWayItsWindingSays)
{
    // Point 3 belongs to no polygon. The triangle 0, 1, 2 is counter-clockwise seen from +z, so
    // its three normals are (0, 0, 1), or (0, 0, -1) when computed as clockwise.
    for (bool lClockwise : {false, true}) {
        KPqxMesh *lMesh = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
        lMesh->ComputeControlPointNormals(lClockwise);
        KPqxLayerElementNormal *lNormals = Normals(*lMesh);
        ASSERT_NE(lNormals, nullptr);
        EXPECT_EQ(lNormals->GetMappingMode(), Element::eBY_VERTICE);
        EXPECT_EQ(lNormals->GetReferenceMode(), Element::eDIRECT);
        // One normal per control point, including the one without a polygon.
        ASSERT_EQ(lNormals->GetDirectArray().GetCount(), 4);
        for (int i = 0; i < 3; ++i)
            ExpectNear(Normal(*lMesh, i), KPqxVector4(0, 0, lClockwise ? -1 : 1, 1), 1e-12);
        ExpectNear(Normal(*lMesh, 3), KPqxVector4(0, 0, 0, 1), 0.0, "unused point");
        // Every point named: the check agrees only with the counter-clockwise normals; an
        // unused point keeps (0, 0, 0, 1) both ways, which the check accepts.
        EXPECT_TRUE(lMesh->CheckNormalsCounterClockwise()) << "the unused point agrees";
        // Without the spare point no normal agrees by default, so the answer now depends on the
        // direction the normals were computed with.
        KPqxMesh *lUsed = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
        lUsed->ComputeControlPointNormals(lClockwise);
        EXPECT_EQ(lUsed->CheckNormalsCounterClockwise(), !lClockwise);
    }
    KPqxMesh *lBare = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    EXPECT_FALSE(lBare->CheckNormalsCounterClockwise()) << "no normals";
    // Normals through indices are read through them; a wrong index count is refused.
    lBare->ComputeControlPointNormals(false);
    KPqxLayerElementNormal *lNormals = Normals(*lBare);
    lNormals->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    // Item 0 now points against the winding while items 1 and 2 still follow it.
    lNormals->GetDirectArray().SetAt(0, KPqxVector4(0, 0, -1, 1));
    for (int i : {2, 2})
        lNormals->GetIndexArray().Add(i);
    EXPECT_FALSE(lBare->CheckNormalsCounterClockwise()) << "two indices for three points";
    // The indices are now 2, 2, 0: points 0 and 1 read the good item 2 and only point 2 reads the
    // turned item 0. One agreeing point is enough for the check to pass.
    lNormals->GetIndexArray().Add(0);
    EXPECT_TRUE(lBare->CheckNormalsCounterClockwise());
}

// The check answers true as soon as one point agrees with the winding, so it may stop early on a
// good mesh but has to look at the remaining points before it answers false.
TEST_F(PqxMeshNormals, TheWindingCheckLooksPastTheFirstPointsWhenNoneOfThemAgrees)
{
    // A strip of 200 triangles over 202 points; stored normals turned round on the first k
    // points: any later point still agrees, none when all are turned.
    std::vector<KPqxVector4> lPoints;
    std::vector<std::vector<int>> lTriangles;
    // Points 2i lie on the row y = 0 and points 2i + 1 on the row y = 1. The height 0.02 * i * i
    // bends the strip, so the normals vary along it.
    for (int i = 0; i < 101; ++i) {
        lPoints.emplace_back(double(i), 0.0, 0.02 * i * i);
        lPoints.emplace_back(double(i), 1.0, 0.0);
    }
    for (int i = 0; i < 100; ++i) {
        // Two triangles per step, both counter-clockwise seen from above: for i = 0 they are 0, 2,
        // 1 and 1, 2, 3.
        lTriangles.push_back({2 * i, 2 * i + 2, 2 * i + 1});
        lTriangles.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    // Counts on both sides of 64 test a change of method after a first group of points. With 201
    // turned only the last point still agrees, and with 202 none does.
    for (const int lTurned : {0, 63, 64, 65, 150, 201, 202}) {
        KPqxMesh *lMesh = Make(lPoints, lTriangles);
        lMesh->ComputeControlPointNormals(false);
        auto &lArray = Normals(*lMesh)->GetDirectArray();
        for (int i = 0; i < lTurned; ++i) {
            const KPqxVector4 n = lArray.GetAt(i);
            // Turning negates the direction and leaves the fourth component at 1, as the computed
            // normals have it.
            lArray.SetAt(i, KPqxVector4(-n[0], -n[1], -n[2], 1));
        }
        EXPECT_EQ(lMesh->CheckNormalsCounterClockwise(), lTurned < 202) << lTurned << " turned";
    }
}

/// Layer 0's normal element of the mesh as plain values: modes, indices and items.
struct StoredNormalsRecord
{
    // The value -1 stays when the mesh has no normal element, so such a mesh differs from one
    // whose element carries real modes.
    int mMapping = -1, mReference = -1;
    std::vector<int> mIndices;
    std::vector<std::array<double, 4>> mItems;
    // Compares the doubles exactly, with no tolerance, so records of two calculations match only
    // if they give the same values.
    bool operator==(const StoredNormalsRecord &) const = default;
};

StoredNormalsRecord RecordStoredNormals(const KPqxMesh &pMesh)
{
    StoredNormalsRecord lRecord;
    const auto *lNormals = pMesh.GetLayer(0) ? pMesh.GetLayer(0)->GetNormals() : nullptr;
    // No layer or no normal element gives the default record, so two meshes without normals
    // compare equal.
    if (!lNormals)
        return lRecord;
    lRecord.mMapping = lNormals->GetMappingMode();
    lRecord.mReference = lNormals->GetReferenceMode();
    for (int i = 0; i < lNormals->GetIndexArray().GetCount(); ++i)
        lRecord.mIndices.push_back(lNormals->GetIndexArray().GetAt(i));
    for (int i = 0; i < lNormals->GetDirectArray().GetCount(); ++i) {
        const KPqxVector4 v = lNormals->GetDirectArray().GetAt(i);
        lRecord.mItems.push_back({v[0], v[1], v[2], v[3]});
    }
    return lRecord;
}

// For each mesh size and each kind of stored normals, one mesh goes through the separate check and
// rebuild and gives the expected record. Two equal meshes go through the single call, one without
// and one with a polygon list.
TEST_F(PqxMeshNormals, RebuildingAgainstTheWindingMatchesTheCheckThenTheRebuild)
{
    // Random polygon meshes of few and of many points; stored normals the winding's own, turned
    // round on the first k points, zero, missing, or through an index array. Rebuilding in one
    // call must give exactly what the check followed by the full rebuild gives, and so must
    // rebuilding given the polygons that name one of the first points, listed in order among
    // some that name none.
    std::mt19937 lRandom(271);
    std::uniform_real_distribution<double> lCoordinate(-2.0, 2.0);
    // Small sizes, sizes around 64 and a larger one, so that the first group of points is the
    // whole mesh in some rounds and a part of it in others.
    for (const int n : {3, 40, 64, 65, 300}) {
        std::vector<KPqxVector4> lPoints;
        for (int i = 0; i < n; ++i)
            lPoints.emplace_back(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
        std::vector<std::vector<int>> lPolygons;
        for (int p = 0; p < 2 * n; ++p) {
            std::vector<int> lPolygon;
            // Polygons of 3 to 6 corners. Corners are drawn independently, so a polygon may name
            // the same point more than once; with 3 points and 4 corners it must.
            const int lSize = 3 + int(lRandom() % 4);
            while (int(lPolygon.size()) < lSize)
                lPolygon.push_back(int(lRandom() % unsigned(n)));
            lPolygons.push_back(lPolygon);
        }
        // Holds each polygon that names a point below kWindingCheckFirstPoints, plus every fifth
        // one whatever it names. Indices are ascending, the order in which the call expects them.
        // Leaving out a needed polygon would change the sums of the first points.
        std::vector<int> lListed;
        for (int p = 0; p < int(lPolygons.size()); ++p)
            if (p % 5 == 0 || std::any_of(lPolygons[size_t(p)].begin(), lPolygons[size_t(p)].end(),
                                          [](int c) { return c < KPqxMesh::kWindingCheckFirstPoints; }))
                lListed.push_back(p);
        // The states of the stored normals: as computed, turned on the first points, all zero,
        // absent, or turned and read through indices.
        enum Stored { eOwn, eTurned, eZero, eNone, eIndexed };
        for (const Stored lStored : {eOwn, eTurned, eZero, eNone, eIndexed})
            for (const int lTurned : {0, 1, 63, 64, 65, n - 1, n}) {
                // Builds the same mesh and stored normals anew for each of the three calls,
                // because a rebuild replaces the normals that the next call should start from.
                const auto lPrepare = [&] {
                    KPqxMesh *lMesh = Make(lPoints, lPolygons);
                    if (lStored == eNone)
                        return lMesh;
                    lMesh->ComputeControlPointNormals(false);
                    auto &lArray = Normals(*lMesh)->GetDirectArray();
                    for (int i = 0; i < n; ++i) {
                        const KPqxVector4 v = lArray.GetAt(i);
                        // The zero case ignores lTurned; the own case stays as computed; the
                        // turned and the indexed cases both negate the first lTurned items.
                        if (lStored == eZero)
                            lArray.SetAt(i, KPqxVector4(0, 0, 0, 0));
                        else if (lStored != eOwn && i < lTurned)
                            lArray.SetAt(i, KPqxVector4(-v[0], -v[1], -v[2], 1));
                    }
                    // The indices are 0 to n - 1, so each point still reads its own item and only
                    // the way there differs. A rebuild has to leave the modes and the index array
                    // as the full computation does, which the record compares.
                    if (lStored == eIndexed) {
                        Normals(*lMesh)->SetReferenceMode(Element::eINDEX_TO_DIRECT);
                        for (int i = 0; i < n; ++i)
                            Normals(*lMesh)->GetIndexArray().Add(i);
                    }
                    return lMesh;
                };
                KPqxMesh *lExpected = lPrepare();
                // If the check passes, the stored normals must stay untouched, so the expected
                // mesh is rebuilt only when it fails. The single call returns true exactly when it
                // rebuilt, hence the negated flag.
                const bool lKept = lExpected->CheckNormalsCounterClockwise();
                if (!lKept)
                    lExpected->ComputeControlPointNormals(false);
                KPqxMesh *lActual = lPrepare();
                EXPECT_EQ(lActual->RebuildNormalsAgainstWinding(), !lKept) << n << " points, " << lTurned;
                EXPECT_TRUE(RecordStoredNormals(*lActual) == RecordStoredNormals(*lExpected))
                    << n << " points, stored " << int(lStored) << ", " << lTurned << " turned";
                KPqxMesh *lGivenList = lPrepare();
                EXPECT_EQ(lGivenList->RebuildNormalsAgainstWinding(lListed.data(), int(lListed.size())), !lKept)
                    << n << " points, " << lTurned << ", listed";
                EXPECT_TRUE(RecordStoredNormals(*lGivenList) == RecordStoredNormals(*lExpected))
                    << n << " points, stored " << int(lStored) << ", " << lTurned << " turned, listed";
                // Three meshes for each of 5 sizes, 5 states and 7 counts make 525; they are
                // destroyed at once instead of gathering in the manager.
                lExpected->Destroy();
                lActual->Destroy();
                lGivenList->Destroy();
            }
    }
}

// Exact equality is the point here: floating-point addition depends on its order, so a split over
// threads must still add the corners of each point in the order a single run uses.
TEST_F(PqxMeshNormals, AMeshOfManyCopiesGetsEachCopysOwnNormalsExactly)
{
    // Many disjoint copies of one random mesh: enough points for the sums to be split over
    // threads, each copy's normals must equal those the mesh gets alone, both when they are
    // computed and when the winding check rebuilds zero normals.
    std::mt19937 lRandom(272);
    std::uniform_real_distribution<double> lCoordinate(-2.0, 2.0);
    // 50 points in 2000 copies make 100000 control points, and 80 polygons in each copy make
    // 160000 polygons.
    constexpr int n = 50, cCopies = 2000;
    std::vector<KPqxVector4> lPoints;
    for (int i = 0; i < n; ++i)
        lPoints.emplace_back(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
    // Every point used, no point twice in a polygon: no point's normal is zero, so zero stored
    // normals agree nowhere.
    std::vector<std::vector<int>> lPolygons;
    for (int p = 0; p < 80; ++p) {
        // The first corner is p % 50, and p runs to 79, so each of the 50 points is used at least
        // once.
        std::vector<int> lPolygon{p % n};
        const int lSize = 3 + int(lRandom() % 4);
        while (int(lPolygon.size()) < lSize) {
            const int c = int(lRandom() % unsigned(n));
            // A point already in the polygon is drawn again.
            if (std::find(lPolygon.begin(), lPolygon.end(), c) == lPolygon.end())
                lPolygon.push_back(c);
        }
        lPolygons.push_back(lPolygon);
    }
    std::vector<KPqxVector4> lAllPoints;
    std::vector<std::vector<int>> lAllPolygons;
    for (int r = 0; r < cCopies; ++r) {
        // The copies lie at the same coordinates and differ only in their indices, so their
        // normals can be compared without rounding differences from a shift.
        lAllPoints.insert(lAllPoints.end(), lPoints.begin(), lPoints.end());
        // Taken by value: adding r * n to a reference would shift the base polygons further with
        // each copy.
        for (std::vector<int> lPolygon : lPolygons) {
            for (int &c : lPolygon)
                c += r * n;
            lAllPolygons.push_back(lPolygon);
        }
        // Polygons naming a point outside the mesh among a copy's add nothing to its normals.
        if (r % 7 == 0)
            lAllPolygons.push_back({r * n, r % 2 ? -1 - r : n * cCopies + r, r * n + 1});
    }
    KPqxMesh *lAlone = Make(lPoints, lPolygons);
    lAlone->ComputeControlPointNormals(false);
    for (const bool lRebuilt : {false, true}) {
        KPqxMesh *lMany = Make(lAllPoints, lAllPolygons);
        // First the normals are computed so that the element exists, then all of them are set to
        // zero, and the rebuild must bring back the same values as the direct computation.
        if (lRebuilt) {
            lMany->ComputeControlPointNormals(false);
            auto &lArray = Normals(*lMany)->GetDirectArray();
            for (int i = 0; i < lArray.GetCount(); ++i)
                lArray.SetAt(i, KPqxVector4(0, 0, 0, 0));
            EXPECT_TRUE(lMany->RebuildNormalsAgainstWinding());
        } else {
            lMany->ComputeControlPointNormals(false);
        }
        ASSERT_EQ(Normals(*lMany)->GetDirectArray().GetCount(), n * cCopies);
        int lDiffering = 0;
        for (int i = 0; i < n * cCopies; ++i) {
            // Point i of the large mesh is point i % 50 of the single one, whichever copy it
            // belongs to.
            const KPqxVector4 a = Normal(*lMany, i), b = Normal(*lAlone, i % n);
            // Counts the differing points and checks the sum once, rather than reporting up to
            // 100000 failures one by one.
            lDiffering += a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3];
        }
        EXPECT_EQ(lDiffering, 0) << (lRebuilt ? "rebuilt" : "computed");
        lMany->Destroy();
    }
    lAlone->Destroy();
}

// The full computation on one mesh gives the expected normals; on an equal mesh the stored normals
// are spoilt and the winding check has to rebuild them.
TEST_F(PqxMeshNormals, TheWindingCheckFindsTheFirstPointsPolygonsLikeTheFullComputation)
{
    // Random meshes of polygons of 0 to 6 corners, some naming points outside the mesh, built
    // one polygon, one index list or one corner at a time and with some polygons removed again;
    // the large ones have enough corners for the search to be split over threads. Stored
    // normals that agree nowhere make the rebuild keep the check's own normals of the first
    // points: they must equal, bit for bit, those computed over every polygon.
    struct WindowMeshShape
    {
        // The number of control points, of polygon insertions, and of polygons removed after the
        // mesh is filled.
        int mPoints, mPolygons, mRemoved;
    };
    const WindowMeshShape lShapes[] = {{5, 12, 0}, {64, 200, 3}, {65, 150, 0}, {300, 40000, 6}, {2000, 60000, 2}};
    std::uniform_real_distribution<double> lCoordinate(-2.0, 2.0);
    for (const WindowMeshShape &lShape : lShapes) {
        const auto lBuild = [&] {
            // The engine is created inside the lambda with a seed taken from the shape, so both
            // calls draw the same numbers and build the same mesh. An engine outside would go on
            // drawing and give two different ones.
            std::mt19937 lRandom(unsigned(363 + lShape.mPolygons));
            KPqxMesh *lMesh = KPqxMesh::Create(mManager, "window");
            lMesh->InitControlPoints(lShape.mPoints);
            for (int i = 0; i < lShape.mPoints; ++i)
                lMesh->SetControlPointAt(KPqxVector4(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom)), i);
            for (int p = 0; p < lShape.mPolygons; ++p) {
                // 0 to 6 corners, so empty polygons and polygons of one or two corners occur as
                // well.
                std::vector<int> lCorners(lRandom() % 7);
                for (int &c : lCorners) {
                    const unsigned lKind = lRandom() % 40;
                    // About one corner in 40 is -1 to -3 and another one in 40 lies up to 2 past
                    // the last point; the others are valid.
                    c = lKind == 0 ? -1 - int(lRandom() % 3) : lKind == 1 ? lShape.mPoints + int(lRandom() % 3)
                                                                          : int(lRandom() % unsigned(lShape.mPoints));
                }
                const unsigned lHow = lRandom() % 3;
                if (lHow == 0) {
                    lMesh->AppendPolygonVertices(lCorners.data(), int(lCorners.size()));
                } else if (lHow == 1 && !lCorners.empty() && lCorners.back() >= 0) {
                    std::vector<int32_t> lIndices(lCorners.begin(), lCorners.end());
                    lIndices.back() = ~lIndices.back();
                    lMesh->AddPolygons(lIndices.data(), int(lIndices.size()));
                } else {
                    lMesh->BeginPolygon();
                    for (int c : lCorners)
                        lMesh->AddPolygon(c);
                    lMesh->EndPolygon();
                }
            }
            // Removed after filling, with the index drawn from the current count, so that the
            // corners of later polygons have moved before the search runs.
            for (int r = 0; r < lShape.mRemoved; ++r)
                lMesh->RemovePolygon(int(lRandom() % unsigned(lMesh->GetPolygonCount())));
            return lMesh;
        };
        KPqxMesh *lExpected = lBuild();
        lExpected->ComputeControlPointNormals(false);
        KPqxMesh *lActual = lBuild();
        lActual->ComputeControlPointNormals(false);
        auto &lStored = Normals(*lActual)->GetDirectArray();
        // Adding 5 to x, y and z puts the stored value out of reach of a unit or zero normal, so
        // not even a point without polygons agrees. The fourth component stays.
        for (int i = 0; i < lShape.mPoints; ++i)
            lStored.SetAt(i, lStored.GetAt(i) + KPqxVector4(5, 5, 5, 0));
        EXPECT_TRUE(lActual->RebuildNormalsAgainstWinding()) << lShape.mPolygons << " polygons";
        EXPECT_TRUE(RecordStoredNormals(*lActual) == RecordStoredNormals(*lExpected)) << lShape.mPolygons << " polygons";
        lExpected->Destroy();
        lActual->Destroy();
    }
}

// Recomputes the normals with Eigen straight from the definition, for both directions, and
// compares them within 1e-9.
TEST_F(PqxMeshNormals, NormalsAreTheNormalisedSumsOfTheCornerCrossProducts)
{
    std::mt19937 lRandom(103);
    std::uniform_real_distribution<double> lCoordinate(-2.0, 2.0);
    for (int lRound = 0; lRound < 5; ++lRound) {
        const int n = 40;
        std::vector<KPqxVector4> lPoints;
        std::vector<Eigen::Vector3d> lOracle;
        for (int i = 0; i < n; ++i) {
            lOracle.emplace_back(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
            lPoints.emplace_back(lOracle.back().x(), lOracle.back().y(), lOracle.back().z());
        }
        std::vector<std::vector<int>> lPolygons;
        for (int p = 0; p < 60; ++p) {
            std::vector<int> lPolygon;
            const int lSize = 3 + int(lRandom() % 4);
            // Drawing below n - 1 keeps point 39 out of all polygons, so the zero normal of a
            // point without polygons is tested in each round.
            while (int(lPolygon.size()) < lSize)
                lPolygon.push_back(int(lRandom() % (n - 1)));
            lPolygons.push_back(lPolygon);
        }
        for (bool lClockwise : {false, true}) {
            KPqxMesh *lMesh = Make(lPoints, lPolygons);
            lMesh->ComputeControlPointNormals(lClockwise);
            std::vector<Eigen::Vector3d> lSums(size_t(n), Eigen::Vector3d::Zero());
            std::vector<int> lUsed(size_t(n), 0);
            for (const auto &lPolygon : lPolygons)
                for (size_t k = 0; k < lPolygon.size(); ++k) {
                    const Eigen::Vector3d &P = lOracle[size_t(lPolygon[k])];
                    // A leads from the corner to the one before it and B to the one after it, with
                    // wrap-around at both ends. For the corner (0, 0) of the triangle (0, 0), (1,
                    // 0), (0, 1), B cross A is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), the
                    // counter-clockwise normal.
                    const Eigen::Vector3d A = lOracle[size_t(lPolygon[(k + lPolygon.size() - 1) % lPolygon.size()])] - P;
                    const Eigen::Vector3d B = lOracle[size_t(lPolygon[(k + 1) % lPolygon.size()])] - P;
                    // The products are added without normalising them, so a corner with long sides
                    // weighs more than one with short sides. A corner whose neighbour is the same
                    // point adds zero.
                    lSums[size_t(lPolygon[k])] += lClockwise ? A.cross(B) : B.cross(A);
                    lUsed[size_t(lPolygon[k])] = 1;
                }
            for (int i = 0; i < n; ++i) {
                // Points without a polygon are expected as zero in x, y and z, and still with 1 as
                // the fourth component.
                const Eigen::Vector3d lExpected = lUsed[size_t(i)] ? lSums[size_t(i)].normalized() : Eigen::Vector3d::Zero();
                ExpectNear(Normal(*lMesh, i), KPqxVector4(lExpected.x(), lExpected.y(), lExpected.z(), 1), 1e-9);
            }
        }
    }
}

// On a closed solid with outward faces, the normal of a point must lie on the outer side of each
// face that meets there. This tests the sign independently of the weighting.
TEST_F(PqxMeshNormals, NormalsOfClosedSolidsFaceOutwardsLikeOpenMeshsFaceNormals)
{
    for (int lCuts : {1, 4}) {
        OracleMesh lOracle;
        // Shares vertices by lattice position, so that the six sides join into one closed surface.
        std::map<std::array<int, 3>, OracleMesh::VertexHandle> lVertices;
        auto lVertex = [&](std::array<int, 3> pAt) {
            auto lFound = lVertices.find(pAt);
            if (lFound != lVertices.end())
                return lFound->second;
            // A wavy solid: the points are moved so that the corners differ.
            const float x = float(pAt[0]) + 0.1f * float(pAt[1] % 2), y = float(pAt[1]), z = float(pAt[2]) * 1.5f;
            return lVertices.emplace(pAt, lOracle.add_vertex(OracleMesh::Point(x, y, z))).first->second;
        };
        for (int lAxis = 0; lAxis < 3; ++lAxis)
            for (int lSide = 0; lSide < 2; ++lSide)
                for (int i = 0; i < lCuts; ++i)
                    for (int j = 0; j < lCuts; ++j) {
                        // The in-plane axes follow lAxis cyclically; the corner order below then
                        // faces up the axis, and the low side is reversed to face outwards.
                        const int u = (lAxis + 1) % 3, w = (lAxis + 2) % 3;
                        std::vector<OracleMesh::VertexHandle> lFace;
                        const int lCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                        for (int k = 0; k < 4; ++k) {
                            std::array<int, 3> lAt{};
                            lAt[size_t(lAxis)] = lSide * lCuts;
                            lAt[size_t(u)] = i + lCorners[k][0];
                            lAt[size_t(w)] = j + lCorners[k][1];
                            lFace.push_back(lVertex(lAt));
                        }
                        if (lSide == 0)
                            std::reverse(lFace.begin(), lFace.end());
                        lOracle.add_face(lFace);
                    }
        // OpenMesh stores face normals only after they are requested, so the request has to come
        // before the update.
        lOracle.request_face_normals();
        lOracle.update_face_normals();
        std::vector<KPqxVector4> lPoints;
        for (auto v : lOracle.vertices()) {
            const auto &p = lOracle.point(v);
            lPoints.emplace_back(p[0], p[1], p[2]);
        }
        // The corners are taken in OpenMesh's own face order, so the winding that gave its face
        // normals also gives ours.
        std::vector<std::vector<int>> lPolygons;
        for (auto f : lOracle.faces()) {
            lPolygons.emplace_back();
            for (auto v : lOracle.fv_range(f))
                lPolygons.back().push_back(v.idx());
        }
        KPqxMesh *lMesh = Make(lPoints, lPolygons);
        lMesh->ComputeControlPointNormals(false);
        for (auto v : lOracle.vertices()) {
            const KPqxVector4 lNormal = Normal(*lMesh, v.idx());
            // At a corner of the solid up to three sides meet, and the dot product with each
            // adjoining face normal has to be positive.
            for (auto f : lOracle.vf_range(v)) {
                const auto &lFaceNormal = lOracle.normal(f);
                EXPECT_GT(lNormal[0] * lFaceNormal[0] + lNormal[1] * lFaceNormal[1] + lNormal[2] * lFaceNormal[2], 0.0)
                    << lCuts << " vertex " << v.idx();
            }
        }
        EXPECT_TRUE(lMesh->CheckNormalsCounterClockwise());
    }
}

// ----- tangents -----

KPqxLayerElementUV *AddUVs(KPqxMesh &pMesh, int pLayer, int pType, const std::vector<KPqxVector2> &pUVs,
                           const char *pName = "map")
{
    // Creates the missing layers up to pLayer. The UVs are one per polygon vertex, in the order of
    // the polygons and their corners, read directly; pUVs must therefore be as long as the mesh
    // has polygon vertices.
    while (pMesh.GetLayerCount() <= pLayer)
        pMesh.CreateLayer();
    auto *lUVs = KPqxLayerElementUV::Create(&pMesh, pName);
    pMesh.GetLayer(pLayer)->SetUVs(lUVs, pType);
    lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    for (const KPqxVector2 &lUV : pUVs)
        lUVs->GetDirectArray().Add(lUV);
    return lUVs;
}

// Checks the raw basis of one triangle: the edge vectors per unit of u and of v, not normalised,
// and the same for all three corners.
TEST_F(PqxMeshNormals, TriangleTangentBasisFollowsTheUVGradients)
{
    struct Case
    {
        std::array<KPqxVector4, 3> mPoints;
        std::array<KPqxVector2, 3> mUVs;
        KPqxVector4 mTangent, mBinormal;
    };
    // With edges e1, e2 and UV steps du, dv the tangent is (e1 * dv2 - e2 * dv1) / det and the
    // binormal (e2 * du1 - e1 * du2) / det. In the second case e1 = (1, 0, 0), e2 = (0, 0, 2) and
    // det = 2 give (0.5, 0, -1) and (0.5, 0, 1). In the third the UVs lie on a line, det is 1 * 2
    // - 2 * 1 = 0, and the results are zero, fourth component included.
    const Case lCases[] = {
        {{KPqxVector4(0, 0, 0), KPqxVector4(2, 0, 0), KPqxVector4(0, 3, 0)},
         {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(0, 1)},
         KPqxVector4(2, 0, 0, 1), KPqxVector4(0, 3, 0, 1)},
        // du1 = 1, dv1 = 1, du2 = -1, dv2 = 1: det 2.
        {{KPqxVector4(1, 1, 1), KPqxVector4(2, 1, 1), KPqxVector4(1, 1, 3)},
         {KPqxVector2(0.5, 0.5), KPqxVector2(1.5, 1.5), KPqxVector2(-0.5, 1.5)},
         KPqxVector4(0.5, 0, -1, 1), KPqxVector4(0.5, 0, 1, 1)},
        {{KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
         {KPqxVector2(0, 0), KPqxVector2(1, 1), KPqxVector2(2, 2)},
         KPqxVector4(0, 0, 0, 0), KPqxVector4(0, 0, 0, 0)},
    };
    for (const Case &c : lCases) {
        KPqxArray<KPqxVector4> lTangents, lBinormals;
        ASSERT_TRUE(KPqxMesh::ComputeTriangleTangentBasis(c.mPoints.data(), c.mUVs.data(), 3, lTangents, lBinormals));
        ASSERT_EQ(lTangents.GetCount(), 3);
        ASSERT_EQ(lBinormals.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            ExpectNear(lTangents[i], c.mTangent, 1e-12, "tangent");
            ExpectNear(lBinormals[i], c.mBinormal, 1e-12, "binormal");
        }
        // Two corners do not make a triangle. The call is refused and the arrays keep the three
        // items of the call before.
        EXPECT_FALSE(KPqxMesh::ComputeTriangleTangentBasis(c.mPoints.data(), c.mUVs.data(), 2, lTangents, lBinormals));
        EXPECT_EQ(lTangents.GetCount(), 3);
    }
}

// Goes through what generating tangents needs and what it answers when something is missing, then
// through the fallback for UVs without area and the call for all UV sets.
TEST_F(PqxMeshNormals, TangentsNeedTrianglesNormalsAndUVs)
{
    KPqxMesh *lQuad = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    lQuad->ComputeControlPointNormals(false);
    KPqxLayerElementUV *lUVs = AddUVs(*lQuad, 0, Element::eDIFFUSE_TEXTURES, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Normals and UVs are there, so the four corners of the polygon are the reason for the
    // refusal. It must come before any element is created, as the two null checks show.
    EXPECT_FALSE(lQuad->GenerateTangents(lUVs, 0));
    EXPECT_EQ(lQuad->GetLayer(0)->GetLayerElementOfType(Element::eTANGENT), nullptr);
    EXPECT_EQ(lQuad->GetLayer(0)->GetLayerElementOfType(Element::eBINORMAL), nullptr);

    KPqxMesh *lTriangle = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    KPqxLayerElementUV *lFlat = AddUVs(*lTriangle, 0, Element::eDIFFUSE_TEXTURES, {{0, 0}, {1, 1}, {2, 2}}, "flat");
    // The same UV element is accepted further down once normals exist, so only their absence is
    // refused here.
    EXPECT_FALSE(lTriangle->GenerateTangents(lFlat, 0)) << "no normals";
    EXPECT_FALSE(lTriangle->GenerateTangents(nullptr, 0));
    lTriangle->ComputeControlPointNormals(false);
    // Collinear UVs: the normal crossed with an axis.
    ASSERT_TRUE(lTriangle->GenerateTangentsForUVSet(KString("flat")));
    EXPECT_FALSE(lTriangle->GenerateTangentsForUVSet(KString("missing")));
    auto *lTangents = dynamic_cast<KPqxLayerElementTangent *>(lTriangle->GetLayer(0)->GetLayerElementOfType(Element::eTANGENT));
    auto *lBinormals = dynamic_cast<KPqxLayerElementBinormal *>(lTriangle->GetLayer(0)->GetLayerElementOfType(Element::eBINORMAL));
    ASSERT_TRUE(lTangents && lBinormals);
    EXPECT_EQ(lTangents->GetName(), KString("flat"));
    // Three polygon vertices on three control points: mapped by control point.
    EXPECT_EQ(lTangents->GetMappingMode(), Element::eBY_VERTICE);
    ASSERT_EQ(lTangents->GetDirectArray().GetCount(), 3);
    // With the normal (0, 0, 1), crossing it with the y axis gives (-1, 0, 0), and crossing the
    // normal with that gives (0, -1, 0). The frame is thus still complete and of unit length
    // although the UVs give no direction.
    for (int h = 0; h < 3; ++h) {
        ExpectNear(lTangents->GetDirectArray().GetAt(h), KPqxVector4(-1, 0, 0, 1), 1e-12, "tangent");
        ExpectNear(lBinormals->GetDirectArray().GetAt(h), KPqxVector4(0, -1, 0, 1), 1e-12, "binormal");
    }
    EXPECT_FALSE(lTriangle->GenerateTangentsForLayer(3)) << "no such layer";

    // All UV sets: false without layers; a missing set fails, and later layers then get only
    // their diffuse set's call.
    EXPECT_FALSE(KPqxMesh::Create(mManager, "empty")->GenerateTangentsForAllUVSets());
    // Two triangles on four points have six polygon vertices, more than control points, so the
    // tangents of this mesh are mapped by polygon vertex and not by control point as above.
    KPqxMesh *lTwo = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    lTwo->ComputeControlPointNormals(false);
    AddUVs(*lTwo, 0, Element::eDIFFUSE_TEXTURES, {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}});
    AddUVs(*lTwo, 1, Element::eDIFFUSE_TEXTURES, {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}});
    AddUVs(*lTwo, 1, Element::eBUMP_TEXTURES, {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}});
    // Layer 0 has a diffuse set only, so the run fails there. Both layers nevertheless end up with
    // a tangent element, so false does not mean that the mesh is unchanged.
    EXPECT_FALSE(lTwo->GenerateTangentsForAllUVSets());
    EXPECT_NE(lTwo->GetLayer(0)->GetLayerElementOfType(Element::eTANGENT), nullptr);
    auto *lSecond = lTwo->GetLayer(1)->GetLayerElementOfType(Element::eTANGENT);
    ASSERT_NE(lSecond, nullptr);
    EXPECT_EQ(lSecond->GetMappingMode(), Element::eBY_POLYGON_VERTEX);
    EXPECT_EQ(lSecond->GetName(), lTwo->GetLayer(1)->GetUVs(Element::eDIFFUSE_TEXTURES)->GetName())
        << "the bump set was not called after the failure";
}

// Checks the finished frames of 200 random triangles: unit length, tangent at right angles to the
// normal, and a binormal on the side that the UVs ask for.
TEST_F(PqxMeshNormals, TangentFramesOfRandomTriangleMeshesAreOrthonormal)
{
    std::mt19937 lRandom(1030);
    std::uniform_real_distribution<double> lValue(-1.0, 1.0);
    for (int lRound = 0; lRound < 4; ++lRound) {
        const int n = 30;
        std::vector<KPqxVector4> lPoints;
        for (int i = 0; i < n; ++i)
            lPoints.emplace_back(lValue(lRandom), lValue(lRandom), lValue(lRandom));
        std::vector<std::vector<int>> lTriangles;
        std::vector<KPqxVector2> lUVs;
        for (int t = 0; t < 50; ++t) {
            // Adding 1 to n - 1 modulo n gives a point other than a: for a = 29 and a draw of 0, b
            // is 0. The third corner is drawn until it differs from both, so no triangle collapses
            // onto two points.
            const int a = int(lRandom() % n), b = (a + 1 + int(lRandom() % (n - 1))) % n;
            int c = int(lRandom() % n);
            while (c == a || c == b)
                c = int(lRandom() % n);
            lTriangles.push_back({a, b, c});
            for (int j = 0; j < 3; ++j)
                lUVs.emplace_back(lValue(lRandom), lValue(lRandom));
        }
        KPqxMesh *lMesh = Make(lPoints, lTriangles);
        lMesh->ComputeControlPointNormals(false);
        KPqxLayerElementUV *lUVElement = AddUVs(*lMesh, 0, Element::eDIFFUSE_TEXTURES, lUVs);
        ASSERT_TRUE(lMesh->GenerateTangentsForLayer(0));
        auto *lTangents = lMesh->GetLayer(0)->GetLayerElementOfType(Element::eTANGENT);
        auto *lBinormals = lMesh->GetLayer(0)->GetLayerElementOfType(Element::eBINORMAL);
        auto &lT = static_cast<KPqxLayerElementTangent *>(lTangents)->GetDirectArray();
        auto &lB = static_cast<KPqxLayerElementBinormal *>(lBinormals)->GetDirectArray();
        // 50 triangles with 3 corners: one item per polygon vertex, which the index 3 * t + j
        // below relies on.
        ASSERT_EQ(lT.GetCount(), 150);
        for (int t = 0; t < 50; ++t) {
            KPqxVector4 lCorners[3];
            KPqxVector2 lCornerUVs[3];
            for (int j = 0; j < 3; ++j) {
                lCorners[j] = lPoints[size_t(lTriangles[size_t(t)][size_t(j)])];
                lCornerUVs[j] = lUVElement->GetDirectArray().GetAt(3 * t + j);
            }
            KPqxArray<KPqxVector4> lRawT, lRawB;
            // The raw basis serves as the reference for the direction of the finished vectors.
            KPqxMesh::ComputeTriangleTangentBasis(lCorners, lCornerUVs, 3, lRawT, lRawB);
            for (int j = 0; j < 3; ++j) {
                const int h = 3 * t + j;
                const KPqxVector4 N = Normal(*lMesh, lTriangles[size_t(t)][size_t(j)]);
                const KPqxVector4 T = lT.GetAt(h), B = lB.GetAt(h);
                EXPECT_NEAR(T.Length(), 1.0, 1e-9) << h;
                EXPECT_NEAR(B.Length(), 1.0, 1e-9) << h;
                EXPECT_NEAR(T.DotProduct(N), 0.0, 1e-9) << h;
                // Positive when the raw tangent, binormal and normal form a right-handed set,
                // negative when the UVs are mirrored on the triangle.
                const double lHanded = N.CrossProduct(lRawT[0]).DotProduct(lRawB[0]);
                // The raw tangent without its part along the normal, which is the direction left
                // for the finished tangent. If it is nearly zero, the raw tangent no longer
                // decides the direction.
                const KPqxVector4 lProjected = lRawT[0] - N * N.DotProduct(lRawT[0]);
                // Near zero the sign comes from rounding alone, so such corners are left out of
                // the direction test but not of the length tests.
                if (std::fabs(lHanded) > 1e-6 && lProjected.Length() > 1e-6) {
                    // The product is positive when the binormal lies on the same side of N cross T
                    // as the UVs demand, whether they are mirrored or not.
                    EXPECT_GT(B.DotProduct(N.CrossProduct(T)) * lHanded, 0.0) << h;
                }
            }
        }
    }
}

// ----- coincident points, splitting and merging -----

TEST_F(PqxMeshNormals, CoincidentPointsMapToTheLastEarlierNeighbour)
{
    // The second point is 0.00005 away from the other two, which is within the distance of 0.0001
    // used below; the third equals the first.
    KPqxMesh *lMesh = Make({{1, 2, 3}, {1, 2, 3.00005}, {1, 2, 3}}, {});
    KPqxArray<int> lRepresentative;
    // The value 9 is a marker: with true as second argument the call answers false on this mesh
    // and must leave the array as it was passed.
    lRepresentative.Add(9);
    EXPECT_FALSE(lMesh->FindCoincidentControlPoints(lRepresentative, true));
    ASSERT_EQ(lRepresentative.GetCount(), 1);
    EXPECT_EQ(lRepresentative[0], 9);
    EXPECT_TRUE(lMesh->FindCoincidentControlPoints(lRepresentative, false));
    ASSERT_EQ(lRepresentative.GetCount(), 3);
    // Point 2 has both earlier points as neighbours. The last of them is point 1, whose own
    // representative is 0, so the answer is 0 and not 1.
    EXPECT_EQ((std::vector<int>{lRepresentative[0], lRepresentative[1], lRepresentative[2]}),
              (std::vector<int>{0, 0, 0}));

    std::mt19937 lRandom(17);
    std::uniform_int_distribution<int> lCluster(0, 9);
    // Points scatter by less than 0.00009 on each axis around ten well separated centres. Two
    // points of one centre may still be more than 0.0001 apart, so both direct neighbours and
    // chains of neighbours occur.
    std::uniform_real_distribution<double> lOffset(-0.00009, 0.00009);
    for (int lRound = 0; lRound < 5; ++lRound) {
        std::vector<KPqxVector4> lPoints;
        for (int i = 0; i < 80; ++i) {
            const int c = lCluster(lRandom);
            lPoints.emplace_back(c + lOffset(lRandom), 2 * c + lOffset(lRandom), lOffset(lRandom));
        }
        KPqxMesh *lRandomMesh = Make(lPoints, {});
        ASSERT_TRUE(lRandomMesh->FindCoincidentControlPoints(lRepresentative));
        std::vector<int> lExpected(lPoints.size());
        for (size_t j = 0; j < lPoints.size(); ++j) {
            lExpected[j] = int(j);
            for (size_t i = 0; i < j; ++i)
                if ((lPoints[j] - lPoints[i]).Length() < 0.0001)
                    lExpected[j] = lExpected[i];
        }
        for (size_t j = 0; j < lPoints.size(); ++j)
            EXPECT_EQ(lRepresentative[int(j)], lExpected[j]) << j;
    }
}

// Splits the box into separate polygons and merges it back, following positions, normals, edges,
// skin weights and a blend-shape target through both steps. The state before the split is recorded
// first, as the merge has to restore it.
TEST_F(PqxMeshNormals, SplittingGivesEveryPolygonVertexAPointAndMergingJoinsThemAgain)
{
    KPqxMesh *lMesh = KPqxMesh::CreateTestMesh(mManager);
    for (int i = 0; i < 8; ++i)
        lMesh->SetControlPointAt(KPqxVector4(i & 1, (i >> 1) & 1, (i >> 2) & 1, 1), i);
    lMesh->BuildEdges();
    lMesh->ComputeControlPointNormals(false);
    std::vector<KPqxVector4> lPointNormals;
    for (int i = 0; i < 8; ++i)
        lPointNormals.push_back(Normal(*lMesh, i));
    std::vector<std::vector<int>> lPolygons;
    for (int p = 0; p < 6; ++p) {
        lPolygons.emplace_back();
        for (int k = 0; k < 4; ++k)
            lPolygons.back().push_back(lMesh->GetPolygonVertex(p, k));
    }
    std::vector<int> lEdgesBefore;
    for (int e = 0; e < 12; ++e) {
        int s, t;
        lMesh->GetEdgeVertices(e, s, t);
        lEdgesBefore.push_back(s * 100 + t);
    }
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    ASSERT_TRUE(lSkin->AddCluster(lCluster));
    // Weights on two points only, with different values, so that after the split each weight can
    // be traced back to its point.
    lCluster->AddControlPointIndex(0, 0.25);
    lCluster->AddControlPointIndex(5, 0.75);
    lMesh->AddDeformer(lSkin);
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mManager, "blend");
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
    KPqxShape *lTarget = KPqxShape::Create(mManager, "target");
    lTarget->InitControlPoints(8);
    for (int i = 0; i < 8; ++i)
        lTarget->SetControlPointAt(KPqxVector4(10 + i, 0, 0, 1), i);
    ASSERT_TRUE(lBlendShape->AddBlendShapeChannel(lChannel));
    ASSERT_TRUE(lChannel->AddTargetShape(lTarget));
    lMesh->AddDeformer(lBlendShape);

    ASSERT_TRUE(lMesh->SplitPoints(Element::eDIFFUSE_TEXTURES));
    ASSERT_EQ(lMesh->GetControlPointsCount(), 24);
    // No two polygons share a point any more, so the 12 shared edges become 24, one per side.
    EXPECT_EQ(lMesh->GetEdgeCount(), 24);
    KPqxLayerElementNormal *lNormals = Normals(*lMesh);
    EXPECT_EQ(lNormals->GetMappingMode(), Element::eBY_VERTICE);
    ASSERT_EQ(lNormals->GetDirectArray().GetCount(), 24);
    std::vector<int> lSeen(24, 0);
    // Maps each point after the split to the one it was made from, for checking the weights below.
    std::map<int, int> lOriginal;
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k) {
            const int c = lMesh->GetPolygonVertex(p, k), lOld = lPolygons[size_t(p)][size_t(k)];
            ASSERT_TRUE(c >= 0 && c < 24);
            ++lSeen[size_t(c)];
            lOriginal[c] = lOld;
            ExpectNear(lMesh->GetControlPoints()[c], KPqxVector4(lOld & 1, (lOld >> 1) & 1, (lOld >> 2) & 1, 1), 0.0);
            ExpectNear(Normal(*lMesh, c), lPointNormals[size_t(lOld)], 1e-12, "normal");
            ExpectNear(lTarget->GetControlPoints()[c], KPqxVector4(10 + lOld, 0, 0, 1), 0.0, "target");
        }
    // Each of the 24 points is used by one polygon vertex, so none is shared and none is left
    // over.
    EXPECT_EQ(lSeen, std::vector<int>(24, 1));
    EXPECT_EQ(lTarget->GetControlPointsCount(), 24);
    // Every corner has an edge of its own.
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_GE(lMesh->GetEdgeIndexForPolygon(p, k), 0);
    std::map<int, double> lWeights;
    for (int i = 0; i < lCluster->GetControlPointIndicesCount(); ++i)
        lWeights[lCluster->GetControlPointIndices()[i]] = lCluster->GetControlPointWeights()[i];
    // The entries of points 0 and 5 are each repeated for three copies with the full weight, not
    // divided among them: 2 * 3 = 6.
    ASSERT_EQ(lWeights.size(), 6u) << "points 0 and 5 are on three polygons each";
    for (const auto &[lPoint, lWeight] : lWeights)
        EXPECT_EQ(lWeight, lOriginal[lPoint] == 0 ? 0.25 : 0.75) << lPoint;

    KPqxArray<int> lRepresentative;
    ASSERT_TRUE(lMesh->FindCoincidentControlPoints(lRepresentative));
    KPqxArray<int> lWrong;
    lWrong.Add(0);
    EXPECT_FALSE(lMesh->MergePoints(lWrong)) << "one entry for 24 points";
    KPqxArray<int> lUpward = lRepresentative;
    // A representative may not lie above its own point. Point 0 can only stand for itself, so 3
    // makes the array invalid, and the point count afterwards shows that neither refused call
    // changed the mesh.
    lUpward[0] = 3;
    EXPECT_FALSE(lMesh->MergePoints(lUpward)) << "a representative above its point";
    EXPECT_EQ(lMesh->GetControlPointsCount(), 24);
    ASSERT_TRUE(lMesh->MergePoints(lRepresentative));
    ASSERT_EQ(lMesh->GetControlPointsCount(), 8);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(lMesh->GetPolygonVertex(p, k), lPolygons[size_t(p)][size_t(k)]);
    ASSERT_EQ(lMesh->GetEdgeCount(), 12);
    for (int e = 0; e < 12; ++e) {
        int s, t;
        lMesh->GetEdgeVertices(e, s, t);
        // The edges come back with their old numbers and directions.
        EXPECT_EQ(s * 100 + t, lEdgesBefore[size_t(e)]) << e;
    }
    // Each polygon vertex keeps its normal, one per polygon vertex.
    EXPECT_EQ(lNormals->GetMappingMode(), Element::eBY_POLYGON_VERTEX);
    EXPECT_EQ(lNormals->GetReferenceMode(), Element::eDIRECT);
    ASSERT_EQ(lNormals->GetDirectArray().GetCount(), 24);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k) {
            KPqxVector4 lNormal;
            ASSERT_TRUE(lMesh->GetPolygonVertexNormal(p, k, lNormal));
            ExpectNear(lNormal, lPointNormals[size_t(lPolygons[size_t(p)][size_t(k)])], 1e-12, "merged normal");
        }
    // The three copies of each point fold into one entry again. The weight is 0.25, not the sum
    // 0.75 of the three, and the entries are in the old order.
    ASSERT_EQ(lCluster->GetControlPointIndicesCount(), 2);
    EXPECT_EQ(lCluster->GetControlPointIndices()[0], 0);
    EXPECT_EQ(lCluster->GetControlPointWeights()[0], 0.25);
    EXPECT_EQ(lCluster->GetControlPointIndices()[1], 5);
    EXPECT_EQ(lCluster->GetControlPointWeights()[1], 0.75);
    // The target is merged along with the mesh, since its points correspond to the mesh's by
    // index.
    ASSERT_EQ(lTarget->GetControlPointsCount(), 8);
    for (int i = 0; i < 8; ++i)
        ExpectNear(lTarget->GetControlPoints()[i], KPqxVector4(10 + i, 0, 0, 1), 0.0, "merged target");
}

TEST_F(PqxMeshNormals, MergingKeepsTheLargerWeightOfEntriesMeetingOnOnePoint)
{
    // Points 1 and 3 lie at the same place, so the representatives are 0, 1, 2, 1 and three points
    // remain.
    KPqxMesh *lMesh = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}, {2, 3, 0}});
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    lSkin->AddCluster(lCluster);
    lMesh->AddDeformer(lSkin);
    // The entry for point 3 comes first with 0.5, the one for point 1 second with 0.2. Both end up
    // on point 1, where the larger weight has to win whichever entry comes first.
    lCluster->AddControlPointIndex(3, 0.5);
    lCluster->AddControlPointIndex(1, 0.2);
    lCluster->AddControlPointIndex(2, 0.1);
    KPqxArray<int> lRepresentative;
    ASSERT_TRUE(lMesh->FindCoincidentControlPoints(lRepresentative));
    ASSERT_TRUE(lMesh->MergePoints(lRepresentative));
    EXPECT_EQ(lMesh->GetControlPointsCount(), 3);
    // The second polygon was 2, 3, 0; its middle corner now names point 1.
    EXPECT_EQ(lMesh->GetPolygonVertex(1, 1), 1);
    ASSERT_EQ(lCluster->GetControlPointIndicesCount(), 2);
    // The joined entry takes the place of the first of the two, ahead of point 2, with 0.5 and not
    // the sum 0.7.
    EXPECT_EQ(lCluster->GetControlPointIndices()[0], 1);
    EXPECT_EQ(lCluster->GetControlPointWeights()[0], 0.5);
    EXPECT_EQ(lCluster->GetControlPointIndices()[1], 2);
}

} // namespace pqx_mesh_normals_test
