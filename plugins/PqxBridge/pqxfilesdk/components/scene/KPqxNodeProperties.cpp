/*
 * Builds a node's properties from one table and gives typed shortcuts to some of them.
 * ConstructProperties walks the table, finds or creates each property by name, binds it to the
 * node's member, and writes the default and the enumeration labels. The shortcuts work through
 * those bound members, so construction has to come first. The inherit type also lives in the
 * transform cache, and both construction with forced defaults and its setter keep the two in step.
 */
#include "scene/KPqxNode.h"

#include "core/values/KPqxDataType.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

/// One node property: its handle member, data type, default (a number, or three for a
/// vector), whether it is animatable and its enumeration entries (null-terminated, or null).
struct NodePropertyRow
{
    // A function rather than a member pointer, because the members have different typed-property
    // classes and one table column needs a single type.
    KPqxProperty &(*mHandle)(KPqxNode &);
    // The name the property is found or created under. It can differ from the member's:
    // LclTranslation is bound to "Lcl Translation", with a space.
    const char *mName;
    const KPqxDataType *mDataType;
    // SetDefault reads only the first number unless the value is a vector. Numbers left out of a
    // row are zero, so a vector default of ones has to be written as {1, 1, 1}, not {1}.
    double mDefault[3];
    bool mAnimatable;
    const char *const *mEnumEntries;
};

// Each member gives its own instance with the same signature, whose address fits the table's
// mHandle column, and the return converts the typed property to its KPqxProperty base.
template <auto Member>
KPqxProperty &Handle(KPqxNode &pNode)
{
    return pNode.*Member;
}

// ConstructProperties adds the labels in list order and stops at the null, which must stay last.
// The stored number is cast straight to the matching enumeration elsewhere, so keep the order in
// line with the enumeration's values.
const char *const cQuaternionModes[] = {"OFF", "Classic", "Auto", "Slerp", "Squad", nullptr};
const char *const cRotationOrders[] = {"Euler XYZ", "Euler XZY", "Euler YZX", "Euler YXZ",
                                       "Euler ZXY", "Euler ZYX", "Spheric XYZ", nullptr};
const char *const cInheritTypes[] = {"RrSs", "RSrs", "Rrs", nullptr};

using N = KPqxNode;

