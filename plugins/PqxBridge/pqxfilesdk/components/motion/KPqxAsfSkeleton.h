#pragma once
/// \file KPqxAsfSkeleton.h
/// An ASF skeleton: its name, units and root bone, which it owns with every bone below it.

#include "motion/KPqxAsfBone.h"

namespace pqxsdk_2012_0 {

class KPqxAsfSkeleton
{
public:
    static constexpr int cNameSize = 1024;
    static constexpr double cRadian = 57.29577951308232;

    /// Made in SDK memory; `Destroy` ends it.
    static KPqxAsfSkeleton *Create();

    KPqxAsfSkeleton() = default;
    KPqxAsfSkeleton(const KPqxAsfSkeleton &) = delete;
    KPqxAsfSkeleton &operator=(const KPqxAsfSkeleton &) = delete;
    virtual ~KPqxAsfSkeleton();
    /// Runs the destructor and gives the memory back.
    virtual void Destroy();

    char mName[cNameSize] = {};
    double mMassUnit = 1.0;
    double mLengthUnit = 1.0;
    /// 1 for degrees, `cRadian` for radians.
    double mAngleUnit = 1.0;
    KPqxAsfBone *mRoot = nullptr;
};

} // namespace pqxsdk_2012_0
