#pragma once
/// \file KPqxLight.h
/// The node attribute that makes a node a light source. Everything a light is lives in its 21
/// properties; its texture (a gobo) is a texture connected to its root property.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxTexture;

class KPqxLight : public KPqxObjectOf<KPqxLight, KPqxNodeAttribute>
{
public:
    KPqxLight(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eLight; }
    KStringList GetTypeFlags() const override;
    /// The node attribute's step, then the light's table; "Color" is the attribute's own
    /// property, made animatable with a white default.
    bool ConstructProperties(bool pForceSet) override;
    /// Every property takes its default again with the inherited-value check; flags and
    /// enumeration entries stay.
    virtual void Reset();

    /// Connects the object (of any class) to the light's root property; null connects nothing.
    bool SetTexture(KPqxObject *pTexture);
    /// The first texture connected to the root property, or null.
    KPqxTexture *GetTexture() const;

    // The property handles in the order of the table; "Color" is the node attribute's.
    KPqxTypedProperty<int, ePqxEnum> LightType;
    KPqxTypedProperty<bool, ePqxBool> CastLightOnObject;
    KPqxTypedProperty<bool, ePqxBool> DrawVolumetricLight;
    KPqxTypedProperty<bool, ePqxBool> DrawGroundProjection;
    KPqxTypedProperty<bool, ePqxBool> DrawFrontFacingVolumetricLight;
    KPqxTypedProperty<double, ePqxDouble> Intensity;
    KPqxTypedProperty<double, ePqxDouble> HotSpot;
    KPqxTypedProperty<double, ePqxDouble> ConeAngle;
    KPqxTypedProperty<double, ePqxDouble> Fog;
    KPqxTypedProperty<int, ePqxEnum> DecayType;
    KPqxTypedProperty<double, ePqxDouble> DecayStart;
    KPqxTypedProperty<KString, ePqxString> FileName;
    KPqxTypedProperty<bool, ePqxBool> EnableNearAttenuation;
    KPqxTypedProperty<double, ePqxDouble> NearAttenuationStart;
    KPqxTypedProperty<double, ePqxDouble> NearAttenuationEnd;
    KPqxTypedProperty<bool, ePqxBool> EnableFarAttenuation;
    KPqxTypedProperty<double, ePqxDouble> FarAttenuationStart;
    KPqxTypedProperty<double, ePqxDouble> FarAttenuationEnd;
    KPqxTypedProperty<bool, ePqxBool> CastShadows;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> ShadowColor;

protected:
    ~KPqxLight() override;
    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
