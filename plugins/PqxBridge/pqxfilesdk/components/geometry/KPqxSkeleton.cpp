/*
 * Holds a joint's type and three set flags beside the inherited colour, the size and the limb
 * length, which are properties. The type steers the rest: it decides the type name and flags,
 * whether the colour is savable, and whether SetLimbNodeColor accepts a colour at all. A type must
 * therefore be set before a limb colour. Construction and copying both pass through Reset, which
 * starts from a root.
 */
#include "geometry/KPqxSkeleton.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

bool IsLimbType(KPqxSkeleton::EType pType)
{
    return pType == KPqxSkeleton::eLimb || pType == KPqxSkeleton::eLimbNode;
}

bool IsRootLikeType(KPqxSkeleton::EType pType)
{
    return pType == KPqxSkeleton::eRoot || pType == KPqxSkeleton::eEffector;
}

} // namespace

KPqxSkeleton::KPqxSkeleton(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxSkeleton::~KPqxSkeleton() = default;

const char *KPqxSkeleton::GetTypeName() const
{
    if (IsRootLikeType(mType))
        return "Root";
    if (mType == eLimb)
        return "Limb";
    return mType == eLimbNode ? "LimbNode" : "";
}

KStringList KPqxSkeleton::GetTypeFlags() const
{
    KStringList lFlags;
    if (IsRootLikeType(mType)) {
        lFlags.Add("Null");
        lFlags.Add("Skeleton");
        lFlags.Add("Root");
    } else if (IsLimbType(mType)) {
        lFlags.Add("Skeleton");
    }
    return lFlags;
}

bool KPqxSkeleton::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    Size.DefineWithDefault(this, DTNumber, "Size", pForceSet, GetSizeDefaultValue());
    LimbLength.DefineWithDefault(this, DTNumber, "LimbLength", pForceSet, GetLimbLengthDefaultValue());
    LimbLength.ModifyFlag(KPqxProperty::eHidden, true);
    return true;
}

bool KPqxSkeleton::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxNodeAttribute::Construct(pFrom);
    // A clone keeps its source's values.
    Reset(pFrom == nullptr);
    return lDone;
}

void KPqxSkeleton::Reset(bool pResetValues)
{
    // Runs even when the values are kept: an object constructed from a limb is a root until
    // SetSkeletonType is called, as Copy does.
    mType = eRoot;
    if (pResetValues) {
        Color.Set(pqxDouble3{{0.8, 0.8, 0.8}});
        // The type is already eRoot here, so the colour is marked not savable whatever the joint
        // was before.
        Color.ModifyFlag(KPqxProperty::eNotSavable, !IsLimbType(mType));
        Size.Set(GetSizeDefaultValue());
        LimbLength.Set(GetLimbLengthDefaultValue());
    }
    mLimbLengthSet = false;
    mLimbNodeColorSet = false;
    mSkeletonTypeSet = false;
}

KPqxObject &KPqxSkeleton::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxSkeleton &>(pOther);
    Reset(true);
    KPqxNodeAttribute::Copy(pOther);
    // Has to come before SetLimbNodeColor, which would refuse the colour while the type is still
    // the root left by Reset.
    SetSkeletonType(lOther.mType);
    if (lOther.mType == eLimb) {
        LimbLength.Set(lOther.LimbLength.Get());
        mLimbLengthSet = true;
    }
    if (IsLimbType(lOther.mType))
        SetLimbNodeColor(lOther.GetLimbNodeColor());
    // Taken over last because the steps above raise these flags themselves: a source limb whose
    // colour was never set would otherwise leave mLimbNodeColorSet true in the copy.
    mLimbLengthSet = lOther.mLimbLengthSet;
    mLimbNodeColorSet = lOther.mLimbNodeColorSet;
    return *this;
}

void KPqxSkeleton::SetSkeletonType(EType pType)
{
    mType = pType;
    mSkeletonTypeSet = true;
    Color.ModifyFlag(KPqxProperty::eNotSavable, !IsLimbType(pType));
}

bool KPqxSkeleton::SetLimbNodeColor(const KPqxColor &pColor)
{
    if (!IsLimbType(mType))
        return false;
    Color.Set(pqxDouble3{{pColor.mRed, pColor.mGreen, pColor.mBlue}});
    mLimbNodeColorSet = true;
    return true;
}

KPqxColor KPqxSkeleton::GetLimbNodeColor() const
{
    const pqxDouble3 lColor = Color.Get();
    // The alpha given to SetLimbNodeColor is not stored, so a colour set with alpha 0.5 reads back
    // with 1.
    return KPqxColor(lColor[0], lColor[1], lColor[2], 1.0);
}

// Looks no further than the direct parent: a joint under a plain group counts as a root even if
// that group hangs below another joint.
bool KPqxSkeleton::IsSkeletonRoot() const
{
    const KPqxNode *lNode = GetNode(0);
    if (!lNode)
        return false;
    const KPqxNode *lParent = lNode->GetParent();
    return !lParent || !lParent->GetSkeleton();
}

} // namespace pqxsdk_2012_0
