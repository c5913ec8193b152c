#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

namespace pqxsdk_2012_0 {

namespace {

/// Matrices differ when a value of their 3×3 parts or translations is more than this apart.
constexpr double cBindPoseTolerance = 0.5;

bool Differ(const KPqxAffineMatrix &a, const KPqxAffineMatrix &b)
{
    return a.Compare(b, cBindPoseTolerance) != 0;
}

KPqxAffineMatrix OrthogonalInverse(const KPqxAffineMatrix &pMatrix)
{
    KPqxAffineMatrix lInverse;
    KPqxAffineMatrix::InverseOrthogonal(lInverse, pMatrix);
    return lInverse;
}

bool InSomeBindPose(const KPqxSdkManager *pManager, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses)
{
    KPqxArray<int> lIndices;
    return KPqxIsBindPoseMember(pManager, pNode, pPoses, lIndices);
}

} // namespace

void KPqxSdkManager::CompleteBindPoses(KPqxScene *pScene)
{
    if (!pScene)
        return;
    const KPqxAffineMatrix lIdentity;
    KPqxPose *lPose = nullptr;
    for (int n = 0; n < GetNodeCount(); ++n) {
        KPqxNode *lNode = GetNode(n);
        KPqxGeometry *lGeometry = lNode->GetGeometry();
        if (!lGeometry)
            continue;
        KPqxArray<KPqxPose *> lPoses;
        bool lInPose = InSomeBindPose(this, lNode, lPoses);
        const bool lInOurPose = lInPose && lPose && lPoses.Find(lPose) >= 0;
        // A geometry shared with a node that is in a bind pose counts as posed.
        const int lUsers = lGeometry->GetNodeCount();
        for (int i = 0; lUsers > 1 && i < lUsers && !lInPose; ++i) {
            const KPqxNode *lUser = lGeometry->GetNode(i);
            KPqxArray<KPqxPose *> lUserPoses;
            lInPose = lUser != lNode && InSomeBindPose(this, lUser, lUserPoses);
        }
        if (lGeometry->GetDeformerCount(KPqxDeformer::eSkin) == 0 || (lInPose && !lInOurPose))
            continue;

        const KPqxSkin *lSkin = static_cast<const KPqxSkin *>(lGeometry->GetDeformer(0, KPqxDeformer::eSkin));
        const int lClusters = lSkin->GetClusterCount();
        KPqxAffineMatrix lFirstTransform;
        bool lAllLinksIdentity = true, lAllTransformsEqual = true;
        for (int i = 0; i < lClusters; ++i) {
            KPqxAffineMatrix lLink, lTransform;
            lSkin->GetCluster(i)->GetTransformLinkMatrix(lLink);
            lSkin->GetCluster(i)->GetTransformMatrix(lTransform);
            if (i == 0)
                lFirstTransform = lTransform;
            lAllLinksIdentity = lAllLinksIdentity && !Differ(lLink, lIdentity);
            lAllTransformsEqual = lAllTransformsEqual && !Differ(lTransform, lFirstTransform);
        }
        // Bones at the identity with meshes bound in different places cannot be told apart:
        // nothing more is completed.
        if (lAllLinksIdentity && !lAllTransformsEqual)
            return;

        if (!lPose) {
            lPose = KPqxPose::Create(this, "PqxSDKBindPose");
            if (!lPose)
                return;
            lPose->SetIsBindPose(true);
            pScene->AddPose(lPose);
        }
        const KPqxAffineMatrix lGlobal = lNode->EvaluateGlobalTransform(KTime(0), KPqxNode::eSourcePivot);
        const bool lKeep = !lNode->GetParent() || !Differ(lGlobal, lIdentity);
        for (int i = 0; i < lClusters; ++i) {
            const KPqxCluster *lCluster = lSkin->GetCluster(i);
            KPqxNode *lLinkNode = lCluster->GetLink();
            if (!lLinkNode)
                continue;
            KPqxAffineMatrix lLink, lTransform;
            lCluster->GetTransformLinkMatrix(lLink);
            lCluster->GetTransformMatrix(lTransform);
            if (!lKeep) {
                // The bone's matrix relative to where the mesh now is; the mesh enters at its
                // global transform with the bound matrix's last column.
                lLink = OrthogonalInverse(OrthogonalInverse(lGlobal) * lTransform * OrthogonalInverse(lLink));
                KPqxAffineMatrix lMoved = lGlobal;
                for (int r = 0; r < 3; ++r)
                    lMoved.At(r, 3) = lTransform.Get(r, 3);
                lTransform = lMoved;
            }
            if (i == 0)
                lPose->Add(lNode, lTransform, false, true);
            lPose->Add(lLinkNode, lLink, false, true);
        }
    }
}

} // namespace pqxsdk_2012_0
