#pragma once
/// \file KPqxNodeAttributes.h
/// Node attributes that are not geometry: nulls, markers, cameras, lights, skeletons and the rest.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLodGroup.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxOpticalReference.h"

namespace pqxsdk_2012_0 {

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

} // namespace pqxsdk_2012_0
