// The criteria that need nothing of objects: properties that are not roots, negation and
// combination.
#include "system/KPqxCriteria.h"

#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyHandle.h"

#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

class IsPropertyCriteria final : public KPqxCriteria
{
public:
    bool IsValid(const KPqxPropertyHandle &pProperty) const override
    {
        return !pProperty.GetPage() || pProperty.GetId() != 0;
    }
    bool IsEqual(const KPqxCriteria &pOther) const override
    {
        return dynamic_cast<const IsPropertyCriteria *>(&pOther) != nullptr;
    }
};

class NotCriteria final : public KPqxCriteria
{
public:
    explicit NotCriteria(KPqxCriteria *pOperand)
        : mOperand(pOperand)
    {
        mOperand->AddRef();
    }
    ~NotCriteria() override { mOperand->Release(); }
    bool IsValid(const KPqxPropertyHandle &pProperty) const override { return !mOperand->IsValid(pProperty); }
    bool IsEqual(const KPqxCriteria &pOther) const override
    {
        const auto *lOther = dynamic_cast<const NotCriteria *>(&pOther);
        return lOther && mOperand->IsEqual(*lOther->mOperand);
    }

private:
    KPqxCriteria *mOperand;
};

class CombineCriteria final : public KPqxCriteria
{
public:
    CombineCriteria(KPqxCriteria *pA, int pOperator, KPqxCriteria *pB)
        : mA(pA)
        , mB(pB)
        , mAnd(pOperator == 0)
    {
        mA->AddRef();
        mB->AddRef();
    }
    ~CombineCriteria() override
    {
        mA->Release();
        mB->Release();
    }
    bool IsValid(const KPqxPropertyHandle &pProperty) const override
    {
        return mAnd ? mA->IsValid(pProperty) && mB->IsValid(pProperty)
                    : mA->IsValid(pProperty) || mB->IsValid(pProperty);
    }
    bool IsEqual(const KPqxCriteria &pOther) const override
    {
        const auto *lOther = dynamic_cast<const CombineCriteria *>(&pOther);
        return lOther && mAnd == lOther->mAnd && mA->IsEqual(*lOther->mA) && mB->IsEqual(*lOther->mB);
    }

private:
    KPqxCriteria *mA;
    KPqxCriteria *mB;
    bool mAnd;
};

/// A root property of an object of the class (exactly the class when strict).
class ObjectTypeCriteria final : public KPqxCriteria
{
public:
    ObjectTypeCriteria(const KPqxClassId &pClassId, bool pStrict)
        : mClassId(pClassId)
        , mStrict(pStrict)
    {
    }
    bool IsValid(const KPqxPropertyHandle &pProperty) const override
    {
        if (!mStrict)
            return KPqxIsRootOfClass(pProperty, mClassId);
        if (!pProperty.GetPage() || pProperty.GetId() != 0)
            return false;
        const KPqxObject *lObject = pProperty.GetPqxObject();
        if (!lObject)
            return false;
        return !mClassId.IsValid() || lObject->GetRuntimeClassId() == mClassId;
    }
    bool IsEqual(const KPqxCriteria &pOther) const override
    {
        const auto *lOther = dynamic_cast<const ObjectTypeCriteria *>(&pOther);
        return lOther && lOther->mClassId == mClassId && lOther->mStrict == mStrict;
    }
    /// The class record of the subclass test of a class.
    const void *GetViewKey() const override { return mStrict ? nullptr : mClassId.GetInfo(); }

private:
    KPqxClassId mClassId;
    bool mStrict;
};

struct CachedCriteria
{
    const KPqxClassInfo *mClass;
    KPqxCriteria *mCriteria;
};

struct CacheOrder
{
    int operator()(const CachedCriteria &a, const CachedCriteria &b) const
    {
        return a.mClass < b.mClass ? -1 : a.mClass > b.mClass ? 1 : 0;
    }
};

using CriteriaCache = KPqxRedBlackTree<CachedCriteria, CacheOrder>;

CriteriaCache &Cache()
{
    static CriteriaCache s_cCache;
    return s_cCache;
}

// The cache is asked by the objects of every manager, on whichever thread each is used.
constinit std::mutex s_cCacheLock;

} // namespace

bool KPqxIsRootOfClass(const KPqxPropertyHandle &pProperty, const KPqxClassId &pClassId)
{
    if (!pProperty.GetPage() || pProperty.GetId() != 0)
        return false;
    const KPqxObject *lObject = pProperty.GetPqxObject();
    return lObject && (!pClassId.IsValid() || lObject->IsRuntime(pClassId));
}

KPqxCriteria *KPqxCriteria::NewObjectType(const KPqxClassId &pClassId)
{
    const std::lock_guard lLock(s_cCacheLock);
    CriteriaCache &lCache = Cache();
    const CachedCriteria lKey{pClassId.GetInfo(), nullptr};
    if (auto *lRecord = lCache.Find(lKey)) {
        lRecord->GetValue().mCriteria->AddRef();
        return lRecord->GetValue().mCriteria;
    }
    KPqxCriteria *lCriteria = KPqxNew<ObjectTypeCriteria>(pClassId, false);
    if (!lCriteria)
        return nullptr;
    // The cache holds one reference; the caller gets another.
    if (lCache.Insert(CachedCriteria{pClassId.GetInfo(), lCriteria}).mSecond)
        lCriteria->AddRef();
    return lCriteria;
}

KPqxCriteria *KPqxCriteria::NewObjectTypeStrict(const KPqxClassId &pClassId)
{
    return KPqxNew<ObjectTypeCriteria>(pClassId, true);
}

void KPqxCriteriaCacheClear()
{
    const std::lock_guard lLock(s_cCacheLock);
    CriteriaCache &lCache = Cache();
    for (auto *lRecord = lCache.Minimum(); lRecord; lRecord = CriteriaCache::Successor(lRecord))
        lRecord->GetValue().mCriteria->Release();
    lCache.Clear();
}

void KPqxCriteriaCacheRemove(const KPqxClassId &pClassId)
{
    const std::lock_guard lLock(s_cCacheLock);
    CriteriaCache &lCache = Cache();
    const CachedCriteria lKey{pClassId.GetInfo(), nullptr};
    if (auto *lRecord = lCache.Find(lKey)) {
        lRecord->GetValue().mCriteria->Release();
        lCache.Remove(lKey);
    }
}

void KPqxCriteria::Release()
{
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        KPqxDelete(this);
}

KPqxCriteria *KPqxCriteria::NewIsProperty()
{
    return KPqxNew<IsPropertyCriteria>();
}

KPqxCriteria *KPqxCriteria::NewNot(KPqxCriteria *pCriteria)
{
    return pCriteria ? KPqxNew<NotCriteria>(pCriteria) : nullptr;
}

KPqxCriteria *KPqxCriteria::NewCombine(KPqxCriteria *pA, int pOperator, KPqxCriteria *pB)
{
    return pA && pB ? KPqxNew<CombineCriteria>(pA, pOperator, pB) : nullptr;
}

} // namespace pqxsdk_2012_0
