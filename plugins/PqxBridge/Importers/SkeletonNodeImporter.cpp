#include "SkeletonNodeImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

bool SkeletonNodeImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxNode>(pSource);
}

Node *SkeletonNodeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

} // namespace kalvex
