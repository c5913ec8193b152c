/*
 * Manages the lifetime and links of a bone tree. Each bone owns its children and the curves it
 * still holds, and the skeleton owns the root, so destroying a bone takes down everything below
 * it.
 */
#include "motion/KPqxAsfSkeleton.h"

#include "animation/KPqxAnimCurves.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>

namespace pqxsdk_2012_0 {

KPqxAsfBone *KPqxAsfBone::Create()
{
    return KPqxNew<KPqxAsfBone>();
}

void KPqxAsfBone::Destroy(KPqxAsfBone *pBone)
{
    KPqxDelete(pBone);
}

KPqxAsfBone::KPqxAsfBone()
{
    mAxisMatrixT = mAxisMatrix;
    mParentAxisT = mParentAxis;
}

KPqxAsfBone::~KPqxAsfBone()
{
    // Curves already connected to a node were cleared from this array and survive.
    for (KPqxAnimCurve *&lCurve : mCurves) {
        if (lCurve)
            lCurve->Destroy();
        lCurve = nullptr;
    }
    // A dying bone does not unlink itself, so it must leave its parent's list first.
    for (int i = 0; i < mChildren.GetCount(); ++i)
        Destroy(mChildren[i]);
    mChildren.Clear();
}

KPqxAsfBone *KPqxAsfBone::FindBone(const char *pName)
{
    // Searches depth first, so among duplicate names the first in that order wins.
    if (std::strcmp(mName, pName) == 0)
        return this;
    for (int i = 0; i < mChildren.GetCount(); ++i)
        if (KPqxAsfBone *lFound = mChildren[i]->FindBone(pName))
            return lFound;
    return nullptr;
}

void KPqxAsfBone::AddChild(KPqxAsfBone *pBone)
{
    pBone->mParent = this;
    mChildren.Add(pBone);
}

void KPqxAsfBone::RemoveChild(KPqxAsfBone *pBone)
{
    for (int i = 0; i < mChildren.GetCount(); ++i) {
        if (mChildren[i] == pBone) {
            // Only the link is cut; the bone lives on and the caller must take care of it.
            pBone->mParent = nullptr;
            mChildren.RemoveAt(i);
            return;
        }
    }
}

int KPqxAsfBone::GetDepth() const
{
    int lDeepest = 0;
    for (int i = 0; i < mChildren.GetCount(); ++i) {
        const int lDepth = mChildren[i]->GetDepth();
        if (lDepth > lDeepest)
            lDeepest = lDepth;
    }
    return lDeepest + 1;
}

bool KPqxAsfBone::IsAncestorOf(const KPqxAsfBone *pBone) const
{
    // The walk starts at pBone itself, so a bone counts as its own ancestor.
    for (const KPqxAsfBone *lBone = pBone; lBone; lBone = lBone->mParent)
        if (lBone == this)
            return true;
    return false;
}

KPqxAsfSkeleton *KPqxAsfSkeleton::Create()
{
    return KPqxNew<KPqxAsfSkeleton>();
}

KPqxAsfSkeleton::~KPqxAsfSkeleton()
{
    KPqxAsfBone::Destroy(mRoot);
    mRoot = nullptr;
}

void KPqxAsfSkeleton::Destroy()
{
    KPqxDelete(this);
}

} // namespace pqxsdk_2012_0
