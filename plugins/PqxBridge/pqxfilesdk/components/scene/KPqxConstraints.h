#pragma once
/// \file KPqxConstraints.h
/// Constraints; the character, a constraint too, has a file of its own.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxConstraint : public KPqxObjectOf<KPqxConstraint, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintAim : public KPqxObjectOf<KPqxConstraintAim, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintParent : public KPqxObjectOf<KPqxConstraintParent, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintPosition : public KPqxObjectOf<KPqxConstraintPosition, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintRotation : public KPqxObjectOf<KPqxConstraintRotation, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintScale : public KPqxObjectOf<KPqxConstraintScale, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxConstraintSingleChainIK : public KPqxObjectOf<KPqxConstraintSingleChainIK, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KpqxConstraintCustom : public KPqxObjectOf<KpqxConstraintCustom, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
