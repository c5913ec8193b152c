/*
 * Implements a marker attribute whose kind, held in mType, decides which extra animatable
 * properties exist beside the fixed ones. The fixed properties are defined from a row table, while
 * the kind's own are created and destroyed by SetType and found by name at each access. Values are
 * read and written through GetKindValue and SetKindValue, which check the kind first, and pointers
 * are handed out through LookUp, which refreshes a member handle. Reset changes the kind without
 * touching the kind's properties, so a property can outlive its kind until SetType deals with it.
 */
#include "scene/KPqxMarker.h"

#include "scene/KPqxPropertyRows.h"

#include <array>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// The position is the stored enum value, so the order must stay: 0 is "Box" and 5 is "Hard Cross".
// The null ends the list.
const char *const s_aMarkerLooks[] = {"Box",         "Bone",   "Capsule", "Circle", "Cube", "Hard Cross",
                                "Light Cross", "Sphere", "Square",  "Stick",  nullptr};

// Row i describes handle i of MarkerHandles, so both lists must change together. Reset repeats
// these defaults and has to be kept in step.
const KPqxPropertyRow s_aMarkerRows[] = {
    {"Look", &DTEnum, {5}, 0, s_aMarkerLooks},
    {"DrawLink", &DTBool, {0}, 0, nullptr},
    {"Size", &DTNumber, {100.0}, 0, nullptr},
    {"ShowLabel", &DTBool, {0}, 0, nullptr},
    {"IKPivot", &DTVector3D, {0.0, 0.0, 0.0}, 0, nullptr},
};
constexpr int s_nMarkerRows = static_cast<int>(std::size(s_aMarkerRows));

std::array<KPqxProperty *, s_nMarkerRows> MarkerHandles(KPqxMarker &pMarker)
{
    return {&pMarker.Look, &pMarker.DrawLink, &pMarker.Size, &pMarker.ShowLabel, &pMarker.IKPivot};
}

const char *const s_sOcclusion = "Occlusion";
const char *const s_sIKReachTranslation = "IK Reach Translation";
const char *const s_sIKReachRotation = "IK Reach Rotation";

} // namespace

KPqxMarker::KPqxMarker(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxMarker::~KPqxMarker() = default;

const char *KPqxMarker::GetTypeName() const
{
    static const char *const cNames[] = {"Marker", "OpticalMarker", "FKEffector", "IKEffector"};
    // SetType stores values outside the kinds too, so the range is tested before the table is
    // indexed.
    return mType >= Marker && mType <= IKEffector ? cNames[mType] : "Marker";
}

KStringList KPqxMarker::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Marker");
    return lFlags;
}

bool KPqxMarker::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, MarkerHandles(*this).data(), s_aMarkerRows, s_nMarkerRows, pForceSet);
    return true;
}

bool KPqxMarker::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxNodeAttribute::Construct(pFrom);
    // The kind returns to Marker in both cases; the property values are reset only without a
    // source.
    Reset(pFrom == nullptr);
    return lDone;
}

KPqxObject &KPqxMarker::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    // Assigned directly rather than through SetType, so no property is created or destroyed here.
    mType = static_cast<const KPqxMarker &>(pOther).mType;
    return *this;
}

void KPqxMarker::SetType(EMarkerType pType)
{
    if (pType == mType)
        return;
    // The marker's own handles are the ones destroyed, so pointers from the getters read invalid.
    if (mType == OpticalMarker) {
        // The handle is filled only by a look-up, so it is refreshed before the destruction; it
        // may never have been asked for.
        if (LookUp(mOcclusionHandle, s_sOcclusion))
            mOcclusionHandle.Destroy();
    } else if (mType == IKEffector) {
        if (LookUp(mIKReachTranslationHandle, s_sIKReachTranslation))
            mIKReachTranslationHandle.Destroy();
        if (LookUp(mIKReachRotationHandle, s_sIKReachRotation))
            mIKReachRotationHandle.Destroy();
    }
    auto lEnter = [this](const char *pName, const KPqxDataType &pDataType) {
        // A property left over from an earlier kind is reused. With "Occlusion" at 0.7, Reset
        // makes the kind Marker and leaves the property; SetType(OpticalMarker) then finds it here
        // and 0.7 remains.
        if (FindProperty(pName).IsValid())
            return;
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(this, pDataType, pName, "", true);
        if (!lProperty.IsValid())
            return;
        lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
        const double lZero = 0.0;
        lProperty.Set(&lZero, ePqxDouble);
    };
    if (pType == OpticalMarker) {
        lEnter(s_sOcclusion, DTOcclusion);
    } else if (pType == IKEffector) {
        lEnter(s_sIKReachTranslation, DTIKReachTranslation);
        lEnter(s_sIKReachRotation, DTIKReachRotation);
    }
    // Stored even when a property could not be created; the value getters then give 0.
    mType = pType;
}

