#pragma once
// The importer of a skeleton attribute of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxSkeleton.h"

namespace kalvex {

/// Turns a skeleton attribute into a bone of the posing plug-in.
class JointImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSkeleton>
{
public:
    /// A new joint in no skeleton (index -1), named after the first node holding the
    /// attribute; the skeleton-node conversion places it into its skeleton later. Null for
    /// another object and for an attribute no node holds.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
};

} // namespace kalvex
