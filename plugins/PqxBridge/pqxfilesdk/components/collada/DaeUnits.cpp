/*
 * Converts metres per unit to the SDK's centimetre scale factor, either into a unit the caller
 * holds or into a newly allocated one.
 */
#include "collada/DaeUnits.h"

#include "collada/DaeAttributes.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr double cDaeCentimetresPerMetre = 100.0;

} // namespace

void DaeReadUnit(KPqxSystemUnit &outUnit, const xmlNode *pUnit)
{
    // A "meter" of 0.0254 gives scale factor 2.54.
    double lMeter = 1.0;
    DaeGetDoubleAttribute(pUnit, "meter", lMeter);
    outUnit = KPqxSystemUnit(lMeter * cDaeCentimetresPerMetre, 1.0);
}

KPqxSystemUnit *DaeMakeUnit(double pMeter)
{
    return KPqxNew<KPqxSystemUnit>(pMeter * cDaeCentimetresPerMetre, 1.0);
}

} // namespace pqxsdk_2012_0
