// The bind-pose check: which nodes a bind pose must hold below a root, and whether its matrices
// agree with the skin clusters of its geometries.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxNameTable.h"
#include "system/KPqxUserNotification.h"

#include <cstdint>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

using NodeList = KPqxArray<KPqxNode *>;

KPqxAffineMatrix AffineOf(const KPqxMatrix &pMatrix)
{
    KPqxAffineMatrix lAffine;
    static_cast<KPqxMatrix &>(lAffine) = pMatrix;
    return lAffine;
}

/// The row product a·inverse(b), a point going through a first: a's transform seen from b's.
KPqxAffineMatrix RelativeTo(const KPqxAffineMatrix &a, const KPqxAffineMatrix &b)
{
    KPqxAffineMatrix lInverse, lRelative;
    KPqxAffineMatrix::InverseOrthogonal(lInverse, b);
    KPqxAffineMatrix::Multiply(lRelative, lInverse, a);
    return lRelative;
}

/// One run of the check. The maps (in blocks of 20 pairs) answer which nodes the pose holds,
/// with their first entry, and which nodes were looked at. Every walk up the hierarchy ends
/// below the root and the stop node; it also ends at a node looked at before, whose ancestors
/// were walked then with the same ends.
class BindPoseWalk
{
public:
    BindPoseWalk(KPqxPose &pPose, const KPqxNode *pRoot, const KPqxNode *pStop, double pTolerance,
                 NodeList *pMissingAncestors, NodeList *pMissingLinks, NodeList *pMissingLinkAncestors,
                 NodeList *pMismatchedLinks)
        : mPose(pPose)
        , mRoot(pRoot)
        , mStop(pStop)
        , mTolerance(pTolerance)
        , mMissingAncestors(pMissingAncestors)
        , mMissingLinks(pMissingLinks)
        , mMissingLinkAncestors(pMissingLinkAncestors)
        , mMismatchedLinks(pMismatchedLinks)
    {
    }

    bool Run()
    {
        for (int i = 0; i < mPose.GetCount(); ++i)
            if (KPqxNode *lNode = mPose.GetNode(i); lNode && !mIndices.Add(lNode, reinterpret_cast<void *>(intptr_t(i))))
                return Abort();
        for (int i = 0; i < mPose.GetCount(); ++i) {
            KPqxNode *lNode = mPose.GetNode(i);
            if (!lNode || IsVisited(lNode))
                continue;
            MarkVisited(lNode);
            if (!WalkAncestors(lNode, true))
                return false;
        }
        for (int i = 0; i < mPose.GetCount(); ++i)
            if (!CheckSkins(i))
                return false;
        return mValid;
    }

private:
    /// A fault: recorded; false to stop when the list is null, else listed and the run goes on.
    bool Report(KPqxPose::EError pCode, NodeList *pList, KPqxNode *pNode, bool pOnce)
    {
        mPose.GetError().SetLastErrorID(pCode);
        if (!pList)
            return false;
        if (pOnce)
            pList->AddUnique(pNode);
        else
            pList->Add(pNode);
        mValid = false;
        return true;
    }

    /// Without memory for the maps the pose cannot be shown complete.
    bool Abort()
    {
        mPose.GetError().SetLastErrorID(KPqxPose::eError);
        return false;
    }

    int EntryOf(const KPqxNode *pNode) const
    {
        int lAt = -1;
        const void *lValue = mIndices.Find(pNode, &lAt);
        return lAt < 0 ? -1 : int(reinterpret_cast<intptr_t>(lValue));
    }
    bool IsVisited(const KPqxNode *pNode) const
    {
        int lAt = -1;
        mVisited.Find(pNode, &lAt);
        return lAt >= 0;
    }
    void MarkVisited(const KPqxNode *pNode)
    {
        // Without memory a node is only looked at again; the findings stay the same.
        mVisited.Add(pNode, nullptr);
    }

    /// A child of a root that is neither geometry nor skeleton may stay out of the pose when
    /// it leaves its subtree where it is.
    bool MayStayOut(KPqxNode *pNode) const
    {
        if (pNode->GetParent() != mRoot || mRoot->GetGeometry() || mRoot->GetSkeleton())
            return false;
        const KPqxAffineMatrix &lGlobal =
            pNode->EvaluateGlobalTransform(KTime(std::numeric_limits<int64_t>::max()), KPqxNode::eSourcePivot);
        return lGlobal.Compare(KPqxAffineMatrix(), mTolerance) == 0;
    }

    /// The ancestors of a posed node (pOfPosed) or of a link node; false to stop.
    bool WalkAncestors(const KPqxNode *pNode, bool pOfPosed)
    {
        for (KPqxNode *p = pNode->GetParent(); p && p != mRoot && p != mStop; p = p->GetParent()) {
            if (IsVisited(p))
                break;
            MarkVisited(p);
            if (EntryOf(p) >= 0 || (pOfPosed && MayStayOut(p)))
                continue;
            const bool lGoOn = pOfPosed ? Report(KPqxPose::eMissingAncestors, mMissingAncestors, p, true)
                                        : Report(KPqxPose::eMissingLinkAncestors, mMissingLinkAncestors, p, true);
            if (!lGoOn)
                return false;
        }
        return true;
    }

