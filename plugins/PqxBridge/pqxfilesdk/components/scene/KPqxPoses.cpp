/*
 * Stores nodes with their matrices as pose entries and searches those entries by node, by name or
 * across scenes. The pose owns its entries but not the nodes; each node is told when an entry
 * refers to it and again when that entry goes, so both sides must change together. Add consults
 * the other bind poses first, unless several bind poses are allowed, and the scene queries all end
 * in one search by kind.
 */
#include "scene/KPqxPoses.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

const char *const cPoseErrors[] = {"Error",
                                   "This object is not a BindPose.",
                                   "The pRoot pointer is NULL.",
                                   "Not all the parents are stored in this BindPose.",
                                   "Not all the deformers are stored in this BindPose.",
                                   "Not all the deformers parents are stored in this BindPose.",
                                   "The relative matrices do not match."};

/// What an out-of-range index reads; constant, so no caller can change it for the others.
const KPqxMatrix &PoseIdentity()
{
    static const KPqxMatrix sIdentity;
    return sIdentity;
}

bool PoseMatricesAgree(const KPqxMatrix &a, const KPqxMatrix &b)
{
    return a.Compare(b, KPqxPose::cMatrixTolerance) == 0;
}

/// The name after its first "::", or the whole name.
const char *WithoutPrefix(const char *pName)
{
    // Only the first "::" is cut: "Model::Arm" becomes "Arm", and "A::B::C" becomes "B::C". Null
    // reads as an empty name, so strcmp never gets a null pointer.
    const char *lCut = pName ? std::strstr(pName, "::") : nullptr;
    return lCut ? lCut + 2 : (pName ? pName : "");
}

bool SameUnprefixedName(const char *a, const char *b)
{
    return std::strcmp(WithoutPrefix(a), WithoutPrefix(b)) == 0;
}

} // namespace

KPqxPose::KPqxPose(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(cPoseErrors, int(std::size(cPoseErrors)))
{
}

KPqxPose::~KPqxPose()
{
    // After Destruct has run the array is already empty and this does nothing; it matters when the
    // destructor runs without it.
    FreeEntries();
}

void KPqxPose::Destruct(bool pRecursive, bool pDependents)
{
    FreeEntries();
    KPqxObject::Destruct(pRecursive, pDependents);
}

void KPqxPose::FreeEntries()
{
    for (int i = mEntries.GetCount() - 1; i >= 0; --i) {
        KPqxPoseEntry *lEntry = mEntries[i];
        // The node drops its reference to this pose before the entry is deleted, otherwise it
        // would keep pointing at a pose that no longer lists it.
        if (lEntry->mNode)
            lEntry->mNode->RemovePoseReference(this);
        KPqxDelete(lEntry);
    }
    mEntries.Clear();
}

KPqxObject &KPqxPose::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    // Only the base's data and the kind are taken over. The other pose's entries are not copied,
    // and the entries this pose already has are left as they are.
    KPqxObject::Copy(pOther);
    SetIsBindPose(static_cast<const KPqxPose &>(pOther).IsBindPose());
    return *this;
}

const char *KPqxPose::GetTypeName() const
{
    return IsRestPose() ? "RestPose" : "BindPose";
}

KPqxPoseEntry *KPqxPose::GetEntry(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEntries.GetCount() ? mEntries[pIndex] : nullptr;
}

KPqxNode *KPqxPose::GetNode(int pIndex) const
{
    const KPqxPoseEntry *lEntry = GetEntry(pIndex);
    return lEntry ? lEntry->mNode : nullptr;
}

const KPqxMatrix &KPqxPose::GetMatrix(int pIndex) const
{
    const KPqxPoseEntry *lEntry = GetEntry(pIndex);
    // The result is a reference into the entry, so it must not be used after the entry is removed
    // or the pose is destroyed.
    return lEntry ? lEntry->mMatrix : PoseIdentity();
}

bool KPqxPose::IsLocalMatrix(int pIndex) const
{
    const KPqxPoseEntry *lEntry = GetEntry(pIndex);
    return lEntry && lEntry->mLocal;
}

KPqxNameHandler KPqxPose::GetNodeName(int pIndex) const
{
    const KPqxNode *lNode = GetNode(pIndex);
    if (!lNode)
        return KPqxNameHandler("");
    // The handler is built from the initial name and then given the current one, so a renamed node
    // shows both.
    KPqxNameHandler lName(lNode->GetInitialName());
    lName.SetCurrentName(lNode->GetName());
    return lName;
}

int KPqxPose::Find(const KPqxNode *pNode) const
{
    for (int i = 0; i < mEntries.GetCount(); ++i)
        if (mEntries[i]->mNode == pNode)
            return i;
    return -1;
}

int KPqxPose::FindByName(const KPqxNameHandler &pName, int pCompareMode) const
{
    // Bit 1 compares initial names and bit 2 current ones. Mode 3 accepts either match, and mode 0
    // finds nothing.
    const bool lInitial = (pCompareMode & 1) != 0, lCurrent = (pCompareMode & 2) != 0;
    for (int i = 0; i < mEntries.GetCount(); ++i) {
        const KPqxNode *lNode = mEntries[i]->mNode;
        if (!lNode)
            continue;
        if ((lInitial && SameUnprefixedName(lNode->GetInitialName(), pName.GetInitialName())) ||
            (lCurrent && SameUnprefixedName(lNode->GetName(), pName.GetCurrentName())))
            return i;
    }
    return -1;
}

bool KPqxPose::OwnEntryAccepts(const KPqxNode *pNode, const KPqxMatrix &pMatrix, int &outPosition) const
{
    // A null node or one without an entry is accepted with position -1; an existing entry is
    // accepted only when its matrix agrees within the tolerance. The local flag is not compared.
    outPosition = pNode ? Find(pNode) : -1;
    return outPosition < 0 || PoseMatricesAgree(mEntries[outPosition]->mMatrix, pMatrix);
}

