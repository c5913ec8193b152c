#include "scene/KPqxConstraints.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const cConstraintErrors[] = {"Error"};

/// Becomes the object's property of the name (reused when it exists); the flag and the default
/// (written with the inherited-value check off) only when forced or when the property is new.
template <typename T, EPqxType Type>
void DefineValue(KPqxTypedProperty<T, Type> &pMember, KPqxObject *pObject, const KPqxDataType &pDataType,
                 const char *pName, bool pForceSet, const T &pDefault, bool pAnimatable = false)
{
    bool lFound = false;
    pMember = KPqxProperty::CreateOnObject(pObject, pDataType, pName, "", true, &lFound);
    if (lFound && !pForceSet)
        return;
    if (pAnimatable)
        pMember.ModifyFlag(KPqxProperty::eAnimatable, true);
    pMember.Set(pDefault, false);
}

/// Reference and enumeration properties carry no flag and no default.
void DefinePlain(KPqxProperty &pMember, KPqxObject *pObject, const KPqxDataType &pDataType, const char *pName)
{
    pMember = KPqxProperty::CreateOnObject(pObject, pDataType, pName, "", true);
}

void DefineAffect(KPqxConstraint::BoolProperty &pMember, KPqxObject *pObject, const char *pName, bool pForceSet,
                  bool pDefault)
{
    DefineValue(pMember, pObject, DTBool, pName, pForceSet, pDefault);
}

void DefineVector(KPqxConstraint::VectorProperty &pMember, KPqxObject *pObject, const char *pName, bool pForceSet,
                  double x, double y, double z)
{
    pqxDouble3 lDefault;
    lDefault[0] = x;
    lDefault[1] = y;
    lDefault[2] = z;
    DefineValue(pMember, pObject, DTVector, pName, pForceSet, lDefault, true);
}

/// The per-source property name: the name followed by the suffix.
KString SourcePropertyName(const char *pName, const char *pSuffix)
{
    KString lName(pName);
    lName += pSuffix;
    return lName;
}

const char *const cWeightSuffix = ".Weight";
const char *const cTranslationOffsetSuffix = ".Offset T";
const char *const cRotationOffsetSuffix = ".Offset R";

} // namespace

// ----- the common base -----

KPqxConstraint::KPqxConstraint(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(cConstraintErrors, 1)
{
}

bool KPqxConstraint::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    DefineValue(Active, this, DTBool, "Active", pForceSet, true);
    DefineValue(Lock, this, DTBool, "Lock", pForceSet, false);
    DefineValue(Weight, this, DTWeight, "Weight", pForceSet, 100.0, true);
    return true;
}

double KPqxConstraint::GetSourceWeight(const KPqxObject *pSource) const
{
    if (!pSource)
        return 100.0;
    const KPqxProperty lWeight = FindProperty(SourcePropertyName(pSource->GetName(), cWeightSuffix));
    return lWeight.IsValid() ? lWeight.Get<double>(ePqxDouble) : 100.0;
}

void KPqxConstraint::SetSourceWeight(KPqxObject *pSource, double pWeight)
{
    if (!pSource)
        return;
    KPqxProperty lWeight = KPqxProperty::CreateOnObject(this, DTNumber, SourcePropertyName(pSource->GetName(), cWeightSuffix));
    lWeight.ModifyFlag(KPqxProperty::eAnimatable, true);
    if (lWeight.IsValid())
        lWeight.Set(&pWeight, ePqxDouble);
}

void KPqxConstraint::AddSourceTo(KPqxProperty &pList, KPqxObject *pSource, double pWeight)
{
    if (!pSource)
        return;
    pList.ConnectSrcObject(pSource);
    SetSourceWeight(pSource, pWeight);
}

void KPqxConstraint::SetOnlyDestination(KPqxProperty &pProperty, KPqxObject *pNode)
{
    if (!pNode)
        return;
    pProperty.DisconnectAllDstObject();
    pProperty.ConnectDstObject(pNode);
}

