#pragma once
// The importer of a camera attribute of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxCamera.h"

namespace kalvex {

/// Turns a camera attribute into the camera.
class CameraImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxCamera>
{
};

} // namespace kalvex
