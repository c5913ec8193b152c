#pragma once
/// \file KPqxNode.h
/// An element of the scene hierarchy.

#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxNode : public KPqxObjectOf<KPqxNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The local transform, animatable: translation and rotation (degrees) (0, 0, 0), scaling
    /// (1, 1, 1).
    bool ConstructProperties(bool pForceSet) override;

    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclTranslation;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclRotation;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclScaling;
};

} // namespace pqxsdk_2012_0
