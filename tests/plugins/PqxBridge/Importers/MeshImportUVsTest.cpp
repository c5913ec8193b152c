// The helpers of the mesh conversion: the UV index of a polygon corner, the UV tile test of a
// finished mesh, and an SDK node transform as the framework's matrix.
#include "../PqxFaceTCs.h"
#include "PqxImportFixture.h"

#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/TransformExporter.h"
#include "PqxBridge/Importers/MatrixFromPqx.h"
#include "PqxBridge/Importers/MeshImporter.h"

#include "ClassDesc.h"
#include "TC.h"
#include "TreeNode.h"
#include "foundation/XTransformation.h"
#include "support/ClassRegistryScope.h"
#include "support/TestLevels.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kalvex::test::pqximport {

namespace {

using pqxsdk_2012_0::KPqxLayerElement;

/// Three quads of eight control points; the third starts at polygon vertex 8 and its corner 2
/// is control point 7.
pqxsdk_2012_0::KPqxMesh *MakeUVIndexMesh(pqxsdk_2012_0::KPqxScene *pScene)
{
    auto *pMesh = pqxsdk_2012_0::KPqxMesh::Create(pScene, "quads");
    pMesh->InitControlPoints(8);
    // The quads form a strip that shares the edges 1-2 and 4-5. That gives 12 polygon vertices for
    // 8 control points, so the two mappings lead to different indices for the same corner.
    for (const std::vector<int> &aCorners : {std::vector<int>{0, 1, 2, 3}, {1, 4, 5, 2}, {4, 6, 7, 5}})
        pMesh->AppendPolygonVertices(aCorners.data(), int(aCorners.size()));
    return pMesh;
}

/// A transformation that counts its live instances, to see the temporary one go.
class CountedImportTransformation : public XTransformation
{
public:
    CountedImportTransformation() { ++s_iLive; }
    ~CountedImportTransformation() override { --s_iLive; }
    // Has the signature that the class description below expects of a factory.
    static Node *CreateCounted(unsigned iCount) { return CreateInstancesOf<CountedImportTransformation>(iCount); }

    // Counts up in the constructor and down in the destructor, so zero after a conversion means
    // that no instance was left behind.
    static inline int s_iLive = 0;
};

// Compares what the matrices do to points, not their elements. The origin shows the translation
// and the three unit points add the axes, which together fix an affine transform; the last point
// mixes them all. The 1.0f makes the translation count.
void ExpectSameMatrix(const Matrix &cActual, const Matrix &cExpected, float fTolerance)
{
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, -2, 3)})
    {
        const Vector cGot = cActual.Transform(cPoint, 1.0f), cWanted = cExpected.Transform(cPoint, 1.0f);
        EXPECT_NEAR(cGot.x, cWanted.x, fTolerance);
        EXPECT_NEAR(cGot.y, cWanted.y, fTolerance);
        EXPECT_NEAR(cGot.z, cWanted.z, fTolerance);
    }
}

} // namespace

using MeshImportUVs = PqxImportFixture;