double KPqxMarker::GetKindValue(EMarkerType pKind, const char *pName) const
{
    // A property that outlived its kind is not read, even though the name would still find it.
    if (mType != pKind)
        return 0.0;
    const KPqxProperty lProperty = FindProperty(pName);
    return lProperty.IsValid() ? lProperty.Get<double>(ePqxDouble) : 0.0;
}

void KPqxMarker::SetKindValue(EMarkerType pKind, const char *pName, double pValue)
{
    if (mType != pKind)
        return;
    KPqxProperty lProperty = FindProperty(pName);
    if (lProperty.IsValid())
        lProperty.Set(&pValue, ePqxDouble);
}

double KPqxMarker::GetOcclusion() const
{
    return GetKindValue(OpticalMarker, s_sOcclusion);
}
void KPqxMarker::SetOcclusion(double pValue)
{
    SetKindValue(OpticalMarker, s_sOcclusion, pValue);
}
double KPqxMarker::GetIKReachTranslation() const
{
    return GetKindValue(IKEffector, s_sIKReachTranslation);
}
void KPqxMarker::SetIKReachTranslation(double pValue)
{
    SetKindValue(IKEffector, s_sIKReachTranslation, pValue);
}
double KPqxMarker::GetIKReachRotation() const
{
    return GetKindValue(IKEffector, s_sIKReachRotation);
}
void KPqxMarker::SetIKReachRotation(double pValue)
{
    SetKindValue(IKEffector, s_sIKReachRotation, pValue);
}

KPqxProperty *KPqxMarker::LookUp(KPqxProperty &pHandle, const char *pName)
{
    // The member is overwritten even when nothing is found, so pointers returned earlier, which
    // point to this same member, see the new result.
    pHandle = FindProperty(pName);
    return pHandle.IsValid() ? &pHandle : nullptr;
}

KPqxProperty *KPqxMarker::GetOcclusionProperty()
{
    return LookUp(mOcclusionHandle, s_sOcclusion);
}
KPqxProperty *KPqxMarker::GetIKReachTranslationProperty()
{
    return LookUp(mIKReachTranslationHandle, s_sIKReachTranslation);
}
KPqxProperty *KPqxMarker::GetIKReachRotationProperty()
{
    return LookUp(mIKReachRotationHandle, s_sIKReachRotation);
}

KPqxColor KPqxMarker::GetColor() const
{
    const pqxDouble3 lColor = Color.Get();
    return KPqxColor(lColor[0], lColor[1], lColor[2], 1.0);
}

void KPqxMarker::SetColor(const KPqxColor &pColor)
{
    pqxDouble3 lColor;
    lColor[0] = pColor.mRed;
    lColor[1] = pColor.mGreen;
    lColor[2] = pColor.mBlue;
    Color.Set(lColor);
}

void KPqxMarker::Reset(bool pResetProperties)
{
    mType = Marker;
    if (!pResetProperties)
        return;
    // The index of "Hard Cross" in s_aMarkerLooks, equal to the default in the "Look" row.
    const int lLook = 5;
    Look.Set(lLook);
    DrawLink.Set(false);
    Size.Set(100.0);
    pqxDouble3 lRed;
    lRed[0] = 1.0;
    Color.Set(lRed);
    ShowLabel.Set(false);
    IKPivot.Set(pqxDouble3());
}

} // namespace pqxsdk_2012_0
