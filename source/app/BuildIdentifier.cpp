#include "app/BuildIdentifier.h"

// Written by the build whenever a source of the library changed.
#include "BuildIdentifierText.h"

namespace kalvex::detail {

QString BuildIdentifier()
{
    return QStringLiteral(KALVEX_BUILD_IDENTIFIER);
}

} // namespace kalvex::detail