TEST_F(MeshImportUVs, TheUVIndexOfACornerFollowsTheMappingAndGivesMinusOneOutsideTheArrays)
{
    pqxsdk_2012_0::KPqxMesh *pMesh = MakeUVIndexMesh(m_pPqxScene);
    constexpr int eVertex = KPqxLayerElement::eBY_POLYGON_VERTEX, eControl = KPqxLayerElement::eBY_VERTICE;
    constexpr int eDirect = KPqxLayerElement::eDIRECT, eIndexed = KPqxLayerElement::eINDEX_TO_DIRECT;
    // Entry i holds 11 - i, so a value looked up in the array differs from the position it was
    // read at.
    const std::vector<int> aTwelve = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    struct UVIndexRow
    {
        const char *m_pCase;
        int m_iMapping, m_iReference, m_iDirectCount;
        std::vector<int> m_aIndices;
        int m_iPolygon, m_iCorner, m_iExpected;
    };
    // Corner 2 of polygon 2 is polygon vertex 2 * 4 + 2 = 10 and control point 7. Direct data
    // gives these numbers themselves. Index to direct reads one step further: aTwelve[10] is 1,
    // and entry 7 of the control point list is 4. A plain index reference is treated like direct
    // and gives 10. Mappings other than these two give -1.
    const UVIndexRow aRows[] = {
        {"by polygon vertex, direct", eVertex, eDirect, 12, {}, 2, 2, 10},
        {"by polygon vertex, index to direct", eVertex, eIndexed, 12, aTwelve, 2, 2, 1},
        {"by polygon vertex, plain index", eVertex, KPqxLayerElement::eINDEX, 12, aTwelve, 2, 2, 10},
        {"by control point, index to direct", eControl, eIndexed, 12, {9, 9, 9, 9, 9, 9, 9, 4}, 2, 2, 4},
        {"by control point, direct", eControl, eDirect, 12, {}, 2, 2, 7},
        {"by polygon", KPqxLayerElement::eBY_POLYGON, eDirect, 12, {}, 2, 2, -1},
        {"by edge", KPqxLayerElement::eBY_EDGE, eDirect, 12, {}, 2, 2, -1},
        {"all same", 5, eDirect, 12, {}, 2, 2, -1},
        {"no mapping", 0, eDirect, 12, {}, 2, 2, -1},
        // Indices read from a file are tested before a caller uses them.
        {"a corner at the polygon's size", eVertex, eDirect, 12, {}, 1, 4, -1},
        {"a negative corner", eVertex, eDirect, 12, {}, 1, -1, -1},
        {"a polygon past the mesh", eVertex, eDirect, 12, {}, 3, 0, -1},
        {"a negative polygon, by control point", eControl, eDirect, 12, {}, -1, 0, -1},
        {"a corner past the polygon, by control point", eControl, eIndexed, 12, {1, 1, 1, 1, 1, 1, 1, 1}, 2, 4, -1},
        {"a direct item past the direct array", eVertex, eDirect, 10, {}, 2, 2, -1},
        {"an index read past the index array", eVertex, eIndexed, 12, {0, 1, 2}, 2, 2, -1},
        {"an index item past the direct array", eVertex, eIndexed, 12, std::vector<int>(12, 12), 2, 2, -1},
        {"a negative index item", eControl, eIndexed, 12, std::vector<int>(8, -3), 2, 2, -1},
        {"an empty direct array", eControl, eDirect, 0, {}, 0, 0, -1},
    };
    // Some refused rows would land inside the arrays if only the final index were tested. Corner 4
    // of polygon 1 would be vertex 4 + 4 = 8, which belongs to polygon 2, and corner -1 would be
    // vertex 3 of polygon 0. The corner therefore has to be checked against the size of its own
    // polygon.
    for (const UVIndexRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        auto *pUVs = pqxsdk_2012_0::KPqxLayerElementUV::Create(pMesh, "uvs");
        pUVs->SetMappingMode(cRow.m_iMapping);
        pUVs->SetReferenceMode(cRow.m_iReference);
        // Only the number of entries matters here. Valid results are below it: with 10 entries
        // vertex 10 is refused, and with 12 an index item of 12 is.
        for (int i = 0; i < cRow.m_iDirectCount; ++i)
            pUVs->GetDirectArray().Add(pqxsdk_2012_0::KPqxVector2(0.1 * i, 0.2));
        for (int iIndex : cRow.m_aIndices)
            pUVs->GetIndexArray().Add(iIndex);
        EXPECT_EQ(MeshImporter::UVIndex(pMesh, pUVs, cRow.m_iPolygon, cRow.m_iCorner), cRow.m_iExpected);
        // A missing mesh or UV element gives -1 for every row, including those whose polygon and
        // corner are valid.
        EXPECT_EQ(MeshImporter::UVIndex(nullptr, pUVs, cRow.m_iPolygon, cRow.m_iCorner), -1);
        EXPECT_EQ(MeshImporter::UVIndex(pMesh, nullptr, cRow.m_iPolygon, cRow.m_iCorner), -1);
        // The mesh is shared by all rows, so the element is removed before the next row creates
        // its own.
        pUVs->Destroy();
    }
}

TEST_F(MeshImportUVs, AFacePassesTheTileTestWhileItsCornersStayInTheTileOfItsFirstCorner)
{
    // Each mesh is a single face, so the coordinates of a row are simply its corners in order, and
    // their number has to match the face. The positions play no part in the test.
    const PlainMesh cQuad{{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)}, {{0, 1, 2, 3}}};
    const PlainMesh cTriangle{{Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {{0, 1, 2}}};
    struct TileRow
    {
        const char *m_pCase;
        const PlainMesh *m_pMesh;
        std::vector<TC> m_aCorners; ///< empty: the mesh has no texture coordinates
        bool m_bExpected;
    };
    // The first corner picks the tile by rounding down, and both borders belong to it. From 0.2
    // the tile is [0, 1], so 1.0 passes and 1.1 does not. From (-0.5, -1.5) it is [-1, 0] x [-2,
    // -1], so corners at 0.0 and -1.0 pass; rounding towards zero would pick [0, 1] in u and
    // refuse even the first corner.
    const TileRow aRows[] = {
        {"a quad up to the tile's border", &cQuad, {TC(0.2f, 0.2f), TC(1.0f, 0.2f), TC(1.0f, 1.0f), TC(0.2f, 1.0f)}, true},
        {"a quad over the border", &cQuad, {TC(0.2f, 0.2f), TC(1.1f, 0.2f), TC(1.0f, 1.0f), TC(0.2f, 1.0f)}, false},
        {"a quad over the top", &cQuad, {TC(0.2f, 0.2f), TC(1.0f, 0.2f), TC(1.0f, 1.0f), TC(0.2f, 1.01f)}, false},
        {"a quad in the tile [3, 4] x [0, 1]", &cQuad, {TC(3.1f, 0.1f), TC(3.9f, 0.1f), TC(4.0f, 0.9f), TC(3.1f, 0.9f)},
         true},
        {"a quad in a negative tile", &cQuad, {TC(-0.5f, -1.5f), TC(-0.1f, -1.9f), TC(0.0f, -1.0f), TC(-1.0f, -1.0f)},
         true},
        {"a quad starting left of its neighbour tile", &cQuad, {TC(0.9f, 0.5f), TC(0.5f, 0.5f), TC(0.5f, 0.6f), TC(-0.1f, 0.5f)},
         false},
        {"a triangle in its tile", &cTriangle, {TC(0.2f, 0.2f), TC(1.0f, 0.2f), TC(0.2f, 1.0f)}, true},
        {"a triangle whose third corner leaves", &cTriangle, {TC(0.2f, 0.2f), TC(1.0f, 0.2f), TC(0.2f, 1.5f)}, false},
        {"a quad without texture coordinates", &cQuad, {}, true},
    };
    for (const TileRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        std::unique_ptr<XSubdivisionLevel> pLevel = MakeLevel(*cRow.m_pMesh);
        // Left out for the row without coordinates, so that the level really has none; such a mesh
        // has nothing that could leave a tile.
        if (!cRow.m_aCorners.empty())
            SetPqxFaceTCs(*pLevel, cRow.m_aCorners);
        EXPECT_EQ(MeshImporter::UVsWithinTiles(pLevel.get()), cRow.m_bExpected);
    }
    // A missing mesh passes for the same reason as one without coordinates.
    EXPECT_TRUE(MeshImporter::UVsWithinTiles(nullptr));
}

