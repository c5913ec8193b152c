#pragma once
/// \file KPqxCriteria.h
/// Filters of connections: reference-counted tests of a property, handed around as one
/// pointer. A new criteria holds one reference; `Release` drops one and ends the criteria with
/// the last. Criteria are equal when they test the same thing (the same kind with equal
/// operands), so that equal filters made by separate requests can share one filtered view.
/// The references are counted atomically: the criteria of a class is shared by the objects of
/// every manager, on whichever thread each is used.

#include <atomic>

namespace pqxsdk_2012_0 {

class KPqxClassId;
class KPqxPropertyHandle;

class KPqxCriteria
{
public:
    KPqxCriteria(const KPqxCriteria &) = delete;
    KPqxCriteria &operator=(const KPqxCriteria &) = delete;

    /// Matches a root property whose object's run-time class is the class or derives from it
    /// (any object for the empty class id). One criteria per class for the whole process: each
    /// request answers it with one more reference.
    static KPqxCriteria *NewObjectType(const KPqxClassId &pClassId);
    /// Matches a root property whose object's run-time class is exactly the class.
    static KPqxCriteria *NewObjectTypeStrict(const KPqxClassId &pClassId);
    /// Matches every property that is not a root property (no page, or an id other than 0).
    static KPqxCriteria *NewIsProperty();
    /// Matches what the operand refuses; holds one more reference on it.
    static KPqxCriteria *NewNot(KPqxCriteria *pCriteria);
    /// Operator 0: both match (B is not tested when A fails); any other: either matches. Holds
    /// one more reference on each operand.
    static KPqxCriteria *NewCombine(KPqxCriteria *pA, int pOperator, KPqxCriteria *pB);

    void AddRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int GetRefCount() const { return mRefCount.load(std::memory_order_relaxed); }

    virtual bool IsValid(const KPqxPropertyHandle &pProperty) const = 0;
    /// Whether the other criteria tests the same thing.
    virtual bool IsEqual(const KPqxCriteria &pOther) const = 0;
    /// A key shared by every criteria that tests the same thing and by no other, so that a
    /// filtered view is found again without building a criteria; null for criteria without one.
    virtual const void *GetViewKey() const { return nullptr; }

    /// Criteria end through `Release` only.
    virtual ~KPqxCriteria() = default;

protected:
    KPqxCriteria() = default;

private:
    std::atomic<int> mRefCount{1};
};

/// The test of `NewObjectType`: a root property whose object's run-time class is the class or
/// derives from it (any object for the empty class id).
bool KPqxIsRootOfClass(const KPqxPropertyHandle &pProperty, const KPqxClassId &pClassId);

/// Releases a reference a callee was handed, when the callee returns.
class KPqxCriteriaRelease
{
public:
    explicit KPqxCriteriaRelease(KPqxCriteria *pCriteria)
        : mCriteria(pCriteria)
    {
    }
    KPqxCriteriaRelease(const KPqxCriteriaRelease &) = delete;
    KPqxCriteriaRelease &operator=(const KPqxCriteriaRelease &) = delete;
    ~KPqxCriteriaRelease()
    {
        if (mCriteria)
            mCriteria->Release();
    }

private:
    KPqxCriteria *mCriteria;
};

/// Empties the process-wide criteria of classes (their holders' references are dropped; what
/// callers still hold stays theirs to release).
void KPqxCriteriaCacheClear();
/// Drops the class's entry, as its class goes away.
void KPqxCriteriaCacheRemove(const KPqxClassId &pClassId);

} // namespace pqxsdk_2012_0
