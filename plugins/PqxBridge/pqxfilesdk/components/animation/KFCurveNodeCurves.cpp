// The curve operations of a curve node, its tree searches and the statistics of its curves.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pqxsdk_2012_0 {

// Ownership of the previous curve passes to the caller through the result. Null comes back when
// there was none, when the same curve is set again or when pDestroyOld had it destroyed.
KFCurve *KFCurveNode::SetCurve(KFCurve *pCurve, bool pDestroyOld)
{
    if (pCurve == mCurve)
        return nullptr;
    KFCurve *lPrevious = mCurve;
    mCurve = pCurve;
    if (pDestroyOld) {
        // A destroyed curve is not handed back: the caller could only misuse its address.
        KFCurve::Destroy(lPrevious);
        lPrevious = nullptr;
    }
    // Sent after mCurve has changed, so that whoever reacts already finds the new curve on the
    // node.
    NotifyChange(eEventCurve);
    return lPrevious;
}

void KFCurveNode::ReplaceCurve(KFCurve *pCurve)
{
    // Without this test, passing the current curve would destroy it and then store its dangling
    // address.
    if (pCurve == mCurve)
        return;
    KFCurve::Destroy(mCurve);
    mCurve = pCurve;
    NotifyChange(eEventCurve);
}

// Gives curves to the leaves only. A node with children just passes the call down and gets none
// itself.
void KFCurveNode::CreateCurves()
{
    if (GetChildCount() == 0) {
        // Only an empty slot is filled, so SetCurve has no previous curve to return and its result
        // can be dropped.
        if (!mCurve)
            if (KFCurve *lCurve = KFCurve::Create())
                SetCurve(lCurve);
        return;
    }
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->CreateCurves();
}

// True only if every leaf below has a curve. One bare leaf among three channels makes the answer
// false, and a curve on a node with children does not count.
bool KFCurveNode::HasCurves() const
{
    if (GetChildCount() == 0)
        return mCurve != nullptr;
    for (int i = 0; i < GetChildCount(); ++i)
        if (!GetChild(i)->HasCurves())
            return false;
    return true;
}

namespace {

/// Writes one extrapolation field of the node's curve; false, nothing written, without a curve
/// or when a held lock is to be respected.
bool SetCurveNodeExtrapolationField(KFCurve *pCurve, int pLockCount, bool pRespectLock, void (KFCurve::*pSetter)(int),
                                    int pValue)
{
    // The lock matters only if the caller asks for it: with a lock count of 2 the write is refused
    // when pRespectLock is true and goes through when it is false.
    if (!pCurve || (pRespectLock && pLockCount != 0))
        return false;
    (pCurve->*pSetter)(pValue);
    return true;
}

} // namespace

// This setter and the three after it differ only in the member function they pass, so the rules
// for locks and missing curves stay in one helper.
bool KFCurveNode::SetPreExtrapolation(int pMode, bool pRespectLock)
{
    return SetCurveNodeExtrapolationField(mCurve, mLockCount, pRespectLock, &KFCurve::SetPreExtrapolation, pMode);
}

bool KFCurveNode::SetPreExtrapolationCount(int pCount, bool pRespectLock)
{
    return SetCurveNodeExtrapolationField(mCurve, mLockCount, pRespectLock, &KFCurve::SetPreExtrapolationCount, pCount);
}

bool KFCurveNode::SetPostExtrapolation(int pMode, bool pRespectLock)
{
    return SetCurveNodeExtrapolationField(mCurve, mLockCount, pRespectLock, &KFCurve::SetPostExtrapolation, pMode);
}

bool KFCurveNode::SetPostExtrapolationCount(int pCount, bool pRespectLock)
{
    return SetCurveNodeExtrapolationField(mCurve, mLockCount, pRespectLock, &KFCurve::SetPostExtrapolationCount,
                                          pCount);
}

// Without a curve pOutColor is left untouched, so read it only after a true result.
bool KFCurveNode::GetCurveColor(float *pOutColor) const
{
    if (!mCurve)
        return false;
    mCurve->GetColor(pOutColor);
    return true;
}

void KFCurveNode::SetCurveColor(const float *pColor)
{
    if (mCurve)
        mCurve->SetColor(pColor);
}

// Searches depth first: a child is tested before its subtree, and that subtree before the next
// sibling. The node itself is never a candidate.
KFCurveNode *KFCurveNode::FindRecursive(const char *pName) const
{
    // The one-letter names of the transform also find the local transform types.
    const KFCurveNodeType *lType = nullptr;
    if (pName && std::strcmp(pName, "T") == 0)
        lType = KFCurveNodeTypeLclTranslation;
    else if (pName && std::strcmp(pName, "R") == 0)
        lType = KFCurveNodeTypeLclRotation;
    else if (pName && std::strcmp(pName, "S") == 0)
        lType = KFCurveNodeTypeLclScaling;
    for (int i = 0; i < GetChildCount(); ++i) {
        KFCurveNode *lChild = GetChild(i);
        // Names match without regard to case, but the type match needs the exact capital letter:
        // "T" also finds a local translation node of another name, "t" does not.
        if (KPqxCompareNoCase(lChild->GetName(), pName) == 0 || (lType && lChild->GetType() == lType))
            return lChild;
        if (KFCurveNode *lFound = lChild->FindRecursive(pName))
            return lFound;
    }
    return nullptr;
}

KFCurveNode *KFCurveNode::FindRecursive(const KFCurveNodeType *pType) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        KFCurveNode *lChild = GetChild(i);
        if (lChild->GetType() == pType)
            return lChild;
        if (KFCurveNode *lFound = lChild->FindRecursive(pType))
            return lFound;
    }
    return nullptr;
}

