#pragma once
// The importer of a skin of an imported scene.

#include "ObjectImporter.h"

namespace pqxsdk_2012_0 {
class KPqxGeometry;
}

namespace kalvex {

/// Turns a skin into the skeleton of the posing plug-in that deforms the skin's geometry.
class SkinImporter : public ObjectImporter
{
public:
    /// The source is of the SDK class this importer converts.
    static bool Accepts(const pqxsdk_2012_0::KPqxObject *pSource);

    /// Null for a source that this importer does not accept.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// The SDK geometry the skin deforms; set before `Get`.
    virtual void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry);

    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
