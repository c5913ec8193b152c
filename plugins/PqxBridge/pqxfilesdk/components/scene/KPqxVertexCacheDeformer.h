#pragma once
/// \file KPqxVertexCacheDeformer.h
/// The deformer that drives a geometry's control points from one channel of a point cache; the
/// cache is its first source object of the cache class, and the deformation can be switched off.

#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxCache;

class KPqxVertexCacheDeformer : public KPqxObjectOf<KPqxVertexCacheDeformer, KPqxDeformer>
{
public:
    KPqxVertexCacheDeformer(KPqxSdkManager *pManager, const char *pName);

    EDeformerType GetDeformerType() const override { return eVertexCache; }
    KStringList GetTypeFlags() const override;
    /// "ChannelName" (left empty), "Active" true and "CacheSet" "PqxCacheExport".
    bool ConstructProperties(bool pForceSet) override;
    /// The object copy from another deformer, then its switch, channel, cache (the same object,
    /// when it has one) and cache set.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The cache becomes the only one connected; null changes nothing.
    void SetCache(KPqxCache *pCache);
    /// The first connected cache, or null.
    KPqxCache *GetCache() const;
    /// Disconnects every cache.
    void RemoveCaches();

    /// Null stores the empty text.
    void SetCacheChannel(const char *pName);
    KString GetCacheChannel() const { return ChannelName.Get(); }
    /// Null stores the empty text.
    void SetCacheSet(const char *pName);
    KString GetCacheSet() const { return CacheSet.Get(); }
    void SetActive(bool pActive) { Active.Set(pActive); }
    bool IsActive() const { return Active.Get(); }

    KPqxTypedProperty<bool, ePqxBool> Active;
    KPqxTypedProperty<KString, ePqxString> ChannelName;
    KPqxTypedProperty<KString, ePqxString> CacheSet;

protected:
    ~KPqxVertexCacheDeformer() override;
    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
