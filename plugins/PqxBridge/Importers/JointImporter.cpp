#include "JointImporter.h"

#include "geometry/KPqxSkeleton.h"

namespace kalvex {

bool JointImporter::Accepts(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return IsPqxSource<pqxsdk_2012_0::KPqxSkeleton>(pSource);
}

Node *JointImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    // The conversion itself comes with the import driver; until then nothing is made.
    return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
}

} // namespace kalvex
