// The node attribute and the geometry base: registrations and properties, the nodes using an
// attribute, control points, the bounding box (against Eigen), normals, tangents and
// binormals, memory use and copy.
#include "core/objects/KPqxClassId.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_base_test {

using Element = KPqxLayerElement;

// Starts each test with one empty geometry made by the fixture and checks how points, layer
// elements and properties change as the calls build on each other. Control points come first in
// most tests, because the normals, tangents and binormals made afterwards take their default size
// from the point count. The layer elements are then inspected both through the geometry's own
// getters and directly in the layer, which must agree. Copies are made from a second geometry and
// compared by value and by pointer, to tell a copy from a shared element.
class PqxGeometryBase : public ManagedObjects
{
protected:
    PqxGeometryBase()
        : mGeometry(KPqxGeometryBase::Create(mManager, "geometry"))
    {
    }
    // Compares exactly, without tolerance, so it suits values that are stored or selected but not
    // computed with rounding. A NaN component would fail even against NaN.
    static void ExpectVector(const pqxDouble3 &pValue, double x, double y, double z)
    {
        EXPECT_EQ(pValue[0], x);
        EXPECT_EQ(pValue[1], y);
        EXPECT_EQ(pValue[2], z);
    }

    KPqxGeometryBase *mGeometry;
};

