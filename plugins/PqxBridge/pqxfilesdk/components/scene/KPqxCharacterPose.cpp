#include "scene/KPqxCharacterPose.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSetCopy.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const cPoseCharacterName = "PoseCharacter";

/// Clones the source parent's children under the destination parent, each child's own
/// children right after it.
void ClonePoseChildren(const KPqxNode *pSourceParent, KPqxNode *pDestinationParent)
{
    for (int i = 0; i < pSourceParent->GetChildCount(); ++i) {
        const KPqxNode *lChild = pSourceParent->GetChild(i);
        KPqxNode *lClone = KPqxCast<KPqxNode>(lChild->Clone(0, nullptr));
        if (!lClone)
            continue;
        pDestinationParent->AddChild(lClone);
        ClonePoseChildren(lChild, lClone);
    }
}

/// Copies the source character onto the destination, binding every node by its name to the
/// first node of that name below the pose root.
void CopyPoseCharacter(const KPqxCharacter &pSource, KPqxCharacter &pDestination, const KPqxNode *pRoot)
{
    const KPqxNodeMapping lByName = [pRoot](KPqxNode *pNode) {
        return pNode ? pRoot->FindChild(pNode->GetName(), true) : nullptr;
    };
    pDestination.SetInput(pSource.GetInputType(), pSource.GetInputObject());

    // A link with a name and no node is left out: only a node's name is looked up.
    for (int i = 0; i < eCharacterNodeCount; ++i) {
        // A copy has fresh property handles; it keeps the offsets and rotation data, takes the
        // found node and drops the name.
        KPqxCharacterLink lLink;
        if (!pSource.GetCharacterLink(i, &lLink))
            continue;
        lLink.mNode = lByName(lLink.mNode);
        if (!lLink.mNode)
            continue;
        lLink.mName.Clear();
        pDestination.SetCharacterLink(i, lLink, true);
    }

    const auto lCopyValue = [&pSource, &pDestination](const char *pName) {
        KPqxProperty lTo = pDestination.FindProperty(pName);
        const KPqxProperty lFrom = pSource.FindProperty(pName);
        if (lTo.IsValid() && lFrom.IsValid())
            lTo.CopyValue(lFrom);
    };
    for (int r = 0; r < KPqxCharacter::GetParameterCount(); ++r) {
        const KPqxCharacterParameter *lRow = KPqxCharacter::GetParameterRow(r);
        for (const char *lName : {lRow->mValueProperty, lRow->mModeProperty})
            if (lName)
                lCopyValue(lName);
    }
    // The version of the solver settings goes with them, though no parameter row names it.
    lCopyValue("BpdVersion");

    KPqxCopyControlSet(pDestination.GetControlSet(), pSource.GetControlSet(), true, lByName);
}

} // namespace

bool KPqxCharacterPose::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxObject::Construct(pFrom);
    mPoseScene = KPqxScene::Create(GetPqxSdkManager(), "");
    if (mPoseScene) {
        mPoseScene->Clear();
        mPoseScene->CreateCharacter(cPoseCharacterName);
    }
    return lDone;
}

void KPqxCharacterPose::Destruct(bool pRecursive, bool pDependents)
{
    mPoseScene = nullptr;
    KPqxObject::Destruct(pRecursive, pDependents);
}

int KPqxCharacterPose::Reset()
{
    if (!mPoseScene)
        return -1;
    mPoseScene->Clear();
    return mPoseScene->CreateCharacter(cPoseCharacterName);
}

KPqxNode *KPqxCharacterPose::GetRootNode() const
{
    return mPoseScene ? mPoseScene->GetRootNode() : nullptr;
}

KPqxCharacter *KPqxCharacterPose::GetCharacter() const
{
    return mPoseScene ? mPoseScene->GetCharacter(0) : nullptr;
}

KPqxObject &KPqxCharacterPose::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const KPqxCharacterPose &lOther = static_cast<const KPqxCharacterPose &>(pOther);
    KPqxObject::Copy(pOther);
    KPqxNode *lRoot = GetRootNode();
    const KPqxNode *lOtherRoot = lOther.GetRootNode();
    if (!lRoot || !lOtherRoot)
        return *this;
    ClonePoseChildren(lOtherRoot, lRoot);
    KPqxCharacter *lCharacter = GetCharacter();
    const KPqxCharacter *lOtherCharacter = lOther.GetCharacter();
    if (lCharacter && lOtherCharacter)
        CopyPoseCharacter(*lOtherCharacter, *lCharacter, lRoot);
    return *this;
}

} // namespace pqxsdk_2012_0
