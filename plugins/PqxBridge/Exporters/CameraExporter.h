#pragma once
// The SDK node and camera attribute of an application camera.

#include "NodeExporter.h"

namespace pqxsdk_2012_0 {
class KPqxCamera;
}

namespace kalvex {

class Camera;

/// Gives a `Camera` the SDK node of its transformation, re-placed by a quarter turn about Y
/// (the SDK's cameras look along their local +X, the application's along −Z), with a camera
/// attribute holding the clipping planes, film size, focal length and projection.
class CameraExporter : public NodeExporter
{
public:
    pqxsdk_2012_0::KPqxObject *DoExport(Node *pNode, PqxExportOptions *pContext) override;

    /// The SDK camera of the application camera in the export's scene, or null.
    static pqxsdk_2012_0::KPqxCamera *CreateCamera(const Camera &cCamera, PqxExportOptions &cContext);
};

} // namespace kalvex
