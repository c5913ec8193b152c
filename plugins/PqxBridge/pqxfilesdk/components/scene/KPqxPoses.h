#pragma once
/// \file KPqxPoses.h
/// Poses, character poses and control-set plugs.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxPose : public KPqxObjectOf<KPqxPose, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxControlSetPlug : public KPqxObjectOf<KPqxControlSetPlug, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxCharacterPose : public KPqxObjectOf<KPqxCharacterPose, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