TEST_F(PqxGeometryBase, RegistrationsAndProperties)
{
    struct Case
    {
        const KPqxClassId &mClass;
        const char *mName, *mFileType, *mSubType, *mPrefix;
    };
    const Case lCases[] = {
        {KPqxNodeAttribute::ClassId, "KPqxNodeAttribute", "NodeAttribute", "NodeAttribute", "NodeAttribute::"},
        {KPqxLayerContainer::ClassId, "KPqxLayerContainer", "", "", ""},
        {KPqxGeometryBase::ClassId, "KPqxGeometryBase", "Geometry", "", "Geometry::"},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(c.mClass.GetName(), c.mName);
        EXPECT_EQ(c.mClass.GetPqxFileTypeName(false), c.mFileType);
        EXPECT_EQ(c.mClass.GetPqxFileSubTypeName(), c.mSubType);
        EXPECT_EQ(c.mClass.GetInfo()->mObjectNamePrefix, c.mPrefix);
    }

    KPqxNodeAttribute *lAttribute = KPqxNodeAttribute::Create(mManager, "attribute");
    EXPECT_EQ(lAttribute->GetAttributeType(), 0);
    ExpectVector(lAttribute->Color.Get(), 0.8, 0.8, 0.8);
    EXPECT_EQ(mGeometry->GetAttributeType(), 0);
    // Both corners go through the same checks: a valid property of data type Vector that starts at
    // zero.
    for (KPqxTypedProperty<pqxDouble3, ePqxDouble3> *lBox : {&mGeometry->BBoxMin, &mGeometry->BBoxMax}) {
        ASSERT_TRUE(lBox->IsValid());
        EXPECT_STREQ(lBox->GetPropertyDataType().GetName().BufferConst(), "Vector");
        ExpectVector(lBox->Get(), 0, 0, 0);
    }
    // Color is declared by the node attribute, so finding it by name here shows that the geometry
    // base inherits that property.
    EXPECT_TRUE(mGeometry->FindProperty("Color").IsValid());

    KPqxNode *lFirst = KPqxNode::Create(mManager, "first");
    KPqxNode *lSecond = KPqxNode::Create(mManager, "second");
    EXPECT_EQ(lAttribute->GetNodeCount(), 0);
    EXPECT_EQ(lAttribute->GetNode(0), nullptr);
    // One attribute may serve several nodes. They are listed in the order in which they were
    // connected, and an index outside the list gives null.
    lFirst->SetNodeAttribute(lAttribute);
    lSecond->SetNodeAttribute(lAttribute);
    EXPECT_EQ(lAttribute->GetNodeCount(), 2);
    EXPECT_EQ(lAttribute->GetNode(1), lSecond);
    EXPECT_EQ(lAttribute->GetNode(2), nullptr);
    EXPECT_EQ(lAttribute->GetNode(-1), nullptr);

    // Creating the attribute with a node as its container also connects it, with no call to
    // SetNodeAttribute.
    KPqxNodeAttribute *lHeld = KPqxNodeAttribute::Create(lFirst, "held");
    EXPECT_EQ(lHeld->GetNode(0), lFirst);
    // The cast picks the overload that takes a container object; a bare nullptr would fit the
    // manager overload too.
    EXPECT_EQ(KPqxNodeAttribute::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
}

TEST_F(PqxGeometryBase, ControlPoints)
{
    EXPECT_EQ(mGeometry->GetControlPoints(), nullptr);
    // Writing past the end grows the array: index 5 on an empty geometry gives six points, and the
    // five skipped ones are zero in w as well.
    mGeometry->SetControlPointAt(KPqxVector4(1, 2, 3, 4), 5);
    ASSERT_EQ(mGeometry->GetControlPointsCount(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mGeometry->GetControlPointAt(i), KPqxVector4(0, 0, 0, 0)) << i;
    EXPECT_EQ(mGeometry->GetControlPointAt(5), KPqxVector4(1, 2, 3, 4)) << "w kept as given";
    // Reading outside the range, on either side, gives a zero vector and doesn't grow the array as
    // writing does.
    EXPECT_EQ(mGeometry->GetControlPointAt(6), KPqxVector4(0, 0, 0, 0));
    EXPECT_EQ(mGeometry->GetControlPointAt(-1), KPqxVector4(0, 0, 0, 0));
    // A negative index is ignored, while an index past the end would have grown the array.
    mGeometry->SetControlPointAt(KPqxVector4(9, 9, 9, 9), -1);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 6);

    mGeometry->SetControlPointCount(2);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 2);
    mGeometry->SetControlPointCount(4);
    EXPECT_EQ(mGeometry->GetControlPointAt(3), KPqxVector4(0, 0, 0, 0));
    // A negative count is taken as zero and so empties the array.
    mGeometry->SetControlPointCount(-3);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 0);
    mGeometry->InitControlPoints(3);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 3);
    mGeometry->InitControlPoints(0);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 0);

    // The point-and-normal form needs layer 0's normals.
    mGeometry->SetControlPointAt(KPqxVector4(1, 1, 1, 1), KPqxVector4(0, 0, 1, 0), 2);
    // Without a normal element the call drops the point as well, so points and normals can't get
    // out of step.
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 0);
    // With no points yet this makes an empty normal element in layer 0. That is enough for the
    // next call, which grows points and normals together to three.
    mGeometry->InitNormals(0);
    mGeometry->SetControlPointAt(KPqxVector4(1, 1, 1, 1), KPqxVector4(0, 0, 1, 0), 2);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 3);
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    ASSERT_TRUE(mGeometry->GetNormals(&lNormals));
    ASSERT_EQ(lNormals->GetCount(), 3);
    EXPECT_EQ(lNormals->GetAt(2), KPqxVector4(0, 0, 1, 0));

    // Each point counts for 32 bytes, four doubles, and the layer adds what it reports for itself.
    EXPECT_EQ(mGeometry->MemoryUsage(), int(sizeof(KPqxGeometryBase)) + 3 * 32 + mGeometry->GetLayer(0)->MemoryUsage());
    // Clears the layers too, which is why the total below is just the object plus 10 * 32 bytes.
    mGeometry->ContentClear();
    mGeometry->InitControlPoints(10);
    EXPECT_EQ(mGeometry->MemoryUsage(), int(sizeof(KPqxGeometryBase)) + 320);
}

