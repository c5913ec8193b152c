/*
 * Keeps a NURBS surface's grid, flags and curve nodes, leaving the grid's sizes and knots to
 * mGrid. Curve nodes are no member list: they are source connections of RootProperty, so counting,
 * fetching, adding and removing them all go through it.
 */
#include "scene/KPqxNurbsSurface.h"

#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// One direction's knots never fall within an order's reach, and no value (within 1e-6) is
/// held by more than order knots.
bool IsValidKnotVector(const double *pKnots, int pCount, int pOrder)
{
    // Each knot is compared with the next pOrder knots. With order 4, five knots within 1e-6 of
    // the first bring lEqual to 5 and fail, while four pass. A vector with no more than pOrder
    // knots, or none at all, never enters the loop and counts as valid.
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
    // The count worked out from points, order and form may differ from the block's own, and the
    // smaller one keeps the check inside the memory.
    return pCount < pBlock.GetCount() ? pCount : pBlock.GetCount();
}

} // namespace

KPqxNurbsSurface::KPqxNurbsSurface(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    Reset();
}

void KPqxNurbsSurface::InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm)
{
    mGrid.Init(*this, pUCount, pUForm, pVCount, pVForm);
}

bool KPqxNurbsSurface::IsRational() const
{
    return KPqxHasRationalWeights(GetControlPoints(), GetControlPointsCount());
}

bool KPqxNurbsSurface::HasValidKnotVectors() const
{
    return IsValidKnotVector(mGrid.mUKnots.Get(), Held(GetUKnotCount(), mGrid.mUKnots), mGrid.mUOrder) &&
           IsValidKnotVector(mGrid.mVKnots.Get(), Held(GetVKnotCount(), mGrid.mVKnots), mGrid.mVOrder);
}

void KPqxNurbsSurface::Reset()
{
    mGrid.Reset();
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
    mGrid.CopyFrom(*this, lOther.mGrid);
    mFlipNormals = lOther.mFlipNormals;
    // The surface's own curve nodes must go before the clones are connected, or both sets would
    // remain as sources.
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxNode::ClassId);
    for (int i = 0; i < lOther.GetCurveNodeCount(); ++i) {
        // Cloning gives this surface curve nodes of its own instead of sharing the other's. A
        // clone that is null or already connected is passed over.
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
    // The connection test comes first, so adding a node twice succeeds without a second
    // connection.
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