// Works on direct children only; a node deeper in the tree has no index here and is left alone.
void KFCurveNode::DeleteChildNode(KFCurveNode *pNode)
{
    const int lIndex = FindChildIndex(pNode);
    if (lIndex >= 0)
        DeleteChild(lIndex);
}

KFCurveNode *KFCurveNode::FindOrCreateChild(const char *pName, bool pCreateCurve)
{
    KFCurveNode *lChild = GetChild(FindChildByName(pName));
    if (!lChild) {
        lChild = KFCurveNodeCreate(pName, static_cast<KFCurveNodeType *>(nullptr), 0, 0);
        // A new child that cannot be attached has no owner, so it is destroyed and the caller gets
        // null.
        if (lChild && AddChild(lChild) < 0) {
            KFCurveNodeDestroy(lChild);
            lChild = nullptr;
        }
        if (!lChild)
            return nullptr;
    }
    // Applies to a child that already existed as well. A curve it already has is kept.
    if (pCreateCurve && !lChild->GetCurve())
        if (KFCurve *lCurve = KFCurve::Create())
            lChild->SetCurve(lCurve);
    return lChild;
}

// Fills up to three arrays of three curves, in X, Y, Z order, and reports whether all nine were
// found.
bool KFCurveNode::GetTRSCurves(KFCurve **pOutTranslation, KFCurve **pOutRotation, KFCurve **pOutScaling) const
{
    struct Part
    {
        const char *mName;
        KFCurveNodeType *mType;
        KFCurve **mCurves;
    };
    const Part lParts[3] = {{"T", KFCurveNodeTypeLclTranslation, pOutTranslation},
                            {"R", KFCurveNodeTypeLclRotation, pOutRotation},
                            {"S", KFCurveNodeTypeLclScaling, pOutScaling}};
    static const char *const s_aAxes[3] = {"X", "Y", "Z"};
    bool lComplete = true;
    for (const Part &lPart : lParts) {
        const KFCurveNode *lNode = FindRecursive(lPart.mName);
        if (!lNode)
            lNode = FindRecursive(lPart.mType);
        for (int i = 0; i < 3; ++i) {
            const KFCurveNode *lAxis = lNode ? lNode->FindRecursive(s_aAxes[i]) : nullptr;
            KFCurve *lCurve = lAxis ? lAxis->GetCurve() : nullptr;
            // A null array only skips the output; its axes still count towards the result.
            if (lPart.mCurves)
                lPart.mCurves[i] = lCurve;
            // The loop goes on after a miss, so every slot is written. With eight of nine curves
            // found the result is false, the eight are usable and the ninth is null.
            lComplete = lComplete && lCurve;
        }
    }
    return lComplete;
}

namespace {

/// Calls the visitor on every curve of the tree, the node's own first.
template <typename Visitor>
void VisitCurveNodeTreeCurves(const KFCurveNode *pNode, Visitor &pVisitor)
{
    if (pNode->GetCurve())
        pVisitor(*pNode->GetCurve());
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        VisitCurveNodeTreeCurves(pNode->GetChild(i), pVisitor);
}

} // namespace

// Curves with 3 and 7 keys give 2 curves, 10 keys, minimum 3 and maximum 7. In a tree without
// curves the minimum stays INT_MAX and the maximum INT_MIN, so check the curve count before using
// them.
void KFCurveNode::GetKeyStatistics(int &pOutCurveCount, int &pOutKeyCount, int &pOutMinKeys, int &pOutMaxKeys) const
{
    pOutCurveCount = 0;
    pOutKeyCount = 0;
    pOutMinKeys = INT_MAX;
    pOutMaxKeys = INT_MIN;
    auto lCount = [&](const KFCurve &pCurve) {
        const int lKeys = pCurve.GetKeyCount();
        ++pOutCurveCount;
        pOutKeyCount += lKeys;
        pOutMinKeys = std::min(pOutMinKeys, lKeys);
        pOutMaxKeys = std::max(pOutMaxKeys, lKeys);
    };
    VisitCurveNodeTreeCurves(this, lCount);
}

// Sums the update counters of this node's tree, for example 4 and 6 to 10. Layers are not
// followed.
int KFCurveNode::GetCurveChangeCount() const
{
    int lSum = 0;
    auto lAdd = [&](const KFCurve &pCurve) { lSum += pCurve.GetUpdateCounter(); };
    VisitCurveNodeTreeCurves(this, lAdd);
    return lSum;
}

int KFCurveNode::GetCurveChangeCountWithLayers() const
{
    int lSum = 0;
    // Follows the layer chain of this node and sums the tree of each layer. Chains that hang on
    // the children are not walked.
    for (const KFCurveNode *lLayer = this; lLayer; lLayer = lLayer->GetNextLayer())
        lSum += lLayer->GetCurveChangeCount();
    return lSum;
}

// One matching curve anywhere in the tree is enough; the others may be spaced differently.
bool KFCurveNode::HasUniformAutoKeys(KTime pPeriod) const
{
    bool lFound = false;
    auto lCheck = [&](const KFCurve &pCurve) {
        // The visitor cannot stop the walk, so once a match is found the remaining curves are
        // passed over here.
        if (lFound)
            return;
        KTime lSmallest, lLargest;
        const KTime lAverage = pCurve.GetKeyIntervalStatistics(lSmallest, lLargest);
        // An average equal to the smallest interval stands for even spacing. Intervals of 10, 10
        // and 10 pass, while 10, 10 and 40 average 20 and fail.
        lFound = lAverage == lSmallest && lSmallest.Get() <= pPeriod.Get() && pCurve.HasDefaultAutoKey();
    };
    VisitCurveNodeTreeCurves(this, lCheck);
    return lFound;
}

} // namespace pqxsdk_2012_0
