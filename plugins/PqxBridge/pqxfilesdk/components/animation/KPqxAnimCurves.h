#pragma once
/// \file KPqxAnimCurves.h
/// Animation curve nodes, curves and evaluators.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KPqxAnimKeyHooks.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode : public KPqxObjectOf<KPqxAnimCurveNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimCurveBase : public KPqxObjectOf<KPqxAnimCurveBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimCurve : public KPqxObjectOf<KPqxAnimCurve, KPqxAnimCurveBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimCurveKFCurve : public KPqxObjectOf<KPqxAnimCurveKFCurve, KPqxAnimCurve>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimEvaluator : public KPqxObjectOf<KPqxAnimEvaluator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimEvalClassic : public KPqxObjectOf<KPqxAnimEvalClassic, KPqxAnimEvaluator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

/// The key object's make, copy and end, which the registration installs as the key hooks. Keys
/// carry no objects yet: make and copy answer null, ending does nothing.
KPqxAnimKeyObject *KPqxAnimKeyCreate(void *pKeyHandle, const void *pArguments);
KPqxAnimKeyObject *KPqxAnimKeyClone(const KPqxAnimKeyObject *pKey);
void KPqxAnimKeyDestroy(KPqxAnimKeyObject *pKey);

} // namespace pqxsdk_2012_0