TEST_F(MeshImportUVs, AnSdkTransformBecomesTheMatrixOfATemporaryTransformation)
{
    using pqxsdk_2012_0::KPqxAffineMatrix;
    using pqxsdk_2012_0::KPqxVector4;
    // Declared before the class description, so it is destroyed after it and the registry is still
    // guarded when the description goes.
    ClassRegistryScope cScope;
    // Registers the counting class as a kind of XTransformation with its own factory, so that
    // instances made through the class list can be counted.
    const ClassDesc cCounted(XTransformation::StaticClass(), XTransformation::StaticClass(),
                             QStringLiteral("CountedImportTransformation"), QStringLiteral("CountedImportTransformation"),
                             &CountedImportTransformation::CreateCounted, 1, 0);

    ExpectSameMatrix(MatrixFromPqx(KPqxAffineMatrix()), Matrix().SetIdentity(), 1e-6f);
    // The three vectors are translation, rotation and scaling. The scaling has to be 1, as zeros
    // would collapse every point onto the translation.
    const Matrix cMoved = MatrixFromPqx(KPqxAffineMatrix(KPqxVector4(1, 2, 3, 0), KPqxVector4(0, 0, 0, 0),
                                                         KPqxVector4(1, 1, 1, 0)));
    const Vector cOrigin = cMoved.Transform(Vector(0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(cOrigin.x, 1.0f);
    EXPECT_FLOAT_EQ(cOrigin.y, 2.0f);
    EXPECT_FLOAT_EQ(cOrigin.z, 3.0f);
    EXPECT_EQ(CountedImportTransformation::s_iLive, 0);

    // What the exporter wrote for a transformation comes back as its placement.
    TreeNode cApplicationScene;
    auto *pPlaced = new XTransformation();
    cApplicationScene.AddChild(pPlaced);
    pPlaced->SetPosition(Vector(1, 2, 3));
    // Three different angles make a wrong axis order visible. The scale is the same on all axes,
    // so it does not depend on the order in which it is combined with the rotation.
    pPlaced->SetRotation(Vector(10, 20, 30));
    pPlaced->SetScale(Vector(2, 2, 2));
    std::unique_ptr<PqxExportOptions> pContext(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    // The export context needs its scene before Export runs, because the exported node is created
    // there.
    pContext->m_pScene = m_pPqxScene;
    auto *pNode = dynamic_cast<pqxsdk_2012_0::KPqxNode *>(
        pContext->TransformExporterFor(pPlaced)->Export(pPlaced, pContext.get()));
    ASSERT_NE(pNode, nullptr);
    // The tolerance is wider than for the identity, as position, rotation and scale pass through
    // the exporter and back before they are compared.
    ExpectSameMatrix(MatrixFromPqx(pNode->EvaluateGlobalTransform()), pPlaced->LocalToWorldMatrix(), 1e-4f);
    EXPECT_EQ(CountedImportTransformation::s_iLive, 0);

    // Values that are not finite come through as they are.
    const double fInfinity = std::numeric_limits<double>::infinity();
    const Matrix cFar = MatrixFromPqx(KPqxAffineMatrix(KPqxVector4(fInfinity, 0, 0, 0), KPqxVector4(0, 0, 0, 0),
                                                       KPqxVector4(1, 1, 1, 0)));
    // Only x is tested, the axis that was given the infinite translation. Infinity and NaN both
    // satisfy the check, while a value replaced by zero or clamped to a finite number would fail
    // it.
    EXPECT_FALSE(std::isfinite(cFar.Transform(Vector(0, 0, 0), 1.0f).x));
}

} // namespace kalvex::test::pqximport
