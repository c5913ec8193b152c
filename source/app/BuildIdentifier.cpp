#include "app/BuildIdentifier.h"

namespace kalvex::detail {

QString BuildIdentifier()
{
    return QStringLiteral(KALVEX_BUILD_IDENTIFIER);
}

} // namespace kalvex::detail
