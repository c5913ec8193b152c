#pragma once
// The importer of a camera attribute of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxCamera.h"

namespace kalvex {

/// Turns a camera attribute into the camera: its name, vertical field of view, orthographic
/// flag, roll, aspect of the view, film offset and the background image of its image plane.
/// Its placement is the camera node's conversion's.
class CameraImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxCamera>
{
public:
    /// Null for a source of another class and for a camera attribute no node holds. A view or
    /// film of no (or no finite) size leaves the aspect as it is, the 2D position at the origin
    /// and the image plane's scale at 1, and is reported once.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
};

} // namespace kalvex
