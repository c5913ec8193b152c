// Blend shapes, their channels and target shapes: the weights that go with the targets, the
// links between the three and to the geometry, and their copies.
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_blend_shape_test {

class PqxBlendShape : public ManagedObjects
{
protected:
    KPqxShape *MakeShape(const char *pName, double pX = 0.0)
    {
        KPqxShape *lShape = KPqxShape::Create(mManager, pName);
        lShape->InitControlPoints(2);
        lShape->SetControlPointAt(KPqxVector4(pX, 1, 2, 1), 1);
        return lShape;
    }
    static std::vector<double> Weights(const KPqxBlendShapeChannel *pChannel)
    {
        const double *lWeights = pChannel->GetTargetShapeFullWeights();
        return lWeights ? std::vector<double>(lWeights, lWeights + pChannel->GetFullWeightsCount())
                        : std::vector<double>();
    }
    /// Every channel keeps one weight per target.
    static void ExpectInStep(const KPqxBlendShapeChannel *pChannel)
    {
        EXPECT_EQ(pChannel->GetFullWeightsCount(), pChannel->GetTargetShapeCount()) << pChannel->GetName();
    }
};

TEST_F(PqxBlendShape, TargetsAndTheirWeightsStayInStep)
{
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
    ASSERT_NE(lChannel, nullptr);
    EXPECT_EQ(lChannel->DeformPercent.GetName(), "DeformPercent");
    EXPECT_EQ(lChannel->DeformPercent.Get(), 0.0);
    EXPECT_TRUE(lChannel->DeformPercent.GetFlag(KPqxProperty::eAnimatable));
    EXPECT_TRUE(lChannel->DeformPercent.GetFlag(KPqxProperty::eAnimated));
    EXPECT_EQ(lChannel->GetTargetShapeCount(), 0);
    EXPECT_EQ(lChannel->GetTargetShapeFullWeights(), nullptr);

    KPqxShape *lFirst = MakeShape("first"), *lSecond = MakeShape("second"), *lStranger = MakeShape("stranger");
    EXPECT_FALSE(lChannel->AddTargetShape(nullptr));
    ASSERT_TRUE(lChannel->AddTargetShape(lFirst, 100.0));
    ASSERT_TRUE(lChannel->AddTargetShape(lSecond, 100.0));
    EXPECT_EQ(lChannel->GetTargetShapeCount(), 2);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{100.0, 100.0}));
    EXPECT_EQ(lChannel->GetTargetShapeIndex(lSecond), 1);
    EXPECT_EQ(lChannel->GetTargetShapeIndex(lStranger), -1);
    EXPECT_EQ(lChannel->GetTargetShape(2), nullptr);

    // The weight has room in its block, the connection has no memory: no weight is kept.
    Counts().mFail = true;
    const bool lAdded = lChannel->AddTargetShape(lStranger, 50.0);
    Counts().mFail = false;
    EXPECT_FALSE(lAdded);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{100.0, 100.0}));
    EXPECT_EQ(lChannel->RemoveTargetShape(lStranger), nullptr);
    EXPECT_EQ(lChannel->GetTargetShapeCount(), 2);

    EXPECT_EQ(lChannel->RemoveTargetShape(lFirst), lFirst);
    EXPECT_EQ(lChannel->GetTargetShape(0), lSecond);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{100.0}));
    EXPECT_EQ(lFirst->GetBlendShapeChannel(), nullptr);
    EXPECT_TRUE(IsListed(lFirst)) << "removed, not destroyed";

    lChannel->SetFullWeightsCount(3);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{100.0, 0.0, 0.0}));
    lChannel->SetFullWeightsCount(1);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{100.0}));
    lChannel->SetFullWeightsCount(0);
    EXPECT_EQ(lChannel->GetTargetShapeFullWeights(), nullptr);

    // A shape moved between channels takes its weight along, through the channels.
    KPqxBlendShapeChannel *lOther = KPqxBlendShapeChannel::Create(mManager, "other");
    lChannel->SetFullWeightsCount(1);
    ASSERT_TRUE(lSecond->SetBlendShapeChannel(lOther));
    EXPECT_EQ(lChannel->GetTargetShapeCount(), 0);
    EXPECT_EQ(Weights(lOther), (std::vector<double>{100.0}));
    ExpectInStep(lChannel);
}

