// Lines: the point-index list with its strips' end points, their refusals, the reset and copies.
#include "geometry/KPqxLayer.h"
#include "scene/KPqxNurbsCurve.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_line_test {

class PqxLine : public ManagedObjects
{
protected:
    // A line with the given number of control points and index entries. Both counts matter to the
    // setters, which refuse a point or a position outside them.
    KPqxLine *MakeLine(int pPoints, int pIndices)
    {
        KPqxLine *lLine = KPqxLine::Create(mManager, "line");
        lLine->InitControlPoints(pPoints);
        lLine->SetIndexArraySize(pIndices);
        return lLine;
    }
};

TEST_F(PqxLine, IndicesAndEndPointsRefuseWhatIsOutOfRange)
{
    KPqxLine *lLine = MakeLine(5, 6);
    EXPECT_EQ(lLine->GetAttributeType(), 21);
    EXPECT_FALSE(lLine->Renderable.Get());
    EXPECT_EQ(lLine->GetPointIndexAt(5), 0) << "new entries are 0";

    // End points are positions in the index list. Each must lie after the previous one and inside
    // the list, so with 6 entries 3 and then 5 are accepted.
    EXPECT_TRUE(lLine->AddEndPoint(3));
    EXPECT_FALSE(lLine->AddEndPoint(3)) << "not after the last end point";
    EXPECT_FALSE(lLine->AddEndPoint(2));
    EXPECT_FALSE(lLine->AddEndPoint(6)) << "past the index list";
    EXPECT_FALSE(lLine->AddEndPoint(-1));
    EXPECT_TRUE(lLine->AddEndPoint(5));
    ASSERT_EQ(lLine->GetEndPointCount(), 2);
    EXPECT_EQ(lLine->GetEndPointAt(1), 5);
    EXPECT_EQ(lLine->GetEndPointAt(2), -1);
    EXPECT_EQ(lLine->GetEndPointAt(-1), -1);

    // The first argument is the control point and the second the position in the list. With 5
    // points and 6 entries, the highest valid values are 4 and 5.
    EXPECT_FALSE(lLine->SetPointIndexAt(5, 0)) << "only 5 control points";
    EXPECT_FALSE(lLine->SetPointIndexAt(-1, 0));
    EXPECT_FALSE(lLine->SetPointIndexAt(1, 6));
    EXPECT_TRUE(lLine->SetPointIndexAt(4, 0));
    EXPECT_EQ(lLine->GetPointIndexAt(0), 4);
    // The flag also asks for an end point at position 4. The index 2 is written first, then the
    // end point is refused because the last one is 5, so false does not mean that nothing changed.
    EXPECT_FALSE(lLine->SetPointIndexAt(2, 4, true)) << "stored, but 4 is before the last end point";
    EXPECT_EQ(lLine->GetPointIndexAt(4), 2);
    EXPECT_EQ(lLine->GetPointIndexAt(6), -1);
    EXPECT_EQ(lLine->GetPointIndexAt(-1), -1);

    EXPECT_FALSE(lLine->AddPointIndex(5));
    // The new index goes to position 6, which also becomes an end point. A size of 7 afterwards
    // confirms that the refused call before it appended nothing.
    EXPECT_TRUE(lLine->AddPointIndex(1, true));
    EXPECT_EQ(lLine->GetEndPointAt(2), 6);
    EXPECT_EQ(lLine->GetIndexArraySize(), 7);

    // A negative size empties the list.
    lLine->SetIndexArraySize(-3);
    EXPECT_EQ(lLine->GetIndexArraySize(), 0);
}

TEST_F(PqxLine, ResetAndCopy)
{
    KPqxLine *lSource = MakeLine(3, 0);
    // The normals are set up before the control point is written, since the second vector passed
    // there is the normal of point 2.
    lSource->InitNormals();
    lSource->SetControlPointAt(KPqxVector4(1, 2, 3, 1), KPqxVector4(0, 0, 1, 0), 2);
    lSource->AddPointIndex(2);
    // The indices become 2, 0, 1, with end points at positions 1 and 2.
    lSource->AddPointIndex(0, true);
    lSource->AddPointIndex(1, true);
    lSource->Renderable.Set(true);

    auto *lCopy = KPqxCast<KPqxLine>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    ASSERT_EQ(lCopy->GetIndexArraySize(), 3);
    EXPECT_EQ(lCopy->GetPointIndexAt(0), 2);
    EXPECT_EQ(lCopy->GetPointIndexAt(2), 1);
    ASSERT_EQ(lCopy->GetEndPointCount(), 2);
    EXPECT_EQ(lCopy->GetEndPointAt(1), 2);
    EXPECT_TRUE(lCopy->Renderable.Get());
    ASSERT_EQ(lCopy->GetControlPointsCount(), 3);
    EXPECT_EQ(lCopy->GetControlPoints()[2], KPqxVector4(1, 2, 3, 1));
    ASSERT_EQ(lCopy->GetLayerCount(), 1) << "the normals' layer is copied";
    // The normals must be an element of the copy's own, not the source's element linked a second
    // time.
    ASSERT_NE(lCopy->GetLayer(0)->GetNormals(), lSource->GetLayer(0)->GetNormals());
    KPqxVector4 lNormal;
    lCopy->GetLayer(0)->GetNormals()->GetDirectArray().GetAt(2, &lNormal, ePqxDouble4);
    EXPECT_EQ(lNormal, KPqxVector4(0, 0, 1, 0));

    // The source is reset after cloning, so lists shared with the copy would be emptied there too.
    lSource->Reset();
    EXPECT_EQ(lSource->GetControlPointsCount(), 0);
    EXPECT_EQ(lSource->GetIndexArraySize(), 0);
    EXPECT_EQ(lSource->GetEndPointCount(), 0);
    EXPECT_EQ(lSource->GetLayerCount(), 0);
    EXPECT_EQ(lCopy->GetIndexArraySize(), 3) << "the copy keeps its own lists";
}

} // namespace pqx_line_test
