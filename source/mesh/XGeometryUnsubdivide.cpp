/*
 * Logs the request, then hands it to the geometry's lowest level; without such a level the answer
 * is false.
 */
#include "mesh/XGeometry.h"

#include "objectmodel/ApplicationServices.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

bool XGeometry::Unsubdivide()
{
    detail::ApplicationServices::Current().Log(QStringLiteral("Unsubdivide %1\n").arg(Name()));
    XSubdivisionLevel *pLowest = GetLowestLevel();
    return pLowest && pLowest->Unsubdivide();
}

} // namespace kalvex
