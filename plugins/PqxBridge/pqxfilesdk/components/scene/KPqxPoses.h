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

    /// A bind pose ('b', the kind of a new pose) or a rest pose ('r').
    void SetIsBindPose(bool pIsBindPose) { mKind = pIsBindPose ? 'b' : 'r'; }
    bool IsBindPose() const { return mKind == 'b'; }
    bool IsRestPose() const { return mKind == 'r'; }

private:
    char mKind = 'b';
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
