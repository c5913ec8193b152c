#pragma once
/// \file KPqxMaterials.h
/// Surface materials and their Lambert and Phong forms. Every channel is a property of the
/// object, so readers and writers store a material through the generic property machinery; a
/// texture lies on a channel as a source object of that channel's property. "ShadingModel"
/// tells the models apart in files: "Unknown" for the plain material (a model the SDK does not
/// describe further), "Lambert" and "Phong". No material property has a flag or a label.

#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxSurfaceMaterial : public KPqxObjectOf<KPqxSurfaceMaterial, KPqxObject>
{
public:
    using ColorProperty = KPqxTypedProperty<pqxDouble3, ePqxDouble3>;
    using FactorProperty = KPqxTypedProperty<double, ePqxDouble>;

    using KPqxObjectOf::KPqxObjectOf;

    /// "ShadingModel" ("Unknown") and "MultiLayer" (false), each found again when it exists.
    bool ConstructProperties(bool pForceSet) override;

    /// Copies of one material: the same class and name stem (`KPqxObjectNameStem`), and every
    /// property of the same name, value and source objects in the other.
    bool IsEqual(const KPqxSurfaceMaterial &pOther) const;

    KPqxTypedProperty<KString, ePqxString> GetShadingModel() const { return ShadingModel; }
    KPqxTypedProperty<bool, ePqxBool> GetMultiLayer() const { return MultiLayer; }

    KPqxTypedProperty<KString, ePqxString> ShadingModel;
    KPqxTypedProperty<bool, ePqxBool> MultiLayer;
};

/// Emissive, ambient, diffuse, bump, transparency and displacement channels. "NormalMap" and
/// the vector displacement channel have no accessor: callers find them by name.
class KPqxSurfaceLambert : public KPqxObjectOf<KPqxSurfaceLambert, KPqxSurfaceMaterial>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The material's properties, then the fifteen channels ("Bump" before "NormalMap"), then
    /// "Lambert" in "ShadingModel" when forced.
    bool ConstructProperties(bool pForceSet) override;

    ColorProperty GetEmissiveColor() const { return EmissiveColor; }
    FactorProperty GetEmissiveFactor() const { return EmissiveFactor; }
    ColorProperty GetAmbientColor() const { return AmbientColor; }
    FactorProperty GetAmbientFactor() const { return AmbientFactor; }
    ColorProperty GetDiffuseColor() const { return DiffuseColor; }
    FactorProperty GetDiffuseFactor() const { return DiffuseFactor; }
    ColorProperty GetBump() const { return Bump; }
    FactorProperty GetBumpFactor() const { return BumpFactor; }
    ColorProperty GetTransparentColor() const { return TransparentColor; }
    FactorProperty GetTransparencyFactor() const { return TransparencyFactor; }
    ColorProperty GetDisplacementColor() const { return DisplacementColor; }
    FactorProperty GetDisplacementFactor() const { return DisplacementFactor; }

    ColorProperty EmissiveColor;
    FactorProperty EmissiveFactor;
    ColorProperty AmbientColor;
    FactorProperty AmbientFactor;
    ColorProperty DiffuseColor;
    FactorProperty DiffuseFactor;
    ColorProperty NormalMap;
    ColorProperty Bump;
    FactorProperty BumpFactor;
    ColorProperty TransparentColor;
    FactorProperty TransparencyFactor;
    ColorProperty DisplacementColor;
    FactorProperty DisplacementFactor;
    ColorProperty VectorDisplacementColor;
    FactorProperty VectorDisplacementFactor;
};

/// Lambert's channels with specular, shininess and reflection.
class KPqxSurfacePhong : public KPqxObjectOf<KPqxSurfacePhong, KPqxSurfaceLambert>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Lambert's properties, then the five channels, then "Phong" in "ShadingModel" in every
    /// run (not stored where the class already says so).
    bool ConstructProperties(bool pForceSet) override;

    ColorProperty GetSpecularColor() const { return SpecularColor; }
    FactorProperty GetSpecularFactor() const { return SpecularFactor; }
    FactorProperty GetShininessExponent() const { return ShininessExponent; }
    ColorProperty GetReflectionColor() const { return ReflectionColor; }
    FactorProperty GetReflectionFactor() const { return ReflectionFactor; }

    ColorProperty SpecularColor;
    FactorProperty SpecularFactor;
    FactorProperty ShininessExponent;
    ColorProperty ReflectionColor;
    FactorProperty ReflectionFactor;
};

} // namespace pqxsdk_2012_0
