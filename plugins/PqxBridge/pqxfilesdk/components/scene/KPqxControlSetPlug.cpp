#include "scene/KPqxControlSetPlug.h"

#include "scene/KPqxCharacter.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const cPlugErrors[] = {"Error"};

// Hips translation, the props, the game-mode parents and the hand floor contacts have no
// property on a plug.
constexpr int cFirstUnplugged = 70;
constexpr int cLastUnplugged = 89;
constexpr int cTagBase = 1000;

/// The object's reference property of the name, made when missing, tagged with the entry.
KPqxProperty TaggedReference(KPqxObject *pObject, const char *pName, int pEntry)
{
    KPqxProperty lProperty = KPqxProperty::CreateOnObject(pObject, KPqxDataType::GetByType(ePqxReference), pName);
    lProperty.SetTag(pEntry + cTagBase);
    return lProperty;
}

} // namespace

KPqxControlSetPlug::KPqxControlSetPlug(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(cPlugErrors, 1)
{
}

bool KPqxControlSetPlug::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxObject::Construct(pFrom);
    UseAxis = KPqxProperty::CreateOnObject(this, DTBool, "UseAxis");
    UseAxis.Set(true);
    ControlSetType = KPqxProperty::CreateOnObject(this, DTEnum, "ControlSetType");
    for (const char *lEntry : {"Node", "FK IK", "IK Only"})
        ControlSetType.AddEnumValue(lEntry);
    Character = KPqxProperty::CreateOnObject(this, KPqxDataType::GetByType(ePqxReference), "Character");

    // Made once: a clone source's properties are found, not added again.
    mLinkProperties.Clear();
    mEffectorProperties.Clear();
    for (int i = 0; i < KPqxControlSet::cLinkCount; ++i) {
        if (i >= cFirstUnplugged && i <= cLastUnplugged)
            continue;
        const char *lName = nullptr;
        KPqxCharacter::GetNodeNameFromNodeId(i, lName);
        mLinkProperties.Add(TaggedReference(this, lName, i));
    }
    for (int i = 0; i < KPqxControlSet::cEffectorCount; ++i)
        mEffectorProperties.Add(TaggedReference(this, KPqxControlSet::GetEffectorNodeName(i), i));
    return lDone;
}

KStringList KPqxControlSetPlug::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("ControlSetPlug");
    return lFlags;
}

KPqxProperty KPqxControlSetPlug::GetLinkProperty(int pIndex) const
{
    return pIndex >= 0 && pIndex < mLinkProperties.GetCount() ? mLinkProperties[pIndex] : KPqxProperty();
}

KPqxProperty KPqxControlSetPlug::GetEffectorProperty(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEffectorProperties.GetCount() ? mEffectorProperties[pIndex] : KPqxProperty();
}

} // namespace pqxsdk_2012_0
