#pragma once
// The importer of a node holding a skeleton of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

/// Turns a node holding a skeleton into a transformation.
class SkeletonNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
};

} // namespace kalvex
