#pragma once
/// \file KPqxCachedEffect.h
/// The node attribute of a node whose content plays back from a cache: the cache is its first
/// source object of the cache class, and "Category" a plain number for the kind of effect.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxCache;

class KPqxCachedEffect : public KPqxObjectOf<KPqxCachedEffect, KPqxNodeAttribute>
{
public:
    KPqxCachedEffect(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eCachedEffect; }
    /// "Null" while object flag bit 1 is set, else "CachedEffect".
    const char *GetTypeName() const override;
    /// "Null" under the same condition, else "Cached_Effect".
    KStringList GetTypeFlags() const override;
    /// The node attribute's step, then "Category" (an enumeration without entries, 3).
    bool ConstructProperties(bool pForceSet) override;
    /// The object copy from another effect, then its category and its cache (the same object).
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Sets the category; a cache then becomes the only one connected. A null cache leaves the
    /// connected caches as they are.
    void SetCache(KPqxCache *pCache, int pCategory);
    /// The first connected cache, or null.
    KPqxCache *GetCache() const;
    int GetCategory() const { return Category.Get(); }

    KPqxTypedProperty<int, ePqxEnum> Category;

protected:
    ~KPqxCachedEffect() override;
    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
