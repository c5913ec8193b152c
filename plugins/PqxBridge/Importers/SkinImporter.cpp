#include "SkinImporter.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

bool SkinImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxSkin>(pSource);
}

Node *SkinImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

void SkinImporter::SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry)
{
    m_pGeometry = pGeometry;
}

} // namespace kalvex
