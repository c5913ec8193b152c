#include "scene/KPqxPoses.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"

namespace pqxsdk_2012_0 {

namespace {

const KPqxMatrix &Identity()
{
    static const KPqxMatrix sIdentity;
    return sIdentity;
}

} // namespace

int KPqxPose::Add(KPqxNode *pNode, const KPqxMatrix &pMatrix, bool pLocalMatrix, bool pMultipleBindPose)
{
    if (!pNode)
        return -1;
    const int lIndex = Find(pNode);
    if (lIndex >= 0) {
        mEntries[lIndex].mMatrix = pMatrix;
        mEntries[lIndex].mLocal = pLocalMatrix;
        return lIndex;
    }
    if (IsBindPose() && !pMultipleBindPose) {
        KPqxArray<KPqxPose *> lPoses;
        KPqxArray<int> lIndices;
        KPqxIsBindPoseMember(GetPqxSdkManager(), pNode, lPoses, lIndices);
        for (int i = 0; i < lPoses.GetCount(); ++i)
            if (lPoses[i] != this)
                return -1;
    }
    return mEntries.Add(Entry{pNode, pMatrix, pLocalMatrix});
}

KPqxNode *KPqxPose::GetNode(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEntries.GetCount() ? mEntries[pIndex].mNode : nullptr;
}

const KPqxMatrix &KPqxPose::GetMatrix(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEntries.GetCount() ? mEntries[pIndex].mMatrix : Identity();
}

bool KPqxPose::IsLocalMatrix(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEntries.GetCount() && mEntries[pIndex].mLocal;
}

int KPqxPose::Find(const KPqxNode *pNode) const
{
    for (int i = 0; i < mEntries.GetCount(); ++i)
        if (mEntries[i].mNode == pNode)
            return i;
    return -1;
}

bool KPqxIsBindPoseMember(const KPqxSdkManager *pManager, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                          KPqxArray<int> &pIndices)
{
    bool lFound = false;
    if (!pManager || !pNode)
        return false;
    for (int s = 0; s < pManager->GetSceneCount(); ++s) {
        const KPqxScene *lScene = pManager->GetScene(s);
        for (int p = 0; p < lScene->GetPoseCount(); ++p) {
            KPqxPose *lPose = lScene->GetPose(p);
            const int lIndex = lPose->IsBindPose() ? lPose->Find(pNode) : -1;
            if (lIndex < 0)
                continue;
            pPoses.Add(lPose);
            pIndices.Add(lIndex);
            lFound = true;
        }
    }
    return lFound;
}

} // namespace pqxsdk_2012_0
