// Class ids: the empty id, inheritance of file names and prefixes, ancestry and creation.
#include "core/objects/KPqxClassId.h"

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace pqxsdk_2012_0;

namespace pqx_class_id_test {

// An allocator only makes the object; the caller runs Construct afterwards. Without memory KPqxNew
// gives null, which is passed on.
KPqxObject *MakeObject(KPqxSdkManager *, const char *pName, const KPqxObject *, const char *, const char *)
{
    return KPqxNew<KPqxObject>(nullptr, pName);
}

TEST(KPqxClassId, EmptyIdsInheritanceAndCreation)
{
    KPqxClassId lEmpty;
    EXPECT_EQ(lEmpty.GetName(), "");
    // An id without a class is not even its own kind, and counting on it stays at 0 instead of
    // failing.
    EXPECT_FALSE(lEmpty.Is(lEmpty));
    EXPECT_EQ(lEmpty.GetInstanceCount(), 0);
    EXPECT_EQ(lEmpty.IncrementInstanceCount(), 0);
    EXPECT_EQ(lEmpty.GetClassRootProperty(), nullptr);
    EXPECT_FALSE(lEmpty.SetAllocator(&MakeObject));
    EXPECT_EQ(lEmpty.Create(nullptr, "x", nullptr), nullptr);
    lEmpty.Destroy();

    KPqxClassId lBase = KPqxClassIdDefine("KPqxBase", KPqxClassId(), nullptr, "Model", "Mesh");
    lBase.SetObjectNamePrefix("Model::");
    // Null file names read back as empty strings, which is what lets the inheriting query fall
    // through to the parent's "Model".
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
    // The count starts from 0 here, so the object made and destroyed above left nothing behind in
    // it.
    EXPECT_EQ(lDerived.IncrementInstanceCount(), 1);
    EXPECT_EQ(lDerived.DecrementInstanceCount(), 0);
    EXPECT_NE(lDerived.GetClassRootProperty(), nullptr);
    // The derived class goes before its parent, and its id is no longer valid afterwards.
    lDerived.Destroy();
    EXPECT_FALSE(lDerived.IsValid());
    lBase.Destroy();
}

// The lock is taken again by its holder (constructing an object constructs others) and keeps
// every other thread out until the holder's last release.
TEST(KPqxClassId, TheClassStateLockIsRecursiveAndKeepsOtherThreadsOut)
{
    KPqxRecursiveSpinLock lLock;
    long lCount = 0;
    const auto lWork = [&] {
        for (int i = 0; i < 20000; ++i) {
            const std::lock_guard lOuter(lLock);
            // A lock that is not recursive would block its own holder here.
            const std::lock_guard lInner(lLock);
            // The counter is a plain long, so two threads inside at once could lose increments.
            // Both run 20000 rounds, which must give exactly 40000.
            lCount = lCount + 1;
        }
    };
    std::thread lOther(lWork);
    lWork();
    lOther.join();
    EXPECT_EQ(lCount, 40000);

    lLock.lock();
    EXPECT_TRUE(lLock.try_lock()) << "its holder takes it again";
    lLock.unlock();
    // The flag starts as the opposite of the expected answer, so the result has to come from the
    // thread. It needs another thread because the holder's own try would succeed.
    bool lTakenElsewhere = true;
    // Joining at once ends the thread before the flag is read.
    std::thread([&] { lTakenElsewhere = lLock.try_lock(); }).join();
    EXPECT_FALSE(lTakenElsewhere) << "held once more";
    lLock.unlock();
    std::thread([&] {
        lTakenElsewhere = lLock.try_lock();
        // Only the thread that took the lock may give it back, so it does so before it ends.
        if (lTakenElsewhere)
            lLock.unlock();
    }).join();
    EXPECT_TRUE(lTakenElsewhere) << "free after the last release";
}

} // namespace pqx_class_id_test
