#include "ShapeImporter.h"

#include "geometry/KPqxBlendShape.h"

namespace kalvex {

bool ShapeImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxBlendShapeChannel>(pSource);
}

Node *ShapeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

} // namespace kalvex
