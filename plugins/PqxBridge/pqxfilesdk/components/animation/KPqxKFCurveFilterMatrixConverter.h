#pragma once
/// \file KPqxKFCurveFilterMatrixConverter.h
/// The matrix converter's filter object. It converts the translation, rotation and scaling
/// curve nodes of one transform together: single curve nodes keep the base answers, and whole
/// stacks are refused. After the filter interface come its own slots: `NeedApply` on the
/// transform triple, `GetLastErrorID`, `GetLastErrorString`, `Apply` on the transform triple.

#include "animation/KFCurveFilterMatrixConverter.h"
#include "animation/KPqxKFCurveFilterOf.h"

namespace pqxsdk_2012_0 {

class KPqxKFCurveFilterMatrixConverter
    : public KPqxKFCurveFilterForward<KPqxKFCurveFilterMatrixConverter, KFCurveFilterMatrixConverter>
{
public:
    using KPqxKFCurveFilterForward::KPqxKFCurveFilterForward;

    bool NeedApply(KPqxAnimCurveNode *) override { return false; }
    bool NeedApply(KPqxAnimStack *) override { return false; }
    bool Apply(KPqxAnimCurveNode *) override { return false; }
    bool Apply(KPqxAnimStack *) override { return false; }
    using KPqxKFCurveFilterForward::Apply;
    using KPqxKFCurveFilterForward::NeedApply;

    /// Whether the filter would change the transform of the three curve nodes, asked of a
    /// temporary "Transform" node holding their curve-library mirrors; false when a node is
    /// null or the temporary node cannot be made.
    virtual bool NeedApply(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                           KPqxAnimCurveNode *pScaling);
    /// The filter's last error code and text; −1 and null without a filter.
    using KPqxKFCurveFilter::GetLastErrorID;
    using KPqxKFCurveFilter::GetLastErrorString;
    virtual int GetLastErrorID() { return mFilter ? mFilter->GetLastErrorID() : -1; }
    virtual const char *GetLastErrorString() { return mFilter ? mFilter->GetLastErrorString() : nullptr; }
    /// Converts the transform of the three curve nodes through the temporary node; the three
    /// mirrors are taken off it again before it goes, so that they and their curves stay.
    virtual bool Apply(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation, KPqxAnimCurveNode *pScaling);

    /// Matrix 0 to 12 of the source chain. The getter copies it out (false outside the chain);
    /// the setter answers whether it differs from the identity within 1e-6 (false, storing
    /// nothing, outside the chain).
    bool GetSourceMatrix(int pIndex, KPqxAffineMatrix &outMatrix) const;
    bool SetSourceMatrix(int pIndex, const KPqxAffineMatrix &pMatrix)
    {
        return mFilter && mFilter->SetSourceMatrix(pIndex, pMatrix);
    }
    /// The same for the destination chain.
    bool GetDestMatrix(int pIndex, KPqxAffineMatrix &outMatrix) const;
    bool SetDestMatrix(int pIndex, const KPqxAffineMatrix &pMatrix)
    {
        return mFilter && mFilter->SetDestinationMatrix(pIndex, pMatrix);
    }
    const KTime &GetResamplingPeriod() const { return mFilter ? mFilter->GetResamplingPeriod() : GetZeroTime(); }
    void SetResamplingPeriod(const KTime &pPeriod)
    {
        if (mFilter)
            mFilter->SetResamplingPeriod(pPeriod);
    }
    /// Place the last resampled key exactly at the interval's end.
    bool GetLastKeyAtEndTime() const { return mFilter && mFilter->GetLastKeyAtStop(); }
    void SetLastKeyAtEndTime(bool pOn)
    {
        if (mFilter)
            mFilter->SetLastKeyAtStop(pOn);
    }
    bool GetAlignResamplingToPeriod() const { return mFilter && mFilter->GetAlignToPeriod(); }
    void SetAlignResamplingToPeriod(bool pOn)
    {
        if (mFilter)
            mFilter->SetAlignToPeriod(pOn);
    }
    /// Unroll and resample the rotation after the conversion.
    bool GetApplyUnroll() const { return mFilter && mFilter->GetApplyUnroll(); }
    void SetApplyUnroll(bool pOn)
    {
        if (mFilter)
            mFilter->SetApplyUnroll(pOn);
    }
    bool GetApplyConstantKeyReducer() const { return mFilter && mFilter->GetApplyConstantKeyReducer(); }
    void SetApplyConstantKeyReducer(bool pOn)
    {
        if (mFilter)
            mFilter->SetApplyConstantKeyReducer(pOn);
    }
    /// Write the converted translation curves back.
    bool GetConvertTranslation() const { return mFilter && mFilter->GetReplaceTranslation(); }
    void SetConvertTranslation(bool pOn)
    {
        if (mFilter)
            mFilter->SetReplaceTranslation(pOn);
    }
    void SetSourceRotationOrder(int pOrder)
    {
        if (mFilter)
            mFilter->SetSourceRotationOrder(pOrder);
    }
    void SetDestRotationOrder(int pOrder)
    {
        if (mFilter)
            mFilter->SetDestinationRotationOrder(pOrder);
    }
    /// Convert even when all matrices are the identity and both rotation orders are equal.
    bool GetForceApply() const { return mFilter && mFilter->GetForceApply(); }
    void SetForceApply(bool pOn)
    {
        if (mFilter)
            mFilter->SetForceApply(pOn);
    }

private:
    bool FilterTransform(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation, KPqxAnimCurveNode *pScaling,
                         bool pApply);
};

} // namespace pqxsdk_2012_0