TEST_F(PqxBlendShape, TheOwnerLinksAreReplacedNotAdded)
{
    KPqxGeometry *lGeometries[] = {KPqxMesh::Create(mManager, "g1"), KPqxMesh::Create(mManager, "g2")};
    KPqxBlendShape *lBlendShapes[] = {KPqxBlendShape::Create(mManager, "b1"), KPqxBlendShape::Create(mManager, "b2")};
    KPqxBlendShapeChannel *lChannels[] = {KPqxBlendShapeChannel::Create(mManager, "c1"),
                                          KPqxBlendShapeChannel::Create(mManager, "c2")};
    KPqxShape *lShape = MakeShape("shape");

    // Each link: the part, the setter, the getter and the number of owners of its class.
    auto lCheck = [](auto *pPart, auto *pOwners, auto pSet, auto pGet, auto pCount) {
        EXPECT_TRUE((pPart->*pSet)(pOwners[0]));
        EXPECT_TRUE((pPart->*pSet)(pOwners[0])) << "unchanged";
        EXPECT_EQ(pCount(pPart), 1);
        EXPECT_TRUE((pPart->*pSet)(pOwners[1]));
        EXPECT_EQ((pPart->*pGet)(0), pOwners[1]);
        EXPECT_EQ(pCount(pPart), 1) << "replaced";
        EXPECT_TRUE((pPart->*pSet)(nullptr));
        EXPECT_EQ((pPart->*pGet)(0), nullptr);
        EXPECT_TRUE((pPart->*pSet)(pOwners[0]));
    };
    lCheck(lBlendShapes[0], lGeometries, &KPqxBlendShape::SetGeometry, &KPqxBlendShape::GetGeometry,
           [](KPqxObject *p) { return p->RootProperty.GetDstObjectCount<KPqxGeometry>(); });
    lCheck(lChannels[0], lBlendShapes, &KPqxBlendShapeChannel::SetBlendShapeDeformer,
           &KPqxBlendShapeChannel::GetBlendShapeDeformer,
           [](KPqxObject *p) { return p->RootProperty.GetDstObjectCount<KPqxBlendShape>(); });
    lCheck(lShape, lChannels, &KPqxShape::SetBlendShapeChannel, &KPqxShape::GetBlendShapeChannel,
           [](KPqxObject *p) { return p->RootProperty.GetDstObjectCount<KPqxBlendShapeChannel>(); });
    EXPECT_EQ(lBlendShapes[0]->GetBlendShapeChannelCount(), 1);
    EXPECT_EQ(lChannels[0]->GetTargetShapeCount(), 1);
    ExpectInStep(lChannels[0]);
    ExpectInStep(lChannels[1]);

    EXPECT_EQ(lShape->GetBaseGeometry(), lGeometries[0]);
    lChannels[0]->SetBlendShapeDeformer(nullptr);
    EXPECT_EQ(lShape->GetBaseGeometry(), nullptr) << "a channel without a blend shape";
    EXPECT_EQ(MakeShape("loose")->GetBaseGeometry(), nullptr);

    EXPECT_EQ(lBlendShapes[1]->RemoveBlendShapeChannel(lChannels[0]), nullptr);
    ASSERT_TRUE(lBlendShapes[1]->AddBlendShapeChannel(lChannels[0]));
    EXPECT_EQ(lBlendShapes[1]->RemoveBlendShapeChannel(lChannels[0]), lChannels[0]);
    EXPECT_EQ(lBlendShapes[1]->GetBlendShapeChannel(0), nullptr);
}

