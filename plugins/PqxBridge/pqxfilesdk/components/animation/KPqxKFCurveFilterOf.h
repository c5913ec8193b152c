#pragma once
/// \file KPqxKFCurveFilterOf.h
/// What every concrete curve filter object does alike. `KPqxKFCurveFilterForward` owns one
/// filter of the curve library, made by its constructor in SDK memory and released by its
/// `Destruct`, and forwards the filter interface of `KPqxKFCurveFilter` to it. Without a filter
/// (its allocation failed) every operation answers as the base class does. `KPqxKFCurveFilterOf`
/// adds the pair that gives the filter's last error code and text.

#include "animation/KFCurveFilter.h"
#include "animation/KPqxKFCurveFilter.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

template <typename Self, typename Filter>
class KPqxKFCurveFilterForward : public KPqxObjectOf<Self, KPqxKFCurveFilter>
{
public:
    KPqxKFCurveFilterForward(KPqxSdkManager *pManager, const char *pName)
        : KPqxObjectOf<Self, KPqxKFCurveFilter>(pManager, pName)
        , mFilter(KPqxNew<Filter>())
    {
    }

    const char *GetName() const override { return mFilter ? mFilter->GetName() : nullptr; }
    const KTime &GetStartTime() const override { return mFilter ? mFilter->GetStartTime() : this->GetZeroTime(); }
    void SetStartTime(const KTime &pTime) override
    {
        if (mFilter)
            mFilter->SetStartTime(pTime);
    }
    const KTime &GetStopTime() const override { return mFilter ? mFilter->GetStopTime() : this->GetZeroTime(); }
    void SetStopTime(const KTime &pTime) override
    {
        if (mFilter)
            mFilter->SetStopTime(pTime);
    }
    int GetStartKey(KPqxAnimCurve *pCurve) const override { return this->StartKeyOf(mFilter, pCurve); }
    int GetStopKey(KPqxAnimCurve *pCurve) const override { return this->StopKeyOf(mFilter, pCurve); }

    bool NeedApply(KPqxAnimCurve *pCurve) override { return this->NeedApplyToCurve(mFilter, pCurve); }
    bool NeedApply(KPqxAnimCurve **pCurves, int pCount) override
    {
        return this->NeedApplyToCurveArray(mFilter, pCurves, pCount);
    }
    bool NeedApply(KPqxAnimCurveNode *pNode) override { return this->NeedApplyToCurveNode(mFilter, pNode); }
    using KPqxKFCurveFilter::NeedApply;
    bool Apply(KPqxAnimCurve *pCurve) override { return this->ApplyToCurve(mFilter, pCurve); }
    bool Apply(KPqxAnimCurve **pCurves, int pCount) override
    {
        return this->ApplyToCurveArray(mFilter, pCurves, pCount);
    }
    bool Apply(KPqxAnimCurveNode *pNode) override { return this->ApplyToCurveNode(mFilter, pNode); }
    using KPqxKFCurveFilter::Apply;

    void Reset() override
    {
        if (mFilter)
            mFilter->Reset();
    }
    KPqxError *GetError() override { return mFilter ? &mFilter->GetError() : nullptr; }

protected:
    /// The filter goes first, then the object base with the same flags.
    void Destruct(bool pRecursive, bool pDependents) override
    {
        KPqxDelete(mFilter);
        mFilter = nullptr;
        KPqxObjectOf<Self, KPqxKFCurveFilter>::Destruct(pRecursive, pDependents);
    }

    /// Null when it could not be allocated.
    Filter *mFilter;
};

template <typename Self, typename Filter>
class KPqxKFCurveFilterOf : public KPqxKFCurveFilterForward<Self, Filter>
{
public:
    using KPqxKFCurveFilterForward<Self, Filter>::KPqxKFCurveFilterForward;

    /// The filter's last error code and text; −1 and null without a filter. The const pair of
    /// the base stays at −1 and null.
    using KPqxKFCurveFilter::GetLastErrorID;
    using KPqxKFCurveFilter::GetLastErrorString;
    virtual int GetLastErrorID() { return this->mFilter ? this->mFilter->GetLastErrorID() : -1; }
    virtual const char *GetLastErrorString() { return this->mFilter ? this->mFilter->GetLastErrorString() : nullptr; }
};

} // namespace pqxsdk_2012_0
