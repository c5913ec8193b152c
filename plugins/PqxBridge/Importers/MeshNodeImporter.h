#pragma once
// The importer of a node holding a mesh of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

/// Turns a node holding a mesh into a transformation with the geometry below it.
class MeshNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
};

} // namespace kalvex
