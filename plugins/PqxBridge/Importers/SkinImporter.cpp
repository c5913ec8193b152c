#include "SkinImporter.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

void SkinImporter::SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry)
{
    m_pGeometry = pGeometry;
}

} // namespace kalvex