// The pivot defaults here have to agree with UpdatePivotsAndLimitsFromProperties, which takes a
// node as having no pivots when its offsets, pivots and rotations are 0, its geometric scaling is
// 1, and its rotation order and interpolation are 0. A PreRotation default of {0, 0, 5}, for
// instance, would make each newly built node look as if it had pivots set.
const NodePropertyRow cNodeProperties[] = {
    {&Handle<&N::QuaternionInterpolate>, "QuaternionInterpolate", &DTEnum, {0}, false, cQuaternionModes},
    {&Handle<&N::RotationOffset>, "RotationOffset", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::RotationPivot>, "RotationPivot", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::ScalingOffset>, "ScalingOffset", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::ScalingPivot>, "ScalingPivot", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::TranslationActive>, "TranslationActive", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMin>, "TranslationMin", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::TranslationMax>, "TranslationMax", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::TranslationMinX>, "TranslationMinX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMinY>, "TranslationMinY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMinZ>, "TranslationMinZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMaxX>, "TranslationMaxX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMaxY>, "TranslationMaxY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::TranslationMaxZ>, "TranslationMaxZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationOrder>, "RotationOrder", &DTEnum, {0}, false, cRotationOrders},
    {&Handle<&N::RotationSpaceForLimitOnly>, "RotationSpaceForLimitOnly", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationStiffnessX>, "RotationStiffnessX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::RotationStiffnessY>, "RotationStiffnessY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::RotationStiffnessZ>, "RotationStiffnessZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::AxisLen>, "AxisLen", &DTNumber, {10.0}, false, nullptr},
    {&Handle<&N::PreRotation>, "PreRotation", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::PostRotation>, "PostRotation", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::RotationActive>, "RotationActive", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMin>, "RotationMin", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::RotationMax>, "RotationMax", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::RotationMinX>, "RotationMinX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMinY>, "RotationMinY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMinZ>, "RotationMinZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMaxX>, "RotationMaxX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMaxY>, "RotationMaxY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::RotationMaxZ>, "RotationMaxZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::InheritType>, "InheritType", &DTEnum, {0}, false, cInheritTypes},
    {&Handle<&N::ScalingActive>, "ScalingActive", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMin>, "ScalingMin", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::ScalingMax>, "ScalingMax", &DTVector, {1, 1, 1}, false, nullptr},
    {&Handle<&N::ScalingMinX>, "ScalingMinX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMinY>, "ScalingMinY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMinZ>, "ScalingMinZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMaxX>, "ScalingMaxX", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMaxY>, "ScalingMaxY", &DTBool, {0}, false, nullptr},
    {&Handle<&N::ScalingMaxZ>, "ScalingMaxZ", &DTBool, {0}, false, nullptr},
    {&Handle<&N::GeometricTranslation>, "GeometricTranslation", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::GeometricRotation>, "GeometricRotation", &DTVector, {0, 0, 0}, false, nullptr},
    {&Handle<&N::GeometricScaling>, "GeometricScaling", &DTVector, {1, 1, 1}, false, nullptr},
    {&Handle<&N::MinDampRangeX>, "MinDampRangeX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MinDampRangeY>, "MinDampRangeY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MinDampRangeZ>, "MinDampRangeZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampRangeX>, "MaxDampRangeX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampRangeY>, "MaxDampRangeY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampRangeZ>, "MaxDampRangeZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MinDampStrengthX>, "MinDampStrengthX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MinDampStrengthY>, "MinDampStrengthY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MinDampStrengthZ>, "MinDampStrengthZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampStrengthX>, "MaxDampStrengthX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampStrengthY>, "MaxDampStrengthY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::MaxDampStrengthZ>, "MaxDampStrengthZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::PreferedAngleX>, "PreferedAngleX", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::PreferedAngleY>, "PreferedAngleY", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::PreferedAngleZ>, "PreferedAngleZ", &DTNumber, {0}, false, nullptr},
    {&Handle<&N::LookAtProperty>, "LookAtProperty", &DTObject, {0}, false, nullptr},
    {&Handle<&N::UpVectorProperty>, "UpVectorProperty", &DTObject, {0}, false, nullptr},
    {&Handle<&N::Show>, "Show", &DTBool, {1}, false, nullptr},
    {&Handle<&N::NegativePercentShapeSupport>, "NegativePercentShapeSupport", &DTBool, {1}, false, nullptr},
    {&Handle<&N::DefaultAttributeIndex>, "DefaultAttributeIndex", &DTInteger, {-1}, false, nullptr},
    {&Handle<&N::Freeze>, "Freeze", &DTBool, {0}, false, nullptr},
    {&Handle<&N::LODBox>, "LODBox", &DTBool, {0}, false, nullptr},
    {&Handle<&N::LclTranslation>, "Lcl Translation", &DTLclTranslation, {0, 0, 0}, true, nullptr},
    {&Handle<&N::LclRotation>, "Lcl Rotation", &DTLclRotation, {0, 0, 0}, true, nullptr},
    {&Handle<&N::LclScaling>, "Lcl Scaling", &DTLclScaling, {1, 1, 1}, true, nullptr},
    {&Handle<&N::Visibility>, "Visibility", &DTVisibility, {1.0}, true, nullptr},
    {&Handle<&N::VisibilityInheritance>, "Visibility Inheritance", &DTVisibilityInheritance, {1}, false, nullptr},
};

/// Writes the row's default as the value type of its data type, with the equality check off.
void SetDefault(KPqxProperty &pProperty, const NodePropertyRow &pRow)
{
    // The value type picks the case, not the data type object, so data types that share a value
    // type share a case. Set takes an untyped pointer, so the local variable must have exactly the
    // type named beside it.
    switch (pRow.mDataType->GetType()) {
    case ePqxBool: {
        // Any number but zero gives true: the {1} of Show becomes true, the {0} of Freeze false.
        const bool lValue = pRow.mDefault[0] != 0.0;
        pProperty.Set(&lValue, ePqxBool, false);
        break;
    }
    case ePqxInt:
    case ePqxEnum: {
        // The cast drops any fraction, so these rows should hold whole numbers; the {-1} of
        // DefaultAttributeIndex arrives as -1.
        const int lValue = static_cast<int>(pRow.mDefault[0]);
        // Integers and enumerations share this case, so the row's own type is passed on instead of
        // a fixed one.
        pProperty.Set(&lValue, pRow.mDataType->GetType(), false);
        break;
    }
    case ePqxDouble:
        pProperty.Set(&pRow.mDefault[0], ePqxDouble, false);
        break;
    case ePqxDouble3: {
        const pqxDouble3 lValue{{pRow.mDefault[0], pRow.mDefault[1], pRow.mDefault[2]}};
        pProperty.Set(&lValue, ePqxDouble3, false);
        break;
    }
    // A type without a case writes nothing, so a row of a new value type needs its case added
    // above or its default is ignored.
    default:
        break;
    }
}

} // namespace

// With pForceSet each value property goes back to its table default. Without it only newly created
// properties get one, and a property that was already there keeps its value. The result is true in
// every case.
bool KPqxNode::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    const KPqxPropertyHandle lRoot = RootProperty.GetHandle();
    // The name index stays open over the whole loop of lookups by name. An early return added to
    // the loop would skip EndNameIndex.
    lRoot.BeginNameIndex();
    for (const NodePropertyRow &lRow : cNodeProperties) {
        KPqxProperty &lProperty = lRow.mHandle(*this);
        // Compared by address: the row must point to the DTObject object itself. These rows skip
        // the default, the animatable flag and the labels.
        if (lRow.mDataType == &DTObject) {
            // Reference properties hold no value: their targets are connections.
            lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true);
            continue;
        }
        bool lFound = false;
        lProperty = KPqxProperty::CreateOnObject(this, *lRow.mDataType, lRow.mName, "", true, &lFound);
        // lFound tells a property that already existed from one created by this call. For example,
        // if Show exists and holds false, it stays false unless pForceSet is given, while a
        // missing Show is created and set to true.
        if (pForceSet || !lFound) {
            if (lRow.mAnimatable)
                lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
            SetDefault(lProperty, lRow);
        }
        // Outside the test above, so a property that was found gets its labels too. Rows without
        // labels have a null list and skip the loop.
        for (const char *const *lEntry = lRow.mEnumEntries; lEntry && *lEntry; ++lEntry)
            lProperty.AddEnumValue(*lEntry);
    }
    lRoot.EndNameIndex();
    // The loop has just put InheritType back to 0, so the cached copy must follow. Without
    // pForceSet an existing InheritType may have kept another value, and the cache is left alone.
    if (pForceSet)
        mTransformData->mCache.mInheritType = ePqxInheritRrSs;
    return true;
}

