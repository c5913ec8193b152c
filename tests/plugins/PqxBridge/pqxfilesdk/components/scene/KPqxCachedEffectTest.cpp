// The cached effect: its category, the one cache it plays, its names by object flag and its copy.
#include "scene/KPqxCachedEffect.h"

#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxCache.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_cached_effect_test {

// Gives the tests caches made in the same manager as the effects, and a check for the type flag.
// The cache an effect plays is a source connection on its RootProperty, so tests can set it
// through SetCache or by connecting directly.
class PqxCachedEffect : public ManagedObjects
{
protected:
    KPqxCache *Cache(const char *pName) { return KPqxCache::Create(mManager, pName); }
    // A count other than one is a failure but does not end the test. An empty list yields "" so
    // that index 0 is not read, and returning a std::string keeps the text alive after the local
    // list is gone.
    static std::string OnlyFlag(const KPqxObject *pObject)
    {
        const KStringList lFlags = pObject->GetTypeFlags();
        EXPECT_EQ(lFlags.GetCount(), 1);
        return lFlags.GetCount() ? lFlags.GetStringAt(0) : "";
    }
};

TEST_F(PqxCachedEffect, ANewEffectHasCategoryThreeAndNoCache)
{
    // The second effect must show the same property table as the first, so the defaults have to
    // hold for later objects as well.
    for (const char *lName : {"first", "second"}) {
        SCOPED_TRACE(lName);
        KPqxCachedEffect *lEffect = KPqxCachedEffect::Create(mManager, lName);
        ASSERT_NE(lEffect, nullptr);
        ExpectPropertyTable(lEffect, "Color|Color|0.8,0.8,0.8|-|\nCategory|Enum|3|-|");
        EXPECT_EQ(lEffect->GetCategory(), 3);
        EXPECT_EQ(lEffect->GetCache(), nullptr);
        EXPECT_EQ(lEffect->GetAttributeType(), 20);
        EXPECT_STREQ(lEffect->GetTypeName(), "CachedEffect");
        EXPECT_EQ(OnlyFlag(lEffect), "Cached_Effect");
    }
}

TEST_F(PqxCachedEffect, ObjectFlagOneNamesItNull)
{
    KPqxCachedEffect *lEffect = KPqxCachedEffect::Create(mManager, "effect");
    // Flag 2 is a control: setting it leaves the name alone, so the change below belongs to flag
    // 1. Clearing flag 1 brings the old type flag back, which means the name is worked out from
    // the flags at each call.
    lEffect->SetObjectFlags(2, true);
    EXPECT_STREQ(lEffect->GetTypeName(), "CachedEffect");
    lEffect->SetObjectFlags(1, true);
    EXPECT_STREQ(lEffect->GetTypeName(), "Null");
    EXPECT_EQ(OnlyFlag(lEffect), "Null");
    lEffect->SetObjectFlags(1, false);
    EXPECT_EQ(OnlyFlag(lEffect), "Cached_Effect");
}

TEST_F(PqxCachedEffect, SetCacheLeavesOnlyTheGivenCacheAndANullCacheSetsTheCategoryOnly)
{
    KPqxCachedEffect *lEffect = KPqxCachedEffect::Create(mManager, "effect");
    KPqxCache *a = Cache("A");
    KPqxCache *b = Cache("B");
    KPqxCache *c = Cache("C");
    // Direct connections get two caches onto the effect at once, a state that SetCache with a
    // cache does not leave behind. GetCache then returns the one connected first.
    ASSERT_TRUE(lEffect->RootProperty.ConnectSrcObject(a));
    ASSERT_TRUE(lEffect->RootProperty.ConnectSrcObject(c));
    lEffect->SetCache(nullptr, 1);
    EXPECT_EQ(lEffect->GetCategory(), 1);
    EXPECT_EQ(lEffect->RootProperty.GetSrcObjectCount<KPqxCache>(), 2);
    EXPECT_EQ(lEffect->GetCache(), a);

    // Both earlier caches are disconnected, not just the one GetCache returned. The checks from
    // the cache side confirm that neither end keeps the link.
    lEffect->SetCache(b, 0);
    EXPECT_EQ(lEffect->GetCategory(), 0);
    ASSERT_EQ(lEffect->RootProperty.GetSrcObjectCount<KPqxCache>(), 1);
    EXPECT_EQ(lEffect->GetCache(), b);
    EXPECT_FALSE(a->RootProperty.IsConnectedDstObject(lEffect));
    EXPECT_FALSE(c->RootProperty.IsConnectedDstObject(lEffect));
}

TEST_F(PqxCachedEffect, ACopyPlaysTheSameCache)
{
    KPqxCachedEffect *lSource = KPqxCachedEffect::Create(mManager, "source");
    KPqxCache *lCache = Cache("shared");
    lSource->SetCache(lCache, 5);
    KPqxCachedEffect *lCopy = KPqxCachedEffect::Create(mManager, "copy");
    // The copy starts with a cache and category of its own, so the checks show replacement: one
    // connection remains afterwards, and it is the source's cache object itself, not a duplicate.
    lCopy->SetCache(Cache("own"), 3);
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetCache(), lCache);
    EXPECT_EQ(lCopy->RootProperty.GetSrcObjectCount<KPqxCache>(), 1);
    EXPECT_EQ(lCopy->GetCategory(), 5);
    EXPECT_EQ(lSource->GetCache(), lCache);

    // A source without a cache leaves the copy's cache.
    KPqxCachedEffect *lEmpty = KPqxCachedEffect::Create(mManager, "empty");
    // The category is still taken over, going from 5 to the default 3, while the cache stays.
    // After this copy the two no longer come from the same source.
    lCopy->Copy(*lEmpty);
    EXPECT_EQ(lCopy->GetCache(), lCache);
    EXPECT_EQ(lCopy->GetCategory(), 3);
}

} // namespace pqx_cached_effect_test
