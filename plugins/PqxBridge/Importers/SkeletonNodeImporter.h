#pragma once
// The importer of a node holding a skeleton of an imported scene.

#include "ObjectImporter.h"

namespace kalvex {

/// Turns a node holding a skeleton into a transformation.
class SkeletonNodeImporter : public ObjectImporter
{
public:
    /// The source is of the SDK class this importer converts.
    static bool Accepts(const pqxsdk_2012_0::KPqxObject *pSource);

    /// Null for a source that this importer does not accept.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
};

} // namespace kalvex
