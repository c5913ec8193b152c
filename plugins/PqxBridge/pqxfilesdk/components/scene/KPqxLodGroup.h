#pragma once
/// \file KPqxLodGroup.h
/// The node attribute of level-of-detail switching: the distance thresholds at which one level
/// gives way to the next and how each level is displayed, as the children "Level0", "Level1",
/// ... of the compound properties "Thresholds" and "DisplayLevels", and a distance range.

#include "core/objects/KPqxObjectOf.h"
#include "core/values/KPqxDistance.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxLodGroup : public KPqxObjectOf<KPqxLodGroup, KPqxNodeAttribute>
{
public:
    KPqxLodGroup(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eLodGroup; }
    KStringList GetTypeFlags() const override;
    /// The node attribute's step, then the four range properties and the two compounds.
    bool ConstructProperties(bool pForceSet) override;
    /// The object copy from another group, level children included; the counts are taken again.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    // Every accessor below first counts the level children when its count is still 0 (as on a
    // group whose children a reader filled through the properties), so additions append after
    // the last child and the getters find the children at once.

    /// The number of level children of "Thresholds".
    int GetNumThresholds() const;
    /// False for an index below 0 or above the count, or without that child; a read the owner
    /// refuses gives 0.0 centimetres.
    bool GetThreshold(int pIndex, KPqxDistance &pDistance) const;
    /// Writes a new level child after the last one.
    bool AddThreshold(const KPqxDistance &pDistance);
    /// Writes an existing level child; false unless 0 <= index < count.
    bool SetThreshold(int pIndex, const KPqxDistance &pDistance);

    int GetNumDisplayLevels() const;
    /// As `GetThreshold`; a refused read gives 0.
    bool GetDisplayLevel(int pIndex, int &pValue) const;
    bool AddDisplayLevel(int pValue);
    bool SetDisplayLevel(int pIndex, int pValue);

    KPqxTypedProperty<bool, ePqxBool> MinMaxDistance;
    KPqxTypedProperty<double, ePqxDouble> MinDistance;
    KPqxTypedProperty<double, ePqxDouble> MaxDistance;
    KPqxTypedProperty<bool, ePqxBool> WorldSpace;
    KPqxProperty Thresholds;
    KPqxProperty DisplayLevels;

protected:
    ~KPqxLodGroup() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    // Counted lazily from the children, hence mutable.
    mutable int mThresholdCount = 0;
    mutable int mDisplayLevelCount = 0;
};

} // namespace pqxsdk_2012_0
