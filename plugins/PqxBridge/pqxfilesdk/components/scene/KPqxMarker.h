#pragma once
/// \file KPqxMarker.h
/// The node attribute of motion-capture and rigging markers. One class covers four kinds; the
/// kind decides the type name and which animatable properties the marker carries beside its
/// five own: "Occlusion" for an optical marker, the two IK reach values for an IK effector.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"
#include "system/KPqxColor.h"

namespace pqxsdk_2012_0 {

class KPqxMarker : public KPqxObjectOf<KPqxMarker, KPqxNodeAttribute>
{
public:
    KPqxMarker(KPqxSdkManager *pManager, const char *pName);

    enum EMarkerType : int
    {
        Marker,
        OpticalMarker,
        FKEffector,
        IKEffector
    };

    int GetAttributeType() const override { return eMarker; }
    /// "Marker", "OpticalMarker", "FKEffector" or "IKEffector" by kind; "Marker" for another value.
    const char *GetTypeName() const override;
    KStringList GetTypeFlags() const override;
    /// The node attribute's step, then "Look", "DrawLink", "Size", "ShowLabel" and "IKPivot".
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction, then a reset: of the properties too for a new marker (no
    /// source); a clone takes its kind from the copy.
    bool Construct(const KPqxObject *pFrom) override;
    /// The object copy from a marker, then its kind (the kind's properties come with the values).
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Leaving a kind destroys its properties, entering one creates those it lacks (animatable,
    /// 0); one that exists keeps its value. The current kind changes nothing; a value outside
    /// the kinds is stored with no property.
    void SetType(EMarkerType pType);
    EMarkerType GetType() const { return mType; }

    // The kind's values: 0 and no change for another kind or a missing property.
    double GetOcclusion() const;
    void SetOcclusion(double pValue);
    double GetIKReachTranslation() const;
    void SetIKReachTranslation(double pValue);
    double GetIKReachRotation() const;
    void SetIKReachRotation(double pValue);

    /// The kind's property by name, or null when there is none. Each getter keeps a handle of
    /// its own: a pointer it returned stays on its property and reads invalid once it is gone.
    KPqxProperty *GetOcclusionProperty();
    KPqxProperty *GetIKReachTranslationProperty();
    KPqxProperty *GetIKReachRotationProperty();

    /// "Color" with alpha 1.
    KPqxColor GetColor() const;
    /// "Color" from red, green and blue; the alpha is dropped.
    void SetColor(const KPqxColor &pColor);

    /// The kind becomes `Marker` (its properties stay); with pResetProperties the five own
    /// properties and "Color" (red) take their reset values with the inherited-value check.
    void Reset(bool pResetProperties);
    void Reset() { Reset(true); }

    KPqxTypedProperty<int, ePqxEnum> Look;
    KPqxTypedProperty<bool, ePqxBool> DrawLink;
    KPqxTypedProperty<double, ePqxDouble> Size;
    KPqxTypedProperty<bool, ePqxBool> ShowLabel;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> IKPivot;

protected:
    ~KPqxMarker() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    /// The property's value when the marker has the kind, else 0.
    double GetKindValue(EMarkerType pKind, const char *pName) const;
    void SetKindValue(EMarkerType pKind, const char *pName, double pValue);
    /// The handle looked up by name; null when it finds nothing.
    KPqxProperty *LookUp(KPqxProperty &pHandle, const char *pName);

    EMarkerType mType = Marker;
    KPqxProperty mOcclusionHandle;
    KPqxProperty mIKReachTranslationHandle;
    KPqxProperty mIKReachRotationHandle;
};

} // namespace pqxsdk_2012_0