TEST_F(PqxGeometryBase, ComputeBBox)
{
    // Gives the corner a value that has to be overwritten: with no points the box is reset to
    // zero, not left as it was.
    mGeometry->BBoxMin.Set(pqxDouble3{{7, 7, 7}});
    mGeometry->ComputeBBox();
    ExpectVector(mGeometry->BBoxMin.Get(), 0, 0, 0);
    ExpectVector(mGeometry->BBoxMax.Get(), 0, 0, 0);

    mGeometry->SetControlPointAt(KPqxVector4(1, 2, 3), 0);
    mGeometry->SetControlPointAt(KPqxVector4(-1, 5, 0), 1);
    // Corners are taken per component, so they need not be points of the geometry: (1, 2, 3) and
    // (-1, 5, 0) give (-1, 2, 0) and (1, 5, 3).
    mGeometry->ComputeBBox();
    ExpectVector(mGeometry->BBoxMin.Get(), -1, 2, 0);
    ExpectVector(mGeometry->BBoxMax.Get(), 1, 5, 3);
    mGeometry->SetControlPointAt(KPqxVector4(std::nan(""), 0, 0), 2);
    mGeometry->ComputeBBox();
    EXPECT_TRUE(std::isnan(mGeometry->BBoxMin.Get()[0]) && std::isnan(mGeometry->BBoxMax.Get()[0]))
        << "a NaN replaces both corners";
    // The NaN stays in its own component. In y the new point's 0 is below the earlier minimum of 2
    // and is taken as usual.
    EXPECT_EQ(mGeometry->BBoxMin.Get()[1], 0.0);

    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 lRandom(221);
    std::uniform_real_distribution<double> lCoordinate(-1e6, 1e6);
    // A default Eigen box is empty, and the first extend sets both corners to that point; it needs
    // no starting value that could distort the result.
    Eigen::AlignedBox3d lOracle;
    mGeometry->InitControlPoints(10000);
    for (int i = 0; i < 10000; ++i) {
        const Eigen::Vector3d lPoint(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom));
        mGeometry->SetControlPointAt(KPqxVector4(lPoint.x(), lPoint.y(), lPoint.z(), 1), i);
        lOracle.extend(lPoint);
    }
    mGeometry->ComputeBBox();
    // Exact equality is right here, because minimum and maximum return one of the inputs and do no
    // rounding.
    ExpectVector(mGeometry->BBoxMin.Get(), lOracle.min().x(), lOracle.min().y(), lOracle.min().z());
    ExpectVector(mGeometry->BBoxMax.Get(), lOracle.max().x(), lOracle.max().y(), lOracle.max().z());
}

TEST_F(PqxGeometryBase, InitNormalsMapsByPointOrByPolygonVertex)
{
    struct Case
    {
        int mCount;
        int mItems;
        int mMapping;
    };
    mGeometry->InitControlPoints(8);
    // The count decides the mapping against the 8 points: 0 means one normal per point, 24 differs
    // from 8 and maps by polygon vertex, and 8 equals the point count and maps by point again. The
    // order matters, as the later cases run over the element left by the one before.
    for (const Case &c : {Case{0, 8, Element::eBY_VERTICE}, Case{24, 24, Element::eBY_POLYGON_VERTEX},
                          Case{8, 8, Element::eBY_VERTICE}}) {
        SCOPED_TRACE(c.mCount);
        // Null in the first case, when there is no layer yet. Later cases find an element, which
        // is spoiled on purpose before InitNormals is called again.
        KPqxLayerElementNormal *lElement = mGeometry->GetLayer(0) ? mGeometry->GetLayer(0)->GetNormals() : nullptr;
        if (lElement) {
            // What was there goes: indices and values alike.
            lElement->SetReferenceMode(Element::eINDEX_TO_DIRECT);
            lElement->GetIndexArray().Add(3);
            lElement->GetDirectArray().SetAt(0, KPqxVector4(1, 1, 1, 1));
        }
        mGeometry->InitNormals(c.mCount);
        ASSERT_EQ(mGeometry->GetLayerCount(), 1);
        lElement = mGeometry->GetLayer(0)->GetNormals();
        ASSERT_NE(lElement, nullptr);
        EXPECT_EQ(lElement->GetMappingMode(), c.mMapping);
        EXPECT_EQ(lElement->GetReferenceMode(), Element::eDIRECT);
        EXPECT_EQ(lElement->GetIndexArray().GetCount(), 0);
        ASSERT_EQ(lElement->GetDirectArray().GetCount(), c.mItems);
        for (int i = 0; i < c.mItems; ++i)
            EXPECT_EQ(lElement->GetDirectArray().GetAt(i), KPqxVector4(0, 0, 0, 0));
    }
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    EXPECT_FALSE(mGeometry->GetNormalsIndices(&lIndices)) << "direct";
    // On failure the caller's pointer is left alone, so it still has its initial null.
    EXPECT_EQ(lIndices, nullptr);
    EXPECT_FALSE(mGeometry->GetNormals(nullptr));

    // Tangents and binormals go to the layer asked for, made when missing.
    mGeometry->InitTangents(4, 2, "tangents");
    // Asking for layer 2 makes the layers below it as well, hence three. Layer 1 exists but has no
    // tangents, so GetTangents returns false for it.
    ASSERT_EQ(mGeometry->GetLayerCount(), 3);
    KPqxLayerElementArrayTemplate<KPqxVector4> *lTangents = nullptr;
    ASSERT_TRUE(mGeometry->GetTangents(&lTangents, 2));
    EXPECT_EQ(lTangents->GetCount(), 4);
    EXPECT_STREQ(mGeometry->GetLayer(2)->GetTangents()->GetName().BufferConst(), "tangents");
    EXPECT_FALSE(mGeometry->GetTangents(&lTangents, 1));
    mGeometry->InitBinormals(0, 4, "binormals");
    KPqxLayerElementArrayTemplate<KPqxVector4> *lBinormals = nullptr;
    ASSERT_TRUE(mGeometry->GetBinormals(&lBinormals, 4));
    // A count of 0 again means one item per control point, 8 here.
    EXPECT_EQ(lBinormals->GetCount(), 8);
    EXPECT_FALSE(mGeometry->GetBinormalsIndices(&lIndices, 4));
}

