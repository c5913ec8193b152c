#include "scene/KPqxNurbsSurface.h"

#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

EPqxNurbsForm Kind(KPqxNurbsSurface::EForm pForm)
{
    return KPqxNurbsFormOfSurfaceNumber(pForm);
}

/// One direction's knots never fall within an order's reach, and no value (within 1e-6) is
/// held by more than order knots.
bool IsValidKnotVector(const double *pKnots, int pCount, int pOrder)
{
    for (int i = 0; i + pOrder < pCount; ++i) {
        int lEqual = 1;
        for (int j = i + 1; j <= i + pOrder && j < pCount; ++j) {
            if (pKnots[j] < pKnots[i])
                return false;
            if (pKnots[j] - pKnots[i] < 1e-6)
                ++lEqual;
        }
        if (lEqual > pOrder)
            return false;
    }
    return true;
}

int Held(int pCount, const KPqxKnotBlock &pBlock)
{
    return pCount < pBlock.GetCount() ? pCount : pBlock.GetCount();
}

} // namespace

KPqxNurbsSurface::KPqxNurbsSurface(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    Reset();
}

int KPqxNurbsSurface::GetUKnotCount() const
{
    return KPqxNurbsKnotCount(mUCount, mUOrder, Kind(mUForm));
}

int KPqxNurbsSurface::GetVKnotCount() const
{
    return KPqxNurbsKnotCount(mVCount, mVOrder, Kind(mVForm));
}

int KPqxNurbsSurface::GetUSpanCount() const
{
    return GetControlPointsCount() == 0 ? -1 : KPqxNurbsSpanCount(mUCount, mUOrder, Kind(mUForm));
}

int KPqxNurbsSurface::GetVSpanCount() const
{
    return GetControlPointsCount() == 0 ? -1 : KPqxNurbsSpanCount(mVCount, mVOrder, Kind(mVForm));
}

void KPqxNurbsSurface::InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm)
{
    const int64_t lCount = int64_t(pUCount) * pVCount;
    const bool lValid = pUCount >= 0 && pVCount >= 0 && lCount <= INT32_MAX;
    InitControlPoints(lValid ? int(lCount) : 0);
    const bool lMade = lValid && GetControlPointsCount() == lCount;
    mUCount = lMade ? pUCount : 0;
    mVCount = lMade ? pVCount : 0;
    mUForm = pUForm;
    mVForm = pVForm;
    mUKnots.Free();
    mVKnots.Free();
    if (!lMade)
        return;
    mUKnots.Allocate(GetUKnotCount());
    mVKnots.Allocate(GetVKnotCount());
}

void KPqxNurbsSurface::SetOrder(int pUOrder, int pVOrder)
{
    mUOrder = pUOrder;
    mVOrder = pVOrder;
    mUKnots.Resize(GetUKnotCount());
    mVKnots.Resize(GetVKnotCount());
}

bool KPqxNurbsSurface::IsRational() const
{
    return KPqxHasRationalWeights(GetControlPoints(), GetControlPointsCount());
}

bool KPqxNurbsSurface::HasValidKnotVectors() const
{
    return IsValidKnotVector(mUKnots.Get(), Held(GetUKnotCount(), mUKnots), mUOrder) &&
           IsValidKnotVector(mVKnots.Get(), Held(GetVKnotCount(), mVKnots), mVOrder);
}

void KPqxNurbsSurface::Reset()
{
    mUKnots.Free();
    mVKnots.Free();
    mUOrder = mVOrder = 0;
    mUCount = mVCount = 0;
    mUStep = mVStep = 0;
    mUForm = mVForm = eOpen;
    mDisplayMode = 4;
    mSwapUV = mRemapLinks = mFlipNormals = false;
}

void KPqxNurbsSurface::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxNurbsSurface::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxNurbsSurface &>(pOther);
    Reset();
    mSwapUV = lOther.mSwapUV;
    mRemapLinks = lOther.mRemapLinks;
    mDisplayMode = lOther.mDisplayMode;
    mUOrder = lOther.mUOrder;
    mVOrder = lOther.mVOrder;
    mUStep = lOther.mUStep;
    mVStep = lOther.mVStep;
    InitControlPoints(lOther.mUCount, lOther.mUForm, lOther.mVCount, lOther.mVForm);
    mUKnots.CopyFrom(lOther.mUKnots);
    mVKnots.CopyFrom(lOther.mVKnots);
    mFlipNormals = lOther.mFlipNormals;
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxNode::ClassId);
    for (int i = 0; i < lOther.GetCurveNodeCount(); ++i) {
        KPqxNode *lClone = KPqxCast<KPqxNode>(lOther.GetCurveNode(i)->Clone(0));
        if (lClone && !RootProperty.IsConnectedSrcObject(lClone))
            RootProperty.ConnectSrcObject(lClone);
    }
    return KPqxGeometry::Copy(pOther);
}

bool KPqxNurbsSurface::AddCurveNode(KPqxNode *pNode)
{
    if (!pNode)
        return false;
    return RootProperty.IsConnectedSrcObject(pNode) || RootProperty.ConnectSrcObject(pNode);
}

bool KPqxNurbsSurface::RemoveCurveNode(KPqxNode *pNode)
{
    return pNode && RootProperty.DisconnectSrcObject(pNode);
}

int KPqxNurbsSurface::GetCurveNodeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxNode>();
}

KPqxNode *KPqxNurbsSurface::GetCurveNode(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxNode>(pIndex);
}

} // namespace pqxsdk_2012_0
