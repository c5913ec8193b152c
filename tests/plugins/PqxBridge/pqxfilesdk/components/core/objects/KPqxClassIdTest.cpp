// Class ids: the empty id, inheritance of file names and prefixes, ancestry and creation.
#include "core/objects/KPqxClassId.h"

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;

namespace pqx_class_id_test {

KPqxObject *MakeObject(KPqxSdkManager *, const char *pName, const KPqxObject *, const char *, const char *)
{
    return KPqxNew<KPqxObject>(nullptr, pName);
}

TEST(KPqxClassId, EmptyIdsInheritanceAndCreation)
{
    KPqxClassId lEmpty;
    EXPECT_EQ(lEmpty.GetName(), "");
    EXPECT_FALSE(lEmpty.Is(lEmpty));
    EXPECT_EQ(lEmpty.GetInstanceCount(), 0);
    EXPECT_EQ(lEmpty.IncrementInstanceCount(), 0);
    EXPECT_EQ(lEmpty.GetClassRootProperty(), nullptr);
    EXPECT_FALSE(lEmpty.SetAllocator(&MakeObject));
    EXPECT_EQ(lEmpty.Create(nullptr, "x", nullptr), nullptr);
    lEmpty.Destroy();

    KPqxClassId lBase = KPqxClassIdDefine("KPqxBase", KPqxClassId(), nullptr, "Model", "Mesh");
    lBase.SetObjectNamePrefix("Model::");
    KPqxClassId lDerived = KPqxClassIdDefine("KPqxDerived", lBase, nullptr, nullptr, nullptr);
    EXPECT_EQ(lDerived.GetName(), "KPqxDerived");
    EXPECT_EQ(lDerived.GetParent(), lBase);
    EXPECT_TRUE(lDerived.Is(lBase));
    EXPECT_FALSE(lBase.Is(lDerived));
    EXPECT_EQ(lDerived.GetPqxFileTypeName(), "");
    EXPECT_EQ(lDerived.GetPqxFileTypeName(true), "Model") << "inherited only when asked";
    EXPECT_EQ(lDerived.GetPqxFileSubTypeName(), "") << "never inherited";
    EXPECT_EQ(lDerived.GetObjectNamePrefix(), "Model::") << "always inherited";
    EXPECT_EQ(lDerived.Create(nullptr, "x", nullptr), nullptr) << "no allocator";
    EXPECT_TRUE(lDerived.SetAllocator(&MakeObject));
    KPqxObject *lObject = lDerived.Create(nullptr, "made", nullptr);
    ASSERT_NE(lObject, nullptr);
    EXPECT_STREQ(lObject->GetName(), "made");
    lObject->Construct(nullptr);
    lObject->Destroy();
    EXPECT_EQ(lDerived.IncrementInstanceCount(), 1);
    EXPECT_EQ(lDerived.DecrementInstanceCount(), 0);
    EXPECT_NE(lDerived.GetClassRootProperty(), nullptr);
    lDerived.Destroy();
    EXPECT_FALSE(lDerived.IsValid());
    lBase.Destroy();
}

} // namespace pqx_class_id_test