TEST_F(PqxGeometryBase, SetControlPointNormalAtByReferenceMode)
{
    mGeometry->InitControlPoints(4);
    mGeometry->InitNormals();
    KPqxLayerElementNormal *lElement = mGeometry->GetLayer(0)->GetNormals();
    const KPqxVector4 lUp(0, 1, 0, 0);

    // There are four points, but the normal array isn't bound to that number: index 6 grows it to
    // seven.
    mGeometry->SetControlPointNormalAt(lUp, 6);
    ASSERT_EQ(lElement->GetDirectArray().GetCount(), 7) << "direct: written at the index";
    EXPECT_EQ(lElement->GetDirectArray().GetAt(6), lUp);

    lElement->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    // Sets up two known normals with lUp at position 1, so the indices written below can be told
    // apart.
    lElement->GetDirectArray().Clear();
    lElement->GetDirectArray().Add(KPqxVector4(1, 0, 0, 0));
    lElement->GetDirectArray().Add(lUp);
    // With reuse, the direct array is searched for an equal normal. lUp is found at 1, so just
    // index slot 3 is written, and the index array grows to four to hold it.
    mGeometry->SetControlPointNormalAt(lUp, 3, true);
    EXPECT_EQ(lElement->GetDirectArray().GetCount(), 2) << "the held normal is reused";
    ASSERT_EQ(lElement->GetIndexArray().GetCount(), 4);
    EXPECT_EQ(lElement->GetIndexArray().GetAt(3), 1);
    // The same normal without reuse goes to the end of the direct array, at position 2, and index
    // slot 1 then refers to it.
    mGeometry->SetControlPointNormalAt(lUp, 1, false);
    EXPECT_EQ(lElement->GetDirectArray().GetCount(), 3) << "without reuse it is appended";
    EXPECT_EQ(lElement->GetIndexArray().GetAt(1), 2);
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    ASSERT_TRUE(mGeometry->GetNormalsIndices(&lIndices));
    // The getter returns the element's own index array, not a copy, so changes made through it
    // reach the geometry.
    EXPECT_EQ(lIndices, &lElement->GetIndexArray());
}

