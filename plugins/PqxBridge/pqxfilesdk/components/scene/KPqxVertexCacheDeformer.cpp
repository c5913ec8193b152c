/*
 * Builds the deformer's three properties and manages its link to a cache, which is held as a
 * source object connection on the root property rather than in a member. Setting, finding and
 * removing a cache all work on that connection, so no second record has to be kept in step.
 * Copying shares the cache object with the source deformer.
 */
#include "scene/KPqxVertexCacheDeformer.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxCache.h"

namespace pqxsdk_2012_0 {

KPqxVertexCacheDeformer::KPqxVertexCacheDeformer(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxVertexCacheDeformer::~KPqxVertexCacheDeformer() = default;

KStringList KPqxVertexCacheDeformer::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Deformer");
    return lFlags;
}

bool KPqxVertexCacheDeformer::ConstructProperties(bool pForceSet)
{
    KPqxDeformer::ConstructProperties(pForceSet);
    ChannelName = KPqxProperty::CreateOnObject(this, DTKString, "ChannelName", "", true);
    bool lFound = false;
    Active = KPqxProperty::CreateOnObject(this, DTBool, "Active", "", true, &lFound);
    // An existing value survives unless the caller forces defaults; otherwise only a newly created
    // property is set to true.
    if (pForceSet || !lFound)
        Active.Set(true, false);
    CacheSet = KPqxProperty::CreateOnObject(this, DTKString, "CacheSet", "", true, &lFound);
    if (pForceSet || !lFound)
        CacheSet.Set(KString("PqxCacheExport"), false);
    return true;
}

KPqxObject &KPqxVertexCacheDeformer::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxDeformer::Copy(pOther);
    const KPqxVertexCacheDeformer &lOther = static_cast<const KPqxVertexCacheDeformer &>(pOther);
    Active.Set(lOther.IsActive());
    ChannelName.Set(lOther.GetCacheChannel());
    // A source without a cache passes null here, which leaves this deformer's present connection
    // in place.
    SetCache(lOther.GetCache());
    CacheSet.Set(lOther.GetCacheSet());
    return *this;
}

void KPqxVertexCacheDeformer::SetCache(KPqxCache *pCache)
{
    if (!pCache)
        return;
    // Disconnecting comes first, or an older cache could stay at index 0 and GetCache would return
    // it.
    RemoveCaches();
    RootProperty.ConnectSrcObject(pCache, 0);
}

KPqxCache *KPqxVertexCacheDeformer::GetCache() const
{
    return RootProperty.GetSrcObject<KPqxCache>(0);
}

void KPqxVertexCacheDeformer::RemoveCaches()
{
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxCache::ClassId);
}

void KPqxVertexCacheDeformer::SetCacheChannel(const char *pName)
{
    ChannelName.Set(KString(pName ? pName : ""));
}

void KPqxVertexCacheDeformer::SetCacheSet(const char *pName)
{
    CacheSet.Set(KString(pName ? pName : ""));
}

} // namespace pqxsdk_2012_0
