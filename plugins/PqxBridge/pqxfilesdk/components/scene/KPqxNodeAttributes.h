#pragma once
/// \file KPqxNodeAttributes.h
/// Node attributes that are not geometry: nulls, markers, cameras, lights, skeletons and the rest.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxCamera.h"

namespace pqxsdk_2012_0 {

class KPqxCachedEffect : public KPqxObjectOf<KPqxCachedEffect, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eCachedEffect; }
    const char *GetTypeName() const override { return "CachedEffect"; }
};

class KPqxLodGroup : public KPqxObjectOf<KPqxLodGroup, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eLodGroup; }
};

class KPqxNull : public KPqxObjectOf<KPqxNull, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eNull; }
};

class KPqxMarker : public KPqxObjectOf<KPqxMarker, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eMarker; }

    enum EType
    {
        eStandard,
        eOptical,
        eEffectorFK,
        eEffectorIK
    };
    /// Only stores the kind.
    void SetType(EType pType) { mType = pType; }
    EType GetType() const { return mType; }
    /// "Marker", "OpticalMarker", "FKEffector" or "IKEffector" by kind.
    const char *GetTypeName() const override;

private:
    EType mType = eStandard;
};

class KPqxCameraStereo : public KPqxObjectOf<KPqxCameraStereo, KPqxCamera>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eCameraStereo; }
};

class KPqxCameraSwitcher : public KPqxObjectOf<KPqxCameraSwitcher, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eCameraSwitcher; }
};

class KPqxLight : public KPqxObjectOf<KPqxLight, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eLight; }

    bool ConstructProperties(bool pForceSet) override;

    /// The light's image file (a gobo), empty when it has none.
    KPqxTypedProperty<KString, ePqxString> FileName;
};

class KPqxSkeleton : public KPqxObjectOf<KPqxSkeleton, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eSkeleton; }

    enum EType
    {
        eRoot,
        eLimb,
        eLimbNode
    };
    void SetSkeletonType(EType pType) { mType = pType; }
    EType GetSkeletonType() const { return mType; }
    /// "Root", "Limb" or "LimbNode" by type.
    const char *GetTypeName() const override;

private:
    EType mType = eRoot;
};

class KPqxOpticalReference : public KPqxObjectOf<KPqxOpticalReference, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eOpticalReference; }
};

} // namespace pqxsdk_2012_0
