#pragma once
/// \file KPqxSkeleton.h
/// The node attribute of a skeleton joint: a root, a limb, a limb node or an effector, with a
/// display size, a limb length and the inherited "Color" as the limb node's colour.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"
#include "system/KPqxColor.h"

namespace pqxsdk_2012_0 {

class KPqxSkeleton : public KPqxObjectOf<KPqxSkeleton, KPqxNodeAttribute>
{
public:
    KPqxSkeleton(KPqxSdkManager *pManager, const char *pName);

    /// The file words "Root", "Limb", "LimbNode" and "Effector" in this order; an effector is
    /// named and flagged like a root.
    enum EType
    {
        eRoot = 0,
        eLimb = 1,
        eLimbNode = 2,
        eEffector = 3
    };

    int GetAttributeType() const override { return eSkeleton; }
    /// "Root" for a root or an effector, "Limb", "LimbNode"; empty for another code.
    const char *GetTypeName() const override;
    /// "Null", "Skeleton", "Root" for a root or an effector, "Skeleton" for a limb or a limb
    /// node, none for another code.
    KStringList GetTypeFlags() const override;
    /// The attribute's "Color", then "Size" and "LimbLength" (hidden in every run).
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction, then `Reset`, writing the defaults only without a source.
    bool Construct(const KPqxObject *pFrom) override;
    /// From another skeleton: the defaults, the property values, its type, and the limb length
    /// of a limb and the colour of a limb or limb node, with the other's set flags.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Type 0 and the three set flags cleared; with the values also "Color" (0.8, 0.8, 0.8)
    /// (not savable, as for a root), "Size" 100 and "LimbLength" 1.
    void Reset(bool pResetValues = true);

    /// Stores the type; "Color" is savable for limbs and limb nodes only.
    void SetSkeletonType(EType pType);
    EType GetSkeletonType() const { return mType; }
    bool GetSkeletonTypeSet() const { return mSkeletonTypeSet; }

    /// Limbs and limb nodes only: the red, green and blue into "Color"; false otherwise.
    bool SetLimbNodeColor(const KPqxColor &pColor);
    /// "Color" with alpha 1.
    KPqxColor GetLimbNodeColor() const;
    bool GetLimbNodeColorSet() const { return mLimbNodeColorSet; }
    bool GetLimbLengthSet() const { return mLimbLengthSet; }

    /// False on no node; true when the first node has no parent or the parent is no skeleton.
    bool IsSkeletonRoot() const;

    static double GetLimbLengthDefaultValue() { return 1.0; }
    static double GetSizeDefaultValue() { return 100.0; }

    KPqxTypedProperty<double, ePqxDouble> Size;
    KPqxTypedProperty<double, ePqxDouble> LimbLength;

protected:
    ~KPqxSkeleton() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    EType mType = eRoot;
    bool mLimbLengthSet = false;
    bool mLimbNodeColorSet = false;
    bool mSkeletonTypeSet = false;
};

} // namespace pqxsdk_2012_0
