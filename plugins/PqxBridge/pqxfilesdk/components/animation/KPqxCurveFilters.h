#pragma once
/// \file KPqxCurveFilters.h
/// The filters of animation curves.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxKFCurveFilter : public KPqxObjectOf<KPqxKFCurveFilter, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterKeyReducer : public KPqxObjectOf<KPqxKFCurveFilterKeyReducer, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterConstantKeyReducer : public KPqxObjectOf<KPqxKFCurveFilterConstantKeyReducer, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterMatrixConverter : public KPqxObjectOf<KPqxKFCurveFilterMatrixConverter, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterResample : public KPqxObjectOf<KPqxKFCurveFilterResample, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterUnroll : public KPqxObjectOf<KPqxKFCurveFilterUnroll, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterGimbleKiller : public KPqxObjectOf<KPqxKFCurveFilterGimbleKiller, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterTSS : public KPqxObjectOf<KPqxKFCurveFilterTSS, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterKeySync : public KPqxObjectOf<KPqxKFCurveFilterKeySync, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxKFCurveFilterScale : public KPqxObjectOf<KPqxKFCurveFilterScale, KPqxKFCurveFilter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