    /// The links of the clusters of entry i's skins; false to stop.
    bool CheckSkins(int pEntry)
    {
        KPqxNode *lNode = mPose.GetNode(pEntry);
        const KPqxGeometry *lGeometry = lNode ? lNode->GetGeometry() : nullptr;
        if (!lGeometry)
            return true;
        const KPqxAffineMatrix lMatrix = AffineOf(mPose.GetMatrix(pEntry));
        for (int d = 0; d < lGeometry->GetDeformerCount(KPqxDeformer::eSkin); ++d) {
            const auto *lSkin = static_cast<const KPqxSkin *>(lGeometry->GetDeformer(d, KPqxDeformer::eSkin));
            for (int c = 0; lSkin && c < lSkin->GetClusterCount(); ++c) {
                const KPqxCluster *lCluster = lSkin->GetCluster(c);
                KPqxNode *lLink = lCluster ? lCluster->GetLink() : nullptr;
                if (lLink && !CheckLink(lMatrix, *lCluster, lLink))
                    return false;
            }
        }
        return true;
    }

    bool CheckLink(const KPqxAffineMatrix &pMatrix, const KPqxCluster &pCluster, KPqxNode *pLink)
    {
        const int lLinkEntry = EntryOf(pLink);
        if (lLinkEntry < 0 && !Report(KPqxPose::eMissingLinks, mMissingLinks, pLink, true))
            return false;
        if (!IsVisited(pLink))
            MarkVisited(pLink);
        if (!WalkAncestors(pLink, false))
            return false;
        if (lLinkEntry < 0)
            return true;
        KPqxAffineMatrix lTransform, lTransformLink;
        pCluster.GetTransformMatrix(lTransform);
        pCluster.GetTransformLinkMatrix(lTransformLink);
        const KPqxAffineMatrix lPosed = RelativeTo(pMatrix, AffineOf(mPose.GetMatrix(lLinkEntry)));
        const KPqxAffineMatrix lBound = RelativeTo(lTransform, lTransformLink);
        if (lPosed.Compare(lBound, mTolerance) != 0)
            return Report(KPqxPose::eMismatchedMatrices, mMismatchedLinks, pLink, false);
        return true;
    }

    KPqxPose &mPose;
    const KPqxNode *mRoot;
    const KPqxNode *mStop;
    double mTolerance;
    NodeList *mMissingAncestors;
    NodeList *mMissingLinks;
    NodeList *mMissingLinkAncestors;
    NodeList *mMismatchedLinks;
    KPqxRefMap mIndices{20};
    KPqxRefMap mVisited{20};
    bool mValid = true;
};

void ReportNames(KPqxUserNotification &pNotification, int pEntry, const NodeList &pNodes)
{
    for (int i = 0; i < pNodes.GetCount(); ++i)
        pNotification.AddDetail(pEntry, pNodes[i]->GetName());
}

} // namespace

KPqxNode *KPqxPose::FindStopNode(const KPqxNode *pRoot) const
{
    const KPqxSdkManager *lManager = GetPqxSdkManager();
    if (!lManager)
        return pRoot->GetParent();
    for (int s = 0; s < lManager->GetSceneCount(); ++s) {
        const KPqxScene *lScene = lManager->GetScene(s);
        for (int p = 0; p < lScene->GetPoseCount(); ++p)
            if (lScene->GetPose(p) == this)
                return lScene->GetRootNode();
    }
    return nullptr;
}

bool KPqxPose::ValidateBindPose(KPqxNode *pRoot, KPqxArray<KPqxNode *> *pMissingAncestors,
                                KPqxArray<KPqxNode *> *pMissingLinks, KPqxArray<KPqxNode *> *pMissingLinkAncestors,
                                KPqxArray<KPqxNode *> *pMismatchedLinks, double pTolerance)
{
    if (!IsBindPose()) {
        mError.SetLastErrorID(eNotABindPose);
        return false;
    }
    if (!pRoot) {
        mError.SetLastErrorID(eNullRoot);
        return false;
    }
    BindPoseWalk lWalk(*this, pRoot, FindStopNode(pRoot), pTolerance, pMissingAncestors, pMissingLinks,
                       pMissingLinkAncestors, pMismatchedLinks);
    return lWalk.Run();
}

bool KPqxPose::CheckBindPose(KPqxNode *pRoot, double pTolerance)
{
    return ValidateBindPose(pRoot, nullptr, nullptr, nullptr, nullptr, pTolerance);
}

bool KPqxPose::ReportBindPose(KPqxNode *pRoot, KPqxUserNotification *pNotification, double pTolerance)
{
    if (!pNotification)
        return CheckBindPose(pRoot, pTolerance);
    NodeList lAncestors, lLinks, lLinkAncestors, lMismatched;
    const bool lValid = ValidateBindPose(pRoot, &lAncestors, &lLinks, &lLinkAncestors, &lMismatched, pTolerance);
    if (!lValid && GetLastErrorID() == eNotABindPose)
        pNotification->AddDetail(KPqxUserNotification::eBindPoseInvalidObject, GetName());
    else if (!lValid && GetLastErrorID() == eNullRoot)
        pNotification->AddDetail(KPqxUserNotification::eBindPoseInvalidRoot, "");
    ReportNames(*pNotification, KPqxUserNotification::eBindPoseMissingAncestors, lAncestors);
    ReportNames(*pNotification, KPqxUserNotification::eBindPoseMissingLinks, lLinks);
    ReportNames(*pNotification, KPqxUserNotification::eBindPoseMissingLinkAncestors, lLinkAncestors);
    ReportNames(*pNotification, KPqxUserNotification::eBindPoseMismatchedMatrices, lMismatched);
    return lValid;
}

} // namespace pqxsdk_2012_0
