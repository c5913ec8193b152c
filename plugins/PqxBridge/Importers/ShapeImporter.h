#pragma once
// The importer of a blend-shape channel of an imported scene.

#include "ObjectImporter.h"

namespace pqxsdk_2012_0 {
class KPqxGeometry;
}

namespace kalvex {

/// Turns a blend-shape channel into the channel's shapes on the geometry the owning SDK geometry became.
class ShapeImporter : public ObjectImporter
{
public:
    /// The source is of the SDK class this importer converts.
    static bool Accepts(const pqxsdk_2012_0::KPqxObject *pSource);

    /// Null for a source that this importer does not accept.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;

    /// The SDK geometry that owns the channel; set before `Get`.
    void SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry) { m_pGeometry = pGeometry; }
    pqxsdk_2012_0::KPqxGeometry *Geometry() const { return m_pGeometry; }

protected:
    pqxsdk_2012_0::KPqxGeometry *m_pGeometry = nullptr;
};

} // namespace kalvex
