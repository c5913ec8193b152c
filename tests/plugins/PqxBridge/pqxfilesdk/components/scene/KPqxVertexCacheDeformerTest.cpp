// The vertex-cache deformer: its properties, the one cache it reads and its copy.
#include "scene/KPqxVertexCacheDeformer.h"

#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxCache.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_vertex_cache_deformer_test {

// Checks a deformer's default properties, its text and switch accessors, and its link to a cache.
// The cache is held as a source connection of RootProperty: SetCache replaces it, RemoveCaches
// drops it and Copy connects the source's cache. The tests therefore count connected sources as
// well as asking GetCache.
class PqxVertexCacheDeformer : public ManagedObjects
{
};

TEST_F(PqxVertexCacheDeformer, ANewDeformerIsActiveWithoutCache)
{
    // The second round shows that the defaults do not depend on being the first deformer created.
    for (const char *lName : {"first", "second"}) {
        SCOPED_TRACE(lName);
        KPqxVertexCacheDeformer *lDeformer = KPqxVertexCacheDeformer::Create(mManager, lName);
        ASSERT_NE(lDeformer, nullptr);
        // The table reads texts by length only; the set's name is checked below.
        ExpectPropertyTable(lDeformer, "ChannelName|KString||-|\nActive|Bool|1|-|", false);
        // This list completes the inexact table above: CacheSet comes third and no property
        // follows it.
        EXPECT_EQ(PropertyNames(lDeformer), (std::vector<std::string>{"ChannelName", "Active", "CacheSet"}));
        EXPECT_EQ(lDeformer->CacheSet.GetPropertyDataType().GetName(), KString("KString"));
        EXPECT_TRUE(lDeformer->IsActive());
        EXPECT_EQ(lDeformer->GetCacheChannel(), KString());
        EXPECT_EQ(lDeformer->GetCacheSet(), KString("PqxCacheExport"));
        EXPECT_EQ(lDeformer->GetCache(), nullptr);
        EXPECT_EQ(lDeformer->GetDeformerType(), 3);
        const KStringList lFlags = lDeformer->GetTypeFlags();
        ASSERT_EQ(lFlags.GetCount(), 1);
        EXPECT_STREQ(lFlags.GetStringAt(0), "Deformer");
    }
}

TEST_F(PqxVertexCacheDeformer, TextAndSwitchAccessors)
{
    KPqxVertexCacheDeformer *lDeformer = KPqxVertexCacheDeformer::Create(mManager, "deformer");
    lDeformer->SetCacheChannel("points");
    lDeformer->SetCacheSet("set");
    lDeformer->SetActive(false);
    EXPECT_EQ(lDeformer->GetCacheChannel(), KString("points"));
    EXPECT_EQ(lDeformer->GetCacheSet(), KString("set"));
    EXPECT_FALSE(lDeformer->IsActive());
    // A null text is accepted and empties the property, so it also wipes the default name of the
    // cache set.
    lDeformer->SetCacheChannel(nullptr);
    lDeformer->SetCacheSet(nullptr);
    EXPECT_EQ(lDeformer->GetCacheChannel(), KString());
    EXPECT_EQ(lDeformer->GetCacheSet(), KString());
}

TEST_F(PqxVertexCacheDeformer, ASecondCacheReplacesTheFirstAndRemoveCachesLeavesNone)
{
    KPqxVertexCacheDeformer *lDeformer = KPqxVertexCacheDeformer::Create(mManager, "deformer");
    KPqxCache *lFirst = KPqxCache::Create(mManager, "first");
    KPqxCache *lSecond = KPqxCache::Create(mManager, "second");
    lDeformer->SetCache(lFirst);
    // Null is ignored here rather than disconnecting the cache; RemoveCaches is the call for that.
    lDeformer->SetCache(nullptr);
    EXPECT_EQ(lDeformer->GetCache(), lFirst);
    lDeformer->SetCache(lSecond);
    EXPECT_EQ(lDeformer->GetCache(), lSecond);
    // The old cache has to be disconnected, not just hidden behind the new one.
    EXPECT_FALSE(lDeformer->RootProperty.IsConnectedSrcObject(lFirst));

    // A direct connection bypasses the replacement in SetCache, so the deformer now has two caches
    // and RemoveCaches must take away both.
    ASSERT_TRUE(lDeformer->RootProperty.ConnectSrcObject(lFirst));
    ASSERT_EQ(lDeformer->RootProperty.GetSrcObjectCount<KPqxCache>(), 2);
    // Other sources stay.
    KPqxObject *lOther = KPqxObject::Create(mManager, "other");
    ASSERT_TRUE(lDeformer->RootProperty.ConnectSrcObject(lOther));
    lDeformer->RemoveCaches();
    EXPECT_EQ(lDeformer->RootProperty.GetSrcObjectCount<KPqxCache>(), 0);
    EXPECT_EQ(lDeformer->GetCache(), nullptr);
    EXPECT_TRUE(lDeformer->RootProperty.IsConnectedSrcObject(lOther));
}

TEST_F(PqxVertexCacheDeformer, ACopyConnectsTheSameCache)
{
    KPqxVertexCacheDeformer *lSource = KPqxVertexCacheDeformer::Create(mManager, "source");
    KPqxCache *lCache = KPqxCache::Create(mManager, "shared");
    lSource->SetCache(lCache);
    lSource->SetCacheChannel("points");
    lSource->SetCacheSet("set");
    lSource->SetActive(false);
    KPqxVertexCacheDeformer *lCopy = KPqxVertexCacheDeformer::Create(mManager, "copy");
    // The copy starts with a cache of its own, so the count of 1 below proves that Copy replaced
    // it instead of adding a second.
    lCopy->SetCache(KPqxCache::Create(mManager, "own"));
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetCache(), lCache);
    EXPECT_EQ(lCopy->RootProperty.GetSrcObjectCount<KPqxCache>(), 1);
    // Sharing the cache must not take it away from the source.
    EXPECT_EQ(lSource->GetCache(), lCache);
    EXPECT_EQ(lCopy->GetCacheChannel(), KString("points"));
    EXPECT_EQ(lCopy->GetCacheSet(), KString("set"));
    EXPECT_FALSE(lCopy->IsActive());
}

} // namespace pqx_vertex_cache_deformer_test
