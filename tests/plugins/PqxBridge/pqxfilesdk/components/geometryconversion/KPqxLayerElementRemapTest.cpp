// Layer elements re-written onto triangles: by corner positions and by control points, in the
// direct and index modes, and the user-data column services.
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layer_element_remap_test {

using Element = KPqxLayerElement;

// Make builds source and target elements on one owner mesh, and Items turns their arrays into
// vectors that can be compared in a single expectation. A test prepares a target for the triangle
// count, remaps a polygon into it and then compares the items.
class PqxLayerElementRemap : public ManagedObjects
{
protected:
    void SetUp() override { mMesh = KPqxMesh::Create(mManager, "owner"); }

    /// An element of the kind with its modes and direct and index items.
    template <typename Kind, typename T>
    Kind *Make(int pMapping, int pReference, const std::vector<T> &pDirect, const std::vector<int> &pIndices = {})
    {
        // The element is created on the shared mesh, but its arrays are filled by hand, so the
        // mesh itself needs no polygons.
        Kind *lElement = Kind::Create(mMesh, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(pReference);
        for (const T &lItem : pDirect)
            lElement->GetDirectArray().Add(lItem);
        for (const int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        return lElement;
    }
    template <typename Array>
    static auto Items(const Array &pArray)
    {
        // The item type is taken from GetAt, so the same helper serves normals, UVs, colours,
        // group numbers and plain indices.
        std::vector<decltype(pArray.GetAt(0))> lItems;
        for (int i = 0; i < pArray.GetCount(); ++i)
            lItems.push_back(pArray.GetAt(i));
        return lItems;
    }

    KPqxMesh *mMesh = nullptr;
    // Corner positions of a quad split from corner 0 into the triangles (0, 1, 2) and (0, 2, 3).
    const std::vector<int> mQuadCorners{0, 1, 2, 0, 2, 3};
};

// Four different values, so that an item taken from the wrong corner changes the result.
const KPqxVector4 A(1, 0, 0), B(0, 1, 0), C(0, 0, 1), D(1, 1, 1);

TEST_F(PqxLayerElementRemap, QuadCornersCarryTheirValuesInEveryMode)
{
    // Direct normals by polygon vertex.
    auto *lFrom = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, std::vector{A, B, C, D});
    // The target starts as a copy of the source with four items, and has to grow to one item for
    // each triangle corner.
    auto *lTo = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, std::vector{A, B, C, D});
    // Two triangles have 6 polygon vertices, hence 6 and 2. Preparation comes before the remap,
    // which writes into items that must already exist.
    lTo->PrepareTriangulation(6, 2, true);
    // The quad has 4 corners from source vertex 0 on, and writing starts at vertex 0 of the
    // target. The corner list then picks positions 0, 1, 2, 0, 2, 3, which are A, B, C, A, C, D.
    lTo->RemapByCornerPositions(*lFrom, 4, 0, 0, mQuadCorners.data(), 0, 0);
    EXPECT_EQ(Items(lTo->GetDirectArray()), (std::vector{A, B, C, A, C, D}));
    auto *lByPoints = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, std::vector<KPqxVector4>{});
    lByPoints->PrepareTriangulation(6, 2, true);
    // The same split, named by control points instead of positions. Point 12 is found at place 2
    // of the polygon and so takes C; numbers from 10 up make sure that a point is not mistaken for
    // a position.
    const std::vector<int> lPolygon{10, 11, 12, 13}, lTriangles{10, 11, 12, 10, 12, 13};
    // The last argument is the number of triangles in the list, here 2.
    lByPoints->RemapByControlPoints(*lFrom, 4, 0, 0, lTriangles.data(), lPolygon.data(), 0, 0, 2);
    EXPECT_EQ(Items(lByPoints->GetDirectArray()), (std::vector{A, B, C, A, C, D}));

    // Index-to-direct UVs: the indices follow the corners, the UVs stay.
    const std::vector<KPqxVector2> lUVs{KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)};
    auto *lUVFrom = Make<KPqxLayerElementUV>(Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, lUVs, {2, 0, 1, 2});
    auto *lUVTo = Make<KPqxLayerElementUV>(Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, lUVs, {2, 0, 1, 2});
    lUVTo->PrepareTriangulation(6, 2, true);
    lUVTo->RemapByCornerPositions(*lUVFrom, 4, 0, 0, mQuadCorners.data(), 0, 0);
    // Source indices 2, 0, 1, 2 read at corners 0, 1, 2, 0, 2, 3 give 2, 0, 1, 2, 1, 2.
    EXPECT_EQ(Items(lUVTo->GetIndexArray()), (std::vector{2, 0, 1, 2, 1, 2}));
    // Preparing for triangles must leave the direct array alone in this mode, since the remapped
    // indices still point into it.
    EXPECT_EQ(Items(lUVTo->GetDirectArray()), lUVs);

    // By polygon through indices: both triangles take the quad's material index.
    auto *lMatFrom = Make<KPqxLayerElementMaterial, KPqxSurfaceMaterial *>(Element::eBY_POLYGON,
                                                                          Element::eINDEX_TO_DIRECT, {}, {2});
    // The direct array is empty although the index is 2: the index is carried over as a number
    // without a material being looked up.
    auto *lMatTo = Make<KPqxLayerElementMaterial, KPqxSurfaceMaterial *>(Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT,
                                                                        {}, {2});
    lMatTo->PrepareTriangulation(6, 2, true);
    lMatTo->RemapByCornerPositions(*lMatFrom, 4, 0, 0, mQuadCorners.data(), 0, 0);
    // By polygon there is one entry for a triangle, not one for a corner, so the size is 2 and not
    // 6.
    EXPECT_EQ(Items(lMatTo->GetIndexArray()), (std::vector{2, 2}));
    lMatTo->PrepareTriangulation(6, 2, true);
    lMatTo->RemapByControlPoints(*lMatFrom, 4, 0, 0, lTriangles.data(), lPolygon.data(), 0, 0, 2);
    EXPECT_EQ(Items(lMatTo->GetIndexArray()), (std::vector{2, 2}));
}

