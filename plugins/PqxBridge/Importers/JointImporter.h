#pragma once
// The importer of a skeleton attribute of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxSkeleton.h"

namespace kalvex {

/// Turns a skeleton attribute into a bone of the posing plug-in.
class JointImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSkeleton>
{
};

} // namespace kalvex
