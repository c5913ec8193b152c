#pragma once
/// \file KPqxCurveFilters.h
/// The curve filter objects: the base `KPqxKFCurveFilter` and one class for each filter of the
/// curve library, with plain accessors of the filter's settings. Without a filter (its
/// allocation failed) the getters answer 0, false or the zero time and the setters do nothing.

#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterKeyReducer.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveFilterResample.h"
#include "animation/KFCurveFilterScale.h"
#include "animation/KFCurveFilterTSS.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KPqxKFCurveFilter.h"
#include "animation/KPqxKFCurveFilterMatrixConverter.h"
#include "animation/KPqxKFCurveFilterOf.h"

namespace pqxsdk_2012_0 {

class KPqxKFCurveFilterKeyReducer
    : public KPqxKFCurveFilterOf<KPqxKFCurveFilterKeyReducer, KFCurveFilterKeyReducer>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// The allowed fitting error.
    double GetPrecision() const { return mFilter ? mFilter->GetPrecision() : 0.0; }
    void SetPrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetPrecision(pPrecision);
    }
    /// Synchronise the keys of a node's channels after reducing.
    bool GetKeySync() const { return mFilter && mFilter->GetKeySync(); }
    void SetKeySync(bool pOn)
    {
        if (mFilter)
            mFilter->SetKeySync(pOn);
    }
};

class KPqxKFCurveFilterConstantKeyReducer
    : public KPqxKFCurveFilterOf<KPqxKFCurveFilterConstantKeyReducer, KFCurveFilterConstantKeyReducer>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// How far the values around a key may differ from its value for the key to count as
    /// constant.
    double GetValuePrecision() const { return mFilter ? mFilter->GetValueTolerance() : 0.0; }
    void SetValuePrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetValueTolerance(pPrecision);
    }
    /// The stored precision is the value precision under its older name.
    double GetStoredPrecision() const { return GetValuePrecision(); }
    void SetStoredPrecision(double pPrecision) { SetValuePrecision(pPrecision); }
    /// The value precisions of translation, rotation, scaling and every other channel.
    void SetTranslationPrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetTranslationTolerance(pPrecision);
    }
    void SetRotationPrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetRotationTolerance(pPrecision);
    }
    void SetScalingPrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetScalingTolerance(pPrecision);
    }
    void SetOtherPrecision(double pPrecision)
    {
        if (mFilter)
            mFilter->SetDefaultTolerance(pPrecision);
    }
    bool GetKeepFirstAndLastKeys() const { return mFilter && mFilter->GetKeepFirstAndLastKeys(); }
    void SetKeepFirstAndLastKeys(bool pOn)
    {
        if (mFilter)
            mFilter->SetKeepFirstAndLastKeys(pOn);
    }
    bool GetKeepOneKey() const { return mFilter && mFilter->GetKeepOneKey(); }
    void SetKeepOneKey(bool pOn)
    {
        if (mFilter)
            mFilter->SetKeepOneKey(pOn);
    }
    /// A cubic key counts as flat only with auto tangents of zero slopes.
    void SetAutoTangentsOnly(bool pOn)
    {
        if (mFilter)
            mFilter->SetPureAutoKeysOnly(pOn);
    }
};

class KPqxKFCurveFilterResample : public KPqxKFCurveFilterOf<KPqxKFCurveFilterResample, KFCurveFilterResample>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// Move the first sample up to the next multiple of the period.
    bool GetAlignToPeriod() const { return mFilter && mFilter->GetAlignToPeriod(); }
    void SetAlignToPeriod(bool pOn)
    {
        if (mFilter)
            mFilter->SetAlignToPeriod(pOn);
    }
    /// The sampling period, at least one time unit.
    const KTime &GetPeriod() const { return mFilter ? mFilter->GetPeriod() : GetZeroTime(); }
    void SetPeriod(const KTime &pPeriod)
    {
        if (mFilter)
            mFilter->SetPeriod(pPeriod);
    }
    /// Each new key takes the interpolation and tangent mode of the source at its time.
    bool GetKeepKeyTypes() const { return mFilter && mFilter->GetKeepKeyKinds(); }
    void SetKeepKeyTypes(bool pOn)
    {
        if (mFilter)
            mFilter->SetKeepKeyKinds(pOn);
    }
};

class KPqxKFCurveFilterUnroll : public KPqxKFCurveFilterOf<KPqxKFCurveFilterUnroll, KFCurveFilterUnroll>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// Rotation filters work on the curves of one rotation, never on a whole stack: false.
    bool NeedApply(KPqxAnimStack *) override { return false; }
    bool Apply(KPqxAnimStack *) override { return false; }
    using KPqxKFCurveFilterOf::Apply;
    using KPqxKFCurveFilterOf::NeedApply;

    /// The value the unroll test must reach, used only with the threshold flag.
    double GetThreshold() const { return mFilter ? mFilter->GetPrecision() : 0.0; }
    void SetThreshold(double pThreshold)
    {
        if (mFilter)
            mFilter->SetPrecision(pThreshold);
    }
    bool GetUseThreshold() const { return mFilter && mFilter->GetCheckPathQuality(); }
    void SetUseThreshold(bool pOn)
    {
        if (mFilter)
            mFilter->SetCheckPathQuality(pOn);
    }
    void SetRotationOrder(int pOrder)
    {
        if (mFilter)
            mFilter->SetRotationOrder(pOrder);
    }
};

class KPqxKFCurveFilterGimbleKiller
    : public KPqxKFCurveFilterOf<KPqxKFCurveFilterGimbleKiller, KFCurveFilterGimbleKiller>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// As the unroll filter: false for a whole stack.
    bool NeedApply(KPqxAnimStack *) override { return false; }
    bool Apply(KPqxAnimStack *) override { return false; }
    using KPqxKFCurveFilterOf::Apply;
    using KPqxKFCurveFilterOf::NeedApply;

    /// Synchronise the keys of the three rotation curves first.
    bool GetKeySync() const { return mFilter && mFilter->GetKeySync(); }
    void SetKeySync(bool pOn)
    {
        if (mFilter)
            mFilter->SetKeySync(pOn);
    }
};

class KPqxKFCurveFilterTSS : public KPqxKFCurveFilterOf<KPqxKFCurveFilterTSS, KFCurveFilterTSS>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    const KTime &GetShift() const { return mFilter ? mFilter->GetShift() : GetZeroTime(); }
    void SetShift(const KTime &pShift)
    {
        if (mFilter)
            mFilter->SetShift(pShift);
    }
    double GetScale() const { return mFilter ? mFilter->GetScale() : 0.0; }
    void SetScale(double pScale)
    {
        if (mFilter)
            mFilter->SetScale(pScale);
    }
};

class KPqxKFCurveFilterKeySync : public KPqxKFCurveFilterOf<KPqxKFCurveFilterKeySync, KFCurveFilterKeySync>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;
};

class KPqxKFCurveFilterScale : public KPqxKFCurveFilterOf<KPqxKFCurveFilterScale, KFCurveFilterScale>
{
public:
    using KPqxKFCurveFilterOf::KPqxKFCurveFilterOf;

    /// The value factor, kept by the filter as a double.
    float GetScale() const { return mFilter ? float(mFilter->GetScaleFactor()) : 0.0f; }
    void SetScale(float pScale)
    {
        if (mFilter)
            mFilter->SetScaleFactor(pScale);
    }
};

} // namespace pqxsdk_2012_0