TEST_F(PqxLayerElementRemap, TrianglesCopyAndWhatIsNotRemappedStays)
{
    // A triangle at polygon vertex 4 of the source goes to polygon vertex 1 of the result, in
    // order, without looking at the corner list.
    auto *lFrom = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT,
                                               std::vector{D, D, D, D, A, B, C});
    auto *lTo = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, std::vector<KPqxVector4>{});
    const std::vector<int> lPoints{0, 0, 0, 0, 5, 6, 7}, lTriangle{5, 6, 7};
    // The first pass remaps by corner positions and the second by control points; both must give
    // the same items.
    for (int lByPoints = 0; lByPoints < 2; ++lByPoints) {
        // Four items for three corners leave item 0 outside the written range.
        lTo->PrepareTriangulation(4, 2, true);
        if (lByPoints)
            lTo->RemapByControlPoints(*lFrom, 3, 4, 1, lTriangle.data(), lPoints.data(), 1, 1, 1);
        else
            lTo->RemapByCornerPositions(*lFrom, 3, 4, 1, nullptr, 1, 1);
        // Item 0 keeps the value it got from the preparation, a zero vector with its fourth
        // component spelled out as 0. Items 1 to 3 are the source's vertices 4 to 6.
        EXPECT_EQ(Items(lTo->GetDirectArray()), (std::vector{KPqxVector4(0, 0, 0, 0), A, B, C})) << lByPoints;
    }

    // By control point and all same: neither prepared nor remapped.
    auto *lPerPoint = Make<KPqxLayerElementNormal>(Element::eBY_VERTICE, Element::eDIRECT, std::vector{A, B, C, D});
    auto *lSame = Make<KPqxLayerElementPolygonGroup>(Element::eALL_SAME, Element::eINDEX_TO_DIRECT, std::vector{7}, {0});
    // One value for a control point stays right after triangulation because the control points do
    // not change, so the array must remain at four items and not grow to six.
    lPerPoint->PrepareTriangulation(6, 2, true);
    // Source and target are the same element here, which works because the call is expected to
    // leave it alone.
    lPerPoint->RemapByCornerPositions(*lPerPoint, 4, 0, 0, mQuadCorners.data(), 0, 0);
    lSame->PrepareTriangulation(6, 2, true);
    // The triangle list has three entries, fewer than two triangles would need, so the mapping
    // mode must be checked before the list is read.
    lSame->RemapByControlPoints(*lSame, 4, 0, 0, lTriangle.data(), lPoints.data(), 0, 0, 2);
    EXPECT_EQ(Items(lPerPoint->GetDirectArray()), (std::vector{A, B, C, D}));
    EXPECT_EQ(Items(lSame->GetIndexArray()), (std::vector{0}));

    // A two-vertex polygon writes nothing.
    auto *lGroups = Make<KPqxLayerElementPolygonGroup>(Element::eBY_POLYGON, Element::eDIRECT, std::vector{5});
    auto *lGroupsTo = Make<KPqxLayerElementPolygonGroup>(Element::eBY_POLYGON, Element::eDIRECT, std::vector<int>{});
    // One triangle mapped by polygon makes one item, set to 0 by the preparation.
    lGroupsTo->PrepareTriangulation(3, 1, true);
    lGroupsTo->RemapByCornerPositions(*lGroups, 2, 0, 0, mQuadCorners.data(), 0, 0);
    lGroupsTo->RemapByControlPoints(*lGroups, 2, 0, 0, lTriangle.data(), lPoints.data(), 0, 0, 1);
    // The source's group 5 must not arrive: with 2 corners there is no triangle to receive it.
    EXPECT_EQ(Items(lGroupsTo->GetDirectArray()), (std::vector{0}));
}