bool KPqxPose::OtherBindPosesAccept(const KPqxNode *pNode, const KPqxMatrix &pMatrix, int &outPosition) const
{
    // A rest pose gets no manager here, which skips the loop and leaves only its own entry to be
    // checked.
    const KPqxSdkManager *lManager = IsBindPose() ? GetPqxSdkManager() : nullptr;
    for (int s = 0; lManager && s < lManager->GetSceneCount(); ++s) {
        const KPqxScene *lScene = lManager->GetScene(s);
        for (int p = 0; p < lScene->GetPoseCount(); ++p) {
            const KPqxPose *lOther = lScene->GetPose(p);
            if (lOther == this || !lOther->IsBindPose())
                continue;
            const int lIndex = lOther->Find(pNode);
            // One disagreeing bind pose in any scene of the manager is enough to refuse. The
            // position is set to -1 so that the caller does not take it for an entry of this pose.
            if (lIndex >= 0 && !PoseMatricesAgree(lOther->mEntries[lIndex]->mMatrix, pMatrix)) {
                outPosition = -1;
                return false;
            }
        }
    }
    return OwnEntryAccepts(pNode, pMatrix, outPosition);
}

// Returns the index of the node's entry, or -1 on refusal or failure. Take a node held by another
// bind pose with a different matrix: with pMultipleBindPose false the call gives -1, with it true
// a new entry is made.
int KPqxPose::Add(KPqxNode *pNode, const KPqxMatrix &pMatrix, bool pLocalMatrix, bool pMultipleBindPose)
{
    if (!pNode)
        return -1;
    int lPosition = -1;
    if (pMultipleBindPose)
        OwnEntryAccepts(pNode, pMatrix, lPosition);
    else if (!OtherBindPosesAccept(pNode, pMatrix, lPosition))
        return -1;
    // A node has one entry per pose. The existing one is returned with its old matrix and local
    // flag, and the arguments are not stored.
    if (lPosition >= 0)
        return lPosition;

    KPqxPoseEntry *lEntry = KPqxNew<KPqxPoseEntry>();
    if (!lEntry)
        return -1;
    lEntry->mMatrix = pMatrix;
    lEntry->mLocal = pLocalMatrix;
    lEntry->mNode = pNode;
    const int lIndex = mEntries.Add(lEntry);
    // Entry and node reference are made together or not at all. If the node refuses the reference,
    // the entry just added is the last one, so RemoveLast takes back exactly that.
    if (lIndex < 0 || !pNode->AddPoseReference(this)) {
        if (lIndex >= 0)
            mEntries.RemoveLast();
        KPqxDelete(lEntry);
        return -1;
    }
    return lIndex;
}

void KPqxPose::Remove(int pIndex)
{
    KPqxPoseEntry *lEntry = GetEntry(pIndex);
    if (!lEntry)
        return;
    // The entry leaves the array first, but it is deleted only after its node has been used to
    // drop the reference.
    mEntries.RemoveAt(pIndex);
    if (lEntry->mNode)
        lEntry->mNode->RemovePoseReference(this);
    KPqxDelete(lEntry);
}

// ----- queries over scenes -----

bool KPqxPose::FindPosesOfKind(const KPqxScene *pScene, const KPqxNode *pNode, char pKind,
                               KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    if (!pScene || !pNode)
        return false;
    bool lFound = false;
    for (int p = 0; p < pScene->GetPoseCount(); ++p) {
        KPqxPose *lPose = pScene->GetPose(p);
        // Kind 0 lets every pose through; 'b' and 'r' keep only bind or rest poses.
        if (pKind != 0 && lPose->mKind != pKind)
            continue;
        const int lIndex = lPose->Find(pNode);
        if (lIndex < 0)
            continue;
        // Matches are appended to both arrays in step, so pIndices[i] is the node's entry in
        // pPoses[i] if both had equal lengths before. Neither array is cleared, which lets the
        // manager query gather results over several scenes.
        pPoses.Add(lPose);
        pIndices.Add(lIndex);
        lFound = true;
    }
    return lFound;
}

bool KPqxPose::FindPosesOfKind(const KPqxSdkManager *pManager, const KPqxNode *pNode, char pKind,
                               KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    bool lFound = false;
    for (int s = 0; pManager && s < pManager->GetSceneCount(); ++s)
        lFound = FindPosesOfKind(pManager->GetScene(s), pNode, pKind, pPoses, pIndices) || lFound;
    return lFound;
}

bool KPqxPose::FindPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                                 KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pScene, pNode, 0, pPoses, pIndices);
}

bool KPqxPose::FindPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                 KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pManager, pNode, 0, pPoses, pIndices);
}

bool KPqxPose::FindBindPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode,
                                     KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pScene, pNode, 'b', pPoses, pIndices);
}

bool KPqxPose::FindBindPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                     KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pManager, pNode, 'b', pPoses, pIndices);
}

bool KPqxPose::FindRestPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode,
                                     KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pScene, pNode, 'r', pPoses, pIndices);
}

bool KPqxPose::FindRestPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                     KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices)
{
    return FindPosesOfKind(pManager, pNode, 'r', pPoses, pIndices);
}

bool KPqxIsBindPoseMember(const KPqxSdkManager *pManager, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                          KPqxArray<int> &pIndices)
{
    // Matches are also appended to both arrays, so the call does more than answer yes or no.
    return KPqxPose::FindBindPosesWithNode(pManager, pNode, pPoses, pIndices);
}

} // namespace pqxsdk_2012_0
