#pragma once
/// \file KPqxAnimCurves.h
/// Animation curve nodes, curves and evaluators.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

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

} // namespace pqxsdk_2012_0