// ----- shortcuts -----

bool KPqxNode::SetVisibility(bool pVisible)
{
    // False means either that the property is not valid or that the write reported failure.
    return Visibility.IsValid() && Visibility.Set(pVisible ? 1.0 : 0.0);
}

bool KPqxNode::GetVisibility() const
{
    // Visibility is a number, and any value but zero counts as visible: 0.25 gives true. A
    // property that is not valid reads as hidden.
    return Visibility.IsValid() && Visibility.Get() != 0.0;
}

bool KPqxNode::SetVisibilityValue(double pValue)
{
    // The value is passed on as it is, with no limit to the range 0 to 1.
    return Visibility.IsValid() && Visibility.Set(pValue);
}

double KPqxNode::GetVisibilityValue() const
{
    // 0.0 also stands for a property that is not valid, so the result alone cannot tell that from
    // a hidden node.
    return Visibility.IsValid() ? Visibility.Get() : 0.0;
}

// Writes both the property and the cached copy. Setting InheritType directly would leave the cache
// with the former value. The argument is returned unchanged, whether or not the property took it.
int KPqxNode::SetTransformationInheritType(int pInheritType)
{
    InheritType.Set(pInheritType);
    mTransformData->mCache.mInheritType = EPqxInheritType(pInheritType);
    return pInheritType;
}

