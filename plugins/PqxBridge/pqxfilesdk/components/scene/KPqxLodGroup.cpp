/*
 * Stores thresholds and display levels as numbered children, "Level0", "Level1" and so on, of two
 * compound properties. Both lists share the same helpers for counting, finding and writing a level
 * and differ only in compound, data type and cached count. A cached count of 0 means not yet
 * counted, so the children are walked on the next use. Adding a level writes at the index equal to
 * the count, which is why the count has to be settled first.
 */
#include "scene/KPqxLodGroup.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <cstdio>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const KPqxPropertyRow s_aLodGroupRows[] = {
    {"MinMaxDistance", &DTBool, {0}, 0, nullptr},
    {"MinDistance", &DTNumber, {-100.0}, 0, nullptr},
    {"MaxDistance", &DTNumber, {100.0}, 0, nullptr},
    {"WorldSpace", &DTBool, {0}, 0, nullptr},
    {"Thresholds", &DTCompound, {0}, 0, nullptr},
    {"DisplayLevels", &DTCompound, {0}, 0, nullptr},
};
constexpr int s_nLodGroupRows = static_cast<int>(std::size(s_aLodGroupRows));

// Handles pair with the rows by position. The array is sized by the table, so a row without a
// handle would leave a null pointer at the end, while a surplus handle would not compile.
std::array<KPqxProperty *, s_nLodGroupRows> LodGroupHandles(KPqxLodGroup &pGroup)
{
    return {&pGroup.MinMaxDistance, &pGroup.MinDistance, &pGroup.MaxDistance,
            &pGroup.WorldSpace,     &pGroup.Thresholds,  &pGroup.DisplayLevels};
}

/// "Level" and the index without leading zeros.
KString LodLevelName(int pIndex)
{
    // Room for the longest 32-bit index: 5 letters, up to 11 characters for the number with its
    // sign, and the terminator make 17.
    char lName[24];
    std::snprintf(lName, sizeof(lName), "Level%d", pIndex);
    return KString(lName);
}

/// The stored count; a count of 0 is first taken from the compound's children.
int CountLodLevels(const KPqxProperty &pCompound, int &pCount)
{
    // Every child counts, whatever its name. An empty compound is looked at again on each call,
    // which costs nothing as there is no child to walk.
    if (pCount == 0)
        for (KPqxProperty c = pCompound.GetChild(); c.IsValid(); c = c.GetSibling())
            ++pCount;
    return pCount;
}

/// Writes the level child of the index (created with the data type when asked and missing,
/// which raises the count) with the inherited-value check; false only when it does not exist.
bool WriteLodLevel(const KPqxProperty &pCompound, int pIndex, bool pCreate, const KPqxDataType &pDataType,
                   const void *pValue, int &pCount)
{
    const KString lName = LodLevelName(pIndex);
    KPqxProperty lChild = pCompound.Find(lName.BufferConst(), true);
    if (!lChild.IsValid() && pCreate) {
        lChild = KPqxProperty::Create(pCompound, pDataType, lName.BufferConst(), "", true);
        // Only a child made here raises the count; writing to one that already exists leaves it
        // alone.
        if (lChild.IsValid())
            ++pCount;
    }
    if (!lChild.IsValid())
        return false;
    lChild.Set(pValue, pDataType.GetType(), true);
    return true;
}

/// The level child a getter may read: 0 <= index <= count (the count itself only when such a
/// child exists); invalid otherwise.
KPqxProperty FindLodLevel(const KPqxProperty &pCompound, int pIndex, int pCount)
{
    // The invalid property returned here and a failed lookup look the same to the getters, which
    // test only IsValid.
    if (pIndex < 0 || pIndex > pCount || !pCompound.IsValid())
        return KPqxProperty();
    return pCompound.Find(LodLevelName(pIndex).BufferConst(), true);
}

} // namespace

KPqxLodGroup::KPqxLodGroup(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxLodGroup::~KPqxLodGroup() = default;

KStringList KPqxLodGroup::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("LodGroup");
    return lFlags;
}

bool KPqxLodGroup::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    // The two compound rows create just the containers; their level children are made later, one
    // by one, as levels are added.
    KPqxDefinePropertyRows(this, LodGroupHandles(*this).data(), s_aLodGroupRows, s_nLodGroupRows, pForceSet);
    return true;
}

KPqxObject &KPqxLodGroup::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    // The copy may have gained level children; a count of 0 is taken again on the next use.
    mThresholdCount = 0;
    mDisplayLevelCount = 0;
    return *this;
}

int KPqxLodGroup::GetNumThresholds() const
{
    // Although const, this may update the cached count, which is passed by reference.
    return CountLodLevels(Thresholds, mThresholdCount);
}

bool KPqxLodGroup::GetThreshold(int pIndex, KPqxDistance &pDistance) const
{
    const KPqxProperty lChild = FindLodLevel(Thresholds, pIndex, GetNumThresholds());
    if (!lChild.IsValid())
        return false;
    // Read into a local that starts as 0 in a unit of scale 1.0, so the caller's distance stays
    // untouched when the level is not found.
    KPqxDistance lDistance(0.0f, KPqxSystemUnit(1.0, 1.0));
    lChild.Get(&lDistance, ePqxDistance);
    pDistance = lDistance;
    return true;
}

bool KPqxLodGroup::AddThreshold(const KPqxDistance &pDistance)
{
    if (!Thresholds.IsValid())
        return false;
    // With Level0 and Level1 present the count is 2, so "Level2" is created and the count becomes
    // 3. Using an unsettled 0 instead would overwrite Level0.
    const int lIndex = GetNumThresholds();
    return WriteLodLevel(Thresholds, lIndex, true, DTDistance, &pDistance, mThresholdCount);
}

bool KPqxLodGroup::SetThreshold(int pIndex, const KPqxDistance &pDistance)
{
    // Stricter than the getter: an index equal to the count is refused, so setting cannot extend
    // the list.
    if (!Thresholds.IsValid() || pIndex < 0 || pIndex >= GetNumThresholds())
        return false;
    return WriteLodLevel(Thresholds, pIndex, false, DTDistance, &pDistance, mThresholdCount);
}

int KPqxLodGroup::GetNumDisplayLevels() const
{
    return CountLodLevels(DisplayLevels, mDisplayLevelCount);
}

bool KPqxLodGroup::GetDisplayLevel(int pIndex, int &pValue) const
{
    const KPqxProperty lChild = FindLodLevel(DisplayLevels, pIndex, GetNumDisplayLevels());
    if (!lChild.IsValid())
        return false;
    // Display levels are written with the enumeration type and read back as a plain int. The
    // caller's value changes only when the level exists.
    pValue = lChild.Get<int>(ePqxEnum);
    return true;
}

bool KPqxLodGroup::AddDisplayLevel(int pValue)
{
    if (!DisplayLevels.IsValid())
        return false;
    const int lIndex = GetNumDisplayLevels();
    return WriteLodLevel(DisplayLevels, lIndex, true, DTEnum, &pValue, mDisplayLevelCount);
}

bool KPqxLodGroup::SetDisplayLevel(int pIndex, int pValue)
{
    if (!DisplayLevels.IsValid() || pIndex < 0 || pIndex >= GetNumDisplayLevels())
        return false;
    // With creation off, a missing child yields false and the count passed along stays as it is.
    return WriteLodLevel(DisplayLevels, pIndex, false, DTEnum, &pValue, mDisplayLevelCount);
}

} // namespace pqxsdk_2012_0