TEST_F(PqxGeometryBase, CopiesOfNormalsTangentsAndBinormals)
{
    KPqxGeometryBase *lOther = KPqxGeometryBase::Create(mManager, "other");
    // A source without layers and a null source are both accepted and must not create an empty
    // layer in the target.
    mGeometry->CopyNormals(lOther);
    mGeometry->CopyNormals(nullptr);
    EXPECT_EQ(mGeometry->GetLayerCount(), 0) << "nothing to copy";

    lOther->InitControlPoints(2);
    lOther->InitNormals();
    KPqxLayerElementNormal *lNormals = lOther->GetLayer(0)->GetNormals();
    lNormals->SetName("shading");
    // Gives the source a name, a reference mode, a value and an index that differ from those of a
    // new element, so a part that isn't copied shows.
    lNormals->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lNormals->GetDirectArray().SetAt(1, KPqxVector4(0, 0, 1, 0));
    lNormals->GetIndexArray().Add(1);
    lOther->InitTangents(3, 1, "tangents");
    lOther->GetLayer(1)->GetTangents()->GetDirectArray().SetAt(2, KPqxVector4(1, 0, 0, 0));
    lOther->InitBinormals(1, 0, "binormals");

    mGeometry->CopyNormals(lOther);
    KPqxLayerElementNormal *lCopied = mGeometry->GetLayer(0)->GetNormals();
    ASSERT_NE(lCopied, nullptr);
    EXPECT_NE(lCopied, lNormals);
    // The name is the one part left behind for normals, although the source's is "shading"; the
    // tangents further down do keep theirs.
    EXPECT_TRUE(lCopied->GetName().IsEmpty()) << "a new normal element has an empty name";
    EXPECT_EQ(lCopied->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(lCopied->GetMappingMode(), Element::eBY_VERTICE);
    EXPECT_TRUE(lCopied->GetDirectArray().IsEqual(lNormals->GetDirectArray()));
    EXPECT_TRUE(lCopied->GetIndexArray().IsEqual(lNormals->GetIndexArray()));

    mGeometry->CopyTangents(lOther, 1);
    // The target had one layer, and copying into layer 1 made the second.
    ASSERT_EQ(mGeometry->GetLayerCount(), 2);
    KPqxLayerElementTangent *lTangents = mGeometry->GetLayer(1)->GetTangents();
    ASSERT_NE(lTangents, nullptr);
    EXPECT_STREQ(lTangents->GetName().BufferConst(), "tangents");
    EXPECT_EQ(lTangents->GetDirectArray().GetAt(2), KPqxVector4(1, 0, 0, 0));
    // Layer 1 of the source has tangents but no binormals, so the target gets no empty element.
    mGeometry->CopyBinormals(lOther, 1);
    EXPECT_EQ(mGeometry->GetLayer(1)->GetBinormals(), nullptr) << "the other has none in layer 1";
    mGeometry->CopyBinormals(lOther, 0);
    ASSERT_NE(mGeometry->GetLayer(0)->GetBinormals(), nullptr);
    EXPECT_EQ(mGeometry->GetLayer(0)->GetBinormals()->GetDirectArray().GetCount(), 1);
}

TEST_F(PqxGeometryBase, CopyTakesPointsLayersAndProperties)
{
    KPqxGeometryBase *lSource = KPqxGeometryBase::Create(mManager, "source");
    // Makes two points, with point 0 left at zero, so the box runs from (0, 0, 0) to (1, 2, 3).
    lSource->SetControlPointAt(KPqxVector4(1, 2, 3, 1), 1);
    lSource->InitNormals();
    lSource->ComputeBBox();
    // The target starts with five points, more than the source, so the copy has to shrink it and
    // not merely overwrite the first two.
    mGeometry->SetControlPointAt(KPqxVector4(5, 5, 5, 5), 4);
    mGeometry->Copy(*lSource);
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 2);
    EXPECT_EQ(mGeometry->GetControlPointAt(1), KPqxVector4(1, 2, 3, 1));
    ASSERT_EQ(mGeometry->GetLayerCount(), 1);
    EXPECT_NE(mGeometry->GetLayer(0)->GetNormals(), lSource->GetLayer(0)->GetNormals());
    ExpectVector(mGeometry->BBoxMax.Get(), 1, 2, 3);

    // A node is not a geometry, so the content taken from lSource has to survive.
    mGeometry->Copy(*KPqxNode::Create(mManager, "node"));
    EXPECT_EQ(mGeometry->GetControlPointsCount(), 2) << "another class: nothing changes";
}

} // namespace pqx_geometry_base_test
