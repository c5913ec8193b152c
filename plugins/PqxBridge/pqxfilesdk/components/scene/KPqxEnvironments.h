#pragma once
/// \file KPqxEnvironments.h
/// Environments, swatch scenes and exposure controls: objects beside the node tree that carry
/// little or no data of their own.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"

namespace pqxsdk_2012_0 {

/// Marks an environment. Whether it lights the scene is a dynamic property readers may give it.
class KPqxEnvironment : public KPqxObjectOf<KPqxEnvironment, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The value of "ProvidesLighting" (exact case); false without it.
    bool GetProvidesLighting() const;
};

/// A material or asset preview scene: the files of its scene and render settings, and the asset
/// type and objects it is made for.
class KPqxSwatchScene : public KPqxObjectOf<KPqxSwatchScene, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    using TextProperty = KPqxTypedProperty<KString, ePqxString>;

    /// "Scene", "Settings" (file references), "description", "asset_type" and "asset_render",
    /// all empty.
    bool ConstructProperties(bool pForceSet) override;

    /// How well the object matches: 0 not at all, 1 fully, 2 by its type only. The object
    /// examined is the last of the object's chain of referenced objects; it matches when its
    /// "InternalType" equals a non-empty "asset_type", fully when "asset_render" is empty or one
    /// of its ":"-separated names is the object's name.
    int GetMatchLevel(const KPqxObject *pObject) const;

    /// The swatch's scene file.
    TextProperty Scene;
    TextProperty Description;
    TextProperty AssetType;
    /// Object names separated by ":"; empty means any.
    TextProperty AssetRender;
    /// The swatch's render settings file.
    TextProperty Settings;
};

/// An exposure control: only the generic object data (name, user properties).
class KPqxExposureControl : public KPqxObjectOf<KPqxExposureControl, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
