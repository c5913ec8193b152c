/*
 * Keeps a light's whole state in a table of 21 property rows and a list of handles that runs
 * parallel to it. Construction lets the node attribute set itself up first, then passes both to a
 * shared helper that defines the properties; a reset passes the same pair to another helper. The
 * texture stays outside this scheme, as a connection on the root property.
 */
#include "scene/KPqxLight.h"

#include "geometry/KPqxTexture.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const uint32_t s_uLightAnimatable = KPqxProperty::eAnimatable;

const char *const s_aLightTypes[] = {"Point Light", "Infinite Light", "Spot Light", nullptr};
const char *const s_aDecayTypes[] = {"None", "Linear", "Quadratic", "Cubic", nullptr};

// Each row gives a name, data type, default, flags and, for enumerations, a null-terminated list
// of entries. An enumeration default is an index into its list, so LightType 0 is "Point Light".
// The name "Cone angle" has a space although its handle is ConeAngle.
const KPqxPropertyRow s_aLightRows[] = {
    {"LightType", &DTEnum, {0}, 0, s_aLightTypes},
    {"CastLightOnObject", &DTBool, {1}, 0, nullptr},
    {"DrawVolumetricLight", &DTBool, {1}, 0, nullptr},
    {"DrawGroundProjection", &DTBool, {1}, 0, nullptr},
    {"DrawFrontFacingVolumetricLight", &DTBool, {0}, 0, nullptr},
    {"Color", &DTColor, {1.0, 1.0, 1.0}, s_uLightAnimatable, nullptr},
    {"Intensity", &DTNumber, {100.0}, s_uLightAnimatable, nullptr},
    {"HotSpot", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"Cone angle", &DTNumber, {45.0}, s_uLightAnimatable, nullptr},
    {"Fog", &DTNumber, {50.0}, s_uLightAnimatable, nullptr},
    {"DecayType", &DTEnum, {0}, 0, s_aDecayTypes},
    {"DecayStart", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"FileName", &DTKString, {0}, 0, nullptr},
    {"EnableNearAttenuation", &DTBool, {0}, 0, nullptr},
    {"NearAttenuationStart", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"NearAttenuationEnd", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"EnableFarAttenuation", &DTBool, {0}, 0, nullptr},
    {"FarAttenuationStart", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"FarAttenuationEnd", &DTNumber, {0.0}, s_uLightAnimatable, nullptr},
    {"CastShadows", &DTBool, {0}, 0, nullptr},
    {"ShadowColor", &DTColor, {0.0, 0.0, 0.0}, s_uLightAnimatable, nullptr},
};
constexpr int s_nLightRows = static_cast<int>(std::size(s_aLightRows));
// Guards the pairing with LightHandles: its array takes its size from the table, so a row added
// without a handle would compile and leave a null pointer at the end.
static_assert(s_nLightRows == 21);

// Row i is paired with handle i by position alone, so a new property must go in at the same place
// in both lists.
std::array<KPqxProperty *, s_nLightRows> LightHandles(KPqxLight &pLight)
{
    return {&pLight.LightType,
            &pLight.CastLightOnObject,
            &pLight.DrawVolumetricLight,
            &pLight.DrawGroundProjection,
            &pLight.DrawFrontFacingVolumetricLight,
            &pLight.Color,
            &pLight.Intensity,
            &pLight.HotSpot,
            &pLight.ConeAngle,
            &pLight.Fog,
            &pLight.DecayType,
            &pLight.DecayStart,
            &pLight.FileName,
            &pLight.EnableNearAttenuation,
            &pLight.NearAttenuationStart,
            &pLight.NearAttenuationEnd,
            &pLight.EnableFarAttenuation,
            &pLight.FarAttenuationStart,
            &pLight.FarAttenuationEnd,
            &pLight.CastShadows,
            &pLight.ShadowColor};
}

} // namespace

KPqxLight::KPqxLight(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxLight::~KPqxLight() = default;

KStringList KPqxLight::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Light");
    return lFlags;
}

bool KPqxLight::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, LightHandles(*this).data(), s_aLightRows, s_nLightRows, pForceSet);
    return true;
}

void KPqxLight::Reset()
{
    // The root property is not among the handles, so a connected texture is not part of what is
    // passed on here.
    KPqxResetPropertyRows(LightHandles(*this).data(), s_aLightRows, s_nLightRows);
}

bool KPqxLight::SetTexture(KPqxObject *pTexture)
{
    return pTexture && RootProperty.ConnectSrcObject(pTexture, 0);
}

KPqxTexture *KPqxLight::GetTexture() const
{
    // SetTexture accepts an object of any class, while this asks for KPqxTexture, so null does not
    // prove that nothing is connected.
    return RootProperty.GetSrcObject<KPqxTexture>(0);
}

} // namespace pqxsdk_2012_0
