#pragma once
// The importer of a camera attribute of an imported scene.

#include "ObjectImporter.h"

namespace kalvex {

/// Turns a camera attribute into the camera.
class CameraImporter : public ObjectImporter
{
public:
    /// The source is of the SDK class this importer converts.
    static bool Accepts(const pqxsdk_2012_0::KPqxObject *pSource);

    /// Null for a source that this importer does not accept.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
};

} // namespace kalvex
