// The criteria that need nothing of objects: properties that are not roots, negation and
// combination.
#include "system/KPqxCriteria.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyHandle.h"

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

} // namespace

void KPqxCriteria::Release()
{
    if (--mRefCount == 0)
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