TEST_F(PqxBlendShape, AShapeKeepsItsControlPointIndices)
{
    KPqxShape *lShape = MakeShape("shape");
    EXPECT_EQ(lShape->GetControlPointIndices(), nullptr);
    lShape->AddControlPointIndex(4);
    lShape->AddControlPointIndex(-1);
    lShape->AddControlPointIndex(4);
    ASSERT_EQ(lShape->GetControlPointIndicesCount(), 2) << "negative ignored, duplicates kept";
    lShape->SetControlPointIndicesCount(3);
    EXPECT_EQ(lShape->GetControlPointIndices()[2], 0);
    lShape->SetControlPointIndicesCount(1);
    EXPECT_EQ(lShape->GetControlPointIndicesCount(), 1);
    EXPECT_EQ(lShape->GetControlPointIndices()[0], 4);
}

TEST_F(PqxBlendShape, ACopyMakesNewChannelsAndTargetsWithTheSameWeights)
{
    KPqxBlendShape *lSource = KPqxBlendShape::Create(mManager, "source");
    std::vector<KPqxObject *> lOriginals{lSource};
    for (int c = 0; c < 3; ++c) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
        lChannel->DeformPercent.Set(10.0 * c);
        lOriginals.push_back(lChannel);
        ASSERT_TRUE(lSource->AddBlendShapeChannel(lChannel));
        for (int t = 0; t < 2; ++t) {
            KPqxShape *lShape = MakeShape("target", c * 2 + t);
            lShape->AddControlPointIndex(c + t);
            lOriginals.push_back(lShape);
            ASSERT_TRUE(lChannel->AddTargetShape(lShape, 25.0 * (c * 2 + t + 1)));
        }
    }

    auto *lCopy = KPqxCast<KPqxBlendShape>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    ASSERT_EQ(lCopy->GetBlendShapeChannelCount(), 3);
    for (int c = 0; c < 3; ++c) {
        const KPqxBlendShapeChannel *lOld = lSource->GetBlendShapeChannel(c);
        const KPqxBlendShapeChannel *lNew = lCopy->GetBlendShapeChannel(c);
        EXPECT_EQ(lNew->GetBlendShapeDeformer(), lCopy);
        EXPECT_EQ(lNew->DeformPercent.Get(), 10.0 * c);
        ASSERT_EQ(lNew->GetTargetShapeCount(), 2);
        EXPECT_EQ(Weights(lNew), Weights(lOld));
        ExpectInStep(lOld);
        ExpectInStep(lNew);
        for (int t = 0; t < 2; ++t) {
            const KPqxShape *lTarget = lNew->GetTargetShape(t);
            EXPECT_EQ(lOld->GetTargetShape(t), lOriginals[1 + c * 3 + 1 + t]) << "the source keeps its targets";
            EXPECT_EQ(lTarget->GetBlendShapeChannel(1), nullptr) << "only in the new channel";
            EXPECT_EQ(lTarget->GetControlPoints()[1][0], c * 2 + t);
            ASSERT_EQ(lTarget->GetControlPointIndicesCount(), 1);
            EXPECT_EQ(lTarget->GetControlPointIndices()[0], c + t);
        }
    }
    for (KPqxObject *lOriginal : lOriginals)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NE(lCopy->GetBlendShapeChannel(c), lOriginal);
            EXPECT_NE(lCopy->GetBlendShapeChannel(c)->GetTargetShape(0), lOriginal);
            EXPECT_NE(lCopy->GetBlendShapeChannel(c)->GetTargetShape(1), lOriginal);
        }

    // A shape copied alone joins its source's channel with the source's weight.
    KPqxBlendShapeChannel *lChannel = lSource->GetBlendShapeChannel(2);
    auto *lShapeCopy = KPqxCast<KPqxShape>(lChannel->GetTargetShape(1)->Clone(0));
    ASSERT_NE(lShapeCopy, nullptr);
    EXPECT_EQ(lShapeCopy->GetBlendShapeChannel(), lChannel);
    EXPECT_EQ(Weights(lChannel), (std::vector<double>{125.0, 150.0, 150.0}));
}

} // namespace pqx_blend_shape_test
