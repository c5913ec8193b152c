#pragma once
// The importer of a node holding a camera of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

/// Turns a node holding a camera into a transformation with the camera below it.
class CameraNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
public:
    /// A new transformation at the node's global placement turned a quarter turn about Y, with
    /// the converted camera below it, aimed at the node's look-at target (or 10 units ahead)
    /// and orbiting that point. Null for a node without a camera, for a camera another node
    /// imported before (reported as an instance) and for a camera that does not convert.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
};

} // namespace kalvex
