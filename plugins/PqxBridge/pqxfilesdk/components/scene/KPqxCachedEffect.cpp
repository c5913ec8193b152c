/*
 * Ties a node attribute to the cache its content plays from, keeping the link as an object
 * connection on RootProperty instead of a pointer member. GetCache reads that connection back, and
 * Copy passes it through SetCache, so both effects share one cache object.
 */
#include "scene/KPqxCachedEffect.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxPropertyRows.h"

namespace pqxsdk_2012_0 {

namespace {

const KPqxPropertyRow s_oCachedEffectCategoryRow = {"Category", &DTEnum, {3}, 0, nullptr};

} // namespace

KPqxCachedEffect::KPqxCachedEffect(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxCachedEffect::~KPqxCachedEffect() = default;

const char *KPqxCachedEffect::GetTypeName() const
{
    return GetObjectFlags(eLeftOutByWriters) ? "Null" : "CachedEffect";
}

KStringList KPqxCachedEffect::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add(GetObjectFlags(eLeftOutByWriters) ? "Null" : "Cached_Effect");
    return lFlags;
}

bool KPqxCachedEffect::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    KPqxDefinePropertyRow(this, Category, s_oCachedEffectCategoryRow, pForceSet);
    return true;
}

KPqxObject &KPqxCachedEffect::Copy(const KPqxObject &pOther)
{
    // Must come before the static_cast below, which checks nothing itself.
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    const KPqxCachedEffect &lOther = static_cast<const KPqxCachedEffect &>(pOther);
    SetCache(lOther.GetCache(), lOther.GetCategory());
    return *this;
}

void KPqxCachedEffect::SetCache(KPqxCache *pCache, int pCategory)
{
    Category.Set(pCategory);
    if (!pCache)
        return;
    // Earlier caches go first, so that the new one is what GetCache finds at index 0.
    if (RootProperty.GetSrcObjectCount<KPqxCache>() > 0)
        RootProperty.DisconnectAllSrcObjectOfClass(KPqxCache::ClassId);
    RootProperty.ConnectSrcObject(pCache, 0);
}

KPqxCache *KPqxCachedEffect::GetCache() const
{
    return RootProperty.GetSrcObject<KPqxCache>(0);
}

} // namespace pqxsdk_2012_0
