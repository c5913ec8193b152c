#pragma once
// The importer of a node holding a camera of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

/// Turns a node holding a camera into a transformation with the camera below it.
class CameraNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
};

} // namespace kalvex