void KPqxConstraint::SetOnlySource(KPqxProperty &pProperty, KPqxObject *pObject)
{
    if (!pObject)
        return;
    pProperty.DisconnectAllSrcObject();
    pProperty.ConnectSrcObject(pObject);
}

void KPqxConstraint::SetVector(VectorProperty &pProperty, const KPqxVector4 &pVector)
{
    pqxDouble3 lValue;
    for (int i = 0; i < 3; ++i)
        lValue[i] = pVector[i];
    pProperty.Set(lValue);
}

KPqxVector4 KPqxConstraint::GetVector(const VectorProperty &pProperty, double pW)
{
    const pqxDouble3 lValue = pProperty.Get();
    return KPqxVector4(lValue[0], lValue[1], lValue[2], pW);
}

// ----- position, rotation and scale -----

bool KPqxChannelConstraint::ConstructProperties(bool pForceSet)
{
    KPqxConstraint::ConstructProperties(pForceSet);
    DefinePlain(ConstrainedObject, this, DTObject, "Constrained Object");
    DefinePlain(Source, this, DTObject, "Source");
    DefineAffect(AffectX, this, "AffectX", pForceSet, true);
    DefineAffect(AffectY, this, "AffectY", pForceSet, true);
    DefineAffect(AffectZ, this, "AffectZ", pForceSet, true);
    DefineVector(Offset, this, GetOffsetName(), pForceSet, 0.0, 0.0, 0.0);
    return true;
}

bool KPqxConstraintPosition::RemoveConstraintSource(KPqxObject *pSource)
{
    if (!pSource)
        return false;
    Source.DisconnectSrcObject(pSource);
    return true;
}

// ----- parent -----

bool KPqxConstraintParent::ConstructProperties(bool pForceSet)
{
    KPqxConstraint::ConstructProperties(pForceSet);
    DefinePlain(ConstrainedObject, this, DTObject, "Constrained object (Child)");
    DefinePlain(Source, this, DTObject, "Source (Parent)");
    DefineAffect(AffectTranslationX, this, "AffectTranslationX", pForceSet, true);
    DefineAffect(AffectTranslationY, this, "AffectTranslationY", pForceSet, true);
    DefineAffect(AffectTranslationZ, this, "AffectTranslationZ", pForceSet, true);
    DefineAffect(AffectRotationX, this, "AffectRotationX", pForceSet, true);
    DefineAffect(AffectRotationY, this, "AffectRotationY", pForceSet, true);
    DefineAffect(AffectRotationZ, this, "AffectRotationZ", pForceSet, true);
    DefineAffect(AffectScalingX, this, "AffectScalingX", pForceSet, false);
    DefineAffect(AffectScalingY, this, "AffectScalingY", pForceSet, false);
    DefineAffect(AffectScalingZ, this, "AffectScalingZ", pForceSet, false);
    return true;
}

void KPqxConstraintParent::AddConstraintSource(KPqxObject *pSource, double pWeight)
{
    if (!pSource)
        return;
    AddSourceTo(Source, pSource, pWeight);
    for (const char *lSuffix : {cTranslationOffsetSuffix, cRotationOffsetSuffix}) {
        KPqxProperty lOffset =
            KPqxProperty::CreateOnObject(this, DTTranslation, SourcePropertyName(pSource->GetName(), lSuffix));
        lOffset.ModifyFlag(KPqxProperty::eAnimatable, true);
    }
    const KPqxVector4 lZero(0.0, 0.0, 0.0, 0.0);
    SetTranslationOffset(pSource, lZero);
    SetRotationOffset(pSource, lZero);
}

void KPqxConstraintParent::SetTranslationOffset(KPqxObject *pSource, const KPqxVector4 &pOffset)
{
    SetSourceOffset(pSource, cTranslationOffsetSuffix, pOffset);
}

