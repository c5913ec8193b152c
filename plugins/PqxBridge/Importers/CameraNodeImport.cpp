// An imported node holding a camera as a transformation with the camera.
#include "CameraNodeImporter.h"

#include "PqxImportData.h"

namespace kalvex {

Node *CameraNodeImporter::Create(pqxsdk_2012_0::KPqxObject *, PqxImportData &)
{
    return nullptr;
}

} // namespace kalvex
