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
};

class KPqxLodGroup : public KPqxObjectOf<KPqxLodGroup, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxNull : public KPqxObjectOf<KPqxNull, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxMarker : public KPqxObjectOf<KPqxMarker, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxCameraStereo : public KPqxObjectOf<KPqxCameraStereo, KPqxCamera>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxCameraSwitcher : public KPqxObjectOf<KPqxCameraSwitcher, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxLight : public KPqxObjectOf<KPqxLight, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// The light's image file (a gobo), empty when it has none.
    KPqxTypedProperty<KString, ePqxString> FileName;
};

class KPqxSkeleton : public KPqxObjectOf<KPqxSkeleton, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxOpticalReference : public KPqxObjectOf<KPqxOpticalReference, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
