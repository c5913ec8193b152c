// The bases of deformers and of their parts: type, multi-layer flag and error holder of new
// objects, and the type each concrete kind answers.
#include "core/objects/KPqxDeformerBases.h"

#include "geometry/KPqxDeformers.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_deformer_test {

// Makes deformers and deformer parts through a manager and checks the state they start with.
// ExpectNewBase runs the checks that hold for both families, as both offer the same multi-layer
// and error calls; the tests add what differs, such as the type. The fixture takes the name of the
// SDK class and hides it in this namespace, so the tests reach that class through the alias
// Deformer.
class KPqxDeformer : public ManagedObjects
{
protected:
    using Deformer = pqxsdk_2012_0::KPqxDeformer;
};

// Leaves the object changed: the multi-layer flag is set and the last error ID is 0 afterwards, so
// it passes only on a fresh object.
template <typename T>
void ExpectNewBase(T *pObject)
{
    ASSERT_NE(pObject, nullptr);
    EXPECT_FALSE(pObject->GetMultiLayer());
    EXPECT_EQ(pObject->GetLastErrorID(), -1);
    EXPECT_STREQ(pObject->GetLastErrorString(), "");
    EXPECT_EQ(pObject->GetError().GetErrorCount(), 1);
    EXPECT_STREQ(pObject->GetError().GetErrorString(0), "Error");
    pObject->SetMultiLayer(true);
    EXPECT_TRUE(pObject->GetMultiLayer());
    // The error text follows the last error ID: -1 gave an empty string, 0 gives entry 0 of the
    // holder, "Error".
    pObject->GetError().SetLastErrorID(0);
    EXPECT_EQ(pObject->GetLastErrorID(), 0);
    EXPECT_STREQ(pObject->GetLastErrorString(), "Error");
}

TEST_F(KPqxDeformer, ANewDeformerAndSubDeformerAnswerTheBaseState)
{
    Deformer *lDeformer = Deformer::Create(mManager, "deformer");
    ExpectNewBase(lDeformer);
    EXPECT_EQ(lDeformer->GetDeformerType(), 0);
    EXPECT_STREQ(lDeformer->GetClassId().GetName().Buffer(), "KPqxDeformer");

    KPqxSubDeformer *lSubDeformer = KPqxSubDeformer::Create(mManager, "part");
    ExpectNewBase(lSubDeformer);
    EXPECT_EQ(lSubDeformer->GetSubDeformerType(), 0);
    EXPECT_EQ(lSubDeformer->GetTypeFlags().GetCount(), 0);
}

TEST_F(KPqxDeformer, TheConcreteKindsAnswerTheirTypes)
{
    const Deformer *lDeformers[] = {KPqxSkin::Create(mManager, "skin"), KPqxBlendShape::Create(mManager, "shape"),
                                    KPqxVertexCacheDeformer::Create(mManager, "cache")};
    // The array order is the expectation: index 0, the skin, must answer 1, the blend shape 2 and
    // the vertex cache 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(lDeformers[i], nullptr);
        EXPECT_EQ(lDeformers[i]->GetDeformerType(), i + 1) << lDeformers[i]->GetName();
        EXPECT_EQ(lDeformers[i]->GetLastErrorID(), -1);
    }
    const KPqxSubDeformer *lCluster = KPqxCluster::Create(mManager, "cluster");
    const KPqxSubDeformer *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
    ASSERT_TRUE(lCluster && lChannel);
    EXPECT_EQ(lCluster->GetSubDeformerType(), KPqxSubDeformer::eCluster);
    EXPECT_EQ(lChannel->GetSubDeformerType(), KPqxSubDeformer::eBlendShapeChannel);
}

} // namespace pqx_deformer_test