void KPqxConstraintParent::SetRotationOffset(KPqxObject *pSource, const KPqxVector4 &pOffset)
{
    SetSourceOffset(pSource, cRotationOffsetSuffix, pOffset);
}

KPqxVector4 KPqxConstraintParent::GetTranslationOffset(const KPqxObject *pSource) const
{
    return GetSourceOffset(pSource, cTranslationOffsetSuffix);
}

KPqxVector4 KPqxConstraintParent::GetRotationOffset(const KPqxObject *pSource) const
{
    return GetSourceOffset(pSource, cRotationOffsetSuffix);
}

void KPqxConstraintParent::SetSourceOffset(KPqxObject *pSource, const char *pSuffix, const KPqxVector4 &pOffset)
{
    if (!pSource)
        return;
    VectorProperty lOffset;
    lOffset = FindProperty(SourcePropertyName(pSource->GetName(), pSuffix));
    if (lOffset.IsValid())
        SetVector(lOffset, pOffset);
}

KPqxVector4 KPqxConstraintParent::GetSourceOffset(const KPqxObject *pSource, const char *pSuffix) const
{
    if (!pSource)
        return KPqxVector4::Origin();
    // Named from the initial name, as files give it, without the class prefix of the object.
    KString lName(pSource->GetInitialName());
    const KString lPrefix = pSource->GetNameSpacePrefix();
    if (!lPrefix.IsEmpty())
        lName.FindAndReplace(lPrefix, "");
    VectorProperty lOffset;
    lOffset = FindProperty(SourcePropertyName(lName, pSuffix));
    return lOffset.IsValid() ? GetVector(lOffset, 1.0) : KPqxVector4::Origin();
}

// ----- single-chain IK -----

bool KPqxConstraintSingleChainIK::ConstructProperties(bool pForceSet)
{
    KPqxConstraint::ConstructProperties(pForceSet);
    DefinePlain(FirstJoint, this, DTObject, "First Joint");
    DefinePlain(EndJoint, this, DTObject, "End Joint");
    DefinePlain(Effector, this, DTObject, "Effector");
    DefinePlain(PoleVectorObject, this, DTObject, "Pole Vector Object");
    DefinePlain(SolverType, this, DTEnum, "SolverType");
    DefinePlain(PoleVectorType, this, DTEnum, "PoleVectorType");
    DefinePlain(EvaluateTSAnim, this, DTEnum, "EvaluateTSAnim");
    DefineVector(PoleVector, this, "PoleVector", pForceSet, 0.0, 1.0, 0.0);
    DefineValue(Twist, this, DTNumber, "Twist", pForceSet, 0.0, true);
    return true;
}

// ----- aim -----

bool KPqxConstraintAim::ConstructProperties(bool pForceSet)
{
    KPqxConstraint::ConstructProperties(pForceSet);
    DefinePlain(ConstrainedObject, this, DTObject, "Constrained Object");
    DefinePlain(AimAtObject, this, DTObject, "Aim At Object");
    DefinePlain(WorldUpObject, this, DTObject, "World Up Object");
    DefinePlain(WorldUpType, this, DTEnum, "WorldUpType");
    DefineVector(RotationOffset, this, "RotationOffset", pForceSet, 0.0, 0.0, 0.0);
    DefineVector(WorldUpVector, this, "WorldUpVector", pForceSet, 0.0, 1.0, 0.0);
    DefineVector(UpVector, this, "UpVector", pForceSet, 0.0, 1.0, 0.0);
    DefineVector(AimVector, this, "AimVector", pForceSet, 1.0, 0.0, 0.0);
    DefineAffect(AffectX, this, "AffectX", pForceSet, true);
    DefineAffect(AffectY, this, "AffectY", pForceSet, true);
    DefineAffect(AffectZ, this, "AffectZ", pForceSet, true);
    return true;
}

} // namespace pqxsdk_2012_0