TEST_F(PqxLayerElementRemap, ReadsStayInsideTheSourceAndTakeTheFirstUseOfAPoint)
{
    // A pentagon naming point 8 twice (vertices 1 and 3): a corner on 8 takes vertex 1's value.
    const std::vector<KPqxVector4> lValues{A, B, C, D, KPqxVector4(2, 2, 2)};
    auto *lFrom = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, lValues);
    auto *lTo = Make<KPqxLayerElementNormal>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT, std::vector<KPqxVector4>{});
    // The first three triangles read as A, B, C, then A, C, B, then A, B, E. D belongs to the
    // second mention of point 8 and does not appear in the result. Point 4 is not in the polygon,
    // so the last triangle matches nothing.
    const std::vector<int> lPolygon{7, 8, 9, 8, 6}, lTriangles{7, 8, 9, 7, 9, 8, 7, 8, 6, 4, 4, 4};
    lTo->PrepareTriangulation(12, 4, true);
    lTo->RemapByControlPoints(*lFrom, 5, 0, 0, lTriangles.data(), lPolygon.data(), 0, 0, 4);
    const KPqxVector4 Z(0, 0, 0, 0), E(2, 2, 2);
    EXPECT_EQ(Items(lTo->GetDirectArray()), (std::vector{A, B, C, A, C, B, A, B, E, Z, Z, Z}))
        << "a point the polygon does not name takes the zero item";

    // Index items past the source's index array read as index 0; a colour from an array
    // holding nothing stays white.
    auto *lIndexed = Make<KPqxLayerElementUV>(Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT,
                                              std::vector<KPqxVector2>{}, {3, -1});
    auto *lIndexedTo = Make<KPqxLayerElementUV>(Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT,
                                                std::vector<KPqxVector2>{});
    lIndexedTo->PrepareTriangulation(6, 2, true);
    lIndexedTo->RemapByCornerPositions(*lIndexed, 4, 0, 0, mQuadCorners.data(), 0, 0);
    // The source has two index items for four corners. Corner 0 gives 3, corner 1 gives -1, and
    // corners 2 and 3 lie past the end and give 0, so the order 0, 1, 2, 0, 2, 3 becomes 3, -1, 0,
    // 3, 0, 0. The -1 is copied as it stands, so a negative value is data here and not an error.
    EXPECT_EQ(Items(lIndexedTo->GetIndexArray()), (std::vector{3, -1, 0, 3, 0, 0}));
    auto *lEmpty = Make<KPqxLayerElementVertexColor>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT,
                                                     std::vector<KPqxColor>{});
    auto *lColours = Make<KPqxLayerElementVertexColor>(Element::eBY_POLYGON_VERTEX, Element::eDIRECT,
                                                       std::vector<KPqxColor>{});
    // Six colours are created here, and the remap from the empty source must leave them as they
    // are.
    lColours->PrepareTriangulation(6, 2, true);
    lColours->RemapByCornerPositions(*lEmpty, 4, 0, 0, mQuadCorners.data(), 0, 0);
    // Checked first, so that the loop below reads existing items.
    ASSERT_EQ(lColours->GetDirectArray().GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const KPqxColor lColour = lColours->GetDirectArray().GetAt(i);
        EXPECT_EQ((std::vector{lColour.mRed, lColour.mGreen, lColour.mBlue, lColour.mAlpha}),
                  (std::vector{1.0, 1.0, 1.0, 1.0}))
            << i;
    }
}