int KPqxNode::GetInheritType() const
{
    return InheritType.Get();
}

// Writes the property alone. SetRotationActive also switches the node's rotation limit, and
// UpdatePivotsAndLimitsFromProperties carries a value set here over to the limits.
bool KPqxNode::SetRotationActiveProperty(bool pActive)
{
    return RotationActive.Set(pActive);
}

bool KPqxNode::GetRotationActive() const
{
    return RotationActive.Get();
}

namespace {

// Only the first three components are stored, as three separate property writes, and their results
// are not passed on.
void SetThree(KPqxNode::NumberProperty &x, KPqxNode::NumberProperty &y, KPqxNode::NumberProperty &z,
              const KPqxVector4 &v)
{
    x.Set(v[0]);
    y.Set(v[1]);
    z.Set(v[2]);
}

// The fourth component is a fixed 0.0, so a vector such as (1, 2, 3, 1) written with SetThree
// comes back as (1, 2, 3, 0).
KPqxVector4 GetThree(const KPqxNode::NumberProperty &x, const KPqxNode::NumberProperty &y,
                     const KPqxNode::NumberProperty &z)
{
    return KPqxVector4(x.Get(), y.Get(), z.Get(), 0.0);
}

} // namespace

void KPqxNode::SetRotationStiffness(const KPqxVector4 &v)
{
    SetThree(RotationStiffnessX, RotationStiffnessY, RotationStiffnessZ, v);
}
KPqxVector4 KPqxNode::GetRotationStiffness() const
{
    return GetThree(RotationStiffnessX, RotationStiffnessY, RotationStiffnessZ);
}
void KPqxNode::SetMinDampRange(const KPqxVector4 &v) { SetThree(MinDampRangeX, MinDampRangeY, MinDampRangeZ, v); }
KPqxVector4 KPqxNode::GetMinDampRange() const { return GetThree(MinDampRangeX, MinDampRangeY, MinDampRangeZ); }
void KPqxNode::SetMaxDampRange(const KPqxVector4 &v) { SetThree(MaxDampRangeX, MaxDampRangeY, MaxDampRangeZ, v); }
KPqxVector4 KPqxNode::GetMaxDampRange() const { return GetThree(MaxDampRangeX, MaxDampRangeY, MaxDampRangeZ); }
void KPqxNode::SetMinDampStrength(const KPqxVector4 &v)
{
    SetThree(MinDampStrengthX, MinDampStrengthY, MinDampStrengthZ, v);
}
KPqxVector4 KPqxNode::GetMinDampStrength() const
{
    return GetThree(MinDampStrengthX, MinDampStrengthY, MinDampStrengthZ);
}
void KPqxNode::SetMaxDampStrength(const KPqxVector4 &v)
{
    SetThree(MaxDampStrengthX, MaxDampStrengthY, MaxDampStrengthZ, v);
}
KPqxVector4 KPqxNode::GetMaxDampStrength() const
{
    return GetThree(MaxDampStrengthX, MaxDampStrengthY, MaxDampStrengthZ);
}
// The spelling with one r matches the names in cNodeProperties, by which the properties are found,
// so a change there would change the property's name as well.
void KPqxNode::SetPreferedAngle(const KPqxVector4 &v) { SetThree(PreferedAngleX, PreferedAngleY, PreferedAngleZ, v); }
KPqxVector4 KPqxNode::GetPreferedAngle() const { return GetThree(PreferedAngleX, PreferedAngleY, PreferedAngleZ); }

} // namespace pqxsdk_2012_0
