// The classes of record types kept for one Objects section: each pair looked up once while
// active, and found again once the class registry has grown.
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "readers/KPqxRecordClassCache.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

namespace pqxsdk_2012_0::test {
namespace {

TEST(PqxRecordClassCache, PairsAreLookedUpOnceUntilTheRegistryGrows)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxRecordClassCache lCache;
    int lLookUps = 0;
    KPqxClassId lAnswer = KPqxObject::ClassId;
    const auto lLookUp = [&](const char *, const char *) {
        ++lLookUps;
        return lAnswer;
    };

    // Not started: every call looks up.
    lCache.Find("T", "S", lLookUp);
    lCache.Find("T", "S", lLookUp);
    EXPECT_EQ(lLookUps, 2);

    lCache.Start();
    EXPECT_EQ(lCache.Find("T", "S", lLookUp), KPqxObject::ClassId);
    lAnswer = KPqxNode::ClassId;
    EXPECT_EQ(lCache.Find("T", "S", lLookUp), KPqxObject::ClassId);
    // Other pairs, also those whose texts joined would be equal, are their own.
    EXPECT_EQ(lCache.Find("TS", "", lLookUp), KPqxNode::ClassId);
    EXPECT_EQ(lCache.Find("", "TS", lLookUp), KPqxNode::ClassId);
    EXPECT_EQ(lLookUps, 5);

    // A class registered since may be what a pair now finds.
    lManager->RegisterClass("PqxRecordClassCacheTestClass", KPqxObject::ClassId, KPqxObject::Allocate);
    EXPECT_EQ(lCache.Find("T", "S", lLookUp), KPqxNode::ClassId);
    EXPECT_EQ(lLookUps, 6);

    // A refusal is asked again.
    lAnswer = KPqxClassId();
    lCache.Find("R", "", lLookUp);
    lCache.Find("R", "", lLookUp);
    EXPECT_EQ(lLookUps, 8);

    lCache.Stop();
    lCache.Find("T", "S", lLookUp);
    EXPECT_EQ(lLookUps, 9);
    lManager->Destroy();
}

} // namespace
} // namespace pqxsdk_2012_0::test