TEST_F(PqxLayerElementRemap, UserDataColumnServices)
{
    // Types and names run in parallel: column 0 is "flags" of type bool, column 1 is "offsets" of
    // a vector type.
    KPqxArray<KPqxDataType> lTypes;
    lTypes.Add(DTBool);
    lTypes.Add(DTVector3D);
    KPqxArray<const char *> lNames;
    lNames.Add("flags");
    lNames.Add("offsets");
    KPqxLayerElementUserData *lData = KPqxLayerElementUserData::Create(mMesh, "data", 1, lTypes, lNames);
    ASSERT_NE(lData, nullptr);
    // Columns are handed out without their item type. The cast succeeds if the array was really
    // created for bool, so it checks the column's type as well.
    auto *lFlags = dynamic_cast<KPqxLayerElementArrayTemplate<bool> *>(lData->GetDirectArrayVoid(0));
    ASSERT_NE(lFlags, nullptr);
    lFlags->Add(true);
    lFlags->Add(false);
    // The return value is the number of columns, not of items: it is 2 here for a size of 0 and
    // again below for a size of 3.
    EXPECT_EQ(lData->ResizeColumns(0), 2);
    EXPECT_EQ(lFlags->GetCount(), 0);
    EXPECT_EQ(lData->ResizeColumns(3), 2);
    // Read through the pointer obtained before both calls, so resizing has to keep the column's
    // array object in place.
    EXPECT_EQ(lFlags->GetCount(), 3);

    EXPECT_TRUE(lData->GetColumnType(0) == DTBool);
    EXPECT_TRUE(lData->GetColumnType(1) == DTVector3D);
    // -1 and 2 lie just outside the two columns on either side. Such an index gives a default data
    // type, and a null name further down.
    EXPECT_TRUE(lData->GetColumnType(-1) == KPqxDataType());
    EXPECT_TRUE(lData->GetColumnType(2) == KPqxDataType());
    EXPECT_STREQ(lData->GetColumnName(1), "offsets");
    EXPECT_EQ(lData->GetColumnName(2), nullptr);
    EXPECT_EQ(lData->GetColumnName(-1), nullptr);
}

} // namespace pqx_layer_element_remap_test
